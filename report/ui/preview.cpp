/*
 * Implements the preview control. TRptPreviewImage reads one page's metafile bytes from the
 * printer, plays them once into a cached QImage the size of the widget, and copies that picture on
 * each paint; its mouse handlers map points back to zoom-100 page pixels to find hyperlink areas.
 * TRptPreview is a scroll area around the image that forwards the image's mouse callbacks, tracks
 * which printer reports to it, and picks pages and zooms. Page-available and progress messages
 * arrive as RptMessageEvent through event(), which loads the awaited page once the printer has
 * finished it. The outline tree is bound to the printer's outline, and a selected item is matched
 * to an entry by its depth-first position.
 */
#include "report/ui/preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "platform/emf_player.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/keys_qt.h"
#include "report/page_store.h"
#include "report/rpt_error.h"
#include "report/rpt_printer.h"

namespace rpt {

namespace {

// Zoom bounds in percent; SetZoom ignores a value outside them rather than clamping it.
constexpr int kMinZoom = 2, kMaxZoom = 2000;

// The paper in pixels that stands in when no printer is attached: the Letter size in mm.
QSize StandInPaper(int zoom) {
  // The millimetre values are used directly as pixel counts, scaled by zoom / 100 and rounded.
  const PaperDimensions& letter = PaperOf(TRptPaperSize::Letter);
  return QSize(Round(letter.width * zoom / 100), Round(letter.length * zoom / 100));
}

}  // namespace

// ---- TRptPreviewImage --------------------------------------------------------------------

TRptPreviewImage::TRptPreviewImage(QWidget* parent) : QWidget(parent) {
  setObjectName("PreviewImage");
  resize(100, 50);
  setMouseTracking(true);
}

TRptPreviewImage::~TRptPreviewImage() = default;

QSize TRptPreviewImage::PageSize() const {
  // The extra 4 pixels on each axis hold the outline and the two-pixel shadow that Render draws.
  if (!printer_) return StandInPaper(zoom_) + QSize(4, 4);
  // The zoom scales the paper size before the printer converts it, so at zoom 50 XSize receives
  // half the paper width.
  return QSize(printer_->XSize(printer_->PaperWidth() * zoom_ / 100) + 4,
               printer_->YSize(printer_->PaperLength() * zoom_ / 100) + 4);
}

void TRptPreviewImage::SetZoom(int zoom) {
  zoom_ = zoom;
  resize(PageSize());
  // Marking the picture stale makes the next paint redraw it even when the new size equals the old
  // one.
  stale_ = true;
  update();
}

void TRptPreviewImage::SetPrinter(TRptPrinter* printer) {
  printer_ = printer;
  SetZoom(zoom_);
}

void TRptPreviewImage::LoadPage(int n) {
  pageNumber_ = n;
  // Clearing before the read means a page GetPage does not return, or one that throws, leaves
  // HasPage false.
  page_.clear();
  if (printer_) {
    try {
      if (std::optional<std::string> bytes = printer_->GetPage(n)) page_ = std::move(*bytes);
    } catch (const ERptError&) {
      // A damaged page shows as an empty sheet.
    }
  }
  stale_ = true;
  update();
}

void TRptPreviewImage::ClearPage() {
  // With the pages gone, the page waited for is the first of whatever comes next.
  pageNumber_ = 1;
  page_.clear();
  stale_ = true;
  update();
}

void TRptPreviewImage::Render() {
  const int w = width(), h = height();
  // std::max keeps the picture at least 1x1, so a zero-sized widget still gets a usable image.
  picture_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  // Without a page, only the window colour, the outline and the shadow are drawn.
  picture_.fill(palette().color(QPalette::Window));
  platform::QtDc dc(picture_);
  if (HasPage()) {
    dc.FillRect(platform::Rect{0, 0, w, h}, platform::LogBrush{});
    platform::PlayEnhMetafile(dc, page_, platform::Rect{0, 0, w, h});
  }
  dc.SelectPen(platform::LogPen{});
  // Closed outline with the default pen; for a 204x104 image its far corner is (201, 101).
  dc.Polyline({{0, 0}, {0, h - 3}, {w - 3, h - 3}, {w - 3, 0}, {0, 0}});
  platform::LogBrush black;
  black.color = 0;
  // Two-pixel strips, starting 2 pixels in from the top and left, form the shadow.
  dc.FillRect(platform::Rect{w - 2, 2, w, h}, black);
  dc.FillRect(platform::Rect{2, h - 2, w, h}, black);
  stale_ = false;
}

const QImage& TRptPreviewImage::Picture() {
  // The picture is also redrawn when Qt resized the widget without going through SetZoom.
  if (stale_ || picture_.size() != size()) Render();
  return picture_;
}

void TRptPreviewImage::paintEvent(QPaintEvent* e) {
  const QImage& picture = Picture();
  QPainter painter(this);
  // Only the exposed rectangle is copied; picture and widget share coordinates because they have
  // the same size.
  painter.drawImage(e->rect(), picture, e->rect());
}

const TRptHyperlinkArea* TRptPreviewImage::LinkAt(int x, int y) const {
  // Guards the division below.
  if (zoom_ <= 0) return nullptr;
  // Maps back to zoom-100 page pixels: at zoom 200, point (300, 120) becomes (150, 60), then the
  // first area whose inclusive edges contain it wins.
  const int px = Round(static_cast<Real>(x) / zoom_ * 100), py = Round(static_cast<Real>(y) / zoom_ * 100);
  for (const TRptHyperlinkArea& a : Hyperlinks) {
    if (px >= a.area.left && px <= a.area.right && py >= a.area.top && py <= a.area.bottom) return &a;
  }
  return nullptr;
}

void TRptPreviewImage::Hover(int x, int y) {
  const TRptHyperlinkArea* link = LinkAt(x, y);
  if (link) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  // The cursor updates on every move, but events fire only on entering or leaving link areas, so
  // moving straight from one link to another sends nothing.
  if ((link != nullptr) == overLink_) return;
  overLink_ = link != nullptr;
  bool handled = false;
  if (overLink_) {
    lastLink_ = link->link;
    if (OnHyperlink) OnHyperlink(printer_, TRptHyperlinkEventType::heCursorMoveOver, handled, lastLink_);
  } else if (OnHyperlink) {
    // The move-away event carries an empty link.
    OnHyperlink(printer_, TRptHyperlinkEventType::heCursorMoveAway, handled, std::string());
  }
}

void TRptPreviewImage::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  Hover(p.x(), p.y());
  if (OnMouseMove) OnMouseMove(platform::ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TRptPreviewImage::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Remembered so the release can decide whether a click happened.
  pressed_ = true;
  platform::TMouseButton button;
  const bool known = platform::MouseButtonOf(e->button(), button);
  if (known && OnMouseDown) OnMouseDown(button, platform::ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
  if (const TRptHyperlinkArea* link = LinkAt(p.x(), p.y())) {
    const std::string target = link->link;  // the handler may change the list
    bool handled = false;
    // The handler sets handled to true to stop the printer from following the link itself.
    if (OnHyperlink) OnHyperlink(printer_, TRptHyperlinkEventType::heGoto, handled, target);
    if (!handled && printer_) printer_->FollowHyperlink(target);
  }
}

void TRptPreviewImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  platform::TMouseButton button;
  if (platform::MouseButtonOf(e->button(), button) && OnMouseUp) {
    OnMouseUp(button, platform::ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
  }
  // A click is a left-button release inside the image after any press on it.
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(p);
  pressed_ = false;
  if (click && OnClick) OnClick();
}

void TRptPreviewImage::mouseDoubleClickEvent(QMouseEvent* e) {
  // The press handling runs again, so OnMouseDown fires and a link under the pointer is followed
  // again before OnDblClick.
  mousePressEvent(e);
  if (OnDblClick) OnDblClick();
}

// ---- TRptPreview -------------------------------------------------------------------------

TRptPreview::TRptPreview(QWidget* parent) : QScrollArea(parent), image_(new TRptPreviewImage) {
  setObjectName("RptPreview");
  setFrameShape(QFrame::NoFrame);
  // The image keeps its zoom size instead of being stretched to the box, and is centred when
  // smaller.
  setWidgetResizable(false);
  setAlignment(Qt::AlignCenter);
  setWidget(image_);
  resize(250, 250);
  image_->SetZoom(100);
  // The preview's callbacks are checked when the event happens, so they can be assigned after
  // construction.
  image_->OnClick = [this] {
    if (OnClick) OnClick();
  };
  image_->OnDblClick = [this] {
    if (OnDblClick) OnDblClick();
  };
  image_->OnMouseDown = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(b, s, x, y);
  };
  image_->OnMouseUp = [this](platform::TMouseButton b, platform::TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(b, s, x, y);
  };
  image_->OnMouseMove = [this](platform::TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(s, x, y);
  };
}

TRptPreview::~TRptPreview() {
  if (printer_) {
    // Only references that still point at this preview are dropped; a printer reporting to another
    // window is left alone.
    if (printer_->NotifiedWindow() == this) printer_->SetNotifiedWindow(nullptr);
    if (outline_) printer_->PageList().Outline().SetTree(nullptr);
  }
}

void TRptPreview::SetPrinter(TRptPrinter* printer) {
  if (printer_) {
    if (printer_->NotifiedWindow() == this) {
      printer_->SetShowingPreview(false);
      printer_->SetNotifiedWindow(nullptr);
    }
    if (outline_) printer_->PageList().Outline().SetTree(nullptr);
  }
  printer_ = printer;
  // ClearPage empties the page, so the SetPageNumber(1) below is not skipped by its same-page
  // check.
  image_->ClearPage();
  image_->SetPrinter(printer);
  if (printer_) {
    printer_->SetNotifiedWindow(this);
    printer_->SetShowingPreview(true);
  }
  // When page 1 is not finished yet, nothing loads now; its page-available message loads it later.
  SetPageNumber(1);
  if (printer_ && outline_) printer_->PageList().Outline().SetTree(outline_);
}

void TRptPreview::PagesReplaced() {
  image_->ClearPage();
  // Reapplying the same zoom resizes the image for the replaced pages' paper.
  image_->SetZoom(image_->Zoom());
  SetPageNumber(1);
}

void TRptPreview::PrinterFreed(TRptPrinter* printer) {
  if (printer != printer_) return;
  // Cleared before the callback, so OnPrinterFreed sees the preview without a printer.
  printer_ = nullptr;
  image_->ClearPage();
  image_->SetPrinter(nullptr);
  if (OnPrinterFreed) OnPrinterFreed(this);
}

int TRptPreview::FinishedPages() const { return printer_ ? printer_->AvailablePages() : 0; }

int TRptPreview::PageNumber() const { return image_->PageNumber(); }

void TRptPreview::SetPageNumber(int n) {
  // An empty page at the same number is read again, so a page that failed to load can be retried.
  if (n == image_->PageNumber() && image_->HasPage()) return;
  // Out-of-range pages are refused, not clamped, and the page shown stays.
  if (n < 1 || !printer_ || n > FinishedPages()) return;
  image_->LoadPage(n);
  ResetScroll();
}

void TRptPreview::ResetScroll() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

QSize TRptPreview::PaperPixels() const {
  if (!printer_) return StandInPaper(100);
  return QSize(printer_->XSize(printer_->PaperWidth()), printer_->YSize(printer_->PaperLength()));
}

void TRptPreview::SetZoom(int zoom) {
  // An out-of-range zoom also leaves zoomState_ unchanged.
  if (zoom < kMinZoom || zoom > kMaxZoom) return;
  // Any explicit zoom ends fit or width mode; ZoomToFit and ZoomToWidth set their own state after
  // this call.
  zoomState_ = TRptZoomState::rpZoomOther;
  image_->SetZoom(zoom);
  ResetScroll();
}

void TRptPreview::ZoomToFit() {
  const QSize paper = PaperPixels();
  if (paper.width() <= 0 || paper.height() <= 0) return;
  // For a box of 800x600 and paper of 816x1056: round(600/1056*95) = 54 and round(800/816*95) =
  // 93, so the zoom is 54.
  const int z = std::min(Round(static_cast<Real>(height()) / paper.height() * 95),
                         Round(static_cast<Real>(width()) / paper.width() * 95));
  SetZoom(z);
  zoomState_ = TRptZoomState::rpZoomToFit;
}

void TRptPreview::ZoomToWidth() {
  const QSize paper = PaperPixels();
  if (paper.width() <= 0) return;
  // For a box width of 800 and paper width of 816: round(800/816*90) = 88.
  SetZoom(Round(static_cast<Real>(width()) / paper.width() * 90));
  zoomState_ = TRptZoomState::rpZoomToWidth;
}

void TRptPreview::ApplyZoomState() {
  if (zoomState_ == TRptZoomState::rpZoomToFit) {
    ZoomToFit();
  } else if (zoomState_ == TRptZoomState::rpZoomToWidth) {
    ZoomToWidth();
  }
}

void TRptPreview::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // The base class lays out the scroll area first, so width() and height() are current when the
  // zoom is refitted.
  ApplyZoomState();
}

bool TRptPreview::event(QEvent* e) {
  if (e->type() != RptMessageEvent::EventType()) return QScrollArea::event(e);
  const auto* m = static_cast<RptMessageEvent*>(e);
  // wParam carries the page number or the progress percent, depending on the message.
  const int value = static_cast<int>(m->wParam);
  if (m->message == CM_RPTPAGEAVAILABLE) {
    // Only the page being waited for is loaded, and only while nothing is shown.
    if (value == image_->PageNumber() && !image_->HasPage()) {
      TCustomBandReport* report = printer_ ? printer_->ParentReport() : nullptr;
      // The zoom is set to width before the page loads; SetPageNumber then resets the scroll.
      if (report && report->PrevInitialZoom == TRptZoomState::rpZoomToWidth) ZoomToWidth();
      SetPageNumber(value);
    }
    // Called for every page-available message, whether or not that page is shown.
    if (OnPageAvailable) OnPageAvailable(this, value);
  } else if (m->message == CM_RPTPROGRESSUPDATE) {
    if (OnProgressUpdate) OnProgressUpdate(this, value);
  }
  // Message events are consumed here and never reach the base class.
  return true;
}

void TRptPreview::SetOutline(QTreeWidget* tree) {
  if (outline_) {
    disconnect(outlineConnection_);
    if (printer_) printer_->PageList().Outline().SetTree(nullptr);
  }
  // outline_ is a QPointer, so it becomes null once the tree is destroyed.
  outline_ = tree;
  if (!tree) return;
  outlineConnection_ = connect(tree, &QTreeWidget::currentItemChanged, this,
                               [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OutlineItemChosen(item); });
  // The printer's outline must not keep a tree that is gone.
  connect(tree, &QObject::destroyed, this, [this] {
    if (printer_) printer_->PageList().Outline().SetTree(nullptr);
  });
  if (printer_) printer_->PageList().Outline().SetTree(tree);
}

void TRptPreview::OutlineItemChosen(QTreeWidgetItem* item) {
  if (!item || !outline_ || !printer_) return;
  // The tree holds the entries in their order, depth first.
  size_t index = 0;
  // Stops at the chosen item, so index is its depth-first position, matching the entries' order.
  for (QTreeWidgetItemIterator it(outline_); *it; ++it, ++index) {
    if (*it == item) break;
  }
  const std::vector<TRptOutlineEntry>& entries = printer_->PageList().Outline().Entries();
  // Positions beyond the printer's entries are ignored.
  if (index < entries.size() && OnOutlineChange) OnOutlineChange(this, entries[index]);
}

// ---- Preview interfaces ------------------------------------------------------------------

QPointer<QWidget> TRptPreviewInterface::Show(TCustomBandReport*) { return nullptr; }
// The base interface makes no window, so both Show and ShowModal return null.
QPointer<QWidget> TRptPreviewInterface::ShowModal(TCustomBandReport*) { return nullptr; }

}  // namespace rpt
