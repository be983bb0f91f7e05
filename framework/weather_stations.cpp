/*
 * Keeps the current weather-station selection and derives from it the paths of the weather data
 * files. Country, area, station and year are looked up in table files loaded through the shared
 * TableBuffer, whose rows LoadRows copies out because each DataLoad replaces them. SelectStation
 * fills the global StationSel and sets StationDataPath and DailyDataPath. The selection is kept in
 * a ten-row selection file that SelectDefaultStation reads back and InitWeatherSelection rewrites.
 * Fixed-column text records lead from a city to its station, and fixed-size binary records of the
 * monthly file feed ShowStationInfo. The table paths depend on StationSel.CountryCode and WcdDir,
 * so WCD_Data_Init comes first.
 */
#include "framework/weather_stations.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "framework/appinit.h"
#include "framework/convert.h"
#include "framework/file_names.h"
#include "framework/folders.h"
#include "framework/messages.h"
#include "framework/table_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace fw {

// The current selection; SelectStation fills it, ClearStationFields resets it, and most paths
// below are built from its codes.
WCD_DataType StationSel;
std::string WcdDir;
std::string CountryDataDir;
// Row count of the station table at the last SelectStation; ReadMonthlyRecord refuses station
// numbers above it, so nothing is read while it is 0.
int StationCount = 0;
int AreaCount = 0;
std::string StationDataPath;
std::string DailyDataPath;
std::string UyDir, QzDir, UfDir;
std::string HavPath;
std::string QzHavPath;
std::string Uf1Path;
std::string MonthlyFile;
// True: a station's folder and files are named by its StationCode; false: by its number padded to
// five digits, and the monthly table with "(UY)" in its name is chosen.
bool StandardLayout = true;
// Rows 0..9 of the selection file: 0..4 the data file's drive, folder, name, base name and
// extension, 5 empty, 6 area and station names, 7 the bracketed numbers, 8 the year name, 9 the
// save time.
std::array<std::string, 10> WeatherInfoRows;
int DefaultStationNo = 0;
int RememberedStationNo = 0;
int FirstStationNo = 0;
// The last record decoded by ReadMonthlyRecord, or the all-missing record ShowStationInfo puts in
// its place.
MonthlyStationRecord MonthlyRecord;

namespace {

using Row = std::array<std::string, kTableMaxCols + 1>;  // [1..16]

// BaseDrive + BaseFolder with one backslash added when it does not already end in one; an empty
// base gives just a backslash.
std::string Root() {
  std::string root = BaseDrive + BaseFolder;
  if (root.empty() || root.back() != '\\') root += '\\';
  return root;
}

// WcdDir once WCD_Data_Init has set it, otherwise the default folder under the root; the table
// paths below follow StationSel.CountryCode and change with the country.
std::string WcdFolder() { return WcdDir.empty() ? Root() + "WCD\\" : WcdDir; }
std::string AreaTablePath() { return WcdFolder() + StationSel.CountryCode + "_STAT.DAT"; }
std::string StationTablePath() { return WcdFolder() + StationSel.CountryCode + "_WPNT.DAT"; }
std::string CityTablePath() { return WcdFolder() + StationSel.CountryCode + "_CITY.DAT"; }
std::string CountryTablePath() { return DatDir + platform::J("国名.DAT"); }
std::string YearTablePath() { return DatDir + platform::J("観測年度.DAT"); }
std::string ItemTablePath() { return DatDir + platform::J("気象項目.DAT"); }

// Loads a table file and copies its rows out of the shared buffer (rows[0] is row 1).
std::vector<Row> LoadRows(const std::string& path) {
  // Copies are needed because TableBuffer is shared: SelectStation loads the station, area and
  // year tables one after another. A failed load gives an empty vector, which callers treat as a
  // table without rows.
  std::vector<Row> rows;
  if (!DataLoad(path)) return rows;
  rows.resize(TableBuffer.TableRows);
  for (int i = 1; i <= TableBuffer.TableRows; ++i) rows[i - 1] = TableBuffer.TableCells[i];
  return rows;
}

// Country fields of row CountryNo of the country table; false when the row is missing.
bool LoadCountryFields() {
  std::vector<Row> rows = LoadRows(CountryTablePath());
  // CountryNo is 1-based; 0 or a number past the last row leaves the previous country fields in
  // StationSel.
  if (CountryNo < 1 || CountryNo > static_cast<int>(rows.size())) return false;
  const Row& r = rows[CountryNo - 1];
  StationSel.CountryName = r[1];
  StationSel.CountryFolder = r[2];
  StationSel.CountryCode = r[3];
  return true;
}

void ClearStationFields() {
  WCD_DataType& s = StationSel;
  s.AreaName.clear();
  s.AreaCode.clear();
  s.AreaNo = 0;
  s.AreaGroup.clear();
  s.StationName.clear();
  s.StationNo = 0;
  s.StationCode = "00000";
  // The code of no station is five zeros, the width ZeroPadded gives station numbers in the
  // non-standard layout.
  s.StationNote.clear();
  s.DisplayTexts = {};
  s.YearName.clear();
  s.YearCode.clear();
  s.LeapYear = false;
  s.YearHours = 0;
  s.Values = {};
  StationDataPath = CountryDataDir + platform::J("なし");
  DailyDataPath = WcdFolder() + platform::J("なし");
}

// "%.<width>d": at least `width` digits with leading zeros.
std::string ZeroPadded(int n, size_t width) {
  // For example ZeroPadded(42, 5) gives "00042", and ZeroPadded(123456, 5) keeps all six digits.
  std::string t = std::to_string(n);
  return t.size() < width ? std::string(width - t.size(), '0') + t : t;
}

// Characters from..to (1-based, inclusive) of a line, trimmed.
std::string Field(const std::string& line, size_t from, size_t to) {
  // A line ending before `from` gives an empty field; substr stops at the line's end, so a field
  // cut short is still read. Field(line, 21, 28) takes the characters at offsets 20..27.
  if (line.size() < from) return std::string();
  return TrimBoth(line.substr(from - 1, to - from + 1));
}

// Gives "<n>:<text>" with n at width 3, the form of the station and prefecture list items.
std::string NumberedItem(int n, const std::string& text) { return IntToStrWidth(3, n) + ":" + text; }

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  return platform::ReadTextLines(path, lines);
}

// Reads four bytes at `offset` as a little-endian IEEE float: the loop shifts in the byte at
// offset+3 first, so the byte at offset ends lowest. The caller keeps offset+3 inside `bytes`.
float FloatAt(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return std::bit_cast<float>(v);
}

void SelectBuiltInStation() {
  struct BuiltIn {
    const char* name;
    const char* area;
  };
  static const BuiltIn kStations[] = {{"HAMAMATSU", "SZ"}, {"SAN FRANCISCO", "CA"}, {"BEIJING", "BJ"}, {"SANTIAGO", "ST"}};
  // Only countries 1..4 have a built-in station; for any other CountryNo the selection stays as it
  // is.
  if (CountryNo < 1 || CountryNo > 4) return;
  // Selection by name and area code (number 0) for the standard year finds the station whatever
  // its row in the table.
  SelectStation(0, kStations[CountryNo - 1].name, kStations[CountryNo - 1].area, platform::J("標準年"));
}

}  // namespace

std::string WeatherInfoFileName() { return platform::J("QZWD情報.DAT"); }

// ---------------------------------------------------------------------------------------------
// Selection

void WCD_Data_Init() {
  StandardLayout = true;
  LoadCountryFields();
  const std::string wcd = Root() + "WCD\\";
  const std::string areaTable = wcd + StationSel.CountryCode + "_STAT.DAT";
  // A missing area table is only reported; WcdDir and CountryDataDir are still set and the station
  // fields cleared, so later lookups find empty tables.
  if (!platform::FileExists(areaTable)) {
    MsgDialog(platform::J("気象データファイルのあるのディレクトリ<") + wcd + platform::J(">が見つかりません。(WCD_Data_Init)"), 3,
              1);
  }
  WcdDir = wcd;
  CountryDataDir = WcdDir + StationSel.CountryFolder + "\\";
  ClearStationFields();
}

void SelectDefaultStation(bool useBuiltIn) {
  bool selected = false;
  // The selection file is read only when the built-in station is not forced; a missing or
  // unreadable file is reported by LoadInfoFile and ends in the built-in station.
  if (!useBuiltIn && LoadInfoFile(WeatherInfoFileName())) {
    const std::string& row7 = WeatherInfoRows[7];
    // Row 7 reads "[cccc][aaaa][ssss]" when each number is four characters wide: characters 2..5
    // are the country, 14..17 the station; the area at 8..11 is not read. A row too short gives an
    // empty part.
    auto part = [&](size_t from) { return row7.size() >= from ? row7.substr(from - 1, 4) : std::string(); };
    const int country = static_cast<int>(TextToInt(part(2)));
    const int station = static_cast<int>(TextToInt(part(14)));
    const int oldCountry = CountryNo;
    // The country and the station must exist, and the station must carry the names written
    // beside its number (a table rebuilt in another order would otherwise give another station).
    CountryNo = country;
    // CountryNo is set before the checks because LoadCountryFields and SelectStation read it; an
    // empty row 6 skips the name comparison.
    bool valid = LoadCountryFields() && station >= 1 && SelectStation(station) &&
                 (WeatherInfoRows[6].empty() ||
                  WeatherInfoRows[6] == StationSel.AreaName + " " + StationSel.StationName);
    if (valid) {
      selected = true;
    } else {
      // On failure the previous country is restored and the station fields cleared before the
      // built-in station is chosen below.
      CountryNo = oldCountry;
      LoadCountryFields();
      ClearStationFields();
      MsgDialog(platform::J("気象データ選択ファイル<") + AbbreviatePath(DataDir + WeatherInfoFileName()) +
                    platform::J(">の観測地点") + row7 + " " + WeatherInfoRows[6] +
                    platform::J("が地点表にありません。標準の観測地点を選びます。"),
                3, 1);
    }
  }
  if (!selected) SelectBuiltInStation();
  // Only the first station selected while DefaultStationNo is 0 becomes the default; later calls
  // leave it alone.
  if (DefaultStationNo == 0) DefaultStationNo = StationSel.StationNo;
}

bool SelectStation(int stationNo, const std::string& stationName, const std::string& areaCode,
                   const std::string& yearNameIn) {
  // Number 0 means lookup by name, so a missing name leaves nothing to look up.
  if (stationNo == 0 && stationName.empty()) {
    MsgDialog(platform::J("＜地点№＞または＜地点名＞が指定されていません。"), 3, 1);
    return false;
  }
  WCD_DataType& s = StationSel;
  LoadCountryFields();
  const std::vector<Row> stations = LoadRows(StationTablePath());
  StationCount = static_cast<int>(stations.size());

  int number = stationNo;
  if (number == 0) {
    // Matches the name and area columns in the form "NAME (AREA)"; the first matching row wins,
    // and no match leaves number at 0.
    const std::string wanted = stationName + " (" + areaCode + ")";
    for (int i = 0; i < StationCount && number == 0; ++i)
      if (stations[i][1] + " (" + stations[i][2] + ")" == wanted) number = i + 1;
  }
  // A number outside 1..StationCount keeps the previous station's fields; area, year and paths are
  // still recomputed and false is returned.
  const bool found = number >= 1 && number <= StationCount;
  std::string stationArea = s.AreaCode;
  if (found) {
    const Row& r = stations[number - 1];
    s.StationName = r[1];
    s.StationNo = number;
    s.StationCode = r[10];
    // Columns 5..9 of the station row become Values[0..4].
    for (int k = 0; k < 5; ++k) s.Values[k] = TextToFloat(r[5 + k]);
    s.StationNote = r[11];
    stationArea = r[2];
  }

  const std::vector<Row> areas = LoadRows(AreaTablePath());
  AreaCount = static_cast<int>(areas.size());
  if (found) {
    s.AreaNo = 0;
    // The station's area is found by its area code in column 2; AreaNo is that 1-based row.
    for (int i = 0; i < AreaCount && s.AreaNo == 0; ++i)
      if (areas[i][2] == stationArea) s.AreaNo = i + 1;
    if (s.AreaNo == 0) {  // the station's area is not in the area table
      s.AreaName.clear();
      s.AreaCode = stationArea;
      s.AreaGroup.clear();
    }
  }
  // When no station was found, the previous AreaNo reloads its area's fields from the freshly
  // loaded table.
  if (s.AreaNo >= 1 && s.AreaNo <= AreaCount) {
    const Row& a = areas[s.AreaNo - 1];
    s.AreaName = a[1];
    s.AreaCode = a[2];
    s.AreaGroup = a[7];
  }
  s.DisplayTexts[0] = s.AreaGroup + " " + s.StationNote;

  const std::string yearName = yearNameIn.empty() ? platform::J("標準年") : yearNameIn;
  const std::vector<Row> years = LoadRows(YearTablePath());
  s.YearName = yearName;
  s.YearCode.clear();
  int yearNumber = 0;
  // The first year row with the name gives the code (column 3) and the year number (column 2);
  // without a match YearCode stays empty and year 0 goes to SetLeapYearFlag.
  for (const Row& y : years)
    if (y[1] == yearName) {
      s.YearCode = y[3];
      yearNumber = static_cast<int>(TextToInt(y[2]));
      break;
    }
  SetLeapYearFlag(yearNumber);
  s.LeapYear = LeapFlag;
  // 366 * 24 = 8784 hours in a leap year, 365 * 24 = 8760 otherwise.
  s.YearHours = (LeapFlag ? 366 : 365) * 24;

  // Example with StandardLayout false and station 7: code "00007", folder CountryDataDir +
  // "00007\00007".
  const std::string code = StandardLayout ? s.StationCode : ZeroPadded(s.StationNo, 5);
  const std::string stationDir = CountryDataDir + code + "\\" + code;
  // Country 2's average year ends in "_90"; for country 3 YearCode "AV" gives "_STD.WCD", "00"
  // gives "_2000YH.WCD" and "85" gives "_1985YH.WCD". Every other case appends "_" and the year
  // code.
  if (StandardLayout && CountryNo == 2 && s.YearCode == "AV") {
    StationDataPath = stationDir + "_90";
  } else if (StandardLayout && CountryNo == 3) {
    if (s.YearCode == "AV")
      StationDataPath = stationDir + "_STD.WCD";
    else if (s.YearCode == "00")
      StationDataPath = stationDir + "_20" + s.YearCode + "YH.WCD";
    else
      StationDataPath = stationDir + "_19" + s.YearCode + "YH.WCD";
  } else {
    StationDataPath = stationDir + "_" + s.YearCode;
  }
  // The daily file sits in a folder per country and area code, then per station, with the
  // extension ".H" plus the year code.
  DailyDataPath = WcdFolder() + s.CountryCode + "_" + s.AreaCode + "\\" + code + "\\" + code + ".H" + s.YearCode;

  std::optional<int64_t> size = platform::FileSize(DailyDataPath);
  // A daily file whose size is not a whole multiple of 75 bytes is reported but the selection
  // stands; a missing file has no size and is not reported.
  if (size && *size % 75 != 0) MsgDialog(platform::J("このファイルは気象データの書式が正しくありません。"), 1, 1);
  return found;
}

void InitWeatherSelection() {
  // Programs whose name contains either text start from the default station, others from the
  // remembered one; 0 falls back to the station already selected.
  const bool sibling = ContainsStr("Meteorin", ProgramNameVersion) || ContainsStr("Meteoria", ProgramNameVersion);
  int station = sibling ? DefaultStationNo : RememberedStationNo;
  if (station == 0) station = StationSel.StationNo;
  // Order matters: the info rows are built from the new selection, saved with its daily path, and
  // the other data paths derived last.
  SelectStation(station);
  BuildWeatherInfoRows();
  SaveWeatherInfo(WeatherInfoFileName(), DailyDataPath);
  SetWeatherDataPaths();
}

// ---------------------------------------------------------------------------------------------
// Weather-selection file

void BuildWeatherInfoRows() {
  // Row 6 is what SelectDefaultStation compares with "area station" when reading the file back,
  // and row 7 holds the numbers it parses.
  WeatherInfoRows[5].clear();
  WeatherInfoRows[6] = StationSel.AreaName + " " + StationSel.StationName;
  WeatherInfoRows[7] = "[" + IntToStrWidth(4, CountryNo) + "][" + IntToStrWidth(4, StationSel.AreaNo) + "][" +
                       IntToStrWidth(4, StationSel.StationNo) + "]";
  WeatherInfoRows[8] = StationSel.YearName;
}

bool SaveWeatherInfo(const std::string& fileName, const std::string& dataPath) {
  const std::string stored = AbbreviatePath(dataPath);
  // SplitFileName fills the shared FileDrive, FileDir, FileNameExt, FileBaseName and FileExt read
  // below.
  SplitFileName(dataPath);
  WeatherInfoRows[0] = FileDrive;
  // When the abbreviated path ends with the file name, row 1 is that path minus the name;
  // otherwise it is the folder from SplitFileName.
  const bool endsWithName = stored.size() >= FileNameExt.size() &&
                            stored.compare(stored.size() - FileNameExt.size(), FileNameExt.size(), FileNameExt) == 0;
  WeatherInfoRows[1] = endsWithName ? stored.substr(0, stored.size() - FileNameExt.size()) : FileDir;
  WeatherInfoRows[2] = FileNameExt;
  WeatherInfoRows[3] = FileBaseName;
  WeatherInfoRows[4] = FileExt;
  WeatherInfoRows[9] = DateStampText(NowDateTime());
  int width = 40;  // a longer row widens the column rather than being refused
  for (const std::string& row : WeatherInfoRows) width = std::max(width, static_cast<int>(row.size()));
  // The rows are written as a one-column table, each row both key and cell 1, replacing whatever
  // TableBuffer held.
  TableBuffer.TableRows = static_cast<int>(WeatherInfoRows.size());
  TableBuffer.TableCols = 1;
  TableBuffer.TableWidths[1] = width;
  for (size_t i = 0; i < WeatherInfoRows.size(); ++i) {
    TableBuffer.TableKeys[i + 1] = WeatherInfoRows[i];
    TableBuffer.TableCells[i + 1][1] = WeatherInfoRows[i];
  }
  return DataSave(DataDir + fileName);
}

bool LoadInfoFile(const std::string& fileName) {
  const std::string path = DataDir + fileName;
  const std::string what = platform::J("気象データ選択ファイル<") + AbbreviatePath(path);
  if (!platform::FileExists(path)) {
    MsgDialog(what + platform::J(">が見つかりません。標準の観測地点を選びます。"), 3, 1);
    return false;
  }
  if (!DataLoad(path)) {
    MsgDialog(what + platform::J(">が読めません。標準の観測地点を選びます。"), 3, 1);
    return false;
  }
  // Rows the file lacks are cleared, so a short file cannot leave rows of an earlier selection.
  for (int i = 0; i < static_cast<int>(WeatherInfoRows.size()); ++i)
    WeatherInfoRows[i] = i < TableBuffer.TableRows ? TableBuffer.TableKeys[i + 1] : std::string();
  NormalizePath(WeatherInfoRows[1] + WeatherInfoRows[2]);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Lists

void FillStationCombo(std::vector<std::string>& items, std::string& text, int mode) {
  items.clear();
  int first = 0;
  const std::vector<Row> areas = LoadRows(AreaTablePath());
  int area = 0;
  // The current area is found by its name in column 1; an empty AreaName matches nothing, leaving
  // the list empty and FirstStationNo 0.
  for (int i = 0; i < static_cast<int>(areas.size()) && area == 0; ++i)
    if (!StationSel.AreaName.empty() && areas[i][1] == StationSel.AreaName) area = i + 1;
  if (area > 0) {
    // Columns 5 and 6 give the area's first station number and its count: first 10, count 4 lists
    // stations 10..13, clipped to the table's length and to 1 at the bottom.
    first = static_cast<int>(TextToInt(areas[area - 1][5]));
    const int count = static_cast<int>(TextToInt(areas[area - 1][6]));
    const std::vector<Row> stations = LoadRows(StationTablePath());
    // `mode` picks the station column shown, clamped to 1..kTableMaxCols.
    const int column = std::clamp(mode, 1, kTableMaxCols);
    for (int n = std::max(first, 1); n < first + count && n <= static_cast<int>(stations.size()); ++n)
      items.push_back(NumberedItem(n, stations[n - 1][column]));
    text = StationSel.StationName;
  }
  FirstStationNo = first;
}

void FillPrefectureLists(std::vector<std::string>& prefectures) {
  prefectures.clear();
  const std::vector<Row> areas = LoadRows(AreaTablePath());
  for (size_t i = 0; i < areas.size(); ++i) prefectures.push_back(NumberedItem(static_cast<int>(i + 1), areas[i][1]));
}

// ---------------------------------------------------------------------------------------------
// Fixed-column records

bool ReadAreaRecord(const std::vector<std::string>& lines, int n, AreaRecord& record) {
  record = AreaRecord();
  // Area records start at the third line (record n is lines[n+1]), so n runs to the line count
  // minus 2; a rejected n leaves the default record.
  if (n < 1 || n > static_cast<int>(lines.size()) - 2) return false;
  const std::string& line = lines[n + 1];
  record.No = n;
  record.Name = Field(line, 1, 20);
  record.Code = Field(line, 21, 28);
  // Numbers[0..3] come from the 8-character columns 29..36, 37..44, 45..52 and 53..60.
  for (size_t k = 0; k < 4; ++k) record.Numbers[k] = TextToInt(Field(line, 29 + 8 * k, 36 + 8 * k));
  record.Text = Field(line, 61, 90);
  return true;
}

bool ReadCityRecord(const std::vector<std::string>& lines, int n, CityRecord& record) {
  // City records start at the first line: record n is lines[n-1]. A rejected n leaves `record` as
  // it was.
  if (n < 1 || n > static_cast<int>(lines.size())) return false;
  const std::string& line = lines[n - 1];
  record.Name = Field(line, 1, 20);
  record.Code = Field(line, 21, 28);
  record.Codes = {Field(line, 29, 36), Field(line, 37, 44)};
  for (size_t k = 0; k < 4; ++k) record.Values[k] = TextToFloat(Field(line, 45 + 8 * k, 52 + 8 * k));
  record.StationNo = static_cast<int>(TextToInt(Field(line, 77, 84)));
  record.StationCode = Field(line, 85, 92);
  record.Text = Field(line, 93, 122);
  return true;
}

bool ReadStationRecord(const std::vector<std::string>& lines, int n, StationRecord& record) {
  // Like area records, station records start at the third line.
  if (n < 1 || n > static_cast<int>(lines.size()) - 2) return false;
  const std::string& line = lines[n + 1];
  record.Name = Field(line, 1, 20);
  record.Code = Field(line, 21, 28);
  record.Code2 = Field(line, 29, 36);
  record.Number = TextToInt(Field(line, 37, 44));
  for (size_t k = 0; k < 5; ++k) record.Values[k] = TextToFloat(Field(line, 45 + 8 * k, 52 + 8 * k));
  record.StationCode = Field(line, 85, 92);
  record.Text = Field(line, 93, 122);
  return true;
}

bool LoadStationRecords(int areaNo, int cityNo, int& stationNo, std::string& note) {
  stationNo = 0;
  note.clear();
  std::vector<std::string> areaLines, cityLines, stationLines;
  // A failed read gives an empty list, which the range checks of the record readers then reject.
  ReadLines(AreaTablePath(), areaLines);
  ReadLines(CityTablePath(), cityLines);
  ReadLines(StationTablePath(), stationLines);
  AreaRecord area;
  if (!ReadAreaRecord(areaLines, areaNo, area)) return false;
  // The city must be one of the area's cities (numbers 1..count within the area).
  if (cityNo < 1 || cityNo > area.Numbers[1]) {
    ShowErrorStatus(platform::J("＜") + area.Name + platform::J("＞に市町村№") + std::to_string(cityNo) +
                    platform::J("はありません。(LoadStationRecords)"));
    return false;
  }
  CityRecord city;
  // Numbers[0] is the area's first city record, so city 3 of an area whose cities start at 120 is
  // record 122, that is lines[121].
  if (!ReadCityRecord(cityLines, cityNo + static_cast<int>(area.Numbers[0]) - 1, city)) return false;
  StationRecord station;
  if (!ReadStationRecord(stationLines, city.StationNo, station)) {
    ShowErrorStatus(platform::J("＜") + city.Name + platform::J("＞の観測地点№") + std::to_string(city.StationNo) +
                    platform::J("が地点表にありません。(LoadStationRecords)"));
    return false;
  }
  stationNo = city.StationNo;
  note = station.Text;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Monthly statistics

namespace {

// What a figure of the monthly statistics can physically be, item by item (the months and the
// year alike): beyond the coldest and hottest, wettest, sunniest and windiest ever measured.
struct FigureBounds {
  float low, high;
};
// Bounds are inclusive; items that measure the same quantity share one range.
constexpr FigureBounds kTemperature{-90, 60};             // °C
constexpr FigureBounds kHourRadiation{0, 1200};           // kcal/m2h (the solar constant is 1176)
constexpr FigureBounds kDayRadiation{0, 30000};           // kcal/m2 a day
constexpr FigureBounds kDegreeDays{0, 40000};             // °C days
constexpr FigureBounds kItemBounds[kMonthlyItems] = {
    kTemperature,                                         // mean temperature
    {0, 30000},                                           // precipitation (mm)
    {0, 366},                                             // days of precipitation
    {0, 2000},                                            // largest daily precipitation (mm)
    {0, 100},                                             // wind speed (m/s)
    kHourRadiation, kHourRadiation, kHourRadiation,       // global, direct, diffuse radiation
    kTemperature, kTemperature, kTemperature, kTemperature,  // highest, lowest, extremes
    kDayRadiation, kDayRadiation, kDayRadiation, kDayRadiation, kDayRadiation,  // on roofs
    kDayRadiation, kDayRadiation, kDayRadiation, kDayRadiation,                 // on walls
    {0, 8784},                                            // hours of sunshine
    {0, 100},                                             // relative humidity (%)
    kTemperature,                                         // ground temperature
    kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays,
    kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays, kDegreeDays,
};

// A figure outside its bounds is no figure (damaged data): it reads as missing.
float Bounded(float value, FigureBounds bounds) {
  // A NaN input also gives NaN, since every comparison with NaN is false.
  return value >= bounds.low && value <= bounds.high ? value : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

void DecodeMonthlyRecord(const std::string& bytes, MonthlyStationRecord& record) {
  // A record shorter than kMonthlyRecordBytes leaves `record` untouched.
  if (bytes.size() < static_cast<size_t>(kMonthlyRecordBytes)) return;
  // Byte 18 holds the name length, capped at 8 so the name ends by offset 26, before the latitude
  // at 27.
  size_t length = std::min<size_t>(static_cast<unsigned char>(bytes[18]), 8);
  record.StationName = bytes.substr(19, length);
  record.Latitude = Bounded(FloatAt(bytes, 27), {-90, 90});
  record.Longitude = Bounded(FloatAt(bytes, 31), {-180, 180});
  record.Elevation = Bounded(FloatAt(bytes, 35), {-500, 9000});
  record.Height = Bounded(FloatAt(bytes, 39), {0, 1000});
  record.HighestTemp = Bounded(FloatAt(bytes, 43), kTemperature);
  record.LowestTemp = Bounded(FloatAt(bytes, 47), kTemperature);
  // Each item is 13 floats (the months and the year), 52 bytes, from offset 75: item k, entry m is
  // at 75 + 52k + 4m, so item 2, entry 12 is at 227.
  for (size_t k = 0; k < kMonthlyItems; ++k)
    for (size_t m = 0; m < 13; ++m) record.Items[k][m] = Bounded(FloatAt(bytes, 75 + 52 * k + 4 * m), kItemBounds[k]);
}

std::string MonthlyDataFileName(const std::string& kind) {
  // A kind equal to the current file name returns it unchanged; ShowStationInfo passes MonthlyFile
  // back in this way.
  if (!MonthlyFile.empty() && kind == MonthlyFile) return MonthlyFile;
  std::string path;
  // A kind with a drive letter is a full path; otherwise its length chooses: empty gives a name
  // ending in the station count, two characters the shared file, three the country's table. An
  // unknown kind leaves the path empty, and it is stored so.
  if (kind.size() >= 2 && kind[1] == ':') {
    path = kind;
  } else if (kind.empty()) {
    path = DatDir + platform::J("月次気象.") + std::to_string(StationCount);
  } else if (kind.size() == 2) {
    path = DatDir + platform::J("月次気象.DAT");
  } else if (kind.size() == 3) {
    path = WcdFolder() + StationSel.CountryCode + (StandardLayout ? "_MONT.DAT" : "_MONT(UY).DAT");
  } else if (kind == "WCD_QZ") {
    path = Root() + "WCD_QZ\\" + platform::J("月次気象.DAT");
  } else if (kind == "WCD_UY") {
    path = Root() + "WCD_UY\\" + "JPN_MONT(UY).DAT";
  }
  // Also updates the shared file-name globals from the chosen path.
  SplitFileName(path);
  MonthlyFile = path;
  return path;
}

bool ReadMonthlyRecord(const std::string& kind, int stationNo) {
  const std::string file = MonthlyDataFileName(kind);
  // StationCount comes from the last SelectStation, so no record is read before a selection.
  if (stationNo < 1 || stationNo > StationCount || !platform::FileExists(file)) return false;
  platform::RandomAccessFile in;
  if (!in.Open(file)) return false;
  // Records are fixed-size and 1-based: station 3 starts at 2 * kMonthlyRecordBytes. A file too
  // short for the whole record is reported like a failed read.
  const int64_t offset = static_cast<int64_t>(stationNo - 1) * kMonthlyRecordBytes;
  std::string bytes(kMonthlyRecordBytes, '\0');
  if (in.Size() < offset + kMonthlyRecordBytes || !in.ReadAt(offset, bytes.data(), bytes.size())) {
    ShowErrorStatus("<" + AbbreviatePath(file) + platform::J(">に地点№") + std::to_string(stationNo) +
                    platform::J("の月次データがありません。(ReadMonthlyRecord)"));
    return false;
  }
  DecodeMonthlyRecord(bytes, MonthlyRecord);
  return true;
}

std::string MonthlyFileLabelText() {
  if (!platform::FileExists(MonthlyFile)) return platform::J("※ファイルなし");
  return AbbreviatePath(MonthlyFile);
}

void ShowStationInfo(StationInfoView& view, int stationNo) {
  platform::CurrentUi().SetCursorShape(platform::CursorShape::Wait);
  // MonthlyFile as the kind re-reads the same file; when it is empty the name follows the station
  // count.
  if (!ReadMonthlyRecord(MonthlyFile, stationNo)) {
    // No record for the station: nothing of the record read before may show under its name.
    MonthlyRecord = MonthlyStationRecord();
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (float* v : {&MonthlyRecord.Latitude, &MonthlyRecord.Longitude, &MonthlyRecord.Elevation,
                     &MonthlyRecord.Height, &MonthlyRecord.HighestTemp, &MonthlyRecord.LowestTemp})
      *v = none;
    for (auto& item : MonthlyRecord.Items) item.fill(none);
  }
  const MonthlyStationRecord& r = MonthlyRecord;
  // A missing value (NaN in the record) is "－" in a label, right-aligned in the same width.
  const auto number = [](float value, int width, int decimals) {
    return std::isnan(value) ? PadLeft(platform::J("－"), width) : FloatToTextDigits(value, width, decimals);
  };
  const auto degrees = [](float value) { return std::isnan(value) ? platform::J("－") : DegMinText(value); };
  StationInfoTexts t;
  t.Title = platform::J("〔 ") + StationSel.DisplayTexts[0] + platform::J(" 〕");
  // Country 2 is labelled with western longitude, every other country with eastern.
  t.Position = platform::J("(北)緯度  ") + degrees(r.Latitude) +
               platform::J(CountryNo == 2 ? "  (西)経度  " : "  (東)経度  ") + degrees(r.Longitude);
  t.Heights = platform::J("標高 ") + number(r.Elevation, 4, 0) + platform::J("m   観測高さ ") + number(r.Height, 5, 1) + "m";
  t.AreaStation = StationSel.AreaName + " " + StationSel.StationName;
  t.RecordName = r.StationName;
  t.Temperatures = platform::J("最高気温 ") + number(r.HighestTemp, 5, 1) + platform::J(" ℃   最低気温 ") +
                   number(r.LowestTemp, 5, 1) + platform::J(" ℃");
  t.FileName = platform::J("ファイル：") + MonthlyFile;
  view.ShowTexts(t);

  const std::vector<Row> items = LoadRows(ItemTablePath());
  // Rows follow the item table but never pass kMonthlyItems; items beyond the table's rows are not
  // shown.
  const int rows = std::min(static_cast<int>(items.size()), kMonthlyItems);
  for (int row = 1; row <= rows; ++row) {
    // Rows 1, 4, 5, 9..12, 23 and 24 (temperatures, largest daily precipitation, wind speed,
    // humidity, ground temperature in kItemBounds' order) show one decimal, the rest none.
    const bool oneDecimal = row == 1 || row == 4 || row == 5 || (row >= 9 && row <= 12) || row == 23 || row == 24;
    const std::string& unit = items[row - 1][2];
    // Radiation is shown in SI only where the unit table names its SI unit: a figure never
    // stands under a unit it is not in.
    const bool converted = UnitSI && ((row >= 6 && row <= 8) || (row >= 13 && row <= 21)) &&
                           !ContainsStr("kcal", UnitSymbolText(unit));
    view.SetCell(0, row, " " + items[row - 1][1]);
    view.SetCell(1, row, converted ? UnitSymbolText(unit) : unit);
    for (int m = 0; m < 13; ++m) {
      float value = r.Items[row - 1][m];
      // A converted figure is multiplied by UnitFactor[6]; NaN stays NaN through the product.
      if (converted) value *= UnitFactor[6];
      // A missing value leaves its cell empty.
      view.SetCell(2 + m, row, std::isnan(value) ? std::string() : FloatToTextDigits(value, 6, oneDecimal ? 1 : 0));
    }
  }
  platform::CurrentUi().SetCursorShape(platform::CursorShape::Default);
}

// ---------------------------------------------------------------------------------------------
// Paths

void SetWeatherDataPaths() {
  const std::string root = Root();
  const WCD_DataType& s = StationSel;
  // The note's text before "(" names the station's folder and file in the QZ tree.
  const std::string n = TextBefore(s.StationNote, "(");
  UyDir = root + "WCD_UY\\";
  // Station 7 gives "00007\00007.HAV" inside the folder named by country and area code.
  HavPath = UyDir + s.CountryCode + "_" + s.AreaCode + "\\" + ZeroPadded(s.StationNo, 5) + "\\" + ZeroPadded(s.StationNo, 5) + ".HAV";
  QzDir = root + "WCD_QZ\\";
  QzHavPath = QzDir + s.AreaGroup + "\\" + n + "\\" + n + ".HAV";
  UfDir = root + "WCD_UF\\";
  // The three-digit station number then "9999": station 7 gives Tmp\0079999.UF1.
  Uf1Path = UfDir + "Tmp\\" + ZeroPadded(s.StationNo, 3) + "9999.UF1";
  // "WCD" has three characters, so other programs get the country's monthly table chosen by
  // StandardLayout.
  MonthlyDataFileName(ContainsStr("Meteoria", ProgramNameVersion) ? "WCD_QZ" : "WCD");
}

}  // namespace fw
