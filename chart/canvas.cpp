// The chart's pens, brushes and fonts, the base operations of the canvas, the geometry
// helpers and the canvas unit's start-up.
#include "chart/canvas.h"

#include <algorithm>
#include <cmath>

#include "chart/effects.h"
#include "chart/messages.h"
#include "chart/procs.h"
#include "chart/unit.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/picture_qt.h"

namespace chart {

using platform::BrushStyle;
using platform::PenStyle;

// ---- Pens ---------------------------------------------------------------------------------

std::function<void(platform::CanvasObject&)> OwnerNotify(TNotify onChange) {
  if (!onChange) return {};
  // The platform object passes itself to OnChange, but the owner's callback takes no argument, so
  // the wrapper drops it.
  return [onChange = std::move(onChange)](platform::CanvasObject&) { onChange(); };
}

TChartPen::TChartPen(TNotify onChange) { OnChange = OwnerNotify(std::move(onChange)); }

CHART_SETTER(TChartPen, Visible, visible_, bool)
CHART_SETTER(TChartPen, SmallDots, smallDots_, bool)
CHART_SETTER(TChartPen, SmallSpace, smallSpace_, int)
CHART_SETTER(TChartPen, EndStyle, endStyle_, TPenEndStyle)

void TChartPen::Assign(const TChartPen& source) {
  SetVisible(source.Visible());
  SetSmallDots(source.SmallDots());
  SetSmallSpace(source.SmallSpace());
  SetEndStyle(source.EndStyle());
  CanvasPen::Assign(source);
}

// The creation defaults are set before the owner's notification is connected.
TChartHiddenPen::TChartHiddenPen(TNotify onChange) {
  // With defaultVisible_ false, the hidden state counts as the default, so IsVisibleStored stays
  // false until the pen is shown.
  defaultVisible_ = false;
  Hide();
  OnChange = OwnerNotify(std::move(onChange));
}

TDottedGrayPen::TDottedGrayPen(TNotify onChange) {
  // Colour and style are set while OnChange is still empty, so building the pen never calls the
  // owner.
  SetColor(clGray);
  SetStyle(PenStyle::Dot);
  OnChange = OwnerNotify(std::move(onChange));
}

TDarkGrayPen::TDarkGrayPen(TNotify onChange) {
  SetColor(clGray);
  OnChange = OwnerNotify(std::move(onChange));
}

TWhitePen::TWhitePen(TNotify onChange) {
  SetColor(clWhite);
  OnChange = OwnerNotify(std::move(onChange));
}

// ---- Brushes ------------------------------------------------------------------------------

TChartBrush::TChartBrush(TNotify onChange) {
  SetColor(clDefault);
  OnChange = OwnerNotify(std::move(onChange));
}

platform::TPicture& TChartBrush::Image() {
  // The picture is owned by image_, so the `this` captured by its OnChange lambda stays valid for
  // as long as the picture exists.
  if (!image_) {
    image_ = std::make_unique<platform::TPicture>();
    image_->OnChange = [this](platform::TPicture&) {
      // The cached pattern is dropped first, so an owner that redraws on Changed gets a bitmap
      // rebuilt from the new graphic.
      imageBitmap_.reset();
      Changed();
    };
  }
  return *image_;
}

void TChartBrush::SetImage(const platform::TPicture* picture) {
  // Both branches invalidate the old pattern: a nullptr clears the picture, and a copy brings a
  // new graphic.
  imageBitmap_.reset();
  // A nullptr frees the picture and notifies, even when the brush had none.
  if (!picture) {
    image_.reset();
    Changed();
    return;
  }
  // Image() creates the picture on first use, so the copy works whether or not the brush held one
  // before.
  Image().Assign(*picture);
}

std::shared_ptr<const platform::Dib> TChartBrush::ImageBitmap() const {
  const platform::TGraphic* graphic = image_ ? image_->Graphic() : nullptr;
  // With no picture, no graphic or an empty graphic, no pattern is returned. The brush's colour
  // and style then fill.
  if (!graphic || graphic->Empty()) return nullptr;
  // The conversion runs once and is kept in the mutable cache. Callers share that one Dib until
  // the picture changes or is replaced.
  if (!imageBitmap_) imageBitmap_ = std::make_shared<const platform::Dib>(GraphicBitmap(*graphic));
  return imageBitmap_;
}

platform::Dib GraphicBitmap(const platform::TGraphic& graphic) {
  // A bitmap graphic hands over its own bitmap; any other graphic goes through an image
  // conversion.
  if (const auto* bitmap = dynamic_cast<const platform::TBitmapGraphic*>(&graphic)) return bitmap->Bitmap();
  return platform::DibFromImage(platform::GraphicToImage(graphic));
}

void TChartBrush::Assign(const TChartBrush& source) {
  // A source without an image passes nullptr, which frees this brush's picture before the platform
  // properties are copied.
  SetImage(source.image_.get());
  CanvasBrush::Assign(source);
}

// ---- Fonts --------------------------------------------------------------------------------

namespace {
// An empty name and a zero size mean no chart default. Fonts and ResetDrawingState then keep the
// platform font's own name and size.
std::string gDefaultFontName;
int gDefaultFontSize = 0;
}  // namespace

const std::string& DefaultChartFontName() { return gDefaultFontName; }
int DefaultChartFontSize() { return gDefaultFontSize; }

TPlotFont::TPlotFont(TNotify onChange) {
  SetColor(clBlack);
  SetCharset(platform::DEFAULT_CHARSET);
  // The defaults apply only once Startup has filled them. Fonts made before that keep the platform
  // values.
  if (!gDefaultFontName.empty()) SetName(gDefaultFontName);
  if (gDefaultFontSize > 0) SetSize(gDefaultFontSize);
  OnChange = OwnerNotify(std::move(onChange));
}

TPlotFont::~TPlotFont() = default;

CHART_SETTER(TPlotFont, InterCharSize, interCharSize_, int)

TChartHiddenPen& TPlotFont::OutLine() {
  // The lambda turns any change of the outline into a change of the font. The outline is owned by
  // outLine_, so the captured `this` outlives it.
  if (!outLine_) outLine_ = std::make_unique<TChartHiddenPen>([this] { Changed(); });
  return *outLine_;
}

TPlotShadow& TPlotFont::Shadow() {
  if (!shadow_) shadow_ = std::make_unique<TPlotShadow>([this] { Changed(); });
  return *shadow_;
}

TPlotFontGradient& TPlotFont::Gradient() {
  if (!gradient_) gradient_ = std::make_unique<TPlotFontGradient>([this] { Changed(); });
  return *gradient_;
}

void TPlotFont::SetOutLine(const TChartPen* pen) {
  if (!pen) {
    // Clearing an outline that was never created returns without a notification; only an actual
    // removal notifies.
    if (!outLine_) return;
    outLine_.reset();
    Changed();
    return;
  }
  // OutLine() creates the pen if needed, so this copies into an existing outline or a new one
  // alike.
  OutLine().Assign(*pen);
}

void TPlotFont::SetShadow(const TPlotShadow* shadow) {
  if (!shadow) {
    if (!shadow_) return;
    shadow_.reset();
    Changed();
    return;
  }
  Shadow().Assign(*shadow);
}

void TPlotFont::SetGradient(const TPlotFontGradient* gradient) {
  if (!gradient) {
    if (!gradient_) return;
    gradient_.reset();
    Changed();
    return;
  }
  Gradient().Assign(*gradient);
}

void TPlotFont::Assign(const TPlotFont& source) {
  // Sub-objects the source lacks are passed as nullptr, which removes this font's own ones.
  CanvasFont::Assign(source);
  SetInterCharSize(source.interCharSize_);
  SetOutLine(source.outLine_.get());
  SetShadow(source.shadow_.get());
  SetGradient(source.gradient_.get());
}

// The comparison is with the start-up default. After Shutdown that default is empty, so any
// non-empty name counts as stored.
bool TPlotFont::IsNameStored() const { return Name() != gDefaultFontName; }
// After Shutdown the default size is 0, so any font with a non-zero size counts as stored.
bool TPlotFont::IsHeightStored() const { return Size() != gDefaultFontSize; }

// ---- The canvas: binding and state --------------------------------------------------------

bool ThinDashPens = false;
int RotatedTextQuality = 4;

TPlotCanvas::TPlotCanvas() = default;
TPlotCanvas::~TPlotCanvas() = default;

void TPlotCanvas::SetCanvas(platform::Canvas* canvas) {
  // Rebinding the same canvas keeps the clip stack, since those regions still belong to its device
  // context.
  if (canvas != canvas_) savedClips_.clear();
  canvas_ = canvas;
  // With nullptr nothing more is done; Pen(), Brush(), Font() and Dc() dereference canvas_ and
  // need a bound canvas.
  if (!canvas) return;
  // The chart draws with these objects and selects them itself: no owner hears of their changes.
  canvas->Pen().OnChange = nullptr;
  canvas->Brush().OnChange = nullptr;
  canvas->Font().OnChange = nullptr;
}

namespace {
THtmlTextDrawer gHtmlTextDrawer = nullptr;
}  // namespace

void SetHtmlTextDrawer(THtmlTextDrawer drawer) { gHtmlTextDrawer = drawer; }

void TPlotCanvas::DrawTextMaybeHtml(int x, int y, bool html, const std::string& text) {
  // Without an installed drawer, HTML text is drawn by DrawText2D exactly as given.
  if (html && gHtmlTextDrawer) {
    gHtmlTextDrawer(*this, x, y, text);
  } else {
    DrawText2D(x, y, text);
  }
}

void TPlotCanvas::ResetDrawingState() {
  platform::CanvasPen& pen = Pen();
  pen.SetColor(clBlack);
  pen.SetWidth(1);
  pen.SetStyle(PenStyle::Solid);
  platform::CanvasBrush& brush = Brush();
  brush.SetBitmap(nullptr);
  brush.SetColor(clWhite);
  brush.SetStyle(BrushStyle::Solid);
  platform::CanvasFont& font = Font();
  font.SetColor(clBlack);
  font.SetStyle(0);
  font.SetCharset(platform::DEFAULT_CHARSET);
  if (!gDefaultFontName.empty()) font.SetName(gDefaultFontName);
  if (gDefaultFontSize > 0) font.SetSize(gDefaultFontSize);
  // Clearing these means SelectedFont() returns nullptr until the next SelectFont, so text
  // measures add no shadow offset.
  blendTransparency_ = 0;
  selectedFont_ = nullptr;
  selectedFontLife_.reset();
  SetBackColor(clWhite);
  SetBackMode(cbmTransparent);
  SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
}

// ---- Pens, brushes and fonts --------------------------------------------------------------

namespace {

// The canvas pen takes the properties of `pen` and `color`; a dashed one-pixel pen gets the
// width 0 while the thin-dash switch is on.
void TakePen(platform::CanvasPen& target, const platform::CanvasPen& pen, TColor color) {
  // The colour is applied after Assign, so it replaces the pen's own colour.
  target.Assign(pen);
  target.SetColor(color);
  // The test reads the source pen. A dotted pen of width 1 gets width 0 here, while a width-2 dash
  // or a solid width-1 pen keeps its width.
  if (ThinDashPens && pen.Style() != PenStyle::Solid && pen.Width() == 1) target.SetWidth(0);
}

// End cap and join of a geometric pen by the chart pen's end style.
uint32_t EndStyleBits(TPenEndStyle style) {
  switch (style) {
    // esSquare gives square caps with bevel joins and esFlat gives flat caps with mitre joins.
    // esRound and any other value give round caps and joins.
    case esSquare: return platform::PS_ENDCAP_SQUARE | platform::PS_JOIN_BEVEL;
    case esFlat: return platform::PS_ENDCAP_FLAT | platform::PS_JOIN_MITER;
    default: return platform::PS_ENDCAP_ROUND | platform::PS_JOIN_ROUND;
  }
}

}  // namespace

void TPlotCanvas::SelectPenColor(const platform::CanvasPen& pen, TColor color) {
  // On a monochrome canvas every pen is black, whatever colour is passed.
  TakePen(Pen(), pen, GetMonochrome() ? clBlack : color);
}

void TPlotCanvas::SelectPenColor(const TChartPen& pen, TColor color) {
  if (GetMonochrome()) color = clBlack;
  platform::CanvasPen& target = Pen();
  if (!pen.Visible()) {
    // Only the style changes, so the pen's other properties stay as the previous selection left
    // them.
    target.SetStyle(PenStyle::Clear);
    return;
  }
  // Full 3D canvases take the plain pen path, so small dots, end styles and geometric pens apply
  // only to the 2D path.
  if (IsFull3D()) {
    TakePen(target, pen, color);
    return;
  }
  platform::LogPen lp;
  lp.color = ColorToRGB(color);
  if (pen.SmallDots()) {
    // One-pixel dots: every other pixel, or dots SmallSpace + 1 pixels apart.
    lp.width = 1;
    if (pen.SmallSpace() <= 0) {
      lp.style = platform::PS_COSMETIC | platform::PS_ALTERNATE;
    } else {
      lp.style = platform::PS_COSMETIC | platform::PS_USERSTYLE;
      // For example, SmallSpace 3 gives the user style {0, 4}: a zero-length dash, then a
      // four-pixel gap.
      lp.userStyle = {0, static_cast<uint32_t>(pen.SmallSpace() + 1)};
    }
    target.SetLogPen(lp);
    return;
  }
  // Widths 0 and 1 keep the plain pen. From width 2 up the pen is made geometric, so that end caps
  // and joins take effect.
  if (pen.Width() < 2) {
    TakePen(target, pen, color);
    return;
  }
  const uint32_t kind = static_cast<uint32_t>(pen.Style());
  // The pen style's numeric value serves as the style bits; values beyond PS_INSIDEFRAME become
  // solid.
  lp.style = platform::PS_GEOMETRIC | (kind <= platform::PS_INSIDEFRAME ? kind : platform::PS_SOLID) |
             EndStyleBits(pen.EndStyle());
  lp.width = pen.Width();
  target.SetLogPen(lp);
  // The LogPen carries no mode, so the pen's mode is set separately after it.
  target.SetMode(pen.Mode());
}

void TPlotCanvas::SelectBrush(const TChartBrush& brush, TColor color) {
  // The brush's own colour serves as the background colour, while `color` is the foreground.
  SelectBrushColor(brush, color, brush.Color());
}

void TPlotCanvas::SelectBrushColor(const TChartBrush& brush, TColor color, TColor backColor) {
  // On a monochrome canvas the fill colour is white, whatever colour is passed.
  if (GetMonochrome()) color = clWhite;
  platform::CanvasBrush& target = Brush();
  std::shared_ptr<const platform::Dib> pattern = brush.ImageBitmap();
  // An image pattern takes precedence over the brush's own bitmap.
  if (!pattern) pattern = brush.Bitmap();
  if (pattern) {
    target.SetStyle(BrushStyle::Clear);
    target.SetBitmap(pattern);
    // With a pattern, `color` goes to the device context's text colour and `backColor` to an
    // opaque background. These colour the pattern.
    Dc().SetTextColor(ColorToRGB(color));
    SetBackMode(cbmOpaque);
    SetBackColor(backColor);
    return;
  }
  // A previous pattern bitmap is removed, so it cannot override the colour fill; each property is
  // set only when it differs.
  if (target.Bitmap()) target.SetBitmap(nullptr);
  if (target.Color() != color) target.SetColor(color);
  if (target.Style() != brush.Style()) target.SetStyle(brush.Style());
  // clNone as background makes the background mode transparent, so the gaps of a hatched brush are
  // not painted.
  if (backColor == clNone) {
    SetBackMode(cbmTransparent);
  } else {
    SetBackMode(cbmOpaque);
    SetBackColor(backColor);
  }
}

void TPlotCanvas::SelectFont(TPlotFont& font) {
  platform::CanvasFont& target = Font();
  // The chart font first takes the target's pixels per inch, so both sides agree when Assign
  // copies the size.
  font.SetPixelsPerInch(target.PixelsPerInch());
  target.Assign(font);
  // The zoom starts from the chart font's size, not the target's, so repeated selections do not
  // compound. For example, size 8 at 150 percent becomes 12.
  if (fontZoom_ != 100) target.SetSize(Round(font.Size() * fontZoom_ * 0.01));
  if (GetMonochrome()) target.SetColor(clBlack);
  // Character spacing is sent to the device context only when its current state differs.
  if (Dc().State().charExtra != font.InterCharSize()) Dc().SetTextCharacterExtra(font.InterCharSize());
  // The weak lifetime token lets SelectedFont() return nullptr once this font is destroyed,
  // instead of a dangling pointer.
  selectedFont_ = &font;
  selectedFontLife_ = font.Lifetime();
}

// ---- Measuring ----------------------------------------------------------------------------

namespace {

void ShadowExtent(const TPlotFont* font, int& dx, int& dy) {
  dx = dy = 0;
  // With no selected chart font, or one without a shadow, the measures add nothing.
  if (!font || !font->ShadowIfAny()) return;
  // The absolute values make a shadow offset left or up widen the measure as much as one right or
  // down. HorizSize -3 adds 3.
  dx = std::abs(font->ShadowIfAny()->HorizSize());
  dy = std::abs(font->ShadowIfAny()->VertSize());
}

}  // namespace

int TPlotCanvas::WideTextWidth(const std::u16string& text) {
  canvas_->RealizeFont();
  int dx, dy;
  ShadowExtent(SelectedFont(), dx, dy);
  // For example, text 40 wide with a shadow HorizSize of -2 measures 42.
  return Dc().GetTextExtent(text).cx + dx;
}

int TPlotCanvas::WideTextHeight(const std::u16string& text) {
  canvas_->RealizeFont();
  int dx, dy;
  ShadowExtent(SelectedFont(), dx, dy);
  return Dc().GetTextExtent(text).cy + dy;
}

// CP932 text is converted to UTF-16, so narrow and wide measures go through the same device
// context call.
int TPlotCanvas::TextWidth(const std::string& text) { return WideTextWidth(platform::Cp932ToUtf16(text)); }
int TPlotCanvas::TextHeight(const std::string& text) { return WideTextHeight(platform::Cp932ToUtf16(text)); }

TRect TPlotCanvas::TextRectangle(int x, int y, const std::u16string& text) {
  const platform::Size extent = Dc().GetTextExtent(text);
  const uint32_t align = GetTextAlign();
  // TA_CENTER includes the TA_RIGHT bit, so the full mask is compared and centring is tested
  // before right alignment.
  if ((align & platform::TA_CENTER) == platform::TA_CENTER) {
    // For example, an extent of 41 at x 100 gives 80 to 120, because of the integer halving.
    return TRect{x - extent.cx / 2, y, x + extent.cx / 2, y + extent.cy};
  }
  // Whatever the vertical alignment flags, the rectangle extends down from y by the text height.
  if (align & platform::TA_RIGHT) return TRect{x - extent.cx, y, x, y + extent.cy};
  return TRect{x, y, x + extent.cx, y + extent.cy};
}

// ---- Colours ------------------------------------------------------------------------------

TColor TPlotCanvas::Darken(TColor color, int amount) {
  const platform::ColorRef c = ColorToRGB(color);
  // Each channel is lowered on its own and stops at 0. For example, RGB(100, 20, 200) darkened by
  // 50 gives RGB(50, 0, 150).
  return platform::RgbColor(std::max(0, platform::RedOf(c) - amount), std::max(0, platform::GreenOf(c) - amount),
                            std::max(0, platform::BlueOf(c) - amount));
}

TColor TPlotCanvas::Brighten(TColor color, int amount) {
  const platform::ColorRef c = ColorToRGB(color);
  // Each channel is raised on its own and stops at 255. For example, RGB(240, 100, 0) brightened
  // by 30 gives RGB(255, 130, 30).
  return platform::RgbColor(std::min(255, platform::RedOf(c) + amount), std::min(255, platform::GreenOf(c) + amount),
                            std::min(255, platform::BlueOf(c) + amount));
}

void TPlotCanvas::ApplyDark(TColor color, int amount) {
  const TColor dark = Darken(color, amount);
  // For a non-solid brush the darkened colour goes to the background, which fills the gaps of the
  // pattern.
  if (Brush().Style() != BrushStyle::Solid) {
    SetBackColor(dark);
  } else {
    Brush().SetColor(dark);
  }
}

// ---- Bevel frame --------------------------------------------------------------------------

void TPlotCanvas::DrawBevelFrame(TRect r, TColor topLeft, int width, TColor bottomRight) {
  platform::CanvasPen& pen = Pen();
  pen.SetWidth(1);
  pen.SetStyle(PenStyle::Solid);
  // Right and bottom edges are exclusive, so they are moved onto the last pixel inside the
  // rectangle.
  --r.right;
  --r.bottom;
  // Each pass draws one ring and shrinks it by a pixel on every side. Width 2 on (0, 0, 10, 10)
  // draws (0, 0)-(9, 9), then (1, 1)-(8, 8).
  for (int k = 0; k < width; ++k) {
    pen.SetColor(topLeft);
    const TPoint tl[3] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
    DrawPolyline(tl);
    pen.SetColor(bottomRight);
    // This line starts at the top-right corner after the top-left line ends there, so that pixel
    // takes the bottom-right colour; it runs one pixel past the left edge.
    const TPoint br[3] = {{r.right, r.top}, {r.right, r.bottom}, {r.left - 1, r.bottom}};
    DrawPolyline(br);
    ++r.left;
    ++r.top;
    --r.right;
    --r.bottom;
  }
}

// ---- Clipping -----------------------------------------------------------------------------

void TPlotCanvas::SaveClip() {
  platform::Region current;
  if (Dc().GetClipRegion(current)) {
    savedClips_.emplace_back(std::move(current));
  } else {
    // An empty entry records that the device context had no clip, so Unclip removes clipping
    // entirely.
    savedClips_.emplace_back(std::nullopt);
  }
}

void TPlotCanvas::PushClip(const platform::Region& region) {
  SaveClip();
  // RGN_AND intersects with the current clip, so nested clips can only narrow the drawing area.
  Dc().SelectClipRegion(&region, platform::RGN_AND);
}

void TPlotCanvas::Unclip() {
  if (savedClips_.empty()) return;
  std::optional<platform::Region> saved = std::move(savedClips_.back());
  savedClips_.pop_back();
  // RGN_COPY replaces whatever clip stands with the saved one, or clears it for an empty entry.
  Dc().SelectClipRegion(saved ? &*saved : nullptr, platform::RGN_COPY);
}

// The clip shapes are made only as far as anything can show: the current clip's bounds on the
// surface. Combined with the clip that loses nothing, and a shape of far-off corners (bars of
// huge values, say) costs no more than the surface.
void TPlotCanvas::ClipRoundRect(const TRect& rect, int corner) {
  const platform::Rect visible = Dc().VisibleBox();
  // The same corner value serves as both the width and the height of the rounding.
  PushClip(platform::Region::RoundRect(rect, corner, corner, &visible));
}

void TPlotCanvas::ClipEllipse(const TRect& rect, bool exclude) {
  const platform::Rect visible = Dc().VisibleBox();
  const platform::Region ellipse = platform::Region::Ellipse(rect, &visible);
  // The exclude branch XORs the ellipse into the current clip without saving it. It adds no entry
  // to the stack, so Unclip pops the clip saved before it.
  if (exclude) {
    Dc().SelectClipRegion(&ellipse, platform::RGN_XOR);
  } else {
    PushClip(ellipse);
  }
}

void TPlotCanvas::ClipPolygon(std::span<const TPoint> points) {
  const platform::Rect visible = Dc().VisibleBox();
  // ALTERNATE fill mode makes overlapping parts of a self-crossing polygon alternate between
  // inside and outside.
  PushClip(platform::Region::Polygon(std::vector<TPoint>(points.begin(), points.end()), platform::ALTERNATE, &visible));
}

// ---- Geometry helpers ---------------------------------------------------------------------

bool IsBackFacing(TPoint p0, TPoint p1, TPoint p2) {
  // This is the z part of the cross product of (p0 - p1) and (p2 - p1), computed in doubles
  // against int overflow. For example, (0,0), (10,0), (10,10) gives -100, which is back-facing.
  // Collinear points give 0, which is not.
  const double turn = static_cast<double>(p0.x - p1.x) * (p2.y - p1.y) - static_cast<double>(p2.x - p1.x) * (p0.y - p1.y);
  return turn < 0;
}

bool IsBackFacingPoints(std::span<const TPoint> points) {
  // Fewer than three points never face back; only the first three points are used.
  return points.size() >= 3 && IsBackFacing(points[0], points[1], points[2]);
}

// Right and bottom edges count here, unlike on device rectangles.
bool PointInRect(const TRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

TRect NormalizeRect(TRect r) { return r.Normalized(); }

void RectSize(const TRect& r, int& width, int& height) {
  width = r.right - r.left;
  height = r.bottom - r.top;
}

// Integer division truncates. For example, (0, 0, 5, 5) has the centre (2, 2).
TPoint CenterOfRect(const TRect& r) { return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TRect PolygonBounds(std::span<const TPoint> points) {
  if (points.empty()) return TRect{};
  const TRect b = platform::BoundingBox(points);
  // The +1 turns the largest coordinates into exclusive edges. For example, the points (1,2) and
  // (4,7) give (1, 2, 5, 8).
  return TRect{b.left, b.top, b.right + 1, b.bottom + 1};
}

void ExchangeDoubles(double& a, double& b) { std::swap(a, b); }
void ExchangeIntegers(int& a, int& b) { std::swap(a, b); }
double Hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

void RGBBytes(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
  const platform::ColorRef c = ColorToRGB(color);
  r = static_cast<uint8_t>(platform::RedOf(c));
  g = static_cast<uint8_t>(platform::GreenOf(c));
  b = static_cast<uint8_t>(platform::BlueOf(c));
}

bool ConvexHull(std::vector<TPoint>& points) {
  // Fewer than three points leave the vector untouched.
  if (points.size() < 3) return false;
  // Exactly three points are returned in their given order.
  if (points.size() == 3) return true;
  // The pivot: the smallest y, of those the largest x.
  size_t pivotAt = 0;
  for (size_t k = 1; k < points.size(); ++k) {
    const TPoint& p = points[k];
    const TPoint& best = points[pivotAt];
    if (p.y < best.y || (p.y == best.y && p.x > best.x)) pivotAt = k;
  }
  const TPoint pivot = points[pivotAt];
  // The pivot is removed by moving the last point into its slot; order does not matter before the
  // sort.
  points[pivotAt] = points.back();
  points.pop_back();
  std::vector<float> keys(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    const double dx = pivot.x - points[k].x, dy = pivot.y - points[k].y;
    // The key is the cosine of the direction from the pivot, in -1 to 1. With the pivot at (0,0),
    // the point (3,4) gets -0.6 and (-3,4) gets 0.6. Points on the pivot's row lie to its left and
    // get 1; duplicates of the pivot get 0.
    keys[k] = (dx == 0 && dy == 0) ? 0.0f : static_cast<float>(dx / std::sqrt(dx * dx + dy * dy));
  }
  // The sort works on the inclusive index range. Its swap callback moves keys and points together,
  // so each key stays with its point.
  SortWithCallbacks(
      0, static_cast<int>(points.size()) - 1,
      [&](int i, int j) {
        const float a = keys[static_cast<size_t>(i)], b = keys[static_cast<size_t>(j)];
        return a < b ? -1 : a > b ? 1 : 0;
      },
      [&](int i, int j) {
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        std::swap(points[static_cast<size_t>(i)], points[static_cast<size_t>(j)]);
      });
  // Walk the sorted points and drop each one where the outline does not turn the right way.
  size_t i = 1;
  while (i < points.size()) {
    const TPoint& prev = points[i - 1];
    const TPoint& p = points[i];
    // The last point's neighbour is the pivot, which closes the outline.
    const TPoint& next = i + 1 < points.size() ? points[i + 1] : pivot;
    const double turn = static_cast<double>(prev.x - p.x) * (next.y - p.y) - static_cast<double>(next.x - p.x) * (prev.y - p.y);
    // A turn of 0 (collinear) is dropped too. After a removal the walk steps back to recheck the
    // previous point, but never below index 1, so the first sorted point is always kept.
    if (turn >= 0) {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      if (i > 1) --i;
    } else {
      ++i;
    }
  }
  // The hull ends with the pivot.
  points.push_back(pivot);
  return true;
}

// ---- Unit ---------------------------------------------------------------------------------

namespace {

void Startup() {
  // The English default is "Arial", 8 points (the message texts); on a Japanese system, as
  // this platform is, the platform canvas's default face and size stand in for them.
  const platform::CanvasFont platformDefault;
  const int screenPpi = platform::kReferenceDpi;
  // A non-numeric message gives 0 from atoi, which falls through to the platform default below.
  int size = std::atoi(MsgDefaultFontSize.c_str());
  std::string name = MsgDefaultFontName;
  // The platform height is negative for a character height in pixels; negating it and scaling by
  // 72 per inch gives points. For instance, -12 at 96 pixels per inch gives 9.
  if (size == 8 || size <= 0) size = -platformDefault.Height() * 72 / screenPpi;
  // The name is replaced only when the message gives "Arial" or nothing.
  if (name == "Arial" || name.empty()) name = platformDefault.Name();
  gDefaultFontSize = size;
  gDefaultFontName = name;
}

void Shutdown() {
  // This restores the state with no chart default, so fonts made afterwards keep the platform's
  // name and size.
  gDefaultFontName.clear();
  gDefaultFontSize = 0;
}

// Startup and Shutdown run through this counter, which PlotCanvasStartup and PlotCanvasShutdown
// drive.
UnitCounter gUnit(Startup, Shutdown);

}  // namespace

void PlotCanvasStartup() { gUnit.Start(); }
void PlotCanvasShutdown() { gUnit.Stop(); }

}  // namespace chart
