// Qt printers.
#include "platform/qt/printer_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIODevice>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace platform {

namespace {

// Implements the printer service on Qt: it lists the system printers plus a PDF printer, keeps a
// current printer and its device mode, reports page metrics, shows setup and print dialogs, and
// starts print jobs. A DeviceMode with Windows-style DM_ field flags is the shared currency:
// PageSizeOf, OrientationOf and ApplyMode turn it into Qt page settings, and DefaultMode and
// SetPaperOf fill it from Qt printer info. CurrentPrinter picks the default printer on first use,
// and Mode builds that printer's default mode on first use; SelectPrinter drops the mode when a
// different printer is chosen. BeginDocWith sends PDF output through a QPdfWriter into an atomic
// file writer and other output through a QPrinter, both painted by one QPainter wrapped in a QtDc.
constexpr int kPdfDpi = 600;
// A margin of 100 pixels at the PDF resolution: 100/600 inch, about 4.2 mm on every side.
constexpr double kPdfMarginInch = 100.0 / kPdfDpi;

// The paper of a device mode (see the header).
QPageSize PageSizeOf(const DeviceMode& m) {
  // Explicit width and length win over the paper code. Both are in 0.1 mm, so 2100 x 2970 gives a
  // 210 x 297 mm page. ExactMatch yields a standard size only on an exact match and otherwise a
  // custom size of these dimensions.
  if ((m.fields & DM_PAPERWIDTH) && (m.fields & DM_PAPERLENGTH) && m.paperWidth > 0 && m.paperLength > 0) {
    return QPageSize(QSizeF(m.paperWidth / 10.0, m.paperLength / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
  }
  // Otherwise the Windows paper code goes through QPageSize::id. DMPAPER_USER and codes Qt has no
  // id for fall through to A4.
  if ((m.fields & DM_PAPERSIZE) && m.paperSize > 0 && m.paperSize != DMPAPER_USER) {
    QPageSize::PageSizeId id = QPageSize::id(m.paperSize);
    if (id != QPageSize::Custom) return QPageSize(id);
  }
  return QPageSize(QPageSize::A4);
}

// Any value other than landscape, including an unset one, gives portrait.
QPageLayout::Orientation OrientationOf(const DeviceMode& m) {
  return m.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The paper and orientation come from the mode, and the margins are fixed, so the paint area is
// the page less kPdfMarginInch on each edge.
QPageLayout PdfLayout(const DeviceMode& mode) {
  return QPageLayout(PageSizeOf(mode), OrientationOf(mode),
                     QMarginsF(kPdfMarginInch, kPdfMarginInch, kPdfMarginInch, kPdfMarginInch), QPageLayout::Inch);
}

// The paper's portrait size into a device mode, in 0.1 mm.
void SetPaperOf(DeviceMode& m, const QPageSize& size) {
  // Width gets the shorter side and length the longer, whatever the size's own orientation. A4 is
  // always stored as 2100 x 2970, and orientation lives only in m.orientation. The fields flags
  // are not touched.
  QSizeF mm = size.size(QPageSize::Millimeter);
  m.paperWidth = static_cast<int>(std::lround(std::min(mm.width(), mm.height()) * 10));
  m.paperLength = static_cast<int>(std::lround(std::max(mm.width(), mm.height()) * 10));
  // A non-positive id means Qt knows no Windows code for this size, so the paper is recorded as
  // user-defined.
  int code = size.windowsId();
  m.paperSize = code > 0 ? code : DMPAPER_USER;
}

// Windows bin codes become Qt paper sources. DMBIN_AUTO and any code not listed give Auto.
QPrinter::PaperSource SourceOf(int bin) {
  switch (bin) {
    case DMBIN_UPPER: return QPrinter::OnlyOne;
    case DMBIN_LOWER: return QPrinter::Lower;
    case DMBIN_MIDDLE: return QPrinter::Middle;
    case DMBIN_MANUAL: return QPrinter::Manual;
    case DMBIN_ENVELOPE: return QPrinter::Envelope;
    case DMBIN_ENVMANUAL: return QPrinter::EnvelopeManual;
    case DMBIN_TRACTOR: return QPrinter::Tractor;
    case DMBIN_SMALLFMT: return QPrinter::SmallFormat;
    case DMBIN_LARGEFMT: return QPrinter::LargeFormat;
    case DMBIN_LARGECAPACITY: return QPrinter::LargeCapacity;
    case DMBIN_CASSETTE: return QPrinter::Cassette;
    case DMBIN_FORMSOURCE: return QPrinter::FormSource;
    default: return QPrinter::Auto;
  }
}

// A CUPS job takes what the mode sets.
void ApplyMode(QPrinter& printer, const DeviceMode& m) {
  // Page size and orientation are always applied. Each other setting is applied only when its DM_
  // flag is set, so an unset field keeps the QPrinter's own default.
  printer.setPageSize(PageSizeOf(m));
  printer.setPageOrientation(OrientationOf(m));
  if (m.fields & DM_COPIES) printer.setCopyCount(std::max(1, m.copies));
  if (m.fields & DM_COLLATE) printer.setCollateCopies(m.collate != 0);
  if (m.fields & DM_DUPLEX) {
    // Vertical duplex means long-edge binding and horizontal means short-edge. Any other value
    // turns duplex off.
    printer.setDuplex(m.duplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                      : m.duplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                     : QPrinter::DuplexNone);
  }
  if (m.fields & DM_DEFAULTSOURCE) printer.setPaperSource(SourceOf(m.defaultSource));
  // Only DMCOLOR_COLOR gives color; every other value gives grayscale.
  if (m.fields & DM_COLOR) printer.setColorMode(m.color == DMCOLOR_COLOR ? QPrinter::Color : QPrinter::GrayScale);
}

// The PDF printer is recognised by name alone.
bool IsPdf(const std::string& printer) { return printer == kPdfPrinterName; }

// The physical size is the whole page and horzRes/vertRes the paint rectangle, both in pixels at
// dpi. The offsets run from the page corner to the paint area. For the default A4 PDF at 600 dpi,
// 8.27 in gives about 4961 px of width, the offset is 100 and horzRes is about 4761.
void FillFromLayout(PrinterCaps& c, const QPageLayout& layout, int dpi) {
  QRect full = layout.fullRectPixels(dpi);
  QRect paint = layout.paintRectPixels(dpi);
  c.physicalWidth = full.width();
  c.physicalHeight = full.height();
  c.horzRes = paint.width();
  c.vertRes = paint.height();
  c.offsetX = paint.left() - full.left();
  c.offsetY = paint.top() - full.top();
  c.dpiX = c.dpiY = dpi;
  c.quality = dpi;
  // formName is empty when the Qt name cannot be converted.
  c.formName = FromQString(layout.pageSize().name()).value_or(std::string());
}

// The PDF writer's output: the temporary file of an atomic writer. Every write that does not go
// through whole fails, and the writer keeps the cause (AtomicFileWriter::Commit reports it).
class PdfFileDevice final : public QIODevice {
 public:
  // The device is opened write-only at construction, so QPdfWriter can write at once. Reads always
  // fail.
  explicit PdfFileDevice(ReadWriteFile& out) : out_(out) { open(QIODevice::WriteOnly); }
  // The file is moved first, and QIODevice's own position moves only if that worked, which keeps
  // the two in step.
  bool seek(qint64 pos) override { return out_.Seek(pos) && QIODevice::seek(pos); }
  // The size comes from the file, not from QIODevice.
  qint64 size() const override { return out_.Size(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // QIODevice tracks the position itself, so the file is sought to pos() before each write. A
  // short write returns -1, and QIODevice then reports the write as failed.
  qint64 writeData(const char* data, qint64 count) override {
    out_.Seek(pos());
    const int64_t done = out_.Write(data, count);
    return done == count ? done : -1;
  }

 private:
  // A reference only: the AtomicFileWriter owns the file and must outlive this device. QtPrintJob
  // resets device_ before file_ in End and Abort, and it declares device_ after file_ so
  // destruction keeps that order too.
  ReadWriteFile& out_;
};

// One print job. When a file writer is given, it paints through the PDF chain (file_, device_,
// pdf_); otherwise it paints on printer_.
class QtPrintJob final : public PrintJob {
 public:
  // A PDF job (`file` the writer of its file, `target` the file's native name) or a job of a
  // system printer.
  QtPrintJob(std::unique_ptr<AtomicFileWriter> file, const QString& target, const DeviceMode& mode,
             const std::string& title, std::unique_ptr<QPrinter> printer, const PrinterCaps& caps)
      : file_(std::move(file)), printer_(std::move(printer)), target_(target) {
    // The chain is file writer, then PdfFileDevice, then QPdfWriter. Resolution and page layout
    // are set before the painter begins on it.
    if (file_) {
      device_ = std::make_unique<PdfFileDevice>(file_->Out());
      pdf_ = std::make_unique<QPdfWriter>(device_.get());
      pdf_->setResolution(kPdfDpi);
      pdf_->setPageLayout(PdfLayout(mode));
      pdf_->setTitle(ToQString(title));
      pdf_->setCreator(QStringLiteral("HarvSim"));
    }
    // The casts give both branches of the conditional a common type.
    QPaintDevice* device = pdf_ ? static_cast<QPaintDevice*>(pdf_.get()) : static_cast<QPaintDevice*>(printer_.get());
    // ok_ records whether painting could begin. A caller must check Ok() and Abort a job that
    // failed. The QtDc is built either way, with the metrics from caps.
    ok_ = painter_.begin(device);
    dc_ = std::make_unique<QtDc>(painter_, caps.ToDeviceCaps(), false);
  }
  // A job still painting, because neither End nor Abort ran, is aborted. A dropped PDF job
  // therefore never replaces the old file.
  ~QtPrintJob() override {
    if (painter_.isActive()) Abort();
  }
  bool Ok() const { return ok_; }
  DeviceContext& Dc() override { return *dc_; }
  // Printer jobs have no output name. A PDF job gives its file in the inside-path form, or the raw
  // native name when that conversion fails.
  std::string OutputName() const override {
    if (target_.isEmpty()) return std::string();
    return ToInsidePath(target_.toStdString()).value_or(target_.toStdString());
  }
  std::string Error() const override { return error_; }
  // The page break goes to whichever device is being painted.
  bool NewPage() override {
    bool ok = pdf_ ? pdf_->newPage() : printer_->newPage();
    if (ok) ++pages_;
    return ok;
  }
  bool End() override {
    // dc_ is dropped first because it works through painter_. The painter then ends before the PDF
    // writer is destroyed.
    dc_.reset();
    bool ok = painter_.end() && ok_;
    if (pdf_) {
      pdf_.reset();  // writes the end of the document
      device_.reset();
      // The new file takes the old one's place only when every byte of it was written, synced
      // and closed without an error; otherwise the old file stays as it was.
      const std::string written = file_->Out().Error();
      // An empty output file also counts as a failure. error_ takes the writer's error, which is
      // empty when only painting failed.
      if (!ok || !written.empty() || file_->Out().Size() <= 0) {
        error_ = written;
        file_.reset();
        return false;
      }
      // Commit fills error_ when replacing the old file fails.
      ok = file_->Commit(&error_);
      file_.reset();
    }
    return ok;
  }
  // Also used after a failed begin (ok_ false). The order matches End: the device context, then
  // the printer job, then the painter, then the PDF chain, then the file.
  void Abort() override {
    dc_.reset();
    if (printer_) printer_->abort();
    painter_.end();
    pdf_.reset();
    device_.reset();
    file_.reset();  // the temporary file is removed, the old file untouched
  }

 private:
  // Null for printer jobs, and null after End or Abort.
  std::unique_ptr<AtomicFileWriter> file_;
  std::unique_ptr<PdfFileDevice> device_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::unique_ptr<QPrinter> printer_;
  // Declared after the paint devices and before dc_, so on destruction dc_ goes first, then the
  // painter, then the devices it paints on.
  QPainter painter_;
  std::unique_ptr<QtDc> dc_;
  QString target_;
  std::string error_;
  bool ok_ = false;
};

}  // namespace

// A single function-local instance holds the current printer and mode for the whole process.
QtPrinterService& QtPrinterService::Instance() {
  static QtPrinterService service;
  return service;
}

void InstallQtPrinting() {
  EnsureQtFontEngine();
  InstallPrinterService(&QtPrinterService::Instance());
}

// System printers whose names FromQString cannot convert are left out, so they can never be
// selected. The PDF printer is always last.
std::vector<std::string> QtPrinterService::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) {
    if (auto cp = FromQString(n)) names.push_back(*cp);
  }
  names.push_back(kPdfPrinterName);
  return names;
}

std::string QtPrinterService::CurrentPrinter() {
  if (!chosen_) {
    QString def = QPrinterInfo::defaultPrinterName();
    auto cp = FromQString(def);
    // With no system default, or one that cannot be converted, the PDF printer becomes current.
    // The choice is then cached until SelectPrinter changes it.
    current_ = def.isEmpty() || !cp ? std::string(kPdfPrinterName) : *cp;
    chosen_ = true;
  }
  return current_;
}

// Only names in PrinterNames are accepted, so Qt's printer list is queried on every call. An
// unknown name changes nothing and returns false. Selecting the current printer again keeps its
// edited mode.
bool QtPrinterService::SelectPrinter(const std::string& name) {
  for (const std::string& n : PrinterNames()) {
    if (n == name) {
      if (!chosen_ || current_ != name) hasMode_ = false;  // another printer: its default mode
      current_ = name;
      chosen_ = true;
      return true;
    }
  }
  return false;
}

DeviceMode& QtPrinterService::Mode() {
  // CurrentPrinter runs first so chosen_ is set before the mode is built for that printer. If
  // DefaultMode fails, the mode stays all-zero with no fields set. The returned reference lets
  // callers edit the mode in place until another printer is selected.
  std::string name = CurrentPrinter();
  if (!hasMode_) {
    mode_ = DeviceMode{};
    DefaultMode(name, mode_);
    hasMode_ = true;
  }
  return mode_;
}

void QtPrinterService::SetLandscape(bool landscape) {
  Mode().orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

// Hands out a copy; later edits to out do not reach the service.
bool QtPrinterService::CurrentMode(DeviceMode& out) {
  if (CurrentPrinter().empty()) return false;
  out = Mode();
  return true;
}

void QtPrinterService::SetCurrentMode(const DeviceMode& mode) {
  // Fixes the current printer first. Without this, chosen_ could still be false, and the next
  // SelectPrinter, even of the default printer, would drop this mode.
  CurrentPrinter();
  mode_ = mode;
  hasMode_ = true;
}

bool QtPrinterService::DefaultMode(const std::string& printer, DeviceMode& out) {
  out = DeviceMode{};
  // The PDF printer defaults to A4, portrait from the zeroed orientation, color, at 600 dpi. It
  // sets no copies, collate, duplex or source flags, so the print dialog disables those controls.
  if (IsPdf(printer)) {
    out.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_PRINTQUALITY | DM_COLOR;
    SetPaperOf(out, QPageSize(QPageSize::A4));
    out.printQuality = kPdfDpi;
    out.color = DMCOLOR_COLOR;
    return true;
  }
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(printer));
  // For an unknown printer, out stays all-zero and the result is false.
  if (info.isNull()) return false;
  QPrinter qp(info, QPrinter::HighResolution);
  out.fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLLATE |
               DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR;
  // Duplex is offered only when the printer supports more than one duplex mode, that is, more than
  // just off.
  if (info.supportedDuplexModes().size() > 1) out.fields |= DM_DUPLEX;
  SetPaperOf(out, info.defaultPageSize().isValid() ? info.defaultPageSize() : QPageSize(QPageSize::A4));
  // The quality is the resolution of a high-resolution QPrinter for this printer, the same setting
  // CapsWith and BeginDocWith use.
  out.printQuality = qp.resolution();
  out.color = info.defaultColorMode() == QPrinter::Color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  QPrinter::DuplexMode d = info.defaultDuplexMode();
  out.duplex = d == QPrinter::DuplexLongSide ? DMDUP_VERTICAL : d == QPrinter::DuplexShortSide ? DMDUP_HORIZONTAL : DMDUP_SIMPLEX;
  out.collate = qp.collateCopies() ? 1 : 0;
  return true;
}

std::vector<int> QtPrinterService::PaperCodes(const std::string& printer) {
  std::vector<int> codes;
  if (IsPdf(printer)) {
    // The PDF printer offers every Windows paper code from 1 to DMPAPER_LAST, plus user-defined.
    for (int c = 1; c <= DMPAPER_LAST; ++c) codes.push_back(c);
    codes.push_back(DMPAPER_USER);
    return codes;
  }
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(printer));
  if (info.isNull()) return codes;
  for (const QPageSize& size : info.supportedPageSizes()) {
    int code = size.windowsId();
    // Sizes without a Windows code are skipped, and duplicate codes are kept once, in first-seen
    // order. An unknown printer gives an empty list.
    if (code > 0 && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  if (info.supportsCustomPageSizes()) codes.push_back(DMPAPER_USER);
  return codes;
}

std::string QtPrinterService::DriverName(const std::string& printer) {
  if (IsPdf(printer)) return kPdfPrinterName;
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(printer));
  if (info.isNull()) return std::string();
  std::string model = FromQString(info.makeAndModel()).value_or(std::string());
  // An empty or unconvertible make-and-model falls back to "CUPS". An unknown printer gives an
  // empty name.
  return model.empty() ? std::string("CUPS") : model;
}

// Measures a printer under a given mode without touching the service's current printer or mode.
// deviceName and landscape are filled before any check, so they are set even on failure.
bool QtPrinterService::CapsWith(const std::string& printer, const DeviceMode& mode, PrinterCaps& out) {
  out = PrinterCaps{};
  out.deviceName = printer;
  out.landscape = mode.orientation == DMORIENT_LANDSCAPE;
  if (IsPdf(printer)) {
    FillFromLayout(out, PdfLayout(mode), kPdfDpi);
    // color is 2 for a color device and 1 for grayscale.
    out.color = 2;
    out.isPdf = true;
    return true;
  }
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(printer));
  if (info.isNull()) return false;
  QPrinter qp(info, QPrinter::HighResolution);
  // A fresh QPrinter with the mode applied is measured at its own resolution, so the caps match
  // what BeginDocWith later prints on.
  ApplyMode(qp, mode);
  FillFromLayout(out, qp.pageLayout(), qp.resolution());
  out.color = qp.colorMode() == QPrinter::Color ? 2 : 1;
  return true;
}

bool QtPrinterService::Caps(PrinterCaps& out) {
  std::string name = CurrentPrinter();
  return CapsWith(name, Mode(), out);
}

// Offers only the printer and orientation. Cancel leaves everything unchanged.
bool QtPrinterService::SetupDialog() {
  QDialog dialog;
  dialog.setWindowTitle(ToQString(J("プリンターの設定")));
  auto* form = new QFormLayout(&dialog);
  auto* printers = new QComboBox(&dialog);
  for (const std::string& n : PrinterNames()) printers->addItem(ToQString(n));
  printers->setCurrentText(ToQString(CurrentPrinter()));
  auto* orientation = new QComboBox(&dialog);
  orientation->addItem(ToQString(J("縦")));
  orientation->addItem(ToQString(J("横")));
  orientation->setCurrentIndex(Mode().orientation == DMORIENT_LANDSCAPE ? 1 : 0);
  form->addRow(ToQString(J("プリンター")), printers);
  form->addRow(ToQString(J("印刷の向き")), orientation);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  UseJapaneseButtonTexts(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The printer is selected before the orientation is set. Choosing a different printer resets the
  // mode, and the orientation must land on the new printer's default mode.
  if (auto cp = FromQString(printers->currentText())) SelectPrinter(*cp);
  SetLandscape(orientation->currentIndex() == 1);
  return true;
}

namespace {

// The paper sources a print dialog offers, by Windows bin code.
struct SourceName {
  // The bin code is stored as the combo item's data.
  int code;
  const char* name;  // UTF-8
};
// This order is the order the dialog lists the sources.
const SourceName kSources[] = {{DMBIN_AUTO, "自動選択"},          {DMBIN_UPPER, "上段トレイ"},
                               {DMBIN_MIDDLE, "中段トレイ"},        {DMBIN_LOWER, "下段トレイ"},
                               {DMBIN_MANUAL, "手差し"},            {DMBIN_ENVELOPE, "封筒"},
                               {DMBIN_ENVMANUAL, "封筒手差し"},     {DMBIN_TRACTOR, "トラクタ"},
                               {DMBIN_SMALLFMT, "小型用紙"},        {DMBIN_LARGEFMT, "大型用紙"},
                               {DMBIN_LARGECAPACITY, "大容量トレイ"}, {DMBIN_CASSETTE, "カセット"},
                               {DMBIN_FORMSOURCE, "用紙に合わせる"}};

// The user-defined code has its own label, codes Qt has no id for are shown as numbers, and all
// others use Qt's paper name.
QString PaperName(int code) {
  if (code == DMPAPER_USER) return ToQString(J("ユーザー定義サイズ"));
  QPageSize::PageSizeId id = QPageSize::id(code);
  return id == QPageSize::Custom ? QString::number(code) : QPageSize::name(id);
}

// Selects the item whose data is `value` (the first when none has it).
void SelectData(QComboBox* combo, int value) {
  // findData returns -1 on a miss, which is turned into the first item.
  int index = combo->findData(value);
  combo->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

// Builds a modal dialog whose widgets carry object names so they can be found by name. The
// printer's mode is edited as a working copy, and results are written into data only on OK.
bool QtPrinterService::PrintDialog(PrintDialogData& data) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(ToQString(J("印刷")));
  auto* top = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout();
  top->addLayout(form);
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  // named returns a plain QWidget*, so each widget is cast back to its real type.
  auto* printers = static_cast<QComboBox*>(named(new QComboBox(&dialog), "PrinterCombo"));
  for (const std::string& n : PrinterNames()) printers->addItem(ToQString(n));
  // An empty data.printer means the service's current printer.
  printers->setCurrentText(ToQString(data.printer.empty() ? CurrentPrinter() : data.printer));
  form->addRow(ToQString(J("プリンター")), printers);
  auto* paper = static_cast<QComboBox*>(named(new QComboBox(&dialog), "PaperCombo"));
  form->addRow(ToQString(J("用紙サイズ")), paper);
  auto* orientation = static_cast<QComboBox*>(named(new QComboBox(&dialog), "OrientationCombo"));
  orientation->addItem(ToQString(J("縦")), DMORIENT_PORTRAIT);
  orientation->addItem(ToQString(J("横")), DMORIENT_LANDSCAPE);
  form->addRow(ToQString(J("印刷の向き")), orientation);
  auto* duplex = static_cast<QComboBox*>(named(new QComboBox(&dialog), "DuplexCombo"));
  duplex->addItem(ToQString(J("片面")), DMDUP_SIMPLEX);
  duplex->addItem(ToQString(J("両面（長辺とじ）")), DMDUP_VERTICAL);
  duplex->addItem(ToQString(J("両面（短辺とじ）")), DMDUP_HORIZONTAL);
  form->addRow(ToQString(J("両面印刷")), duplex);
  auto* source = static_cast<QComboBox*>(named(new QComboBox(&dialog), "SourceCombo"));
  for (const SourceName& s : kSources) source->addItem(ToQString(J(s.name)), s.code);
  form->addRow(ToQString(J("給紙方法")), source);
  auto* copies = static_cast<QSpinBox*>(named(new QSpinBox(&dialog), "CopiesEdit"));
  // QSpinBox clamps any value outside 1..9999.
  copies->setRange(1, 9999);
  form->addRow(ToQString(J("部数")), copies);
  auto* collate = static_cast<QCheckBox*>(named(new QCheckBox(ToQString(J("部単位で印刷")), &dialog), "CollateCheck"));
  form->addRow(QString(), collate);

  auto* rangeBox = new QGroupBox(ToQString(J("印刷範囲")), &dialog);
  auto* rangeLayout = new QHBoxLayout(rangeBox);
  auto* all = static_cast<QRadioButton*>(named(new QRadioButton(ToQString(J("すべて")), rangeBox), "AllRadio"));
  auto* selection = static_cast<QRadioButton*>(named(new QRadioButton(ToQString(J("選択した部分")), rangeBox), "SelectionRadio"));
  auto* pages = static_cast<QRadioButton*>(named(new QRadioButton(ToQString(J("ページ指定")), rangeBox), "PagesRadio"));
  auto* from = static_cast<QSpinBox*>(named(new QSpinBox(rangeBox), "FromEdit"));
  auto* to = static_cast<QSpinBox*>(named(new QSpinBox(rangeBox), "ToEdit"));
  // Bounds given in reverse still make a valid range: minPage 5 and maxPage 1 give 1..5. The from
  // and to values are clamped into it.
  const int minPage = std::min(data.minPage, data.maxPage), maxPage = std::max(data.minPage, data.maxPage);
  from->setRange(minPage, maxPage);
  to->setRange(minPage, maxPage);
  from->setValue(data.fromPage);
  to->setValue(data.toPage);
  for (QWidget* w : std::initializer_list<QWidget*>{all, selection, pages, from, to}) rangeLayout->addWidget(w);
  selection->setEnabled(data.allowSelection);
  pages->setEnabled(data.allowPageNumbers);
  from->setEnabled(data.allowPageNumbers);
  to->setEnabled(data.allowPageNumbers);
  (data.range == PrintDialogData::kSelection ? selection : data.range == PrintDialogData::kPageNumbers ? pages : all)
      ->setChecked(true);
  top->addWidget(rangeBox);
  auto* toFile = static_cast<QCheckBox*>(named(new QCheckBox(ToQString(J("ファイルへ出力")), &dialog), "PrintToFileCheck"));
  toFile->setChecked(data.printToFile);
  // Hiding and disabling are separate: the box can be visible but locked.
  toFile->setVisible(data.showPrintToFile);
  toFile->setEnabled(!data.disablePrintToFile);
  top->addWidget(toFile);
  auto* buttons = static_cast<QDialogButtonBox*>(
      named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog), "Buttons"));
  UseJapaneseButtonTexts(buttons);
  if (data.onHelp) {
    QPushButton* help = buttons->addButton(ToQString(J("ヘルプ")), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    // Captures data by reference, which is valid because exec() runs the dialog to its end inside
    // this function.
    QObject::connect(help, &QPushButton::clicked, &dialog, [&data] { data.onHelp(); });
  }
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  top->addWidget(buttons);

  // The chosen printer's mode: its own when it is the printer the dialog began with.
  DeviceMode mode = data.mode;
  // Later switches compare against this name to decide whose mode to show.
  const std::string startPrinter = data.printer.empty() ? CurrentPrinter() : data.printer;
  auto takePrinter = [&](const std::string& name) {
    // data.mode is used only for the starting printer and only when it has any fields. Every other
    // printer gets its default mode. An unknown printer gets an empty mode, so all its controls
    // are disabled.
    if (name != startPrinter || data.mode.fields == 0) {
      if (!DefaultMode(name, mode)) mode = DeviceMode{};
    } else {
      mode = data.mode;
    }
    // The paper list is rebuilt for each printer, and every control is reset from the chosen mode.
    paper->clear();
    for (int code : PaperCodes(name)) paper->addItem(PaperName(code), code);
    SelectData(paper, mode.paperSize);
    SelectData(orientation, mode.orientation);
    SelectData(duplex, mode.duplex);
    SelectData(source, mode.defaultSource);
    // The copies come from the mode when the printer handles copies, otherwise from data.copies,
    // and are never below 1.
    copies->setValue(std::max(1, (mode.fields & DM_COPIES) ? mode.copies : data.copies));
    collate->setChecked((mode.fields & DM_COLLATE) ? mode.collate != 0 : data.collate);
    // Paper stays disabled when the printer offers no paper codes, even if the mode has
    // DM_PAPERSIZE.
    paper->setEnabled((mode.fields & DM_PAPERSIZE) && paper->count() > 0);
    orientation->setEnabled(mode.fields & DM_ORIENTATION);
    duplex->setEnabled(mode.fields & DM_DUPLEX);
    source->setEnabled(mode.fields & DM_DEFAULTSOURCE);
    copies->setEnabled(mode.fields & DM_COPIES);
    collate->setEnabled(mode.fields & DM_COLLATE);
  };
  // Filled once by hand before the signal is connected. After that, each change of printer refills
  // the controls.
  takePrinter(FromQString(printers->currentText()).value_or(std::string()));
  QObject::connect(printers, &QComboBox::currentTextChanged, &dialog, [&](const QString& text) {
    takePrinter(FromQString(text).value_or(std::string()));
  });

  dialog.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    dialog.resize(size);
    // Centred across and a third of the way down: a 400 x 300 dialog on a 1920 x 1080 area goes to
    // (760, 260).
    dialog.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
  }
  if (data.onShow) data.onShow();
  const bool ok = dialog.exec() == QDialog::Accepted;
  // onClose runs whether the dialog was accepted or cancelled.
  if (data.onClose) data.onClose();
  if (!ok) return false;
  // Text that cannot be converted keeps the earlier printer.
  data.printer = FromQString(printers->currentText()).value_or(data.printer);
  if ((mode.fields & DM_PAPERSIZE) && paper->currentIndex() >= 0) {
    const int code = paper->currentData().toInt();
    // A standard code rewrites width and length through SetPaperOf. A user-defined or unknown code
    // keeps the mode's existing dimensions and only records the code. PageSizeOf prefers the
    // dimensions, so they decide the printed paper.
    if (code != DMPAPER_USER && QPageSize::id(code) != QPageSize::Custom) {
      SetPaperOf(mode, QPageSize(QPageSize::id(code)));
    }
    mode.paperSize = code;
  }
  if (mode.fields & DM_ORIENTATION) mode.orientation = orientation->currentData().toInt();
  if (mode.fields & DM_DUPLEX) mode.duplex = duplex->currentData().toInt();
  if (mode.fields & DM_DEFAULTSOURCE) mode.defaultSource = source->currentData().toInt();
  // Collate is always reported in data, and it is also stored in the mode when the printer
  // collates.
  data.collate = collate->isChecked();
  if (mode.fields & DM_COLLATE) mode.collate = data.collate ? 1 : 0;
  // When the printer handles copies, the count goes into the mode and data.copies drops to 1.
  // Otherwise data.copies carries the count.
  if (mode.fields & DM_COPIES) {
    mode.copies = copies->value();
    data.copies = 1;
  } else {
    data.copies = copies->value();
  }
  // Only data gets the edited mode. The service's own current mode is not changed here.
  data.mode = mode;
  data.range = selection->isChecked() ? PrintDialogData::kSelection
               : pages->isChecked()   ? PrintDialogData::kPageNumbers
                                      : PrintDialogData::kAllPages;
  data.fromPage = from->value();
  data.toPage = to->value();
  data.printToFile = toFile->isChecked();
  return true;
}

std::unique_ptr<PrintJob> QtPrinterService::BeginDoc(const std::string& title) {
  // Prints on the current printer with its current mode, building the default mode if none exists
  // yet.
  std::string name = CurrentPrinter();
  return BeginDocWith(name, Mode(), title);
}

std::unique_ptr<PrintJob> QtPrinterService::BeginDocWith(const std::string& printer, const DeviceMode& mode,
                                                         const std::string& title) {
  // Both are reset on each call, so they describe only this attempt. declined_ means the user
  // cancelled the save dialog, and docError_ is set only when the PDF file could not be begun.
  declined_ = false;
  docError_.clear();
  PrinterCaps caps;
  // An empty or unknown printer gives null with no error message.
  if (printer.empty() || !CapsWith(printer, mode, caps)) return nullptr;
  if (caps.isPdf) {
    QString target;
    // A preset pdfFile_ skips the save dialog. If it cannot be converted to a native path, the
    // call returns null.
    if (!pdfFile_.empty()) {
      auto native = ToNativePath(pdfFile_);
      if (!native) return nullptr;
      target = QString::fromStdString(*native);
    } else {
      target = QFileDialog::getSaveFileName(nullptr, ToQString(title), QString(), QStringLiteral("PDF (*.pdf)"));
      if (target.isEmpty()) {
        declined_ = true;
        return nullptr;
      }
    }
    const std::optional<std::string> inside = ToInsidePath(target.toStdString());
    auto file = std::make_unique<AtomicFileWriter>();
    std::string why;
    // The message is the path, then ": ", then the reason, using the native name when no inside
    // path exists.
    if (!inside || !file->Begin(*inside, &why)) {
      if (!inside) why = J("このファイル名には使えない文字が含まれています");
      docError_ = inside.value_or(target.toStdString()) + ": " + why;
      return nullptr;
    }
    auto job = std::make_unique<QtPrintJob>(std::move(file), target, mode, title, nullptr, caps);
    // The failed job is aborted, which drops the temporary file and leaves any old file as it was.
    if (!job->Ok()) {
      job->Abort();
      return nullptr;
    }
    return job;
  }
  QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(printer));
  if (info.isNull()) return nullptr;
  // Configured exactly as in CapsWith, so the metrics in caps match this QPrinter. The title also
  // becomes the spooler's document name.
  auto qp = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  ApplyMode(*qp, mode);
  qp->setDocName(ToQString(title));
  auto job = std::make_unique<QtPrintJob>(nullptr, QString(), mode, title, std::move(qp), caps);
  if (!job->Ok()) {
    job->Abort();
    return nullptr;
  }
  return job;
}

}  // namespace platform
