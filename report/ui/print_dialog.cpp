/*
 * Runs the platform print dialog for a platform printer object and copies the user's choice back
 * into the dialog's public fields. RunDialog builds the dialog data from the printer's current
 * device mode and the fields, with zero fields leaving the printer's values alone. On OK it
 * switches the printer to the chosen device, applies the chosen mode, and reads the range, pages,
 * copies and mode fields back. SetCopies changes both the stored count and the printer's mode.
 */
#include "report/ui/print_dialog.h"

#include "platform/printer.h"

namespace rpt {

platform::Printer* TRptBasePrintDialog::Printer() const {
  // A null printer_ sends every call to Global(), so SetPrinter(nullptr) returns the dialog to it.
  return printer_ ? printer_ : &platform::Printer::Global();
}

void TRptPrintDialog::SetCopies(int copies) {
  copies_ = copies;
  platform::Printer& printer = *Printer();
  platform::DeviceMode mode;
  // When the printer's mode cannot be read, only copies_ changes; RunDialog still passes it to the
  // dialog as data.copies.
  if (printer.GetMode(mode)) {
    mode.copies = copies;
    printer.SetMode(mode);
  }
}

bool TRptPrintDialog::RunDialog() {
  platform::Printer& printer = *Printer();
  platform::PrintDialogData data;
  data.printer = printer.Device();
  // A printer that gives no mode gets the printer service's default mode for the same device.
  if (!printer.GetMode(data.mode)) platform::CurrentPrinterService().DefaultMode(data.printer, data.mode);
  // A field is written only when the mode's mask says the device supports it.
  if (Orientation > 0 && (data.mode.fields & platform::DM_ORIENTATION)) data.mode.orientation = Orientation;
  if (PaperSize > 0 && (data.mode.fields & platform::DM_PAPERSIZE)) data.mode.paperSize = PaperSize;
  data.copies = copies_;
  data.collate = Collate != 0;
  data.range = PrintRange == TPrintRange::prSelection  ? platform::PrintDialogData::kSelection
               : PrintRange == TPrintRange::prPageNums ? platform::PrintDialogData::kPageNumbers
                                                       : platform::PrintDialogData::kAllPages;
  data.fromPage = FromPage;
  data.toPage = ToPage;
  data.minPage = MinPage;
  data.maxPage = MaxPage;
  data.printToFile = PrintToFile;
  data.showPrintToFile = Options.count(TPrintDialogOption::poPrintToFile) > 0;
  data.disablePrintToFile = Options.count(TPrintDialogOption::poDisablePrintToFile) > 0;
  data.allowPageNumbers = Options.count(TPrintDialogOption::poPageNums) > 0;
  data.allowSelection = Options.count(TPrintDialogOption::poSelection) > 0;
  // The callbacks capture this, so the dialog object must outlive the RunDialog call.
  data.onShow = [this] {
    if (OnShow) OnShow(this);
  };
  data.onClose = [this] {
    if (OnClose) OnClose(this);
  };
  if (Options.count(TPrintDialogOption::poHelp) && HelpContext != 0) {
    data.onHelp = [this] {
      if (OnHelp) OnHelp(HelpContext);
    };
  }
  // Cancel returns before any write-back, so the printer and every field keep their values.
  if (!platform::RunPrintDialog(data)) return false;

  const std::vector<std::string> names = printer.Printers();
  for (size_t i = 0; i < names.size(); ++i) {
    // The printer index is set only when it differs from the current one. With duplicate names,
    // the last matching entry wins.
    if (names[i] == data.printer && static_cast<int>(i) != printer.Index()) printer.SetIndex(static_cast<int>(i));
  }
  printer.SetMode(data.mode);
  PrintToFile = data.printToFile;
  PrintRange = data.range == platform::PrintDialogData::kSelection     ? TPrintRange::prSelection
               : data.range == platform::PrintDialogData::kPageNumbers ? TPrintRange::prPageNums
                                                                       : TPrintRange::prAllPages;
  FromPage = data.fromPage;
  ToPage = data.toPage;
  // For example, mode.copies 3 with a dialog answer of 1 gives copies_ 3, while an answer of 4
  // gives 4.
  copies_ = data.copies == 1 ? data.mode.copies : data.copies;
  const platform::DeviceMode& m = data.mode;
  fields_ = m.fields;
  OutputBin = m.defaultSource;
  PaperSize = m.paperSize;
  Paperlength = m.paperLength;
  Paperwidth = m.paperWidth;
  Orientation = static_cast<int16_t>(m.orientation);
  PrintQuality = m.printQuality;
  ColorOption = m.color;
  DuplexCode = m.duplex;
  // Any code other than simplex counts as duplex; DuplexCode keeps the exact code.
  Duplex = m.duplex != platform::DMDUP_SIMPLEX;
  Collate = m.collate;
  return true;
}

}  // namespace rpt
