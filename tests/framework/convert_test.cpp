/*
 * Unit tests for the fw conversion routines: reading and writing numbers, formatting fields by
 * edit type, handling double-byte text by character, evaluating expressions, switching unit
 * systems, checking dates and times, array statistics, sorting and parsing day-table lines. Most
 * tests are table-driven: a local array of cases goes through one call each, and the input is
 * echoed when an expectation fails. Several routines also report through shared globals such as
 * LeapFlag, FoundFlag, DialogYes, SymbolCodeValue, DayCells and Input.RangeErrorCode, so those
 * assertions read the global right after the call that sets it. The expression tests use a FakeUi
 * fixture to capture the dialogs the evaluator shows.
 */
#include "framework/convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "framework/input_state.h"
#include "framework/messages.h"
#include "support/test_support.h"

namespace {

using fw::TEditType;
using testsupport::S;
using testsupport::U;

// ---------------------------------------------------------------------------------------------
// Number readers

TEST(ConvertNumbers, TextToIntTakesTheValidLeadingInteger) {
  // Each case pairs a text with the integer TextToInt must return. Commas are dropped, a '$'
  // switches to hex ("$1F" gives 31, "-$10" gives -16), reading stops at the first character that
  // cannot continue the number ("12.7" gives 12), and digits beyond the int64 range clamp to
  // INT64_MAX or INT64_MIN instead of wrapping.
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"1,234", 1234},     {" 12ab", 12},    {"$1F", 31},        {"", 0},
      {"abc", 0},          {"-42  ", -42},   {"  -1,000", -1000}, {"12.7", 12},
      {"+7", 7},           {"-$10", -16},    {"$", 0},           {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
  };
  // The text is echoed in quotes so that blank and empty inputs can be told apart in a failure
  // message.
  for (const auto& c : cases) EXPECT_EQ(fw::TextToInt(c.text), c.expected) << '"' << c.text << '"';
}

// The cases fix the edges of the float reader: "1e" gives 1 because an exponent marker with no
// digits is not taken, "1e999" clamps to DBL_MAX, "1e-999" underflows to 0, and "." or "-" alone
// give 0.
TEST(ConvertNumbers, TextToFloatTakesTheValidLeadingNumber) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1,234.5", 1234.5}, {" 12ab", 12}, {"", 0},     {"-0.25x", -0.25}, {".5", 0.5},       {"5.", 5},
      {"-", 0},            {".", 0},      {"1e3", 1000}, {"1e", 1},       {"2.5E-1", 0.25},  {"1e999", DBL_MAX},
      {"1e-999", 0},       {"0.1", 0.1},  {"  -3 ", -3},
  };
  // Exact equality is intended: "0.1" must come back as the same double the literal 0.1 produces.
  for (const auto& c : cases) EXPECT_EQ(fw::TextToFloat(c.text), c.expected) << '"' << c.text << '"';
}

// HexTextToInt takes an optional '$' and is case-insensitive, but a three-digit text such as "1FF"
// yields 0 rather than 511.
TEST(ConvertNumbers, HexRadixAndDecimalPlaces) {
  EXPECT_EQ(fw::HexTextToInt("FF"), 255);
  EXPECT_EQ(fw::HexTextToInt("$0a"), 10);
  EXPECT_EQ(fw::HexTextToInt("1FF"), 0);
  EXPECT_EQ(fw::HexTextToInt("G"), 0);
  EXPECT_EQ(fw::HexTextToInt(""), 0);
  // RadixTextToInt reads base 16 unless a radix is given, and any digit outside that radix gives
  // 0: in base 8, "17" is 15 but "18" is 0.
  EXPECT_EQ(fw::RadixTextToInt("$7FFFFFFF"), 2147483647);
  EXPECT_EQ(fw::RadixTextToInt("1A2B"), 0x1A2B);
  EXPECT_EQ(fw::RadixTextToInt("123456789"), 0);  // more than 8 digits
  EXPECT_EQ(fw::RadixTextToInt("  "), 0);
  EXPECT_EQ(fw::RadixTextToInt("X1"), 0);
  EXPECT_EQ(fw::RadixTextToInt("17", 8), 15);
  EXPECT_EQ(fw::RadixTextToInt("18", 8), 0);
  // DecimalPlaces counts the digits after the last '.', ignoring surrounding blanks, so "1.2.34"
  // gives 2.
  EXPECT_EQ(fw::DecimalPlaces(" 12.345 "), 3);
  EXPECT_EQ(fw::DecimalPlaces("12"), 0);
  EXPECT_EQ(fw::DecimalPlaces("1.2.34"), 2);
}

// ---------------------------------------------------------------------------------------------
// Number writers

TEST(ConvertNumbers, FloatToTextDigitsRoundsTiesAwayOnTheExactValue) {
  // Ties round away from zero, but on the exact binary value: 0.125 is exact and gives 0.13, while
  // 2.675 is stored just below and gives 2.67. A result that rounds to zero is written without a
  // minus sign. The width pads on the left and never cuts digits.
  const struct {
    double x;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 0, 0, "1"},
      {0.25, 0, 1, "0.3"},
      {0.15f, 0, 1, "0.2"},  // 0.15f is slightly above 0.15
      {0.15, 0, 1, "0.1"},   // the double 0.15 is slightly below
      {1.005, 0, 2, "1.00"},
      {2.675, 0, 2, "2.67"},
      {9.995, 0, 2, "9.99"},
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {0, 7, 2, "      0"},
      {0, 0, 2, "0"},
      {-0.0, 7, 2, "      0"},
      {-0.04, 7, 1, "    0.0"},  // no "-0.0"
      {-1.5, 7, 1, "   -1.5"},
      {123.456, 7, 1, "  123.5"},
      {9.96, 4, 1, "10.0"},
      {1234.5, 2, 3, "1235"},     // width below decimals: decimals become width - 3, at least 0
      {1.0, 0, 12, "1.0000000"},  // width 0 means 10, so 12 decimals become 7
      {1e-300, 0, 2, "0.00"},
      {1e20, 0, 0, "100000000000000000000"},
      {4.35f, 7, 1, "    4.3"},  // 4.35f is slightly below 4.35
  };
  // The width and decimals are echoed because the same value is formatted differently under
  // different widths.
  for (const auto& c : cases)
    EXPECT_EQ(fw::FloatToTextDigits(c.x, c.width, c.decimals), c.expected)
        << c.x << " width " << c.width << " decimals " << c.decimals;
}

// When a value needs more room than the width, the text grows instead: -99999.96 at one decimal
// carries into a sixth integer digit, giving 9 characters for a width of 7.
TEST(ConvertNumbers, FloatToTextDigitsWidensInsteadOfLosingDigitsOrSign) {
  EXPECT_EQ(fw::FloatToTextDigits(123456.78, 7, 2), "123456.78");
  EXPECT_EQ(fw::FloatToTextDigits(-12345.6, 7, 1), "-12345.6");
  EXPECT_EQ(fw::FloatToTextDigits(-99999.96, 7, 1), "-100000.0");
}

// FormatFixed carries through every digit, so 999.95 gives "1000.0". DBL_MAX (about 1.8e308) at
// zero decimals writes all 309 integer digits, and NaN and infinity are spelled out as "NAN" and
// "-INF".
TEST(ConvertNumbers, FormatFixedCarriesAndHandlesSpecialValues) {
  EXPECT_EQ(fw::FormatFixed(999.95, 1), "1000.0");  // 999.95 is stored slightly above
  EXPECT_EQ(fw::FormatFixed(-9.5, 0), "-10");
  EXPECT_EQ(fw::FormatFixed(DBL_MAX, 0).size(), 309u);
  EXPECT_EQ(fw::FormatFixed(DBL_TRUE_MIN, 3), "0.000");
  EXPECT_EQ(fw::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  EXPECT_EQ(fw::FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST(ConvertNumbers, ThousandsSeparatorFormats) {
  EXPECT_EQ(fw::FormatFloatN(10, 2, 1234567.891), "1,234,567.89");
  EXPECT_EQ(fw::FormatFloatN(12, 0, -1234.5), "      -1,235");
  EXPECT_EQ(fw::FormatFloatN(0, 1, 999.95), "1,000.0");
  EXPECT_EQ(fw::FormatFloatN(8, 2, 12.5), "   12.50");
  EXPECT_EQ(fw::FormatNumberN(8, 1234), "   1,234");
  EXPECT_EQ(fw::FormatNumberN(0, 100), "100");
  EXPECT_EQ(fw::FormatNumberN(0, -1000000), "-1,000,000");
  EXPECT_EQ(fw::FormatNumberN(0, 0), "0");
  EXPECT_EQ(fw::IntToStrWidth(5, -42), "  -42");
  EXPECT_EQ(fw::IntToStrWidth(2, 12345), "12345");
  EXPECT_EQ(fw::IntToStrWidth(0, 0), "0");
}

TEST(ConvertNumbers, RoundIsHalvesToEven) {
  const struct {
    double x;
    int64_t expected;
  } cases[] = {{2.5, 2},  {3.5, 4},        {-2.5, -2},      {-3.5, -4}, {2.4999999, 2},
               {0.5, 0},  {1.5000001, 2},  {-0.5, 0},       {1e30, INT64_MAX},
               {-1e30, INT64_MIN},         {std::numeric_limits<double>::quiet_NaN(), 0}};
  // Round returns an int64_t, so each expected value is compared as an integer.
  for (const auto& c : cases) EXPECT_EQ(fw::Round(c.x), c.expected) << c.x;
}

// When the value rounds to zero at the given decimals, a mark is written instead of digits. With
// width 6 and 2 decimals, 0.004 gives 3 blanks and '-' (width minus decimals, 4 characters), the
// '0' mark fills the whole width, and a NUL mark gives an empty text. Values that survive rounding
// are written normally: 0.006 becomes "  0.01".
TEST(ConvertNumbers, RoundByModeWritesZeroMarks) {
  const struct {
    double x;
    int width, decimals;
    char mark;
    const char* expected;
  } cases[] = {
      {0.004, 6, 2, '-', "   -"}, {0.004, 6, 2, '0', "     0"}, {0.004, 6, 2, 0, ""},
      {-0.004, 6, 2, '-', "   -"}, {0.006, 6, 2, '-', "  0.01"}, {0.4, 5, 0, '-', "    -"},
      {0.5, 5, 0, '-', "    1"},  {0.05, 6, 1, '-', "   0.1"},  {0.0000004, 8, 6, '0', "       0"},
      {0.001, 1, 2, '-', "-"},    // too narrow for blanks: just the mark
  };
  // The mark is printed as an int because one case uses the NUL character.
  for (const auto& c : cases)
    EXPECT_EQ(fw::RoundByMode(c.x, c.width, c.decimals, c.mark), c.expected) << c.x << " mark " << int(c.mark);
}

// The value is rounded to two decimals and those two digits are written as the minutes, with the
// degrees right-aligned in three columns: 35.41 gives 41', -5.5 gives 50', and 139.995 rounds to
// 140.00.
TEST(ConvertNumbers, DegreesAndChannelHeaders) {
  EXPECT_EQ(U(fw::DegMinText(35.41)), " 35ﾟ41'");
  EXPECT_EQ(U(fw::DegMinText(139.995)), "140ﾟ00'");  // the minutes carry into the degrees
  EXPECT_EQ(U(fw::DegMinText(-5.5)), " -5ﾟ50'");
  EXPECT_EQ(U(fw::DegMinText(0)), "  0ﾟ00'");
  // ChannelHeaderText writes each channel from first to last as a 7-character column with a
  // two-digit number, and an empty text when first is above last.
  EXPECT_EQ(fw::ChannelHeaderText(1, 3), "   CH01   CH02   CH03");
  EXPECT_EQ(fw::ChannelHeaderText(10, 10), "   CH10");
  EXPECT_EQ(fw::ChannelHeaderText(3, 1), "");
}

// The integer part must fit in the given number of characters, and a minus sign takes one of them:
// -9.9 needs "-9" and fits in 2, while -10 needs 3.
TEST(ConvertNumbers, FitsDigitsCountsTheMinusSign) {
  EXPECT_TRUE(fw::FitsDigits(99.9, 2));
  EXPECT_FALSE(fw::FitsDigits(100, 2));
  EXPECT_TRUE(fw::FitsDigits(-9.9, 2));
  EXPECT_FALSE(fw::FitsDigits(-10, 2));
  EXPECT_TRUE(fw::FitsDigits(0, 0));
}

// ---------------------------------------------------------------------------------------------
// Field formatting

TEST(ConvertFields, FieldValueToTextByEditType) {
  // The fields map one to one onto the FieldFormat members set in the loop below. text is the raw
  // input and expected is what the field displays.
  struct Case {
    TEditType type;
    int maxLength, decimals;
    bool calculable, underInput, zeroDisplay;
    std::string text;
    std::string expected;
  };
  // entryText is what FieldValueToText falls back to when a float cannot be shown in maxLength, so
  // every case sets it and the overflow cases expect it back unchanged.
  const std::string entry = "  9.99";
  // Integer types clamp to their range (255 for etByte, 65535 for etWord, -32768 to 32767 for
  // etSmallInt, 2147483647 for etInteger). Outside input, a negative value shows as 0, and with
  // zeroDisplay off a zero is blank. A calculable field evaluates the text left to right first, so
  // "10/0+2" shows 12. Strings are cut to maxLength bytes without splitting a double-byte
  // character ("あいう" at 3 keeps one character), and invalid dates or times give an empty text.
  const Case cases[] = {
      {TEditType::etByte, 3, 0, false, false, true, "300", "255"},
      {TEditType::etByte, 3, 0, false, true, true, "-7", "  0"},
      {TEditType::etInteger, 4, 0, false, false, true, "-5", "   0"},
      {TEditType::etInteger, 4, 0, false, true, true, "-5", "  -5"},
      {TEditType::etInteger, 4, 0, false, false, false, "-5", ""},  // zero not displayed
      {TEditType::etInteger, 0, 0, false, false, true, "1,234", "    1234"},  // width 8 by default
      {TEditType::etInteger, 4, 0, false, false, true, "123456", "123456"},   // widened, not "3456"
      {TEditType::etInteger, 4, 0, true, false, true, "10/0+2", "  12"},
      {TEditType::etInteger, 0, 0, false, true, true, "99999999999", "2147483647"},
      {TEditType::etWord, 5, 0, false, false, true, "70000", "65535"},
      {TEditType::etWord, 5, 0, false, true, true, "-1", "    0"},
      {TEditType::etSmallInt, 6, 0, false, true, true, "40000", " 32767"},
      {TEditType::etSmallInt, 6, 0, false, true, true, "-40000", "-32768"},
      {TEditType::etSmallInt, 6, 0, false, false, true, "-40000", "     0"},
      {TEditType::etFloat, 6, 2, false, false, true, "3.14159", "  3.14"},
      {TEditType::etFloat, 6, 2, false, false, true, "12345.6", entry},  // does not fit
      {TEditType::etFloat, 6, 2, false, false, true, "999.996", entry},  // fits only before rounding
      {TEditType::etFloat, 6, 2, false, true, true, "-1.5", " -1.50"},
      {TEditType::etFloat, 6, 2, false, false, true, "-1.5", "     0"},
      {TEditType::etFloat, 5, 1, false, true, true, "-99.5", "-99.5"},
      {TEditType::etFloat, 5, 1, false, true, true, "-999.5", entry},  // the sign needs a place
      {TEditType::etFloat, 6, 1, true, false, true, "1+2*3", "   9.0"},
      {TEditType::etFloat, 6, 1, false, false, false, "0", ""},
      {TEditType::etFloat, 6, 1, false, false, true, "abc", "     0"},
      {TEditType::etString, 5, 0, false, false, false, "ab", "ab"},
      {TEditType::etString, 0, 0, false, false, false, "  abc  ", "  abc"},
      {TEditType::etString, 4, 0, false, false, false, "abcdef", "abcd"},
      {TEditType::etString, 3, 0, false, false, false, S("あいう"), S("あ")},
      {TEditType::etChar, 2, 0, false, false, false, "x", "x"},
      {TEditType::etDate, 0, 0, false, false, false, " 99/12/31 ", "99/12/31"},
      {TEditType::etDate, 0, 0, false, false, false, "99/13/01", ""},
      {TEditType::etTime, 0, 0, false, false, false, "24:00:00", "24:00:00"},
      {TEditType::etTime, 0, 0, false, false, false, "25:00:00", ""},
      {TEditType::etDateTime, 0, 0, false, false, false, "2000/02/29 12:30:00", "2000/02/29 12:30:00"},
      {TEditType::etDateTime, 0, 0, false, false, false, "2000/02/29", ""},
  };
  // A fresh FieldFormat is built for each case so that no flag from an earlier case carries over.
  for (const Case& c : cases) {
    fw::FieldFormat f;
    f.editType = c.type;
    f.maxLength = c.maxLength;
    f.decimals = c.decimals;
    f.calculable = c.calculable;
    f.underInput = c.underInput;
    f.zeroDisplay = c.zeroDisplay;
    f.entryText = entry;
    EXPECT_EQ(fw::FieldValueToText(f, c.text), c.expected)
        << "type " << static_cast<int>(c.type) << " text \"" << U(c.text) << '"';
  }
}

// Zero is judged after rounding to the field: 0.4 becomes 0 and is blank until zeroDisplay is set,
// and 2.5 rounds half to even, giving 2.
TEST(ConvertFields, VariantToFieldTextJudgesZeroAfterRounding) {
  fw::FieldFormat f;
  f.editType = TEditType::etInteger;
  f.maxLength = 4;
  EXPECT_EQ(fw::VariantToFieldText(f, 0.4), "");
  EXPECT_EQ(fw::VariantToFieldText(f, 2.5), "   2");
  f.zeroDisplay = true;
  EXPECT_EQ(fw::VariantToFieldText(f, 0.4), "   0");
}

// ---------------------------------------------------------------------------------------------
// Double-byte-safe text

// "ab" + "ソ" (83 5C: trail byte '\') + half-width "ｱ" (B1, one byte) + "ア" (83 41: trail 'A') + "c"
const std::string kMixed = std::string("ab\x83\x5C\xB1\x83\x41") + "c";

// This pins the byte layout used below by 1-based position: "ab" at 1–2, "ソ" at 3–4, "ｱ" at 5, "ア"
// at 6–7 and "c" at 8.
TEST(ConvertText, MixedTextHasTheExpectedBytes) {
  EXPECT_EQ(kMixed, S("abソｱアc"));
}

// LeftStrJ takes n bytes, but when byte n is a lead byte it drops that byte and adds a blank, so
// the result keeps n bytes: n=3 gives "ab ". An n of 0 or less gives an empty text, and an n
// beyond the text returns the whole text unpadded.
TEST(ConvertText, LeftStrJNeverSplitsACharacter) {
  const struct {
    int n;
    const char* expected;  // UTF-8
  } cases[] = {{0, ""},       {-1, ""},         {2, "ab"},         {3, "ab "},        {4, "abソ"},
               {5, "abソｱ"}, {6, "abソｱ "},    {7, "abソｱア"},    {8, "abソｱアc"},   {100, "abソｱアc"}};
  for (const auto& c : cases) EXPECT_EQ(U(fw::LeftStrJ(kMixed, c.n)), c.expected) << "n " << c.n;
  EXPECT_EQ(fw::LeftStrJ("", 3), "");
}

// RightStrJ takes the last n bytes. If that piece starts on a trail byte, the window moves one
// byte left: n=5 would start at 0x5C, so it starts at 0x83 and gives "ソｱア", losing the "c".
TEST(ConvertText, RightStrJNeverSplitsACharacter) {
  const struct {
    int n;
    const char* expected;  // UTF-8
  } cases[] = {{0, ""},         {1, "c"},           {2, "ア"},  // starts on a trail byte: one earlier
               {3, "アc"},      {4, "ｱアc"},        {5, "ソｱア"}, {6, "ソｱアc"}, {7, "bソｱアc"},
               {20, "abソｱアc"}};
  for (const auto& c : cases) EXPECT_EQ(U(fw::RightStrJ(kMixed, c.n)), c.expected) << "n " << c.n;
  // Shifted one byte to the left, the piece ends in a lead byte, which becomes a blank.
  EXPECT_EQ(U(fw::RightStrJ(S("xアア"), 3)), "ア ");
}

// Positions are 1-based: position 3 is the lead 0x83 of "ソ". A position past the end is held to
// the last byte, and the half-width katakana 0xB1 is neither a lead nor a trail byte, so
// HasDoubleByte is false for half-width text.
TEST(ConvertText, ByteRolesAndSplitting) {
  EXPECT_FALSE(fw::IsLeadByteAt(kMixed, 2));
  EXPECT_TRUE(fw::IsLeadByteAt(kMixed, 3));
  EXPECT_TRUE(fw::IsTrailByteAt(kMixed, 4));  // 0x5C
  EXPECT_FALSE(fw::IsLeadByteAt(kMixed, 5));  // half-width katakana
  EXPECT_FALSE(fw::IsTrailByteAt(kMixed, 5));
  EXPECT_TRUE(fw::IsTrailByteAt(kMixed, 7));  // 0x41
  EXPECT_FALSE(fw::IsTrailByteAt(kMixed, 100));  // held to the last byte, "c"
  EXPECT_FALSE(fw::IsLeadByteAt("", 1));
  EXPECT_TRUE(fw::HasDoubleByte(kMixed));
  EXPECT_FALSE(fw::HasDoubleByte(S("ｱｲｳ")));

  // The split falls after byte n unless byte n is a lead byte, in which case it falls one byte
  // earlier: n=3 gives "ab" and n=4 gives "abソ".
  std::string first, rest;
  fw::SplitAtBytes(kMixed, 3, first, rest);
  EXPECT_EQ(U(first), "ab");
  EXPECT_EQ(U(rest), "ソｱアc");
  fw::SplitAtBytes(kMixed, 4, first, rest);
  EXPECT_EQ(U(first), "abソ");
  EXPECT_EQ(U(rest), "ｱアc");
  fw::SplitAtBytes(kMixed, 8, first, rest);
  EXPECT_EQ(first, kMixed);
  EXPECT_EQ(rest, "");
}

TEST(ConvertText, UpperCaseJUsesTheRealLeadByteRanges) {
  // "ド" is 83 68: its trail byte looks like 'h' and must stay.
  EXPECT_EQ(fw::UpperCaseJ(S("aドzｱb")), S("AドZｱB"));
  // A half-width katakana byte is a single byte: the letter after it is upper-cased.
  EXPECT_EQ(fw::UpperCaseJ("\xB1" "a"), "\xB1" "A");
  // Lead bytes above 0xEA (here 0xF0) still protect their trail byte.
  EXPECT_EQ(fw::UpperCaseJ("\xF0" "ab"), "\xF0" "aB");
}

// The test name's point is that every case returns. A replacement shorter than the old text is
// applied again until no match is left ("aabb" loses "ab" to become "ab", then ""), which ends
// because the text shrinks each pass. A replacement that is not shorter is one pass, so "a" to
// "aa" cannot loop, and an empty old text changes nothing.
TEST(ConvertText, ReplaceAllTerminates) {
  const struct {
    const char *oldText, *newText, *text, *expected;
  } cases[] = {
      {"a", "aa", "banana", "baanaanaa"},  // new text contains the old one
      {"", "x", "abc", "abc"},             // empty old text
      {"  ", " ", "a     b", "a b"},        // shorter replacement repeats until none is left
      {"ab", "", "aabb", ""},
      {"ab", "bbaa", "ab", "bbaa"},        // longer replacement: one pass
      {"x", "y", "", ""},
      {"\\", "/", "C:\\a\\b", "C:/a/b"},
  };
  // The old text is passed first and the text to search last, as in the other search routines.
  for (const auto& c : cases) EXPECT_EQ(fw::ReplaceAll(c.oldText, c.newText, c.text), c.expected) << c.text;
}

TEST(ConvertText, SearchAndEditRoutines) {
  // The search text comes first and the text searched second, so an empty search text is found in
  // any text, but nothing is found in an empty text.
  EXPECT_TRUE(fw::ContainsStr("", ""));
  EXPECT_TRUE(fw::ContainsStr("", "abc"));
  EXPECT_FALSE(fw::ContainsStr("a", ""));
  EXPECT_TRUE(fw::ContainsStr("bc", "abcd"));
  EXPECT_EQ(fw::ReplaceFirst("a", "X", "banana"), "bXnana");
  EXPECT_EQ(fw::DeleteSubstring("an", "banana"), "bana");
  EXPECT_EQ(fw::TextBefore("abc:def:g", ":"), "abc");
  EXPECT_EQ(fw::TextBefore("abc", ":"), "abc");
  // The position is 1-based and the new text overwrites from there, extending the text when it
  // runs past the end. A position past the end simply appends.
  EXPECT_EQ(fw::OverwriteAt("abcdef", 3, "XY"), "abXYef");
  EXPECT_EQ(fw::OverwriteAt("abc", 3, "XYZ"), "abXYZ");
  EXPECT_EQ(fw::OverwriteAt("abc", 10, "X"), "abcX");
  // A replacement character of 0 deletes each match instead of writing a NUL.
  EXPECT_EQ(fw::ReplaceChar("a,b,c", ',', 0), "abc");
  EXPECT_EQ(fw::ReplaceChar("abc", 'b', 'X'), "aXc");
  EXPECT_EQ(fw::StripChar("1,234,5"), "12345");
  EXPECT_EQ(fw::TrimBoth(" \t a b \r\n"), "a b");
  EXPECT_EQ(fw::StripLabelPrefix(" 12:name"), "name");
  EXPECT_EQ(fw::StripLabelPrefix("C:\\DATA\\X.DAT"), "C:\\DATA\\X.DAT");
  EXPECT_EQ(fw::StripLabelPrefix("ab:cd"), "cd");
  EXPECT_EQ(fw::CountChars("a,b,,c", ","), 3);
  EXPECT_TRUE(fw::HasOnlyChars("12.5", "0123456789."));
  EXPECT_FALSE(fw::HasOnlyChars("12a", "0123456789."));
  // In the set, "0..9" is a range of characters, while a set without ".." is a plain list of
  // characters.
  EXPECT_TRUE(fw::HasCharsOf("q1", "0..9"));
  EXPECT_FALSE(fw::HasCharsOf("xyz", "a..c"));
  EXPECT_TRUE(fw::HasCharsOf("xyz", "z"));
  // Per these cases, HourOfTimeText reads the hour before the colon, ignoring leading blanks, and
  // gives 0 for "1:300" and for a text without a colon.
  EXPECT_EQ(fw::HourOfTimeText("12:30"), 12);
  EXPECT_EQ(fw::HourOfTimeText("  7:00:00"), 7);
  EXPECT_EQ(fw::HourOfTimeText("1:300"), 0);  // ":" at position 2
  EXPECT_EQ(fw::HourOfTimeText("123"), 0);
  // BlankToZero turns each blank into '0'. TrailingNumber and LeadingNumber read the digits at the
  // end or the start of the text.
  EXPECT_EQ(fw::BlankToZero(" 1 2"), "0102");
  EXPECT_EQ(fw::TrailingNumber("ABC123"), 123);
  EXPECT_EQ(fw::LeadingNumber("45x6"), 45);
  EXPECT_EQ(fw::LeadingNumber("x"), 0);
}

// Searches, sets and replacements see characters: the trail byte of a double-byte character
// equals an ASCII character ("表" is 0x95 0x5C, "ポ" 0x83 0x7C) but is never taken for one.
TEST(ConvertText, SearchesAndSetsWorkOnCharacters) {
  // The two ASSERTs check that the trail bytes of "表" and "ポ" really equal '\\' and '|', so each
  // false result below shows that matching is done by character rather than by byte.
  const std::string table = S("表"), po = S("ポ"), so = S("ソ");
  ASSERT_EQ(table[1], '\\');
  ASSERT_EQ(po[1], '|');
  EXPECT_FALSE(fw::ContainsStr("\\", table));
  EXPECT_TRUE(fw::ContainsStr("\\", table + "\\"));
  EXPECT_FALSE(fw::ContainsStr("|", S("レポート")));
  EXPECT_TRUE(fw::ContainsStr(po, S("レポート")));
  EXPECT_EQ(fw::ReplaceFirst("\\", "/", so + "\\x"), so + "/x");
  EXPECT_EQ(fw::ReplaceAll("\\", "/", table + "\\" + so + "\\"), table + "/" + so + "/");
  EXPECT_EQ(fw::DeleteSubstring("|", po + "|"), po);
  EXPECT_EQ(fw::TextBefore(table + "\\b", "\\"), table);
  EXPECT_EQ(fw::ReplaceChar(table + "\\", '\\', '/'), table + "/");
  EXPECT_EQ(fw::ReplaceChar(po + "|", '|', 0), po);
  EXPECT_EQ(fw::CountChars(table + so + "\\", "\\"), 1);
  EXPECT_EQ(fw::CountChars(table + so + table, table), 2);
  EXPECT_TRUE(fw::HasOnlyChars(table + so, table + so));
  EXPECT_FALSE(fw::HasOnlyChars(table, "\\"));  // only the trail byte is in the set
  EXPECT_FALSE(fw::HasCharsOf(S("掛合") + S("竹原") + S("安芸"), "*?\"<>|;/.:"));
  EXPECT_TRUE(fw::HasCharsOf(S("掛") + "|", "*?\"<>|;/.:"));
  EXPECT_FALSE(fw::HasCharsOf(po, "a..~"));  // a range holds single-byte characters only
  EXPECT_TRUE(fw::HasCharsOf(po + "b", "a..c"));
  // The half-width dots "･･･" (0xA5 each) are found only as characters of their own.
  const std::string dots = S("･･･");
  EXPECT_FALSE(fw::ContainsStr(dots, "\x81" + dots));  // 0x81 0xA5 is one character
  EXPECT_TRUE(fw::ContainsStr(dots, "a" + dots));
}

// SymbolCode maps some punctuation to codes of its own and leaves other characters, including the
// half-width 0xB1, unchanged. It also stores the result in the global SymbolCodeValue, which the
// second check reads.
TEST(ConvertText, SymbolCodes) {
  const std::pair<char, int> cases[] = {{'!', 245}, {'"', 246}, {'%', 243}, {'&', 241}, {'\'', 244},
                                        {'(', 242}, {'-', 247}, {'.', 248}, {'A', 'A'}, {'\xB1', 0xB1}};
  for (const auto& [ch, code] : cases) {
    EXPECT_EQ(fw::SymbolCode(ch), code) << ch;
    EXPECT_EQ(fw::SymbolCodeValue, code);
  }
}

// A well-formed list is expanded, but one malformed part (a falling range, three dots, a trailing
// letter) returns the whole text unchanged. An upper end beyond int64 clamps to INT64_MAX, so the
// last range holds one number instead of overflowing.
TEST(ConvertText, RangeTextsAndNumberLists) {
  EXPECT_EQ(fw::ExpandRangeText("1..5"), "1,2,3,4,5");
  EXPECT_EQ(fw::ExpandRangeText("1,3..5,9"), "1,3,4,5,9");
  EXPECT_EQ(fw::ExpandRangeText("2,5..3,7..8"), "2,5..3,7..8");  // a falling range stops the expansion
  EXPECT_EQ(fw::ExpandRangeText("1...3"), "1...3");
  EXPECT_EQ(fw::ExpandRangeText("1..3a"), "1..3a");
  EXPECT_EQ(fw::ExpandRangeText("9223372036854775807..99999999999999999999"), "9223372036854775807");

  // A list is cut at 999 numbers: "1..5000" gives count 999 with last value 999, and the expanded
  // text holds 998 commas. DialogYes is left true after the capped list and false after the empty
  // one below.
  int count = -1;
  std::vector<int64_t> numbers;
  fw::ParseNumberList("1..5000", count, numbers);  // capped, not overflowing
  EXPECT_EQ(count, 999);
  EXPECT_EQ(numbers.back(), 999);
  EXPECT_TRUE(fw::DialogYes);
  EXPECT_EQ(fw::CountChars(fw::ExpandRangeText("1..5000"), ","), 998);

  // Empty items between commas and blanks after them are skipped, and the numbers keep the order
  // given, without sorting.
  fw::ParseNumberList("3,1..2,,8", count, numbers);
  EXPECT_EQ(numbers, (std::vector<int64_t>{3, 1, 2, 8}));
  fw::ParseNumberList("2, 4", count, numbers);
  EXPECT_EQ(numbers, (std::vector<int64_t>{2, 4}));
  fw::ParseNumberList("", count, numbers);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(fw::DialogYes);
}

// The text is compared after dropping the label prefix and regardless of case, so "B" matches "
// 10:b". An empty text or one longer than 40 characters is never new. With the first argument
// "new*" and the last "*", even "c" is not new.
TEST(ConvertText, IsNewComboText) {
  const std::vector<std::string> items = {"a", " 10:b"};
  EXPECT_FALSE(fw::IsNewComboText("", items, "B", ""));  // "10:b" is "b" once the label is dropped
  EXPECT_TRUE(fw::IsNewComboText("", items, "c", ""));
  EXPECT_FALSE(fw::IsNewComboText("new*", items, "c", "*"));
  EXPECT_FALSE(fw::IsNewComboText("", items, "", ""));
  EXPECT_FALSE(fw::IsNewComboText("", items, std::string(41, 'x'), ""));
  EXPECT_TRUE(fw::IsNewComboText("", items, std::string(40, 'x'), ""));
}

// ---------------------------------------------------------------------------------------------
// Expressions

class ConvertExpression : public testing::Test {
 protected:
  // The FakeUi collects every dialog the code under test shows, giving each test its own empty
  // list.
  testsupport::FakeUi ui;
};

// There is no precedence: "1+2*3" is (1+2)*3 = 9. Division by zero gives 0 without a warning
// ("10/0+2" is 12, and the dialog list stays empty). Commas inside numbers and a trailing '=' are
// accepted.
TEST_F(ConvertExpression, EvaluatesStrictlyLeftToRight) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"1+2*3", 9},   {"10/0+2", 12}, {"-5", -5},  {"1,000+1", 1001}, {"2*3=", 6},
      {"", 0},        {"7", 7},       {" 8 / 2 ", 4}, {"1.5*2-1", 2},  {"1+1+1+1+1+1+1+1+1+1+1", 11},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(fw::ExpressionToVariant(c.text), c.expected) << c.text;
  EXPECT_TRUE(ui.shown.empty());
}

// An '=' is appended as the last operator. Positions are 1-based: '+' is at 3 in "12+3", and '='
// at 5, one past the 4-character text. Each operand is the number before its operator.
TEST_F(ConvertExpression, ParseRecordsOperatorsPositionsAndOperands) {
  int count = 0;
  fw::ExpressionParts parts;
  fw::ParseExpression("12+3", count, parts);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(parts.op[0], '+');
  EXPECT_EQ(parts.op[1], '=');
  EXPECT_EQ(parts.position[0], 3);
  EXPECT_EQ(parts.position[1], 5);
  EXPECT_FLOAT_EQ(parts.operand[0], 12);
  EXPECT_FLOAT_EQ(parts.operand[1], 3);
}

// Each bad expression yields 0 and shows exactly one warning with a single OK button. The last
// case has 13 operators counting the closing '=', one more than the limit.
TEST_F(ConvertExpression, WarnsAndYieldsZero) {
  const struct {
    std::string text;
    const char* warning;
  } cases[] = {
      {S("１+2"), "※文字式に２バイト文字(漢字)が含まれています。"},
      {"(1+2)*3", "※文字式に括弧'(',')'は使えません。（'0123456789+-*/.,'）"},
      {"1+1+1+1+1+1+1+1+1+1+1+1+1", "※演算子は最大12個までです。"},  // 12 "+" and the "="
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    EXPECT_EQ(fw::ExpressionToVariant(c.text), 0) << U(c.text);
    ASSERT_EQ(ui.shown.size(), 1u) << U(c.text);
    EXPECT_EQ(U(ui.shown[0].text), c.warning);
    EXPECT_EQ(ui.shown[0].kind, platform::DialogKind::Warning);
    EXPECT_EQ(ui.shown[0].buttons, platform::DialogButtons::Ok);
  }
}

// ---------------------------------------------------------------------------------------------
// Unit system

TEST(ConvertUnits, SetUnitSystemAndSymbols) {
  // UnitNames is a global that this test overwrites, so it is saved here and restored at the end.
  const auto savedNames = fw::UnitNames;
  // Passing the SI name sets UnitSI and fills UnitFactor. The factors are compared as float
  // literals, so they must be stored in single precision.
  fw::SetUnitSystem(S("ＳＩ単位"));
  EXPECT_TRUE(fw::UnitSI);
  EXPECT_EQ(fw::UnitFactor[1], 1.1627899f);
  EXPECT_EQ(fw::UnitFactor[2], 0.86f);
  EXPECT_EQ(fw::UnitFactor[3], 2083.6f);
  EXPECT_EQ(fw::UnitFactor[4], 0.00047994f);
  EXPECT_EQ(fw::UnitFactor[6], 1.1627899f);

  // The pairs are tried in order, so "kcal/h" becomes "W" before "kcal" could turn it into "kJ/h".
  // Where no pair applies, double-byte unit symbols such as "℃" and "㎡" become single-byte forms.
  fw::UnitNames = {{"kcal/h", "W"}, {"kcal", "kJ"}};
  EXPECT_EQ(U(fw::UnitSymbolText(S("熱量 kcal/h ℃"))), "熱量 W ℃");  // replaced, symbol restored
  EXPECT_EQ(U(fw::UnitSymbolText(S("温度(℃) ㎡"))), "温度(ﾟC) m2");   // no pair: single-byte symbols
  EXPECT_EQ(U(fw::UnitSymbolText(S("kcal Ｋ"))), "kJ Ｋ");

  // Switching back to the other name clears UnitSI, sets every factor from 1 to 6 back to 1, and
  // makes UnitSymbolText leave the text unchanged.
  fw::SetUnitSystem(S("工学単位"));
  EXPECT_FALSE(fw::UnitSI);
  EXPECT_EQ(U(fw::UnitSystemName), "工学単位");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(fw::UnitFactor[static_cast<size_t>(i)], 1.0f);
  EXPECT_EQ(U(fw::UnitSymbolText(S("kcal/h ℃"))), "kcal/h ℃");
  fw::UnitNames = savedNames;
}

// ---------------------------------------------------------------------------------------------
// Dates

TEST(ConvertDates, LeapYearsAndDayOfYear) {
  // The Gregorian rule applies: centuries are leap only when divisible by 400 (1900 no, 2000 yes).
  // Two-digit years 0 and 96 count as leap years and 99 does not. LeapIndex mirrors LeapFlag as 1
  // or 0.
  const std::pair<int, bool> leaps[] = {{1900, false}, {2000, true}, {2100, false}, {1996, true},
                                        {1997, false}, {0, true},     {96, true},    {99, false}};
  for (const auto& [year, leap] : leaps) {
    fw::SetLeapYearFlag(year);
    EXPECT_EQ(fw::LeapFlag, leap) << year;
    EXPECT_EQ(fw::LeapIndex, leap ? 1 : 0) << year;
  }
  // Each year uses its own leap state, whatever year was set before.
  fw::SetLeapYearFlag(1999);
  // DayOfYear judges the leap state from its own year argument, so the year set just before has no
  // effect: March 1 is day 61 in 2000 even after 1999 was set.
  EXPECT_EQ(fw::DayOfYear(3, 1, 2000), 61);
  fw::SetLeapYearFlag(2000);
  EXPECT_EQ(fw::DayOfYear(3, 1, 1999), 60);
  // A month or day of 0, or a month of 14, gives 0. Month 13 day 1 gives 366 in the non-leap 1999,
  // one past December 31. In the non-leap 1900, March 1 is day 60.
  const struct {
    int month, day, year, expected;
  } cases[] = {{1, 15, 1999, 15}, {0, 5, 2000, 0},  {5, 0, 2000, 0},     {13, 1, 1999, 366},
               {3, 1, 1900, 60},  {3, 1, 96, 61},   {12, 31, 2000, 366}, {14, 1, 2000, 0}};
  for (const auto& c : cases) EXPECT_EQ(fw::DayOfYear(c.month, c.day, c.year), c.expected) << c.month << "/" << c.day << "/" << c.year;
}

// year2 comes back as the last two digits (2004 gives 4). Day number 0 gives January 1, and
// numbers past the end of the year clamp to December 31. Day 60 is February 29 in 1996 but March 1
// in 1997.
TEST(ConvertDates, DayNumberToMonthDay) {
  const struct {
    int year, number, year2, month, day;
  } cases[] = {{1996, 366, 96, 12, 31}, {1996, 60, 96, 2, 29}, {1997, 60, 97, 3, 1},  {1997, 0, 97, 1, 1},
               {1997, 365, 97, 12, 31}, {1997, 400, 97, 12, 31}, {2000, 31, 0, 1, 31}, {2004, 32, 4, 2, 1},
               {96, 60, 96, 2, 29}};
  for (const auto& c : cases) {
    int year2 = -1, month = -1, day = -1;
    fw::DayNumberToMonthDay(c.year, c.number, year2, month, day);
    EXPECT_EQ(year2, c.year2) << c.year << " " << c.number;
    EXPECT_EQ(month, c.month) << c.year << " " << c.number;
    EXPECT_EQ(day, c.day) << c.year << " " << c.number;
  }
}

// Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950, while 100 and above are
// returned unchanged.
TEST(ConvertDates, TwoDigitYears) {
  EXPECT_EQ(fw::ExpandTwoDigitYear(49), 2049);
  EXPECT_EQ(fw::ExpandTwoDigitYear(50), 1950);
  EXPECT_EQ(fw::ExpandTwoDigitYear(100), 100);
  EXPECT_EQ(fw::ToTwoDigitYear(0), 1);
  EXPECT_EQ(fw::ToTwoDigitYear(2005), 5);
  EXPECT_EQ(fw::ToTwoDigitYear(1999), 99);
  EXPECT_EQ(fw::ToTwoDigitYear(1800), 0);
}

// A date is yy/mm/dd or yyyy/mm/dd with '/' separators, a two-digit month from 1 to 12 and a
// two-digit day. A one-digit year, other separators or a letter make it invalid.
TEST(ConvertDates, DateAndTimeTexts) {
  const std::pair<const char*, bool> dates[] = {
      {"99/12/31", true},  {"1999/12/31", true}, {"99-12-31", false}, {"99/13/01", false},
      {"9/12/31", false},  {"99/00/10", false},  {"99/1a/10", false}, {"", false}};
  for (const auto& [text, ok] : dates) EXPECT_EQ(fw::IsDateText(text), ok) << text;
  // IsDateText also sets LeapFlag from the year it reads. These calls are made for that side
  // effect only.
  fw::IsDateText("1900/02/28");
  EXPECT_FALSE(fw::LeapFlag);  // the four-digit year decides, not its last two digits
  fw::IsDateText("00/02/28");
  EXPECT_TRUE(fw::LeapFlag);

  // The time must be hh:mm:ss with two digits in each part. Hour 24 and minute or second 60 are
  // accepted, but 25 and 61 are not.
  const std::pair<const char*, bool> times[] = {{"00:00:00", true},  {"24:00:00", true},  {"25:00:00", false},
                                                {"12:60:60", true},  {"12:61:00", false}, {"1:00:000", false},
                                                {"12:3::00", false}, {"12-30-00", false}};
  for (const auto& [text, ok] : times) EXPECT_EQ(fw::IsTimeText(text), ok) << text;

  // A date-time is a valid date, one blank and a full time with seconds. A time without seconds or
  // any invalid part rejects the whole text.
  const std::pair<const char*, bool> dateTimes[] = {{"99/12/31 23:59:59", true},
                                                    {"1999/12/31 23:59:59", true},
                                                    {"99/12/31 24:61:00", false},
                                                    {"99/12/31 23:59", false},
                                                    {"99/13/31 23:59:59", false}};
  for (const auto& [text, ok] : dateTimes) EXPECT_EQ(fw::IsDateTimeText(text), ok) << text;
}

// Failures set RangeErrorCode to a nonzero value and successes leave it as it is, so the test
// clears it before each check. The bounds may come in either order, as InRangeInt(5, 10, 1) shows.
TEST(ConvertDates, RangeCheckSetsTheRangeErrorCode) {
  fw::Input.RangeErrorCode = 0;
  EXPECT_TRUE(fw::InRangeInt(5, 10, 1));
  EXPECT_EQ(fw::Input.RangeErrorCode, 0);
  EXPECT_FALSE(fw::InRangeInt(11, 1, 10));
  EXPECT_NE(fw::Input.RangeErrorCode, 0);
  fw::Input.RangeErrorCode = 0;
  // InRangeFloat compares in single precision, where 0.30000001 and 0.3 round to the same float.
  EXPECT_TRUE(fw::InRangeFloat(0.30000001, 0.0, 0.3));  // equal in single precision
  EXPECT_FALSE(fw::InRangeFloat(-0.1, 0.0, 0.3));
  EXPECT_NE(fw::Input.RangeErrorCode, 0);
  fw::Input.RangeErrorCode = 0;
  // RangeCount gives high - low + 1, 0 when the ends are reversed, and clamps the full int64 span
  // to INT64_MAX.
  EXPECT_EQ(fw::RangeCount(3, 1), 0);
  EXPECT_EQ(fw::RangeCount(1, 3), 3);
  EXPECT_EQ(fw::RangeCount(INT64_MIN, INT64_MAX), INT64_MAX);
  bool flag = false;
  EXPECT_TRUE(fw::ToggleFlag(flag));
  EXPECT_TRUE(flag);
}

// StampToSeconds reads yymmddhhmmss as seconds since 1970-01-01, with years below 50 in the 2000s.
// Hour 24 rolls into the next day ("991231240000" is 2000-01-01 00:00), and 23:60:60 is one hour
// and one minute past 23:00. Leading blanks are skipped, while an invalid field, 11 digits or a
// letter give 0.
TEST(ConvertDates, Stamps) {
  const std::pair<const char*, int64_t> seconds[] = {
      {"000000000000", 0},          {"700101000000", 0},           {"000000000001", 1},
      {"700102000000", 86400},      {"000229000000", 951782400},   {"991231240000", 946684800},
      {"991231236060", 946684860},  {"  991231000000", 946598400}, {"991331000000", 0},
      {"991232000000", 0},          {"991231250000", 0},           {"99123100000", 0},
      {"99123100000x", 0},          {"491231000000", 2524521600}};
  for (const auto& [stamp, expected] : seconds) EXPECT_EQ(fw::StampToSeconds(stamp), expected) << stamp;

  // The two-digit year is expanded with the same pivot, so "49" becomes 2049.
  EXPECT_EQ(fw::StampToDateTimeText("991231235959"), "1999/12/31 23:59:59");
  EXPECT_EQ(fw::StampToDateTimeText("490101000000"), "2049/01/01 00:00:00");
  EXPECT_EQ(fw::StampToDateTimeText("abc"), "");
  const fw::DateTime t{2001, 2, 3, 4, 5, 6};
  EXPECT_EQ(fw::DateStampText(t), "2001/02/03 04:05:06");
  EXPECT_EQ(fw::DateStampShort(t), "010203040506");
  // The current time cannot be pinned, so only the shape is checked: 19 characters forming a valid
  // yyyy/mm/dd hh:mm:ss text.
  const std::string now = fw::FileStampText();
  EXPECT_EQ(now.size(), 19u);
  EXPECT_EQ(now.substr(0, 2), "20");
  EXPECT_TRUE(fw::IsDateTimeText(now)) << now;
}

// ---------------------------------------------------------------------------------------------
// Statistics and sorting

TEST(ConvertStats, FloatArrayStats) {
  // Indexes are 1-based. nearestIndex is the element closest to the mean, which is rounded half to
  // even. FoundFlag is set when at least one element is read.
  fw::ArrayStats s;
  const std::vector<float> a = {10, 20, 30};
  fw::FloatArrayStats(3, a, s);
  EXPECT_EQ(s.minIndex, 1);
  EXPECT_EQ(s.maxIndex, 3);
  EXPECT_EQ(s.nearestIndex, 2);
  EXPECT_EQ(s.mean, 20);
  EXPECT_TRUE(fw::FoundFlag);

  // The first occurrence wins on ties: the minimum 1 is at 2 and 4, so minIndex is 2. The mean
  // 30/6 = 5 is nearest to the first element.
  const std::vector<float> b = {5, 1, 9, 1, 9, 5};
  fw::FloatArrayStats(6, b, s);  // first occurrences win
  EXPECT_EQ(s.minIndex, 2);
  EXPECT_EQ(s.maxIndex, 3);
  EXPECT_EQ(s.nearestIndex, 1);

  const std::vector<float> c = {1, 2};
  fw::FloatArrayStats(2, c, s);  // mean 1.5 rounds to 2 (halves to even)
  EXPECT_EQ(s.mean, 2);
  EXPECT_EQ(s.nearestIndex, 2);

  // The two huge values cancel, leaving a mean of 3/3 = 1. The nearest element is the 3 at index
  // 3.
  const std::vector<float> huge = {1e30f, -1e30f, 3};
  fw::FloatArrayStats(3, huge, s);  // a wide spread is no long search
  EXPECT_EQ(s.nearestIndex, 3);

  // With count 0 the sentinel extremes 1e10 and -1e10 are left in place, the indexes stay 0 and
  // FoundFlag is cleared.
  fw::FloatArrayStats(0, a, s);
  EXPECT_EQ(s.minimum, 1e10f);
  EXPECT_EQ(s.maximum, -1e10f);
  EXPECT_EQ(s.minIndex, 0);
  EXPECT_EQ(s.nearestIndex, 0);
  EXPECT_FALSE(fw::FoundFlag);
}

// 'U' sorts ascending without regard to case and keeps equal texts in their order. index receives
// the 1-based original positions: "A" was 2 and "a" was 3.
TEST(ConvertStats, SortStringsKeepIndex) {
  std::vector<std::string> texts = {"b", "A", "a", "C"};
  std::vector<int> index;
  ASSERT_TRUE(fw::SortStringsKeepIndex('U', 4, texts, index));
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "a", "b", "C"}));  // equal texts keep their order
  EXPECT_EQ(index, (std::vector<int>{2, 3, 1, 4}));

  texts = {"b", "A", "a", "C"};
  // 'D' gives exactly the reverse of the ascending result, so the equal texts come out as "a"
  // before "A".
  ASSERT_TRUE(fw::SortStringsKeepIndex('D', 4, texts, index));
  EXPECT_EQ(texts, (std::vector<std::string>{"C", "b", "a", "A"}));
  EXPECT_EQ(index, (std::vector<int>{4, 1, 3, 2}));

  // Only the first `count` texts take part.
  texts = {S("ド"), "z", "keep"};
  // Texts are compared as unsigned bytes: the lead byte 0x83 of "ド" sorts after 'z' (0x7A). The
  // third text is outside the count and stays untouched.
  ASSERT_TRUE(fw::SortStringsKeepIndex('U', 2, texts, index));
  EXPECT_EQ(texts[0], "z");
  EXPECT_EQ(texts[1], S("ド"));
  EXPECT_EQ(texts[2], "keep");

  // A count of 1000 is refused with false instead of being sorted.
  std::vector<std::string> many(1000, "x");
  EXPECT_FALSE(fw::SortStringsKeepIndex('U', 1000, many, index));
}

// ---------------------------------------------------------------------------------------------
// Day-table lines

TEST(ConvertDayTable, ParsesLinesByMode) {
  // The line is a 10-character date, a blank, an 8-character time, then three 7-character cells:
  // 19 + 3 × 7 = 40 characters. Mode 4 splits off the date and time texts and reads each cell as a
  // number.
  const std::string line = "1999/01/01 00:00:00    1.5   -2.0  12.25";
  ASSERT_EQ(line.size(), 40u);
  ASSERT_TRUE(fw::ParseDayTableLine(line, 4));
  EXPECT_EQ(fw::DayCells.count, 3);
  EXPECT_EQ(fw::DayCells.text[0], "1999/01/01");
  EXPECT_EQ(fw::DayCells.text[1], "00:00:00");
  EXPECT_EQ(fw::DayCells.number[0], 1.5);
  EXPECT_EQ(fw::DayCells.number[1], -2.0);
  EXPECT_EQ(fw::DayCells.number[2], 12.25);

  // Mode 2 keeps the cells as 6-character texts, and mode 1 keeps them as 4-character texts and
  // sets row to 25.
  ASSERT_TRUE(fw::ParseDayTableLine(line, 2));
  EXPECT_EQ(fw::DayCells.text[0], "   1.5");
  EXPECT_EQ(fw::DayCells.text[2], " 12.25");
  EXPECT_EQ(fw::DayCells.number[0], 0);  // modes 0 to 3 clear the rows first

  ASSERT_TRUE(fw::ParseDayTableLine(line, 1));
  EXPECT_EQ(fw::DayCells.row, 25);
  EXPECT_EQ(fw::DayCells.text[0], " 1.5");

  // Mode 0 stores a short line whole in text[0] with no cells counted.
  ASSERT_TRUE(fw::ParseDayTableLine("short", 0));
  EXPECT_EQ(fw::DayCells.text[0], "short");
  EXPECT_EQ(fw::DayCells.count, 0);

  // An empty line, the unknown mode 5, a line too short for mode 1, or a date not followed by a
  // blank fails. The last failure also leaves count at 0.
  EXPECT_FALSE(fw::ParseDayTableLine("", 0));
  EXPECT_FALSE(fw::ParseDayTableLine(line, 5));
  EXPECT_FALSE(fw::ParseDayTableLine(line.substr(0, 26), 1));
  std::string noBlank = line;
  noBlank[10] = '_';
  EXPECT_FALSE(fw::ParseDayTableLine(noBlank, 4));
  EXPECT_EQ(fw::DayCells.count, 0);
}

// Each of the 150 cells is 7 characters, more than the buffer holds, so count stops at kEntries
// and the last slot still holds a parsed value.
TEST(ConvertDayTable, LongLinesAreCappedAtTheBuffer) {
  std::string line = "1999/01/01 00:00:00";
  for (int i = 0; i < 150; ++i) line += "    1.0";
  ASSERT_TRUE(fw::ParseDayTableLine(line, 4));
  EXPECT_EQ(fw::DayCells.count, fw::DayTableCells::kEntries);
  EXPECT_EQ(fw::DayCells.number[fw::DayTableCells::kEntries - 1], 1.0);
}

}  // namespace
