// Colour numbers, the drawing primitives (on a tracing device context) and the metafile fixes.
#include <gtest/gtest.h>

#include "framework/appinit.h"
#include "framework/drawing.h"
#include "framework/folders.h"
#include "platform/dc_trace.h"
#include "platform/emf.h"
#include "platform/emf_recorder.h"
#include "platform/files.h"
#include "support/test_support.h"

using namespace fw;
using platform::Point;
using testsupport::S;

namespace {

// A colour file whose entry i is `value(i)`, with `lines` lines.
std::string WriteColorFile(const testsupport::TempFolder& tmp, const std::string& name, int lines,
                           uint32_t (*value)(int)) {
  std::vector<std::string> text;
  for (int i = 0; i < lines; ++i) {
    char buf[64];
    // Each line is the index right-aligned in five columns, a '$' and six upper-case hex digits,
    // then a trailing word; for i = 3 with Ramp that starts "    3 $030303".
    std::snprintf(buf, sizeof buf, "%5d $%06X", i, value(i));
    text.push_back(buf + S(" 色"));
  }
  std::string path = tmp.Path(name);
  // EXPECT rather than ASSERT because the helper returns a value, so a failed write is recorded
  // but the path is still returned.
  EXPECT_TRUE(platform::WriteTextLinesAtomic(path, text));
  return path;
}

// Repeats i in all three bytes: 3 gives 0x030303, 255 gives 0xFFFFFF, which makes a table entry
// easy to tell by its index.
uint32_t Ramp(int i) { return static_cast<uint32_t>(i * 0x010101); }
// Puts i only in the third byte, so entry 2 is 0x020000 and cannot be mistaken for the Ramp value
// 0x020202.
uint32_t Blue(int i) { return static_cast<uint32_t>(0x010000 * i); }

class ColorTest : public ::testing::Test {
 protected:
  // Palette, LoadedColorFile and ColorFileName are globals, so each test starts from an empty
  // palette with nothing loaded and gets the file name back afterwards.
  void SetUp() override {
    Palette.fill(0);
    LoadedColorFile.clear();
    savedName_ = ColorFileName;
  }
  void TearDown() override {
    ColorFileName = savedName_;
    Palette.fill(0);
    LoadedColorFile.clear();
  }
  testsupport::TempFolder tmp_;
  std::string savedName_;
};

}  // namespace

TEST_F(ColorTest, ColourNumbersFollowTheTable) {
  ColorFileName = WriteColorFile(tmp_, "ramp.COL", 256, Ramp);
  struct Case {
    int n;
    uint32_t colour;
  };
  // As the expectations read, 0..255 index the table, -1..-15 index it by magnitude, -16, -17 and
  // -21 are system colours, other negatives down to -254 give the button face, and 256 upward or
  // -255 come back unchanged as the number itself.
  const Case cases[] = {
      {0, 0},
      {3, 0x030303},
      {255, 0xFFFFFF},
      {-3, 0x030303},
      {-15, 0x0F0F0F},
      {-16, platform::SystemColor(platform::COLOR_BTNFACE)},
      {-17, platform::SystemColor(platform::COLOR_BACKGROUND)},
      {-21, platform::SystemColor(platform::COLOR_WINDOW)},
      {-99, platform::SystemColor(platform::COLOR_BTNFACE)},
      {-254, platform::SystemColor(platform::COLOR_BTNFACE)},
      {256, 256},
      {0x123456, 0x123456},
      {-255, static_cast<uint32_t>(-255)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorOf(c.n), c.colour) << c.n;
  // The flag picks which of the two colour numbers goes through the table.
  EXPECT_EQ(ColorIf(true, 3, 4), 0x030303u);
  EXPECT_EQ(ColorIf(false, 3, 4), 0x040404u);
  EXPECT_EQ(RedUnless(false), 0x0000FFu);
  EXPECT_EQ(BlueUnless(false), 0xFF0000u);
  EXPECT_EQ(RedUnless(true), 0u);
}

TEST_F(ColorTest, PaletteIsReadAgainOnlyWhenTheFileNameChanges) {
  ColorFileName = WriteColorFile(tmp_, "ramp.COL", 256, Ramp);
  EXPECT_EQ(ColorOf(2), 0x020202u);
  // The name still equals the loaded one, so the new contents are not seen and entry 2 stays
  // 0x020202.
  WriteColorFile(tmp_, "ramp.COL", 256, Blue);  // same name: not read again
  EXPECT_EQ(ColorOf(2), 0x020202u);
  ColorFileName = WriteColorFile(tmp_, "blue.COL", 256, Blue);
  EXPECT_EQ(ColorOf(2), 0x020000u);
  ColorFileName = tmp_.Path("missing.COL");  // a missing file keeps the palette
  EXPECT_EQ(ColorOf(2), 0x020000u);
}

// A colour file that does not read changes no entry: the palette is the standard file's (or,
// without one, stays as it was), and the file is not read again on every call.
TEST_F(ColorTest, ColourFileThatDoesNotReadGivesTheStandardPalette) {
  // The standard file is looked up in ColorDir, so it is pointed at the temporary folder and put
  // back at the end.
  const std::string savedDir = ColorDir;
  ColorDir = tmp_.inside();
  // The standard palette is the Ramp file, so a fallback shows as ColorOf(9) == 0x090909.
  WriteColorFile(tmp_, kStandardColorFile, 256, Ramp);
  std::vector<std::string> notHex(256, "    0 $0000FF");
  notHex[7] = "    7 $GGGGGG";
  std::vector<std::string> negative(256, "    0 $0000FF");
  negative[3] = "    3 -000001";
  // Too few lines, no lines, a non-hex digit, a missing value and a value without '$' each make
  // the file fail to read.
  const struct {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"short.COL", std::vector<std::string>(10, "    0 $0000FF")},
      {"empty.COL", {}},
      {"nothex.COL", notHex},
      {"blank.COL", std::vector<std::string>(256, "    0")},
      {"negative.COL", negative},
  };
  for (const auto& c : cases) {
    // Clearing first means the Ramp values can only come from the standard file.
    Palette.fill(0);
    ColorFileName = tmp_.Path(c.name);
    ASSERT_TRUE(platform::WriteTextLinesAtomic(ColorFileName, c.lines));
    EXPECT_EQ(LoadPalette(), PaletteRead::Standard) << c.name;
    EXPECT_EQ(ColorOf(9), 0x090909u) << c.name;
    EXPECT_EQ(ColorOf(255), 0xFFFFFFu) << c.name;
    // The failed name is still recorded as loaded, which stops ColorOf from reading it again on
    // every call.
    EXPECT_EQ(LoadedColorFile, ColorFileName) << c.name;
  }
  // Decimal values read as well.
  ColorFileName = tmp_.Path("decimal.COL");
  // Every entry is decimal 255, so ColorOf(9) reads back as 255.
  ASSERT_TRUE(platform::WriteTextLinesAtomic(ColorFileName, std::vector<std::string>(256, "    0   255")));
  EXPECT_EQ(LoadPalette(), PaletteRead::Read);
  EXPECT_EQ(ColorOf(9), 255u);
  // Without a standard file the palette stays as it was.
  ASSERT_TRUE(platform::RemoveFile(tmp_.Path(kStandardColorFile)));
  ColorFileName = tmp_.Path("short.COL");
  // With no standard file the palette keeps the decimal file's 255.
  EXPECT_EQ(LoadPalette(), PaletteRead::Kept);
  EXPECT_EQ(ColorOf(9), 255u);
  ColorDir = savedDir;
}

namespace {

// TraceDc logs each call as text, which Has searches, and tracks the current state; the canvas
// draws through it.
class PrimitiveTest : public ::testing::Test {
 protected:
  platform::TraceDc dc;
  platform::Canvas canvas{dc};
};

}  // namespace

TEST_F(PrimitiveTest, InvertingColourKeepsThePenInvertingForLaterLines) {
  // Colour -99 turns on the inverting mode; the box is drawn as a closed five-point polyline back
  // to (10,20).
  DrawBox(canvas, 10, 20, -99, 50, 60);
  DrawLine(canvas, 0, 0, 5, 5);
  DrawColorLine(canvas, 1, 1, 0x100, 9, 9);  // a colour does not end the inverting mode
  EXPECT_TRUE(dc.Has("Polyline 10,20 10,60 50,60 50,20 10,20"));
  EXPECT_TRUE(dc.Has("SetROP2 6"));
  EXPECT_FALSE(dc.Has("SetROP2 13"));
  EXPECT_EQ(dc.State().rop2, platform::R2_NOT);
  EXPECT_TRUE(dc.Has("LineTo 5,5"));
  EXPECT_TRUE(dc.Has("LineTo 9,9"));
}

TEST_F(PrimitiveTest, NegativePositionsDrawNothing) {
  // Each call has one negative coordinate, so none of them may reach the device.
  TextOutClear(canvas, -1, 5, "A", 9, 0);
  TextOutSolid(canvas, 5, -1, "A", 9, 0);
  TextOutCentered(canvas, -1, 5, "A", 9, 0);
  TextOutRotated(canvas, 5, -1, "A", 12, 0, 90);
  DrawArc(canvas, -1, 5, 0, 10);
  EXPECT_FALSE(dc.Has("ExtTextOut"));
  EXPECT_FALSE(dc.Has("Arc"));
}

TEST_F(PrimitiveTest, TextPrimitivesSetBackgroundFontAndColour) {
  TextOutClear(canvas, 10, 10, "AB", 12, 0x00FF00);
  EXPECT_EQ(dc.State().bkMode, platform::TRANSPARENT);
  EXPECT_EQ(dc.State().textColor, 0x00FF00u);
  EXPECT_EQ(dc.State().font.height, -16);  // 12 points at 96 dpi
  EXPECT_TRUE(dc.Has("ExtTextOut 10,10 \"AB\""));
  TextOutSolid(canvas, 10, 30, "AB", 12, 0);
  EXPECT_EQ(dc.State().bkMode, platform::OPAQUE);
  dc.log.clear();
  TextOutCentered(canvas, 100, 100, "ABCD", 12, 0);  // 4 x 8 wide, 16 high with the estimate
  // Width 4 × 8 = 32 and height 16 put the corner at 100 − 16 = 84 and 100 − 8 = 92.
  EXPECT_TRUE(dc.Has("ExtTextOut 84,92 \"ABCD\"")) << testing::PrintToString(dc.log);
  TextOutRotated(canvas, 40, 50, S("降水量"), 14, 0, 90);
  // Escapement is in tenths of a degree, so 90 becomes 900; the rotated height 14 is passed as
  // given rather than converted from points.
  EXPECT_EQ(dc.State().font.escapement, 900);
  EXPECT_EQ(dc.State().font.height, 14);
  EXPECT_EQ(dc.State().font.faceName, S("ＭＳ ゴシック"));
  EXPECT_EQ(dc.State().font.charSet, platform::SHIFTJIS_CHARSET);
}

TEST_F(PrimitiveTest, ArcGeometryAndFullCircle) {
  // Centre (100,80) and radius 20 give the box 80,60,120,100; start and end are both (120,80), so
  // the whole circle is drawn, with a null brush so it is not filled.
  DrawArc(canvas, 100, 80, 0x100, 20);
  EXPECT_TRUE(dc.Has("Arc 80,60,120,100 120,80,120,80"));
  EXPECT_EQ(dc.State().brush.style, platform::BS_NULL);
  EXPECT_EQ(ArcGeometry.box.right, 120);
  EXPECT_EQ(ArcGeometry.start.x, 120);
  struct Case {
    int angle;
    Point p;
  };
  // The points lie on the bounding square, not the circle: at 30° x stays on the right edge 120
  // and y = 80 − 20·tan 30° ≈ 68.5, given as 68; at 120° y is on the top edge 60 and x ≈ 88.
  const Case cases[] = {{0, {120, 80}},  {30, {120, 68}}, {45, {120, 60}}, {90, {100, 60}}, {120, {88, 60}},
                        {180, {80, 80}}, {200, {80, 87}}, {270, {100, 100}}, {300, {112, 100}}, {360, {120, 80}}};
  for (const Case& c : cases) {
    Point p = ArcPoint(100, 80, 20, c.angle);
    EXPECT_EQ(p.x, c.p.x) << c.angle;
    EXPECT_EQ(p.y, c.p.y) << c.angle;
  }
}

TEST_F(PrimitiveTest, BrushStylesByIndex) {
  // Index 0 and 8 are solid, 1 is hollow, and 2 to 7 are hatched with hatch style index − 2.
  const uint32_t styles[] = {platform::BS_SOLID, platform::BS_NULL, platform::BS_HATCHED, platform::BS_HATCHED,
                             platform::BS_HATCHED, platform::BS_HATCHED, platform::BS_HATCHED, platform::BS_HATCHED,
                             platform::BS_SOLID};
  for (int i = 0; i <= 8; ++i) {
    FillBox(canvas, 0, 0, 0x100, i, 10, 10);
    EXPECT_EQ(dc.State().brush.style, styles[i]) << i;
    if (i >= 2 && i <= 7) {
      EXPECT_EQ(dc.State().brush.hatch, static_cast<uint32_t>(i - 2));
    }
  }
  EXPECT_TRUE(dc.Has("PatBlt 0,0,10,10"));
  SetCanvasFont(canvas, S("ＭＳ 明朝"), 10, platform::fsBold);
  // The font only reaches the device state once realized; 10 points at 96 dpi gives height −13.
  canvas.RealizeFont();
  EXPECT_EQ(dc.State().font.weight, platform::FW_BOLD);
  EXPECT_EQ(dc.State().font.height, -13);
}

TEST_F(PrimitiveTest, FixMetafileFontWidthGivesTheFontAWidthOnce) {
  canvas.Font().SetHeight(-12);
  FixMetafileFontWidth(canvas);
  canvas.RealizeFont();
  // The built-in measure: average width 6, height 12.
  EXPECT_EQ(dc.State().font.width, 6);
  auto lf = canvas.Font().GetLogFont();
  lf.width = 4;
  canvas.Font().SetLogFont(lf);
  // A width already set is left alone, so a second call does not overwrite the 4.
  FixMetafileFontWidth(canvas);
  EXPECT_EQ(canvas.Font().GetLogFont().width, 4);
}

TEST(RescaleMetafile, NinetySixToSixHundredDpi) {
  platform::EmfRecorder rec(700, 210);
  rec.Rectangle(10, 10, 100, 100);
  std::string emf = rec.Finish();
  const std::string before = emf;
  // The recorder drew at 96 dpi; 600 dpi scales the frame by 600/96.
  ASSERT_TRUE(RescaleMetafile(emf, 600, 600));
  auto h = platform::emf::ReadHeader(emf);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->device, (platform::Size{1920, 1440}));
  // Frame is in hundredths of a millimetre: 700 / 600 × 2540 ≈ 2963 and 210 / 600 × 2540 = 889.
  EXPECT_EQ(h->frame, (platform::Rect{0, 0, 2963, 889}));  // 700 x 210 pixels at 600 dpi
  // Device 1920 × 1440 at 600 dpi is 81.28 × 60.96 mm, stored as whole millimetres 81 and 61 and
  // as micrometres.
  EXPECT_EQ(h->millimeters, (platform::Size{81, 61}));
  EXPECT_EQ(h->micrometers, (platform::Size{81280, 60960}));
  EXPECT_EQ(emf.size(), before.size());
  EXPECT_EQ(emf.substr(h->recordSize), before.substr(h->recordSize));  // the records are copied unchanged
  // 0 is the screen's resolution: the reference sizes, the frame rounded to the nearest.
  std::string screen = before;
  ASSERT_TRUE(RescaleMetafile(screen, 0, 0));
  auto s = platform::emf::ReadHeader(screen);
  // At 96 dpi, 700 / 96 × 2540 ≈ 18520.8 rounds to 18521, and 210 / 96 × 2540 ≈ 5556.25 rounds to
  // 5556.
  EXPECT_EQ(s->frame, (platform::Rect{0, 0, 18521, 5556}));
  EXPECT_EQ(s->millimeters, (platform::Size{508, 381}));
  EXPECT_EQ(platform::emf::FrameSizePixels(*s), (platform::Size{700, 210}));

  std::string garbage = "not a metafile";
  // Input without a metafile header is refused and left exactly as it was.
  EXPECT_FALSE(RescaleMetafile(garbage, 600, 600));
  EXPECT_EQ(garbage, "not a metafile");
}
