// Rules that hold for every report, checked over a set of reports (the demo report and reports
// built for the rule) on fake printers of several sheets in both orientations: a run tells the
// truth and ends, and the windows that show a report outlive it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <memory>
#include <set>

#include "platform/printer.h"
#include "report/dataset.h"
#include "report/rpt_ctrls.h"
#include "report/rpt_printer.h"
#include "report/ui/preview.h"
#include "report/ui/print_dialog.h"
#include "report/ui/progress_form.h"
#include "report/ui/standard_preview.h"
#include "demo_report.h"
#include "report_fixtures.h"
#include "run_fixtures.h"
#include "support/test_support.h"

using namespace rpt;

namespace {

using Pages = std::vector<std::vector<std::string>>;

void Deliver() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A sheet of the fake printer: the papers it offers and the one its driver starts with.
struct Sheet {
  const char* name;
  std::vector<int> papers;
  int paper, width, length;  // the driver's paper (code, 0.1 mm)
  int orientation;
};

std::vector<Sheet> Sheets() {
  using namespace platform;
  std::vector<Sheet> out;
  for (int o : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
    out.push_back({"A4 and Letter only", {DMPAPER_A4, 1}, DMPAPER_A4, 2100, 2970, o});
    out.push_back({"A3", {8}, 8, 2970, 4200, o});
    out.push_back({"small custom", {DMPAPER_USER}, DMPAPER_USER, 1050, 1480, o});
  }
  return out;
}

std::string NameOf(const Sheet& s) {
  return std::string(s.name) + (s.orientation == platform::DMORIENT_LANDSCAPE ? " landscape" : " portrait");
}

// The fake printer "Fake" set to `sheet`.
void UseSheet(rpttest::FakePrinters& fake, const Sheet& sheet) {
  fake.printers.clear();
  fake.jobs.clear();
  fake.hasCurrentMode = false;
  fake.current.clear();
  rpttest::FakePrinters::Printer p = rpttest::FakePrinters::FullPrinter("Fake");
  p.papers = sheet.papers;
  p.mode.paperSize = sheet.paper;
  p.mode.paperWidth = sheet.width;
  p.mode.paperLength = sheet.length;
  p.mode.orientation = sheet.orientation;
  fake.printers.push_back(p);
}

// The texts printed at one place more than once on a page (overprinted lines).
int Overprints(const Pages& pages) {
  int n = 0;
  for (const auto& page : pages) {
    std::set<std::pair<int, int>> places;
    for (const rpttest::PrintedText& t : rpttest::TextsOf(page)) {
      if (!places.insert({t.x, t.y}).second) ++n;
    }
  }
  return n;
}

int Count(const Pages& pages, const std::string& text) {
  int n = 0;
  for (const auto& page : pages) {
    for (const std::string& w : rpttest::Words(page)) n += w == text;
  }
  return n;
}

class ReportRules : public ::testing::Test {
 protected:
  // Prints `report` and returns the pages of its job (none when no job began).
  Pages Print(TCustomBandReport& report, TRptPrintOutcome::Kind expected) {
    const size_t jobs = fake.jobs.size();
    const TRptPrintOutcome outcome = report.Print();
    EXPECT_EQ(outcome.kind, expected) << outcome.message;
    if (fake.jobs.size() == jobs) return {};
    return fake.jobs.back().pages;
  }

  rpttest::LocaleScope locale{false, false};
  testsupport::FakeUi ui;
  testsupport::TempFolder tmp;
  rpttest::FakePrinters fake;
};

// ---- A run tells the truth and ends ----------------------------------------------------------

// On every sheet: a print reports Printed and runs AfterPrint only when pages were sent; a
// page range beyond the last page sends none; after a cancel at a page, the next print prints
// every page again.
TEST_F(ReportRules, ARunReportsWhatItPrinted) {
  for (const Sheet& sheet : Sheets()) {
    SCOPED_TRACE(NameOf(sheet));
    UseSheet(fake, sheet);
    auto table = rpttest::MakeDemoTable(150);
    auto report = rpttest::BuildDemoReport(*table);
    report->ShowProgress = false;
    int afterPrint = 0;
    report->AfterPrint = [&](TCustomBandReport*) { ++afterPrint; };
    const Pages all = Print(*report, TRptPrintOutcome::Printed);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(afterPrint, 1);

    report->PrinterSettings().FirstPage = static_cast<int>(all.size()) + 1;
    report->PrinterSettings().LastPage = static_cast<int>(all.size()) + 5;
    EXPECT_TRUE(Print(*report, TRptPrintOutcome::NothingPrinted).empty());
    EXPECT_EQ(afterPrint, 1);
    report->PrinterSettings().FirstPage = report->PrinterSettings().LastPage = 0;

    report->OnStartPage = [](TCustomBandReport* r) {
      if (r->PageCount() == 2) r->Cancel();
    };
    Print(*report, TRptPrintOutcome::Cancelled);
    EXPECT_EQ(afterPrint, 1);
    report->OnStartPage = nullptr;
    EXPECT_EQ(Print(*report, TRptPrintOutcome::Printed).size(), all.size());
    EXPECT_EQ(afterPrint, 2);
  }
}

// Stored pages and a loaded page file: a print cancelled at its second page leaves the next
// print of the same kind whole.
TEST_F(ReportRules, ACancelledPrintOfStoredPagesEndsWithIt) {
  UseSheet(fake, Sheets()[0]);
  auto table = rpttest::MakeDemoTable(150);
  auto report = rpttest::BuildDemoReport(*table);
  report->ShowProgress = false;
  int afterPrint = 0;
  report->AfterPrint = [&](TCustomBandReport*) { ++afterPrint; };
  ASSERT_TRUE(report->PreparePrinter());
  report->RunReport(false);
  Deliver();
  TRptPrinter& stored = *report->Printer();
  const int pages = stored.PageCount();
  ASSERT_GE(pages, 3);
  const std::string file = tmp.Path("demo.RPT");
  stored.Save(file);
  TRptPrinter loaded(nullptr);
  loaded.Load(file);

  for (TRptPrinter* printer : {&stored, &loaded}) {
    SCOPED_TRACE(printer == &stored ? "stored pages" : "loaded file");
    int pumps = 0;
    ui.onPump = [&](platform::PumpScope) {
      if (++pumps == 2) printer->Cancel();
    };
    printer->PrintStoredPages();
    ui.onPump = nullptr;
    ASSERT_FALSE(fake.jobs.empty());
    EXPECT_TRUE(fake.jobs.back().aborted);
    printer->PrintStoredPages();
    EXPECT_TRUE(fake.jobs.back().ended);
    EXPECT_EQ(static_cast<int>(fake.jobs.back().pages.size()), pages);
  }
  EXPECT_EQ(afterPrint, 1);  // the stored pages' second print; the file has no report
}

// A stretching label in any band kind, page footer, overlay and a footer's child among them,
// ends in pages in proportion to its lines and never overprints; 10,000 lines in a page footer
// end at once, with no page begun inside a page's end.
TEST_F(ReportRules, AStretchingControlInAnyBandEnds) {
  struct Case {
    TRptBandType type;
    bool child;  // the label on the band's child band
  };
  const std::vector<Case> cases = {
      {TRptBandType::rbTitle, false},      {TRptBandType::rbPageHeader, false},
      {TRptBandType::rbColumnHeader, false}, {TRptBandType::rbDetail, false},
      {TRptBandType::rbSummary, false},    {TRptBandType::rbPageFooter, false},
      {TRptBandType::rbOverlay, false},    {TRptBandType::rbPageFooter, true},
  };
  for (const Sheet& sheet : {Sheets()[0], Sheets()[5]}) {
    UseSheet(fake, sheet);
    for (const Case& c : cases) {
      for (int lines : {3, 300}) {
        SCOPED_TRACE(NameOf(sheet) + ", band kind " + std::to_string(static_cast<int>(c.type)) +
                     (c.child ? " (child)" : "") + ", " + std::to_string(lines) + " lines");
        TBandReport report;
        report.ShowProgress = false;
        report.Font().SetName("Arial");
        report.Font().SetSize(10);
        int record = 0;
        report.OnNeedData = [&](QObject*, bool& more) { more = ++record <= 5; };
        TRptBand* detail = report.CreateBand(TRptBandType::rbDetail);
        detail->Size().SetNative(TRptBandSize::kHeight, 50);
        auto* row = new TRptLabel(detail);
        row->SetCaption("row");
        TRptCustomBand* band = c.type == TRptBandType::rbDetail ? detail : report.CreateBand(c.type);
        band->Size().SetNative(TRptBandSize::kHeight, 50);
        if (c.child) {
          band->SetHasChild(true);
          band = band->ChildBand();
          band->Size().SetNative(TRptBandSize::kHeight, 50);
        }
        std::string caption;
        for (int i = 1; i <= lines; ++i) caption += (i > 1 ? "\r" : "") + std::string("L") + std::to_string(i);
        auto* label = new TRptLabel(band);
        label->SetAutoSize(false);
        label->Size().SetNative(TRptPrintableSize::kLeft, 400);
        label->Size().SetNative(TRptPrintableSize::kWidth, 400);
        label->Size().SetNative(TRptPrintableSize::kHeight, 45);
        label->SetAutoStretch(true);
        label->SetCaption(caption);
        const Pages pages = Print(report, TRptPrintOutcome::Printed);
        // Every sheet here holds well over 10 lines of 4.5 mm.
        EXPECT_LE(pages.size(), static_cast<size_t>(lines / 10 + 3));
        EXPECT_EQ(Overprints(pages), 0);
      }
    }
  }
  // 10,000 lines in the page footer.
  UseSheet(fake, Sheets()[0]);
  TBandReport report;
  report.ShowProgress = false;
  TRptBand* footer = report.CreateBand(TRptBandType::rbPageFooter);
  footer->Size().SetNative(TRptBandSize::kHeight, 50);
  auto* label = new TRptLabel(footer);
  label->SetAutoSize(false);
  label->Size().SetNative(TRptPrintableSize::kWidth, 400);
  label->Size().SetNative(TRptPrintableSize::kHeight, 45);
  label->SetAutoStretch(true);
  std::string caption = "F";
  for (int i = 1; i < 10000; ++i) caption += "\rF";
  label->SetCaption(caption);
  auto* title = report.CreateBand(TRptBandType::rbTitle);
  title->Size().SetNative(TRptBandSize::kHeight, 50);
  (new TRptLabel(title))->SetCaption("T");
  const Pages pages = Print(report, TRptPrintOutcome::Printed);
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(Overprints(pages), 0);
}

// Built for the rule: a report with a title, a column header and `rows` detail rows.
struct HeadedReport {
  explicit HeadedReport(const std::string& name, int rows) {
    report.ShowProgress = false;
    auto band = [&](TRptBandType type, const std::string& text) {
      TRptBand* b = report.CreateBand(type);
      b->Size().SetNative(TRptBandSize::kHeight, 60);
      (new TRptLabel(b))->SetCaption(text);
      return b;
    };
    band(TRptBandType::rbTitle, name + " title");
    band(TRptBandType::rbColumnHeader, name + " heads");
    TRptLabel* row = static_cast<TRptLabel*>(band(TRptBandType::rbDetail, "")->Printables().front());
    report.OnNeedData = [this, row, rows](QObject*, bool& more) {
      more = record < rows;
      if (more) row->SetCaption("row " + std::to_string(++record));
      if (!more) record = 0;
    };
  }
  TBandReport report;
  int record = 0;
};

// A composite prints each report's title and column header as the report printed alone does,
// the second one too when the first filled more than a page.
TEST_F(ReportRules, ACompositePrintsEachReportsHeaders) {
  // Sheets that offer the composite's paper (A4), so it lays the reports out as they lie alone.
  for (const Sheet& sheet : {Sheets()[0], Sheets()[3]}) {
    SCOPED_TRACE(NameOf(sheet));
    UseSheet(fake, sheet);
    HeadedReport first("A", 150), second("B", 3);
    const Pages firstAlone = Print(first.report, TRptPrintOutcome::Printed);
    const Pages secondAlone = Print(second.report, TRptPrintOutcome::Printed);
    ASSERT_GE(firstAlone.size(), 2u);
    TRptCompositeReport composite;
    composite.Reports = {&first.report, &second.report};
    const TRptPrintOutcome outcome = composite.Print();
    ASSERT_EQ(outcome.kind, TRptPrintOutcome::Printed) << outcome.message;
    const Pages both = fake.jobs.back().pages;
    for (const std::string text : {"A title", "A heads", "B title", "B heads"}) {
      EXPECT_EQ(Count(both, text), Count(text[0] == 'A' ? firstAlone : secondAlone, text)) << text;
    }
  }
}

// A preview control given the printer of a new run shows that run's page 1 once it is
// finished, whatever page it showed before.
TEST_F(ReportRules, APreviewGivenANewRunShowsItsPageOne) {
  TRptPrinter old(nullptr);
  rpttest::RunDocument(old, 3);
  TRptPreview preview;
  preview.SetPrinter(&old);
  Deliver();
  preview.SetPageNumber(3);
  ASSERT_EQ(preview.PageNumber(), 3);
  TRptPrinter next(nullptr);
  next.BeginDoc();
  preview.SetPrinter(&next);
  next.NewPage();
  rpttest::DrawPage(next, 1);
  next.NewPage();
  Deliver();
  EXPECT_EQ(preview.PageNumber(), 1);
  EXPECT_TRUE(preview.Image()->HasPage());
  next.EndDoc();
  preview.SetPrinter(nullptr);
}

// ---- Windows outlive what they show -----------------------------------------------------------

// The standard preview, the preview control and the progress form stay usable when the report
// or printer they show is freed or replaced while they are open, and close without touching it.
TEST_F(ReportRules, WindowsOutliveTheirReportAndPrinter) {
  UseSheet(fake, Sheets()[0]);
  enum class Loss { ReportDeleted, PrinterFreed, PrinterPreparedAgain };
  for (Loss loss : {Loss::ReportDeleted, Loss::PrinterFreed, Loss::PrinterPreparedAgain}) {
    SCOPED_TRACE(static_cast<int>(loss));
    auto table = rpttest::MakeDemoTable(40);
    auto report = rpttest::BuildDemoReport(*table);
    report->ShowProgress = false;
    ASSERT_TRUE(report->PreparePrinter());
    report->RunReport(false);
    Deliver();
    QPointer<TRptStandardPreview> form = new TRptStandardPreview(report->Printer());
    form->show();
    form->resize(800, 600);
    form->GoLast();
    QCoreApplication::processEvents();

    switch (loss) {
      case Loss::ReportDeleted: report.reset(); break;
      case Loss::PrinterFreed: report->FreePrinter(); break;
      case Loss::PrinterPreparedAgain: ASSERT_TRUE(report->PreparePrinter()); break;
    }
    Deliver();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Printer(), nullptr);
    EXPECT_EQ(form->Panel(1)->text(), "No pages");
    EXPECT_FALSE(form->Print->isEnabled());
    // Every command finds nothing to work on.
    form->GoFirst();
    form->GoNext();
    form->Search("DEMO", false);
    form->PrintReport();
    form->SaveTo(tmp.Path("gone.RPT"), 1);
    form->repaint();
    form->ThumbGrid->viewport()->repaint();
    EXPECT_TRUE(form->Thumbnail(1).isNull());
    if (report) {
      // A run of the report goes on with the window open.
      if (!report->Printer()) {
        ASSERT_TRUE(report->PreparePrinter());
      }
      report->RunReport(false);
      Deliver();
      EXPECT_EQ(form->Printer(), nullptr);
    }
    form->close();
    Deliver();
    EXPECT_FALSE(form);
    report.reset();
  }

  // The progress form of a printer freed while it shows.
  auto printer = std::make_unique<TRptPrinter>(nullptr);
  TRptProgressForm progress(printer.get());
  printer->SetNotifiedWindow(&progress);
  printer->SetProgress(50);
  printer.reset();
  Deliver();
  progress.CancelButton->click();
  EXPECT_EQ(progress.Gauge->value(), 50);
}

// After the last page the preview rests for its short pause: it waits for messages rather than
// polling for them.
TEST_F(ReportRules, ThePreviewRestsAfterARun) {
  // A clock that moves 1 ms per pump, and by the time asked for while resting.
  struct RestingUi final : platform::Ui {
    RestingUi() : previous(platform::InstallUi(this)) {}
    ~RestingUi() override { platform::InstallUi(previous); }
    platform::ModalResult ShowMessageBox(const std::string&, const std::string&, platform::DialogKind,
                                         platform::DialogButtons buttons) override {
      return platform::FirstButtonAnswer(buttons);
    }
    void Beep() override {}
    uint64_t TickCountMs() override { return nowMs; }
    void ProcessEvents(platform::PumpScope) override {
      ++processEventsCalls;
      nowMs += 1;
    }
    void WaitEvents(platform::PumpScope scope, int ms) override {
      ++waits;
      ProcessEvents(scope);
      nowMs += static_cast<uint64_t>(std::max(0, ms));
    }
    platform::Point CursorPos() override { return {}; }
    void SetCursorPos(platform::Point) override {}
    void SetCursorShape(platform::CursorShape) override {}
    int ScreenWidth() override { return 1280; }
    int ScreenHeight() override { return 1024; }
    void SetHintHidePause(int) override {}
    platform::Ui* previous;
    uint64_t nowMs = 0;
    int processEventsCalls = 0, waits = 0;
  };
  RestingUi resting;
  TRptPrinter printer(nullptr);
  TRptStandardPreview* form = new TRptStandardPreview(&printer);
  rpttest::RunDocument(printer, 2);
  const int pumps = resting.processEventsCalls;
  Deliver();
  EXPECT_LE(resting.processEventsCalls - pumps, 5);
  EXPECT_GE(resting.waits, 1);
  EXPECT_GE(resting.nowMs, 100u);
  delete form;
}

}  // namespace

namespace {

// ---- Defaults -----------------------------------------------------------------------------------

// A print dialog used as created shows the printer's own orientation and, confirmed as shown,
// leaves a landscape printer landscape; one told an orientation shows that.
TEST_F(ReportRules, APrintDialogAsCreatedKeepsThePrintersOrientation) {
  for (int own : {platform::DMORIENT_PORTRAIT, platform::DMORIENT_LANDSCAPE}) {
    SCOPED_TRACE(own);
    Sheet sheet = Sheets()[0];
    sheet.orientation = own;
    UseSheet(fake, sheet);
    int shown = 0;
    platform::InstallPrintDialogHook([&](platform::PrintDialogData& data) {
      shown = data.mode.orientation;
      return true;
    });
    platform::Printer printer;
    TRptPrintDialog asCreated;
    asCreated.SetPrinter(&printer);
    ASSERT_TRUE(asCreated.RunDialog());
    EXPECT_EQ(shown, own);
    EXPECT_EQ(asCreated.Orientation, own);
    platform::DeviceMode mode;
    ASSERT_TRUE(printer.GetMode(mode));
    EXPECT_EQ(mode.orientation, own);

    TRptPrintDialog told;
    told.SetPrinter(&printer);
    told.Orientation = 3 - own;
    ASSERT_TRUE(told.RunDialog());
    EXPECT_EQ(shown, 3 - own);
    platform::InstallPrintDialogHook(nullptr);
  }
}

}  // namespace

namespace {

// ---- Geometry follows its inputs ----------------------------------------------------------------

// A report whose margins or columns changed after its controls were placed prints as one built
// with them from the start: controls aligned to their band follow the band's new width.
TEST_F(ReportRules, GeometryFollowsMarginsAndColumnsChangedLater) {
  UseSheet(fake, Sheets()[0]);
  struct Change {
    const char* name;
    std::function<void(TRptPage&)> apply;
  };
  const std::vector<Change> changes = {
      {"right margin 50 mm", [](TRptPage& p) { p.SetNative(TRptPage::kRightMargin, 500); }},
      {"left margin 30 mm", [](TRptPage& p) { p.SetNative(TRptPage::kLeftMargin, 300); }},
      {"two columns", [](TRptPage& p) { p.SetColumns(2); }},
  };
  auto build = [](TBandReport& report) {
    report.ShowProgress = false;
    for (TRptBandType type : {TRptBandType::rbTitle, TRptBandType::rbColumnHeader}) {
      TRptBand* band = report.CreateBand(type);
      band->Size().SetNative(TRptBandSize::kHeight, 60);
      const std::pair<TRptAlignment, const char*> labels[] = {{TRptAlignment::Right, "right"},
                                                              {TRptAlignment::Center, "centre"}};
      int top = 0;
      for (auto [alignment, text] : labels) {
        auto* label = new TRptLabel(band);
        label->SetAutoSize(false);
        label->Size().SetNative(TRptPrintableSize::kWidth, 300);
        label->Size().SetNative(TRptPrintableSize::kTop, top);
        top += 30;
        label->SetAlignment(alignment);
        label->SetAlignToBand(true);
        label->SetCaption(text);
      }
    }
  };
  for (const Change& change : changes) {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(std::string(change.name) + (shown ? ", shown" : ", hidden"));
      TBandReport later, fromTheStart;
      change.apply(fromTheStart.Page());
      build(fromTheStart);
      build(later);
      if (shown) {
        later.show();
        QCoreApplication::processEvents();
      }
      change.apply(later.Page());
      QCoreApplication::processEvents();
      const Pages expected = Print(fromTheStart, TRptPrintOutcome::Printed);
      const Pages pages = Print(later, TRptPrintOutcome::Printed);
      ASSERT_EQ(pages.size(), expected.size());
      for (size_t i = 0; i < pages.size(); ++i) {
        const auto a = rpttest::TextsOf(pages[i]), b = rpttest::TextsOf(expected[i]);
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
          EXPECT_EQ(a[k].text, b[k].text);
          EXPECT_EQ(a[k].x, b[k].x) << a[k].text;
          EXPECT_EQ(a[k].y, b[k].y) << a[k].text;
        }
      }
    }
  }
}

}  // namespace
