// Projection, the 3D shapes and the buffered display.
#include "chart/canvas3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/effects.h"
#include "platform/qt/dc_qt.h"

namespace chart {

using platform::BrushStyle;
using platform::PenStyle;

namespace {

// Multiplying degrees by this gives radians.
constexpr double kDegree = std::numbers::pi / 180.0;
// Sides of cylinders and cones, and the tip of a cone given no percent (pointed).
constexpr int kCylinderSides = 16;
// With 0 the far ring of RoundBody has radius 0, so its cap is not drawn and the body comes to a
// point.
constexpr int kDefaultConePercent = 0;

}  // namespace

// ---- View options -------------------------------------------------------------------------

void TView3DOptions::Changed() {
  // Changes invalidate the parent, if one is set, so the chart is drawn again.
  if (parent_) parent_->Invalidate();
}

CHART_SETTER(TView3DOptions, Elevation, elevation_, double)
CHART_SETTER(TView3DOptions, Rotation, rotation_, double)
CHART_SETTER(TView3DOptions, FontZoom, fontZoom_, int)
CHART_SETTER(TView3DOptions, Orthogonal, orthogonal_, bool)
CHART_SETTER(TView3DOptions, OrthoAngle, orthoAngle_, int)
CHART_SETTER(TView3DOptions, Perspective, perspective_, int)
CHART_SETTER(TView3DOptions, Tilt, tilt_, int)
CHART_SETTER(TView3DOptions, ZoomText, zoomText_, bool)

void TView3DOptions::SetHorizOffset(int v) {
  // Nothing happens when ChangeValue reports no change; otherwise the view is invalidated and
  // onScrolled is told true for the horizontal offset, false for the vertical.
  if (!ChangeValue(horizOffset_, v)) return;
  Changed();
  if (onScrolled) onScrolled(true);
}

void TView3DOptions::SetVertOffset(int v) {
  if (!ChangeValue(vertOffset_, v)) return;
  Changed();
  if (onScrolled) onScrolled(false);
}

void TView3DOptions::SetZoom(int percent) {
  if (zoom_ == percent) return;
  // The handler runs before zoom_ is set, so it still sees the old zoom through the options.
  if (onZoomChanged) onZoomChanged(percent);
  zoom_ = percent;
  Changed();
}

// Copies the values only: no Changed, no scroll or zoom callbacks, and parent_ stays as it is.
void TView3DOptions::Assign(const TView3DOptions& s) {
  elevation_ = s.elevation_;
  fontZoom_ = s.fontZoom_;
  horizOffset_ = s.horizOffset_;
  orthogonal_ = s.orthogonal_;
  orthoAngle_ = s.orthoAngle_;
  perspective_ = s.perspective_;
  rotation_ = s.rotation_;
  tilt_ = s.tilt_;
  vertOffset_ = s.vertOffset_;
  zoom_ = s.zoom_;
  zoomText_ = s.zoomText_;
}

double TView3DOptions::OrthoTangent() const {
  if (!orthogonal_) return 1;
  // Angles above 90 are mirrored: 120 becomes 60, whose tangent is about 1.732. Without the
  // orthogonal view the tangent is 1.
  const int angle = orthoAngle_ > 90 ? 180 - orthoAngle_ : orthoAngle_;
  return std::tan(angle * kDegree);
}

// ---- Projection helpers of the 3D canvas --------------------------------------------------

TRect TCanvas3D::ProjectRect(const TRect& r, int z) {
  // Only two corners are projected; under rotation the result need not cover the projected
  // rectangle, which ProjectedRectBounds does.
  const TPoint a = ProjectPoint(r.left, r.top, z), b = ProjectPoint(r.right, r.bottom, z);
  return TRect{a.x, a.y, b.x, b.y};
}

std::array<TPoint, 4> TCanvas3D::ProjectRectCorners(const TRect& r, int z) {
  // Corners go top-left, top-right, bottom-right, bottom-left, so the array is a closed polygon.
  return {ProjectPoint(r.left, r.top, z), ProjectPoint(r.right, r.top, z), ProjectPoint(r.right, r.bottom, z),
          ProjectPoint(r.left, r.bottom, z)};
}

TRect TCanvas3D::ProjectedRectBounds(const TRect& r, int z) { return platform::BoundingBox(ProjectRectCorners(r, z)); }

// Each picture pixel is drawn as one projected quad filled with its colour, so a w by h picture
// costs w times h polygons.
void TCanvas3D::DrawPicture3D(const TRect& rect, const platform::TGraphic& graphic, int z) {
  if (graphic.Empty()) return;
  const platform::Dib picture = GraphicBitmap(graphic);
  // The pen is cleared so the cells show no outlines; the brush style and colour are saved and put
  // back at the end.
  Pen().SetStyle(PenStyle::Clear);
  const BrushStyle savedStyle = Brush().Style();
  const uint32_t savedColor = Brush().Color();
  Brush().SetStyle(BrushStyle::Solid);
  const double sx = static_cast<double>(rect.Width()) / picture.width;
  const double sy = static_cast<double>(rect.Height()) / picture.height;
  for (int r = 0; r < picture.height; ++r) {
    for (int c = 0; c < picture.width; ++c) {
      // Both cell edges come from rounding c * sx, so neighbouring cells share an edge with no
      // gaps: a 200-wide rectangle and a 50-wide picture give sx 4, and column 3 runs from left +
      // 12 to left + 16.
      const int x0 = rect.left + Round(c * sx), x1 = rect.left + Round((c + 1) * sx);
      const int y0 = rect.top + Round(r * sy), y1 = rect.top + Round((r + 1) * sy);
      const TPoint quad[4] = {ProjectPoint(x0, y0, z), ProjectPoint(x1, y0, z), ProjectPoint(x1, y1, z),
                              ProjectPoint(x0, y1, z)};
      Brush().SetColor(picture.Pixel(c, r));
      DrawPolygon(quad);
    }
  }
  Brush().SetStyle(savedStyle);
  Brush().SetColor(savedColor);
}

// ---- The buffer ---------------------------------------------------------------------------

struct TPlotCanvas3D::Buffer {
  // The frame draws into this picture; dc draws on the image and canvas on dc, so each depends on
  // the one before it.
  QImage image;
  std::unique_ptr<platform::QtDc> dc;
  std::unique_ptr<platform::Canvas> canvas;

  void Resize(int width, int height) {
    // Sizes are at least 1, so an empty rectangle still gives a usable picture.
    width = std::max(1, width);
    height = std::max(1, height);
    // The same size with a context in place keeps everything, even the canvas object; BeginFrame
    // compares canvas pointers to tell this case apart.
    if (dc && image.width() == width && image.height() == height) return;
    // The canvas goes before the context and the context before the picture is replaced, the
    // reverse of the order in which they are built.
    canvas.reset();
    dc.reset();
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    dc = std::make_unique<platform::QtDc>(image);
    canvas = std::make_unique<platform::Canvas>(*dc);
  }

  // A new device context and canvas on the same picture, as a new buffer has: no clip, pen,
  // brush, font or mode is left from the frame before; `clear` whitens the picture too.
  void Restart(bool clear) {
    canvas.reset();
    dc.reset();
    if (clear) image.fill(Qt::white);
    dc = std::make_unique<platform::QtDc>(image);
    canvas = std::make_unique<platform::Canvas>(*dc);
  }
};

// Defined here, where Buffer is complete, as std::unique_ptr requires for destroying it.
TPlotCanvas3D::TPlotCanvas3D() = default;
TPlotCanvas3D::~TPlotCanvas3D() = default;

// Both return null while there is no buffer.
const QImage* TPlotCanvas3D::BufferImage() const { return buffer_ ? &buffer_->image : nullptr; }
platform::Canvas* TPlotCanvas3D::BufferCanvas() const { return buffer_ ? buffer_->canvas.get() : nullptr; }

platform::Canvas& TPlotCanvas3D::IdleCanvas() {
  // Built on first use as a 1 by 1 picture and kept, so there is always a canvas to measure and
  // draw on without a screen buffer.
  if (!idle_) {
    idle_ = std::make_unique<Buffer>();
    idle_->Resize(1, 1);
  }
  return *idle_->canvas;
}

platform::Canvas& TPlotCanvas3D::OwnCanvas() { return buffer_ ? *buffer_->canvas : IdleCanvas(); }

void TPlotCanvas3D::FreeBuffer() {
  if (!buffer_) return;
  // A canvas that stood on the buffer goes on measuring and drawing on its own surface.
  if (canvas_ == buffer_->canvas.get()) SetCanvas(&IdleCanvas());
  buffer_.reset();
}

void TPlotCanvas3D::BlitBuffer(int x, int y, platform::Canvas& target) {
  if (!buffer_) return;
  const int w = buffer_->image.width(), h = buffer_->image.height();
  // The whole picture is copied with its top-left corner at (x, y).
  target.Dc().BitBlt(TRect{x, y, x + w, y + h}, *buffer_->dc, 0, 0);
}

void TPlotCanvas3D::SetBufferedDisplay(bool on) {
  if (buffered_ == on) return;
  buffered_ = on;
  // Turning buffering off frees the buffer unless keepBuffer_ is set, and marks the picture dirty
  // so RepaintFromBuffer does not blit it; turning it on with a buffer in place points drawing at
  // it again, and with none, BeginFrame creates one.
  if (!on && buffer_) {
    if (!keepBuffer_) {
      FreeBuffer();
      dirty_ = true;
    }
  } else if (on && buffer_) {
    SetCanvas(buffer_->canvas.get());
  }
}

void TPlotCanvas3D::SetMonochrome(bool on) {
  if (monochrome_ == on) return;
  monochrome_ = on;
  // A change of colour mode makes the buffered picture stale and asks the chart to be drawn again.
  dirty_ = true;
  if (options_ && options_->Parent()) options_->Parent()->Invalidate();
}

TRect TPlotCanvas3D::BeginFrame(platform::Canvas* canvas, TView3DOptions* options, TColor color, bool is3D,
                                const TRect& rect) {
  // Every frame resets the projection state; the returned rectangle is the one to draw in.
  bounds_ = rect;
  options_ = options;
  // A frame that ended by an exception may have left flat drawing open.
  flatCount_ = 0;
  // The font zoom is taken even for a 2D frame.
  if (options) fontZoom_ = options->FontZoom();
  is3D_ = is3D;
  isOrthogonal_ = false;
  zoomFactor_ = 1;
  hasPerspective_ = false;
  perspectiveFactor_ = 0;
  if (is3D && options) {
    isOrthogonal_ = options->Orthogonal();
    if (isOrthogonal_) {
      // An angle of 120 gives orthoX_ -1 and angle 60, so orthoY_ is tan 60, about 1.73; near 90
      // the cosine is under 0.01 and orthoY_ is 1 instead of an enormous tangent.
      int angle = options->OrthoAngle();
      orthoX_ = 1;
      if (angle > 90) {
        orthoX_ = -1;
        angle = 180 - angle;
      }
      const double a = angle * kDegree;
      orthoY_ = std::cos(a) < 0.01 ? 1 : std::tan(a);
    }
    // The zoom is in percent: 150 gives 1.5.
    zoomFactor_ = options->Zoom() * 0.01;
    textZoom_ = options->ZoomText();
    // ComputeRotation clears the perspective settings, so SetProjectionCenter, which sets them and
    // the centres used by ProjectPointF, must come after BeginFrame.
    if (!isOrthogonal_) ComputeRotation();
  }
  if (buffered_) {
    if (!buffer_) buffer_ = std::make_unique<Buffer>();
    // Every frame on the screen buffer starts as the first one on a new buffer: nothing an
    // earlier frame selected or clipped (also one that ended by an exception) is left, and a
    // panel that paints no background of its own does not show the frames before.
    SetCanvas(nullptr);
    const platform::Canvas* before = buffer_->canvas.get();
    buffer_->Resize(rect.Width(), rect.Height());
    // When Resize kept the old canvas, Restart still gives a fresh context; the picture is
    // whitened only when color is clNone, otherwise the old picture stays until drawn over.
    if (buffer_->canvas.get() == before) buffer_->Restart(color == clNone);
    SetCanvas(buffer_->canvas.get());
    // Drawing goes to the buffer at the origin; EndFrame copies it to the rectangle's corner on
    // the target.
    return TRect{0, 0, buffer_->image.width(), buffer_->image.height()};
  }
  SetCanvas(canvas);
  return rect;
}

void TPlotCanvas3D::EndFrame(platform::Canvas* target, platform::Canvas* own, const TRect& rect) {
  // A frame that ended inside clips (an exception while drawing) gives the surface back with
  // the clip it had before the first.
  while (ClipDepth() > 0) Unclip();
  // The buffer is copied only when buffered and given a target; once copied it is no longer dirty,
  // so RepaintFromBuffer may reuse it.
  if (buffered_ && buffer_ && target) {
    BlitBuffer(rect.left, rect.top, *target);
    dirty_ = false;
  }
  SetCanvas(own);
}

bool TPlotCanvas3D::RepaintFromBuffer() {
  // Returns false when the picture is stale, missing or there is no canvas, and the caller must
  // draw a frame instead.
  if (dirty_ || !buffer_ || !canvas_) return false;
  BlitBuffer(0, 0, *canvas_);
  return true;
}

// ---- Projection ---------------------------------------------------------------------------

void TPlotCanvas3D::ComputeRotation() {
  // Elevation and rotation are negated, tilt is not; with no options all angles are 0 and the
  // sines 0, cosines 1.
  const double e = options_ ? -options_->ElevationValue() : 0;
  const double r = options_ ? -options_->RotationValue() : 0;
  const double t = options_ ? options_->Tilt() : 0;
  hasPerspective_ = false;
  perspectiveFactor_ = 0;
  // The sines and cosines are kept as long double, the precision ProjectPointF and UnprojectPoint
  // work in.
  sinE_ = std::sin(static_cast<long double>(e * kDegree));
  cosE_ = std::cos(static_cast<long double>(e * kDegree));
  sinR_ = std::sin(static_cast<long double>(r * kDegree));
  cosR_ = std::cos(static_cast<long double>(r * kDegree));
  sinT_ = std::sin(static_cast<long double>(t * kDegree));
  cosT_ = std::cos(static_cast<long double>(t * kDegree));
  hasTilt_ = t != 0;
  const double sE = static_cast<double>(sinE_), cE = static_cast<double>(cosE_);
  const double sR = static_cast<double>(sinR_), cR = static_cast<double>(cosR_);
  const double sT = static_cast<double>(sinT_), cT = static_cast<double>(cosT_);
  c2s3_ = cR * sT;
  // Two of the derived products are kept at no less than 1e-5.
  c2c3_ = std::max(cR * cT, 1e-5);
  tempXX_ = std::max(sE * sR * sT + cE * cT, 1e-5);
  tempYX_ = cT * sE * sR - cE * sT;
  tempXZ_ = cE * sR * sT - cT * sE;
  tempYZ_ = cE * cT * sR + sE * sT;
}

void TPlotCanvas3D::SetProjectionCenter(int depth, const TRect& rect) {
  // The centre of the rectangle moved by RotationCenter; the offsets add the scroll: a rectangle
  // from 0 to 400 with horizontal offset 20 gives xCenter_ 200 and xCenterOffset_ 220.
  xCenter_ = (rect.left + rect.right) / 2 + Round(RotationCenter.x);
  yCenter_ = (rect.top + rect.bottom) / 2 + Round(RotationCenter.y);
  zCenter_ = Round(depth * 0.5 + RotationCenter.z);
  xCenterOffset_ = xCenter_;
  yCenterOffset_ = yCenter_;
  if (options_) {
    xCenterOffset_ += options_->HorizOffset();
    yCenterOffset_ += options_->VertOffset();
    hasPerspective_ = options_->Perspective() > 0;
    // Perspective 15 at zoom 1 on a 400-wide rectangle gives 15 / 150 / 400 = 0.00025; a width of
    // 0 counts as 1.
    perspectiveFactor_ = options_->Perspective() * zoomFactor_ / 150.0 / std::max(1, rect.Width());
  }
}

TPoint TPlotCanvas3D::ProjectPointF(double x, double y, int z) {
  // In 2D the point is only rounded.
  if (!is3D_) return TPoint{Round(x), Round(y)};
  if (isOrthogonal_) {
    // The orthogonal view moves a point by its depth along (orthoX_, -orthoY_) and then zooms
    // about the centre: depth 10 with both factors 1 at zoom 1 moves it 10 right and 10 up.
    return TPoint{Round((x - xCenter_ + z * orthoX_) * zoomFactor_ + xCenterOffset_),
                  Round((y - yCenter_ - z * orthoY_) * zoomFactor_ + yCenterOffset_)};
  }
  const long double x0 = x - xCenter_, y0 = y - yCenter_, z0 = z - zCenter_;
  // Rotation about the vertical axis gives c, the screen x, and g, the depth; elevation then mixes
  // y0 with g.
  const long double g = z0 * cosR_ - x0 * sinR_;
  long double s = zoomFactor_;
  // The scale falls as depth after elevation grows: a depth of 400 with factor 0.00025 gives zoom
  // / 1.1.
  if (hasPerspective_) s = zoomFactor_ / ((cosE_ * g + y0 * sinE_) * perspectiveFactor_ + 1);
  const long double c = x0 * cosR_ + z0 * sinR_;
  if (hasTilt_) {
    // Tilt turns the screen-plane result (c, h) by the tilt angle.
    const long double h = y0 * cosE_ - sinE_ * g;
    return TPoint{Round(static_cast<double>(s * (cosT_ * c - sinT_ * h)) + xCenterOffset_),
                  Round(static_cast<double>(s * (h * cosT_ + c * sinT_)) + yCenterOffset_)};
  }
  return TPoint{Round(static_cast<double>(s * c) + xCenterOffset_),
                Round(static_cast<double>(s * (y0 * cosE_ - g * sinE_)) + yCenterOffset_)};
}

TPoint TPlotCanvas3D::ProjectPoint(int x, int y, int z) { return ProjectPointF(x, y, z); }

void TPlotCanvas3D::UnprojectPoint(int& x, int& y, int z) {
  // With zoom 0 or a 2D frame x and y stay unchanged, which in 2D matches ProjectPointF.
  if (zoomFactor_ == 0 || !is3D_) return;
  const double k = 1 / zoomFactor_;
  if (isOrthogonal_) {
    const int px = x, py = y;
    // The orthogonal projection reversed step by step: zoom undone, then the depth shift.
    x = Round(k * (px - xCenterOffset_) - z * orthoX_) + xCenter_;
    y = Round(k * (py - yCenterOffset_) + z * orthoY_) + yCenter_;
    return;
  }
  // The rotated projection solved for (x0, y0) at the given depth: undoing the tilt gives
  // s * c and s * h, and with s = zoom / D the three equations in x0, y0 and D are linear.
  const long double sE = sinE_, cE = cosE_, sR = sinR_, cR = cosR_, sT = sinT_, cT = cosT_;
  const long double z0 = z - zCenter_;
  const long double X = x - xCenterOffset_, Y = y - yCenterOffset_;
  // With s = zoom / D, a and b are c / D and h / D, so c = a D and h = b D give the first two rows
  // of m; the third row is D written out with the perspective factor.
  const long double a = (cT * X + sT * Y) / zoomFactor_, b = (cT * Y - sT * X) / zoomFactor_;
  // Without perspective f is 0, the last row forces D = 1, and the system is the plain rotation.
  const long double f = hasPerspective_ ? perspectiveFactor_ : 0;
  // m * (x0, y0, D) = v
  const long double m[3][3] = {{cR, 0, -a}, {sR * sE, cE, -b}, {f * cE * sR, -f * sE, 1}};
  const long double v[3] = {-z0 * sR, z0 * cR * sE, 1 + f * cE * cR * z0};
  auto det3 = [](const long double (&q)[3][3]) {
    return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
           q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
  };
  const long double det = det3(m);
  // When the system is nearly singular, x and y stay unchanged.
  if (std::fabs(static_cast<double>(det)) < 1e-12) return;
  long double mx[3][3], my[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      mx[r][c] = c == 0 ? v[r] : m[r][c];
      my[r][c] = c == 1 ? v[r] : m[r][c];
    }
  }
  // Cramer's rule: each unknown is the determinant with its column replaced by v, divided by det.
  x = Round(static_cast<double>(det3(mx) / det)) + xCenter_;
  y = Round(static_cast<double>(det3(my) / det)) + yCenter_;
}

void TPlotCanvas3D::SuspendProjection() {
  // One saved value only, so these calls do not nest; BeginFlatDrawing counts nesting so only the
  // outermost pair suspends and resumes.
  savedIs3D_ = is3D_;
  is3D_ = false;
}

void TPlotCanvas3D::ResumeProjection() { is3D_ = savedIs3D_; }

void TPlotCanvas3D::BeginFlatDrawing() {
  if (flatCount_ == 0) SuspendProjection();
  ++flatCount_;
}

void TPlotCanvas3D::EndFlatDrawing() {
  // An EndFlatDrawing with none open is ignored; BeginFrame resets the count.
  if (flatCount_ <= 0) return;
  if (--flatCount_ == 0) ResumeProjection();
}

// ---- Points and lines at depth ------------------------------------------------------------

platform::ColorRef TPlotCanvas3D::GetPixel3D(int x, int y, int z) {
  const TPoint p = ProjectPoint(x, y, z);
  return GetPixel(p.x, p.y);
}

void TPlotCanvas3D::SetPixel3D(int x, int y, int z, TColor color) {
  const TPoint p = ProjectPoint(x, y, z);
  // A one-pixel pen sets a single pixel; a wider pen draws a zero-length line in the colour so the
  // dot is as wide as the pen.
  if (Pen().Width() == 1) {
    SetPixel(p.x, p.y, color);
    return;
  }
  Pen().SetColor(color);
  MoveTo(p.x, p.y);
  LineTo(p.x, p.y);
}

void TPlotCanvas3D::MoveTo3D(int x, int y, int z) {
  const TPoint p = ProjectPoint(x, y, z);
  MoveTo(p.x, p.y);
}

void TPlotCanvas3D::LineTo3D(int x, int y, int z) {
  const TPoint p = ProjectPoint(x, y, z);
  LineTo(p.x, p.y);
}

void TPlotCanvas3D::DrawLineAtZ(int x0, int y0, int x1, int y1, int z) {
  MoveTo3D(x0, y0, z);
  LineTo3D(x1, y1, z);
}

void TPlotCanvas3D::DrawHorizLine3D(int x0, int x1, int y, int z) { DrawLineAtZ(x0, y, x1, y, z); }
void TPlotCanvas3D::DrawVertLine3D(int x, int y0, int y1, int z) { DrawLineAtZ(x, y0, x, y1, z); }

// Runs along the depth only, from z0 to z1 at one (x, y).
void TPlotCanvas3D::DrawDepthLine(int x, int y, int z0, int z1) {
  MoveTo3D(x, y, z0);
  LineTo3D(x, y, z1);
}

// ---- Polygons at depth --------------------------------------------------------------------

void TPlotCanvas3D::PolygonAt(std::span<const TPoint3D> points) {
  std::vector<TPoint> projected;
  projected.reserve(points.size());
  // Each point is projected at its own depth before the flat polygon is drawn.
  for (const TPoint3D& p : points) projected.push_back(ProjectPoint(p.x, p.y, p.z));
  DrawPolygon(projected);
}

void TPlotCanvas3D::DrawPolygonAtZ(std::span<const TPoint> points, int z) {
  std::vector<TPoint> projected;
  projected.reserve(points.size());
  for (const TPoint& p : points) projected.push_back(ProjectPoint(p.x, p.y, z));
  DrawPolygon(projected);
}

void TPlotCanvas3D::DrawPolylineAtZ(std::span<const TPoint> points, int z) {
  std::vector<TPoint> projected;
  projected.reserve(points.size());
  for (const TPoint& p : points) projected.push_back(ProjectPoint(p.x, p.y, z));
  DrawPolyline(projected);
}

void TPlotCanvas3D::DrawQuadAtZ(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int z) {
  const TPoint q[4] = {p1, p2, p3, p4};
  DrawPolygonAtZ(q, z);
}

void TPlotCanvas3D::DrawPlane3D(TPoint p1, TPoint p2, int z0, int z1) {
  // A wall between p1 and p2 from depth z1 to z0, corners listed so they go round the quad.
  const TPoint3D q[4] = {{p1.x, p1.y, z1}, {p2.x, p2.y, z1}, {p2.x, p2.y, z0}, {p1.x, p1.y, z0}};
  PolygonAt(q);
}

void TPlotCanvas3D::DrawQuadBetween(const std::array<TPoint, 4>& p, int z0, int z1) {
  // The first two corners at z0 and the last two at z1.
  const TPoint3D q[4] = {{p[0].x, p[0].y, z0}, {p[1].x, p[1].y, z0}, {p[2].x, p[2].y, z1}, {p[3].x, p[3].y, z1}};
  PolygonAt(q);
}

void TPlotCanvas3D::DrawRectAtZ(const TRect& r, int z) {
  const std::array<TPoint, 4> c = ProjectRectCorners(r, z);
  DrawPolygon(c);
}

// A rectangle lying flat at height y; the next method draws one standing at x.
void TPlotCanvas3D::DrawHorizPlaneRect(int x0, int y, int z0, int x1, int z1) {
  const TPoint3D q[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  PolygonAt(q);
}

void TPlotCanvas3D::DrawSidePlaneRect(int x, int y0, int z0, int y1, int z1) {
  const TPoint3D q[4] = {{x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}};
  PolygonAt(q);
}

void TPlotCanvas3D::DrawTriangleAtZ(TPoint p1, TPoint p2, TPoint p3, int z) {
  const TPoint t[3] = {p1, p2, p3};
  DrawPolygonAtZ(t, z);
}

void TPlotCanvas3D::DrawTriangle3D(TPoint3D p0, TPoint3D p1, TPoint3D p2, TColor color) {
  // With a clear brush the colour is ignored.
  if (Brush().Style() != BrushStyle::Clear) Brush().SetColor(color);
  const TPoint3D t[3] = {p0, p1, p2};
  PolygonAt(t);
}

void TPlotCanvas3D::DrawQuadPoints() { DrawPolygon(QuadPoints); }

// ---- Clip ---------------------------------------------------------------------------------

void TPlotCanvas3D::ClipCube(const TRect& r, int z0, int z1) {
  if (!is3D_) {
    // In 2D the clip is the rectangle itself, moved in by one pixel at left, top and bottom.
    ClipRectangle(TRect{r.left + 1, r.top + 1, r.right, r.bottom - 1});
    return;
  }
  // The eight corners of the box at both depths; their convex hull covers the whole projected box,
  // and that becomes the clip.
  std::vector<TPoint> corners;
  for (int z : {z0, z1}) {
    for (const TPoint& p : ProjectRectCorners(r, z)) corners.push_back(p);
  }
  ConvexHull(corners);
  ClipPolygon(corners);
}

// ---- Boxes, pyramids, cylinders and cones -------------------------------------------------

void TPlotCanvas3D::RestoreFaceColor(TColor base) {
  // A solid brush takes the colour itself; otherwise the back colour gets it, which is where
  // DrawBox3D and the others took the base from.
  if (Brush().Style() == BrushStyle::Solid) {
    Brush().SetColor(base);
  } else {
    SetBackColor(base);
  }
}

void TPlotCanvas3D::FaceAt(std::span<const TPoint3D> points, bool darken, TColor base, int amount) {
  // Darkened faces get ApplyDark with the amount; the others get the plain base colour back.
  if (darken) {
    ApplyDark(base, amount);
  } else {
    RestoreFaceColor(base);
  }
  PolygonAt(points);
}

namespace {

// Whether the face (its first three corners projected) turns its front to the viewer.
template <class Canvas>
bool Faces(Canvas& canvas, std::span<const TPoint3D> face) {
  // The winding of the first three projected corners decides whether the face is drawn.
  const TPoint a = canvas.ProjectPoint(face[0].x, face[0].y, face[0].z);
  const TPoint b = canvas.ProjectPoint(face[1].x, face[1].y, face[1].z);
  const TPoint c = canvas.ProjectPoint(face[2].x, face[2].y, face[2].z);
  return !IsBackFacing(a, b, c);
}

}  // namespace

void TPlotCanvas3D::DrawBox3D(int left, int right, int top, int bottom, int z0, int z1, bool darkSides) {
  const bool clear = Brush().Style() == BrushStyle::Clear;
  // A solid brush gives the base colour; any other style takes the back colour.
  const TColor base = Brush().Style() == BrushStyle::Solid ? Brush().Color() : GetBackColor();
  const TPoint3D p0{left, top, z0}, p1{right, top, z0}, p2{right, bottom, z0}, p3{left, bottom, z0};
  const TPoint3D p4{left, top, z1}, p5{right, top, z1}, p6{right, bottom, z1}, p7{left, bottom, z1};
  // Each face lists its corners so that its first three turn the same way when seen from
  // outside the box.
  const TPoint3D front[4] = {p1, p0, p3, p2}, back[4] = {p4, p5, p6, p7};
  const TPoint3D leftFace[4] = {p0, p4, p7, p3}, rightFace[4] = {p5, p1, p2, p6};
  const TPoint3D topFace[4] = {p1, p5, p4, p0}, bottomFace[4] = {p7, p6, p2, p3};
  auto pair = [&](const TPoint3D(&a)[4], const TPoint3D(&b)[4], int amount) {
    // Amount 0 never darkens, so front and back keep the base colour.
    const bool dark = darkSides && amount > 0;
    // With a clear brush both faces of a pair are drawn, so hidden edges show through; otherwise
    // only the one turned to the viewer, which for opposite faces of a box is enough.
    if (clear) {
      FaceAt(a, dark, base, amount);
      FaceAt(b, dark, base, amount);
    } else if (Faces(*this, a)) {
      FaceAt(a, dark, base, amount);
    } else {
      FaceAt(b, dark, base, amount);
    }
  };
  // Front or back first, then the sides and then the top or bottom, so the side faces go over it.
  pair(front, back, 0);
  pair(leftFace, rightFace, 128);
  pair(topFace, bottomFace, 64);
  RestoreFaceColor(base);
}

void TPlotCanvas3D::DrawPyramid(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                                bool darkSides) {
  const bool clear = Brush().Style() == BrushStyle::Clear;
  const TColor base = Brush().Style() == BrushStyle::Solid ? Brush().Color() : GetBackColor();
  // The apex sits at the middle depth of the base.
  const int zc = (z0 + z1) / 2;
  auto face = [&](std::span<const TPoint3D> points, int amount) {
    if (clear || Faces(*this, points)) FaceAt(points, darkSides, base, amount);
  };
  // The base rectangle at the near end (bottom, or left for a lying pyramid), the apex in the
  // middle of the far end.
  const TPoint3D b0 = vertical ? TPoint3D{left, bottom, z0} : TPoint3D{left, top, z0};
  const TPoint3D b1 = vertical ? TPoint3D{right, bottom, z0} : TPoint3D{left, bottom, z0};
  const TPoint3D b2 = vertical ? TPoint3D{right, bottom, z1} : TPoint3D{left, bottom, z1};
  const TPoint3D b3 = vertical ? TPoint3D{left, bottom, z1} : TPoint3D{left, top, z1};
  const TPoint3D apex = vertical ? TPoint3D{(left + right) / 2, top, zc} : TPoint3D{right, (top + bottom) / 2, zc};
  // Each triangle joins a base edge to the apex, corners ordered for Faces like the box faces.
  const TPoint3D f0[3] = {b0, b1, apex}, f1[3] = {b2, b3, apex}, f2[3] = {b3, b0, apex}, f3[3] = {b1, b2, apex};
  const TPoint3D floor[4] = {b0, b3, b2, b1};
  face(floor, 64);
  face(f0, 128);
  face(f1, 128);
  face(f2, 128);
  face(f3, 128);
  RestoreFaceColor(base);
}

void TPlotCanvas3D::DrawPyramidCut(const TRect& rect, int z0, int z1, int cutX, int cutZ, bool darkSides) {
  const bool clear = Brush().Style() == BrushStyle::Clear;
  const TColor base = Brush().Style() == BrushStyle::Solid ? Brush().Color() : GetBackColor();
  const int xc = (rect.left + rect.right) / 2, zc = (z0 + z1) / 2;
  // The top rectangle is narrowed to cutX and cutZ about the centre: a rectangle from 0 to 100
  // with cutX 10 gives a top from 40 to 60.
  const int tl = xc - cutX, tr = xc + cutX, tz0 = zc - cutZ, tz1 = zc + cutZ;
  const TPoint3D p0{tl, rect.top, tz0}, p1{tr, rect.top, tz0}, p2{rect.right, rect.bottom, z0},
      p3{rect.left, rect.bottom, z0};
  const TPoint3D p4{tl, rect.top, tz1}, p5{tr, rect.top, tz1}, p6{rect.right, rect.bottom, z1},
      p7{rect.left, rect.bottom, z1};
  const TPoint3D front[4] = {p1, p0, p3, p2}, back[4] = {p4, p5, p6, p7};
  const TPoint3D leftFace[4] = {p0, p4, p7, p3}, rightFace[4] = {p5, p1, p2, p6};
  const TPoint3D topFace[4] = {p1, p5, p4, p0}, bottomFace[4] = {p7, p6, p2, p3};
  auto face = [&](std::span<const TPoint3D> points, int amount) {
    if (clear || Faces(*this, points)) FaceAt(points, darkSides, base, amount);
  };
  // Faces are drawn from the bottom up, each only when it turns to the viewer unless the brush is
  // clear.
  face(bottomFace, 64);
  face(back, 128);
  face(leftFace, 128);
  face(rightFace, 128);
  face(front, 128);
  face(topFace, 64);
  RestoreFaceColor(base);
}

void TPlotCanvas3D::RoundBody(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                              bool darkSides, int percent) {
  const bool clear = Brush().Style() == BrushStyle::Clear;
  const TColor base = Brush().Style() == BrushStyle::Solid ? Brush().Color() : GetBackColor();
  const int acrossCenter = vertical ? (left + right) / 2 : (top + bottom) / 2;
  const int radius = vertical ? (right - left) / 2 : (bottom - top) / 2;
  const int depthCenter = (z0 + z1) / 2, depthRadius = (z1 - z0) / 2;
  // Percent scales the far ring: radius 20 at 50 percent gives a far radius of 10; 100 gives a
  // cylinder, 0 a point.
  const int farRadius = Round(radius * percent / 100.0), farDepthRadius = Round(depthRadius * percent / 100.0);
  const int nearAxis = vertical ? bottom : left, farAxis = vertical ? top : right;
  const int offset = vertical ? 3 : 4;
  auto point = [&](int axis, int across, int depth) {
    return vertical ? TPoint3D{acrossCenter + across, axis, depth} : TPoint3D{axis, acrossCenter + across, depth};
  };
  std::array<TPoint3D, kCylinderSides> nearRing, farRing;
  for (int k = 0; k < kCylinderSides; ++k) {
    // Sides go round the ring in sixteenths of a turn, starting offset sixteenths in; sine runs
    // across the axis and cosine along the depth.
    const double a = (k + offset) * 2 * std::numbers::pi / kCylinderSides;
    nearRing[k] = point(nearAxis, Round(std::sin(a) * radius), depthCenter - Round(std::cos(a) * depthRadius));
    farRing[k] = point(farAxis, Round(std::sin(a) * farRadius), depthCenter - Round(std::cos(a) * farDepthRadius));
  }
  // The side quads are filled without the pen, so that the round side shows no seams; the pen
  // then outlines the side's own edges: its ends along both rings and, where the side turns
  // away, the line from ring to ring.
  std::array<bool, kCylinderSides> shown{};
  for (int k = 0; k < kCylinderSides; ++k) {
    const int n = (k + 1) % kCylinderSides;
    const TPoint3D side[4] = {nearRing[k], nearRing[n], farRing[n], farRing[k]};
    // Facing is decided once, so the fill pass and the outline pass agree on which sides show.
    shown[k] = clear || Faces(*this, side);
  }
  const PenStyle penStyle = Pen().Style();
  if (!clear) {
    Pen().SetStyle(PenStyle::Clear);
    for (int k = 0; k < kCylinderSides; ++k) {
      const int n = (k + 1) % kCylinderSides;
      const TPoint3D side[4] = {nearRing[k], nearRing[n], farRing[n], farRing[k]};
      // The darkening amount rises by 8 per side, from 0 to 120, which shades the round side in
      // steps.
      if (shown[k]) FaceAt(side, darkSides, base, 8 * k);
    }
    Pen().SetStyle(penStyle);
  }
  if (penStyle != PenStyle::Clear) {
    auto line = [&](const TPoint3D& a, const TPoint3D& b) {
      const TPoint pa = ProjectPoint(a.x, a.y, a.z), pb = ProjectPoint(b.x, b.y, b.z);
      MoveTo(pa.x, pa.y);
      LineTo(pb.x, pb.y);
    };
    for (int k = 0; k < kCylinderSides; ++k) {
      if (!shown[k]) continue;
      const int n = (k + 1) % kCylinderSides;
      line(nearRing[k], nearRing[n]);
      line(farRing[k], farRing[n]);
      // A side edge is drawn only where the neighbouring side is hidden, which gives the
      // silhouette.
      if (!shown[(k + kCylinderSides - 1) % kCylinderSides]) line(nearRing[k], farRing[k]);
      if (!shown[n]) line(nearRing[n], farRing[n]);
    }
  }
  // The far cap is drawn only when the far ring has a size.
  if (farRadius != 0 || farDepthRadius != 0) FaceAt(farRing, darkSides, base, 64);
  RestoreFaceColor(base);
}

void TPlotCanvas3D::DrawCylinder(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                                 bool darkSides) {
  RoundBody(vertical, left, top, right, bottom, z0, z1, darkSides, 100);
}

void TPlotCanvas3D::DrawCone(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                             bool darkSides, int conePercent) {
  RoundBody(vertical, left, top, right, bottom, z0, z1, darkSides, conePercent == 0 ? kDefaultConePercent : conePercent);
}

// ---- Ellipses, spheres and arrows ---------------------------------------------------------

void TPlotCanvas3D::DrawEllipse3D(int x1, int y1, int x2, int y2, int z) {
  if (!is3D_) {
    // In 2D the ellipse is drawn one pixel larger to the right and below.
    DrawEllipse(x1, y1, x2 + 1, y2 + 1);
    return;
  }
  if (isOrthogonal_) {
    // The orthogonal view only shifts and zooms, so the projected corners still bound an upright
    // ellipse.
    const TPoint a = ProjectPoint(x1, y1, z), b = ProjectPoint(x2, y2, z);
    DrawEllipse(a.x, a.y, b.x, b.y);
    return;
  }
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  std::vector<TPoint> ring;
  ring.reserve(64);
  for (int i = 0; i < 64; ++i) {
    // Dividing by 63 makes the last of the 64 points equal the first, closing the ring.
    const double a = i * 2 * std::numbers::pi / 63;
    ring.push_back(ProjectPointF(cx + rx * std::cos(a), cy - ry * std::sin(a), z));
  }
  const PenStyle penStyle = Pen().Style();
  if (Brush().Style() != BrushStyle::Clear) {
    // The fan from the centre covers what the ring encloses.
    Pen().SetStyle(PenStyle::Clear);
    DrawPolygon(ring);
    Pen().SetStyle(penStyle);
  }
  if (penStyle != PenStyle::Clear) DrawPolyline(ring);
}

void TPlotCanvas3D::DrawSphere(int x, int y, int z, double radius) {
  // Drawn as a ring of the radius at depth z, through DrawEllipse3D.
  const int r = Round(radius);
  DrawEllipse3D(x - r, y - r, x + r, y + r, z);
}

void TPlotCanvas3D::DrawArrow(bool filled, TPoint from, int bodyPercent, int z, int headLength, int headWidth,
                              TPoint to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A zero-length arrow draws nothing.
  if (length <= 0) return;
  // The head is no longer than the arrow: length 50 with headLength 80 gives l 50 and a head
  // starting at the tail.
  const double l = std::min<double>(headLength, Round(length));
  // The arrow's own frame: u along the shaft, v across it.
  const double ux = dx / length, uy = dy / length, vx = -uy, vy = ux;
  auto at = [&](double along, double across) {
    return ProjectPointF(from.x + ux * along + vx * across, from.y + uy * along + vy * across, z);
  };
  const double base = length - l, half = headWidth / 2.0;
  if (!filled) {
    // Unfilled arrows are three lines: the shaft and two barbs from the tip.
    const TPoint a = ProjectPoint(from.x, from.y, z), tip = ProjectPoint(to.x, to.y, z);
    const TPoint minus = at(base, -half), plus = at(base, half);
    DrawLine(a.x, a.y, tip.x, tip.y);
    DrawLine(tip.x, tip.y, minus.x, minus.y);
    DrawLine(tip.x, tip.y, plus.x, plus.y);
    return;
  }
  // The shaft's half width: headWidth 20 with bodyPercent 50 gives 5, against a head half width of
  // 10.
  const double body = headWidth * bodyPercent / 200.0;
  // Round the outline: tail edge, shaft to the head base, one barb, the tip, the other barb and
  // back along the shaft.
  const TPoint polygon[7] = {at(0, body), at(0, -body), at(base, -body), at(base, -half),
                             ProjectPoint(to.x, to.y, z), at(base, half), at(base, body)};
  DrawPolygon(polygon);
}

// ---- Texts at depth -----------------------------------------------------------------------

void TPlotCanvas3D::DrawText3D(int x, int y, int z, const std::string& text) {
  const TPoint p = ProjectPoint(x, y, z);
  platform::LogFont zoomed = Font().GetLogFont();
  // Without a zoomed font the current font is used as it is; with one it is swapped in and the
  // saved font put back.
  if (!ZoomedFont(zoomed)) {
    DrawText2D(p.x, p.y, text);
    return;
  }
  const platform::LogFont saved = Font().GetLogFont();
  Font().SetLogFont(zoomed);
  DrawText2D(p.x, p.y, text);
  Font().SetLogFont(saved);
}

void TPlotCanvas3D::DrawRotatedText3D(int x, int y, int z, const std::string& text, double angle) {
  const TPoint p = ProjectPoint(x, y, z);
  // DrawRotatedText applies the text zoom itself.
  DrawRotatedText(p.x, p.y, text, angle);
}

// ---- Pie slices ---------------------------------------------------------------------------

void TPlotCanvas3D::DrawPieSlice3D(int xc, int yc, int holePercent, TPieSides sides, bool darkSides, double endAngle,
                                   double startAngle, int z0, int z1, int yRadius, int xRadius,
                                   TCustomPlotGradient* gradient) {
  const double sweepDegrees = std::fabs(endAngle - startAngle) / kDegree;
  // One point per two degrees, at most 94, plus 2: a 90-degree slice has 47 points, a full circle
  // 96.
  const int n = std::min(94, Round(sweepDegrees / 2)) + 2;
  const double step = (endAngle - startAngle) / (n - 1);
  const TColor base = Brush().Style() == BrushStyle::Solid ? Brush().Color() : GetBackColor();
  auto arc = [&](double rx, double ry, int z) {
    std::vector<TPoint> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double a = startAngle + step * i;
      points.push_back(ProjectPointF(xc + rx * std::cos(a), yc - ry * std::sin(a), z));
    }
    return points;
  };
  // The outer arc at the near depth z0 and at the far depth z1.
  const std::vector<TPoint> front = arc(xRadius, yRadius, z0), back = arc(xRadius, yRadius, z1);
  const bool hole = holePercent > 0;
  const double ix = xRadius * holePercent / 100.0, iy = yRadius * holePercent / 100.0;
  std::vector<TPoint> innerFront, innerBack;
  auto shade = [&](int amount) {
    if (darkSides) {
      ApplyDark(base, amount);
    } else {
      RestoreFaceColor(base);
    }
  };
  if (hole) {
    innerFront = arc(ix, iy, z0);
    innerBack = arc(ix, iy, z1);
    // The inner arc at the near depth then the far one reversed gives a closed band, the wall of
    // the hole.
    std::vector<TPoint> wall(innerFront);
    wall.insert(wall.end(), innerBack.rbegin(), innerBack.rend());
    shade(32);
    DrawPolygon(wall);
  }
  if (sides != psNoSides) {
    // The radial faces asked for, each drawn only when it turns its outer side (away from the
    // slice) to the viewer. Listed from the axis out at the near depth, then back, the end
    // face turns like the faces of a box seen from outside; the start face the other way round.
    const TPoint c0 = ProjectPoint(xc, yc, z0), c1 = ProjectPoint(xc, yc, z1);
    // The sweep direction decides which way each radial face turns outward.
    const bool forward = endAngle >= startAngle;
    auto side = [&](size_t i, bool atEnd) {
      const TPoint a0 = hole ? innerFront[i] : c0, a1 = hole ? innerBack[i] : c1;
      const TPoint quad[4] = {a0, front[i], back[i], a1};
      const bool outward = atEnd == forward;
      // Faces turned away from the viewer are skipped.
      if (outward ? IsBackFacing(a0, front[i], back[i]) : IsBackFacing(back[i], front[i], a0)) return;
      shade(32);
      DrawPolygon(quad);
    };
    // The end face sits at the last arc point, the start face at the first.
    if (sides & psEndSide) side(front.size() - 1, true);
    if (sides & psStartSide) side(0, false);
  }
  RestoreFaceColor(base);
  // The top is a fan from the centre, or with a hole the band between the outer and inner arcs.
  std::vector<TPoint> top;
  if (hole) {
    top = front;
    top.insert(top.end(), innerFront.rbegin(), innerFront.rend());
  } else {
    top.push_back(ProjectPoint(xc, yc, z0));
    top.insert(top.end(), front.begin(), front.end());
  }
  if (gradient && gradient->Visible()) {
    // A visible gradient paints the bounds of the top through the top as a clip instead of filling
    // it.
    ClipPolygon(top);
    gradient->PaintRect(*this, PolygonBounds(top));
    Unclip();
  } else {
    DrawPolygon(top);
  }
  // The outer wall shows where the arc runs to the right on the screen.
  size_t i = 1;
  // Runs of points whose projected x grows each give a wall: x values 10, 20, 30, 25 give one run
  // over points 0 to 2.
  while (i < front.size()) {
    if (front[i].x <= front[i - 1].x) {
      ++i;
      continue;
    }
    const size_t first = i - 1;
    while (i < front.size() && front[i].x > front[i - 1].x) ++i;
    std::vector<TPoint> wall(front.begin() + static_cast<std::ptrdiff_t>(first), front.begin() + static_cast<std::ptrdiff_t>(i));
    // The reverse iterators walk the far arc back from point i - 1 to first, closing the band.
    wall.insert(wall.end(), std::make_reverse_iterator(back.begin() + static_cast<std::ptrdiff_t>(i)),
                std::make_reverse_iterator(back.begin() + static_cast<std::ptrdiff_t>(first)));
    shade(32);
    DrawPolygon(wall);
  }
  RestoreFaceColor(base);
}

}  // namespace chart
