/*
 * Drives a band report's page output. Each page is either recorded into an EMF metafile kept in a
 * page list for preview and saving, or drawn straight onto a platform printer; pages outside
 * FirstPage..LastPage are recorded into a metafile that is thrown away. A run calls BeginDoc, then
 * NewPage for each page, then EndDoc or AbortDoc. status_ moves from Ready to Busy to Finished,
 * and Cleanup returns it to Ready. Progress and finished pages are posted as message events to the
 * notified_ window. Stored or loaded pages can be replayed to the printer, saved, or loaded from a
 * file, and hyperlinks are dispatched by prefix.
 */
#include "report/rpt_printer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/emf.h"
#include "platform/emf_player.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "report/band_report.h"
#include "report/ui/preview.h"
#include "report/ui/progress_form.h"

namespace rpt {

// ---- Messages ----------------------------------------------------------------------------

QEvent::Type RptMessageEvent::EventType() {
  // The type is registered once per process through a function-local static, so every
  // RptMessageEvent shares one type id.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostRptMessage(QObject* window, int message, intptr_t wParam, intptr_t lParam) {
  // Qt takes ownership of the heap event and delivers it later from the event loop; a null window
  // drops the message.
  if (window) QCoreApplication::postEvent(window, new RptMessageEvent(message, wParam, lParam));
}

void SendRptMessage(QObject* window, int message, intptr_t wParam, intptr_t lParam) {
  if (!window) return;
  // sendEvent delivers synchronously, so a stack event is enough.
  RptMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(window, &event);
}

// ---- Hyperlinks --------------------------------------------------------------------------

namespace {

std::vector<std::pair<std::string, HyperlinkHandler>>& Handlers() {
  // A function-local static avoids static initialisation order problems; handlers stay in
  // registration order.
  static std::vector<std::pair<std::string, HyperlinkHandler>> handlers;
  return handlers;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The cast to unsigned char keeps toupper away from negative values, which would be undefined.
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// Offers `link` to the handlers; true when one took it.
bool OfferLink(TRptPrinter& printer, const std::string& link) {
  // The first registered prefix that matches wins, and its handler gets the link with the prefix
  // cut off; an empty prefix matches every link.
  for (auto& [prefix, handler] : Handlers()) {
    if (StartsWithNoCase(link, prefix)) {
      handler(printer, link.substr(prefix.size()));
      return true;
    }
  }
  return false;
}

// Screen pixels per 0.1 mm: 96 dpi over 254 tenths of a millimetre per inch, about 0.378.
constexpr Real kScreenFactor = 96.0L / 254;

}  // namespace

void RegisterHyperlinkHandler(const std::string& prefix, HyperlinkHandler handler) {
  Handlers().emplace_back(prefix, std::move(handler));
}

void ClearHyperlinkHandlers() { Handlers().clear(); }

// ---- Paper guess -------------------------------------------------------------------------

bool GuessPaper(int w, int h, TRptPaperSize& size, TRptOrientation& orientation) {
  // Scans the enum values from Letter to ESheet inclusive.
  for (int i = static_cast<int>(TRptPaperSize::Letter); i <= static_cast<int>(TRptPaperSize::ESheet); ++i) {
    const PaperDimensions& d = PaperOf(static_cast<TRptPaperSize>(i));
    // Table sides divided by 4 and truncated, to compare in coarse steps that absorb rounding. For
    // example, 210 gives trunc(52.5) = 52, which matches Load's 2100 tenths / 40 = 52.
    int tw = Round(std::trunc(d.width / 4)), tl = Round(std::trunc(d.length / 4));
    if ((tw == w && tl == h) || (tw == h && tl == w)) {
      size = static_cast<TRptPaperSize>(i);
      // A match with the sides swapped means landscape.
      orientation = tw == w && tl == h ? TRptOrientation::Portrait : TRptOrientation::Landscape;
      return true;
    }
  }
  return false;
}

// ---- TRptPrinter -------------------------------------------------------------------------

TRptPrinter::TRptPrinter(TCustomBandReport* report) : report_(report), xFactor_(kScreenFactor), yFactor_(kScreenFactor) {
  // With no printers installed, settings_ is never bound to a printer.
  printersAvailable_ = !platform::CurrentPrinterService().PrinterNames().empty();
  if (report_) {
    // Only these two settings are taken from the report.
    settings_.UseStandardprinter = report_->PrinterSettings().UseStandardprinter;
    settings_.MemoryLimit = report_->PrinterSettings().MemoryLimit;
  }
  if (settings_.UseStandardprinter) {
    // The standard printer is shared; otherwise this object owns its own instance.
    printer_ = &platform::Printer::Global();
  } else {
    ownPrinter_ = std::make_unique<platform::Printer>();
    printer_ = ownPrinter_.get();
  }
  if (printersAvailable_) {
    if (ownPrinter_) {
      // The own printer starts on the global printer's selection, when that index is valid and
      // differs.
      int index = platform::Printer::Global().Index();
      if (index >= 0 && index < static_cast<int>(ownPrinter_->Printers().size()) && index != ownPrinter_->Index()) {
        ownPrinter_->SetIndex(index);
      }
    }
    settings_.SetPrinter(printer_);
  }
  // The offsets are the sheet's unprintable margins, in 0.1 mm.
  topWaste_ = settings_.TopOffset();
  leftWaste_ = settings_.LeftOffset();
}

TRptPrinter::~TRptPrinter() {
  // A preview showing these pages lets go of them.
  if (auto* preview = qobject_cast<TRptPreview*>(notified_.data())) preview->PrinterFreed(this);
  if (auto* progress = qobject_cast<TRptProgressForm*>(notified_.data())) progress->PrinterFreed(this);
  // A busy or finished run is torn down so its pages and print job are released.
  if (status_ != kReady) Cleanup();
}

void TRptPrinter::SetScreenFactors() { xFactor_ = yFactor_ = kScreenFactor; }

// The printer's pixels per 0.1 mm; a resolution under 0.1 per 0.1 mm takes the screen's.
void TRptPrinter::SetDeviceFactors() {
  platform::PrinterCaps caps;
  // If the caps query fails, default caps are used; a zero dpi then falls to the screen factor
  // below.
  if (!printer_->Caps(caps)) caps = platform::PrinterCaps{};
  xFactor_ = static_cast<Real>(caps.dpiX) / 254;
  yFactor_ = static_cast<Real>(caps.dpiY) / 254;
  if (xFactor_ < 0.1L) xFactor_ = kScreenFactor;
  if (yFactor_ < 0.1L) yFactor_ = kScreenFactor;
}

bool TRptPrinter::InRange() const {
  // A bound of 0 or less is open-ended. pageCount_ is the number of the page just started.
  return (FirstPage <= 0 || pageCount_ >= FirstPage) && (LastPage <= 0 || pageCount_ <= LastPage);
}

void TRptPrinter::BeginDoc() {
  metafile_.reset();
  canvas_.reset();
  availablePages_ = 0;
  sentPages_ = 0;
  cancelled_ = false;
  if (destination_ == kPrinter) {
    // Settings are applied first because the offsets depend on the chosen printer and paper.
    settings_.ApplySettings();
    topWaste_ = settings_.TopOffset();
    leftWaste_ = settings_.LeftOffset();
  } else {
    topWaste_ = leftWaste_ = 0;
  }
  // A new run needs kReady; a finished run must go through Cleanup first.
  if (status_ != kReady) throw ERptError("RptPrinter not ready");
  pageNumber_ = 0;
  pageCount_ = 0;
  status_ = kBusy;
  if (destination_ == kPageList) {
    // Pages are held in a stream with the configured memory limit, shared so Load can hand over
    // its own stream.
    stream_ = std::make_shared<TRptStream>(settings_.MemoryLimit);
    pageList_.Clear();
    pageList_.SetStream(stream_);
    // Page-list pages are recorded at screen resolution.
    SetScreenFactors();
  } else {
    SetDeviceFactors();
  }
}

void TRptPrinter::BeginMetafilePage() {
  SetScreenFactors();
  // The recorder is sized in screen pixels, at least 1x1, so a zero paper size still gives a valid
  // recorder.
  metafile_ = std::make_unique<platform::EmfRecorder>(std::max(1, XSize(PaperWidth())), std::max(1, YSize(PaperLength())));
  canvas_ = std::make_unique<platform::Canvas>(*metafile_);
}

void TRptPrinter::FreeMetafilePage() {
  // The canvas draws into the metafile, so it goes first.
  canvas_.reset();
  metafile_.reset();
  pageObjects_.clear();
}

void TRptPrinter::PagesAvailable() {
  ++availablePages_;
  PostRptMessage(notified_, CM_RPTPAGEAVAILABLE, availablePages_);
}

// Ends the open page: into the page list, or onto the printer (nothing to do until the
// next page in range, which starts a new sheet), or thrown away outside the print range.
void TRptPrinter::FinishPage() {
  if (destination_ == kPageList) {
    // The canvas is released before Finish so the recording is complete.
    canvas_.reset();
    if (metafile_) {
      std::string bytes = metafile_->Finish();
      metafile_.reset();
      pageObjects_.clear();
      pageList_.AddPage(bytes);
    }
  } else if (metafile_) {
    FreeMetafilePage();
  } else {
    canvas_.reset();
  }
  // Counted for every finished page, including skipped and printed ones.
  PagesAvailable();
}

void TRptPrinter::NewPage() {
  if (status_ != kBusy) throw ERptError("Illegal call to NewPage");
  // The first call has no open page to finish.
  if (pageNumber_ > 0) FinishPage();
  ++pageCount_;
  ++pageNumber_;
  // Out-of-range pages are still drawn so the report's layout carries on; FinishPage frees them.
  if (destination_ == kPageList || !InRange()) {
    BeginMetafilePage();
    return;
  }
  ++sentPages_;
  // The first page in range starts the print job; later ones start a new sheet.
  if (printer_->Printing()) {
    printer_->NewPage();
  } else {
    printer_->title = Title;
    // A failure throws with status_ still kBusy, so the caller must AbortDoc or Cleanup.
    if (!printer_->BeginDoc()) {
      // The user closed the printer's file dialog: the run ends as cancelled, not as failed.
      if (printer_->Declined()) cancelled_ = true;
      throw ERptError("The document cannot be printed on " + printer_->Device() +
                      (printer_->Error().empty() ? std::string() : ": " + printer_->Error()));
    }
  }
  // Drawing goes to the printer's DC, using the printer's own resolution.
  canvas_ = std::make_unique<platform::Canvas>(*printer_->Dc());
  SetDeviceFactors();
}

void TRptPrinter::EndDoc() {
  if (status_ != kBusy) return;
  bool written = true;
  std::string output;
  if (pageNumber_ > 0) FinishPage();
  if (destination_ == kPrinter && printer_->Printing()) {
    written = printer_->EndDoc();
    output = printer_->Output();
    if (!written && !printer_->Error().empty()) output += ": " + printer_->Error();
  }
  // status_ is set before the final post so receivers see the run as finished.
  status_ = kFinished;
  PostRptMessage(notified_, CM_RPTPAGEAVAILABLE, availablePages_);
  // Pending events are pumped, except user input, so the final message is handled before
  // returning.
  platform::CurrentUi().ProcessEvents(platform::PumpScope::ExceptUserInput);
  if (destination_ == kPageList) {
    // The page list's header is written once every page is in.
    pageList_.WriteHeader();
  } else if (!written) {
    throw ERptError("The document could not be written: " + output);
  } else if (AfterPrint && sentPages_ > 0) {
    AfterPrint();  // only a job that printed something is a print
  }
}

void TRptPrinter::AbortDoc() {
  if (destination_ == kPrinter) {
    printer_->Abort();
    FreeMetafilePage();
  } else if (metafile_) {
    canvas_.reset();
    std::string bytes = metafile_->Finish();
    metafile_.reset();
    pageObjects_.clear();
    // The partly drawn page is kept unless the report has an export filter attached.
    if (!(report_ && report_->FilterAttached())) pageList_.AddPage(bytes);
  }
  if (destination_ == kPageList && pageList_.Stream()) pageList_.WriteHeader();
  canvas_.reset();
  status_ = kFinished;
}

void TRptPrinter::Cleanup() {
  // A running job is cancelled before its resources are freed.
  if (status_ == kBusy) Cancel();
  FreeMetafilePage();
  printer_->Abort();
  pageList_.SetStream(nullptr);
  stream_.reset();
  pageList_.Clear();
  availablePages_ = 0;
  status_ = kReady;
}

std::optional<std::string> TRptPrinter::GetPage(int n) {
  // Pages are 1-based; a ready printer or an out-of-range number gives nullopt.
  if ((status_ != kBusy && status_ != kFinished) || n < 1 || n > pageCount_) return std::nullopt;
  return pageList_.GetPage(n);
}

void TRptPrinter::SetPageNumber(int n) {
  if (pageNumber_ >= 1 && pageNumber_ <= pageCount_) pageNumber_ = n;
}

// The sheet across (or down) as it lies: a standard paper from the table, else the settings'.
Real TRptPrinter::PaperSide(bool across) const {
  TRptPaperSize size = settings_.PaperSize();
  // The width side is wanted when asking across on portrait paper, or down on landscape paper.
  bool width = across != (settings_.Orientation() == TRptOrientation::Landscape);
  if (size == TRptPaperSize::Default || size == TRptPaperSize::Custom) {
    return width ? settings_.PaperWidth() : settings_.PaperLength();
  }
  // The table is in mm, times 10 for 0.1 mm: 210 becomes 2100.
  return (width ? PaperOf(size).width : PaperOf(size).length) * 10;
}

void TRptPrinter::SetPrinterIndex(int index) {
  // The shared global printer's selection is never changed from here.
  if (!printersAvailable_ || printer_->IsGlobal()) return;
  if (!printer_->SetIndex(index)) return;
  // Settings are reread from the newly selected printer.
  printer_->ResetMode();
  settings_.ReadSettings();
}

void TRptPrinter::Save(const std::string& fileName) {
  if (status_ != kFinished) return;
  if (!pageList_.Stream()) throw ERptError(fileName + ": there are no pages to save");
  pageList_.WriteFile(fileName);
}

void TRptPrinter::Export(TRptExportFilter* filter, const std::string& fileName) {
  if (!filter || !OnExport) throw ERptError(fileName + ": the pages cannot be exported in this format");
  OnExport(filter);
}

void TRptPrinter::Load(const std::string& fileName) {
  // The file is read and checked before anything shown is given up.
  TRptPageList loaded;
  loaded.LoadFromFile(fileName);
  std::optional<std::string> first;
  // The first page is read only to guess the paper size.
  if (loaded.PageCount() > 0) first = loaded.GetPage(1);
  if (status_ != kReady) Cleanup();
  stream_ = loaded.Stream();
  pageList_.SetStream(stream_);
  pageList_.ReadHeader();
  pageCount_ = pageList_.PageCount();
  availablePages_ = pageCount_;  // every page of a file is finished
  SetScreenFactors();
  if (first) {
    if (auto header = platform::emf::ReadHeader(*first)) {
      platform::Size px = platform::emf::FrameSizePixels(*header);
      // Pixels over the screen factor give 0.1 mm; dividing by 40 gives the 4 mm steps that
      // GuessPaper compares.
      int w = static_cast<int>(std::trunc(px.cx / xFactor_ / 40)), h = static_cast<int>(std::trunc(px.cy / xFactor_ / 40));
      TRptPaperSize size;
      TRptOrientation orientation;
      // Reset so that a failed guess leaves Default.
      guessedPaper_ = TRptPaperSize::Default;
      if (GuessPaper(w, h, size, orientation)) {
        settings_.SetPaperSize(size);
        settings_.SetOrientation(orientation);
        guessedPaper_ = size;
        guessedOrientation_ = orientation;
      }
    }
  }
  status_ = kFinished;
  // Loaded pages have no run behind them, so the run's callbacks are dropped.
  OnPrintSetup = nullptr;
  OnExport = nullptr;
  loadedFromFile_ = true;
}

void TRptPrinter::PrintStoredPages() {
  // A preview that prints its own way is asked to print through a message instead.
  if (previewForm_ && !loadedFromFile_ && !settings_.PrintMetaFile) {
    if (status_ == kFinished) PostRptMessage(previewForm_, CM_RPTPRINT, 0);
    return;
  }
  if (status_ != kFinished || !printersAvailable_) return;
  // The range is clamped to the stored pages. For example, FirstPage 0 and LastPage 50 with 12
  // pages gives 1..12.
  int first = std::max(1, FirstPage);
  int last = LastPage > 0 ? std::min(LastPage, pageCount_) : pageCount_;
  if (first > last) return;
  // A cancel belongs to the print it stopped; this one starts afresh.
  cancelled_ = false;
  printer_->title = Title;
  // Any leftover job is aborted before a new one starts.
  printer_->Abort();
  settings_.ApplySettings();
  if (!printer_->BeginDoc()) {
    if (printer_->Declined()) return;  // the user closed the printer's file dialog: nothing to print
    throw ERptError("The document cannot be printed on " + printer_->Device());
  }
  const Real px = settings_.PixelsPerInchX(), py = settings_.PixelsPerInchY();
  // The pages of a run were laid out on the printer's sheet (a report whose paper the printer
  // lacks too); a loaded file's pages go onto the report's page as before.
  const bool reportPage = report_ && loadedFromFile_;
  const Real width = reportPage ? report_->Page().Native(TRptPage::kWidth) : PaperWidth();
  const Real length = reportPage ? report_->Page().Native(TRptPage::kLength) : PaperLength();
  const Real left = settings_.LeftOffset(), top = settings_.TopOffset();
  // The target rectangle in printer pixels, shifted by the unprintable margin. For example, left
  // 50 at 600 dpi gives 50*600/254 = 118.1, so -118.
  const platform::Rect dest{-Round(left * px / 254), -Round(top * py / 254), Round((width - left) * px / 254),
                            Round((length - top) * py / 254)};
  std::unique_ptr<TRptProgressForm> progress;
  QPointer<QObject> notified = notified_;
  if (report_ && report_->ShowProgress) {
    progress = std::make_unique<TRptProgressForm>(this);
    progress->show();
    // The progress form receives progress messages for this print.
    notified_ = progress.get();
  }
  struct Restore {
    TRptPrinter& printer;
    QPointer<QObject> notified;
    // Declared after progress, so notified_ is restored on every exit before the form is
    // destroyed.
    ~Restore() { printer.notified_ = notified; }
  } restore{*this, notified};
  bool ended = false;
  try {
    for (int p = first; p <= last; ++p) {
      platform::CurrentUi().ProcessEvents(platform::PumpScope::WithUserInput);  // a cancel button works
      // For example, first 3, last 6 and p = 4 give 2/4*100 = 50.
      SetProgress(Round(static_cast<Real>(p - first + 1) / (last - first + 1) * 100));
      SetPageNumber(p);
      if (std::optional<std::string> page = pageList_.GetPage(p)) platform::PlayEnhMetafile(*printer_->Dc(), *page, dest);
      if (cancelled_) break;
      // A new sheet is started only between pages.
      if (p != last) printer_->NewPage();
    }
    if (cancelled_) {
      printer_->Abort();
    } else {
      // The output name is read before EndDoc, for the error message.
      std::string output = printer_->Output();
      // Set before EndDoc so a failed EndDoc is not followed by Abort.
      ended = true;
      if (!printer_->EndDoc()) {
        throw ERptError("The document could not be written: " + output +
                        (printer_->Error().empty() ? std::string() : ": " + printer_->Error()));
      }
    }
  } catch (...) {
    if (!ended) printer_->Abort();
    throw;
  }
  // The report's callback; EndDoc instead calls this printer's AfterPrint.
  if (!cancelled_ && report_ && report_->AfterPrint) report_->AfterPrint(report_);
}

void TRptPrinter::SetProgress(int percent) {
  progress_ = percent;
  PostRptMessage(notified_, CM_RPTPROGRESSUPDATE, percent);
}

void TRptPrinter::SetShowingPreview(bool showing) {
  bool was = showingPreview_;
  showingPreview_ = showing;
  // Only a change from showing to hidden cancels a running job and fires AfterPreview.
  if (was && !showing) {
    if (status_ == kBusy) Cancel();
    if (AfterPreview) AfterPreview();
  }
}

void TRptPrinter::FollowHyperlink(const std::string& link) {
  // EXT: links go to the shell. INT: links go only to handlers, with no fallback. Other links try
  // the handlers, then the shell.
  if (StartsWithNoCase(link, "EXT:")) {
    platform::ShellOpen(link.substr(4));
  } else if (StartsWithNoCase(link, "INT:")) {
    OfferLink(*this, link.substr(4));
  } else if (!OfferLink(*this, link)) {
    platform::ShellOpen(link);
  }
}

}  // namespace rpt
