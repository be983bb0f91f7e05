// The 2D operations of the canvas on a platform canvas and its device context.
#include <algorithm>
#include <cmath>

#include "chart/canvas3d.h"
#include "chart/effects.h"

namespace chart {

using platform::BrushStyle;
using platform::PenStyle;

namespace {

// Copies the span into a vector, the form the canvas's Polyline and Polygon are given here, so
// each polyline or polygon costs one copy of its points.
std::vector<TPoint> ToVector(std::span<const TPoint> points) { return std::vector<TPoint>(points.begin(), points.end()); }

}  // namespace

// The getters read the device context's current state, so they report whatever was last set on it,
// including settings made through Dc() directly rather than through the setters below.
platform::ColorRef TPlotCanvas3D::GetBackColor() { return Dc().State().bkColor; }
int TPlotCanvas3D::GetBackMode() { return Dc().State().bkMode; }
uint32_t TPlotCanvas3D::GetTextAlign() { return Dc().State().textAlign; }
platform::ColorRef TPlotCanvas3D::GetPixel(int x, int y) { return Dc().GetPixel(x, y); }

// Chart colours pass through ColorToRGB before they reach the device context, which works in
// platform ColorRef values.
void TPlotCanvas3D::SetBackColor(TColor color) { Dc().SetBkColor(ColorToRGB(color)); }
void TPlotCanvas3D::SetBackMode(int mode) { Dc().SetBkMode(mode); }
void TPlotCanvas3D::SetTextAlign(uint32_t flags) { Dc().SetTextAlign(flags); }
void TPlotCanvas3D::SetPixel(int x, int y, TColor color) { Dc().SetPixel(x, y, ColorToRGB(color)); }

// Arc, pie, ellipse, rectangle and the rest pass their coordinates to the canvas unchanged, with
// no projection; the 3D methods project first and then call these.
void TPlotCanvas3D::DrawArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  canvas_->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TPlotCanvas3D::DrawPie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  canvas_->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TPlotCanvas3D::DrawEllipse(int x1, int y1, int x2, int y2) { canvas_->Ellipse(x1, y1, x2, y2); }
void TPlotCanvas3D::FillRect(const TRect& rect) { canvas_->FillRect(rect); }
void TPlotCanvas3D::LineTo(int x, int y) { canvas_->LineTo(x, y); }
void TPlotCanvas3D::MoveTo(int x, int y) { canvas_->MoveTo(x, y); }
void TPlotCanvas3D::DrawRectangle(int x0, int y0, int x1, int y1) { canvas_->Rectangle(x0, y0, x1, y1); }
void TPlotCanvas3D::DrawRoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) {
  canvas_->RoundRect(x1, y1, x2, y2, cornerW, cornerH);
}

// Each line leaves the current position at its end point, so a following LineTo goes on from (x1,
// y).
void TPlotCanvas3D::DrawHorizLine(int x0, int x1, int y) {
  MoveTo(x0, y);
  LineTo(x1, y);
}

void TPlotCanvas3D::DrawVertLine(int x, int y0, int y1) {
  MoveTo(x, y0);
  LineTo(x, y1);
}

void TPlotCanvas3D::DrawLine(int x0, int y0, int x1, int y1) {
  MoveTo(x0, y0);
  LineTo(x1, y1);
}

void TPlotCanvas3D::DrawPolyline(std::span<const TPoint> points) { canvas_->Polyline(ToVector(points)); }
void TPlotCanvas3D::DrawPolygon(std::span<const TPoint> points) { canvas_->Polygon(ToVector(points)); }

// Drawn at the graphic's own size, with (x, y) as the top-left corner; a null or empty graphic
// draws nothing.
void TPlotCanvas3D::DrawGraphic(int x, int y, const platform::TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*canvas_, TRect{x, y, x + graphic->Width(), y + graphic->Height()});
}

void TPlotCanvas3D::StretchGraphic(const TRect& rect, const platform::TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*canvas_, rect);
}

// Pushes a clip region that a matching Unclip removes; EndFrame removes any left over when a frame
// ends.
void TPlotCanvas3D::ClipRectangle(const TRect& rect) { PushClip(platform::Region(rect)); }

// ---- Ring sector --------------------------------------------------------------------------

void TPlotCanvas3D::DrawRingSector(int xc, int yc, int xRadius, int yRadius, double startAngle, double endAngle,
                                   int holePercent) {
  // Inner radii from the hole percent: xRadius 100 with holePercent 40 gives ix 40.0, and
  // holePercent 0 puts both inner points at the centre.
  const double ix = xRadius * holePercent / 100.0, iy = yRadius * holePercent / 100.0;
  // Angles are in radians, and y is subtracted so that growing angles turn counterclockwise on the
  // screen.
  auto at = [&](double a, double b, double t) { return TPoint{xc + Round(a * std::cos(t)), yc - Round(b * std::sin(t))}; };
  const TPoint outerStart = at(xRadius, yRadius, startAngle), outerEnd = at(xRadius, yRadius, endAngle);
  const TPoint innerStart = at(ix, iy, startAngle), innerEnd = at(ix, iy, endAngle);
  // The path below is built on the device context directly, so the canvas's pen and brush are put
  // into it first.
  canvas_->RealizePen();
  canvas_->RealizeBrush();
  platform::DeviceContext& dc = Dc();
  dc.BeginPath();
  dc.MoveTo(outerStart.x, outerStart.y);
  // The outer arc from the start angle to the end angle, in the context's current arc direction.
  dc.ArcTo(xc - xRadius, yc - yRadius, xc + xRadius, yc + yRadius, outerStart.x, outerStart.y, outerEnd.x, outerEnd.y);
  dc.LineTo(innerEnd.x, innerEnd.y);
  // With no hole both inner points are the centre; the inner arc is then skipped and the path goes
  // straight back along the start radius, giving a plain pie slice.
  if (innerStart.x != innerEnd.x || innerStart.y != innerEnd.y) {
    const int rx = Round(ix), ry = Round(iy);
    // Back along the inner ellipse, clockwise.
    const int direction = dc.State().arcDirection;
    dc.SetArcDirection(platform::AD_CLOCKWISE);
    dc.ArcTo(xc - rx, yc - ry, xc + rx, yc + ry, innerEnd.x, innerEnd.y, innerStart.x, innerStart.y);
    // The saved direction is put back so that later arcs on the same context are not reversed.
    dc.SetArcDirection(direction);
  }
  dc.LineTo(outerStart.x, outerStart.y);
  dc.EndPath();
  // The pen outlines the closed path and the brush fills it.
  dc.StrokeAndFillPath();
}

// ---- Text ---------------------------------------------------------------------------------

void TPlotCanvas3D::DrawText2D(int x, int y, const std::string& text) {
  // ExtTextOut is given UTF-16 here, so the text is converted once and reused by every pass below.
  const std::u16string wide = platform::Cp932ToUtf16(text);
  platform::DeviceContext& dc = Dc();
  canvas_->RealizeFont();
  TPlotFont* font = SelectedFont();
  const TPlotShadow* shadow = font ? font->ShadowIfAny() : nullptr;
  // A shadow of size zero in both directions is not drawn. Horizontally, HorizSize -3 moves the
  // text to x + 3 and leaves the shadow at x; HorizSize 2 leaves the text at x and puts the shadow
  // at x + 2.
  if (shadow && (shadow->HorizSize() != 0 || shadow->VertSize() != 0)) {
    // A negative size moves the text away from the shadow, a positive one the shadow away
    // from the text.
    int sx = x, sy = y;
    if (shadow->HorizSize() < 0) {
      x -= shadow->HorizSize();
    } else {
      sx = x + shadow->HorizSize();
    }
    if (shadow->VertSize() < 0) {
      y -= shadow->VertSize();
    } else {
      sy = y + shadow->VertSize();
    }
    std::unique_ptr<TPlotBlend> blend;
    // With transparency the shadow is drawn inside a blend over its own text rectangle, closed
    // right after the shadow text.
    if (shadow->Transparency() > 0) blend = BeginBlend(TextRectangle(sx, sy, wide), shadow->Transparency());
    dc.SetTextColor(ColorToRGB(shadow->Color()));
    dc.ExtTextOut(sx, sy, 0, nullptr, wide);
    if (blend) EndBlend(std::move(blend));
  }
  // The font colour serves both the plain text and, below, the fill of the text path.
  const TColor fontColor = Font().Color();
  dc.SetTextColor(ColorToRGB(fontColor));
  const TChartHiddenPen* outline = font ? font->OutLineIfAny() : nullptr;
  const TPlotFontGradient* gradient = font ? font->GradientIfAny() : nullptr;
  const bool hasOutline = outline && outline->Visible();
  const bool hasGradient = gradient && gradient->Visible();
  // Without an outline or gradient the text goes out in a single call and nothing else is changed.
  if (!hasOutline && !hasGradient) {
    dc.ExtTextOut(x, y, 0, nullptr, wide);
    return;
  }
  // The text as a path: stroked with the outline pen, filled with the font colour or a
  // gradient through the path as a clip.
  if (hasOutline) {
    SelectPen(*outline);
  } else {
    // Without an outline the pen is cleared, so the path is only filled.
    Pen().SetStyle(PenStyle::Clear);
  }
  // The bitmap is dropped so the fill is the plain font colour, not a pattern.
  Brush().SetBitmap(nullptr);
  Brush().SetColor(fontColor);
  Brush().SetStyle(BrushStyle::Solid);
  canvas_->RealizePen();
  canvas_->RealizeBrush();
  // Transparent mode keeps any opaque text background out of the path.
  SetBackMode(cbmTransparent);
  // The path is laid in a lambda because selecting it as a clip uses it up, and it must be laid
  // again to stroke the outline.
  auto layPath = [&] {
    dc.BeginPath();
    dc.ExtTextOut(x, y, 0, nullptr, wide);
    dc.EndPath();
  };
  layPath();
  if (hasGradient) {
    // With the gradient on the outline, the path is widened so the gradient paints only the
    // stroked area.
    if (gradient->Outline()) dc.WidenPath();
    SaveClip();
    // RGN_AND narrows the saved clip to the text path, and Unclip restores the clip as it was
    // before SaveClip.
    dc.SelectClipPath(platform::RGN_AND);
    const_cast<TPlotFontGradient*>(gradient)->PaintRect(*this, TextRectangle(x, y, wide));
    Unclip();
    // Done when the gradient already painted the outline, or when there is no outline pen to
    // stroke.
    if (gradient->Outline() || !hasOutline) return;
    layPath();
    // The relaid path is stroked with a clear brush so the outline is drawn over the gradient
    // without filling over it.
    Brush().SetStyle(BrushStyle::Clear);
    canvas_->RealizeBrush();
    SetBackMode(cbmTransparent);
  }
  // A font colour of clNone only strokes the path; otherwise the path is both outlined and filled.
  if (fontColor == clNone) {
    dc.StrokePath();
  } else {
    dc.StrokeAndFillPath();
  }
}

bool TPlotCanvas3D::ZoomedFont(platform::LogFont& font) {
  // Leaves the font untouched and returns false when text zoom is off or the zoom is 1, so callers
  // can skip swapping fonts.
  if (!textZoom_ || zoomFactor_ == 1) return false;
  const int size = std::max(1, Round(Font().Size() * zoomFactor_));
  // The zoomed size in points becomes a negative pixel height: size 10 at zoom 1.5 is 15 points,
  // and at 96 pixels per inch the height is -Round(15 * 96 / 72) = -20. The size is never below
  // one point.
  font.height = -Round(static_cast<double>(size) * Font().PixelsPerInch() / 72.0);
  return true;
}

void TPlotCanvas3D::DrawRotatedText(int x, int y, const std::string& text, double angle) {
  while (angle > 360) angle -= 360;
  Brush().SetStyle(BrushStyle::Clear);
  const platform::LogFont saved = Font().GetLogFont();
  platform::LogFont rotated = saved;
  // Escapement and orientation are in tenths of a degree: 45.5 degrees gives 455.
  rotated.escapement = rotated.orientation = Round(angle * 10);
  rotated.outPrecision = 7;  // TrueType only
  rotated.quality = static_cast<uint8_t>(RotatedTextQuality);
  ZoomedFont(rotated);
  // The rotated, possibly zoomed font is used for this text only; the saved one is put back
  // afterwards.
  Font().SetLogFont(rotated);
  DrawText2D(x, y, text);
  Font().SetLogFont(saved);
}

}  // namespace chart
