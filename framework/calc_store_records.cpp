// The condition store's records: lookups, the readers of every kind, the nine writers and the
// list operations. Files (new, load, save) are in calc_store_file.cpp, the kind layouts in
// calc_store_kinds.cpp.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "framework/calc_store.h"
#include "framework/calc_store_kinds.h"
#include "framework/convert.h"
#include "framework/messages.h"
#include "platform/cp932.h"

namespace fw {

using calc_store_detail::FieldRun;
using calc_store_detail::FieldType;
using calc_store_detail::KindLayout;
using calc_store_detail::LayoutOf;

// Defines one global TRecordKindBuffer Rec<k> for each kind of HARVSIM_RECORD_KINDS, and one
// TMultiRecordBuffer for each multi-record kind. KindBuffer is the single map from a RecordKind to
// these globals, so every reader and writer shares them.
#define HARVSIM_KIND_BUFFER_DEF(k, r) TRecordKindBuffer Rec##k;
HARVSIM_RECORD_KINDS(HARVSIM_KIND_BUFFER_DEF)
#undef HARVSIM_KIND_BUFFER_DEF
#define HARVSIM_MULTI_BUFFER_DEF(k, r) TMultiRecordBuffer Rec##k;
HARVSIM_MULTI_RECORD_KINDS(HARVSIM_MULTI_BUFFER_DEF)
#undef HARVSIM_MULTI_BUFFER_DEF

std::string RecLabelText;
// RecLabelText + RecKindTag is the key FindLabelLine searches for. Callers set RecKindTag before a
// lookup. FindLabelLine rewrites RecLabelText for any label but 0, so label 0 searches with the
// label text left by the previous call.
std::string RecKindTag;
// Label number of the last record read or written; WriteRecord and ParseRecordLine set it.
int RecLabelNo = 0;
// The line last read or written; a read that finds no record leaves 88 blanks here.
std::string RecLine;
// Columns 13-24 (the three attributes) and 25-88 (the values) of the last line read by
// ParseRecordLine.
std::string RecAttrText;
std::string RecValueText;
bool LineFound = false;
// Decimals per value, indexed by the slot number of the field: S slots for TextDec, N slots for
// IntDec, V slots for Real. All three index the same array. It is only reset or replaced for kinds
// that have such fields.
std::array<int, 17> RecDecimals{};

namespace {

// Only these columns are searched by key lookups, so digits among the values never match a label.
constexpr size_t kKeyColumns = 12;  // label and kind tag

// "№" in the program's encoding; the label code treats it as the first two bytes of a label.
const std::string& NumberSign() {
  static const std::string sign = platform::J("№");
  return sign;
}

// "№" + four digits for 1000..9999, else the number zero-padded to six digits.
std::string LabelTextOf(int label) {
  // Example: 2100 gives "№2100" (2 + 4 bytes), 999 gives "000999", 12345 gives "012345". Seven or
  // more digits exceed six bytes, and WriteRecord refuses such a label.
  if (label >= 1000 && label <= 9999) return NumberSign() + std::to_string(label);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%.6d", label);
  return buf;
}

// Whether `key` occurs in the label and tag columns (1-12) of `line`. An empty key is always
// contained, as in a plain text search.
bool KeyInLabelColumns(const std::string& line, const std::string& key) {
  if (key.empty()) return true;
  // A key may span label and tag, as "№2100<VV8>" does across columns 1-12.
  std::string_view head(line.data(), std::min(line.size(), kKeyColumns));
  return head.find(key) != std::string_view::npos;
}

int FindKey(const StringList& list, const std::string& key) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (KeyInLabelColumns(list[i], key)) {
      LineFound = true;
      return static_cast<int>(i);
    }
  }
  LineFound = false;
  return 0;
}

// `width` bytes of `line` from 1-based column `col`; the line is at least 88 bytes long.
std::string Cell(const std::string& line, int col, int width) {
  // Throws when col lies beyond the line, so callers pad lines to kRecordWidth first.
  return line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
}

// A text fitted to its cell: control characters (which would break the file's lines) become
// blanks, then the text is padded and cut to `width` bytes without splitting a double-byte
// character.
std::string FitText(const std::string& text, int width) {
  std::string clean = text;
  for (char& c : clean) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return LeftStrJ(clean + std::string(static_cast<size_t>(width), ' '), width);
}

std::string RightAlign(const std::string& text, int width) {
  // A text longer than the width is returned whole, so WriteRecord's width check sees the overflow
  // and refuses it instead of cutting digits.
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Whether reading or writing this kind touches RecDecimals at all.
bool KindHasDecimals(const KindLayout& layout) {
  return std::any_of(layout.runs.begin(), layout.runs.end(), [](const FieldRun& r) {
    return r.type == FieldType::Real || r.type == FieldType::TextDec || r.type == FieldType::IntDec;
  });
}

// Example: a single-entry kind gives "<VV8>"; a multi-record kind with number 3 gives "<ADN3>".
std::string TagText(const KindLayout& layout, int number) {
  if (layout.entries == 1) return layout.tagBase + ">";
  return layout.tagBase + std::to_string(number) + ">";
}

// Only the value slots are cleared; Label, Tag and the attributes are set by ParseRecordLine.
void ClearValues(TRecordKindBuffer& b) {
  for (auto& s : b.S) s.clear();
  b.N.fill(0);
  b.V.fill(0.0f);
}

// Hexadecimal cells: the digits may stand anywhere in the cell (right-aligned as written).
int64_t HexCellValue(const std::string& cell, bool byteCell) {
  const std::string digits = TrimBoth(cell);
  return byteCell ? HexTextToInt(digits) : RadixTextToInt(digits, 16);
}

// Cuts the value fields of one record from `line` into `b`.
void ReadFields(const KindLayout& layout, const std::string& line, TRecordKindBuffer& b) {
  // Slot counters start at 1. Each advances once per cell of its array, so for example the third
  // real cell of a kind lands in V[3] whatever text cells come between. A Hex cell fills an S slot
  // and an N slot. Run cells lie at col, col + stride, ...: col 25, stride 8, count 3 gives
  // columns 25, 33 and 41.
  ClearValues(b);
  size_t si = 1, ni = 1, vi = 1;
  for (const FieldRun& run : layout.runs) {
    for (int i = 0; i < run.count; ++i) {
      const std::string cell = Cell(line, run.col + run.stride * i, run.width);
      switch (run.type) {
        case FieldType::Text:
          b.S[si++] = TrimRight(cell);
          break;
        case FieldType::Kept:
          b.S[si++] = cell;
          break;
        case FieldType::TextDec:
          RecDecimals[si] = DecimalPlaces(cell);
          b.S[si++] = TrimRight(cell);
          break;
        case FieldType::Int:
          b.N[ni++] = TextToInt(cell);
          break;
        case FieldType::IntDec:
          RecDecimals[ni] = DecimalPlaces(cell);
          b.N[ni++] = TextToInt(cell);
          break;
        case FieldType::Byte:
          // Out-of-range bytes are held, not refused: 300 reads as 255 and -1 as 0.
          b.N[ni++] = std::clamp<int64_t>(TextToInt(cell), 0, 255);
          break;
        case FieldType::Real:
          RecDecimals[vi] = DecimalPlaces(cell);
          b.V[vi++] = static_cast<float>(TextToFloat(cell));
          break;
        case FieldType::IntReal:
          b.V[vi++] = static_cast<float>(TextToInt(cell));
          break;
        case FieldType::Hex:
        case FieldType::HexByte:
          b.S[si++] = cell;
          b.N[ni++] = HexCellValue(cell, run.type == FieldType::HexByte);
          break;
      }
    }
  }
}

// Digits after the point for the real number `index` (0-based) of a mask.
int MaskDigits(const std::string& mask, size_t index) {
  // Example: mask "203" gives 2 decimals to value 1, 0 to value 2 and 3 to value 3. A value past
  // the mask's end, or any non-digit, gets 0.
  if (index >= mask.size()) return 0;
  const char c = mask[index];
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}

void RefuseValue(const std::string& tag, const std::string& value, int width) {
  ShowErrorStatus(RecLabelText + tag + platform::J("の値<") + value + platform::J(">は") + std::to_string(width) +
                  platform::J("桁の欄に収まらないので保存できません。(Write_SLDT)"));
  // Clearing LineFound tells the caller that no record was written.
  LineFound = false;
}

// Writes the buffer of a writable kind as the record of `label`. Everything is built and
// checked before the list is touched, so a refused record leaves the store unchanged.
bool WriteRecord(StringList& list, int label, RecordKind kind, const std::string& mask) {
  // Labels 1-999 are taken as line indexes by FindLabelLine, so they cannot name a record.
  if (label <= 999) {
    ShowErrorStatus(platform::J("ラベル番号が1000未満は保存できません。(Write_SLDT)"));
    LineFound = false;
    return false;
  }
  const KindLayout& layout = LayoutOf(kind);
  TRecordKindBuffer& b = KindBuffer(kind);
  const std::string tag = TagText(layout, 1);
  RecKindTag = tag;
  RecLabelNo = label;
  // Called with a label above 999, so this also sets RecLabelText to the label's text. Lookup uses
  // the first entry's tag.
  const int index = FindLabelLine(list, label);
  const bool found = LineFound;
  if (RecLabelText.size() > 6) {
    RefuseValue(tag, RecLabelText, 6);
    return false;
  }

  // Columns 1-6 label, 7-12 tag, 13-24 three four-byte attributes; the rest is blank-filled to
  // kRecordWidth and then overwritten cell by cell.
  std::string line = FitText(RecLabelText, 6) + FitText(tag, 6);
  for (size_t a = 1; a <= 3; ++a) line += FitText(b.Attr[a], 4);
  line.resize(kRecordWidth, ' ');

  // A local copy, so a refused record leaves RecDecimals as it was.
  std::array<int, 17> decimals{};
  size_t si = 1, ni = 1, vi = 1;
  for (const FieldRun& run : layout.runs) {
    for (int i = 0; i < run.count; ++i) {
      std::string cell;
      switch (run.type) {
        case FieldType::Text:
          cell = FitText(b.S[si++], run.width);
          break;
        case FieldType::Int:
          // Example: 42 in a six-byte cell is written "    42"; a number wider than the cell is
          // refused below.
          cell = RightAlign(std::to_string(b.N[ni++]), run.width);
          break;
        case FieldType::Hex: {
          const int64_t v = b.N[ni++];
          if (v < 0) {
            RefuseValue(tag, std::to_string(v), run.width);
            return false;
          }
          char buf[32];
          // Uppercase digits right-aligned with blanks: 255 in a four-byte cell gives "  FF".
          std::snprintf(buf, sizeof buf, "%*llX", run.width, static_cast<unsigned long long>(v));
          cell = buf;
          break;
        }
        case FieldType::Real: {
          const float v = b.V[vi];
          // The mask is zero-based while V slots start at 1.
          const int d = MaskDigits(mask, vi - 1);
          decimals[vi++] = d;
          if (!std::isfinite(v)) {
            RefuseValue(tag, FormatFixed(v, d), run.width);
            return false;
          }
          // Example: 3.5 with one decimal in an eight-byte cell is written "     3.5".
          cell = RightAlign(FormatFixed(v, d), run.width);
          break;
        }
        default:  // the kinds with other fields have no writer
          cell = std::string(static_cast<size_t>(run.width), ' ');
          break;
      }
      if (static_cast<int>(cell.size()) > run.width) {
        RefuseValue(tag, TrimBoth(cell), run.width);
        return false;
      }
      // After the width check every cell is exactly run.width bytes long, so the line keeps
      // kRecordWidth bytes.
      line.replace(static_cast<size_t>(run.col + run.stride * i - 1), cell.size(), cell);
    }
  }

  RecLine = line;
  if (found) {
    list[static_cast<size_t>(index)] = line;
  } else {
    list.push_back(line);
  }
  b.Label = RecLabelText;
  b.Tag = tag;
  // Only after the line is committed does RecDecimals take the mask's decimals.
  if (KindHasDecimals(layout)) RecDecimals = decimals;
  LineFound = found;
  return true;
}

float GetRealValue(const StringList& list, int label, int n, RecordKind kind, const char* routine) {
  // Values are numbered 1-8. Any other number is reported, and 0 is returned without reading.
  if (n < 1 || n > 8) {
    ShowErrorStatus(std::string(routine) + platform::J("：値の番号") + std::to_string(n) +
                    platform::J("は1～8の範囲外です。"));
    return 0.0f;
  }
  // Reads the whole record into the shared kind buffer and globals each time, overwriting what a
  // caller may hold there.
  ReadRecord(list, label, kind);
  return KindBuffer(kind).V[static_cast<size_t>(n)];
}

}  // namespace

// ---- Kinds

std::string KindName(RecordKind kind) { return LayoutOf(kind).name; }

std::string TagOf(RecordKind kind, int number) { return TagText(LayoutOf(kind), number); }

int KindEntries(RecordKind kind) { return LayoutOf(kind).entries; }

TRecordKindBuffer& KindBuffer(RecordKind kind, int entry) {
  switch (kind) {
#define HARVSIM_KIND_CASE(k, r) \
  case RecordKind::k:           \
    return Rec##k;
    HARVSIM_RECORD_KINDS(HARVSIM_KIND_CASE)
#undef HARVSIM_KIND_CASE
#define HARVSIM_MULTI_CASE(k, r) \
  case RecordKind::k:            \
    return Rec##k.Entry[static_cast<size_t>(std::clamp(entry, 1, 9))];
    HARVSIM_MULTI_RECORD_KINDS(HARVSIM_MULTI_CASE)
#undef HARVSIM_MULTI_CASE
    case RecordKind::Count:
      break;
  }
  return RecAA0;  // not reached for a valid kind
}

// ---- Lookups

int FindLabelLine(const StringList& list, int label) {
  // Example: label 5 addresses list[5] when the list has at least 6 lines. No text search is made,
  // and RecLabelText is untouched.
  if (label >= 1 && label <= 999) {
    LineFound = static_cast<size_t>(label) < list.size();
    return LineFound ? label : 0;
  }
  if (label != 0) RecLabelText = LabelTextOf(label);
  return FindKey(list, RecLabelText + RecKindTag);
}

int FindLabelTagLine(const StringList& list, const std::string& key) {
  return FindKey(list, key.empty() ? RecLabelText + RecKindTag : key);
}

// An empty key matches any line, so this is true for any non-empty list. It also searches the
// header line.
bool LabelExists(const StringList& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& line) { return KeyInLabelColumns(line, key); });
}

// ---- Readers

namespace calc_store_detail {

// Tags are tried in table order and the first layout that matches wins. A single-entry kind needs
// exactly ">" after its base. A multi-record kind needs digits and then ">": "<ADN12>" matches,
// but "<ADN>" does not.
const KindLayout* LayoutOfTag(const std::string& tag) {
  for (const KindLayout& layout : AllLayouts()) {
    // The tag of the kind, or of one record of a multi-record kind ("<ADN1>").
    if (tag.compare(0, layout.tagBase.size(), layout.tagBase) != 0) continue;
    const std::string rest = tag.substr(layout.tagBase.size());
    const bool match = layout.entries == 1 ? rest == ">"
                                           : rest.size() >= 2 && rest.back() == '>' &&
                                                 rest.find_first_not_of("0123456789") == rest.size() - 1;
    if (match) return &layout;
  }
  return nullptr;
}

namespace {

bool AllOf(const std::string& text, size_t from, size_t to, int (*test)(int)) {
  // An empty range fails, so a lone "$", "+" or "-" is not a number.
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i) {
    if (!test(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Whether a number cell (blanks trimmed, not empty) is a number of its field type: a decimal
// number (sign, digits, a point, digits, an exponent), an integer (sign and digits, or "$" and
// hexadecimal digits), or hexadecimal digits (an optional "$").
bool IsNumberCell(const std::string& t, FieldType type) {
  // t must be non-empty. A Hex cell takes no sign, so "-F" is refused. An Int cell takes "+12" or
  // "$1F", but not "$-1".
  const size_t n = t.size();
  size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  switch (type) {
    case FieldType::Hex:
    case FieldType::HexByte:
      return AllOf(t, t[0] == '$' ? 1 : 0, n, isxdigit);
    case FieldType::Int:
    case FieldType::Byte:
      if (t[0] == '$') return AllOf(t, 1, n, isxdigit);
      return AllOf(t, i, n, isdigit);
    // Examples: ".5", "5." and "-1.5e+3" pass. "." fails for want of digits, "1e" fails because
    // the exponent has no digits, and "1.2.3" fails because text is left over.
    default: {
      const size_t digits = i;
      while (i < n && isdigit(static_cast<unsigned char>(t[i]))) ++i;
      size_t count = i - digits;
      if (i < n && t[i] == '.') {
        const size_t after = ++i;
        while (i < n && isdigit(static_cast<unsigned char>(t[i]))) ++i;
        count += i - after;
      }
      if (count == 0) return false;
      if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        return AllOf(t, i, n, isdigit);
      }
      return i == n;
    }
  }
}

}  // namespace

// Returns at once on the first malformed or float-overflowing cell anywhere in the list. An
// out-of-range value is only remembered, and only the first one, so a bad number on a later line
// is reported in its place. Lines whose tag names no kind are skipped.
bool FindRefusedCell(const StringList& list, RefusedCell& refused) {
  RefusedCell outOfRange;
  bool anyOutOfRange = false;
  for (size_t i = 1; i < list.size(); ++i) {
    std::string text = list[i];
    if (text.size() < static_cast<size_t>(kRecordWidth)) text.resize(kRecordWidth, ' ');
    const KindLayout* layout = LayoutOfTag(TrimRight(text.substr(6, 6)));
    if (!layout) continue;
    const bool numberSign = text.compare(0, 2, NumberSign()) == 0;
    // Example: "№2100" reads bytes 2-5 as 2100; a six-digit label reads bytes 0-5.
    const int label = static_cast<int>(TextToInt(text.substr(numberSign ? 2 : 0, numberSign ? 4 : 6)));
    int vi = 1, ni = 1;
    for (const FieldRun& run : layout->runs) {
      const bool real = run.type == FieldType::Real || run.type == FieldType::IntReal;
      const bool integer = run.type == FieldType::Int || run.type == FieldType::Byte ||
                           run.type == FieldType::IntDec || run.type == FieldType::Hex ||
                           run.type == FieldType::HexByte;
      for (int k = 0; k < run.count; ++k) {
        // Reals and integers are counted apart, in the kind's order, as StoredValueRange numbers
        // them; text cells get index 0 and are not checked.
        const int index = real ? vi++ : integer ? ni++ : 0;
        if (index == 0) continue;
        const std::string cell = TrimBoth(Cell(text, run.col + run.stride * k, run.width));
        if (cell.empty()) continue;
        if (!IsNumberCell(cell, run.type)) {
          refused = {i, cell, RefusedCell::Why::NotANumber, 0, 0};
          return true;
        }
        double value = 0;
        if (run.type == FieldType::Real) {
          value = TextToFloat(cell);
          // Checked on the double before the cast, which would otherwise turn it into an infinity.
          if (std::fabs(value) > std::numeric_limits<float>::max()) {
            refused = {i, cell, RefusedCell::Why::BeyondFloat, 0, 0};
            return true;
          }
          value = static_cast<float>(value);
        } else if (run.type == FieldType::Hex || run.type == FieldType::HexByte) {
          value = static_cast<double>(HexCellValue(cell, run.type == FieldType::HexByte));
        } else {
          value = static_cast<double>(TextToInt(cell));
        }
        double low = 0, high = 0;
        // After the first out-of-range value, ranges are no longer looked up, but the number
        // format is still checked on every line.
        if (anyOutOfRange || !StoredValueRange(label, layout->kind, index, low, high)) continue;
        // A value within the range may have been rounded to the decimals it is written with
        // (a quarter of the largest tank is written whole), and is held as a float.
        const double slack = 0.5 * std::pow(10.0, -(run.type == FieldType::Real ? DecimalPlaces(cell) : 0));
        // Example: the largest basic tank 9999999 times 0.25 gives a high of 2499999.75. Written
        // whole as "2500000", the value has slack 0.5 and passes against 2500000.25.
        if (value < static_cast<float>(low - slack) || value > static_cast<float>(high + slack)) {
          outOfRange = {i, cell, RefusedCell::Why::OutOfRange, low, high};
          anyOutOfRange = true;
        }
      }
    }
  }
  if (!anyOutOfRange) return false;
  refused = outOfRange;
  return true;
}

bool IsRecordLine(const std::string& lineIn) {
  // A line may stop early: its missing columns are blanks.
  std::string line = lineIn.substr(0, 12);
  line.resize(12, ' ');
  static const std::string sign = platform::J("№");
  const bool numberSign = line.compare(0, 2, sign) == 0;
  for (size_t i = numberSign ? 2 : 0; i < 6; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  const std::string tagColumns = line.substr(6, 6);
  const std::string tag = TrimRight(tagColumns);
  // The tag is left-aligned in its six columns: only blanks follow it.
  if (tag.empty() || tag.find(' ') != std::string::npos) return false;
  return LayoutOfTag(tag) != nullptr;
}

// Blank lines are skipped, and the first other line that is not a record is reported.
bool FindForeignLine(const StringList& list, size_t& line) {
  bool anyRecord = false;
  for (size_t i = 1; i < list.size(); ++i) {
    if (TrimRight(list[i]).empty()) continue;  // a blank line holds nothing
    if (!IsRecordLine(list[i])) {
      line = i;
      return true;
    }
    anyRecord = true;
  }
  // A file without records is a case only when its first line is the header the program writes.
  if (!anyRecord && !list.empty() && list[0].find(kDataHeaderMark) == std::string::npos) {
    line = 0;
    return true;
  }
  return false;
}

}  // namespace calc_store_detail

std::string ParseRecordLine(const StringList& list, int label, const std::string& tag, TRecordKindBuffer& buffer) {
  // A missing record leaves 88 blanks in RecLine, so the buffer reads as a blank record.
  RecKindTag = tag.substr(0, 6);
  RecLabelNo = label;
  const int index = FindLabelLine(list, label);
  RecLine = LineFound ? list[static_cast<size_t>(index)] : std::string(kRecordWidth, ' ');
  std::string line = RecLine;
  if (line.size() < static_cast<size_t>(kRecordWidth)) line.resize(kRecordWidth, ' ');
  RecAttrText = line.substr(12, 12);
  RecValueText = line.substr(24, 64);
  buffer.Label = TrimRight(line.substr(0, 6));
  buffer.Tag = TrimRight(line.substr(6, 6));
  for (size_t a = 1; a <= 3; ++a) {
    buffer.Attr[a] = TrimRight(line.substr(12 + 4 * (a - 1), 4));
    // Attribute numbers are held to ±99999.
    buffer.AttrNo[a] = static_cast<int>(std::clamp<int64_t>(TextToInt(buffer.Attr[a]), -99999, 99999));
  }
  return line;
}

void ReadRecord(const StringList& list, int label, RecordKind kind) {
  const KindLayout& layout = LayoutOf(kind);
  // Cleared once, before the entries. Each entry then writes the same slots, so after a
  // multi-record kind the last entry's decimals remain.
  if (KindHasDecimals(layout)) RecDecimals.fill(0);
  for (int n = 1; n <= layout.entries; ++n) {
    TRecordKindBuffer& b = KindBuffer(kind, n);
    const std::string line = ParseRecordLine(list, label, TagText(layout, n), b);
    ReadFields(layout, line, b);
  }
}

// ---- Writers

bool WriteRecSS1(StringList& list, int label) { return WriteRecord(list, label, RecordKind::SS1, ""); }
// Kinds without reals pass an empty mask; their writer has no decimals to choose.
bool WriteRecSS4(StringList& list, int label) { return WriteRecord(list, label, RecordKind::SS4, ""); }
bool WriteRecNN8(StringList& list, int label) { return WriteRecord(list, label, RecordKind::NN8, ""); }
bool WriteRecHH12(StringList& list, int label) { return WriteRecord(list, label, RecordKind::HH12, ""); }
bool WriteRecNS4(StringList& list, int label) { return WriteRecord(list, label, RecordKind::NS4, ""); }
bool WriteRecVV8(StringList& list, int label, const std::string& mask) {
  return WriteRecord(list, label, RecordKind::VV8, mask);
}
bool WriteRecWW8(StringList& list, int label, const std::string& mask) {
  return WriteRecord(list, label, RecordKind::WW8, mask);
}
bool WriteRecNSV4(StringList& list, int label, const std::string& mask) {
  return WriteRecord(list, label, RecordKind::NSV4, mask);
}
bool WriteRecNSV6(StringList& list, int label, const std::string& mask) {
  return WriteRecord(list, label, RecordKind::NSV6, mask);
}

float GetVV8Value(const StringList& list, int label, int n) {
  return GetRealValue(list, label, n, RecordKind::VV8, "GetVV8Value");
}
float GetWW8Value(const StringList& list, int label, int n) {
  return GetRealValue(list, label, n, RecordKind::WW8, "GetWW8Value");
}

// Reads from an empty list, so the kind's buffers are filled as from a blank record. As a side
// effect RecLabelText becomes "№9999" and LineFound false. "HR24" resets HH24, any name starting
// with "CH" resets the three CHD kinds, and an unknown name does nothing.
void ResetRecordKind(const std::string& name) {
  static const StringList empty;
  if (name == "HR24") {
    ReadRecord(empty, 9999, RecordKind::HH24);
    return;
  }
  if (name.rfind("CH", 0) == 0) {
    for (RecordKind k : {RecordKind::CHDA, RecordKind::CHDB, RecordKind::CHDC}) ReadRecord(empty, 9999, k);
    return;
  }
  for (const KindLayout& layout : calc_store_detail::AllLayouts()) {
    if (layout.name == name) {
      ReadRecord(empty, 9999, layout.kind);
      return;
    }
  }
}

// ---- List operations

bool DeleteLabelLine(StringList& list, int label) {
  const int index = FindLabelLine(list, label);
  if (!LineFound || index <= 0) return false;
  list.erase(list.begin() + index);
  return true;
}

int FilterLines(StringList& list, const std::string& text) {
  const std::string key = TrimBoth(text);
  if (key.empty() || list.size() < 2) return 0;
  const auto first = list.begin() + 1;
  // Removes every line whose label or tag columns contain the key, keeping the order of the rest;
  // the header is exempt. The count removed is returned.
  const auto kept = std::remove_if(first, list.end(), [&](const std::string& line) { return KeyInLabelColumns(line, key); });
  const int removed = static_cast<int>(list.end() - kept);
  list.erase(kept, list.end());
  return removed;
}

int RenumberLabel(StringList& list, int a, int b) {
  // Only four-digit labels, as "№2100" to "№2200"; each line's first match in its label and tag
  // columns is replaced. The header is skipped, and the list is not re-sorted.
  if (a < 1000 || a > 9999 || b < 1000 || b > 9999) return 0;
  const std::string from = LabelTextOf(a);
  const std::string to = LabelTextOf(b);
  int changed = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    std::string& line = list[i];
    const size_t pos = std::string_view(line.data(), std::min(line.size(), kKeyColumns)).find(from);
    if (pos == std::string_view::npos) continue;
    line.replace(pos, from.size(), to);
    ++changed;
  }
  return changed;
}

void PadLinesTo88(StringList& list) {
  for (std::string& line : list) {
    // The header is padded as well; lines longer than kRecordWidth are left as they are.
    if (line.size() < static_cast<size_t>(kRecordWidth)) line.resize(kRecordWidth, ' ');
  }
}

void SplitKey12(const std::string& text, std::string& attr1, std::string& attr2, std::string& attr3) {
  if (text.empty()) {
    attr1.clear();
    attr2.clear();
    attr3.clear();
    return;
  }
  std::string key = LeftStrJ(text + std::string(12, ' '), 12);
  for (int at : {4, 8, 12}) {
    if (IsLeadByteAt(key, at)) key = OverwriteAt(key, at, "??");
  }
  key.resize(12, ' ');
  attr1 = key.substr(0, 4);
  attr2 = key.substr(4, 4);
  attr3 = key.substr(8, 4);
}

}  // namespace fw
