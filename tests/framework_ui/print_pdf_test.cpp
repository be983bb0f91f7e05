// Printing through the Qt printers to the built-in PDF printer, checked with poppler's tools,
// and the print confirmation form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/folders.h"
#include "framework/input_state.h"
#include "framework/messages.h"
#include "framework/printing.h"
#include "framework/ui/hardcopy.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/printer.h"
#include "platform/qt/printer_qt.h"
#include "support/test_support.h"

using namespace fw;
using testsupport::S;

namespace {

// Pictures are kept to be looked at only in the folder HARVSIM_KEEP_PICTURES names.
void Keep(const QImage& image, const std::string& name) {
  // When HARVSIM_KEEP_PICTURES is unset or empty, nothing is written; otherwise the picture goes
  // to that folder as "<name>.png", and a failed save is ignored because the result of save is not
  // checked.
  const QString folder = qEnvironmentVariable("HARVSIM_KEEP_PICTURES");
  if (!folder.isEmpty()) image.save(folder + QString::fromStdString("/" + name + ".png"));
}

// Each test prints to the PDF printer into its own temporary out.pdf and reads the program's data
// files from the test binary's DATA/DAT folder; TearDown undoes both so later tests see the old
// printer service and DatDir.
class PdfPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallQtPrinting();
    InstallPrintConfirmDialog(nullptr);  // questions go to the scripted message box
    ASSERT_TRUE(platform::QtPrinterService::Instance().SelectPrinter(platform::kPdfPrinterName));
    // DatDir is global, so its value is kept here and put back in TearDown.
    savedDatDir_ = DatDir;
    DatDir = *platform::ToInsidePath(testsupport::BinDir() + "/DATA/DAT/");
    pdf_ = tmp.Path("out.pdf");
    platform::CurrentPrinterService().SetPdfOutputFile(pdf_);
    ResetPrintKind('D');
  }
  void TearDown() override {
    DatDir = savedDatDir_;
    // The output file is cleared while the Qt service is still current; after
    // InstallPrinterService(nullptr) this call would reach a different service.
    platform::CurrentPrinterService().SetPdfOutputFile("");
    platform::InstallPrinterService(nullptr);
  }
  // Native path for the poppler command lines; the optional is dereferenced, so pdf_ must have a
  // native form.
  std::string PdfNative() const { return *platform::ToNativePath(pdf_); }

  testsupport::TempFolder tmp;
  testsupport::FakeUi ui;
  std::string pdf_;
  std::string savedDatDir_;
};

}  // namespace

// 210 x 297 mm is A4, and at 600 pixels per inch the printable width plus both margins must add up
// to the whole sheet's width in pixels.
TEST_F(PdfPrintTest, PrinterInfoOfThePdfPrinterIsA4) {
  ReadPrinterInfo(true);
  const TPrinterInfo& p = PrinterInfoType;
  EXPECT_EQ(p.DeviceName, "PDF");
  EXPECT_TRUE(p.IsPDF);
  EXPECT_EQ(p.PhysicalWidthMM, 210);
  EXPECT_EQ(p.PhysicalHeightMM, 297);
  EXPECT_EQ(p.PixelsPerInchX, 600);
  EXPECT_EQ(p.LeftMargin, 100);
  EXPECT_EQ(p.PrintableWidth + p.LeftMargin + p.RightMargin, p.PhysicalWidth);
  EXPECT_NE(p.PaperLine.find("(210x297"), std::string::npos) << testsupport::U(p.PaperLine);
  EXPECT_TRUE(Print_DataType.Portrait);
  EXPECT_EQ(PrintConfirmText(), S("PDF（ＰＤＦファイル）でいいですか？"));
}

TEST_F(PdfPrintTest, TextFileBecomesAPdfThatRenders) {
  std::vector<std::string> lines;
  // 120 numbered lines are enough to need a second page, which the page count below checks.
  for (int i = 1; i <= 120; ++i) lines.push_back(S("雨水利用 line ") + std::to_string(i));
  std::string path = tmp.Path("report.txt");
  ASSERT_TRUE(platform::WriteTextLinesAtomic(path, lines));
  ASSERT_TRUE(PrintTextFile(path, true));
  ASSERT_TRUE(platform::FileExists(pdf_));
  EXPECT_FALSE(platform::FileExists(pdf_ + ".part"));
  std::string info = testsupport::CommandOutput("pdfinfo '" + PdfNative() + "'");
  ASSERT_NE(info.find("Pages:"), std::string::npos) << info;
  // "Pages:" is 6 characters long; atoi skips the spaces after it and reads the count.
  EXPECT_EQ(std::atoi(info.c_str() + info.find("Pages:") + 6), 2) << info;
  std::string text = testsupport::CommandOutput("pdftotext -layout '" + PdfNative() + "' -");
  EXPECT_NE(text.find("1:雨水利用 line 1"), std::string::npos) << text.substr(0, 600);
  EXPECT_NE(text.find("120:雨水利用 line 120"), std::string::npos);
  EXPECT_NE(text.find("テキストファイル"), std::string::npos);
  EXPECT_NE(text.find(" 印刷"), std::string::npos);
  const std::string png = tmp.native() + "page";
  // pdftoppm adds "-<page>.png" to the prefix given, so the first page is read back as page-1.png.
  ASSERT_EQ(std::system(("pdftoppm -png -r 60 '" + PdfNative() + "' '" + png + "'").c_str()), 0);
  QImage page(QString::fromStdString(png + "-1.png"));
  ASSERT_FALSE(page.isNull());
  // 210 mm / 25.4 × 60 dpi = 496.06 pixels, so the rendered width may be off by up to 2.
  EXPECT_NEAR(page.width(), 496, 2);  // 210 mm at 60 dpi
  Keep(page, "harvsim-print-textfile");
}

// A print replaces the old PDF by renaming the new one over it; when that rename fails, what
// stands in the PDF's place is untouched and the job's temporary file is gone.
TEST_F(PdfPrintTest, AFailedReplaceKeepsTheOldPdf) {
  // The old contents are not a PDF, so the "%PDF-" check later can only pass if the file was
  // really replaced.
  ASSERT_TRUE(platform::WriteFileBytesAtomic(pdf_, "old pdf"));
  std::unique_ptr<platform::PrintJob> job = platform::CurrentPrinterService().BeginDoc("title");
  ASSERT_NE(job, nullptr);
  job->Dc().TextOutA(100, 100, "text");
  // The finished file cannot take the old one's place: a folder with a file in it stands there.
  const std::filesystem::path target = PdfNative();
  std::filesystem::remove(target);
  std::filesystem::create_directory(target);
  std::ofstream(target / "x") << "x";
  // End must report the failure and give a cause instead of silently keeping the job's output
  // somewhere.
  EXPECT_FALSE(job->End());
  EXPECT_FALSE(job->Error().empty());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  std::vector<platform::FolderEntry> entries;
  ASSERT_TRUE(platform::ListFolder(tmp.inside(), entries));
  // Only the directory standing as out.pdf is left, so the job's temporary file was removed when
  // the rename failed.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "out.pdf");
  std::filesystem::remove_all(target);

  // A print that works replaces it.
  ASSERT_TRUE(platform::WriteFileBytesAtomic(pdf_, "old pdf"));
  job = platform::CurrentPrinterService().BeginDoc("title");
  ASSERT_NE(job, nullptr);
  job->Dc().TextOutA(100, 100, "text");
  EXPECT_TRUE(job->End());
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(pdf_, bytes));
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  ASSERT_TRUE(platform::ListFolder(tmp.inside(), entries));
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(PdfPrintTest, ConfirmationFormLayoutAndAnswer) {
  ReadPrinterInfo(false);
  // With HardCopyKind 1 the form shows its radio group and is 217 pixels high; with -1 the group
  // is hidden and the form is 118 high.
  PrinterInfoType.HardCopyKind = 1;
  {
    TPRYNForm form;
    EXPECT_EQ(form.height(), 217);
    EXPECT_FALSE(form.RADG1->isHidden());
    EXPECT_TRUE(form.SBTN1->isEnabled());
    EXPECT_EQ(form.LBL1->text().toStdString(), "PDF（ＰＤＦファイル）でいいですか？");
    // A zero-delay timer fires only once exec() has started its modal loop, so these clicks reach
    // the shown form and BTN1 ends exec().
    QTimer::singleShot(0, &form, [&form] {
      form.Items->button(1)->click();
      form.BTN1->click();
    });
    form.exec();
    EXPECT_TRUE(DialogYes);
    EXPECT_FALSE(DialogCancel);
    // Choosing button 1 of Items is expected to leave SelectedNo at 2; the cancelled form below
    // leaves it at 0.
    EXPECT_EQ(Input.SelectedNo, 2);
  }
  PrinterInfoType.HardCopyKind = -1;
  TPRYNForm plain;
  EXPECT_EQ(plain.height(), 118);
  EXPECT_TRUE(plain.RADG1->isHidden());
  EXPECT_FALSE(plain.SBTN1->isEnabled());
  QTimer::singleShot(0, &plain, [&plain] { plain.BTN2->click(); });
  plain.exec();
  EXPECT_FALSE(DialogYes);
  EXPECT_TRUE(DialogCancel);
  EXPECT_EQ(Input.SelectedNo, 0);
}

TEST_F(PdfPrintTest, HardCopyOfAWindowPrintsItsPicture) {
  QWidget window;
  window.resize(240, 120);
  // Without auto-fill, the red Window colour of the palette would not be painted, and the copy
  // would have no red area to test.
  window.setAutoFillBackground(true);
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, Qt::red);
  window.setPalette(pal);
  // The picture file is removed first, so the check after printing proves this print wrote it.
  platform::RemoveFile(HardCopyPicturePath());
  ASSERT_TRUE(PrintFormHardCopy(&window));  // the message box answers yes: proportional
  EXPECT_TRUE(platform::FileExists(HardCopyPicturePath()));
  const std::string png = tmp.native() + "copy";
  // At 96 dpi one PDF pixel matches one screen pixel, so the 240 x 120 window lands on 240 x 120
  // page pixels.
  ASSERT_EQ(std::system(("pdftoppm -png -r 96 '" + PdfNative() + "' '" + png + "'").c_str()), 0);
  QImage page(QString::fromStdString(png + "-1.png"));
  ASSERT_FALSE(page.isNull());
  Keep(page, "harvsim-print-hardcopy");
  // At the screen's size: 240 x 120 pixels at 96 dpi, inside the 16-pixel margin.
  auto red = [&page](int x, int y) {
    QColor c = page.pixelColor(x, y);
    // The bounds leave room for small colour changes from rendering while still telling red apart
    // from white.
    return c.red() > 240 && c.green() < 20 && c.blue() < 20;
  };
  EXPECT_TRUE(red(20, 20));
  // (251, 131) is just inside the window's far corner; (262, 76) lies right of it and (136, 142)
  // lies below it.
  EXPECT_TRUE(red(16 + 235, 16 + 115));
  EXPECT_FALSE(red(16 + 246, 16 + 60));
  EXPECT_FALSE(red(16 + 120, 16 + 126));
}
