#include "framework/form_utils.h"

#include <algorithm>
#include <cstdio>

#include "framework/convert.h"
#include "framework/table_file.h"

namespace fw {

std::string NumberedItem(int number, const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "%3d:", number);
  return head + text;
}

namespace {

void AddItem(std::vector<std::string>& list, int index, const std::string& text, bool numbered) {
  list.push_back(numbered ? NumberedItem(index, text) : text);
}

bool IsBlank(char c) { return c == ' '; }

// The 7-byte cells of a line from byte 20 as far as whole cells go.
std::vector<std::string> FixedCells(const std::string& line) {
  std::vector<std::string> cells;
  if (line.size() <= static_cast<size_t>(kDayCellStart)) return cells;
  const size_t count =
      std::min((line.size() - kDayCellStart) / kDayCellWidth, static_cast<size_t>(kDayMaxValues));
  cells.reserve(count);
  for (size_t c = 0; c < count; ++c) cells.push_back(line.substr(kDayCellStart + c * kDayCellWidth, kDayCellWidth));
  return cells;
}

// Whether the 7 bytes at `at` form a written cell: blanks, then a value that ends the cell.
bool IsCellAt(const std::string& line, size_t at) {
  if (at + kDayCellWidth > line.size()) return false;
  size_t k = at;
  while (k < at + kDayCellWidth && IsBlank(line[k])) ++k;
  if (k == at + kDayCellWidth) return false;
  for (; k < at + kDayCellWidth; ++k)
    if (IsBlank(line[k])) return false;
  return true;
}

// Splits a line longer than its columns' 7-byte cells into exactly `columns` fields (see the
// header). best[k][pos] is the fewest wide fields with which fields k.. can take the bytes
// from pos to the end (-1: cannot); choice[k][pos] is the length of field k there.
bool SplitWideLine(const std::string& line, int columns, std::vector<std::string>& cells) {
  const size_t size = line.size();
  const size_t positions = size + 1;
  constexpr int kUnknown = -2, kNo = -1;
  std::vector<int> best(static_cast<size_t>(columns + 1) * positions, kUnknown);
  std::vector<size_t> choice(best.size(), 0);
  // The length of the run of non-blank bytes from each position.
  std::vector<size_t> run(positions, 0);
  for (size_t i = size; i-- > 0;) run[i] = IsBlank(line[i]) ? 0 : run[i + 1] + 1;

  // Fields are taken from the right end backwards so that every state is known before use.
  for (int k = columns; k >= 0; --k) {
    for (size_t pos = size + 1; pos-- > static_cast<size_t>(kDayCellStart);) {
      const size_t at = static_cast<size_t>(k) * positions + pos;
      if (k == columns) {
        best[at] = pos == size ? 0 : kNo;
        continue;
      }
      int found = kNo;
      size_t length = 0;
      const size_t next = static_cast<size_t>(k + 1) * positions;
      if (IsCellAt(line, pos) && best[next + pos + kDayCellWidth] >= 0) {
        found = best[next + pos + kDayCellWidth];
        length = kDayCellWidth;
      }
      if (pos + 1 < size && IsBlank(line[pos]) && run[pos + 1] > static_cast<size_t>(kDayCellWidth)) {
        // A wide value runs to the end of its run of bytes, or stops where 7-byte cells that
        // fill their width (no blank) take the rest of the run.
        for (size_t width = run[pos + 1]; width > static_cast<size_t>(kDayCellWidth); width -= kDayCellWidth) {
          const int rest = best[next + pos + 1 + width];
          if (rest >= 0 && (found < 0 || rest + 1 < found)) {
            found = rest + 1;
            length = width + 1;
          }
        }
      }
      best[at] = found;
      choice[at] = length;
    }
  }
  if (best[kDayCellStart] < 0) return false;
  cells.clear();
  size_t pos = kDayCellStart;
  for (int k = 0; k < columns; ++k) {
    const size_t length = choice[static_cast<size_t>(k) * positions + pos];
    cells.push_back(length == static_cast<size_t>(kDayCellWidth) ? line.substr(pos, length)
                                                                  : line.substr(pos + 1, length - 1));
    pos += length;
  }
  return true;
}

// The field of column col (from 1) of a line as a number; 0 when absent.
double FieldValue(const std::string& line, int columns, int col) {
  if (col < 1) return 0;
  const std::vector<std::string> cells = DayFields(line, columns);
  return col <= static_cast<int>(cells.size()) ? TextToFloat(cells[static_cast<size_t>(col - 1)]) : 0;
}

// Line index of day-table row r, or -1 when the list has no such row.
int RowLine(const std::vector<std::string>& lines, int row) {
  const int count = static_cast<int>(lines.size());
  if (count <= kDayHeaderLines - 1 || row < 1 || row > count - kDayHeaderLines) return -1;
  return row + kDayHeaderLines - 1;
}

}  // namespace

void FillStringsFromTable(std::vector<std::string>& list, std::span<const std::string> table, int first, int last,
                          bool numbered) {
  list.clear();
  const int end = std::min(last, static_cast<int>(table.size()) - 1);
  for (int i = std::max(first, 0); i <= end; ++i) AddItem(list, i, table[i], numbered);
}

void FillStringsFromFile(std::vector<std::string>& list, const std::string& path, bool numbered) {
  list.clear();
  DataLoad(path);
  FillStringsFromTable(list, TableBuffer.TableKeys, 1, TableBuffer.TableRows, numbered);
}

void FillStringsFromFileList(std::vector<std::string>& list, bool numbered) {
  FillStringsFromTable(list, TableBuffer.FileNames, 1, TableBuffer.FileNamesCount, numbered);
}

void FillStringsFromColumn(std::vector<std::string>& list, int first, int last, bool numbered, int column) {
  list.clear();
  if (column < 0 || column > kTableMaxCols) return;
  const int end = std::min(last, kTableMaxRows);
  for (int i = std::max(first, 0); i <= end; ++i) AddItem(list, i, TableBuffer.TableCells[i][column], numbered);
}

void FillStringsFromColumnAll(std::vector<std::string>& list, int column, bool numbered) {
  FillStringsFromColumn(list, 1, TableBuffer.TableRows, numbered, column);
}

void ReplaceInAllLines(std::vector<std::string>& lines, const std::string& oldText, const std::string& newText) {
  for (std::string& line : lines) line = ReplaceAll(oldText, newText, line);
}

// ---- Day tables ---------------------------------------------------------------------------------

void InitDayRecord(TDayRecord& record) { record = TDayRecord{}; }

int DayTableColumns(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return 0;
  const std::string& head = lines[1];
  int columns = 0;
  for (size_t at = head.find("CH"); at != std::string::npos; at = head.find("CH", at + 2)) ++columns;
  return std::min(columns, kDayMaxValues);
}

std::vector<std::string> DayFields(const std::string& line, int columns) {
  // Longer lines than this hold no result row; they are read as cells and cost no split.
  constexpr size_t kLongestSplitLine = 1024;
  const size_t fixedSize = kDayCellStart + static_cast<size_t>(std::max(columns, 0)) * kDayCellWidth;
  if (columns <= 0 || line.size() <= fixedSize || line.size() > kLongestSplitLine) return FixedCells(line);
  std::vector<std::string> cells;
  if (SplitWideLine(line, columns, cells)) return cells;
  return FixedCells(line);
}

bool ReadDayRow(const std::vector<std::string>& lines, int n, int& count, TDayRecord& record) {
  if (n == 1) {
    count = 0;
    InitDayRecord(record);
  }
  const int index = RowLine(lines, n);
  if (index < 0) return false;
  const std::string& line = lines[index];
  if (line.size() < 27 || line[10] != ' ') return false;

  const std::vector<std::string> cells = DayFields(line, DayTableColumns(lines));
  count = static_cast<int>(cells.size());
  InitDayRecord(record);
  record.Row = n;
  std::string digits;
  for (char c : line.substr(0, kDayCellStart))
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() > 12) digits.erase(0, digits.size() - 12);
  record.DateKey = std::string(12 - digits.size(), '0') + digits;
  record.DateValue = StampToSeconds(record.DateKey);
  record.Year = ExpandTwoDigitYear(static_cast<int>(TextToInt(record.DateKey.substr(0, 2))));
  record.Month = static_cast<int16_t>(TextToInt(record.DateKey.substr(2, 2)));
  record.Day = static_cast<int16_t>(TextToInt(record.DateKey.substr(4, 2)));
  for (int c = 1; c <= count; ++c) record.Values[c] = TextToFloat(cells[static_cast<size_t>(c - 1)]);
  return true;
}

double ReadTableCell(const std::vector<std::string>& lines, int col, int row) {
  const int index = RowLine(lines, row);
  if (index < 0 || col < 1) return 0;
  return FieldValue(lines[index], DayTableColumns(lines), col);
}

void ColumnStats(const std::vector<std::string>& lines, int col, int first, int last, double& sum, double& mean,
                 double& maximum, double& minimum) {
  sum = mean = maximum = minimum = 0;
  if (last < first) return;
  for (int r = first; r <= last; ++r) {
    const double v = ReadTableCell(lines, col, r);
    if (r == first) {
      maximum = minimum = v;
    } else {
      maximum = std::max(maximum, v);
      minimum = std::min(minimum, v);
    }
    sum += v;
  }
  mean = sum / (last - first + 1);
}

}  // namespace fw
