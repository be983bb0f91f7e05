/*
 * Tests the store of calculation files, where each record is an 88-byte line: a label and tag in
 * the first columns, attribute cells, then a value part from column 25 that readers split into
 * per-kind buffers (S texts, N integers, V reals) and RecDecimals. Readers, writers and lookups
 * share global state: the store CalcData, the buffers, the current label and tag, LineFound and
 * ErrorText. Several calls depend on what the previous call left there, so the fixture resets all
 * of it before each test. File tests route dialogs through a fake UI that records them. The last
 * tests check the calculation files shipped under data/tree.
 */
#include "framework/calc_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/appinit.h"
#include "framework/calc_store_kinds.h"
#include "framework/convert.h"
#include "framework/fake_status_bar.h"
#include "framework/messages.h"
#include "framework/table_file.h"
#include "platform/files.h"
#include "platform/path.h"
#include "support/test_support.h"

namespace {

using fw::RecordKind;
using platform::ModalResult;
using testsupport::S;
using testsupport::U;

std::string Blanks(size_t n) { return std::string(n, ' '); }

// An 88-column line: the label and tag (UTF-8) in columns 1-12, then texts (UTF-8) placed at
// their 1-based columns.
std::string Line(const std::string& head, const std::vector<std::pair<int, std::string>>& cells = {}) {
  // Starting from a blank line of full width keeps every column that no cell covers a blank.
  std::string line = Blanks(fw::kRecordWidth);
  // S turns the UTF-8 literal into the store's byte encoding, in which "№" takes two bytes, so
  // "№1000<SS1>" fills indexes 0 to 10.
  const std::string h = S(head);
  line.replace(0, h.size(), h);
  for (const auto& [col, utf8] : cells) {
    const std::string t = S(utf8);
    // Columns are 1-based: a cell given at column 25 starts at index 24, so {25, "keep"} fills
    // indexes 24 to 27.
    line.replace(static_cast<size_t>(col - 1), t.size(), t);
  }
  // A cell that runs past column 88 makes replace grow the string; resizing cuts it back to the
  // record width. A cell at column 88 holds exactly one byte.
  line.resize(fw::kRecordWidth, ' ');
  return line;
}

// The header the store writes: 61 characters padded with 27 blanks to the 88-byte width. The
// program name inside it matches the ProgramNameVersion that SetUp sets.
std::string Header() { return std::string("---<<< HarvSim Ver.2.00 Input Data >>>--- 2024/04/01 09:00:00") + Blanks(27); }

// EXPECT rather than ASSERT: a failed read gives an empty string and the test goes on, failing at
// its own comparison.
std::string ReadBytes(const std::string& insidePath) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(insidePath, bytes)) << U(insidePath);
  return bytes;
}

// An ASSERT inside a void helper returns only from the helper, so the calling test carries on
// after a failed write.
void WriteBytes(const std::string& insidePath, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteFileBytesAtomic(insidePath, bytes)) << U(insidePath);
}

// Fixture for every test here. Each test gets a fresh fake UI, a status bar scope and a temporary
// folder, and the global store state is rebuilt in SetUp.
class CalcStoreTest : public testing::Test {
 protected:
  // The store and its buffers are globals that persist between tests, so each one is put back to a
  // known state. CalcData starts as the header alone, so a first write appends at index 1.
  void SetUp() override {
    fw::ProgramNameVersion = "HarvSim Ver.2.00";
    fw::CalcData = {Header()};
    fw::CalcDataSaved.clear();
    fw::DataState = {};
    fw::CalcDataLoaded = false;
    fw::CurrentFileName.clear();
    fw::ErrorText.clear();
    fw::RecLabelText.clear();
    fw::RecKindTag.clear();
    // Clears each layout's buffer by the name the kind table gives it, so values read in one test
    // cannot leak into the next.
    for (const auto& layout : fw::calc_store_detail::AllLayouts()) fw::ResetRecordKind(layout.name);
    ui.stepMs = 100;
  }

  // A file to load, and the warning it gives (empty: it loads without one).
  struct LoadCase {
    const char* what;
    std::string bytes;
    // Expected dialog text without the file name; ExpectLoads appends the name itself.
    std::string message;
  };
  // Loads each case's file over a store: a refused file leaves the store as it was and gives
  // its warning, naming the file.
  void ExpectLoads(const std::vector<LoadCase>& cases) {
    // One path serves every case; WriteBytes overwrites it before each load.
    const std::string path = temp.Path("CASE.HVS");
    for (const LoadCase& c : cases) {
      SCOPED_TRACE(c.what);
      WriteBytes(path, c.bytes);
      // The store is refilled each case with a header and one title, so "unchanged" is checked
      // against a store that is not empty.
      fw::CalcData = {Header(), Line("№1000<SS1>", {{25, "keep"}})};
      const fw::StringList before = fw::CalcData;
      ui.shown.clear();
      // Loads straight into CalcData, the same list it must leave untouched on refusal.
      const bool loaded = fw::LoadInputData(path, fw::CalcData);
      if (c.message.empty()) {
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(ui.shown.empty());
        continue;
      }
      EXPECT_FALSE(loaded);
      EXPECT_EQ(fw::CalcData, before);
      ASSERT_EQ(ui.shown.size(), 1u);
      // The dialog shows the message, two carriage returns, then the path of the refused file.
      EXPECT_EQ(U(ui.shown[0].text), c.message + "\r\r" + U(path));
    }
  }

  // Records each dialog shown (its text and kind) in shown and answers questions from answers, in
  // order.
  testsupport::FakeUi ui;
  testsupport::StatusBarScope status;
  testsupport::TempFolder temp;
};

// ---------------------------------------------------------------------------------------------
// Readers: one fixture line per layout family.

struct ReadCase {
  // Used only in the trace output, to tell the cases apart.
  const char* name;
  RecordKind kind;
  std::string line;
  std::map<size_t, std::string> texts;  // S[i] (UTF-8)
  std::map<size_t, int64_t> ints;       // N[i]
  std::map<size_t, float> reals;        // V[i]
  std::map<size_t, int> decimals;       // RecDecimals[i]; unlisted indexes must be 0
};

// Traced examples. In HH12, "F423F" is 999999, "   64" is 100, and "  0x1" reads 0. In VV8, the
// cell " 1,234.5" at column 41 gives V[3] 1234.5 with one decimal. NS4 items are 15 bytes each: a
// 3-wide number, then a 12-byte text. XYV4 puts the x values in N[1..4], the y values in N[5..8]
// and the reals in V. In CHDB, " 999" is held to 255. In MONY, "-1.50" keeps -1 and records two
// decimals.
TEST_F(CalcStoreTest, ReadsEveryLayoutFamily) {
  const std::vector<ReadCase> cases = {
      {"texts of 16", RecordKind::SS4,
       Line("№1100<SS4> 22  5   13", {{25, "静岡県"}, {41, "浜松市"}, {57, "浜松  "}}),
       {{1, "静岡県"}, {2, "浜松市"}, {3, "浜松"}, {4, ""}}, {}, {}, {}},
      {"single characters kept", RecordKind::SS64, Line("№1200<SS64>", {{25, "A B"}, {88, "Z"}}),
       {{1, "A"}, {2, " "}, {3, "B"}, {4, " "}, {64, "Z"}}, {}, {}, {}},
      {"integers of 5 with a thousands comma", RecordKind::NN12,
       Line("№1300<NN12>", {{25, "    1  -201,234"}, {80, "   7x"}}), {}, {{1, 1}, {2, -20}, {3, 1234}, {4, 0}, {12, 7}},
       {}, {}},
      {"hexadecimal cells, blanks before the digits", RecordKind::HH12,
       Line("№9101<HH12>", {{25, "F423F   64    0  $1F  0x1"}}), {{1, "F423F"}, {2, "   64"}, {3, "    0"}},
       {{1, 999999}, {2, 100}, {3, 0}, {4, 31}, {5, 0}, {6, 0}}, {}, {}},
      {"hexadecimal bytes and a text", RecordKind::HH24, Line("№1400<HH24>", {{25, " FFF1G"}, {73, "NOTE"}}),
       {{1, " F"}, {2, "FF"}, {25, "NOTE"}}, {{1, 15}, {2, 255}, {3, 0}}, {}, {}},
      {"reals of 8 with their decimals", RecordKind::VV8,
       Line("№2100<VV8>", {{25, "   12.50"}, {41, " 1,234.5"}, {49, "  -0.125"}, {57, "     100"}}), {},
       {}, {{1, 12.5f}, {2, 0.0f}, {3, 1234.5f}, {4, -0.125f}, {5, 100.0f}}, {{1, 2}, {3, 1}, {4, 3}}},
      {"number and text items", RecordKind::NS4, Line("№4100<NS4>", {{25, "  1戸建住宅"}, {40, "999ABCDEFGHIJKL"}}),
       {{1, "戸建住宅"}, {2, "ABCDEFGHIJKL"}, {3, ""}}, {{1, 1}, {2, 999}, {3, 0}}, {}, {}},
      {"number, text of 29 and reals", RecordKind::NSV4,
       Line("№4201<NSV4>1   1   2", {{25, "  1大便器"}, {57, "   120.0     0.3     8.0     288"}}),
       {{1, "大便器"}}, {{1, 1}}, {{1, 120.0f}, {2, 0.3f}, {3, 8.0f}, {4, 288.0f}}, {{1, 1}, {2, 1}, {3, 1}}},
      {"interleaved x, y and real", RecordKind::XYV4,
       Line("№1500<XYV4>", {{25, "  12  34    5.25"}, {41, "   1   2      -1"}}), {},
       {{1, 12}, {5, 34}, {2, 1}, {6, 2}}, {{1, 5.25f}, {2, -1.0f}}, {{1, 2}}},
      {"bytes held to 0..255 and kept characters", RecordKind::CHDB,
       Line("№1600<CHDB>", {{25, "ABCDEF"}, {60, "xy"}, {68, " 999"}, {72, "TEXT"}, {79, " 12"}, {82, "abc"}}),
       {{1, "ABCDEF"}, {6, "x"}, {7, "y"}, {8, " "}, {14, "TEXT"}, {15, "abc"}}, {{1, 255}, {2, 12}}, {}, {}},
      {"date texts with decimals", RecordKind::YMD9, Line("№1700<YMD9>", {{25, "1995.5"}, {32, "12"}}),
       {{1, "1995.5"}, {2, "12"}}, {}, {}, {{1, 1}}},
      {"64-bit integers", RecordKind::MONY, Line("№1800<MONY>", {{25, "123456789012"}, {37, "       -1.50"}}), {},
       {{1, 123456789012LL}, {2, -1}}, {}, {{2, 2}}},
      {"integers held as reals", RecordKind::ZAI3, Line("№1900<ZAI3>", {{25, "鉄骨"}, {39, "   1234"}}),
       {{1, "鉄骨"}}, {}, {{1, 1234.0f}}, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The title sits between the header and the case line, so ReadRecord must skip a record of
    // another kind to find the line at index 2.
    fw::CalcData = {Header(), Line("№1000<SS1>", {{25, "表題"}}), c.line};
    // The label is the two-byte "№" followed by four digits, so bytes 2 to 5 hold the number.
    const std::string head = c.line.substr(0, 6);
    const int number = std::stoi(c.line.substr(2, 4));
    ASSERT_EQ(head.substr(0, 2), S("№"));
    // ReadRecord dispatches on the kind to the matching reader and fills that kind's buffer,
    // reached through KindBuffer.
    fw::ReadRecord(fw::CalcData, number, c.kind);
    ASSERT_TRUE(fw::LineFound);
    const fw::TRecordKindBuffer& b = fw::KindBuffer(c.kind);
    EXPECT_EQ(b.Label, S("№") + std::to_string(number));
    EXPECT_EQ(b.Tag, fw::TagOf(c.kind));
    for (const auto& [i, t] : c.texts) EXPECT_EQ(U(b.S[i]), t) << "S[" << i << "]";
    for (const auto& [i, n] : c.ints) EXPECT_EQ(b.N[i], n) << "N[" << i << "]";
    for (const auto& [i, v] : c.reals) EXPECT_FLOAT_EQ(b.V[i], v) << "V[" << i << "]";
    // Whenever decimals are checked, every index is checked, so an unlisted index is proven to be
    // 0 rather than left over.
    if (!c.decimals.empty() || c.kind == RecordKind::VV8) {
      for (size_t i = 1; i < fw::RecDecimals.size(); ++i) {
        const int want = c.decimals.count(i) ? c.decimals.at(i) : 0;
        EXPECT_EQ(fw::RecDecimals[i], want) << "RecDecimals[" << i << "]";
      }
    }
  }
}

// Attribute cells are 4 bytes wide from column 13, so "     1   2" after the 11-byte "№4100<VV8>"
// puts blanks in Attr[1], "1" in Attr[2] and "2" in Attr[3].
TEST_F(CalcStoreTest, ReaderFillsAttributesAndCurrentRecordState) {
  fw::CalcData.push_back(Line("№4100<VV8>     1   2", {{25, "     4.0"}}));
  fw::ReadRecVV8(fw::CalcData, 4100);
  EXPECT_EQ(fw::RecVV8.Attr[1], "");
  EXPECT_EQ(fw::RecVV8.Attr[2], "1");
  // AttrNo holds the attribute cell read as a number, beside the text kept in Attr.
  EXPECT_EQ(fw::RecVV8.AttrNo[3], 2);
  EXPECT_EQ(U(fw::RecLabelText), "№4100");
  EXPECT_EQ(fw::RecKindTag, "<VV8>");
  EXPECT_EQ(fw::RecLabelNo, 4100);
  EXPECT_EQ(fw::RecLine, fw::CalcData[1]);
  // RecAttrText is columns 13 to 24, twelve bytes; RecValueText is the 64 bytes from column 25 to
  // 88.
  EXPECT_EQ(fw::RecAttrText, "    1   2   ");
  EXPECT_EQ(fw::RecValueText.size(), 64u);
  EXPECT_EQ(fw::RecValueText.substr(0, 8), "     4.0");
}

// A reader that finds no line still clears its buffer and decimals, and leaves RecLine as 88
// blanks.
TEST_F(CalcStoreTest, AbsentRecordAndShortLinesReadBlank) {
  fw::ReadRecVV8(fw::CalcData, 2100);
  EXPECT_FALSE(fw::LineFound);
  // After a miss, RecLine is blank rather than left as the previous record's line.
  EXPECT_EQ(fw::RecLine, Blanks(88));
  for (size_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(fw::RecVV8.V[i], 0.0f);
    EXPECT_EQ(fw::RecDecimals[i], 0);
  }

  // A file whose lines stop early: the missing columns read as blanks.
  const std::string path = temp.Path("SHORT.HVS");
  // The VV8 line is 11 bytes of head and 13 blanks (24 bytes), then "     150" in columns 25 to
  // 32. The SS4 line stops at column 14, and the SS1 line is the label alone.
  WriteBytes(path, Header() + "\r\n" + S("№2100<VV8>") + Blanks(13) + "     150\r\n" + S("№1100<SS4> 22") + "\r\n" +
                       S("№1000<SS1>") + "\r\n");
  ASSERT_TRUE(fw::LoadInputData(path, fw::CalcData));
  fw::ReadRecVV8(fw::CalcData, 2100);
  EXPECT_TRUE(fw::LineFound);
  EXPECT_EQ(fw::RecVV8.V[1], 150.0f);
  EXPECT_EQ(fw::RecVV8.V[2], 0.0f);
  // The SS4 line holds only an attribute: its texts read empty and its value text is all blanks.
  fw::ReadRecSS4(fw::CalcData, 1100);
  EXPECT_EQ(fw::RecSS4.Attr[1], "22");
  EXPECT_EQ(fw::RecSS4.S[1], "");
  EXPECT_EQ(fw::RecValueText, Blanks(64));
  // A record that is only its label and tag is still found, with empty cells.
  fw::ReadRecSS1(fw::CalcData, 1000);
  EXPECT_TRUE(fw::LineFound);
  EXPECT_EQ(fw::RecSS1.S[1], "");
}

// Multi-record kinds gather entries that share one label and differ in the digit of their tag,
// such as <ADR1> and <ADR3>. Each entry goes to its own slot, and a missing entry reads blank.
TEST_F(CalcStoreTest, MultiRecordKindsReadOneEntryPerNumber) {
  fw::CalcData.push_back(Line("№1000<ADR1>", {{25, " 12"}, {28, "TOKYO"}, {38, "ADDRESS ONE"}}));
  fw::CalcData.push_back(Line("№1000<ADR3>", {{25, "  3"}, {28, "OSAKA"}}));
  fw::CalcData.push_back(Line("№1000<KSA9>", {{25, "K9"}, {75, "     42"}, {82, "     -7"}}));
  fw::ReadRecADRS(fw::CalcData, 1000);
  EXPECT_EQ(fw::RecADRS.Entry[1].N[1], 12);
  EXPECT_EQ(fw::RecADRS.Entry[1].S[1], "TOKYO");
  EXPECT_EQ(fw::RecADRS.Entry[1].S[2], "ADDRESS ONE");
  EXPECT_EQ(fw::RecADRS.Entry[1].Tag, "<ADR1>");
  EXPECT_EQ(fw::RecADRS.Entry[2].S[1], "");
  EXPECT_EQ(fw::RecADRS.Entry[3].S[1], "OSAKA");
  // The current tag is left at the last entry tried, <ADR4>, even though that entry is absent.
  EXPECT_EQ(fw::RecKindTag, "<ADR4>");
  // KSAN has nine entries; only <KSA9> is present, with its integer cells 7 wide at columns 75 and
  // 82.
  fw::ReadRecKSAN(fw::CalcData, 1000);
  EXPECT_EQ(fw::RecKSAN.Entry[9].S[1], "K9");
  EXPECT_EQ(fw::RecKSAN.Entry[9].N[1], 42);
  EXPECT_EQ(fw::RecKSAN.Entry[9].N[2], -7);
  EXPECT_EQ(fw::RecKSAN.Entry[1].N[1], 0);
}

// Every cell of the kind table lies in the value part and every field has room in the buffer.
TEST_F(CalcStoreTest, KindTableFitsTheValuePartAndTheBuffers) {
  using fw::calc_store_detail::FieldType;
  // Each layout is a list of runs: count cells of one type, width bytes wide, stride bytes apart,
  // from column col. With VV8's eight cells of 8 from column 25, the last cell ends at 25 + 8×7 +
  // 8 − 1 = 88.
  for (const auto& layout : fw::calc_store_detail::AllLayouts()) {
    SCOPED_TRACE(layout.name);
    // s, n and v count the S, N and V slots the layout fills, in order.
    size_t s = 0, n = 0, v = 0, decimals = 0;  // decimals: highest RecDecimals index used
    for (const auto& run : layout.runs) {
      EXPECT_GE(run.col, 25);
      EXPECT_LE(run.col + run.stride * (run.count - 1) + run.width - 1, 88);
      const size_t count = static_cast<size_t>(run.count);
      switch (run.type) {
        case FieldType::TextDec:
          // A run of a decimals-recording type stores its decimals at the same indexes as its
          // values, so the highest index used is where that run ends.
          decimals = s + count;
          [[fallthrough]];
        case FieldType::Text:
        case FieldType::Kept:
          s += count;
          break;
        case FieldType::IntDec:
          decimals = n + count;
          [[fallthrough]];
        case FieldType::Int:
        case FieldType::Byte:
          n += count;
          break;
        case FieldType::Real:
          decimals = v + count;
          [[fallthrough]];
        case FieldType::IntReal:
          v += count;
          break;
        // A hexadecimal cell fills both arrays: its text in S and its value in N.
        case FieldType::Hex:
        case FieldType::HexByte:
          s += count;
          n += count;
          break;
      }
    }
    // Strictly less, because the arrays are indexed from 1 and slot 0 is never filled.
    EXPECT_LT(s, fw::RecSS1.S.size());
    EXPECT_LT(n, fw::RecSS1.N.size());
    EXPECT_LT(v, fw::RecSS1.V.size());
    EXPECT_LT(decimals, fw::RecDecimals.size());
    // A tag of at most six bytes, after the six bytes of the label, fits in the first twelve
    // columns.
    EXPECT_LE(fw::TagOf(layout.kind, layout.entries).size(), 6u);
  }
  // For multi-record kinds, TagOf builds each entry's tag from the kind and the entry number;
  // KindEntries gives the number of entries.
  EXPECT_EQ(fw::TagOf(RecordKind::ADNM, 2), "<ADN2>");
  EXPECT_EQ(fw::KindEntries(RecordKind::KSAN), 9);
}

// ---------------------------------------------------------------------------------------------
// Writers: the exact 88 bytes of every writer.

struct WriteCase {
  const char* name;
  int label;
  // Fills the buffer, calls the writer, and returns the writer's result.
  std::function<bool()> write;
  std::string expected;
};

TEST_F(CalcStoreTest, WritersGiveExactLines) {
  const std::vector<WriteCase> cases = {
      {"SS1 title", 1000,
       [] {
         fw::RecSS1 = {};
         fw::RecSS1.S[1] = S("表題");
         return fw::WriteRecSS1(fw::CalcData, 1000);
       },
       S("№1000<SS1> ") + Blanks(12) + S("表題") + Blanks(60)},
      {"SS1 six-digit label", 10000,
       [] {
         fw::RecSS1 = {};
         fw::RecSS1.S[1] = "X";
         return fw::WriteRecSS1(fw::CalcData, 10000);
       },
       "010000<SS1> " + Blanks(12) + "X" + Blanks(63)},
      {"SS4 four texts with attributes", 1100,
       [] {
         fw::RecSS4 = {};
         fw::RecSS4.Attr = {"", "22", "5", "13"};
         fw::RecSS4.S[1] = S("静岡県");
         fw::RecSS4.S[2] = S("浜松市");
         fw::RecSS4.S[3] = S("浜松");
         return fw::WriteRecSS4(fw::CalcData, 1100);
       },
       S("№1100<SS4> 22  5   13  静岡県          浜松市          浜松") + Blanks(28)},
      {"NN8 eight integers", 1100,
       [] {
         fw::RecNN8 = {};
         fw::RecNN8.N[1] = 22;
         fw::RecNN8.N[2] = -1234567;
         fw::RecNN8.N[3] = 12345678;
         return fw::WriteRecNN8(fw::CalcData, 1100);
       },
       S("№1100<NN8> ") + Blanks(12) + "      22-123456712345678       0       0       0       0       0"},
      {"HH12 upper-case hexadecimal", 9101,
       [] {
         fw::RecHH12 = {};
         fw::RecHH12.Attr[1] = "3C";
         fw::RecHH12.N[1] = 999999;
         fw::RecHH12.N[2] = 100;
         for (size_t m = 3; m <= 12; ++m) fw::RecHH12.N[m] = 60;
         fw::RecHH12.N[12] = 0;
         return fw::WriteRecHH12(fw::CalcData, 9101);
       },
       S("№9101<HH12>3C          ") + "F423F   64   3C   3C   3C   3C   3C   3C   3C   3C   3C    0" + Blanks(4)},
      {"NS4 kanji padded and cut in bytes", 4100,
       [] {
         fw::RecNS4 = {};
         fw::RecNS4.N[1] = 1;
         fw::RecNS4.S[1] = S("戸建住宅");
         fw::RecNS4.N[2] = 2;
         fw::RecNS4.S[2] = S("Aａｂｃｄｅｆ");  // 13 bytes: the last character would be split
         fw::RecNS4.N[3] = 3;
         fw::RecNS4.S[3] = S("ａｂｃｄｅｆｇ");  // 14 bytes
         return fw::WriteRecNS4(fw::CalcData, 4100);
       },
       S("№4100<NS4> ") + Blanks(12) + S("  1戸建住宅    ") + S("  2Aａｂｃｄｅ ") + S("  3ａｂｃｄｅｆ") + "  0" +
           Blanks(12) + Blanks(4)},
      {"VV8 with the mask 002-----", 2100,
       [] {
         fw::RecVV8 = {};
         fw::RecVV8.V[1] = 150;
         fw::RecVV8.V[2] = 120;
         fw::RecVV8.V[3] = 0.9f;
         return fw::WriteRecVV8(fw::CalcData, 2100, "002-----");
       },
       S("№2100<VV8> ") + Blanks(12) + "     150     120    0.90       0       0       0       0       0"},
      {"VV8 with a short mask", 5100,
       [] {
         fw::RecVV8 = {};
         fw::RecVV8.V[1] = 1.5f;
         fw::RecVV8.V[2] = 2.25f;
         fw::RecVV8.V[3] = -3;
         fw::RecVV8.V[8] = 0.125f;
         return fw::WriteRecVV8(fw::CalcData, 5100, "2");
       },
       S("№5100<VV8> ") + Blanks(12) + "    1.50       2      -3       0       0       0       0       0"},
      {"WW8 rounds halves away from zero", 4100,
       [] {
         fw::RecWW8 = {};
         fw::RecWW8.V[1] = 2.5f;
         fw::RecWW8.V[2] = 0.25f;
         fw::RecWW8.V[8] = 90;
         return fw::WriteRecWW8(fw::CalcData, 4100, "-1");
       },
       S("№4100<WW8> ") + Blanks(12) + "       3     0.3       0       0       0       0       0      90"},
      {"NSV4 number, text of 29 and four reals", 4203,
       [] {
         fw::RecNSV4 = {};
         fw::RecNSV4.Attr = {"", "2", "1", "2"};
         fw::RecNSV4.N[1] = 2;
         fw::RecNSV4.S[1] = S("小便器");
         fw::RecNSV4.V[1] = 120;
         fw::RecNSV4.V[2] = 2.8f;
         fw::RecNSV4.V[3] = 4;
         fw::RecNSV4.V[4] = 1344;
         return fw::WriteRecNSV4(fw::CalcData, 4203, "1110");
       },
       S("№4203<NSV4>2   1   2     2小便器") + Blanks(23) + "   120.0     2.8     4.0    1344"},
      {"NSV6 number, text of 12 and six reals", 4200,
       [] {
         fw::RecNSV6 = {};
         fw::RecNSV6.N[1] = 1;
         fw::RecNSV6.S[1] = S("事務所");
         fw::RecNSV6.V[1] = 120;
         fw::RecNSV6.V[2] = 80.5f;
         return fw::WriteRecNSV6(fw::CalcData, 4200, "01");
       },
       S("№4200<NSV6>") + Blanks(12) + S("  1事務所      ") + "     120    80.5       0       0       0       0 "},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A store holding only the header, so the writer must append its record as index 1.
    fw::CalcData = {Header()};
    ASSERT_TRUE(c.write());
    // Exactly one line is added; the writer never touches the header.
    ASSERT_EQ(fw::CalcData.size(), 2u);
    const std::string& line = fw::CalcData[1];
    EXPECT_EQ(line.size(), 88u);
    // Comparing in UTF-8 first gives a readable diff; the byte comparison after it is the one that
    // decides.
    EXPECT_EQ(U(line), U(c.expected));
    EXPECT_EQ(line, c.expected);
    // A writer leaves the line it wrote in RecLine, just as a reader does.
    EXPECT_EQ(fw::RecLine, line);
  }
  // The label's "№" is the two bytes 0x87 0x82.
  fw::CalcData = {Header()};
  fw::RecSS1.S[1] = "A";
  ASSERT_TRUE(fw::WriteRecSS1(fw::CalcData, 1000));
  EXPECT_EQ(fw::CalcData[1].substr(0, 6), std::string("\x87\x82" "1000", 6));
}

// Lines are keyed by label and tag together, so a VV8 record at 2100 is appended next to the NN8
// one; a second write with the same key replaces it in place.
TEST_F(CalcStoreTest, WriterReplacesItsOwnLineAndRecordsItsDecimals) {
  fw::CalcData.push_back(Line("№2100<NN8>", {{25, "       1"}}));
  fw::RecVV8 = {};
  fw::RecVV8.V[3] = 0.9f;
  // The writer records the decimals its mask gave: 2 for V[3], 0 for the cells marked 0.
  ASSERT_TRUE(fw::WriteRecVV8(fw::CalcData, 2100, "002-----"));
  EXPECT_FALSE(fw::LineFound);  // appended
  ASSERT_EQ(fw::CalcData.size(), 3u);
  EXPECT_EQ(fw::RecDecimals[3], 2);
  EXPECT_EQ(fw::RecDecimals[1], 0);
  EXPECT_EQ(U(fw::RecVV8.Label), "№2100");
  EXPECT_EQ(fw::RecVV8.Tag, "<VV8>");

  fw::RecVV8.V[3] = 0.85f;
  // A mask shorter than eight cells still writes all eight cells.
  ASSERT_TRUE(fw::WriteRecVV8(fw::CalcData, 2100, "002"));
  EXPECT_TRUE(fw::LineFound);  // replaced
  ASSERT_EQ(fw::CalcData.size(), 3u);
  // Bytes 40 to 47 are V[3], columns 41 to 48.
  EXPECT_EQ(fw::CalcData[2].substr(40, 8), "    0.85");
  EXPECT_EQ(fw::CalcData[1], Line("№2100<NN8>", {{25, "       1"}}));  // the other kind is untouched

  // Reading back gives the values and their decimals.
  fw::ReadRecVV8(fw::CalcData, 2100);
  EXPECT_FLOAT_EQ(fw::RecVV8.V[3], 0.85f);
  EXPECT_EQ(fw::RecDecimals[3], 2);
}

// Each refusal must return false, clear LineFound, leave the store as it was, and put text naming
// the record, the value and the writer into ErrorText.
TEST_F(CalcStoreTest, RefusedWritesLeaveTheStoreUnchanged) {
  fw::CalcData.push_back(Line("№2100<VV8>", {{25, "     150"}}));
  // Copied before any refusal, so every case is checked against the same store.
  const fw::StringList before = fw::CalcData;

  struct Refusal {
    const char* name;
    std::function<bool()> write;
    std::vector<std::string> inMessage;  // UTF-8
  };
  // The cases in order: a label under 1000, which is a line index and not a label; a 9-digit real
  // in an 8-wide cell; 999999.50 with two decimals; 1000 in a 3-wide integer; a 6-digit hex value
  // in a 5-wide cell; a negative hex value; a NaN; and a 7-digit label that has only six columns.
  const std::vector<Refusal> refusals = {
      {"label below 1000",
       [] {
         fw::RecSS1.S[1].assign(1, 'X');  // (a literal here trips a false -Wrestrict of g++ 12)
         return fw::WriteRecSS1(fw::CalcData, 999);
       },
       {"ラベル番号が1000未満は保存できません。(Write_SLDT)"}},
      {"real wider than its cell (existing record)",
       [] {
         fw::RecVV8 = {};
         fw::RecVV8.V[1] = 100000000;
         return fw::WriteRecVV8(fw::CalcData, 2100, "");
       },
       {"№2100<VV8>", "100000000", "(Write_SLDT)"}},
      {"real wider than its cell with decimals (new record)",
       [] {
         fw::RecVV8 = {};
         fw::RecVV8.V[2] = 999999.5f;
         return fw::WriteRecVV8(fw::CalcData, 3100, "-2");
       },
       {"№3100<VV8>", "999999.50"}},
      {"integer wider than %3d", [] {
         fw::RecNS4 = {};
         fw::RecNS4.N[2] = 1000;
         return fw::WriteRecNS4(fw::CalcData, 4100);
       },
       {"№4100<NS4>", "1000"}},
      {"hexadecimal wider than 5 digits", [] {
         fw::RecHH12 = {};
         fw::RecHH12.N[4] = 0x100000;
         return fw::WriteRecHH12(fw::CalcData, 9101);
       },
       {"№9101<HH12>", "100000"}},
      {"negative hexadecimal", [] {
         fw::RecHH12 = {};
         fw::RecHH12.N[1] = -1;
         return fw::WriteRecHH12(fw::CalcData, 9102);
       },
       {"-1"}},
      {"not a number", [] {
         fw::RecWW8 = {};
         fw::RecWW8.V[1] = std::nanf("");
         return fw::WriteRecWW8(fw::CalcData, 4100, "");
       },
       {"NAN"}},
      {"label wider than its six columns", [] {
         fw::RecSS1.S[1].assign(1, 'X');
         return fw::WriteRecSS1(fw::CalcData, 1000000);
       },
       {"1000000"}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    fw::ErrorText.clear();
    // Set to true first, so a writer that failed to clear it would be caught.
    fw::LineFound = true;
    EXPECT_FALSE(r.write());
    EXPECT_FALSE(fw::LineFound);
    EXPECT_EQ(fw::CalcData, before);
    // The message is only searched for each listed part, so its other wording is free to change.
    for (const std::string& part : r.inMessage) EXPECT_NE(U(fw::ErrorText).find(part), std::string::npos) << U(fw::ErrorText);
  }

  // A text wider than its cell is cut without splitting a character, never refused.
  fw::RecSS1 = {};
  // Bytes 1 to 59 are "A", the two-byte "表" and 56 x's, so "超" starts at byte 60, the last byte of
  // the 60-byte cell. It is dropped whole and the cell ends in a blank.
  fw::RecSS1.S[1] = "A" + S("表") + std::string(56, 'x') + S("超過");  // 63 bytes; byte 60 is a lead byte
  // Eight bytes into a 4-byte attribute cell: only the first character pair, four bytes, fits at
  // columns 13 to 16.
  fw::RecSS1.Attr[1] = S("表題表題");
  ASSERT_TRUE(fw::WriteRecSS1(fw::CalcData, 1000));
  const std::string& title = fw::CalcData.back();
  EXPECT_EQ(title.size(), 88u);
  EXPECT_EQ(title.substr(12, 4), S("表題"));
  EXPECT_EQ(title.substr(24, 60), "A" + S("表") + std::string(56, 'x') + " ");
  EXPECT_EQ(title.substr(84), Blanks(4));
}

// CR, LF and tab are each written as one blank, so a text can never add a line break to the file.
TEST_F(CalcStoreTest, ControlCharactersNeverBreakALine) {
  fw::RecSS1 = {};
  fw::RecSS1.S[1] = "A\r\nB\tC";
  ASSERT_TRUE(fw::WriteRecSS1(fw::CalcData, 1000));
  // "A\r\nB\tC" becomes "A  B C": each control byte is replaced, none is dropped.
  EXPECT_EQ(fw::CalcData[1].substr(24, 6), "A  B C");
}

// ---------------------------------------------------------------------------------------------
// Lookups and list operations

TEST_F(CalcStoreTest, LabelLookups) {
  // The title holds "№2100<VV8>" in its value part, and "010000" is the six-digit form of label
  // 10000. Indexes run 0 to 6, with the header at index 0.
  fw::CalcData = {Header(),
                  Line("№1000<SS1>", {{25, "見出し№2100<VV8>"}}),
                  Line("№2100<NN8>"),
                  Line("№2100<VV8>", {{25, "     150"}}),
                  Line("010000<SS1>", {{25, "six digits"}}),
                  Line("№5100<VV8>"),
                  Line("№9101<HH12>")};
  fw::RecKindTag = "<VV8>";
  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 2100), 3);  // not the title that holds the key
  EXPECT_TRUE(fw::LineFound);
  EXPECT_EQ(U(fw::RecLabelText), "№2100");

  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 0), 3);  // label 0: the label used last

  // A number from 1 to 999 is taken as a line index, not a label. Index 5 exists in this 7-line
  // store; index 7 is past its end, which gives 0.
  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 5), 5);  // 1..999: a line index
  EXPECT_TRUE(fw::LineFound);
  EXPECT_EQ(U(fw::RecLabelText), "№2100");  // left as it was
  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 7), 0);
  EXPECT_FALSE(fw::LineFound);

  fw::RecKindTag = "<SS1>";
  // With the tag <SS1>, label 10000 is matched in its "010000" form.
  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 10000), 4);
  EXPECT_EQ(fw::RecLabelText, "010000");
  fw::ReadRecSS1(fw::CalcData, 10000);
  EXPECT_EQ(fw::RecSS1.S[1], "six digits");

  fw::RecKindTag = "<VV8>";
  // FindLabelLine pairs the label with RecKindTag: label 4100 with the tag <VV8> is not in this
  // store.
  EXPECT_EQ(fw::FindLabelLine(fw::CalcData, 4100), 0);
  EXPECT_FALSE(fw::LineFound);

  // FindLabelTagLine: a key, or the current label and tag.
  EXPECT_EQ(fw::FindLabelTagLine(fw::CalcData, S("№9101<HH12>")), 6);
  fw::ReadRecNN8(fw::CalcData, 2100);
  // An empty key uses the label and tag of the last read: ReadRecNN8 left 2100 and <NN8>, found at
  // index 2.
  EXPECT_EQ(fw::FindLabelTagLine(fw::CalcData, ""), 2);
  EXPECT_EQ(fw::FindLabelTagLine(fw::CalcData, S("見出し")), 0);
  EXPECT_FALSE(fw::LineFound);
}

// Only the label columns are matched. The title holds "№4100<NS4>", yet that key is found only
// after the record is written. A label alone matches any record with that label.
TEST_F(CalcStoreTest, LabelExists) {
  fw::CalcData = {Header(), Line("№1000<SS1>", {{25, "№4100<NS4>を含む表題"}}), Line("№4100<VV8>")};
  EXPECT_TRUE(fw::LabelExists(fw::CalcData, S("№1000")));
  EXPECT_TRUE(fw::LabelExists(fw::CalcData, S("№4100")));
  EXPECT_FALSE(fw::LabelExists(fw::CalcData, S("№4100<NS4>")));
  EXPECT_FALSE(fw::LabelExists(fw::CalcData, S("№2100")));
  fw::RecNS4 = {};
  fw::RecNS4.N[1] = 1;
  ASSERT_TRUE(fw::WriteRecNS4(fw::CalcData, 4100));
  EXPECT_TRUE(fw::LabelExists(fw::CalcData, S("№4100<NS4>")));
}

// DeleteLabelLine takes its tag from the last read, here <VV8>, and removes only that record of
// label 4100.
TEST_F(CalcStoreTest, DeleteLabelLineUsesTheKindOfTheLastCall) {
  fw::CalcData = {Header(), Line("№4100<NS4>"), Line("№4100<VV8>"), Line("№4100<WW8>")};
  fw::ReadRecVV8(fw::CalcData, 4100);
  EXPECT_TRUE(fw::DeleteLabelLine(fw::CalcData, 4100));
  EXPECT_EQ(fw::CalcData, (fw::StringList{Header(), Line("№4100<NS4>"), Line("№4100<WW8>")}));
  // A second delete finds nothing, returns false, and leaves the store as it was.
  EXPECT_FALSE(fw::DeleteLabelLine(fw::CalcData, 4100));
  EXPECT_EQ(fw::CalcData.size(), 3u);
}

// Only record labels are matched, never the header at index 0 or text inside a value part.
TEST_F(CalcStoreTest, FilterAndRenumberMatchTheLabelColumnsOnly) {
  const std::string title = Line("№1000<SS1>", {{25, "トイレ№42の例 №4203"}});
  fw::CalcData = {Header(),          title,          Line("№4100<NS4>"),   Line("№4200<NSV6>"),
                  Line("№4200<VV8>"), Line("№4201<NSV4>"), Line("№4203<NSV4>"), Line("№5100<VV8>")};

  fw::StringList renumbered = fw::CalcData;
  renumbered[0] = S("№4203 in the header line");
  // Returns the number of lines renamed: only the NSV4 record at 4203 changes, not the header or
  // the title that mention it.
  EXPECT_EQ(fw::RenumberLabel(renumbered, 4203, 4202), 1);
  EXPECT_EQ(renumbered[6], Line("№4202<NSV4>"));
  EXPECT_EQ(renumbered[0], S("№4203 in the header line"));
  EXPECT_EQ(renumbered[1], title);
  // A number outside 1000..9999 would change the label's width: nothing changes.
  fw::StringList unchanged = fw::CalcData;
  EXPECT_EQ(fw::RenumberLabel(unchanged, 4203, 10000), 0);
  EXPECT_EQ(fw::RenumberLabel(unchanged, 999, 4203), 0);
  EXPECT_EQ(unchanged, fw::CalcData);

  // A key of only blanks removes nothing.
  EXPECT_EQ(fw::FilterLines(fw::CalcData, " "), 0);
  // The blanks around the key are ignored and labels starting with "№42" are removed: four
  // records, 4200 twice, 4201 and 4203. The title with "№42" in its value part stays.
  EXPECT_EQ(fw::FilterLines(fw::CalcData, S(" №42 ")), 4);
  EXPECT_EQ(fw::CalcData, (fw::StringList{Header(), title, Line("№4100<NS4>"), Line("№5100<VV8>")}));
}

// SplitKey12 cuts a text into three 4-byte parts padded with blanks. A double-byte character
// across a boundary is split in two, and its halves show as "?" once converted back to UTF-8.
TEST_F(CalcStoreTest, SplitKey12) {
  struct Case {
    const char* text;
    const char* a1;
    const char* a2;
    const char* a3;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"AB", "AB  ", "    ", "    "},
      {"ABCDEFGHIJKLMN", "ABCD", "EFGH", "IJKL"},
      {"ABC漢字", "ABC?", "?字 ", "    "},           // a kanji across byte 4
      {"ABCDEFG漢X", "ABCD", "EFG?", "?X  "},        // across byte 8
      {"ABCDEFGHIJK漢", "ABCD", "EFGH", "IJK "},     // byte 12: LeftStrJ leaves a blank
      {"漢字かな", "漢字", "かな", "    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string a1, a2, a3;
    fw::SplitKey12(S(c.text), a1, a2, a3);
    EXPECT_EQ(U(a1), c.a1);
    EXPECT_EQ(U(a2), c.a2);
    EXPECT_EQ(U(a3), c.a3);
  }
}

// Writing a hex value and reading it back gives the value in N and the written cell text, blanks
// included, in S.
TEST_F(CalcStoreTest, HH12ValuesRoundTrip) {
  fw::RecHH12 = {};
  fw::RecHH12.N[1] = 999999;
  fw::RecHH12.N[2] = 0;
  ASSERT_TRUE(fw::WriteRecHH12(fw::CalcData, 9101));
  fw::RecHH12 = {};
  fw::ReadRecHH12(fw::CalcData, 9101);
  EXPECT_EQ(fw::RecHH12.N[1], 999999);
  EXPECT_EQ(fw::RecHH12.S[1], "F423F");
  EXPECT_EQ(fw::RecHH12.N[2], 0);
  EXPECT_EQ(fw::RecHH12.S[2], "    0");
}

// GetVV8Value and GetWW8Value read cell n of a label's record. An absent label, or an index
// outside 1 to 8, gives 0; index 9 also puts the function's name in ErrorText.
TEST_F(CalcStoreTest, GetValuesAndResetKinds) {
  fw::CalcData.push_back(Line("№3100<VV8>", {{25, "     250     500    1000"}}));
  fw::CalcData.push_back(Line("№4100<WW8>", {{81, "      90"}}));
  EXPECT_EQ(fw::GetVV8Value(fw::CalcData, 3100, 3), 1000.0f);
  EXPECT_EQ(fw::GetWW8Value(fw::CalcData, 4100, 8), 90.0f);
  EXPECT_EQ(fw::GetVV8Value(fw::CalcData, 2100, 1), 0.0f);
  EXPECT_EQ(fw::GetVV8Value(fw::CalcData, 3100, 9), 0.0f);
  EXPECT_NE(U(fw::ErrorText).find("GetVV8Value"), std::string::npos);
  EXPECT_EQ(fw::GetWW8Value(fw::CalcData, 4100, 0), 0.0f);

  fw::RecHH24.N[1] = 5;
  fw::RecCHDA.S[1] = "A";
  fw::RecCHDC.S[2] = "B";
  fw::RecVV8.V[1] = 7;
  fw::RecADNM.Entry[4].S[1] = "C";
  // ResetRecordKind clears only a kind named exactly as in the layout table: "XYZ" and "VV" change
  // nothing.
  fw::ResetRecordKind("XYZ");
  fw::ResetRecordKind("VV");
  EXPECT_EQ(fw::RecVV8.V[1], 7.0f);
  // The name "HR24" clears RecHH24.
  fw::ResetRecordKind("HR24");
  EXPECT_EQ(fw::RecHH24.N[1], 0);
  // The name "CH" clears both RecCHDA and RecCHDC.
  fw::ResetRecordKind("CH");
  EXPECT_EQ(fw::RecCHDA.S[1], "");
  EXPECT_EQ(fw::RecCHDC.S[2], "");
  fw::ResetRecordKind("VV8");
  EXPECT_EQ(fw::RecVV8.V[1], 0.0f);
  fw::ResetRecordKind("ADNM");
  EXPECT_EQ(fw::RecADNM.Entry[4].S[1], "");
}

// Pads short lines with blanks to 88 bytes; a longer line is left whole, never cut.
TEST_F(CalcStoreTest, PadLinesTo88) {
  fw::StringList list = {"", "abc", std::string(100, 'x')};
  fw::PadLinesTo88(list);
  EXPECT_EQ(list[0], Blanks(88));
  EXPECT_EQ(list[1], "abc" + Blanks(85));
  EXPECT_EQ(list[2], std::string(100, 'x'));
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(CalcStoreTest, HeaderAndNewData) {
  // A path with a drive gives the program header with the time, and a bare name gives the name
  // itself.
  const fw::DateTime when{2024, 1, 2, 3, 4, 5};
  EXPECT_EQ(fw::MakeDataHeader("C:\\CAL\\HVS\\A.HVS", when),
            "---<<< HarvSim Ver.2.00 Input Data >>>--- 2024/01/02 03:04:05");
  EXPECT_EQ(fw::MakeDataHeader("A.HVS", when), "A.HVS");

  fw::DataState.Modified = 1;
  // Starts a new case: the store becomes one padded header line and a copy of it as the saved
  // state. Modified is cleared, and CurrentFileName is the file's name without its extension.
  fw::NewInputData(temp.Path("CASE.HVS"), fw::CalcData);
  ASSERT_EQ(fw::CalcData.size(), 1u);
  EXPECT_EQ(fw::CalcData[0].size(), 88u);
  EXPECT_EQ(fw::CalcData[0].rfind("---<<< HarvSim Ver.2.00 Input Data >>>--- 20", 0), 0u);
  EXPECT_EQ(fw::CalcDataSaved, fw::CalcData);
  EXPECT_EQ(fw::DataState.Modified, 0);
  EXPECT_EQ(fw::CurrentFileName, "CASE");

  // A header longer than 88 bytes (a path without a drive) is cut without splitting a character.
  fw::NewInputData(std::string(87, 'a') + S("表"), fw::CalcData);
  // 87 a's and the two-byte "表" make 89 bytes; cutting at 88 would split the character, so it is
  // dropped and replaced by a blank.
  EXPECT_EQ(fw::CalcData[0], std::string(87, 'a') + " ");
}

// A failed load changes nothing: not the store, the current file name or the loaded flag. It shows
// one warning naming the path.
TEST_F(CalcStoreTest, LoadingAMissingFileKeepsTheStore) {
  fw::CalcData.push_back(Line("№1000<SS1>", {{25, "keep"}}));
  const fw::StringList before = fw::CalcData;
  fw::CurrentFileName = "OLD.HVS";
  EXPECT_FALSE(fw::LoadInputData(temp.Path("MISSING.HVS"), fw::CalcData));
  EXPECT_EQ(fw::CalcData, before);
  EXPECT_EQ(fw::CurrentFileName, "OLD.HVS");
  EXPECT_FALSE(fw::CalcDataLoaded);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(U(ui.shown[0].text), "読込むファイル名が見つかりません。\r\r" + U(temp.Path("MISSING.HVS")));
  EXPECT_EQ(ui.shown[0].kind, platform::DialogKind::Warning);
}

// Records are written out of order and one is pushed short, so the save must sort the lines, pad
// them to 88 bytes and end each with CRLF.
TEST_F(CalcStoreTest, SaveSortsPadsAndLoadsBack) {
  fw::RecSS1.S[1] = S("表題");
  fw::RecVV8 = {};
  fw::RecVV8.V[1] = 3;
  ASSERT_TRUE(fw::WriteRecVV8(fw::CalcData, 5100, "1"));
  fw::CalcData.push_back(S("№4100<WW8>"));  // short: padded on saving
  ASSERT_TRUE(fw::WriteRecSS1(fw::CalcData, 1000));
  fw::RecNS4 = {};
  ASSERT_TRUE(fw::WriteRecNS4(fw::CalcData, 4100));
  fw::DataState.Modified = 1;

  const std::string path = temp.Path("CASE.HVS");
  // A successful save clears Modified, sets the loaded flag, keeps the file name with its
  // extension, and makes CalcDataSaved equal to the store.
  ASSERT_TRUE(fw::SaveInputData(path, fw::CalcData));
  EXPECT_TRUE(ui.shown.empty());  // the folder exists: no question
  EXPECT_EQ(fw::DataState.Modified, 0);
  EXPECT_TRUE(fw::CalcDataLoaded);
  EXPECT_EQ(fw::CurrentFileName, "CASE.HVS");
  EXPECT_EQ(fw::CalcDataSaved, fw::CalcData);

  // Expected order: 1000 SS1, 4100 NS4, 4100 WW8, 5100 VV8. NS4 comes before WW8 at the same
  // label. The empty NS4 writes four "  0" items; the short WW8 line gets 77 blanks after its 11
  // bytes.
  const std::string expected = Header() + "\r\n" + S("№1000<SS1> ") + Blanks(12) + S("表題") + Blanks(60) + "\r\n" +
                               S("№4100<NS4> ") + Blanks(12) + "  0" + Blanks(12) + "  0" + Blanks(12) + "  0" +
                               Blanks(12) + "  0" + Blanks(16) + "\r\n" + S("№4100<WW8>") + Blanks(77) + "\r\n" +
                               S("№5100<VV8> ") + Blanks(12) + "     3.0" + std::string(7, ' ') + "0" +
                               std::string(7, ' ') + "0" + std::string(7, ' ') + "0" + std::string(7, ' ') + "0" +
                               std::string(7, ' ') + "0" + std::string(7, ' ') + "0" + std::string(7, ' ') + "0\r\n";
  EXPECT_EQ(U(ReadBytes(path)), U(expected));

  fw::StringList loaded;
  ASSERT_TRUE(fw::LoadInputData(path, loaded));
  // The loaded copy equals CalcData, so saving left the store itself sorted and padded as in the
  // file.
  EXPECT_EQ(loaded, fw::CalcData);
}

TEST_F(CalcStoreTest, SaveChecksThePathAndTheFolder) {
  // A bare file name with no folder is refused before anything is written, with a message naming
  // it.
  EXPECT_FALSE(fw::SaveInputData("CASE.HVS", fw::CalcData));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(U(ui.shown[0].text), "保存するファイル名が正しくありません。\r\rCASE.HVS");

  // A missing folder: the user is asked; No ends the save.
  ui.shown.clear();
  const std::string path = temp.Path("新規/CASE.HVS");
  // The fake answers the one question with No: nothing is written, Modified stays 1, and a second
  // dialog reports that the folder was not made.
  ui.answers = {ModalResult::No};
  fw::DataState.Modified = 1;
  EXPECT_FALSE(fw::SaveInputData(path, fw::CalcData));
  EXPECT_FALSE(platform::FileExists(path));
  EXPECT_EQ(fw::DataState.Modified, 1);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_NE(U(ui.shown[0].text).find("を作成しますか？"), std::string::npos);
  EXPECT_EQ(U(ui.shown[1].text), "保存用のディレクトリが作成できませんでした。（保存中止）");

  // With Yes, the folder is made and the file saved; the question is the only dialog.
  ui.shown.clear();
  ui.answers = {ModalResult::Yes};
  EXPECT_TRUE(fw::SaveInputData(path, fw::CalcData));
  EXPECT_TRUE(platform::FileExists(path));
  EXPECT_EQ(ui.shown.size(), 1u);

  // Saving again into the existing folder asks nothing.
  ui.shown.clear();
  EXPECT_TRUE(fw::SaveInputData(path, fw::CalcData));
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CalcStoreTest, FailedWriteIsReported) {
  // The target name is taken by a folder: the rename of the written temporary file fails.
  const std::string path = temp.Path("TAKEN.HVS");
  // A folder with the target's name makes the final rename fail after the temporary file has been
  // written.
  ASSERT_TRUE(platform::MakeFolder(path));
  fw::DataState.Modified = 1;
  fw::CalcDataSaved.clear();
  // A failed save leaves Modified and CalcDataSaved as they were.
  EXPECT_FALSE(fw::SaveInputData(path, fw::CalcData));
  EXPECT_EQ(fw::DataState.Modified, 1);
  EXPECT_TRUE(fw::CalcDataSaved.empty());
  ASSERT_EQ(ui.shown.size(), 1u);
  // The cause in Japanese, no system text.
  EXPECT_EQ(U(ui.shown[0].text), "ファイルを保存できませんでした。（保存中止）\r\r" + U(path) + "\r\r同じ名前のフォルダがあります");
  EXPECT_TRUE(platform::FolderExists(path));
  std::vector<platform::FolderEntry> left;
  ASSERT_TRUE(platform::ListFolder(temp.inside(), left));
  // The one entry is the folder itself: the temporary file was removed.
  EXPECT_EQ(left.size(), 1u);  // no temporary file is left behind
}

// A file whose first line is a record, or an empty file, gets the program header put in front of
// it on loading.
TEST_F(CalcStoreTest, FileWithoutHeaderGetsOne) {
  const std::string path = temp.Path("NOHEAD.HVS");
  WriteBytes(path, Line("№1000<SS1>", {{25, "A"}}) + "\r\n");
  ASSERT_TRUE(fw::LoadInputData(path, fw::CalcData));
  ASSERT_EQ(fw::CalcData.size(), 2u);
  EXPECT_EQ(fw::CalcData[0].rfind("---<<< ", 0), 0u);
  fw::ReadRecSS1(fw::CalcData, 1000);
  EXPECT_EQ(fw::RecSS1.S[1], "A");

  WriteBytes(path, "");
  ASSERT_TRUE(fw::LoadInputData(path, fw::CalcData));
  ASSERT_EQ(fw::CalcData.size(), 1u);
  EXPECT_EQ(fw::CalcData[0].rfind("---<<< ", 0), 0u);
}

// A record longer than 88 bytes and a short last record both load. Readers read the first 88
// columns of each, and a save writes every line back whole.
TEST_F(CalcStoreTest, OverlongAndShortRecordsLoadAndSaveWhole) {
  const std::string good1 = Line("№1000<SS1>", {{25, "表題"}});
  const std::string good2 = Line("№2100<VV8>", {{25, "     120     100    0.90"}});
  // 88 bytes of record followed by 1912 bytes of '#', 2000 bytes in all.
  const std::string longRecord = Line("№3100<VV8>", {{25, "     250     500    1000"}}) + std::string(1912, '#');
  const std::string bytes = Header() + "\r\n" + good1 + "\r\n" + good2 + "\r\n" + longRecord + "\r\n" +
                            S("№5100<VV8>") + Blanks(13) + "   3.0\r\n";  // a short last record
  const std::string path = temp.Path("LONG.HVS");
  WriteBytes(path, bytes);
  ASSERT_TRUE(fw::LoadInputData(path, fw::CalcData));

  // Reading through both a reader and GetVV8Value, before and after the save, shows the extra
  // bytes disturb no cell.
  auto checkReadable = [] {
    fw::ReadRecSS1(fw::CalcData, 1000);
    EXPECT_EQ(U(fw::RecSS1.S[1]), "表題");
    EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 2100, 3), 0.9f);
    EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 3100, 3), 1000.0f);
    EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 5100, 1), 3.0f);
  };
  checkReadable();
  // Every reader copes with every line.
  for (size_t k = 0; k < static_cast<size_t>(RecordKind::Count); ++k) {
    // Labels from 1 up to the line count act as line indexes, so every kind's reader is run on
    // every line, the 2000-byte one included.
    for (int label = 1; label < static_cast<int>(fw::CalcData.size()); ++label) {
      fw::ReadRecord(fw::CalcData, label, static_cast<RecordKind>(k));
    }
  }

  const std::string saved = temp.Path("SAVED.HVS");
  ASSERT_TRUE(fw::SaveInputData(saved, fw::CalcData));
  fw::CalcData.clear();
  ASSERT_TRUE(fw::LoadInputData(saved, fw::CalcData));
  checkReadable();
  const std::string out = ReadBytes(saved);
  EXPECT_NE(out.find(good1), std::string::npos);
  EXPECT_NE(out.find(good2), std::string::npos);
  // The long record's 2000 bytes appear unchanged in the saved file.
  EXPECT_NE(out.find(longRecord), std::string::npos);
}

// A file cut off inside its last record, holding a real value beyond the range of a float, or
// holding a line that is not a record of a calculation file, is refused with a message naming
// the file; the store stays as it was.
TEST_F(CalcStoreTest, FileCutInsideARecordOrWithValuesBeyondNumbersIsRefused) {
  // The same VV8 record, whole or cut at 40 bytes, serves several cases.
  const std::string rec2100 = Line("№2100<VV8>", {{25, "     120     100    0.90"}});
  // The cases show the rules: a file that ends inside a record without its line end is refused,
  // and a short record with its line end loads. Only real cells are range-checked, so 1e300 in a
  // text record loads, and 3.4e38 stays within the float range. An unknown tag, damaged bytes or a
  // text that is not a header are refused; blank lines and an empty file load.
  ExpectLoads({
      {"last record cut without its line end", Header() + "\r\n" + rec2100.substr(0, 40),
       "ファイルが記録の途中で終わっています。（読込中止）"},
      {"header cut without its line end", Header().substr(0, 30), "ファイルが記録の途中で終わっています。（読込中止）"},
      {"a short last record with its line end", Header() + "\r\n" + rec2100.substr(0, 40) + "\r\n", ""},
      {"a whole last record without a line end", Header() + "\r\n" + rec2100, ""},
      {"a real cell of 1e300", Header() + "\r\n" + Line("№5100<VV8>", {{25, "     3.0   1e300"}}) + "\r\n",
       "値<1e300>（№5100<VV8>）が数値の範囲を超えています。（読込中止）"},
      {"a real cell of 1e39 in a record without a header", Line("№3100<NSV4>", {{57, "    1e39"}}) + "\r\n",
       "値<1e39>（№3100<NSV4>）が数値の範囲を超えています。（読込中止）"},
      {"3.4e38 still fits a float", Header() + "\r\n" + Line("№6100<VV8>", {{25, "  3.4e38"}}) + "\r\n", ""},
      {"1e300 in a text record", Header() + "\r\n" + Line("№1000<SS1>", {{25, "1e300"}}) + "\r\n", ""},
      {"a line of damaged bytes among the records",
       Header() + "\r\n" + rec2100 + "\r\n" + std::string("\x88\x01\xfe damaged") + "\r\n",
       "このファイルは計算ファイルの形式ではありません。（読込中止）"},
      {"a record of an unknown kind", Header() + "\r\n" + Line("№2100<QQ8>", {{25, "     120"}}) + "\r\n",
       "このファイルは計算ファイルの形式ではありません。（読込中止）"},
      {"a header without records that is not the program's", "some text\r\n",
       "このファイルは計算ファイルの形式ではありません。（読込中止）"},
      {"an empty file: an empty case", "", ""},
      {"blank lines among the records", Header() + "\r\n\r\n" + rec2100 + "\r\n   \r\n", ""},
  });
}

// A value no case can hold is refused on loading, naming the value and its record: a number
// outside the range screen 1 accepts for it, a number cell that is not a number, a record
// whose cells do not stand at their columns.
TEST_F(CalcStoreTest, ValuesNoCaseCanHoldAreRefused) {
  const std::string title = Line("№1000<SS1>", {{25, "表題"}});
  // Each case file is the header, the title and the one record under test, each followed by CRLF.
  const auto file = [&](const std::string& record) { return Header() + "\r\n" + title + "\r\n" + record + "\r\n"; };
  struct Case {
    const char* what;
    std::string record;
    std::string message;  // empty: loads
  };
  // An example from the 11-digit case: the 8-wide cells become "12345678", "901     " and "100
  // 0". The third, columns 41 to 48, is the one named. In HH12, the third 5-wide cell "-  64" is
  // named. A record with no range rule, such as 6100, loads a negative value.
  const Case cases[] = {
      {"a runoff coefficient of 5", Line("№2100<VV8>", {{25, "     120     100    5.00"}}),
       "値<5.00>（№2100<VV8>）が入力範囲 0 ～ 1 を超えています。"},
      {"a runoff coefficient of 1", Line("№2100<VV8>", {{25, "     120     100    1.00"}}), ""},
      {"a negative roof", Line("№2100<VV8>", {{25, "    -120"}}), "値<-120>（№2100<VV8>）が入力範囲 0 ～ 10000 を超えています。"},
      {"a negative tank", Line("№3100<VV8>", {{25, "    -250    -500   -1000"}}),
       "値<-250>（№3100<VV8>）が入力範囲 0 ～ 2499999.75 を超えています。"},
      {"the largest tanks, written whole", Line("№3100<VV8>", {{25, " 2500000 5000000 999999914999999"
                                                                        "19999998299999973999999649999995"}}), ""},
      {"a negative daily use", Line("№4100<VV8>", {{25, "     4.0       1     2.0    10.0     3.0     4.0       0   -1000"}}),
       "値<-1000>（№4100<VV8>）が負の値です。"},
      {"a negative sprinkling", Line("№4100<WW8>", {{25, "    -100"}}), "値<-100>（№4100<WW8>）が入力範囲 0 ～ 999999 を超えています。"},
      {"a negative month of use", Line("№9101<HH12>", {{25, "   64   64-  64"}}), "値<-  64>（№9101<HH12>）は数値ではありません。"},
      {"a snow temperature of 11", Line("№5100<VV8>", {{25, "    11.0     0.5"}}),
       "値<11.0>（№5100<VV8>）が入力範囲 0 ～ 10 を超えています。"},
      {"NaN", Line("№2100<VV8>", {{25, "     NaN"}}), "値<NaN>（№2100<VV8>）は数値ではありません。"},
      {"inf", Line("№5100<VV8>", {{25, "     3.0     inf"}}), "値<inf>（№5100<VV8>）は数値ではありません。"},
      {"abc in an integer cell", Line("№1100<NN8>", {{25, "     abc"}}), "値<abc>（№1100<NN8>）は数値ではありません。"},
      {"a hexadecimal cell that is not", Line("№9102<HH12>", {{25, "   6G"}}), "値<6G>（№9102<HH12>）は数値ではありません。"},
      // An 11-digit value pushes the cells after it out of their columns.
      {"an 11-digit value", Line("№2100<VV8>", {{25, "12345678901     100    0.90"}}),
       "値<100    0>（№2100<VV8>）は数値ではありません。"},
      {"a sign alone", Line("№2100<VV8>", {{25, "       -"}}), "値<->（№2100<VV8>）は数値ではありません。"},
      // A not-a-number anywhere is named before a value out of range.
      {"values out of range and not a number", Line("№2100<VV8>", {{25, "     120     100    5.00     x"}}),
       "値<x>（№2100<VV8>）は数値ではありません。"},
      {"a value of a record screen 1 does not write", Line("№6100<VV8>", {{25, "   -5.00"}}), ""},
      {"blank cells and exponents", Line("№2100<VV8>", {{25, "                 9.0e-1"}}), ""},
  };
  std::vector<LoadCase> loads;
  for (const Case& c : cases)
    loads.push_back({c.what, file(c.record), c.message.empty() ? std::string() : c.message + "（読込中止）"});
  ExpectLoads(loads);
}

// ---------------------------------------------------------------------------------------------
// The shipped calculation files

// The repository: from the test environment, else from where this file was compiled.
std::filesystem::path RepoDir() {
  // A source folder given by the test environment is used only if it holds data/tree.
  const std::filesystem::path env = testsupport::SourceDir();
  if (std::filesystem::exists(env / "data" / "tree")) return env;
  // This file sits at tests/framework in the repository, so three parents up is the repository
  // root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Lists every regular file under data/tree whose extension is .HVS in any case, sorted so the
// order is the same on each run. A missing tree gives an empty list.
std::vector<std::filesystem::path> ShippedCases() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path tree = RepoDir() / "data" / "tree";
  if (!std::filesystem::exists(tree)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tree)) {
    // The extension is upper-cased byte by byte, so ".hvs" and ".Hvs" match too.
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && ext == ".HVS") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Converts a native path into the form the platform file functions take.
std::string Inside(const std::filesystem::path& native) { return platform::ToInsidePath(native.string()).value(); }

std::string SamplePath(const char* name) {
  return Inside(RepoDir() / "data" / "tree" / "CAL" / "HVS" / name);
}

// The mask a writer needs to reproduce the decimals just read.
std::string MaskFromDecimals(int count) {
  std::string mask;
  // Turns RecDecimals[1..count] into one digit per cell: decimals 2, 0 and 1 give "201".
  for (int i = 1; i <= count; ++i) mask += static_cast<char>('0' + fw::RecDecimals[static_cast<size_t>(i)]);
  return mask;
}

// Each record of each shipped file is read and written back over a copy of the store. The copy
// must come out identical, so the writers reproduce the shipped bytes and the readers lose
// nothing.
TEST_F(CalcStoreTest, EveryShippedCaseLoadsAndIsWhatTheWritersWrite) {
  const auto files = ShippedCases();
  ASSERT_GE(files.size(), 2u);
  // One read-then-write routine per tag found in the shipped files. The real kinds pass a mask
  // built from the decimals just read, so each value keeps its written form.
  const std::map<std::string, std::function<bool(fw::StringList&, int)>> rewrite = {
      {"<SS1>", [](fw::StringList& l, int n) { fw::ReadRecSS1(l, n); return fw::WriteRecSS1(l, n); }},
      {"<SS4>", [](fw::StringList& l, int n) { fw::ReadRecSS4(l, n); return fw::WriteRecSS4(l, n); }},
      {"<NN8>", [](fw::StringList& l, int n) { fw::ReadRecNN8(l, n); return fw::WriteRecNN8(l, n); }},
      {"<HH12>", [](fw::StringList& l, int n) { fw::ReadRecHH12(l, n); return fw::WriteRecHH12(l, n); }},
      {"<NS4>", [](fw::StringList& l, int n) { fw::ReadRecNS4(l, n); return fw::WriteRecNS4(l, n); }},
      {"<VV8>", [](fw::StringList& l, int n) { fw::ReadRecVV8(l, n); return fw::WriteRecVV8(l, n, MaskFromDecimals(8)); }},
      {"<WW8>", [](fw::StringList& l, int n) { fw::ReadRecWW8(l, n); return fw::WriteRecWW8(l, n, MaskFromDecimals(8)); }},
      {"<NSV4>", [](fw::StringList& l, int n) { fw::ReadRecNSV4(l, n); return fw::WriteRecNSV4(l, n, MaskFromDecimals(4)); }},
      {"<NSV6>", [](fw::StringList& l, int n) { fw::ReadRecNSV6(l, n); return fw::WriteRecNSV6(l, n, MaskFromDecimals(6)); }},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    fw::CalcData.clear();
    ASSERT_TRUE(fw::LoadInputData(Inside(file), fw::CalcData));
    ASSERT_GE(fw::CalcData.size(), 2u);
    EXPECT_EQ(fw::CalcData[0].rfind("---<<< HarvSim Ver.2.00 Input Data >>>--- ", 0), 0u);
    EXPECT_TRUE(fw::LabelExists(fw::CalcData, S("№1000<SS1>")));
    for (size_t i = 1; i < fw::CalcData.size(); ++i) {
      const std::string line = fw::CalcData[i];
      SCOPED_TRACE(U(line));
      ASSERT_EQ(line.size(), 88u);
      ASSERT_EQ(line.substr(0, 2), S("№"));
      // Every shipped label must be "№" followed by four digits, read from bytes 2 to 5.
      const int label = std::stoi(line.substr(2, 4));
      // Takes the tag from index 6 through its '>': with '>' at index 10, the length is 10 − 5 =
      // 5, as in "<VV8>".
      const std::string tag = line.substr(6, line.find('>', 6) - 5);
      ASSERT_TRUE(rewrite.count(tag)) << tag;
      // The routine works on a copy, so each record is checked against the store as loaded.
      fw::StringList copy = fw::CalcData;
      ASSERT_TRUE(rewrite.at(tag)(copy, label));
      EXPECT_EQ(copy, fw::CalcData);
    }
  }
}

// Load, save, load and save again must each give the original bytes, which shows the samples are
// already sorted, padded and CRLF-ended.
TEST_F(CalcStoreTest, SamplesSaveLoadSaveByteIdentical) {
  for (const char* name : {"TEST_HVS.HVS", "SAMPLE_FACILITY.HVS"}) {
    SCOPED_TRACE(name);
    const std::string original = ReadBytes(SamplePath(name));
    ASSERT_FALSE(original.empty());
    ASSERT_TRUE(fw::LoadInputData(SamplePath(name), fw::CalcData));
    const std::string first = temp.Path(std::string("1_") + name);
    const std::string second = temp.Path(std::string("2_") + name);
    ASSERT_TRUE(fw::SaveInputData(first, fw::CalcData));
    fw::CalcData.clear();
    ASSERT_TRUE(fw::LoadInputData(first, fw::CalcData));
    ASSERT_TRUE(fw::SaveInputData(second, fw::CalcData));
    EXPECT_EQ(ReadBytes(first), original);
    EXPECT_EQ(ReadBytes(second), original);
  }
}

// The house sample is a complete case at the default station.
TEST_F(CalcStoreTest, HouseSampleContents) {
  ASSERT_TRUE(fw::LoadInputData(SamplePath("TEST_HVS.HVS"), fw::CalcData));
  EXPECT_EQ(fw::CurrentFileName, "TEST_HVS.HVS");
  for (const char* key : {"№1000<SS1>", "№1100<SS4>", "№1100<NN8>", "№2100<VV8>", "№3100<VV8>", "№4100<NS4>",
                          "№4100<SS4>", "№4100<VV8>", "№4100<WW8>", "№5100<VV8>", "№9101<HH12>", "№9102<HH12>",
                          "№9103<HH12>"}) {
    EXPECT_TRUE(fw::LabelExists(fw::CalcData, S(key))) << key;
  }
  // No record in the house sample has the label "№42".
  EXPECT_FALSE(fw::LabelExists(fw::CalcData, S("№42")));
  fw::ReadRecSS4(fw::CalcData, 1100);
  EXPECT_EQ(U(fw::RecSS4.S[1]), "静岡県");
  EXPECT_EQ(U(fw::RecSS4.S[3]), "浜松");
  fw::ReadRecNS4(fw::CalcData, 4100);
  EXPECT_EQ(fw::RecNS4.N[1], 1);
  // Daily toilet use = (large uses x litres + small uses x litres) x persons x households.
  const float toilet = (fw::GetVV8Value(fw::CalcData, 4100, 3) * fw::GetVV8Value(fw::CalcData, 4100, 4) +
                        fw::GetVV8Value(fw::CalcData, 4100, 5) * fw::GetVV8Value(fw::CalcData, 4100, 6)) *
                       fw::GetVV8Value(fw::CalcData, 4100, 1) * fw::GetVV8Value(fw::CalcData, 4100, 2);
  // The eighth cell of 4100's VV8 record must equal the product worked out from its cells 1 to 6.
  EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 4100, 8), toilet);
  for (int n = 1; n <= 8; ++n) {
    const float factors[] = {0.25f, 0.5f, 1, 1.5f, 2, 3, 4, 5};
    // The eight cells of 3100 are the third cell times the factors from 0.25 to 5: the third
    // cell's factor is 1.
    EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 3100, n), fw::GetVV8Value(fw::CalcData, 3100, 3) * factors[n - 1]);
  }
  // The eighth cell of 4100's WW8 record is the sum of its first three cells.
  EXPECT_FLOAT_EQ(fw::GetWW8Value(fw::CalcData, 4100, 8), fw::GetWW8Value(fw::CalcData, 4100, 1) +
                                                              fw::GetWW8Value(fw::CalcData, 4100, 2) +
                                                              fw::GetWW8Value(fw::CalcData, 4100, 3));
}

// The facility sample keeps toilet detail rows at labels 4201 to 4208, skipping the labels that
// are absent. Each row's fourth real is the product of its first three. The rows are summed into
// 4200's fourth or eighth VV8 cell, according to the row's first attribute.
TEST_F(CalcStoreTest, FacilitySampleHasToiletDetail) {
  ASSERT_TRUE(fw::LoadInputData(SamplePath("SAMPLE_FACILITY.HVS"), fw::CalcData));
  fw::ReadRecNS4(fw::CalcData, 4100);
  EXPECT_EQ(fw::RecNS4.N[1], 3);
  EXPECT_TRUE(fw::LabelExists(fw::CalcData, S("№4200<NSV6>")));
  float large = 0, small = 0;
  int rows = 0;
  for (int label = 4201; label <= 4208; ++label) {
    fw::ReadRecNSV4(fw::CalcData, label);
    if (!fw::LineFound) continue;
    ++rows;
    // An exact product is expected, as the writers store it with enough digits to read back equal.
    EXPECT_FLOAT_EQ(fw::RecNSV4.V[4], fw::RecNSV4.V[1] * fw::RecNSV4.V[2] * fw::RecNSV4.V[3]);
    (fw::RecNSV4.AttrNo[1] == 1 ? large : small) += fw::RecNSV4.V[4];
  }
  EXPECT_GE(rows, 2);
  EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 4200, 4), large);
  EXPECT_FLOAT_EQ(fw::GetVV8Value(fw::CalcData, 4200, 8), small);
  // The last GetVV8Value call left 4200's record in RecVV8, so its third attribute is checked
  // against the row count.
  EXPECT_EQ(fw::RecVV8.AttrNo[3], rows);
}

// The location block names rows of the installed station tables (built from the weather
// observations; skipped where they were not built).
TEST_F(CalcStoreTest, SampleLocationMatchesTheStationTables) {
  // The installed tree beside the test executable.
  const std::string wcd = platform::ExecutableFolder() + "WCD\\";
  // Needs the tables installed beside the test program, and is skipped when they are absent.
  if (!platform::FileExists(wcd + "JPN_WPNT.DAT")) GTEST_SKIP() << "station tables not built";
  for (const char* name : {"TEST_HVS.HVS", "SAMPLE_FACILITY.HVS"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fw::LoadInputData(SamplePath(name), fw::CalcData));
    // NN8 at 1100 holds the numbers that SS4 at 1100 names: N[1] and N[2] match the first two SS4
    // attributes, and N[3] is a station row.
    fw::ReadRecNN8(fw::CalcData, 1100);
    const int64_t pref = fw::RecNN8.N[1], city = fw::RecNN8.N[2], station = fw::RecNN8.N[3];
    fw::ReadRecSS4(fw::CalcData, 1100);
    const fw::TRecordKindBuffer place = fw::RecSS4;
    EXPECT_EQ(place.AttrNo[1], pref);
    EXPECT_EQ(place.AttrNo[2], city);

    ASSERT_TRUE(fw::DataLoad(wcd + "JPN_STAT.DAT"));
    // The row of the area table at the NN8 number. Its cells 3 and 5 give the first city line and
    // the first station row of that area.
    const auto& area = fw::TableBuffer.TableCells[static_cast<size_t>(pref)];
    EXPECT_EQ(U(area[1]), U(place.S[1]));
    EXPECT_EQ(area[2], "SZ");
    const int firstCity = std::stoi(area[3]);
    const int firstStation = std::stoi(area[5]);
    // The third attribute counts from the area's first station: with a first station of 40 and a
    // station of 42, it is 3.
    EXPECT_EQ(place.AttrNo[3], station - firstStation + 1);

    ASSERT_TRUE(fw::DataLoad(wcd + "JPN_WPNT.DAT"));
    const auto& row = fw::TableBuffer.TableCells[static_cast<size_t>(station)];
    EXPECT_EQ(row[1], "HAMAMATSU");
    EXPECT_EQ(row[10], "50456");
    EXPECT_EQ(U(row[11]), U(place.S[3]));

    fw::StringList cities;
    ASSERT_TRUE(platform::ReadTextLines(wcd + "JPN_CITY.DAT", cities));
    // ReadTextLines gives 0-based lines, and the city number counts from 1 at the area's first
    // city line. With a first city of 5 and a city of 1, this is index 4, the fifth line.
    const std::string& cityLine = cities.at(static_cast<size_t>(firstCity + city - 2));
    EXPECT_EQ(U(fw::TrimBoth(cityLine.substr(0, 20))), U(place.S[2]));
    // Bytes 76 to 83 of a city line, columns 77 to 84, hold the station row of that city.
    EXPECT_EQ(std::stoi(cityLine.substr(76, 8)), station);
  }
}

}  // namespace
