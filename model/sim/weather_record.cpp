/*
 * Decodes the fixed-size little-endian records of the two daily weather files and finds them by
 * position. WeatherRecordOffset and StationsInWeatherFile work from the record size times fifteen
 * years. DecodeWeatherRecord fills a TDailyWeatherRecord from 738 bytes, which FirstDayOutOfBounds
 * checks and WeatherValueText formats for a message.
 */
#include "model/sim/weather_record.h"

#include <cstdio>

#include "platform/cp932.h"

namespace app {

namespace {

int16_t GetInt16(const unsigned char* p) {
  // The low byte comes first, then the 16 bits are read as signed: bytes 0x18 0xFC give 0xFC18,
  // which is -1000.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

std::string TemperatureFileName() { return platform::J("気温(日次).DAT"); }
std::string PrecipitationFileName() { return platform::J("降水量(日次).DAT"); }

int64_t WeatherRecordOffset(int station, int year) {
  // Example: station 2, year 1983 is index 1 x 15 + 2 = 17, at byte 17 x 738 = 12546.
  const int64_t index = static_cast<int64_t>(station - 1) * kYearCount + (year - kFirstYear);
  return index * kWeatherRecordSize;
}

int64_t StationsInWeatherFile(int64_t fileSize) {
  // A negative size counts as no station, and the integer division drops a station whose fifteen
  // records are incomplete.
  return fileSize < 0 ? 0 : fileSize / (kWeatherRecordSize * kYearCount);
}

void DecodeWeatherRecord(const unsigned char* bytes, TDailyWeatherRecord& record) {
  record.HeaderWord1 = GetInt16(bytes);
  record.HeaderWord2 = GetInt16(bytes + 2);
  record.Year = GetInt16(bytes + 4);
  for (int n = 0; n < kDaySlots; ++n) record.Values[n] = GetInt16(bytes + 6 + 2 * n);
}

int FirstDayOutOfBounds(const TDailyWeatherRecord& record, WeatherKind kind) {
  const bool temperature = kind == WeatherKind::Temperature;
  const int low = temperature ? -6000 : 0;      // 0.01 °C, 0.1 mm
  const int high = temperature ? 6000 : 10000;
  const int year = record.Year;
  // Only the days of the record's own year are checked, so slot 366 of a common year is never
  // looked at.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = leap ? 366 : 365;
  for (int n = 0; n < days; ++n) {
    if (record.Values[n] < low || record.Values[n] > high) return n + 1;
  }
  return 0;
}

std::string WeatherValueText(int16_t value, WeatherKind kind) {
  char buf[32];
  if (kind == WeatherKind::Temperature)
    std::snprintf(buf, sizeof buf, "%.2f", value / 100.0);
  else
    std::snprintf(buf, sizeof buf, "%.1f", value / 10.0);
  return buf + platform::J(kind == WeatherKind::Temperature ? "℃" : "mm");
}

}  // namespace app
