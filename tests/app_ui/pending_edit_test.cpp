// A value typed into a field of screen 1 and left without Tab or Enter belongs to that field,
// whatever the user does next in other windows: the memo window's search, the monthly
// window's station number, the settings editor, a message box, closing the other window, and
// coming back by a click, Ctrl+Tab or Alt+Tab. Each sequence runs through the real widgets and
// real focus changes; afterwards the typed value is in its own item or nowhere, the rest of
// the case is as it was, and the file list still asks before the edited case is discarded.
#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "app/ui/dialogs_memo.h"
#include "app/ui/dialogs_settings.h"
#include "screen1_fixture.h"
#include "views/monthly_window.h"
#include "views/station_choosers.h"

using namespace s1test;

namespace {

namespace fs = std::filesystem;

class PendingEditTest : public Screen1Test {
 protected:
  void SetUp() override {
    Screen1Test::SetUp();
    const std::string bin = testsupport::BinDir();
    if (!fs::exists(bin + "/WCD/JPN_MONT.DAT")) GTEST_SKIP() << "no weather files built in " << bin;
    for (const char* name : {"WCD/JPN_STAT.DAT", "WCD/JPN_WPNT.DAT", "WCD/JPN_CITY.DAT", "WCD/JPN_MONT.DAT"})
      fs::copy_file(bin + "/" + name, tree.Native(name), fs::copy_options::overwrite_existing);
    tree.CopySample("CAL/HVS/OTHER.HVS");
  }

  // A click as a user makes it on a widget of any window: the window comes to the front firs
  static void ClickIn(QWidget* w) {
    w->window()->activateWindow();
    uitest::Pump();
    uitest::Click(w);
  }

  app::TMEMForm* Memo() {
    form->MENU_ManualClick();
    uitest::Pump();
    return form->MemoWindow();
  }
  views::TMWDDispFrame* Monthly() {
    form->SBTN_MWD->click();
    uitest::Pump();
    auto* monthly = form->findChild<views::TMONForm*>();
    return monthly ? monthly->MWDDispFM : nullptr;
  }
  // A station number typed into the monthly window and taken with Enter.
  void TypeStationNumber(bool thenClose) {
    views::TMWDDispFrame* monthly = Monthly();
    ASSERT_NE(monthly, nullptr);
    ClickIn(monthly->PNOINPFM->EDIT_No);
    uitest::TypeOver("2");
    uitest::Enter();
    uitest::Pump();
    if (thenClose) monthly->window()->close();
    uitest::Pump();
  }
  void SearchMemo() {
    app::TMEMForm* memo = Memo();
    ASSERT_NE(memo, nullptr);
    memo->SBTN3->click();  // search mode
    ClickIn(memo->EDIT1);
    uitest::TypeOver("tank");
    uitest::Enter();
    uitest::Pump();
  }
};

struct Road {
  const char* name;
  std::function<void()> run;
};

TEST_F(PendingEditTest, ATypedValueStaysItsOwnFieldsInAnyOrderOfWindows) {
  app::THARV1Form& s = Open();
  const std::vector<Road> away = {
      {"memo search", [this] { SearchMemo(); }},
      {"memo index",
       [this] {
         app::TMEMForm* memo = Memo();
         ClickIn(memo->CBOX1);  // the list opens; a line is chosen from it
         memo->CBOX1->hidePopup();
         memo->CBOX1->setCurrentIndex(1);
         emit memo->CBOX1->activated(1);
         uitest::Pump();
       }},
      {"memo search, then the memo closed",
       [this] {
         SearchMemo();
         form->MemoWindow()->close();
         uitest::Pump();
       }},
      {"monthly station number", [this] { TypeStationNumber(false); }},
      {"monthly station number, then the window closed", [this] { TypeStationNumber(true); }},
      {"message box", [this] { form->LBL_UClick(); }},
      {"settings editor",
       [this] {
         QTimer::singleShot(0, [] {
           auto* dialog = qobject_cast<app::TUTForm*>(QApplication::activeModalWidget());
           if (!dialog) return;
           dialog->RBTN2->click();  // edit mode
           dialog->STRG1->setFocus(Qt::MouseFocusReason);
           dialog->GridClick(0);
           uitest::Pump();
           uitest::TypeOver("X");
           uitest::Enter();
           uitest::Pump();
           dialog->reject();
         });
         form->MENU_UserClick();
         uitest::Pump();
       }},
  };
  const std::vector<Road> back = {
      {"click on another field", [&s] { ClickIn(s.EDIT2_3); }},
      {"click on the field itself", [&s] { ClickIn(s.EDIT2_2); }},
      {"Alt+Tab",
       [this] {
         form->activateWindow();
         uitest::Pump();
       }},
      {"Ctrl+Tab",
       [this] {
         form->activateWindow();
         uitest::Pump();
         uitest::Key(Qt::Key_Tab, "\t", Qt::ControlModifier);
         uitest::Pump();
       }},
  };

  for (const Road& a : away) {
    for (const Road& b : back) {
      const std::string what = std::string(a.name) + " / " + b.name;
      UseCase(HouseCase());
      ASSERT_TRUE(form->SaveCalcFile()) << what;
      const fw::StringList before = fw::CalcData;
      const std::string catchment = Line(2100, "<VV8>");

      ClickIn(s.EDIT2_2);
      uitest::TypeOver("130");  // no Tab, no Enter
      a.run();
      b.run();
      ClickIn(s.EDIT2_3);  // the field's input ends here at the latest
      uitest::Pump();

      // The typed value is in its own item or nowhere; nothing else of the case moved.
      fw::StringList expected = before;
      const std::string typed = Rec("№2100<VV8>                150.0   130.0    0.90       0       0       0       0       0");
      const bool stored = Line(2100, "<VV8>") == typed;
      EXPECT_TRUE(stored) << what;  // a valid value is kept once its input ends
      if (stored)
        for (std::string& line : expected)
          if (line == catchment) line = typed;
      EXPECT_EQ(fw::CalcData, expected) << what;
      EXPECT_EQ(form->LBL1->text().toStdString(), "試験ケース") << what;  // the title shown
      // "変更あり" (followed by the input code while a field is entered) exactly when stored.
      EXPECT_EQ(U(form->SBAR->PanelText(1)).starts_with("変更あり"), stored) << what;

      // The file list asks before the edited case goes (answered No: it stays).
      if (stored) {
        ui.shown.clear();
        ui.answers = {platform::ModalResult::No};
        fw::TCBoxEx* files = form->CBOX0;
        const int other = files->findText("OTHER.HVS", Qt::MatchEndsWith);
        ASSERT_GE(other, 0) << what;
        ClickIn(files);
        files->setCurrentIndex(other);
        emit files->activated(other);
        uitest::Pump();
        EXPECT_TRUE(ShownContains("現在編集中のデータを廃棄してもいいですか？")) << what;
        EXPECT_TRUE(app::CalcFilePath.ends_with("WORK.HVS")) << what << ": " << U(app::CalcFilePath);
        EXPECT_EQ(Line(2100, "<VV8>"), typed) << what;
        ui.answers.clear();
      }
      if (app::TMEMForm* memo = form->MemoWindow()) memo->close();
      if (auto* monthly = form->findChild<views::TMONForm*>()) monthly->close();
      uitest::Pump();
    }
  }
}

}  // namespace
