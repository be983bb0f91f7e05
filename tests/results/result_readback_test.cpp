// Every reader of the result tables reads back the numbers the simulation wrote, also where a
// value needs more than its 7-byte field and is written wider: the day rows (screen 2, the
// result charts of screen 3 and the report's page pictures), the field and column readers
// (the report's figures) and the analysis grid with its mean row (screen 3 and the report's
// tables). Cases range from a 1-litre tank to the largest tank and catchment screen 1 accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/convert.h"
#include "framework/form_utils.h"
#include "model/results/screen3_data.h"
#include "model/sim/result_text.h"
#include "model/sim/water_balance.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace {

struct Tables {
  std::vector<std::string> day;    // the table of the first year
  std::vector<std::string> month;  // 180 month rows
  std::vector<std::string> year;   // 15 year rows
  std::vector<app::YearDays> days;
  app::RunTotals totals;
  app::BalanceParameters p;
};

// A run over fifteen years of synthetic weather: warm, with heavy rain every third day and a
// cold dry week at each year's start, so tanks fill, overflow and empty again.
Tables RunCase(float basicTank, float catchArea, float dailyUse) {
  Tables t;
  app::BalanceParameters& p = t.p;
  p.RoofArea = catchArea;
  p.CatchArea = catchArea;
  p.RunoffCoef = 1.0f;
  const float factors[9] = {0, 0.25f, 0.5f, 1, 1.5f, 2, 3, 4, 5};
  for (int i = 1; i <= app::kTankCount; ++i) p.TankCapacity[i] = basicTank * factors[i];
  p.SnowTemp = 0;
  p.IneffectivePrecip = 0.5f;
  p.BaseUse = dailyUse;
  for (int m = 1; m <= 12; ++m) {
    p.MonthCoef[m] = p.RunoffCoef;
    p.MonthlyUse[m] = dailyUse;
  }
  t.totals.Clear();
  t.days.resize(app::kYearCount + 1);
  for (int k = 1; k <= app::kYearCount; ++k) {
    app::TDailyWeatherRecord temperature, precipitation;
    temperature.Year = precipitation.Year = static_cast<int16_t>(app::kFirstYear + k - 1);
    for (int slot = 1; slot <= app::kDaySlots; ++slot) {
      temperature.Values[slot - 1] = static_cast<int16_t>(slot <= 7 ? -500 : 2000);
      precipitation.Values[slot - 1] = static_cast<int16_t>(slot > 7 && slot % 3 == 0 ? 2000 + 37 * k : 0);
    }
    EXPECT_TRUE(app::DailyBalance(p, k, temperature, precipitation, t.totals, t.days[k]));
    EXPECT_TRUE(t.totals.CloseYear(k));
  }
  const std::string title = platform::J("読み戻し");
  std::string text;
  app::DayFileHeader(1, platform::J("日次データ"), title, text);
  app::DayLineFormatter formatter;
  formatter.AppendYear(t.days[1], text);
  platform::SplitTextLines(text, t.day);
  text.clear();
  app::DayFileHeader(2, platform::J("月次データ"), title, text);
  for (int k = 1; k <= app::kYearCount; ++k)
    for (int m = 1; m <= 12; ++m) app::AppendMonthLine(t.totals, k, m, text);
  platform::SplitTextLines(text, t.month);
  text.clear();
  app::DayFileHeader(3, platform::J("年次データ"), title, text);
  for (int k = 1; k <= app::kYearCount; ++k) app::AppendYearLine(t.totals, p, k, text);
  platform::SplitTextLines(text, t.year);
  return t;
}

// A value as written with `decimals` reads back within half its last digit.
void ExpectRead(double read, double simulated, int decimals, const std::string& where) {
  const double half = 0.5 * std::pow(10.0, -decimals);
  EXPECT_NEAR(read, simulated, half + std::fabs(simulated) * 1e-12) << where;
}

// The simulation's own number of field f (1..21) of a day.
double DayField(const app::DayState& s, int f) {
  if (f == 1) return s.T;
  if (f == 2) return s.P;
  if (f == 3) return s.Collected;
  if (f == 4) return s.Received;
  if (f == 5) return s.Use;
  if (f <= 13) return s.TankLevel[f - 5];
  return s.Runoff[f - 13];
}

// The simulation's own number of field f (1..23) of a month and its decimals.
double MonthField(const float* s, int month, int f, int& decimals) {
  decimals = f == 1 || f == 23 ? 1 : (f >= 3 && f <= 5) || (f >= 15 && f <= 22) ? 2 : 0;
  if (f == 1) return static_cast<double>(s[app::kSumTemperature]) / app::kCommonMonthDays[month];
  if (f == 2) return s[app::kSumPrecipitation];
  if (f <= 5) return s[f - 1] * 0.001;
  if (f <= 14) return s[f - 1];
  if (f <= 22) return s[f - 1] * 0.001;
  return s[app::kSumRunoffRatio] * 100.0;
}

// The simulation's own number of field f (1..32) of a year and its decimals.
double YearField(const float* s, const app::BalanceParameters& p, int f, int& decimals) {
  decimals = f == 2 || (f >= 6 && f <= 14) ? 0 : 1;
  const double P = s[app::kSumPrecipitation], A = p.CatchArea, R = p.RoofArea;
  if (f == 1) return s[app::kSumTemperature] / 365.0;
  if (f == 2) return P;
  if (f <= 5) return s[f - 1] * 0.001;
  if (f <= 14) return s[f - 1];
  if (f <= 23) return s[f == 23 ? app::kSumRunoff + 2 : f - 1] * 100.0 / (P * A);
  const double runoff = s[f == 32 ? app::kSumRunoff + 2 : f - 10];
  return 100.0 - ((R - A) * P + runoff) * 100.0 / (P * R);
}

struct Case {
  float basicTank;  // litres
  float catchArea;  // m²
  float dailyUse;   // litres
};

class ResultReadback : public ::testing::TestWithParam<Case> {};

TEST_P(ResultReadback, EveryReaderShowsTheSimulatedNumbers) {
  const Case c = GetParam();
  const Tables t = RunCase(c.basicTank, c.catchArea, c.dailyUse);

  // Day rows, as screen 2 and the page-1 chart read them.
  int count = 0;
  fw::TDayRecord rec;
  ASSERT_EQ(t.day.size(), static_cast<size_t>(fw::kDayHeaderLines + app::kDaysPerYear));
  for (int row = 1; row <= app::kDaysPerYear; ++row) {
    ASSERT_TRUE(fw::ReadDayRow(t.day, row, count, rec));
    ASSERT_EQ(count, 21);
    const app::DayState& s = t.days[1].days[row - 1];
    for (int f = 1; f <= 21; ++f)
      ExpectRead(rec.Values[f], DayField(s, f), f == 1 ? 1 : 0, "day " + std::to_string(row) + " field " + std::to_string(f));
  }

  // Month rows, as the page-2 chart reads them.
  for (int row = 1; row <= app::kYearCount * 12; ++row) {
    ASSERT_TRUE(fw::ReadDayRow(t.month, row, count, rec));
    ASSERT_EQ(count, 23);
    const int k = (row - 1) / 12 + 1, m = (row - 1) % 12 + 1;
    EXPECT_EQ(rec.Year, app::kFirstYear + k - 1);
    EXPECT_EQ(rec.Month, m);
    for (int f = 1; f <= 23; ++f) {
      int decimals = 0;
      const double simulated = MonthField(t.totals.MonthSums[k][m], m, f, decimals);
      ExpectRead(rec.Values[f], simulated, decimals, "month " + std::to_string(row) + " field " + std::to_string(f));
    }
  }

  // Year rows: the page-3 chart, the report's field reader, and the analysis grid of every
  // graph (screen 3's page 4 and the report's tables), whose mean row is the column's mean.
  for (int k = 1; k <= app::kYearCount; ++k) {
    ASSERT_TRUE(fw::ReadDayRow(t.year, k, count, rec));
    ASSERT_EQ(count, 32);
    for (int f = 1; f <= 32; ++f) {
      int decimals = 0;
      const double simulated = YearField(t.totals.MonthSums[k][0], t.p, f, decimals);
      const std::string where = "year " + std::to_string(k) + " field " + std::to_string(f);
      ExpectRead(rec.Values[f], simulated, decimals, where);
      ExpectRead(fw::ReadTableCell(t.year, f, k), simulated, decimals, where);
    }
  }
  for (int graph = 1; graph <= 4; ++graph) {
    app::CellTable table;
    ASSERT_TRUE(app::FillAnalysisTable(t.year, graph, table));
    for (int col = 1; col <= 14; ++col) {
      const int f = app::AnalysisResultColumn(graph, col);
      double sum = 0;
      int decimals = 0;
      for (int k = 1; k <= app::kYearCount; ++k) {
        const double simulated = YearField(t.totals.MonthSums[k][0], t.p, f, decimals);
        sum += std::round(simulated * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        ExpectRead(table.Value(col, k + 1), simulated, decimals,
                   "graph " + std::to_string(graph) + " column " + std::to_string(col) + " year " + std::to_string(k));
      }
      const bool whole = col == 2 || (graph <= 2 && col >= 6);
      ExpectRead(table.Value(col, app::kAnalysisMeanRow), sum / app::kYearCount, whole ? 0 : 1,
                 "graph " + std::to_string(graph) + " column " + std::to_string(col) + " mean");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TanksAndCatchments, ResultReadback,
                         ::testing::Values(Case{1, 100, 200},                // a one-litre tank
                                           Case{1500, 10000, 200},           // the widest catchment
                                           Case{2000000, 10000, 200},        // a 2,000 m³ tank
                                           Case{9999999.0f, 10000, 200},        // the largest tank
                                           Case{9999999.0f, 100, 99999999.0f}));  // a use wider than 7 bytes a year

// A line of 7-byte cells reads as cells even where neighbouring values fill their width and so
// run together ("500000" then "1000000"), which a wide value written with one blank in front
// also looks like; a longer line is split into the declared columns.
TEST(ResultReadback, CellsThatFillTheirWidthStayCells) {
  const std::string date = "1981/01/01 24:00:00";
  struct Row {
    std::string cells;
    std::vector<double> values;
  };
  const Row rows[] = {
      {" 5000001000000      0", {500000, 1000000, 0}},
      {" 150000009999999      0", {15000000, 9999999, 0}},  // a wide value, then a full cell
      {"      0 1234567890.12    1.5", {0, 1234567890.12, 1.5}},
      {" 12345678 12345678 12345678", {12345678, 12345678, 12345678}},
  };
  for (const Row& r : rows) {
    const std::vector<std::string> table = {"title", std::string(19, ' ') + fw::ChannelHeaderText(1, 3), "", "",
                                            date + r.cells};
    int count = 0;
    fw::TDayRecord rec;
    ASSERT_TRUE(fw::ReadDayRow(table, 1, count, rec)) << r.cells;
    ASSERT_EQ(count, 3) << r.cells;
    for (int f = 1; f <= 3; ++f) EXPECT_DOUBLE_EQ(rec.Values[f], r.values[static_cast<size_t>(f - 1)]) << r.cells;
  }
}

}  // namespace
