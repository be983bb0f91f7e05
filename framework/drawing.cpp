// Drawing primitives, colour numbers and metafile fixes.
#include "framework/drawing.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "framework/appinit.h"
#include "framework/convert.h"
#include "framework/folders.h"
#include "platform/cp932.h"
#include "platform/emf.h"
#include "platform/files.h"

namespace fw {

using namespace platform;

// Entry n holds the colour value for colour numbers n and -n; it starts all zero and each entry is
// replaced only when a whole colour file reads.
std::array<uint32_t, 256> Palette{};
// The colour file name LoadPalette last tried, whether or not it read; ColorOf compares
// ColorFileName with it to decide whether to read again.
std::string LoadedColorFile;
// Written by every DrawArc call that passes its negative-centre check, so it describes the last
// arc drawn.
TPointMOVE ArcGeometry;

namespace {

// One colour value of a palette line (its characters 7 to 13): "$" and hexadecimal digits, or
// decimal digits, blanks around them, a value within 0 to FFFFFF.
bool ReadColourValue(const std::string& line, uint32_t& value) {
  // substr(6, 7) takes characters 7 to 13; a line of six characters or fewer gives an empty field,
  // which the size check below rejects.
  const std::string field = TrimBoth(line.size() > 6 ? line.substr(6, 7) : std::string());
  const bool hex = !field.empty() && field[0] == '$';
  const size_t from = hex ? 1 : 0;
  // A field that is only "$", or empty, has no digits to read.
  if (field.size() <= from) return false;
  for (size_t i = from; i < field.size(); ++i) {
    const auto ch = static_cast<unsigned char>(field[i]);
    // The digit check also rejects a sign, so "-5" fails here before any conversion.
    if (hex ? !std::isxdigit(ch) : !std::isdigit(ch)) return false;
  }
  const int64_t v = TextToInt(field);
  // With seven characters at most, "$FFFFFFF" still passes the digit test, and only this range
  // check rejects it.
  if (v < 0 || v > 0xFFFFFF) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// The 256 entries of a colour file into `palette`; false (palette unchanged) when the file is
// missing, has fewer than 256 lines or a line whose value does not read.
bool ReadPaletteFile(const std::string& path, std::array<uint32_t, 256>& palette) {
  std::vector<std::string> lines;
  if (!FileExists(path) || !ReadTextLines(path, lines) || lines.size() < palette.size()) return false;
  // Values go into a local array first, so a bad line at entry 200 leaves every entry of the
  // caller's palette as it was. Lines after the 256th are ignored.
  std::array<uint32_t, 256> read{};
  for (size_t i = 0; i < read.size(); ++i) {
    if (!ReadColourValue(lines[i], read[i])) return false;
  }
  palette = read;
  return true;
}

void LoadPaletteIfChanged() {
  // An empty ColorFileName never triggers a read, and the same name is never read twice, even
  // after a failed read.
  if (!ColorFileName.empty() && ColorFileName != LoadedColorFile) LoadPalette();
}

// Pen colour by number, or the inverting mode for -99.
void PenColorOrInvert(Canvas& c, int colour) {
  // R2_NOT stays set on the pen; a later coloured call only changes the colour, not the mode.
  if (colour == -99) {
    c.Pen().SetMode(R2_NOT);
  } else {
    c.Pen().SetColor(ColorOf(colour));
  }
}

}  // namespace

PaletteRead LoadPalette() {
  // The name is recorded before reading, so a file that fails still counts as tried and ColorOf
  // does not retry it on every call.
  LoadedColorFile = ColorFileName;
  if (ReadPaletteFile(ColorFileName, Palette)) return PaletteRead::Read;
  return ReadPaletteFile(ColorDir + J(kStandardColorFile), Palette) ? PaletteRead::Standard : PaletteRead::Kept;
}

// Examples: 5 and -5 both give Palette[5]; -17 and -21 are tested before the -254..-16 range, so
// -16 and -18 give the button face; 256 comes back as the value 256.
uint32_t ColorOf(int n) {
  LoadPaletteIfChanged();
  if (n >= 0 && n <= 255) return Palette[n];
  if (n >= -15 && n <= -1) return Palette[-n];
  if (n == -17) return SystemColor(COLOR_BACKGROUND);
  if (n == -21) return SystemColor(COLOR_WINDOW);
  if (n >= -254 && n <= -16) return SystemColor(COLOR_BTNFACE);
  return static_cast<uint32_t>(n);
}

uint32_t ColorIf(bool flag, int a, int b) { return ColorOf(flag ? a : b); }
uint32_t RedUnless(bool flag) { return flag ? 0 : 0x0000FF; }
uint32_t BlueUnless(bool flag) { return flag ? 0 : 0xFF0000; }

void DrawLine(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void DrawColorLine(Canvas& c, int x1, int y1, int colour, int x2, int y2) {
  PenColorOrInvert(c, colour);
  DrawLine(c, x1, y1, x2, y2);
}

void DrawBox(Canvas& c, int x1, int y1, int colour, int x2, int y2) {
  PenColorOrInvert(c, colour);
  // Five points, the last repeating the first, trace the closed outline of the rectangle; nothing
  // is filled.
  c.Polyline({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}});
}

// Each 90-degree sector is pinned to one side of the square around the centre. For a = 90, cot 90°
// = 0 gives (x, y - r). For a = 60, x + round(0.577 r), y - r. Screen y grows downwards, hence the
// minus.
Point ArcPoint(int x, int y, int r, int a) {
  const double rad = a * M_PI / 180.0;
  Point p;
  if (a < 45 || a >= 315) {
    p.x = x + r;
  } else if (a < 135) {
    p.x = x + static_cast<int>(Round(std::cos(rad) / std::sin(rad) * r));
  } else if (a < 225) {
    p.x = x - r;
  } else {
    p.x = x - static_cast<int>(Round(std::cos(rad) / std::sin(rad) * r));
  }
  if (a < 45 || a >= 315) {
    p.y = y - static_cast<int>(Round(std::tan(rad) * r));
  } else if (a < 135) {
    p.y = y - r;
  } else if (a < 225) {
    p.y = y + static_cast<int>(Round(std::tan(rad) * r));
  } else {
    p.y = y + r;
  }
  return p;
}

void DrawArc(Canvas& c, int x, int y, int colour, int radius) {
  if (x < 0 || y < 0) return;
  PenColorOrInvert(c, colour);
  c.Brush().SetStyle(BrushStyle::Clear);
  ArcGeometry.box = TPointBOX{x - radius, y - radius, x + radius, y + radius};
  // ArcPoint gives (x + r, y) for both 0 and 360, since tan 360° rounds to 0, so the arc's start
  // and end are the same point.
  ArcGeometry.start = ArcPoint(x, y, radius, 0);
  ArcGeometry.end = ArcPoint(x, y, radius, 360);
  const TPointBOX& b = ArcGeometry.box;
  c.Arc(b.left, b.top, b.right, b.bottom, ArcGeometry.start.x, ArcGeometry.start.y, ArcGeometry.end.x,
        ArcGeometry.end.y);
}

namespace {

void TextOutWithBrush(Canvas& c, int x, int y, const std::string& text, int size, int colour, BrushStyle brush) {
  if (x < 0 || y < 0) return;
  c.Brush().SetStyle(brush);
  c.Font().SetColor(ColorOf(colour));
  c.Font().SetSize(size);
  c.TextOut(x, y, text);
}

}  // namespace

void TextOutClear(Canvas& c, int x, int y, const std::string& text, int size, int colour) {
  TextOutWithBrush(c, x, y, text, size, colour, BrushStyle::Clear);
}

void TextOutSolid(Canvas& c, int x, int y, const std::string& text, int size, int colour) {
  TextOutWithBrush(c, x, y, text, size, colour, BrushStyle::Solid);
}

void TextOutCentered(Canvas& c, int x, int y, const std::string& text, int size, int colour) {
  if (x < 0 || y < 0) return;
  c.Font().SetSize(size);
  // The size is set first so the extent is measured at the size the text is drawn at. For an
  // extent of 40 x 16 at (100, 50), the text starts at (80, 42).
  Size e = c.TextExtent(text);
  TextOutClear(c, x - e.cx / 2, y - e.cy / 2, text, size, colour);
}

void TextOutRotated(Canvas& c, int x, int y, const std::string& text, int height, int colour, int angle) {
  if (x < 0 || y < 0) return;
  LogFont lf;
  lf.height = height;
  lf.width = 0;
  // Escapement is in tenths of a degree: an angle of 90 becomes 900.
  lf.escapement = angle * 10;
  lf.orientation = 0;
  lf.weight = FW_NORMAL;
  lf.charSet = SHIFTJIS_CHARSET;
  lf.faceName = J("ＭＳ ゴシック");
  c.Font().SetLogFont(lf);
  c.Font().SetColor(ColorOf(colour));
  c.Brush().SetStyle(BrushStyle::Clear);
  c.TextOut(x, y, text);
}

void SetBrushColor(Canvas& c, int colour, int style) {
  c.Brush().SetColor(ColorOf(colour));
  // Any style outside 0 to 7 becomes Solid, rather than casting an unknown value into BrushStyle.
  c.Brush().SetStyle(style >= 0 && style <= 7 ? static_cast<BrushStyle>(style) : BrushStyle::Solid);
}

void FillBox(Canvas& c, int x1, int y1, int colour, int style, int x2, int y2) {
  SetBrushColor(c, colour, style);
  c.FillRect(Rect{x1, y1, x2, y2});
}

void SetCanvasFont(Canvas& c, const std::string& name, int size, int style) {
  c.Font().SetName(name);
  c.Font().SetSize(size);
  c.Font().SetStyle(style);
}

void FixMetafileFontWidth(Canvas& c) {
  LogFont lf = c.Font().GetLogFont();
  if (lf.width != 0) return;
  // The font is realized first so the text metrics read below are those of the current log font.
  c.RealizeFont();
  TextMetrics tm = c.Dc().GetTextMetrics();
  if (tm.height == 0) return;
  // Example: height -16, metric height 19 and average width 8 give 8 x 16 / 19 = 6. The
  // zero-height check above guards this division.
  lf.width = tm.aveCharWidth * (-lf.height) / tm.height;
  c.Font().SetLogFont(lf);
}

bool RescaleMetafile(std::string& emf, int dpiX, int dpiY) {
  if (dpiX == 0) dpiX = kReferenceDpi;
  if (dpiY == 0) dpiY = kReferenceDpi;
  // Zero resolutions have already become the reference resolution, so only negative ones are
  // refused. No work is done on `emf`, and it is left untouched.
  if (dpiX < 0 || dpiY < 0) return false;
  std::optional<emf::Header> h = emf::ReadHeader(emf);
  if (!h || h->millimeters.cx <= 0 || h->millimeters.cy <= 0) return false;
  // Copy every record in order, then rewrite the header.
  std::string out;
  out.reserve(emf.size());
  emf::RecordWalker walker(emf, *h);
  emf::Record r;
  bool sawEof = false;
  while (walker.Next(r)) {
    out.append(r.data);
    // This is reset by every record, so only an EMR_EOF that comes last counts.
    sawEof = r.type == emf::EMR_EOF;
  }
  // A metafile with no final EOF record returns false before the header is touched, and `emf`
  // keeps its bytes.
  if (!sawEof) return false;
  // Frame units are 0.01 mm. Example: a frame 21000 wide with device.cx 1240 and millimeters.cx
  // 210 gives 21000 x 1240 / 210 / 100 = 1240 pixels. The 64-bit product avoids int overflow.
  const int64_t w = (static_cast<int64_t>(h->frame.right) - h->frame.left) * h->device.cx / h->millimeters.cx / 100;
  const int64_t hh = (static_cast<int64_t>(h->frame.bottom) - h->frame.top) * h->device.cy / h->millimeters.cy / 100;
  // Back to 0.01 mm at the new resolution: 1240 pixels at 96 dpi gives round(1240 x 2540 / 96) =
  // 32808.
  h->frame.right = h->frame.left + static_cast<int>(Round(w * 2540.0 / dpiX));
  h->frame.bottom = h->frame.top + static_cast<int>(Round(hh * 2540.0 / dpiY));
  h->millimeters.cx = static_cast<int>(Round(h->device.cx * 25.4 / dpiX));
  h->millimeters.cy = static_cast<int>(Round(h->device.cy * 25.4 / dpiY));
  // Micrometre fields are written only when the header record is longer than 100 bytes; a shorter
  // header keeps its size.
  if (h->recordSize > 100) {
    h->micrometers.cx = static_cast<int>(Round(h->device.cx * 25400.0 / dpiX));
    h->micrometers.cy = static_cast<int>(Round(h->device.cy * 25400.0 / dpiY));
  }
  emf::WriteHeader(out, *h);
  emf = std::move(out);
  return true;
}

}  // namespace fw
