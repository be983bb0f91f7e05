// Printer service registry, the headless service and the printer text device.
#include "platform/printer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Fills a DeviceCaps from the job's metrics. A dpi of zero or less falls back to kReferenceDpi, so
// the millimetre sizes never divide by zero. For example, horzRes 4961 at 600 dpi gives 4961 ×
// 25.4 / 600 ≈ 210.02, rounded to 210 mm.
DeviceCaps PrinterCaps::ToDeviceCaps() const {
  DeviceCaps c;
  c.technology = DT_RASPRINTER;
  c.horzRes = horzRes;
  c.vertRes = vertRes;
  c.logPixelsX = dpiX > 0 ? dpiX : kReferenceDpi;
  c.logPixelsY = dpiY > 0 ? dpiY : kReferenceDpi;
  c.horzSizeMm = static_cast<int>(std::lround(horzRes * 25.4 / c.logPixelsX));
  c.vertSizeMm = static_cast<int>(std::lround(vertRes * 25.4 / c.logPixelsY));
  c.physicalWidth = physicalWidth;
  c.physicalHeight = physicalHeight;
  c.offsetX = offsetX;
  c.offsetY = offsetY;
  // Only colour value 2 (colour, as the header gives it) reports 24 bits per pixel; every other
  // value reports a one-bit device.
  c.bitsPixel = color == 2 ? 24 : 1;
  return c;
}

namespace {

// The fallback service. It lists no printer, has no current printer and refuses every selection,
// query and job, so the print paths still run where no real service was installed.
class HeadlessPrinters final : public PrinterService {
 public:
  std::vector<std::string> PrinterNames() override { return {}; }
  std::string CurrentPrinter() override { return std::string(); }
  bool SelectPrinter(const std::string&) override { return false; }
  void SetLandscape(bool) override {}
  bool Caps(PrinterCaps&) override { return false; }
  bool SetupDialog() override { return false; }
  std::unique_ptr<PrintJob> BeginDoc(const std::string&) override { return nullptr; }
  void SetPdfOutputFile(const std::string&) override {}
};

HeadlessPrinters gHeadless;
// gService never holds null: InstallPrinterService puts the headless service in its place, so
// CurrentPrinterService can always dereference it.
PrinterService* gService = &gHeadless;
// Empty by default. While it holds a function, RunPrintDialog calls it and the service's dialog is
// never shown.
PrintDialogHook gPrintDialogHook;

}  // namespace

PrinterService& CurrentPrinterService() { return *gService; }

bool RunPrintDialog(PrintDialogData& data) {
  if (gPrintDialogHook) return gPrintDialogHook(data);
  return gService->PrintDialog(data);
}

PrintDialogHook InstallPrintDialogHook(PrintDialogHook hook) {
  // The previous hook is moved out before the new one goes in, so the caller gets it back whole
  // and can reinstall it later.
  PrintDialogHook previous = std::move(gPrintDialogHook);
  gPrintDialogHook = std::move(hook);
  return previous;
}

PrinterService* InstallPrinterService(PrinterService* service) {
  PrinterService* previous = gService;
  gService = service ? service : &gHeadless;
  // The headless service is reported as nullptr, so handing the returned value back reinstalls it.
  // For example: install A returns nullptr, install B returns A, and install nullptr returns B and
  // leaves headless current.
  return previous == &gHeadless ? nullptr : previous;
}

// These defaults make a service without device modes answer "nothing read" and refuse mode-based
// jobs; with them, Printer objects fall back to the plain Caps and BeginDoc calls.
bool PrinterService::DefaultMode(const std::string&, DeviceMode&) { return false; }
std::vector<int> PrinterService::PaperCodes(const std::string&) { return {}; }
std::string PrinterService::DriverName(const std::string&) { return std::string(); }
bool PrinterService::CapsWith(const std::string&, const DeviceMode&, PrinterCaps&) { return false; }
std::unique_ptr<PrintJob> PrinterService::BeginDocWith(const std::string&, const DeviceMode&, const std::string&) {
  return nullptr;
}
bool PrinterService::CurrentMode(DeviceMode&) { return false; }
void PrinterService::SetCurrentMode(const DeviceMode&) {}

// ---- Printer objects ----------------------------------------------------------------------

Printer::Printer() {
  // A private object copies the current printer's name once; selecting another printer on the
  // service later does not move it.
  name_ = CurrentPrinterService().CurrentPrinter();
  ResetMode();
}

// Destroying the object while printing aborts the open job rather than ending it.
Printer::~Printer() { Abort(); }

Printer& Printer::Global() {
  // The only use of the private constructor: global_ is true, and name_ and mode_ stay unused,
  // because every query goes to the service's current printer and mode. Built on first call.
  static Printer global(true);
  return global;
}

std::vector<std::string> Printer::Printers() const { return CurrentPrinterService().PrinterNames(); }

int Printer::Index() const {
  std::vector<std::string> names = Printers();
  auto it = std::find(names.begin(), names.end(), Device());
  // -1 also covers a device name the service no longer lists, for example after the printer was
  // removed.
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

bool Printer::SetIndex(int index) {
  std::vector<std::string> names = Printers();
  if (index < 0 || index >= static_cast<int>(names.size())) return false;
  // The program's printer changes the service's selection and reports the service's answer; its
  // own name_ is never set.
  if (global_) return CurrentPrinterService().SelectPrinter(names[static_cast<size_t>(index)]);
  name_ = names[static_cast<size_t>(index)];
  ResetMode();
  return true;
}

std::string Printer::Device() const { return global_ ? CurrentPrinterService().CurrentPrinter() : name_; }

std::string Printer::Driver() const {
  std::string device = Device();
  return device.empty() ? std::string() : CurrentPrinterService().DriverName(device);
}

bool Printer::GetMode(DeviceMode& out) const {
  if (global_) return CurrentPrinterService().CurrentMode(out);
  if (!hasMode_) return false;
  out = mode_;
  return true;
}

void Printer::SetMode(const DeviceMode& mode) {
  if (global_) {
    CurrentPrinterService().SetCurrentMode(mode);
    return;
  }
  mode_ = mode;
  hasMode_ = true;
}

void Printer::ResetMode() {
  PrinterService& service = CurrentPrinterService();
  if (global_) {
    DeviceMode mode;
    // When the service has no default for the printer, the service's current mode is left as it
    // was.
    if (service.DefaultMode(Device(), mode)) service.SetCurrentMode(mode);
    return;
  }
  // Cleared first, so a failed DefaultMode leaves no fields of the previous printer; hasMode_ is
  // then false, and Caps and BeginDoc refuse this private object.
  mode_ = DeviceMode{};
  hasMode_ = !name_.empty() && service.DefaultMode(name_, mode_);
}

std::vector<int> Printer::PaperCodes() const {
  std::string device = Device();
  return device.empty() ? std::vector<int>{} : CurrentPrinterService().PaperCodes(device);
}

bool Printer::Caps(PrinterCaps& out) const {
  PrinterService& service = CurrentPrinterService();
  DeviceMode mode;
  if (GetMode(mode)) return service.CapsWith(Device(), mode, out);
  // Without a device mode, only the program's printer falls back to the service's plain metrics; a
  // private object without a mode reports none.
  return global_ && service.Caps(out);
}

bool Printer::BeginDoc() {
  // Cleared before any early return, so a refusal below never reports the previous call's decline.
  declined_ = false;
  if (job_) return false;
  PrinterService& service = CurrentPrinterService();
  std::string device = Device();
  if (device.empty()) return false;
  DeviceMode mode;
  if (GetMode(mode)) {
    job_ = service.BeginDocWith(device, mode, title);
  } else if (global_) {
    job_ = service.BeginDoc(title);
  } else {
    // A private printer without a device mode cannot start a job: BeginDoc on the service only
    // prints to the current printer.
    return false;
  }
  // Set after a failure too, where it falls back to the device name.
  output_ = job_ && !job_->OutputName().empty() ? job_->OutputName() : device;
  declined_ = !job_ && service.LastDocDeclined();
  error_ = job_ ? std::string() : service.LastDocError();
  return job_ != nullptr;
}

bool Printer::NewPage() { return job_ && job_->NewPage(); }

bool Printer::EndDoc() {
  if (!job_) return false;
  // The job is moved out before End, so Printing() is false afterwards whether or not End
  // succeeded.
  std::unique_ptr<PrintJob> job = std::move(job_);
  const bool ended = job->End();
  error_ = ended ? std::string() : job->Error();
  return ended;
}

void Printer::Abort() {
  if (!job_) return;
  std::unique_ptr<PrintJob> job = std::move(job_);
  // Unlike EndDoc, this leaves error_ as it was.
  job->Abort();
}

// ---- Text device --------------------------------------------------------------------------

PrinterTextDevice::PrinterTextDevice(PrintJob& job, Canvas& canvas) : job_(job), canvas_(canvas) {}

int PrinterTextDevice::CurrentLineHeight() {
  // The canvas font is made the context's font first; otherwise the metrics would be those of the
  // font selected before.
  canvas_.RealizeFont();
  TextMetrics tm = canvas_.Dc().GetTextMetrics();
  return tm.height + tm.externalLeading;
}

void PrinterTextDevice::Write(const std::string& text) {
  int h = CurrentLineHeight();
  // A page break is only taken at the start of a line that is not the page's first. A line taller
  // than the page is printed once, not broken again forever. With VERTRES 3000, y_ 2950 and h 100,
  // the sum 3050 exceeds 3000, so a new page starts at y_ 0.
  if (x_ == 0 && y_ > 0 && y_ + h > job_.Dc().GetDeviceCaps(VERTRES)) {
    job_.NewPage();
    y_ = 0;
  }
  // Recorded even for empty text, so a font change on an otherwise empty line still sets that
  // line's height.
  lineHeight_ = std::max(lineHeight_, h);
  if (text.empty()) return;
  canvas_.Brush().SetStyle(BrushStyle::Clear);
  canvas_.TextOut(x_, y_, text);
  x_ += canvas_.TextWidth(text);
}

void PrinterTextDevice::NewLine() {
  // The current font counts too, so a line with no Write still moves down by the canvas font's
  // height.
  int h = std::max(lineHeight_, CurrentLineHeight());
  x_ = 0;
  y_ += h;
  lineHeight_ = 0;  // the next Write starts a new page when its line does not fit
}

}  // namespace platform
