// The print progress form: shows how far a print job has come and lets the user cancel it. The
// printer posts CM_RPTPROGRESSUPDATE with its percentage whenever its progress changes; the
// form moves its bar and text only at multiples of 5 percent ("45%  Completed") and then lets
// pending messages run, so it repaints and its Cancel button, which cancels the printer, can be
// pressed. A printer freed
// while the form shows lets go of it first (the form then cancels nothing). While it shows
// it is application-modal, so no other window of the program takes input during the print.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rpt {

class TRptPrinter;

class TRptProgressForm : public QDialog {
  Q_OBJECT
 public:
  // A form bound to `printer` (not owned): a dialog on top of the others, centred on the screen.
  explicit TRptProgressForm(TRptPrinter* printer, QWidget* parent = nullptr);

  QProgressBar* Gauge;
  QLabel* Info;
  QPushButton* CancelButton;
  // Called by a printer that is being freed: the form lets go of it.
  void PrinterFreed(TRptPrinter* printer);

 protected:
  bool event(QEvent* e) override;

 private:
  void ProgressUpdate(int progress);
  TRptPrinter* printer_;
};

}  // namespace rpt
