// Shadows, gradients (with the canvas's gradient fill) and blends.
#include "chart/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace chart {

using platform::BrushStyle;
using platform::PenStyle;

// ---- Colour steps -------------------------------------------------------------------------

TColor InterpolateColor(TColor a, TColor b, int index, int count, int balance) {
  // Mixes the two colours channel by channel at step index of count. With balance 50 the step is
  // linear in integer arithmetic: from 0 to 255 with index 128 of count 255 gives 0 + 255 * 128 /
  // 255 = 128. Any other balance bends the curve by a power of (index + 1) / (count + 1), so index
  // 0 does not land exactly on a.
  const platform::ColorRef ca = ColorToRGB(a), cb = ColorToRGB(b);
  const int from[3] = {platform::RedOf(ca), platform::GreenOf(ca), platform::BlueOf(ca)};
  const int to[3] = {platform::RedOf(cb), platform::GreenOf(cb), platform::BlueOf(cb)};
  int channel[3];
  // A count of zero or less is treated as 1 so the linear branch never divides by zero.
  if (count <= 0) count = 1;
  if (balance == 50) {
    for (int k = 0; k < 3; ++k) channel[k] = from[k] + (to[k] - from[k]) * index / count;
  } else {
    // The exponent runs from 0.5 at balance 0 to 2.0 at balance 100. Example: index 127 of count
    // 255 gives f = 0.5, and balance 0 turns that into sqrt(0.5), about 0.71 of the way to b.
    const double f = std::pow((index + 1.0) / (count + 1.0), 0.5 + 0.015 * balance);
    for (int k = 0; k < 3; ++k) channel[k] = from[k] + Round((to[k] - from[k]) * f);
  }
  // An index outside 0..count can push a channel past the byte range, so each channel is clamped
  // to 0..255.
  for (int& c : channel) c = std::clamp(c, 0, 255);
  return platform::RgbColor(channel[0], channel[1], channel[2]);
}

namespace {

// Fills rectangles in changing colours with a solid brush of the device context, selecting a
// new brush only when the colour changes; the brush the context had comes back at the end.
class BandPainter {
 public:
  // Keeps the context's brush so the destructor can select it back once the bands are done.
  explicit BandPainter(platform::DeviceContext& dc) : dc_(dc), saved_(dc.State().brush) {}
  ~BandPainter() { dc_.SelectBrush(saved_); }
  void Fill(const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    const platform::ColorRef rgb = ColorToRGB(color);
    // The first Fill always selects a brush. Without selected_, a first colour of 0 would match
    // the initial current_ and no brush would be selected.
    if (!selected_ || rgb != current_) {
      dc_.SelectBrush(platform::LogBrush{platform::BS_SOLID, rgb, 0, nullptr});
      current_ = rgb;
      selected_ = true;
    }
    dc_.PatBlt(r, platform::PATCOPY);
  }

 private:
  platform::DeviceContext& dc_;
  platform::LogBrush saved_;
  platform::ColorRef current_ = 0;
  bool selected_ = false;
};

// Averages the three channels with integer division, so pure red (255, 0, 0) becomes grey 85.
TColor Gray(TColor c) {
  const platform::ColorRef rgb = ColorToRGB(c);
  const int g = (platform::RedOf(rgb) + platform::GreenOf(rgb) + platform::BlueOf(rgb)) / 3;
  return platform::RgbColor(g, g, g);
}

}  // namespace

// ---- The canvas's gradient fill -----------------------------------------------------------

void TPlotCanvas3D::GradientFill(const TRect& rect, TColor a, int balance, TGradientDirection direction, TColor b) {
  const TRect r = rect.Normalized();
  // A radial fill goes through a temporary gradient's PaintRect, which draws rings. Balance plays
  // no part there.
  if (direction == gdRadial) {
    TCustomPlotGradient radial;
    radial.SetDirection(gdRadial);
    radial.SetStartColor(a);
    radial.SetEndColor(b);
    radial.PaintRect(*this, r);
    return;
  }
  // Bands and sweeps below begin at the bottom, right, outer or corner side with colour a.
  // Swapping here puts a at the other end for these directions.
  if (direction == gdBottomTop || direction == gdRightLeft || direction == gdFromCenter ||
      direction == gdFromTopLeft || direction == gdFromBottomLeft) {
    std::swap(a, b);
  }
  const int width = r.Width(), height = r.Height();
  platform::DeviceContext& dc = Dc();
  switch (direction) {
    case gdTopBottom:
    case gdBottomTop:
    case gdLeftRight:
    case gdRightLeft: {
      const bool vertical = direction == gdTopBottom || direction == gdBottomTop;
      const int size = vertical ? height : width;
      // At most 256 bands. count is n - 1, so the last band gets exactly b at balance 50. A side
      // of one pixel or less gives count 0, and nothing is painted.
      const int n = std::min(size, 256), count = n - 1;
      if (count <= 0) return;
      BandPainter bands(dc);
      for (int i = 0; i < n; ++i) {
        // Band i, measured from the bottom (or right) edge (a band of a huge rectangle is
        // reckoned in 64 bits).
        const int near = static_cast<int>(int64_t{size} * i / n), far = static_cast<int>(int64_t{size} * (i + 1) / n);
        const TColor color = InterpolateColor(a, b, i, count, balance);
        if (vertical) {
          bands.Fill(TRect{r.left, r.bottom - far, r.right, r.bottom - near}, color);
        } else {
          bands.Fill(TRect{r.right - far, r.top, r.right - near, r.bottom}, color);
        }
      }
      return;
    }
    case gdFromCenter: {
      // count is the largest possible sum of the two insets. Each frame steps the colour index by
      // up to 2.
      const int count = std::max(1, width / 2 + height / 2);
      BandPainter bands(dc);
      // e is the horizontal inset and c the vertical one, both counted in pixels from the outer
      // edge.
      int e = 0, c = 0;
      // Frames of one pixel from the outside in.
      while (e < width / 2 || c < height / 2) {
        const TRect f{r.left + e, r.top + c, r.right - e, r.bottom - c};
        // Once the shorter side's inset meets in the middle, the frame is empty and the loop ends.
        // The earlier frames have already covered the centre.
        if (f.IsEmpty()) break;
        const TColor color = InterpolateColor(a, b, c + e, count, balance);
        // The side strips share corner pixels with the top and bottom strips. They are painted in
        // the same colour, so the overlap does not show.
        bands.Fill(TRect{f.left, f.top, f.left + 1, f.bottom}, color);
        bands.Fill(TRect{f.right - 1, f.top, f.right, f.bottom}, color);
        bands.Fill(TRect{f.left, f.top, f.right, f.top + 1}, color);
        bands.Fill(TRect{f.left, f.bottom - 1, f.right, f.bottom}, color);
        // Each inset stops growing at half its side. A long thin rectangle therefore keeps
        // shrinking only along its long side.
        if (e < width / 2) ++e;
        if (c < height / 2) ++c;
      }
      return;
    }
    case gdFromTopLeft:
    case gdFromBottomLeft: {
      if (width <= 0 || height <= 0) return;
      const int count = std::max(1, width + height);
      const bool fromTop = direction == gdFromTopLeft;
      BandPainter bands(dc);
      // Step i paints an L whose corner lies i pixels from the start corner: the column at
      // left + i from the corner row to the sweep row, and the sweep row from the left edge
      // to that column. The sweep stops at the far edges.
      for (int i = 0; i < std::max(width, height); ++i) {
        // col and row stop at the far edges. Example: width 4 and height 2 give colour indices 0,
        // 2, 3 and 4 out of a count of 6.
        const int col = std::min(i, width - 1), row = std::min(i, height - 1);
        const TColor color = InterpolateColor(a, b, col + row, count, balance);
        // For the bottom-left start, the sweep row climbs from the bottom edge instead of dropping
        // from the top.
        const int sweepY = fromTop ? r.top + row : r.bottom - 1 - row;
        // The column is drawn only while i is inside the width, and the sweep row only while i is
        // inside the height.
        if (i < width) {
          bands.Fill(fromTop ? TRect{r.left + col, r.top, r.left + col + 1, sweepY + 1}
                             : TRect{r.left + col, sweepY, r.left + col + 1, r.bottom},
                     color);
        }
        if (i < height) bands.Fill(TRect{r.left, sweepY, r.left + col + 1, sweepY + 1}, color);
      }
      return;
    }
    case gdDiagonalUp:
    case gdDiagonalDown: {
      if (width <= 0 || height <= 0) return;
      const int lines = width + height;
      // The colour count is capped at 255 and is at least 1, whatever the number of diagonal
      // lines.
      const int count = std::max(1, std::min(255, lines - 1));
      // The pen and raster mode are saved here and restored after the loop. R2_COPYPEN makes each
      // line overwrite what lies beneath.
      const platform::LogPen savedPen = dc.State().pen;
      const int savedRop = dc.State().rop2;
      dc.SetROP2(platform::R2_COPYPEN);
      // Lines at 45 degrees from P on the left (then top or bottom) edge to Q on the bottom
      // (or top) edge, then the right one; the end pixel of each line is left out, so the
      // lines cover every pixel once. Up starts at the bottom-left corner, down one pixel
      // above the top-left corner.
      const bool up = direction == gdDiagonalUp;
      TPoint p = up ? TPoint{r.left, r.bottom} : TPoint{r.left, r.top - 1};
      TPoint q = p;
      // pEnd is the last y that P takes on the left edge before it starts moving right along the
      // top (up) or bottom (down) edge.
      const int pEnd = up ? r.top : r.bottom - 1;
      platform::ColorRef current = 0;
      bool selected = false;
      // There is one line per step, width + height in all, so the sweep covers the rectangle from
      // one corner to the opposite one.
      for (int k = 0; k < lines; ++k) {
        const platform::ColorRef rgb = ColorToRGB(InterpolateColor(a, b, static_cast<int>(int64_t{k} * count / lines), count, balance));
        // A new pen is selected only when the colour changes, as BandPainter does for brushes.
        if (!selected || rgb != current) {
          dc.SelectPen(platform::LogPen{platform::PS_SOLID, 1, rgb, {}});
          current = rgb;
          selected = true;
        }
        if (up) {
          dc.MoveTo(p.x, p.y);
          dc.LineTo(q.x, q.y);
        } else {
          // The same pixels drawn downwards from the last one towards P.
          dc.MoveTo(q.x - 1, q.y + 1);
          dc.LineTo(p.x - 1, p.y + 1);
        }
        // Q runs along its edge to r.right and then turns onto the right edge.
        if (q.x < r.right) {
          ++q.x;
        } else {
          q.y += up ? -1 : 1;
        }
        // P runs along the left edge until pEnd and then moves right along the far edge.
        if (p.y != pEnd) {
          p.y += up ? -1 : 1;
        } else {
          ++p.x;
        }
      }
      dc.SelectPen(savedPen);
      dc.SetROP2(savedRop);
      return;
    }
    // Radial fills returned before the switch. This case is listed only so the switch names every
    // direction.
    case gdRadial: return;
  }
}

// ---- Gradients ----------------------------------------------------------------------------

TCustomPlotGradient::TCustomPlotGradient(TNotify onChange) : onChange_(std::move(onChange)) {}

// The callback is optional. Without one, a change is simply not reported.
void TCustomPlotGradient::Changed() {
  if (onChange_) onChange_();
}

CHART_SETTER(TCustomPlotGradient, Balance, balance_, int)
CHART_SETTER(TCustomPlotGradient, Direction, direction_, TGradientDirection)
CHART_SETTER(TCustomPlotGradient, EndColor, endColor_, TColor)
CHART_SETTER(TCustomPlotGradient, RadialX, radialX_, int)
CHART_SETTER(TCustomPlotGradient, RadialY, radialY_, int)
CHART_SETTER(TCustomPlotGradient, StartColor, startColor_, TColor)
CHART_SETTER(TCustomPlotGradient, Visible, visible_, bool)

void TCustomPlotGradient::SetMidColor(TColor v) {
  // clNone switches the middle colour off but leaves midColor_ as it was. Repeating the current
  // state sends no notification.
  if (v == clNone) {
    if (!hasMiddle_) return;
    hasMiddle_ = false;
  } else {
    if (hasMiddle_ && midColor_ == v) return;
    hasMiddle_ = true;
    midColor_ = v;
  }
  Changed();
}

// Copies every paint setting, then notifies once. The target keeps its own onChange_ callback.
void TCustomPlotGradient::Assign(const TCustomPlotGradient& s) {
  balance_ = s.balance_;
  direction_ = s.direction_;
  endColor_ = s.endColor_;
  midColor_ = s.midColor_;
  radialX_ = s.radialX_;
  radialY_ = s.radialY_;
  startColor_ = s.startColor_;
  visible_ = s.visible_;
  hasMiddle_ = s.hasMiddle_;
  Changed();
}

CHART_SETTER(TPlotFontGradient, Outline, outline_, bool)

void TPlotFontGradient::Assign(const TCustomPlotGradient& source) {
  // The outline flag is copied only from another font gradient. With any other source it keeps its
  // value, and the shared settings are then assigned as usual.
  if (const auto* font = dynamic_cast<const TPlotFontGradient*>(&source)) outline_ = font->outline_;
  TPlotGradient::Assign(source);
}

// In monochrome the three colours are reduced to their channel averages before painting.
void TCustomPlotGradient::PaintRect(TPlotCanvas& canvas, TRect rect, int corner) {
  TColor start = startColor_, mid = midColor_, end = endColor_;
  if (canvas.GetMonochrome()) {
    start = Gray(start);
    mid = Gray(mid);
    end = Gray(end);
  }
  // A positive corner clips to a rounded rectangle, and the clip is removed after painting. Zero
  // or less paints the plain rectangle.
  if (corner > 0) canvas.ClipRoundRect(rect, corner);
  if (direction_ == gdRadial) {
    PaintRadial(canvas, rect, start, end);
  } else if (hasMiddle_ && direction_ != gdDiagonalUp && direction_ != gdDiagonalDown) {
    const TRect r = rect.Normalized();
    // Example: top 0 and bottom 101 give midY 50, an upper half of rows 0..50 and a lower half of
    // 50..101.
    const int midY = (r.top + r.bottom) / 2, midX = (r.left + r.right) / 2;
    const TRect upper{r.left, r.top, r.right, midY}, lower{r.left, midY, r.right, r.bottom};
    const TRect left{r.left, r.top, midX, r.bottom}, right{midX, r.top, r.right, r.bottom};
    switch (direction_) {
      case gdTopBottom:
        canvas.GradientFill(upper, mid, 50, gdTopBottom, end);
        canvas.GradientFill(lower, start, 50, gdTopBottom, mid);
        break;
      case gdBottomTop:
        canvas.GradientFill(upper, start, 50, gdBottomTop, mid);
        canvas.GradientFill(lower, mid, 50, gdBottomTop, end);
        break;
      case gdLeftRight:
        canvas.GradientFill(left, mid, 50, gdLeftRight, end);
        canvas.GradientFill(right, start, 50, gdLeftRight, mid);
        break;
      case gdRightLeft:
        canvas.GradientFill(left, start, 50, gdRightLeft, mid);
        canvas.GradientFill(right, mid, 50, gdRightLeft, end);
        break;
      default: canvas.GradientFill(r, start, 50, direction_, end); break;
    }
  } else {
    canvas.GradientFill(rect, start, balance_, direction_, end);
  }
  if (corner > 0) canvas.Unclip();
}

// Fills the clipped rectangle with the end colour, then draws filled ellipses from the largest to
// the smallest. Each ring is painted over the previous one, so the start colour ends at the
// centre, which is offset by radialX_ and radialY_.
void TCustomPlotGradient::PaintRadial(TPlotCanvas& canvas, TRect rect, TColor start, TColor end) {
  const TRect r = rect.Normalized();
  const int width = r.Width(), height = r.Height();
  canvas.ClipRectangle(r);
  platform::CanvasPen& pen = canvas.Pen();
  platform::CanvasBrush& brush = canvas.Brush();
  const PenStyle savedStyle = pen.Style();
  const uint32_t savedColor = brush.Color();
  const BrushStyle savedBrushStyle = brush.Style();
  brush.SetStyle(BrushStyle::Solid);
  brush.SetColor(end);
  canvas.FillRect(r);
  // Example: 100 x 60 gives a = 100. Ring n = 100 spans 50 x 30 in the end colour, and ring 50
  // spans 25 x 15 in the halfway colour.
  int a = std::min(255, std::max(width, height));
  if (width % 2 != 0 || height % 2 != 0) --a;
  // A rectangle of one pixel or none has no rings: the end colour alone fills it.
  if (a > 0) {
    // A clear pen leaves the ellipses without outlines, so only the brush colours show.
    pen.SetStyle(PenStyle::Clear);
    const double cx = (r.left + r.right) / 2.0 + radialX_ + 1, cy = (r.top + r.bottom) / 2.0 + radialY_ + 1;
    const platform::ColorRef s = ColorToRGB(start), e = ColorToRGB(end);
    const int from[3] = {platform::RedOf(s), platform::GreenOf(s), platform::BlueOf(s)};
    const int delta[3] = {platform::RedOf(e) - from[0], platform::GreenOf(e) - from[1], platform::BlueOf(e) - from[2]};
    for (int n = a; n >= 0; --n) {
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = std::clamp(from[k] + Round(static_cast<double>(delta[k]) / a * n), 0, 255);
      brush.SetColor(platform::RgbColor(c[0], c[1], c[2]));
      const double rx = width / 2.0 * n / a, ry = height / 2.0 * n / a;
      canvas.DrawEllipse(Round(cx - rx), Round(cy - ry), Round(cx + rx), Round(cy + ry));
    }
  }
  // The pen style and brush colour and style are put back, and the clip set at the start is
  // removed.
  pen.SetStyle(savedStyle);
  brush.SetColor(savedColor);
  brush.SetStyle(savedBrushStyle);
  canvas.Unclip();
}

// The bounding rectangle is painted under a polygon clip, so only the polygon's area receives the
// gradient.
void TCustomPlotGradient::PaintPolygon(TPlotCanvas& canvas, const std::array<TPoint, 4>& points) {
  canvas.ClipPolygon(points);
  PaintRect(canvas, PolygonBounds(points));
  canvas.Unclip();
}

// Each corner is projected at the given depth before the flat polygon painter is used.
void TPlotGradient::PaintProjected(TCanvas3D& canvas, const std::array<TPoint, 4>& points, int depth) {
  std::array<TPoint, 4> projected;
  for (size_t k = 0; k < 4; ++k) projected[k] = canvas.ProjectPoint(points[k].x, points[k].y, depth);
  PaintPolygon(canvas, projected);
}

// ---- Shadow -------------------------------------------------------------------------------

TPlotShadow::TPlotShadow(TNotify onChange, int defaultSize)
    : horizSize_(defaultSize), vertSize_(defaultSize), defaultSize_(defaultSize), onChange_(std::move(onChange)) {}

void TPlotShadow::Changed() {
  if (onChange_) onChange_();
}

CHART_SETTER(TPlotShadow, Color, color_, TColor)
CHART_SETTER(TPlotShadow, HorizSize, horizSize_, int)
CHART_SETTER(TPlotShadow, VertSize, vertSize_, int)
void TPlotShadow::SetSize(int v) {
  // Both sizes are set together, with a single notification, and only if either one differs.
  if (horizSize_ == v && vertSize_ == v) return;
  horizSize_ = vertSize_ = v;
  Changed();
}
CHART_SETTER(TPlotShadow, Smooth, smooth_, bool)
void TPlotShadow::SetTransparency(int percent) {
  // The percentage is clamped to 0..100, and listeners hear of it only when ChangeValue returns
  // true.
  if (ChangeValue(transparency_, std::clamp(percent, 0, 100))) Changed();
}

// Copies the appearance settings and notifies once. defaultSize_ and the callback stay those of
// the target.
void TPlotShadow::Assign(const TPlotShadow& s) {
  color_ = s.color_;
  horizSize_ = s.horizSize_;
  vertSize_ = s.vertSize_;
  smooth_ = s.smooth_;
  transparency_ = s.transparency_;
  Changed();
}

void TPlotShadow::PaintRectShadow(TCanvas3D& canvas, const TRect& rect, int depth) {
  if (PaintsNothing()) return;
  const int h = horizSize_, v = vertSize_;
  canvas.Brush().SetStyle(BrushStyle::Solid);
  canvas.Brush().SetColor(color_);
  canvas.Pen().SetStyle(PenStyle::Clear);
  std::unique_ptr<TPlotBlend> blend;
  // The blend must begin before anything is drawn, so that it captures the background under the
  // shifted, projected rectangle. EndBlend at the end then mixes the new pixels with it.
  if (transparency_ > 0) {
    const TRect moved{rect.left + h, rect.top + v, rect.right + h, rect.bottom + v};
    blend = canvas.BeginBlend(canvas.ProjectRect(moved, depth), transparency_);
  }
  const bool flat = canvas.InFlatDrawing();
  if (smooth_ && Size() > 1) {
    const platform::ColorRef base = ColorToRGB(color_);
    // step is how much each outward line is brightened: the distance of the colour's average from
    // 255, divided by Size(). Example: black with Size() 4 gives Round(63.75) = 64.
    const int step = Round((255 - (platform::RedOf(base) + platform::GreenOf(base) + platform::BlueOf(base)) / 3.0) / Size());
    platform::CanvasPen& pen = canvas.Pen();
    pen.SetStyle(PenStyle::Solid);
    pen.SetWidth(1);
    auto line = [&](int x0, int y0, int x1, int y1) {
      if (flat) {
        canvas.DrawLine(x0, y0, x1, y1);
      } else {
        canvas.DrawLineAtZ(x0, y0, x1, y1, depth);
      }
    };
    TColor shade = base;
    // There are v horizontal lines under the rectangle, shifted right by h. Each lower line
    // reaches one pixel further right, and the nearest one uses the base colour.
    for (int i = 1; i <= v; ++i) {
      pen.SetColor(shade);
      const int y = rect.bottom + i - 1;
      line(rect.left + h, y, rect.right + h + i - v - 1, y);
      shade = TPlotCanvas::Brighten(shade, step);
    }
    shade = base;
    // There are h vertical lines right of the rectangle, shifted down by v. A pixel is set at each
    // line's lower end.
    for (int i = 0; i < h; ++i) {
      pen.SetColor(shade);
      const int x = rect.right + i;
      line(x, rect.top + v, x, rect.bottom + i + v - h);
      const int px = rect.right + i - 1, py = rect.bottom + i + v - h - 1;
      if (flat) {
        canvas.SetPixel(px, py, shade);
      } else {
        canvas.SetPixel3D(px, py, depth, shade);
      }
      shade = TPlotCanvas::Brighten(shade, step);
    }
    // The clear pen is put back so later fills are drawn without outlines.
    pen.SetStyle(PenStyle::Clear);
  } else if (flat) {
    // A negative offset draws the strip above or to the left of the rectangle instead of below or
    // right.
    if (v != 0) {
      if (v > 0) {
        canvas.DrawRectangle(rect.left + h, rect.bottom, rect.right + h, rect.bottom + 1 + v);
      } else {
        canvas.DrawRectangle(rect.left + h, rect.top + 1, rect.right + h, rect.top + v);
      }
    }
    if (h != 0) {
      if (h > 0) {
        canvas.DrawRectangle(rect.right, rect.top + v, rect.right + 1 + h, rect.bottom + v + 1);
      } else {
        canvas.DrawRectangle(rect.left + 1, rect.top + v, rect.left + h, rect.bottom + v + 1);
      }
    }
  } else {
    // Off the flat path, the bottom and right strips are drawn as rectangles at the given depth.
    canvas.DrawRectAtZ(TRect{rect.left + h, rect.bottom, rect.right + h, rect.bottom + v}, depth);
    canvas.DrawRectAtZ(TRect{rect.right, rect.top + v, rect.right + h, rect.bottom + v}, depth);
  }
  if (blend) canvas.EndBlend(std::move(blend));
}

void TPlotShadow::PaintEllipseShadow(TCanvas3D& canvas, const TRect& rect, int depth) {
  if (PaintsNothing()) return;
  const TRect moved{rect.left + horizSize_, rect.top + vertSize_, rect.right + horizSize_, rect.bottom + vertSize_};
  const TRect projected = canvas.ProjectRect(moved, depth);
  std::unique_ptr<TPlotBlend> blend;
  if (transparency_ > 0) blend = canvas.BeginBlend(projected, transparency_);
  // A smooth shadow is a radial gradient clipped to the ellipse, from a darkened centre to a
  // brightened rim.
  if (smooth_) {
    canvas.ClipEllipse(projected, false);
    TCustomPlotGradient radial;
    radial.SetDirection(gdRadial);
    radial.SetStartColor(TPlotCanvas::Darken(color_, 128));
    radial.SetEndColor(TPlotCanvas::Brighten(color_, 32));
    radial.PaintRect(canvas, projected);
    canvas.Unclip();
  } else {
    canvas.Brush().SetStyle(BrushStyle::Solid);
    canvas.Brush().SetColor(color_);
    canvas.Pen().SetStyle(PenStyle::Clear);
    canvas.DrawEllipse3D(moved.left, moved.top, moved.right, moved.bottom, depth);
  }
  if (blend) canvas.EndBlend(std::move(blend));
}

// ---- Blend --------------------------------------------------------------------------------

void TPlotBlend::SetRectangle(TRect rect) {
  // Negative coordinates are moved to 0, and the rectangle is made at least one pixel wide and
  // high before being cut to the canvas bounds. Example: (-5, -5, -2, -2) becomes (0, 0, 1, 1).
  TRect r = rect.Normalized();
  r.left = std::max(0, r.left);
  r.top = std::max(0, r.top);
  r.right = std::max(0, r.right);
  r.bottom = std::max(0, r.bottom);
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  const TRect& bounds = canvas_.Bounds();
  r.right = std::min(r.right, bounds.right);
  r.bottom = std::min(r.bottom, bounds.bottom);
  rect_ = r;
  // The blend is valid only when something is left after clipping and the background pixels could
  // be read.
  valid_ = r.Width() > 0 && r.Height() > 0 && canvas_.GetHandle().GetBits(r, background_);
}

void TPlotBlend::DoBlend(int transparency) {
  // When metafiling, when the blend is invalid, or when the second read fails or differs in size,
  // the drawn pixels are left as they are.
  if (canvas_.Metafiling() || !valid_) return;
  platform::Dib drawn;
  if (!canvas_.GetHandle().GetBits(rect_, drawn) || drawn.width != background_.width ||
      drawn.height != background_.height) {
    return;
  }
  const int t = std::clamp(transparency, 0, 100);
  for (size_t k = 0; k < drawn.pixels.size(); ++k) {
    const uint32_t now = drawn.pixels[k], old = background_.pixels[k];
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int n = static_cast<int>((now >> shift) & 0xFF), o = static_cast<int>((old >> shift) & 0xFF);
      // Each of the low three bytes moves from the drawn value towards the background value by t
      // percent, and the top byte is dropped. Example: t 40, drawn 200 and background 100 give 200
      // + 40 * -100 / 100 = 160.
      mixed |= static_cast<uint32_t>(n + t * (o - n) / 100) << shift;
    }
    drawn.pixels[k] = mixed;
  }
  canvas_.GetHandle().StretchDIBits(rect_, TRect{0, 0, drawn.width, drawn.height}, drawn);
}

std::unique_ptr<TPlotBlend> TPlotCanvas::BeginBlend(const TRect& rect, int transparency) {
  // The transparency is clamped to 0..127 here, and DoBlend clamps it again to 0..100. The text
  // alignment is recorded so that EndBlend can compare against it.
  blendTransparency_ = std::clamp(transparency, 0, 127);
  auto blend = std::make_unique<TPlotBlend>(*this);
  blend->SetRectangle(rect);
  blend->SetTransparency(blendTransparency_, GetTextAlign());
  return blend;
}

// A null blend is ignored. If the text alignment changed while drawing, the selected font is
// selected again and the recorded alignment is restored.
void TPlotCanvas::EndBlend(std::unique_ptr<TPlotBlend> blend) {
  if (!blend) return;
  blend->DoBlend(blend->Transparency());
  if (GetTextAlign() != blend->TextAlign()) {
    if (TPlotFont* font = SelectedFont()) SelectFont(*font);
    SetTextAlign(blend->TextAlign());
  }
}

}  // namespace chart
