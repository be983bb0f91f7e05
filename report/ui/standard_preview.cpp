/*
 * A report preview window: a toolbar, a splitter holding thumbnail and search-result tabs beside
 * the preview control, and a three-panel status bar. The window reaches its printer only through
 * the preview control, whose callbacks report new pages, run progress, hyperlinks, outline choices
 * and the printer being freed; each updates the status text, the thumbnail grid or the command
 * buttons. Page changes from buttons, keys, the grid, the outline and search results go through
 * GoToPage, which keeps the grid selection on the page shown. Printing, saving and loading work on
 * the printer's stored pages, and after a file is loaded, saving stays off.
 */
#include "report/ui/standard_preview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/emf_player.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/keys_qt.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "report/export_filter.h"
#include "report/metafile_search.h"
#include "report/rpt_error.h"
#include "report/rpt_printer.h"
#include "report/ui/preview.h"
#include "report/ui/search_dialog.h"

namespace rpt {

using platform::QLatin1;

namespace {

const char* const kCaption = "Report Preview : ";
constexpr int kTabsWidth = 193;
// The page panel once the printer shown is gone.
const char* const kNothingShown = "No pages";
// Margins of a thumbnail in its cell: above and below, and on each side.
constexpr int kThumbTop = 10, kThumbSide = 20;

// The file-type list of a save dialog ("text|pattern|text|pattern") in Qt's form
// ("text;;text"): the patterns are named inside the texts.
QString QtFilterOf(const std::string& filter, QStringList* texts = nullptr) {
  // For example, "Report|*.rpt|PDF|*.pdf" splits into four parts, and the texts "Report" and "PDF"
  // join to "Report;;PDF".
  QStringList parts = platform::ToQString(filter).split('|');
  QStringList names;
  // Only even-indexed texts are kept. A trailing text with no pattern after it is dropped because
  // i + 1 must still be in range.
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  if (texts) *texts = names;
  return names.join(";;");
}

}  // namespace

// Draws the thumbnails of the grid's rows.
class ThumbDelegate final : public QStyledItemDelegate {
 public:
  ThumbDelegate(TRptStandardPreview* form) : QStyledItemDelegate(form), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // All painting is handed to the form, which owns the thumbnail cache and the sizes.
    form_->DrawThumbCell(painter, option.rect, index.row(), option.state & QStyle::State_Selected);
  }

 private:
  TRptStandardPreview* form_;
};

TRptStandardPreview::TRptStandardPreview(TRptPrinter* printer, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName("RptStandardPreview");
  // Closing destroys the window, and ShowModal's event loop waits for exactly that destruction.
  setAttribute(Qt::WA_DeleteOnClose);
  // BuildForm must run first because it creates RptPreview. TakeReportSettings must follow
  // SetPrinter because it reads the printer through RptPreview.
  BuildForm();
  // The window keeps no printer of its own: it is the preview control's, which hears when the
  // printer is freed.
  RptPreview->SetPrinter(printer);
  TakeReportSettings();

  if (Printer() && !Printer()->Title.empty()) setWindowTitle(QLatin1(kCaption) + platform::ToQString(Printer()->Title));

  progressBar_ = new QProgressBar(StatusBar);
  progressBar_->setObjectName("ProgressBar");
  progressBar_->setGeometry(2, 2, 100, 10);
  progressBar_->hide();  // the first panel shows the percentage

  // The grid first gets its minimum single row and a layout. It grows to one row per finished page
  // only when a tab is shown.
  SetThumbRows(1);
  const bool tabs = showThumbs_ || showSearch_;
  Tabs->setVisible(tabs);
  if (tabs && PageCount() > 0) SetThumbRows(PageCount());
  Tabs->setTabVisible(Tabs->indexOf(TabThumbs), showThumbs_);
  FindButton->setVisible(showSearch_);
  Tabs->setTabVisible(Tabs->indexOf(TabSearchResult), showSearch_);

  switch (initialZoom_) {
    case TRptZoomState::rpZoomToFit:
      ZoomFit->setChecked(true);
      RptPreview->ZoomToFit();
      break;
    case TRptZoomState::rpZoomToWidth:
      ZoomToWidth->setChecked(true);
      RptPreview->ZoomToWidth();
      break;
    case TRptZoomState::rpZoomOther:
      Zoom100->setChecked(true);
      RptPreview->SetZoom(initialZoomValue_);
      break;
  }
  // Print, setup, save and load stay disabled until the run has finished; PageAvailable enables
  // them later.
  EnableCommands(Printer() && Printer()->GetStatus() == TRptPrinter::kFinished);
  UpdateStatus();
  // An application-wide filter lets HandleKey see key presses from any widget of this window,
  // whichever one has focus.
  qApp->installEventFilter(this);
}

TRptStandardPreview::~TRptStandardPreview() {
  // The filter calls into this object, so it has to be removed before the window goes.
  qApp->removeEventFilter(this);
  // The preview control lets go of the printer before the window goes.
  RptPreview->SetOutline(nullptr);
}

void TRptStandardPreview::BuildForm() {
  setWindowTitle(QLatin1(kCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(1);
  // Every toolbar button is auto-raised, takes no focus and is added to the bar in the order it is
  // made.
  auto button = [this, bar](const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(QLatin1(text));
    b->setToolTip(QLatin1(hint));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  ZoomFit = button("ZoomFit", "Fit", "Zoom to fit");
  ZoomToWidth = button("ZoomToWidth", "Width", "Zoom to width");
  Zoom100 = button("Zoom100", "100%", "100% Size");
  // A QButtonGroup is exclusive by default, so only one zoom button stays checked.
  auto* zoomGroup = new QButtonGroup(this);
  for (QToolButton* b : {ZoomFit, ZoomToWidth, Zoom100}) {
    b->setCheckable(true);
    zoomGroup->addButton(b);
  }
  bar->addSpacing(8);
  FirstPage = button("FirstPage", "|<", "First page");
  PreviousPage = button("PreviousPage", "<", "Previous page");
  nextPage = button("nextPage", ">", "Next page");
  LastPage = button("LastPage", ">|", "Last page");
  bar->addSpacing(8);
  GotoPageButton = button("GotoPageButton", "Go to", "Select a Page");
  FindButton = button("FindButton", "Find", "Search for Text");
  bar->addSpacing(8);
  PrintSetup = button("PrintSetup", "Setup", "Printer setup");
  Print = button("Print", "Print", "Print");
  bar->addSpacing(8);
  SaveReport = button("SaveReport", "Save", "Save report");
  LoadReport = button("LoadReport", "Load", "Load report");
  bar->addStretch(1);
  ExitButton = button("ExitButton", "&Close", "Close Preview");
  layout->addWidget(ToolBar1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Tabs = new QTabWidget(Splitter1);
  Tabs->setObjectName("Tabs");
  TabThumbs = new QWidget;
  TabThumbs->setObjectName("TabThumbs");
  ThumbGrid = new QTableWidget(TabThumbs);
  ThumbGrid->setObjectName("ThumbGrid");
  ThumbGrid->setColumnCount(1);
  ThumbGrid->horizontalHeader()->hide();
  ThumbGrid->verticalHeader()->hide();
  ThumbGrid->setShowGrid(false);
  ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ThumbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ThumbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ThumbGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ThumbGrid->setItemDelegate(new ThumbDelegate(this));
  // The grid's Resize events reach eventFilter, which recomputes the thumbnail sizes for the new
  // width.
  ThumbGrid->installEventFilter(this);
  (new QVBoxLayout(TabThumbs))->addWidget(ThumbGrid);
  TabThumbs->layout()->setContentsMargins(0, 0, 0, 0);
  Tabs->addTab(TabThumbs, QLatin1("ThumbNails"));

  TabSearchResult = new QWidget;
  TabSearchResult->setObjectName("TabSearchResult");
  GroupBox1 = new QGroupBox(QLatin1("Search Text"), TabSearchResult);
  GroupBox1->setObjectName("GroupBox1");
  SearchTextLabel = new QLabel(GroupBox1);
  SearchTextLabel->setObjectName("SearchTextLabel");
  (new QVBoxLayout(GroupBox1))->addWidget(SearchTextLabel);
  SearchResultBox = new QListWidget(TabSearchResult);
  SearchResultBox->setObjectName("SearchResultBox");
  auto* searchLayout = new QVBoxLayout(TabSearchResult);
  searchLayout->setContentsMargins(2, 2, 2, 2);
  searchLayout->addWidget(GroupBox1);
  searchLayout->addWidget(SearchResultBox, 1);
  Tabs->addTab(TabSearchResult, QLatin1("Search Results"));

  RptPreview = new TRptPreview(Splitter1);
  Splitter1->addWidget(Tabs);
  Splitter1->addWidget(RptPreview);
  Splitter1->setStretchFactor(1, 1);
  // 193 pixels, or what the tab captions need in the font in use.
  Splitter1->setSizes({std::max(kTabsWidth, Tabs->tabBar()->sizeHint().width() + 4), 800});
  layout->addWidget(Splitter1, 1);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  // The progress and page panels have fixed widths. The third panel stretches and shows hyperlinks
  // and the loaded file name.
  const int widths[3] = {40, 120, 50};
  const char* names[3] = {"ProgressPanel", "PagePanel", "TextPanel"};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(StatusBar);
    panels_[i]->setObjectName(names[i]);
    panels_[i]->setMinimumWidth(widths[i]);
    if (i < 2) panels_[i]->setFixedWidth(widths[i]);
    StatusBar->addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  panels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(StatusBar);

  // These filters let wheel turns over the page become ScrollUp and ScrollDown steps in
  // eventFilter.
  RptPreview->viewport()->installEventFilter(this);
  RptPreview->Image()->installEventFilter(this);

  // The zoom buttons let pending messages run first.
  const std::pair<QToolButton*, std::function<void()>> zooms[] = {
      {ZoomFit, [this] { RptPreview->ZoomToFit(); }},
      {ZoomToWidth, [this] { RptPreview->ZoomToWidth(); }},
      {Zoom100, [this] { RptPreview->SetZoom(100); }}};
  for (const auto& entry : zooms) {
    // Each connection captures its own copy of the zoom function.
    connect(entry.first, &QToolButton::clicked, this, [zoom = entry.second] {
      platform::CurrentUi().ProcessEvents(platform::PumpScope::ExceptUserInput);
      zoom();
    });
  }
  connect(FirstPage, &QToolButton::clicked, this, &TRptStandardPreview::GoFirst);
  connect(PreviousPage, &QToolButton::clicked, this, &TRptStandardPreview::GoPrevious);
  connect(nextPage, &QToolButton::clicked, this, &TRptStandardPreview::GoNext);
  connect(LastPage, &QToolButton::clicked, this, &TRptStandardPreview::GoLast);
  connect(GotoPageButton, &QToolButton::clicked, this, &TRptStandardPreview::GotoPageDialog);
  connect(FindButton, &QToolButton::clicked, this, &TRptStandardPreview::Find);
  connect(PrintSetup, &QToolButton::clicked, this, &TRptStandardPreview::PrinterSetupDialog);
  connect(Print, &QToolButton::clicked, this, &TRptStandardPreview::PrintReport);
  connect(SaveReport, &QToolButton::clicked, this, &TRptStandardPreview::SaveDialog);
  connect(LoadReport, &QToolButton::clicked, this, &TRptStandardPreview::LoadDialog);
  connect(ExitButton, &QToolButton::clicked, this, &QWidget::close);
  connect(ThumbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            // selectingRow_ marks a row change made by GoToPage itself, so the page is not set a
            // second time. selectingPage_ stops GoToPage from moving the selection back while it
            // runs.
            if (!selectingRow_ && current.isValid()) {
              selectingPage_ = true;
              GoToPage(current.row() + 1);
              selectingPage_ = false;
            }
          });
  connect(SearchResultBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SearchResultChosen(SearchResultBox->row(item)); });

  // The preview control's callbacks are the only path by which run events reach this window.
  RptPreview->OnPageAvailable = [this](TRptPreview*, int count) { PageAvailable(count); };
  RptPreview->OnProgressUpdate = [this](TRptPreview*, int percent) { ProgressUpdate(percent); };
  RptPreview->Image()->OnHyperlink = [this](TRptPrinter*, TRptHyperlinkEventType, bool&, const std::string& link) {
    panels_[2]->setText(platform::ToQString(link));
  };
  RptPreview->OnOutlineChange = [this](TRptPreview*, const TRptOutlineEntry& entry) { GoToPage(entry.page); };
  RptPreview->OnPrinterFreed = [this](TRptPreview*) { PrinterFreed(); };
}

void TRptStandardPreview::TakeReportSettings() {
  TCustomBandReport* report = Printer() ? Printer()->ParentReport() : nullptr;
  if (!report) {
    // Without a report, the window opens maximised at 100% with both tabs shown.
    initialState_ = Qt::WindowMaximized;
    showThumbs_ = showSearch_ = true;
    initialZoom_ = TRptZoomState::rpZoomOther;
    initialZoomValue_ = 100;
    return;
  }
  if (report->PrevFormStyle == 1) setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(report->PreviewWidth(), report->PreviewHeight());
  // Value 2 opens maximised, 1 opens minimised, and any other value opens normally.
  initialState_ = report->PreviewInitialState == 2   ? Qt::WindowMaximized
                  : report->PreviewInitialState == 1 ? Qt::WindowMinimized
                                                     : Qt::WindowNoState;
  showThumbs_ = report->PrevShowThumbs;
  showSearch_ = report->PrevShowSearch;
  initialZoom_ = report->PrevInitialZoom;
  initialZoomValue_ = report->Zoom();
  // The printer's title takes the report title, which the constructor then puts into the caption.
  Printer()->Title = report->ReportTitle;
}

TRptPrinter* TRptStandardPreview::Printer() const { return RptPreview->Printer(); }

int TRptStandardPreview::PageCount() const { return RptPreview->FinishedPages(); }

void TRptStandardPreview::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The initial state is applied on the first show only. Resetting it keeps later shows in
  // whatever state the user left.
  if (initialState_ != Qt::WindowNoState) {
    setWindowState(initialState_);
    initialState_ = Qt::WindowNoState;
  }
  UpdateStatus();
}

// ---- Navigation --------------------------------------------------------------------------

void TRptStandardPreview::UpdateStatus() {
  if (!Printer()) {
    panels_[1]->setText(QLatin1(kNothingShown));
    return;
  }
  // For example, this shows "Page 3 of 12".
  panels_[1]->setText(QString("Page %1 of %2").arg(RptPreview->PageNumber()).arg(PageCount()));
}

void TRptStandardPreview::PrinterFreed() {
  // Once the printer is gone, the cache, the grid (down to its one blank row) and the commands are
  // cleared, and the page panel shows kNothingShown.
  thumbs_.clear();
  SetThumbRows(0);
  EnableCommands(false);
  UpdateStatus();
}

void TRptStandardPreview::GoToPage(int n) {
  RptPreview->SetPageNumber(n);
  UpdateStatus();
  // The control may clamp the number, so the page actually shown is read back before the grid row
  // is chosen.
  const int shown = RptPreview->PageNumber();
  if (shown >= 1 && shown <= PageCount() && shown <= ThumbGrid->rowCount() && !selectingPage_) {
    selectingRow_ = true;
    ThumbGrid->setCurrentCell(shown - 1, 0);
    selectingRow_ = false;
  }
}

void TRptStandardPreview::GoFirst() { GoToPage(1); }
void TRptStandardPreview::GoPrevious() { GoToPage(RptPreview->PageNumber() - 1); }
void TRptStandardPreview::GoNext() { GoToPage(RptPreview->PageNumber() + 1); }
void TRptStandardPreview::GoLast() { GoToPage(PageCount()); }

void TRptStandardPreview::GotoPageDialog() {
  QInputDialog box(this);
  box.setObjectName("GotoPageBox");
  box.setWindowTitle(QString("Select a page from 1 to %1").arg(PageCount()));
  box.setLabelText(QLatin1("Enter page number"));
  box.setTextValue(QString::number(RptPreview->PageNumber()));
  if (box.exec() != QDialog::Accepted) return;
  bool ok = false;
  int n = box.textValue().trimmed().toInt(&ok);
  // Text that is not a number, or is out of range, goes to page 1: with 12 pages, "15" or "x" both
  // give 1.
  if (!ok || n < 1 || n > PageCount()) n = 1;
  GoToPage(n);
}

void TRptStandardPreview::ScrollUp() {
  QScrollBar* bar = RptPreview->verticalScrollBar();
  const int step = bar->singleStep();
  // The view scrolls within the page while a full step fits. Past the top, it turns to the
  // previous page.
  if (bar->value() - step >= bar->minimum()) {
    bar->setValue(bar->value() - step);
    return;
  }
  const int page = RptPreview->PageNumber();
  GoToPage(page - 1);
  if (RptPreview->PageNumber() != page) {
    // On the first page nothing turns, so the view stays at the top.
    bar->setValue(bar->maximum() - step);  // the page before, near its bottom
  } else {
    bar->setValue(bar->minimum());
  }
}

void TRptStandardPreview::ScrollDown() {
  QScrollBar* bar = RptPreview->verticalScrollBar();
  const int step = bar->singleStep();
  // Scrolling stops one step short of the maximum. The next step turns to the next page, or on the
  // last page settles at the bottom.
  if (bar->value() + step < bar->maximum()) {
    bar->setValue(bar->value() + step);
    return;
  }
  const int page = RptPreview->PageNumber();
  GoToPage(page + 1);
  if (RptPreview->PageNumber() == page) bar->setValue(bar->maximum());
}

bool TRptStandardPreview::HandleKey(int key, platform::TShiftState shift) {
  const bool ctrl = shift & platform::ssCtrl;
  switch (key) {
    case platform::VK_ESCAPE: close(); return true;
    // Ctrl+PageUp goes to the first page and Ctrl+PageDown to the last.
    case platform::VK_PRIOR: ctrl ? GoFirst() : GoPrevious(); return true;
    case platform::VK_HOME: GoFirst(); return true;
    case platform::VK_NEXT: ctrl ? GoLast() : GoNext(); return true;
    case platform::VK_END: GoLast(); return true;
    case platform::VK_UP: ScrollUp(); return true;
    case platform::VK_DOWN: ScrollDown(); return true;
    default: return false;
  }
}

bool TRptStandardPreview::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys for widgets of other windows pass on. Keys that HandleKey does not know also pass on,
    // because its false result is returned.
    if (w && w->window() == this) {
      auto* k = static_cast<QKeyEvent*>(e);
      return HandleKey(platform::VirtualKeyOf(k), platform::ShiftStateOf(k->modifiers(), Qt::NoButton));
    }
    return false;
  }
  if (e->type() == QEvent::Wheel && (watched == RptPreview->viewport() || watched == RptPreview->Image())) {
    const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
    // Each whole WHEEL_DELTA in the vertical angle gives one step, and any nonzero turn gives at
    // least one.
    const int turns = std::max(1, std::abs(delta) / platform::WHEEL_DELTA);
    // A turn with zero vertical delta is still consumed, without scrolling.
    for (int i = 0; i < turns && delta != 0; ++i) delta > 0 ? ScrollUp() : ScrollDown();
    return true;
  }
  if (watched == ThumbGrid && e->type() == QEvent::Resize) LayoutThumbs();
  return QWidget::eventFilter(watched, e);
}

// ---- Thumbnails --------------------------------------------------------------------------

void TRptStandardPreview::SetThumbRows(int rows) {
  // The grid never has fewer than one row, even with no pages.
  ThumbGrid->setRowCount(std::max(1, rows));
  LayoutThumbs();
}

void TRptStandardPreview::LayoutThumbs() {
  // textHeight_ places the page number drawn in each cell.
  textHeight_ = QFontMetrics(ThumbGrid->font()).boundingRect(QChar('P')).height();
  const int column = std::max(1, ThumbGrid->viewport()->width() - 4);
  ThumbGrid->setColumnWidth(0, column);
  // This 2100 by 2970 ratio sets the thumbnail shape only when the printer reports no usable paper
  // size.
  Real width = 2100, length = 2970;
  if (Printer() && Printer()->PaperWidth() > 0 && Printer()->PaperLength() > 0) {
    width = Printer()->PaperWidth();
    length = Printer()->PaperLength();
  }
  // For example, a 153-pixel column gives a width of 113 and a height of round(113 × 2970 / 2100)
  // = 160; both are at least 8.
  const int w = std::max(8, column - 2 * kThumbSide);
  const int h = std::max(8, Round(w * length / width));
  // Cached images are dropped only when the thumbnail size changes, so a relayout at the same size
  // keeps them.
  if (w != thumbWidth_ || h != thumbHeight_) thumbs_.clear();
  thumbWidth_ = w;
  thumbHeight_ = h;
  thumbLeft_ = (column - w) / 2;
  ThumbGrid->verticalHeader()->setDefaultSectionSize(h + 2 * kThumbTop);
  ThumbGrid->viewport()->update();
}

void TRptStandardPreview::ClearThumbnails() {
  thumbs_.clear();
  ThumbGrid->viewport()->update();
}

QImage TRptStandardPreview::Thumbnail(int page) {
  auto found = thumbs_.find(page);
  if (found != thumbs_.end()) return found->second;
  QImage image;
  std::optional<std::string> bytes;
  try {
    if (Printer()) bytes = Printer()->GetPage(page);
  } catch (const ERptError&) {
  }
  // A failed or missing page returns a null image that is not cached, so the next paint tries
  // again.
  if (!bytes || thumbWidth_ <= 0) return image;
  image = QImage(thumbWidth_, thumbHeight_, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    platform::QtDc dc(image);
    platform::PlayEnhMetafile(dc, *bytes, platform::Rect{0, 0, thumbWidth_, thumbHeight_});
  }
  // Only images that played successfully are kept, keyed by page number.
  thumbs_[page] = image;
  return image;
}

void TRptStandardPreview::DrawThumbCell(QPainter* painter, const QRect& cell, int row, bool selected) {
  painter->fillRect(cell, selected ? palette().highlight() : palette().base());
  // Rows past the finished pages, such as the single blank row, get only their number.
  if (row < PageCount()) {
    QImage thumb = Thumbnail(row + 1);
    if (!thumb.isNull()) {
      const QRect target(cell.left() + thumbLeft_, cell.top() + kThumbTop, thumbWidth_, thumbHeight_);
      painter->drawImage(target, thumb);
      painter->setPen(Qt::gray);
      painter->drawRect(target.adjusted(0, 0, -1, -1));
    }
  }
  painter->setPen(selected ? palette().highlightedText().color() : palette().text().color());
  // The row's page number is drawn at the cell's top left, in colours that follow the selection.
  painter->drawText(QPoint(cell.left() + 2, cell.top() + textHeight_ + 1), QString::number(row + 1));
}

// ---- Run messages ------------------------------------------------------------------------

void TRptStandardPreview::PageAvailable(int) {
  UpdateStatus();
  // The grid keeps one row per finished page while either tab is visible.
  if (showThumbs_ || showSearch_) SetThumbRows(PageCount());
  if (Printer() && Printer()->GetStatus() == TRptPrinter::kFinished) {
    EnableCommands(true);
    // A short pause lets the last page's repaint through before the user acts on the window.
    platform::Ui& ui = platform::CurrentUi();
    // It rests between messages rather than polling for them.
    const uint64_t start = ui.TickCountMs();
    // The loop waits at most 100 ms in all. For example, after 40 ms have passed, it waits up to
    // 60 ms more for non-input events.
    for (uint64_t now = start; now - start < 100; now = ui.TickCountMs()) {
      ui.WaitEvents(platform::PumpScope::ExceptUserInput, static_cast<int>(100 - (now - start)));
    }
  }
}

void TRptStandardPreview::ProgressUpdate(int percent) {
  // Zero and 100 clear the panel and reset the threshold. Other values show only once they are 5
  // above the last one shown: from 0, a 3 is skipped, 7 shows, 11 is skipped and 12 shows.
  if (percent == 0 || percent == 100) {
    panels_[0]->clear();
    lastProgress_ = 0;
  } else if (percent >= lastProgress_ + 5) {
    panels_[0]->setText(QString("%1%").arg(percent));
    lastProgress_ = percent;
  }
}

void TRptStandardPreview::EnableCommands(bool finished) {
  for (QToolButton* b : {PrintSetup, Print, SaveReport, LoadReport}) b->setEnabled(finished);
  // A loaded file keeps Save disabled, whatever the run state.
  if (loaded_) SaveReport->setEnabled(false);
}

// ---- Find --------------------------------------------------------------------------------

void TRptStandardPreview::Search(const std::string& text, bool matchCase) {
  SearchResultBox->setEnabled(true);
  SearchTextLabel->setText(platform::ToQString(text));
  SearchResultBox->clear();
  const int count = Printer() ? Printer()->PageCount() : 0;
  // Pages are read from the printer one by one, 1 through its page count.
  for (int p = 1; p <= count; ++p) {
    std::optional<std::string> page;
    try {
      page = Printer()->GetPage(p);
    } catch (const ERptError&) {
      continue;  // a damaged page holds no text
    }
    if (page && MetafileContainsText(text, *page, matchCase)) {
      auto* item = new QListWidgetItem(QString("Page %1").arg(p), SearchResultBox);
      // The page number stored with the item is what SearchResultChosen reads back.
      item->setData(Qt::UserRole, p);
    }
  }
  if (SearchResultBox->count() == 0) {
    // The placeholder carries no page, and the list is disabled so it cannot be chosen.
    SearchResultBox->addItem(QLatin1("No matching text"));
    SearchResultBox->setEnabled(false);
  }
  Tabs->setCurrentWidget(TabSearchResult);
}

void TRptStandardPreview::Find() {
  // Searching waits until the run is no longer busy.
  if (!Printer() || Printer()->GetStatus() == TRptPrinter::kBusy) return;
  TSearchDlg dialog(this);
  dialog.exec();
  if (!dialog.Cancelled()) Search(dialog.SearchText(), dialog.MatchCase());
}

void TRptStandardPreview::SearchResultChosen(int row) {
  QListWidgetItem* item = SearchResultBox->item(row);
  if (!item) return;
  bool ok = false;
  int page = item->data(Qt::UserRole).toInt(&ok);
  // An item without a valid page goes to page 1.
  if (!ok || page < 1 || page > PageCount()) page = 1;
  GoToPage(page);
}

// ---- Print, save, load -------------------------------------------------------------------

void TRptStandardPreview::ShowError(const std::string& text) {
  // The window title is used as the box caption, falling back to kCaption when it cannot be
  // converted.
  platform::CurrentUi().ShowMessageBox(text, platform::FromQString(windowTitle()).value_or(kCaption),
                                       platform::DialogKind::Error, platform::DialogButtons::Ok);
}

void TRptStandardPreview::PrintReport() {
  if (!Printer()) return;
  auto* report = qobject_cast<TBandReport*>(Printer()->ParentReport());
  // A report that was run here is printed again by the report. A loaded file, or a printer without
  // a TBandReport, prints its stored pages.
  if (!loaded_ && report) {
    const TRptPrintOutcome outcome = report->Print();
    if (outcome.kind == TRptPrintOutcome::Failed) ShowError(outcome.message);
    return;
  }
  try {
    Printer()->PrintStoredPages();
  } catch (const ERptError& e) {
    ShowError(e.what());
  }
}

void TRptStandardPreview::PrinterSetupDialog() {
  if (!Printer()) return;
  TCustomBandReport* report = Printer()->ParentReport();
  // A loaded file without a report asks through a report of its own that borrows the printer
  // (for the page range of the dialog).
  std::unique_ptr<TBandReport> standIn;
  if (!report) {
    standIn = std::make_unique<TBandReport>();
    standIn->SetPrinter(Printer());
    report = standIn.get();
  }
  // A loaded file's choice does not stay with the report.
  TRptPrinterSettings kept = report->PrinterSettings();
  // The paper and orientation are saved along with the settings so they can be restored for a
  // loaded file.
  const TRptPaperSize keptPaper = report->Page().PaperSize();
  const TRptOrientation keptOrientation = report->Page().Orientation();
  // Only an OK in the setup dialog copies the report's device and printer settings, and its page
  // range, to the printer.
  const bool chosen = report->PrinterSetup();
  if (chosen) {
    const TPrinterSettings& d = report->DeviceSettings();
    const TBandReportPrinterSettings& r = report->PrinterSettings();
    TPrinterSettings& mine = Printer()->Settings();
    mine.SetPaperSize(d.PaperSize());
    mine.SetOutputBin(d.OutputBin());
    mine.CustomBinCode = r.CustomBinCode;
    mine.UseCustomBinCode = r.UseCustomBinCode;
    mine.SetCopies(d.Copies());
    mine.SetDuplex(d.Duplex());
    mine.SetExtendedDuplex(r.ExtendedDuplex);
    mine.Collate = r.Collate;
    mine.ColorOption = r.ColorOption;
    mine.PrintQuality = r.PrintQuality;
    mine.SetOrientation(d.Orientation());
    Printer()->FirstPage = r.FirstPage;
    Printer()->LastPage = r.LastPage;
  }
  // For a loaded file shown with a real report, the report gets its own settings back, so only the
  // printer keeps the choice.
  if (loaded_ && !standIn) {
    static_cast<TRptPrinterSettings&>(report->PrinterSettings()) = kept;
    report->Page().SetPaperSize(keptPaper);
    report->Page().SetOrientation(keptOrientation);
  }
  if (standIn) standIn->SetPrinter(nullptr);
}

void TRptStandardPreview::SaveTo(const std::string& fileName, int filterIndex) {
  if (!Printer()) return;
  try {
    // Index 1, and the 0 that an unknown filter text gives, save in the native report format.
    // Index 2 and above pick export entries starting from the first.
    if (filterIndex <= 1) {
      Printer()->Save(fileName);
      return;
    }
    const auto& entries = TRptExportFilterLibrary::Instance().Entries();
    const size_t k = static_cast<size_t>(filterIndex - 2);
    std::unique_ptr<TRptExportFilter> filter;
    if (k < entries.size() && entries[k].create) filter = entries[k].create(fileName);
    Printer()->Export(filter.get(), fileName);
  } catch (const ERptError& e) {
    ShowError(e.what());
  }
}

void TRptStandardPreview::SaveDialog() {
  QStringList texts;
  const QString filter = QtFilterOf(TRptExportFilterLibrary::Instance().SaveDialogFilter(), &texts);
  QFileDialog dialog(this, QLatin1("Save report"));
  dialog.setObjectName("SaveDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(QLatin1(kSavedReportExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  std::optional<std::string> name = platform::ToInsidePath(dialog.selectedFiles().front().toStdString());
  if (!name) {
    ShowError("The file name cannot be used: " + dialog.selectedFiles().front().toStdString());
    return;
  }
  // Filter indices count from 1 in the order of the dialog's texts.
  SaveTo(*name, static_cast<int>(texts.indexOf(dialog.selectedNameFilter())) + 1);
}

void TRptStandardPreview::LoadFrom(const std::string& fileName) {
  if (!Printer()) return;
  if (!platform::FileExists(fileName)) {
    ShowError("File does not exist");
    return;
  }
  try {
    Printer()->Load(fileName);
  } catch (const ERptError& e) {
    ShowError(e.what());
    return;
  }
  loadedFile_ = fileName;
  // The loaded_ flag stays set, so EnableCommands keeps Save off from now on.
  loaded_ = true;
  panels_[2]->setText(platform::ToQString(fileName));
  ClearThumbnails();
  // The old thumbnails are dropped and the control told of the new pages before the zoom and grid
  // are laid out again.
  RptPreview->PagesReplaced();
  if (RptPreview->ZoomState() == TRptZoomState::rpZoomToFit) RptPreview->ZoomToFit();
  if (RptPreview->ZoomState() == TRptZoomState::rpZoomToWidth) RptPreview->ZoomToWidth();
  SetThumbRows(PageCount());
  GoToPage(1);
  // Printing is enabled straight away, because loaded pages need no run to finish.
  Print->setEnabled(true);
  SaveReport->setEnabled(false);
  SaveReport->hide();
}

void TRptStandardPreview::LoadDialog() {
  QFileDialog dialog(this, QLatin1("Load report"));
  dialog.setObjectName("LoadDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QLatin1(kSavedReportsText) + QLatin1("(*.RPT *.rpt)"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  std::optional<std::string> name = platform::ToInsidePath(dialog.selectedFiles().front().toStdString());
  if (!name) {
    ShowError("The file name cannot be used: " + dialog.selectedFiles().front().toStdString());
    return;
  }
  LoadFrom(*name);
}

// ---- Closing -----------------------------------------------------------------------------

void TRptStandardPreview::closeEvent(QCloseEvent* e) {
  // The window cannot close while the run is busy.
  if (Printer() && Printer()->GetStatus() == TRptPrinter::kBusy) {
    e->ignore();
    return;
  }
  TRptPrinter* printer = Printer();
  if (printer) {
    printer->SetShowingPreview(false);
    // The control lets go of the printer before the report is told, so it holds no pointer if the
    // report frees the printer.
    RptPreview->SetPrinter(nullptr);
    // The report may free the printer on this message.
    SendRptMessage(printer->ParentReport(), CM_RPTPREVIEWCLOSE, 0, reinterpret_cast<intptr_t>(printer));
  }
  // Pending non-input events run before the close is accepted.
  platform::CurrentUi().ProcessEvents(platform::PumpScope::ExceptUserInput);
  e->accept();
}

// ---- The standard preview interface ------------------------------------------------------

QPointer<QWidget> TRptStandardPreviewInterface::Show(TCustomBandReport* report) {
  // A report without a printer opens no window and returns null.
  if (!report || !report->Printer()) return nullptr;
  auto* form = new TRptStandardPreview(report->Printer());
  form->show();
  return form;
}

QPointer<QWidget> TRptStandardPreviewInterface::ShowModal(TCustomBandReport* report) {
  if (!report || !report->Printer()) return nullptr;
  QPointer<QWidget> form = new TRptStandardPreview(report->Printer());
  // Application modality blocks the other windows while the preview shows.
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  QEventLoop loop;
  // The loop ends only when the form is destroyed, which closing it causes, so ShowModal returns
  // after the window is gone.
  QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  return form;
}

// Each call of the factory makes a new standard preview interface.
TRptPreviewInterfaceClass PreviewInterfaceClass = [] { return std::make_unique<TRptStandardPreviewInterface>(); };

}  // namespace rpt
