/*
 * Draws report printables and their frames on screen and on the printed page, and prints bands
 * pass by pass. TRptFrame fills the chosen sides of a rectangle as solid bars and, when its
 * owner's report has an export filter, also hands matching temporary shapes to that filter.
 * TRptPrintable keeps its bounds in native 0.1 mm units in size_, shows them as widget geometry at
 * the current zoom, and can align itself inside its parent band. Between Prepare and Unprepare it
 * paints on the report printer's canvas instead of the screen. TRptCustomBand::PrintBand asks the
 * report for room and paints the band background, then PrintPasses prints the band's printables,
 * one new column per pass, until every printable reports it has finished, and finally moves the
 * report's Y position down.
 */
#include "report/printable.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/round.h"
#include "report/band_report.h"
#include "report/controller.h"
#include "report/rpt_ctrls.h"
#include "report/rpt_printer.h"

namespace rpt {

namespace {

// The thickness in pixels of a frame of `points` at `factor` pixels per 0.1 mm.
int FrameThickness(Real factor, int points) {
  // A width of -1 always means a 1 px line, whatever the factor.
  if (points == -1) return 1;
  // Points become 0.1 mm as points / 72 * 254, then pixels through factor. For example, 1 point is
  // about 3.53 tenths, which is 0.35 px at factor 0.1.
  int t = Round(factor / 72 * 254 * points);
  // A positive width never vanishes: if rounding gives 0 or less, the line is still 1 px. A width
  // of 0 stays 0 and draws nothing.
  if (t <= 0 && points > 0) t = 1;
  return std::max(0, t);
}

// Builds a solid log brush of the given color, used for every filled frame side and band
// background.
platform::LogBrush SolidBrush(uint32_t color) {
  return platform::LogBrush{platform::BS_SOLID, platform::ColorToRgb(color), 0, nullptr};
}

// Hands a temporary shape standing for part of a drawing to `filter` at the device rectangle
// `r` (its size kept in 0.1 mm at the printer's factors).
void ExportShape(TRptExportFilter& filter, TRptPrinter* printer, const platform::Rect& r, TRptShapeType type,
                 uint32_t brushColor, bool brush, uint32_t penColor, int penWidth) {
  // The shape has no owner and lives only for this call; the filter receives a pointer to it
  // during Graphic.
  TRptShape shape(nullptr);
  shape.SetShape(type);
  shape.Brush().SetColor(brushColor);
  shape.Brush().SetStyle(brush ? platform::BrushStyle::Solid : platform::BrushStyle::Clear);
  shape.Pen().SetColor(penColor);
  shape.Pen().SetWidth(penWidth);
  // A zero pen width turns the pen off, so a filled rectangle exported as a background has no
  // outline.
  shape.Pen().SetStyle(penWidth > 0 ? platform::PenStyle::Solid : platform::PenStyle::Clear);
  // Without a printer, the screen factor converts the device rectangle back to 0.1 mm.
  const Real fx = printer ? printer->XFactor() : kScreenPerTenth, fy = printer ? printer->YFactor() : kScreenPerTenth;
  // Dividing the pixel extent by pixels per 0.1 mm gives the native size. For example, 480 px at
  // factor 4.8 is 100.
  shape.Size().SetNative(TRptPrintableSize::kWidth, r.Width() / fx);
  shape.Size().SetNative(TRptPrintableSize::kHeight, r.Height() / fy);
  // The filter takes the position as top first, then left.
  filter.Graphic(&shape, r.top, r.left);
}

// A function-local static, so the registry exists on first use. Each entry pairs a class's
// meta-object with the factory that makes its editor.
std::vector<std::pair<const QMetaObject*, TRptPrintableEditorClass>>& EditorRegistry() {
  static std::vector<std::pair<const QMetaObject*, TRptPrintableEditorClass>> registry;
  return registry;
}

}  // namespace

// ---- TRptFrame ---------------------------------------------------------------------------

void TRptFrame::Changed() { owner_.update(); }

void TRptFrame::SetColor(uint32_t c) {
  color_ = c;
  Changed();
}
void TRptFrame::SetDrawTop(bool v) {
  top_ = v;
  Changed();
}
void TRptFrame::SetDrawBottom(bool v) {
  bottom_ = v;
  Changed();
}
void TRptFrame::SetDrawLeft(bool v) {
  left_ = v;
  Changed();
}
void TRptFrame::SetDrawRight(bool v) {
  right_ = v;
  Changed();
}
void TRptFrame::SetStyle(platform::PenStyle s) {
  style_ = s;
  Changed();
}
void TRptFrame::SetWidth(int points) {
  width_ = points;
  Changed();
}

// Converts the point width to 0.1 mm, unlike FrameThickness, which yields device pixels. For
// example, 2 points is 2 / 72 * 254 = 7.06, which rounds to 7.
int TRptFrame::NativeWidth() const { return Round(static_cast<Real>(width_) / 72 * 254); }

// Horizontal sides take their thickness from vFactor and vertical sides from hFactor. Each chosen
// side is filled inward from the rectangle's edge, so the frame never grows outside r.
void TRptFrame::PaintFrame(platform::Canvas& canvas, const platform::Rect& r, Real vFactor, Real hFactor) {
  const int th = FrameThickness(vFactor, width_), tw = FrameThickness(hFactor, width_);
  platform::DeviceContext& dc = canvas.Dc();
  const platform::LogBrush brush = SolidBrush(color_);
  if (top_) dc.FillRect(platform::Rect{r.left, r.top, r.right, r.top + th}, brush);
  if (bottom_) dc.FillRect(platform::Rect{r.left, r.bottom - th, r.right, r.bottom}, brush);
  if (left_) dc.FillRect(platform::Rect{r.left, r.top, r.left + tw, r.bottom}, brush);
  if (right_) dc.FillRect(platform::Rect{r.right - tw, r.top, r.right, r.bottom}, brush);

  // Finds the report by the owner's kind. A later cast that succeeds overrides an earlier one, and
  // an owner of none of these kinds exports nothing.
  TCustomBandReport* report = nullptr;
  if (auto* p = qobject_cast<TRptPrintable*>(&owner_)) report = p->ParentReport();
  if (auto* b = qobject_cast<TRptCustomBand*>(&owner_)) report = b->ParentReport();
  if (auto* rep = qobject_cast<TCustomBandReport*>(&owner_)) report = rep;
  TRptExportFilter* filter = report ? report->ExportFilter() : nullptr;
  if (!filter) return;
  TRptPrinter* printer = report->Printer();
  try {
    // An opaque label's background is exported before the frame lines, so the lines come after it
    // in the filter's output.
    if (auto* label = qobject_cast<TRptCustomLabel*>(&owner_); label && !label->Transparent()) {
      ExportShape(*filter, printer, r, TRptShapeType::rpsRectangle, label->Color(), true, 0, 0);
    }
    // When all four sides are set, one outlined rectangle with pen width tw replaces the four
    // lines.
    if (top_ && bottom_ && left_ && right_) {
      ExportShape(*filter, printer, r, TRptShapeType::rpsRectangle, 0, false, color_, tw);
      return;
    }
    if (top_) {
      ExportShape(*filter, printer, platform::Rect{r.left, r.top, r.right, r.top + th}, TRptShapeType::rpsHorLine,
                  0, false, color_, th);
    }
    if (bottom_) {
      ExportShape(*filter, printer, platform::Rect{r.left, r.bottom - th, r.right, r.bottom},
                  TRptShapeType::rpsHorLine, 0, false, color_, th);
    }
    if (left_) {
      ExportShape(*filter, printer, platform::Rect{r.left, r.top, r.left + tw, r.bottom}, TRptShapeType::rpsVertLine,
                  0, false, color_, tw);
    }
    if (right_) {
      ExportShape(*filter, printer, platform::Rect{r.right - tw, r.top, r.right, r.bottom},
                  TRptShapeType::rpsVertLine, 0, false, color_, tw);
    }
  } catch (const std::exception&) {
    // The frame is on the page; an export filter that cannot take it loses only the lines.
  }
}

// ---- Editors -----------------------------------------------------------------------------

const QMetaObject& TRptPrintableEditor::PrintableClass() const { return TRptPrintable::staticMetaObject; }

// Registering a class again replaces its earlier entry. An empty editorClass only removes the
// entry.
void RegisterPrintableEditor(const QMetaObject& printableClass, TRptPrintableEditorClass editorClass) {
  auto& registry = EditorRegistry();
  // Entries are matched by meta-object address.
  auto it = std::find_if(registry.begin(), registry.end(), [&](const auto& e) { return e.first == &printableClass; });
  if (it != registry.end()) registry.erase(it);
  if (editorClass) registry.emplace_back(&printableClass, std::move(editorClass));
}

// ---- TRptPrintable -----------------------------------------------------------------------

TRptPrintable::TRptPrintable(QWidget* parent) : platform::CanvasWidget(parent), frame_(*this), size_(*this) {
  // What a control leaves unpainted shows the paper.
  QPalette paper = palette();
  // Sets the background role to white so unpainted areas look like paper.
  paper.setColor(backgroundRole(), Qt::white);
  setPalette(paper);
  // A printable created directly on a panel joins that panel's report at once. Reparenting later
  // is handled in event.
  if (auto* panel = qobject_cast<TRptBasePanel*>(parent)) SetParentReport(panel->Report());
  // Goes through SetBounds, so size_ and the widget geometry start out agreeing.
  SetBounds(0, 0, 10, 10);
}

TRptPrintable::~TRptPrintable() = default;

// size_ takes the report's units only when there is a report. With a null report, the units stay
// and size_ is still re-applied.
void TRptPrintable::SetParentReport(TCustomBandReport* report) {
  report_ = report;
  size_.SetParentReport(report);
  if (report) size_.SetUnits(report->Units());
  size_.Apply();
}

TRptCustomBand* TRptPrintable::ParentBand() const { return qobject_cast<TRptCustomBand*>(parentWidget()); }

bool TRptPrintable::event(QEvent* e) {
  // Moving to another parent re-links the printable to the new panel's report, or to null when the
  // parent is not a panel.
  if (e->type() == QEvent::ParentChange) {
    auto* panel = qobject_cast<TRptBasePanel*>(parentWidget());
    SetParentReport(panel ? panel->Report() : nullptr);
  }
  return platform::CanvasWidget::event(e);
}

void TRptPrintable::SetAlignment(TRptAlignment alignment) {
  alignment_ = alignment;
  AlignIt();
  update();
}

void TRptPrintable::SetAlignToBand(bool v) {
  alignToBand_ = v;
  AlignIt();
}

// The parent panel's zoom takes precedence; size_'s own zoom is used only off a panel.
int TRptPrintable::Zoom() const {
  auto* panel = qobject_cast<TRptBasePanel*>(parentWidget());
  return panel ? panel->Zoom() : size_.Zoom();
}

void TRptPrintable::SetColor(uint32_t c) {
  color_ = c;
  update();
}

void TRptPrintable::SetTransparent(bool v) {
  // Transparency is stored inverted, as opaque_.
  opaque_ = !v;
  update();
}

void TRptPrintable::SetEnabled(bool v) {
  enabled_ = v;
  update();
}

void TRptPrintable::SetVisible(bool v) {
  visible_ = v;
  update();
}

void TRptPrintable::SetBounds(int left, int top, int width, int height) {
  // size_ is updated before the widget geometry, and a negative width or height is clamped to 0
  // only for the widget.
  size_.SetPixelBounds(left, top, width, height);
  setGeometry(left, top, std::max(0, width), std::max(0, height));
  // Any change of bounds drops the report's cached preview page.
  if (report_) report_->ClearPreviewPage();
  // aligning_ keeps a call made while AlignIt runs from aligning again.
  if (!aligning_) AlignIt();
}

int TRptPrintable::PixelWidth() const {
  // Native size times screen pixels per 0.1 mm, scaled by zoom percent. At zoom 50, a printable is
  // half its zoom-100 pixel width.
  return Round(size_.Native(TRptPrintableSize::kWidth) * kScreenPerTenth * Zoom() / 100);
}

int TRptPrintable::PixelHeight() const {
  return Round(size_.Native(TRptPrintableSize::kHeight) * kScreenPerTenth * Zoom() / 100);
}

bool TRptPrintable::IsShown() const { return enabled_ || !visible_; }

TRptPrintableEditorClass TRptPrintable::GetEditorClass() const {
  // The editor registered for the nearest class.
  for (const QMetaObject* cls = metaObject(); cls; cls = cls->superClass()) {
    for (auto& [registered, make] : EditorRegistry()) {
      if (registered == cls) return make;
    }
  }
  // With nothing registered along the chain, the plain TRptPrintableEditor is used.
  return [](TRptPrintable& control) { return std::make_unique<TRptPrintableEditor>(control); };
}

void TRptPrintable::AlignIt() {
  TRptCustomBand* band = ParentBand();
  // Does nothing unless alignToBand_ is set, the parent is a band and no alignment is already
  // running.
  if (!alignToBand_ || !band || aligning_) return;
  aligning_ = true;
  const Real bandWidth = band->Size().Native(TRptBandSize::kWidth);
  const Real width = size_.Native(TRptPrintableSize::kWidth);
  // Every alignment other than Right or Center puts the printable at the band's left edge. For
  // example, band 1900 and width 500 give Right 1400 and Center 700; with width 501, Center gives
  // 699.5, truncated to 699.
  Real left = 0;
  if (alignment_ == TRptAlignment::Right) left = bandWidth - width;
  if (alignment_ == TRptAlignment::Center) left = std::trunc((bandWidth - width) / 2);
  size_.SetNative(TRptPrintableSize::kLeft, left);
  aligning_ = false;
}

void TRptPrintable::Resized() {
  platform::CanvasWidget::Resized();
  if (!aligning_) AlignIt();
}

void TRptPrintable::Prepare() {
  printing_ = true;
  printer_ = report_ ? report_->Printer() : nullptr;
  // A printable is treated as finished after one pass unless it clears printFinished_ itself;
  // PrintPasses repeats a band while any printable reports unfinished.
  printFinished_ = true;
}

void TRptPrintable::Unprepare() {
  printing_ = false;
  printer_ = nullptr;
}

void TRptPrintable::RptNotification(QObject* /*sender*/, int operation) {
  if (operation == kNotifyBandResized) AlignIt();
}

// Requires printer_, which only Prepare sets. Offsets are the band's position in 0.1 mm and are
// added before converting to device coordinates.
platform::Rect TRptPrintable::DeviceRect(Real offsetX, Real offsetY) const {
  const Real left = size_.Native(TRptPrintableSize::kLeft) + offsetX;
  const Real top = size_.Native(TRptPrintableSize::kTop) + offsetY;
  const Real width = size_.Native(TRptPrintableSize::kWidth), height = size_.Native(TRptPrintableSize::kHeight);
  return platform::Rect{printer_->XPos(left), printer_->YPos(top), printer_->XPos(left + width),
                        printer_->YPos(top + height)};
}

platform::Canvas& TRptPrintable::PageCanvas() const { return *printer_->Canvas(); }

TRptExportFilter* TRptPrintable::Filter() const { return report_ ? report_->ExportFilter() : nullptr; }

void TRptPrintable::PrintControl(Real offsetX, Real offsetY) {
  // Skips quietly before Prepare, without a canvas, or when no frame side is set.
  if (!printer_ || !printer_->Canvas() || !frame_.AnyFrame()) return;
  frame_.PaintFrame(PageCanvas(), DeviceRect(offsetX, offsetY), printer_->YFactor(), printer_->XFactor());
}

void TRptPrintable::paintEvent(QPaintEvent* e) {
  // While printing, the widget skips its screen paint.
  if (!printing_) platform::CanvasWidget::paintEvent(e);
}

void TRptPrintable::Paint(platform::Canvas& canvas) {
  if (!frame_.AnyFrame()) return;
  // On screen the same factor serves both axes, scaled by zoom.
  const Real factor = kScreenPerTenth * Zoom() / 100;
  frame_.PaintFrame(canvas, platform::Rect{0, 0, width(), height()}, factor, factor);
}

void TakeFont(platform::Canvas& canvas, const platform::CanvasFont& font) {
  platform::CanvasFont& target = canvas.Font();
  const int ppi = canvas.Dc().GetDeviceCaps(platform::LOGPIXELSY);
  target.Assign(font);
  // When resolutions differ, the size is set again after the new pixels-per-inch, so it is
  // measured at the canvas's resolution.
  if (ppi != font.PixelsPerInch()) {
    target.SetPixelsPerInch(ppi);
    target.SetSize(font.Size());
  }
}

// ---- Band printing -----------------------------------------------------------------------

std::vector<TRptPrintable*> TRptCustomBand::Printables() const {
  // Direct children only, so printables nested in other children are not printed by this band.
  const QList<TRptPrintable*> children = findChildren<TRptPrintable*>(Qt::FindDirectChildrenOnly);
  return std::vector<TRptPrintable*>(children.begin(), children.end());
}

void TRptCustomBand::Resized() {
  TRptBasePanel::Resized();
  // A band resize makes each printable re-run AlignIt.
  for (TRptPrintable* p : Printables()) p->RptNotification(this, kNotifyBandResized);
}

Real TRptCustomBand::HeightWithLinks() const {
  Real h = size_.Native(TRptBandSize::kHeight);
  int n = 0;
  // At most 1000 links are followed, so a chain that loops back still ends.
  for (TRptCustomBand* link = LinkBand(); link && n < 1000; link = link->LinkBand(), ++n) {
    h += link->Size().Native(TRptBandSize::kHeight);
  }
  return h;
}

Real TRptCustomBand::HeightWithChildren() const {
  Real h = size_.Native(TRptBandSize::kHeight);
  int n = 0;
  // At most 1000 child bands are followed, for the same reason.
  for (TRptCustomBand* child = ChildBand(); child && n < 1000; child = child->ChildBand(), ++n) {
    h += child->Size().Native(TRptBandSize::kHeight);
  }
  return h;
}

bool TRptCustomBand::CanExpand(Real h) const {
  // With no report, or outside a run where AvailableSpace is 0, only a zero total fits.
  return report_ && Round(h + size_.Native(TRptBandSize::kHeight) + expanded_) <= report_->AvailableSpace();
}

// bottom receives the total expansion so far, and first is set for later callers. The result is
// true only for a later call smaller than what is already expanded. For example, with expanded_ 0,
// the calls (h 50, first false), (30, true) and (60, true) give expanded_ 50, 50 and 110 and
// return false, true, false.
bool TRptCustomBand::ExpandBand(Real h, Real& bottom, bool& first) {
  if (!CanExpand(h)) return false;
  bool result = false;
  if (!first || h >= expanded_) {
    expanded_ += h;
  } else {
    result = true;
  }
  bottom = expanded_;
  first = true;
  return result;
}

// The tallest enabled label's top plus its laid-out height, plus the gap that was under that label
// in the design. For example, band 300, top 200, height 80 and a need of 350 give 350 + 20 +
// perPixel.
Real TRptCustomBand::PreCalculatedHeight() {
  const Real bandHeight = size_.Native(TRptBandSize::kHeight);
  Real value = bandHeight, distance = 0;
  // Measured as the labels lay out, at zoom 100: the zoom the report is shown at changes nothing.
  const Real perPixel = 1 / kScreenPerTenth;
  for (TRptPrintable* p : Printables()) {
    auto* label = qobject_cast<TRptCustomLabel*>(p);
    if (!label || !label->Enabled()) continue;
    const Real top = p->Size().Native(TRptPrintableSize::kTop);
    const Real needed = top + label->LayoutHeight() * perPixel;
    if (needed > value) {
      value = needed;
      distance = bandHeight - top - p->Size().Native(TRptPrintableSize::kHeight) + perPixel;
    }
  }
  return value + std::max<Real>(0, distance);
}

void TRptCustomBand::PrintBand(bool makeRoom) {
  TCustomBandReport* r = report_;
  if (!r) return;
  // Remembered before any room is made, so BandEnd gets the position the band started from.
  const int rememberedX = r->CurrentX(), rememberedY = r->CurrentY();
  bool print = Enabled();
  // BeforePrint may clear print; outside design mode this then skips all printing below, yet
  // AfterPrint and any child band still run.
  if (print && BeforePrint && !r->Designing()) BeforePrint(this, print);
  // A summary band always starts at the left margin, even past the first column.
  if (type_ == TRptBandType::rbSummary) r->SetCurrentX(Round(r->Page().Native(TRptPage::kLeftMargin)));
  if (print) {
    const bool fixedKind = type_ == TRptBandType::rbTitle || type_ == TRptBandType::rbPageHeader ||
                           type_ == TRptBandType::rbPageFooter || type_ == TRptBandType::rbOverlay;
    const bool pageStarted = r->PageCount() > 0;
    if (makeRoom) {
      // Bands printed while a column or page is being started never force another break.
      if (forceNewPage_ && !r->InBreak() && !fixedKind && pageStarted) {
        r->ForceNewPage();
      } else if (forceNewColumn_ && !r->InBreak() && !fixedKind && pageStarted) {
        r->ForceNewColumn();
      } else {
        r->MakeRoom(*this);
      }
    }
    if (controller_) controller_->NotifyExpressions(kNotifyBandPrint);
    // A band kept on one page moves to a new column when its precalculated height is more than the
    // room left.
    if (keepOnOnePage_ && !r->InBreak() && PreCalculatedHeight() > r->AvailableSpace()) r->NewColumn();
    TRptPrinter* printer = r->Printer();
    const int x = r->CurrentX(), y = r->CurrentY();
    if (!transparent_ && printer) {
      // With preCalculate_ set, the background covers the estimated stretched height rather than
      // the design height.
      const Real height = preCalculate_ ? PreCalculatedHeight() : size_.Native(TRptBandSize::kHeight);
      lastPrinted_ = platform::Rect{printer->XPos(x), printer->YPos(y),
                                    printer->XPos(x + size_.Native(TRptBandSize::kWidth)), printer->YPos(y + height)};
      if (TRptExportFilter* filter = r->ExportFilter()) {
        ExportShape(*filter, printer, lastPrinted_, TRptShapeType::rpsRectangle, color_, true, 0, 0);
      }
    }
    // A band whose height rounds to zero layout pixels paints nothing and runs no passes.
    if (LayoutPixels(size_.Native(TRptBandSize::kHeight)) != 0 && printer && printer->Canvas()) {
      if (!transparent_) printer->Canvas()->Dc().FillRect(lastPrinted_, SolidBrush(color_));
      PrintPasses();
    }
    if (TRptExportFilter* filter = r->ExportFilter()) filter->BandEnd(this, expanded_, rememberedY, rememberedX);
  } else if (!enabled_ && controller_) {
    controller_->NotifyExpressions(kNotifyBandPrint);
  }
  if (AfterPrint && !r->Designing()) AfterPrint(this, print);
  if (TRptChildBand* child = ChildBand()) {
    // A page footer's child is printed typed as a page footer, so it counts as a fixed kind and
    // MakeRoom skips its room check; afterward it is reset to rbChild.
    const bool footer = type_ == TRptBandType::rbPageFooter;
    if (footer) static_cast<TRptCustomBand*>(child)->type_ = TRptBandType::rbPageFooter;
    r->PrintBand(child);
    if (footer) static_cast<TRptCustomBand*>(child)->type_ = TRptBandType::rbChild;
  }
}

void TRptCustomBand::PrintPasses() {
  TCustomBandReport& r = *report_;
  // Each band print starts with no expansion and on its first, non-stretch pass.
  expanded_ = 0;
  stretchPass_ = false;
  // Shapes with Tag 1000 drawn as vertical lines over the whole printed height.
  auto fullHeightLines = [&](int x, int y) {
    TRptPrinter& printer = *r.Printer();
    const platform::Rect band{printer.XPos(x), printer.YPos(y), printer.XPos(x + size_.Native(TRptBandSize::kWidth)),
                              printer.YPos(y + size_.Native(TRptBandSize::kHeight) + expanded_)};
    // At least 1, so a zero-width band cannot divide by zero below.
    const int bandPixels = std::max(1, LayoutPixels(size_.Native(TRptBandSize::kWidth)));
    for (TRptPrintable* p : Printables()) {
      auto* shape = qobject_cast<TRptShape*>(p);
      if (!shape || shape->Tag != 1000 || shape->Shape() != TRptShapeType::rpsVertLine) continue;
      const int shapeLeft = LayoutPixels(shape->Size().Native(TRptPrintableSize::kLeft));
      const int shapeWidth = LayoutPixels(shape->Size().Native(TRptPrintableSize::kWidth));
      // The line's x is the shape's centre in layout pixels, scaled to the band's device width.
      // For example, left 100 and width 10 in an 800 px band printed 4800 px wide give 105 * 6 =
      // 630 px from band.left.
      const int lineX = band.left + Round(static_cast<Real>(band.Width()) * (shapeLeft + shapeWidth / 2) / bandPixels);
      platform::DeviceContext& dc = printer.Canvas()->Dc();
      const int penWidth = shape->Pen().Width();
      dc.SelectPen(platform::LogPen{platform::PS_SOLID, penWidth, platform::ColorToRgb(shape->Pen().Color()), {}});
      dc.MoveTo(lineX, band.top);
      dc.LineTo(lineX, band.bottom);
      if (TRptExportFilter* filter = r.ExportFilter()) {
        const Real left = x + shape->Size().Native(TRptPrintableSize::kLeft);
        const Real top = y + shape->Size().Native(TRptPrintableSize::kTop);
        ExportShape(*filter, &printer,
                    platform::Rect{printer.XPos(left), printer.YPos(top), printer.XPos(left) + std::max(1, penWidth),
                                   band.bottom},
                    TRptShapeType::rpsVertLine, 0, false, shape->Pen().Color(), penWidth);
      }
    }
  };
  // The first pass prints every enabled printable; later passes print only those still unfinished.
  for (bool first = true;; first = false) {
    const int x = r.CurrentX(), y = r.CurrentY();
    bool allFinished = true;
    for (TRptPrintable* p : Printables()) {
      if (!p->Enabled()) continue;
      if (first || !p->PrintFinished()) p->PrintControl(x, y);
      if (!p->PrintFinished()) allFinished = false;
    }
    TRptPrinter& printer = *r.Printer();
    if (frame_.AnyFrame()) {
      frame_.PaintFrame(*printer.Canvas(),
                        platform::Rect{printer.XPos(x), printer.YPos(y),
                                       printer.XPos(x + size_.Native(TRptBandSize::kWidth)),
                                       printer.YPos(y + size_.Native(TRptBandSize::kHeight) + expanded_ + 1)},
                        printer.YFactor(), printer.XFactor());
    }
    // The full-height lines are drawn each pass, after the frame, so they span the height expanded
    // in that pass.
    fullHeightLines(x, y);
    // A band printed while a page begins or ends goes on no further page: that page would
    // print it again.
    if (allFinished || r.Cancelled() || r.InBreak()) break;
    // Unfinished printables continue in a new column or on a new page, from an empty expansion.
    r.NewColumn();
    expanded_ = 0;
    stretchPass_ = true;
    if (!r.Printer() || !r.Printer()->Canvas()) break;
  }
  stretchPass_ = false;
  // Moves the report's Y position down by the design height plus the last pass's expansion.
  r.SetCurrentY(r.CurrentY() + Round(size_.Native(TRptBandSize::kHeight) + expanded_));
}

}  // namespace rpt
