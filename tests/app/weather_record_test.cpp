// The physical bounds of the daily weather values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/sim/weather_record.h"
#include "platform/files.h"
#include "platform/path.h"
#include "support/test_support.h"

namespace {

using app::FirstDayOutOfBounds;
using app::WeatherKind;

// Builds a record of the given year with every slot set to one value; the 100 used below lies
// within both kinds' bounds, so only the day a case changes can fail.
app::TDailyWeatherRecord Year(int year, int16_t value) {
  app::TDailyWeatherRecord r;
  r.Year = static_cast<int16_t>(year);
  for (int16_t& v : r.Values) v = value;
  return r;
}

TEST(WeatherBounds, ValuesBeyondWhatADayCanHaveAreFound) {
  struct Case {
    WeatherKind kind;
    int year;
    int day;        // 1-based; 0: none
    int16_t value;  // put on that day of an ordinary year
    int expected;
  };
  const Case cases[] = {
      {WeatherKind::Temperature, 1981, 10, -6000, 0},   // -60.00 °C is the lowest allowed
      {WeatherKind::Temperature, 1981, 10, -6001, 10},
      {WeatherKind::Temperature, 1981, 365, 6001, 365},
      {WeatherKind::Temperature, 1981, 1, -9999, 1},    // -99.99 °C
      {WeatherKind::Temperature, 1984, 366, 0x4142, 366},  // letters on the leap day
      {WeatherKind::Temperature, 1985, 366, -9999, 0},  // slot 366 of a common year is not read
      {WeatherKind::Precipitation, 1981, 100, -1, 100},
      {WeatherKind::Precipitation, 1981, 100, 10000, 0},  // 1000.0 mm
      {WeatherKind::Precipitation, 1981, 100, 0x4141, 100},  // letters
      {WeatherKind::Precipitation, 1981, 2, -9999, 2},  // -999.9 mm
  };
  // Each case changes one day, so the result is either that day or 0 when all read days are within
  // bounds.
  for (const Case& c : cases) {
    app::TDailyWeatherRecord r = Year(c.year, 100);
    // Days are 1-based, so day 366 writes the last slot, which a common year such as 1985 never
    // checks.
    r.Values[c.day - 1] = c.value;
    // The streamed year, day and value name the failing case.
    EXPECT_EQ(FirstDayOutOfBounds(r, c.kind), c.expected) << c.year << " day " << c.day << " " << c.value;
  }
  // The same raw -9999 reads as hundredths of a degree for temperature and tenths of a millimetre
  // for precipitation.
  EXPECT_EQ(testsupport::U(app::WeatherValueText(-9999, WeatherKind::Temperature)), "-99.99℃");
  EXPECT_EQ(testsupport::U(app::WeatherValueText(-9999, WeatherKind::Precipitation)), "-999.9mm");
}

// Every record of every installed station lies within the bounds.
TEST(WeatherBounds, EveryInstalledStationIsWithinTheBounds) {
  const std::string cal = testsupport::BinDir() + "/CAL/";
  for (WeatherKind kind : {WeatherKind::Temperature, WeatherKind::Precipitation}) {
    const std::string name = kind == WeatherKind::Temperature ? "気温(日次).DAT" : "降水量(日次).DAT";
    // A build without the generated weather files skips rather than fails.
    if (!std::filesystem::exists(cal + name)) GTEST_SKIP() << "no installed weather file: " << cal + name;
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(platform::ToInsidePath(cal + name).value_or(""), bytes));
    // The station count comes from the file size alone, so the loop below reads whole records
    // only.
    const int64_t stations = app::StationsInWeatherFile(static_cast<int64_t>(bytes.size()));
    EXPECT_GE(stations, 815);
    // Stations are 1-based and the years inclusive; ASSERT stops at the first record out of
    // bounds.
    for (int64_t s = 1; s <= stations; ++s) {
      for (int y = app::kFirstYear; y <= app::kLastYear; ++y) {
        app::TDailyWeatherRecord r;
        app::DecodeWeatherRecord(
            reinterpret_cast<const unsigned char*>(bytes.data()) + app::WeatherRecordOffset(static_cast<int>(s), y), r);
        ASSERT_EQ(FirstDayOutOfBounds(r, kind), 0) << name << " station " << s << " year " << y;
      }
    }
  }
}

}  // namespace
