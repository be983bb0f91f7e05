/*
 * Tests weather-station selection against a small installed tree written into a temporary folder.
 * The tree holds the country and year tables, the area, station and city tables, and binary
 * monthly-statistics files built here. The fixture points the drive, folder and folder table at
 * the temporary folder and clears the selection globals. It then selects country 1 and the
 * engineering unit system before writing the tables. Each test calls WCD_Data_Init before
 * selecting, since selection reads the tables Init located. After that a test checks the selected
 * fields, the derived data-file paths, the selection-info file, the record readers, the combo
 * lists, monthly decoding and what ShowStationInfo hands to a recording view.
 */
#include "framework/weather_stations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <limits>
#include <map>

#include "framework/appinit.h"
#include "framework/convert.h"
#include "framework/file_names.h"
#include "framework/folders.h"
#include "framework/messages.h"
#include "framework/table_file.h"
#include "platform/files.h"
#include "platform/path.h"
#include "support/test_support.h"
#include "framework/fake_status_bar.h"

using namespace fw;
using testsupport::S;
using testsupport::U;

namespace {

std::string RightAligned(const std::string& text, size_t width) {
  // Text longer than the width is returned whole, not cut, so it would push every later field to
  // the right.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A line of fixed-width fields, each right-aligned (UTF-8 texts, written as CP932).
std::string FixedLine(const std::vector<int>& widths, const std::vector<std::string>& fieldsUtf8) {
  std::string line;
  // Fields are converted to CP932 before padding, so widths count CP932 bytes; fields missing from
  // the list become blanks.
  for (size_t j = 0; j < widths.size(); ++j) line += RightAligned(S(j < fieldsUtf8.size() ? fieldsUtf8[j] : ""), widths[j]);
  return line;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  // The folder keeps its trailing backslash; with no backslash, npos + 1 wraps to 0 and the folder
  // is empty.
  std::string folder = path.substr(0, path.rfind('\\') + 1);
  ASSERT_TRUE(platform::MakeFolders(folder));
  ASSERT_TRUE(platform::WriteTextLinesAtomic(path, lines));
}

// A table file in the fixed-width layout.
void WriteTable(const std::string& path, const std::vector<int>& widths,
                const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> lines;
  // The same header layout DataLoad reads: row and column counts, then the widths, each in a
  // 6-byte field.
  lines.push_back(RightAligned(std::to_string(rows.size()), 6) + RightAligned(std::to_string(widths.size()), 6));
  std::string w;
  for (int width : widths) w += RightAligned(std::to_string(width), 6);
  lines.push_back(w);
  for (const auto& r : rows) lines.push_back(FixedLine(widths, r));
  WriteLines(path, lines);
}

// Area rows: name, code, four numbers and a text, as ReadAreaRecord returns them.
const std::vector<int> kAreaWidths = {20, 8, 8, 8, 8, 8, 30};
// Station rows: name, area code, second code, number, five values, station code and note.
const std::vector<int> kStationWidths = {20, 8, 8, 8, 8, 8, 8, 8, 8, 8, 30};
const std::vector<int> kCityWidths = {20, 8, 8, 8, 8, 8, 8, 8, 8, 8, 30};

class RecordingView : public StationInfoView {
 public:
  StationInfoTexts texts;
  std::map<std::pair<int, int>, std::string> cells;
  void ShowTexts(const StationInfoTexts& t) override { texts = t; }
  void SetCell(int col, int row, const std::string& text) override { cells[{col, row}] = text; }
  // operator[] inserts an empty entry for an absent cell, so a test that checks absence must use
  // cells.count first.
  std::string Cell(int col, int row) { return cells[{col, row}]; }
};

// A small installed tree: three countries sharing the Japanese tables, two areas, four
// stations (one name in both areas), four cities.
class WeatherStationsTest : public ::testing::Test {
 protected:
  testsupport::TempFolder tmp;
  testsupport::FakeUi ui;
  testsupport::StatusBarScope statusBar;  // error notes need a status bar

  void SetUp() override {
    BaseDrive = tmp.inside().substr(0, 2);
    BaseFolder = tmp.inside().substr(2);
    SetFolderTable(tmp.inside());
    CountryNo = 1;
    ProgramNameVersion = "HarvSim Ver.2.00";
    StationSel = WCD_DataType();
    MonthlyFile.clear();
    WcdDir.clear();
    DefaultStationNo = RememberedStationNo = FirstStationNo = 0;
    MonthlyRecord = MonthlyStationRecord();
    SetUnitSystem(S("工学単位"));

    // All three countries name the JPN tables, so countries 2 and 3 reuse the same areas and
    // stations and differ only in folder and path pattern.
    WriteTable(DatDir + S("国名.DAT"), {20, 20, 8},
               {{"日本", "JAPAN", "JPN"}, {"米国", "USA", "JPN"}, {"中国", "CHINA", "JPN"}});
    // Each row is a year name, a year and a year code; 1984 is the leap year among them.
    WriteTable(DatDir + S("観測年度.DAT"), {8, 8, 8},
               {{"標準年", "1985", "AV"}, {"1984年", "1984", "84"}, {"2000年", "2000", "00"}, {"1985年", "1985", "85"}});
    WriteTable(Wcd("JPN_STAT.DAT"), kAreaWidths,
               {{"北海道", "HK", "1", "1", "1", "2", "北海道"}, {"静岡県", "SZ", "2", "3", "3", "2", "静岡県"}});
    // HAMAMATSU appears in area HK (row 1) and area SZ (row 4), so a lookup by name has to match
    // the area as well. Row 4 is the built-in default station.
    WriteTable(Wcd("JPN_WPNT.DAT"), kStationWidths,
               {{"HAMAMATSU", "HK", "0001", "1", "43.0", "141.0", "10.0", "8.0", "1100.0", "11111", "偽浜松"},
                {"SAPPORO", "HK", "47412", "1", "43.06", "141.3283", "17.0", "8.9", "1130.0", "14163", "札幌"},
                {"SHIZUOKA", "SZ", "47656", "22", "34.9756", "138.4033", "14.0", "16.5", "2300.0", "50331", "静岡"},
                {"HAMAMATSU", "SZ", "47654", "22", "34.7533", "137.7117", "46.0", "16.3", "1800.0", "50456", "浜松(静岡)"}});
    // The city table is written as plain lines with no count or width lines. Its last city points
    // at station 99, beyond the 4 stations.
    WriteLines(Wcd("JPN_CITY.DAT"),
               {FixedLine(kCityWidths, {"札幌市", "HK", "01100", "47412", "43.06", "141.35", "2.13", "0", "2", "14163", "札幌"}),
                FixedLine(kCityWidths, {"静岡市", "SZ", "22100", "47656", "34.97", "138.38", "1.5", "0", "3", "50331", "静岡"}),
                FixedLine(kCityWidths, {"浜松市", "SZ", "22130", "47654", "34.71", "137.73", "3.2", "0", "4", "50456", "浜松"}),
                FixedLine(kCityWidths, {"幻町", "SZ", "22999", "99999", "35.0", "138.0", "9.9", "0", "99", "99999", "幻"})});
  }

  std::string Wcd(const std::string& nameUtf8) { return tmp.Path("WCD/" + nameUtf8); }
  // The latest dialog's text in UTF-8, or empty when no dialog was shown.
  std::string LastShown() { return ui.shown.empty() ? std::string() : U(ui.shown.back().text); }
};

TEST_F(WeatherStationsTest, InitClearsTheSelectionAndWarnsWithoutAreaTable) {
  WCD_Data_Init();
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(WcdDir, tmp.inside() + "WCD\\");
  EXPECT_EQ(CountryDataDir, WcdDir + "JAPAN\\");
  EXPECT_EQ(StationSel.CountryCode, "JPN");
  EXPECT_EQ(StationSel.StationCode, "00000");
  // Before any selection the paths end in the placeholder name.
  EXPECT_EQ(DailyDataPath, WcdDir + S("なし"));
  EXPECT_EQ(StationDataPath, CountryDataDir + S("なし"));

  ASSERT_TRUE(platform::RemoveFile(Wcd("JPN_STAT.DAT")));
  WCD_Data_Init();
  ASSERT_EQ(ui.shown.size(), 1u);
  // Without the area table Init shows one warning dialog.
  EXPECT_EQ(LastShown(), "気象データファイルのあるのディレクトリ<" + U(tmp.inside()) + "WCD\\>が見つかりません。(WCD_Data_Init)");
  EXPECT_EQ(ui.shown[0].kind, platform::DialogKind::Warning);
}

TEST_F(WeatherStationsTest, SelectsByNameAndAreaWhateverThePosition) {
  WCD_Data_Init();
  // Number 0 means "look up by name and area", which finds row 4 even though row 1 has the same
  // name.
  ASSERT_TRUE(SelectStation(0, "HAMAMATSU", "SZ"));
  const WCD_DataType& s = StationSel;
  EXPECT_EQ(s.StationNo, 4);
  EXPECT_EQ(StationCount, 4);
  EXPECT_EQ(AreaCount, 2);
  EXPECT_EQ(s.StationCode, "50456");
  EXPECT_EQ(U(s.StationNote), "浜松(静岡)");
  EXPECT_EQ(s.AreaNo, 2);
  EXPECT_EQ(U(s.AreaName), "静岡県");
  EXPECT_EQ(s.AreaCode, "SZ");
  EXPECT_EQ(U(s.DisplayTexts[0]), "静岡県 浜松(静岡)");
  EXPECT_DOUBLE_EQ(s.Values[0], 34.7533);
  EXPECT_DOUBLE_EQ(s.Values[4], 1800.0);
  EXPECT_EQ(U(s.YearName), "標準年");
  EXPECT_EQ(s.YearCode, "AV");
  EXPECT_FALSE(s.LeapYear);
  // 365 × 24; the leap year below gives 366 × 24 = 8784.
  EXPECT_EQ(s.YearHours, 8760);
  // Daily data lives under the country code plus the area code. Station data lives under the
  // country's folder name and ends in the year code.
  EXPECT_EQ(DailyDataPath, WcdDir + "JPN_SZ\\50456\\50456.HAV");
  EXPECT_EQ(StationDataPath, WcdDir + "JAPAN\\50456\\50456_AV");

  // The same name in the other area.
  ASSERT_TRUE(SelectStation(0, "HAMAMATSU", "HK"));
  EXPECT_EQ(StationSel.StationNo, 1);
  EXPECT_EQ(StationSel.AreaNo, 1);

  // By number, for a leap year.
  ASSERT_TRUE(SelectStation(3, "", "", S("1984年")));
  EXPECT_EQ(StationSel.StationName, "SHIZUOKA");
  EXPECT_EQ(StationSel.YearCode, "84");
  EXPECT_TRUE(StationSel.LeapYear);
  EXPECT_EQ(StationSel.YearHours, 8784);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(WeatherStationsTest, UnknownStationsChangeNothing) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(2));
  EXPECT_FALSE(SelectStation(0, "NOWHERE", "SZ"));
  // Numbers outside 1..4 fail silently and keep the earlier selection.
  EXPECT_FALSE(SelectStation(5));
  EXPECT_FALSE(SelectStation(-1));
  EXPECT_EQ(StationSel.StationName, "SAPPORO");
  EXPECT_EQ(StationSel.AreaNo, 1);
  EXPECT_TRUE(ui.shown.empty());

  // Only a call with neither a number nor a name shows a dialog.
  EXPECT_FALSE(SelectStation(0, ""));
  EXPECT_EQ(LastShown(), "＜地点№＞または＜地点名＞が指定されていません。");
  EXPECT_EQ(StationSel.StationName, "SAPPORO");
}

TEST_F(WeatherStationsTest, StationDataPathPatterns) {
  struct Case {
    int country;
    const char* year;
    const char* suffix;
  } cases[] = {
      {1, "標準年", "JAPAN\\50456\\50456_AV"},       {1, "1985年", "JAPAN\\50456\\50456_85"},
      {2, "標準年", "USA\\50456\\50456_90"},         {2, "1985年", "USA\\50456\\50456_85"},
      {3, "標準年", "CHINA\\50456\\50456_STD.WCD"},  {3, "2000年", "CHINA\\50456\\50456_2000YH.WCD"},
      {3, "1985年", "CHINA\\50456\\50456_1985YH.WCD"},
  };
  for (const Case& c : cases) {
    CountryNo = c.country;
    WCD_Data_Init();
    ASSERT_TRUE(SelectStation(4, "", "", S(c.year)));
    EXPECT_EQ(StationDataPath, WcdDir + c.suffix) << c.country << " " << c.year;
  }
  // Without the standard layout the station number stands for the code.
  CountryNo = 3;
  WCD_Data_Init();
  // Set after Init, so it is in force for the selection that follows.
  StandardLayout = false;
  ASSERT_TRUE(SelectStation(4, "", "", S("2000年")));
  // Without the standard layout the path uses the station number padded to five digits and the
  // year code; the daily file's extension becomes ".H00".
  EXPECT_EQ(StationDataPath, WcdDir + "CHINA\\00004\\00004_00");
  EXPECT_EQ(DailyDataPath, WcdDir + "JPN_SZ\\00004\\00004.H00");
}

TEST_F(WeatherStationsTest, DailyFileSizeMustBeAMultipleOf75) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  const std::string path = DailyDataPath;
  ASSERT_TRUE(platform::MakeFolders(path.substr(0, path.rfind('\\') + 1)));
  // 150 bytes is 2 × 75, which raises no dialog; 151 below does.
  ASSERT_TRUE(platform::WriteFileBytesAtomic(path, std::string(150, 'x')));
  SelectStation(4);
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_TRUE(platform::WriteFileBytesAtomic(path, std::string(151, 'x')));
  SelectStation(4);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(LastShown(), "このファイルは気象データの書式が正しくありません。");
  EXPECT_EQ(ui.shown[0].kind, platform::DialogKind::Information);
  EXPECT_EQ(DailyDataPath, path);
}

TEST_F(WeatherStationsTest, WeatherSelectionFileRoundTrip) {
  WCD_Data_Init();
  // The first start picks the built-in station 4 and records it in DefaultStationNo.
  SelectDefaultStation(true);
  EXPECT_EQ(StationSel.StationNo, 4);
  EXPECT_EQ(DefaultStationNo, 4);
  RememberedStationNo = 3;
  // Selects the remembered station and writes the selection-info file read back below.
  InitWeatherSelection();
  EXPECT_EQ(StationSel.StationNo, 3);

  ASSERT_TRUE(LoadInfoFile(WeatherInfoFileName()));
  EXPECT_EQ(WeatherInfoRows[0], "C:");
  EXPECT_EQ(U(WeatherInfoRows[1]), "C:...WCD\\JPN_SZ\\･･･\\");
  EXPECT_EQ(WeatherInfoRows[2], "50331.HAV");
  EXPECT_EQ(WeatherInfoRows[3], "50331");
  EXPECT_EQ(WeatherInfoRows[4], ".HAV");
  EXPECT_EQ(WeatherInfoRows[5], "");
  EXPECT_EQ(U(WeatherInfoRows[6]), "静岡県 SHIZUOKA");
  // Country, area and station numbers of the selection, each in a bracketed 4-wide field.
  EXPECT_EQ(WeatherInfoRows[7], "[   1][   2][   3]");
  EXPECT_EQ(U(WeatherInfoRows[8]), "標準年");
  EXPECT_TRUE(IsDateTimeText(WeatherInfoRows[9])) << WeatherInfoRows[9];
  // Loading joins the drive and folder rows back into the full daily-file path.
  EXPECT_EQ(FilePath, tmp.inside() + "WCD\\JPN_SZ\\50331\\50331.HAV");  // rows 1 and 2 expanded

  // The next start reads the file back to the same station.
  WCD_Data_Init();
  SelectDefaultStation(false);
  EXPECT_EQ(StationSel.StationNo, 3);
  EXPECT_EQ(StationSel.AreaNo, 2);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(DefaultStationNo, 4);  // noted once, at the first choice
}

TEST_F(WeatherStationsTest, MissingOrStaleSelectionFileFallsBackToTheBuiltInStation) {
  const std::string info = DataDir + WeatherInfoFileName();
  // Missing file: a warning, then the built-in station (the program goes on).
  WCD_Data_Init();
  SelectDefaultStation(false);
  ASSERT_EQ(ui.shown.size(), 1u);
  // A missing info file leads to one warning, and the program still goes on with station 4.
  EXPECT_NE(LastShown().find("QZWD情報.DAT>が見つかりません。"), std::string::npos) << LastShown();
  EXPECT_EQ(StationSel.StationNo, 4);
  EXPECT_EQ(StationSel.StationName, "HAMAMATSU");
  EXPECT_EQ(StationSel.AreaCode, "SZ");

  struct Case {
    const char* row6;
    const char* row7;
  } stale[] = {
      {"静岡県 HAMAMATSU", "[   1][   2][ 900]"},  // beyond the station table
      {"静岡県 HAMAMATSU", "[   1][   2][   3]"},  // another station at that number now
      {"", "[   1][   2][   0]"},                  // no number
      {"", "[   7][   2][   3]"},                  // no such country
  };
  for (const Case& c : stale) {
    std::vector<std::vector<std::string>> rows = {{"C:"}, {"C:...WCD\\JPN_SZ\\･･･\\"}, {"50456.HAV"}, {"50456"}, {".HAV"},
                                                  {""},   {c.row6},                       {c.row7},     {"標準年"}, {"2024/01/01 00:00:00"}};
    WriteTable(info, {40}, rows);
    ui.shown.clear();
    // Reset for each case, so the check at the end shows that even a country-7 file leaves
    // CountryNo alone.
    CountryNo = 1;
    WCD_Data_Init();
    SelectDefaultStation(false);
    ASSERT_EQ(ui.shown.size(), 1u) << c.row7;
    EXPECT_NE(LastShown().find("が地点表にありません。標準の観測地点を選びます。"), std::string::npos) << LastShown();
    EXPECT_EQ(StationSel.StationNo, 4) << c.row7;
    // The stale country in the file is not adopted.
    EXPECT_EQ(CountryNo, 1);
  }
  // A matching file selects its station without a word.
  WriteTable(info, {40}, {{"C:"}, {"x"}, {"y"}, {"z"}, {"w"}, {""}, {"北海道 SAPPORO"}, {"[   1][   1][   2]"}, {"標準年"}, {""}});
  ui.shown.clear();
  SelectDefaultStation(false);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(StationSel.StationName, "SAPPORO");
}

TEST_F(WeatherStationsTest, RecordReaders) {
  std::vector<std::string> areaLines, cityLines, stationLines;
  ASSERT_TRUE(platform::ReadTextLines(Wcd("JPN_STAT.DAT"), areaLines));
  ASSERT_TRUE(platform::ReadTextLines(Wcd("JPN_CITY.DAT"), cityLines));
  ASSERT_TRUE(platform::ReadTextLines(Wcd("JPN_WPNT.DAT"), stationLines));

  AreaRecord k;
  ASSERT_TRUE(ReadAreaRecord(areaLines, 2, k));
  EXPECT_EQ(k.No, 2);
  EXPECT_EQ(U(k.Name), "静岡県");
  EXPECT_EQ(k.Code, "SZ");
  EXPECT_EQ(k.Numbers, (std::array<long long, 4>{2, 3, 3, 2}));
  EXPECT_EQ(U(k.Text), "静岡県");
  // On failure the area reader clears its output.
  for (int n : {0, 3, -1}) {
    EXPECT_FALSE(ReadAreaRecord(areaLines, n, k));
    EXPECT_EQ(k.No, 0);
    EXPECT_TRUE(k.Name.empty());  // cleared
  }

  CityRecord c;
  ASSERT_TRUE(ReadCityRecord(cityLines, 3, c));
  EXPECT_EQ(U(c.Name), "浜松市");
  EXPECT_EQ(c.Code, "SZ");
  EXPECT_EQ(c.Codes, (std::array<std::string, 2>{"22130", "47654"}));
  EXPECT_DOUBLE_EQ(c.Values[0], 34.71);
  EXPECT_DOUBLE_EQ(c.Values[2], 3.2);
  EXPECT_EQ(c.StationNo, 4);
  EXPECT_EQ(c.StationCode, "50456");
  EXPECT_EQ(U(c.Text), "浜松");
  EXPECT_FALSE(ReadCityRecord(cityLines, 5, c));
  // Unlike the area reader, the city and station readers leave their output untouched on failure.
  EXPECT_EQ(U(c.Name), "浜松市");  // unchanged

  StationRecord p;
  ASSERT_TRUE(ReadStationRecord(stationLines, 2, p));
  EXPECT_EQ(p.Name, "SAPPORO");
  EXPECT_EQ(p.Code, "HK");
  EXPECT_EQ(p.Code2, "47412");
  EXPECT_EQ(p.Number, 1);
  EXPECT_DOUBLE_EQ(p.Values[1], 141.3283);
  EXPECT_DOUBLE_EQ(p.Values[4], 1130.0);
  EXPECT_EQ(p.StationCode, "14163");
  EXPECT_EQ(U(p.Text), "札幌");
  EXPECT_FALSE(ReadStationRecord(stationLines, 5, p));
  EXPECT_EQ(p.Name, "SAPPORO");
}

TEST_F(WeatherStationsTest, LoadStationRecordsChecksCityAndStationNumbers) {
  WCD_Data_Init();
  struct Case {
    int area, city, station;
    const char* note;
    // A failed lookup sets station to 0 and empties the note, as the cases below expect.
    const char* errorPart;  // error note, or "" for none
  } cases[] = {
      {1, 1, 2, "札幌", ""},
      {2, 2, 4, "浜松(静岡)", ""},
      {2, 4, 0, "", "に市町村№4はありません。"},             // beyond the area's cities
      {2, 3, 0, "", "の観測地点№99が地点表にありません。"},  // station number beyond the table
      {1, 2, 0, "", "に市町村№2はありません。"},             // would be a city of the next area
      {3, 1, 0, "", ""},                                      // no such area
  };
  for (const Case& c : cases) {
    ErrorText.clear();
    int station = -1;
    std::string note = "old";
    EXPECT_EQ(LoadStationRecords(c.area, c.city, station, note), c.station != 0) << c.area << "/" << c.city;
    EXPECT_EQ(station, c.station) << c.area << "/" << c.city;
    EXPECT_EQ(U(note), c.note);
    if (*c.errorPart) {
      EXPECT_NE(U(ErrorText).find(c.errorPart), std::string::npos) << U(ErrorText);
    }
  }
}

TEST_F(WeatherStationsTest, ListsOfAreasAndStations) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  std::vector<std::string> items;
  std::string text;
  // Mode 11 lists each station of the selected area as "number:note" and mode 1 as "number:name".
  // The number is right-aligned in 3 places, and FirstStationNo is the first number listed.
  FillStationCombo(items, text, 11);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(U(items[0]), "  3:静岡");
  EXPECT_EQ(U(items[1]), "  4:浜松(静岡)");
  EXPECT_EQ(text, "HAMAMATSU");
  EXPECT_EQ(FirstStationNo, 3);
  FillStationCombo(items, text, 1);
  EXPECT_EQ(items[1], "  4:HAMAMATSU");

  // An area name the table does not hold gives an empty list and FirstStationNo 0.
  StationSel.AreaName = S("沖縄県");
  FillStationCombo(items, text, 11);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(FirstStationNo, 0);

  FillPrefectureLists(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(U(items[1]), "  2:静岡県");
}

// A monthly statistics file of `records` records; station k has name "ST<k>", latitude k + 0.5
// and item r, month m = r x 100 + m.
void PutFloat(std::string& bytes, size_t at, float v) {
  uint32_t u = std::bit_cast<uint32_t>(v);
  // Writes the float's bits lowest byte first, whatever the host byte order.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::string MonthlyFileBytes(int records) {
  std::string bytes;
  for (int k = 1; k <= records; ++k) {
    std::string rec(kMonthlyRecordBytes, '\0');
    auto put = [&](size_t at, float v) { PutFloat(rec, at, v); };
    std::string name = "ST" + std::to_string(k);
    // The name is stored length-prefixed: its length in byte 18, its bytes from 19.
    rec[18] = static_cast<char>(name.size());
    std::memcpy(&rec[19], name.data(), name.size());
    // Floats start at 27: latitude, longitude, elevation, observation height, highest and lowest
    // temperature.
    put(27, k + 0.5f);
    put(31, 137.42f);
    put(35, 46.0f);
    put(39, 10.5f);
    put(43, 38.2f);
    put(47, -6.4f);
    // Temperatures (items 1, 9-12, 24) r + m degrees, every other item r x 100 + m.
    const auto temperature = [](int r) { return r == 1 || (r >= 9 && r <= 12) || r == 24; };
    for (int r = 1; r <= kMonthlyItems; ++r)
      for (int m = 0; m < 13; ++m)
        put(75 + 52 * (r - 1) + 4 * m, static_cast<float>(temperature(r) ? r + m : r * 100 + m));
    bytes += rec;
  }
  return bytes;
}

TEST_F(WeatherStationsTest, MonthlyFileNames) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  const std::string root = tmp.inside();
  struct Case {
    std::string kind, path;
  } cases[] = {
      {"", DatDir + S("月次気象.4")},
      {"QZ", DatDir + S("月次気象.DAT")},
      {"JPN", root + "WCD\\JPN_MONT.DAT"},
      {"WCD", root + "WCD\\JPN_MONT.DAT"},
      {"WCD_QZ", root + "WCD_QZ\\" + S("月次気象.DAT")},
      {"WCD_UY", root + "WCD_UY\\JPN_MONT(UY).DAT"},
      {"C:\\x\\MY.DAT", "C:\\x\\MY.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonthlyDataFileName(c.kind), c.path) << c.kind;
    EXPECT_EQ(MonthlyFile, c.path);
    // The returned path, passed back in, resolves to itself.
    EXPECT_EQ(MonthlyDataFileName(MonthlyFile), c.path);  // asked again by its own name
  }
  MonthlyDataFileName("WCD");
  EXPECT_EQ(FileNameExt, "JPN_MONT.DAT");  // split into the current-file parts
  StandardLayout = false;
  // Without the standard layout the same kind gives the "(UY)" file.
  EXPECT_EQ(MonthlyDataFileName("JPN"), root + "WCD\\JPN_MONT(UY).DAT");
}

TEST_F(WeatherStationsTest, MonthlyRecordReader) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  const std::string file = MonthlyDataFileName("JPN");
  EXPECT_FALSE(ReadMonthlyRecord("JPN", 1));  // no file yet
  // With no file, the label says so instead of showing a path.
  EXPECT_EQ(U(MonthlyFileLabelText()), "※ファイルなし");

  ASSERT_TRUE(platform::WriteFileBytesAtomic(file, MonthlyFileBytes(3)));
  // The label shortens the folder part of the path.
  EXPECT_EQ(MonthlyFileLabelText(), "C:...WCD\\JPN_MONT.DAT");
  ASSERT_TRUE(ReadMonthlyRecord("JPN", 2));
  EXPECT_EQ(MonthlyRecord.StationName, "ST2");
  EXPECT_FLOAT_EQ(MonthlyRecord.Latitude, 2.5f);
  EXPECT_FLOAT_EQ(MonthlyRecord.LowestTemp, -6.4f);
  EXPECT_FLOAT_EQ(MonthlyRecord.Items[0][0], 1.0f);
  // Item 36, year column: 36 × 100 + 12 = 3612.
  EXPECT_FLOAT_EQ(MonthlyRecord.Items[35][12], 3612.0f);

  // Outside 1..StationCount nothing is read; the previous record stays.
  EXPECT_FALSE(ReadMonthlyRecord("JPN", 0));
  // StationCount is 4, so 5 is refused before the file is touched, without a dialog.
  EXPECT_FALSE(ReadMonthlyRecord("JPN", 5));
  EXPECT_EQ(MonthlyRecord.StationName, "ST2");
  EXPECT_TRUE(ui.shown.empty());

  // Station 4 lies within the station table but beyond the end of a 3-record file.
  ErrorText.clear();
  EXPECT_FALSE(ReadMonthlyRecord("JPN", 4));
  EXPECT_EQ(U(ErrorText), "<C:...WCD\\JPN_MONT.DAT>に地点№4の月次データがありません。(ReadMonthlyRecord)");
  EXPECT_EQ(MonthlyRecord.StationName, "ST2");
  // A file ending inside the record is not read either.
  ASSERT_TRUE(platform::WriteFileBytesAtomic(file, MonthlyFileBytes(4).substr(0, 4 * kMonthlyRecordBytes - 1)));
  EXPECT_FALSE(ReadMonthlyRecord("JPN", 4));
  EXPECT_TRUE(ReadMonthlyRecord("JPN", 3));
  EXPECT_EQ(MonthlyRecord.StationName, "ST3");
}

TEST_F(WeatherStationsTest, ShowStationInfoFillsLabelsAndGrid) {
  WriteTable(DatDir + S("気象項目.DAT"), {20, 12},
             {{"平均気温", "℃"}, {"降水量", "mm"}, {"c", "u"}, {"d", "u"}, {"e", "u"}, {"日射量", "x100kcal/㎡日"}});
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  MonthlyDataFileName("JPN");
  ASSERT_TRUE(platform::WriteFileBytesAtomic(MonthlyFile, MonthlyFileBytes(4)));
  RecordingView view;
  ShowStationInfo(view, 4);
  EXPECT_EQ(U(view.texts.Title), "〔 静岡県 浜松(静岡) 〕");
  // Station 4's latitude is 4 + 0.5 from the record, not the station table's 34.7533.
  EXPECT_EQ(U(view.texts.Position), "(北)緯度  " + U(DegMinText(4.5f)) + "  (東)経度  " + U(DegMinText(137.42f)));
  EXPECT_EQ(U(view.texts.Heights), "標高   46m   観測高さ  10.5m");
  EXPECT_EQ(U(view.texts.AreaStation), "静岡県 HAMAMATSU");
  EXPECT_EQ(view.texts.RecordName, "ST4");
  EXPECT_EQ(U(view.texts.Temperatures), "最高気温  38.2 ℃   最低気温  -6.4 ℃");
  EXPECT_EQ(U(view.texts.FileName), "ファイル：" + U(MonthlyFile));
  EXPECT_EQ(U(view.Cell(0, 1)), " 平均気温");
  EXPECT_EQ(U(view.Cell(1, 1)), "℃");
  // Column 0 holds the name, 1 the unit, 2 to 13 the months and 14 the year. Item 1 is a
  // temperature shown with one decimal.
  EXPECT_EQ(view.Cell(2, 1), "   1.0");  // item 1: one decimal
  // 2 × 100 + 12 = 212, shown with no decimals.
  EXPECT_EQ(view.Cell(14, 2), "   212");  // item 2, the year: none
  EXPECT_EQ(view.Cell(2, 6), "   600");
  // The item table has 6 rows, so grid row 7 is never set.
  EXPECT_EQ(view.cells.count(std::make_pair(0, 7)), 0u);
  // The cursor is back to the default after the display.
  EXPECT_EQ(ui.cursorShape, platform::CursorShape::Default);

  // SI units: item 6 is converted, its unit named by the unit table.
  const auto installedNames = UnitNames;
  // Each pair maps part of an engineering unit name to its SI name. Item 6's unit contains
  // "x100kcal", so it is converted by UnitFactor[6].
  UnitNames = {{"x100kcal", "x100Wh"}};
  SetUnitSystem(S("ＳＩ単位"));
  ShowStationInfo(view, 4);
  EXPECT_EQ(view.Cell(2, 6), FloatToTextDigits(600.0f * UnitFactor[6], 6, 0));
  EXPECT_EQ(view.Cell(2, 1), "   1.0");
  // Without an SI name for its unit (a unit table that did not read) a figure stays in the
  // unit it is labelled with.
  UnitNames.clear();
  ShowStationInfo(view, 4);
  EXPECT_EQ(view.Cell(2, 6), "   600");
  EXPECT_NE(view.Cell(1, 6).find("kcal"), std::string::npos);
  // Restores the unit globals so later tests see the installed state.
  UnitNames = installedNames;
  SetUnitSystem(S("工学単位"));
}

TEST_F(WeatherStationsTest, ShowStationInfoLeavesMissingValuesBlank) {
  WriteTable(DatDir + S("気象項目.DAT"), {20, 12}, {{"平均気温", "℃"}, {"降水量", "mm"}});
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  MonthlyDataFileName("JPN");
  std::string bytes = MonthlyFileBytes(4);
  // Station 4 is the fourth record.
  const size_t record = 3 * kMonthlyRecordBytes;
  const float missing = std::numeric_limits<float>::quiet_NaN();
  for (size_t at : {27, 39, 43}) PutFloat(bytes, record + at, missing);  // latitude, height, highest
  PutFloat(bytes, record + 75 + 52 + 4 * 2, missing);                    // item 2, March
  PutFloat(bytes, record + 75 + 52 + 4 * 12, missing);                   // item 2, the year
  ASSERT_TRUE(platform::WriteFileBytesAtomic(MonthlyFile, bytes));
  RecordingView view;
  ShowStationInfo(view, 4);
  EXPECT_EQ(U(view.texts.Position), "(北)緯度  －  (東)経度  " + U(DegMinText(137.42f)));
  EXPECT_EQ(U(view.texts.Heights), "標高   46m   観測高さ    －m");
  // A missing figure is shown as "－" in its text, while the other figures stay.
  EXPECT_EQ(U(view.texts.Temperatures), "最高気温    － ℃   最低気温  -6.4 ℃");
  for (int col : {4, 14}) {
    ASSERT_EQ(view.cells.count(std::make_pair(col, 2)), 1u) << col;
    // The cell is set to empty rather than skipped, so it overwrites any earlier text. Month index
    // 2 lands in column 4.
    EXPECT_EQ(view.Cell(col, 2), "") << col;
  }
  // Item 2, month index 3: 2 × 100 + 3.
  EXPECT_EQ(view.Cell(5, 2), "   203");
}

// A figure outside what it can physically be is "no data", as a missing one is; the figures
// around it stay.
TEST_F(WeatherStationsTest, MonthlyFiguresOutsidePhysicalBoundsAreNoData) {
  std::string bytes = MonthlyFileBytes(1);
  const auto item = [](int r, int m) { return static_cast<size_t>(75 + 52 * (r - 1) + 4 * m); };
  const struct {
    const char* what;
    size_t at;
    float value;
  } cases[] = {
      {"a temperature of -500", item(1, 0), -500.0f},
      {"a precipitation of 1e30", item(2, 1), 1e30f},
      {"a negative precipitation", item(2, 12), -1.0f},
      {"an infinite radiation", item(13, 3), std::numeric_limits<float>::infinity()},
      {"a humidity of 101 %", item(23, 4), 101.0f},
      {"a lowest temperature of -99.99", 47, -99.99f},
      {"a latitude of 1e30", 27, 1e30f},
  };
  for (const auto& c : cases) PutFloat(bytes, c.at, c.value);
  MonthlyStationRecord r;
  DecodeMonthlyRecord(bytes, r);
  EXPECT_TRUE(std::isnan(r.Items[0][0]));
  EXPECT_TRUE(std::isnan(r.Items[1][1]));
  EXPECT_TRUE(std::isnan(r.Items[1][12]));
  EXPECT_TRUE(std::isnan(r.Items[12][3]));
  EXPECT_TRUE(std::isnan(r.Items[22][4]));
  EXPECT_TRUE(std::isnan(r.LowestTemp));
  EXPECT_TRUE(std::isnan(r.Latitude));
  // Neighbours of the replaced figures keep their values: 1 + 1 = 2 and 2 × 100 + 0 = 200.
  EXPECT_FLOAT_EQ(r.Items[0][1], 2.0f);
  EXPECT_FLOAT_EQ(r.Items[1][0], 200.0f);
  EXPECT_FLOAT_EQ(r.HighestTemp, 38.2f);
}

// Every figure of every installed station lies within the bounds: none of them is lost.
TEST_F(WeatherStationsTest, InstalledMonthlyFiguresAreAllWithinBounds) {
  // The installed monthly file is built beside the programs.
  std::string bytes;
  const std::string installed = testsupport::BinDir() + "/WCD/JPN_MONT.DAT";
  // The test skips rather than fails when the built file is absent.
  if (!std::filesystem::exists(installed)) GTEST_SKIP() << "no installed monthly file: " << installed;
  ASSERT_TRUE(platform::ReadFileBytes(platform::ToInsidePath(installed).value_or(""), bytes));
  ASSERT_EQ(bytes.size() % kMonthlyRecordBytes, 0u);
  ASSERT_GE(bytes.size() / kMonthlyRecordBytes, 815u);
  int figures = 0;
  for (size_t at = 0; at < bytes.size(); at += kMonthlyRecordBytes) {
    const std::string rec = bytes.substr(at, kMonthlyRecordBytes);
    MonthlyStationRecord r;
    DecodeMonthlyRecord(rec, r);
    for (int k = 0; k < kMonthlyItems; ++k)
      for (int m = 0; m < 13; ++m) {
        uint32_t bits = 0;
        // Rebuilds the raw float from its four bytes, most significant last in the file. A NaN in
        // the file stays NaN, so only figures that held a value must survive decoding.
        for (int b = 3; b >= 0; --b) bits = (bits << 8) | static_cast<unsigned char>(rec[75 + 52 * k + 4 * m + b]);
        const float raw = std::bit_cast<float>(bits);
        if (std::isnan(raw)) continue;
        ++figures;
        ASSERT_FALSE(std::isnan(r.Items[k][m])) << "record " << at / kMonthlyRecordBytes << " item " << k + 1 << " " << raw;
      }
    EXPECT_FALSE(std::isnan(r.Latitude));
    EXPECT_FALSE(std::isnan(r.Elevation));
  }
  EXPECT_GT(figures, 300000);
}

// The installed tables of the weather items agree with each other and with the monthly file.
TEST_F(WeatherStationsTest, InstalledWeatherItemTables) {
  const std::string dat = platform::ToInsidePath(testsupport::SourceDir() + "/data/tree/DATA/DAT/").value();
  ASSERT_TRUE(DataLoad(dat + S("気象項目.DAT")));
  ASSERT_EQ(TableBuffer.TableRows, kMonthlyItems);
  std::vector<std::string> units;
  for (int r = 1; r <= kMonthlyItems; ++r) units.push_back(TableBuffer.TableCells[r][2]);
  EXPECT_EQ(U(TableBuffer.TableKeys[13]), "全日射量");
  // The explanation table has one row per item, in the same order as the unit table.
  ASSERT_TRUE(DataLoad(dat + S("気象項目.EXP")));
  ASSERT_EQ(TableBuffer.TableRows, kMonthlyItems);
  for (int r = 1; r <= kMonthlyItems; ++r) {
    // The row ends in "（unit，period）" whose period holds the row's only "月".
    const std::string& text = TableBuffer.TableKeys[r];
    const size_t open = text.find(S("（")), month = text.find(S("月"));
    ASSERT_NE(open, std::string::npos) << r;
    // The period runs from "月" to just before the closing bracket, which takes 2 bytes in CP932,
    // hence the minus 2.
    EXPECT_EQ(text.substr(open), S("（") + units[r - 1] + S("，") + text.substr(month, text.size() - month - 2) + S("）"))
        << U(text);
    EXPECT_GT(month, open) << U(text);
    EXPECT_EQ(text.find(S("月"), month + 1), std::string::npos) << U(text);
  }
  // The monthly-file list names the file the program reads.
  WCD_Data_Init();
  // Init first, so the name below resolves against the selected country and layout.
  ASSERT_TRUE(DataLoad(dat + S("月次ﾌｧｲﾙ.DAT")));
  ASSERT_EQ(TableBuffer.TableRows, 1);
  EXPECT_EQ(TableBuffer.TableCells[1][2], "UY");
  const std::string listed = TableBuffer.TableKeys[1];
  EXPECT_EQ(NormalizePath(listed), MonthlyDataFileName("WCD"));
}

TEST_F(WeatherStationsTest, DataPathsOfTheSelection) {
  WCD_Data_Init();
  ASSERT_TRUE(SelectStation(4));
  SetWeatherDataPaths();
  const std::string root = tmp.inside();
  // This path uses the station number padded to five digits rather than the station code.
  EXPECT_EQ(HavPath, root + "WCD_UY\\JPN_SZ\\00004\\00004.HAV");
  EXPECT_EQ(QzHavPath, root + "WCD_QZ\\" + S("静岡県\\浜松\\浜松.HAV"));  // the note up to "("
  EXPECT_EQ(Uf1Path, root + "WCD_UF\\Tmp\\0049999.UF1");
  EXPECT_EQ(MonthlyFile, root + "WCD\\JPN_MONT.DAT");
  ProgramNameVersion = "Meteoria Ver.1";
  SetWeatherDataPaths();
  // Another program name switches the monthly file to the WCD_QZ one.
  EXPECT_EQ(MonthlyFile, root + "WCD_QZ\\" + S("月次気象.DAT"));
}

}  // namespace
