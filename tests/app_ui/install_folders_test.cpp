// The program installed in folders whose names hold dots and Japanese (a home folder
// "john.doe", the per-user data folder "~/.local/share/harvsim" that the start-up finds beside
// "~/.local/bin"), started through its own start-up: it creates a case, saves it, calculates
// it and saves pictures there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ui/main_window.h"
#include "app/ui/screen2.h"
#include "app_ui/app_ui_test_util.h"
#include "framework/folders.h"
#include "framework/ui/controls.h"
#include "framework/ui/picture_save.h"
#include "model/sim/run_state.h"

namespace {

namespace fs = std::filesystem;
using testsupport::S;
using testsupport::U;

struct Place {
  const char* tree;     // the installed tree, relative to the temporary folder
  const char* program;  // the program file, relative to the temporary folder
};

// HOME set to a folder for the lifetime of the object.
class HomeFolder {
 public:
  explicit HomeFolder(const std::string& native) {
    if (const char* old = std::getenv("HOME")) saved_ = old;
    setenv("HOME", native.c_str(), 1);
  }
  ~HomeFolder() { setenv("HOME", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

class InstallFolders : public ::testing::TestWithParam<Place> {
 protected:
  void TearDown() override {
    app::Calculating = false;
    app::InputComplete = false;
    fw::AskTextHook = nullptr;
    apptest::FlushDeletes();
  }
};

TEST_P(InstallFolders, CreatesSavesCalculatesAndSavesPictures) {
  const Place place = GetParam();
  testsupport::FakeUi ui;  // every question answered with its first button
  apptest::InstalledTree tree(place.tree, place.program);
  HomeFolder home(tree.Outer() + "home");
  tree.PlaceSyntheticWeather(507);  // the sample's station
  tree.CopySample("CAL/HVS/掛川.HVS");
  tree.SetLastFile("C:..." + S("CAL\\HVS\\"), S("掛川"), ".HVS");

  auto main = std::make_unique<app::THARVForm>();
  ASSERT_FALSE(main->StartupFailed());
  EXPECT_EQ(fw::BaseDrive + fw::BaseFolder, tree.Root());
  EXPECT_EQ(app::CalcFilePath, tree.Path("CAL/HVS/掛川.HVS"));
  main->show();

  // 新規: a case named レポート beside the current one.
  fw::AskTextHook = [](const std::string&, const std::string&, std::string& value) {
    value = S("レポート");
    return true;
  };
  main->ACT_NewExecute();
  fw::AskTextHook = nullptr;
  apptest::FlushDeletes();
  EXPECT_EQ(app::CalcFilePath, tree.Path("CAL/HVS/レポート.HVS"));
  EXPECT_TRUE(platform::FileExists(tree.Path("CAL/HVS/レポート.HVS")));

  // Back to the full case, saved and calculated.
  main->FileDialog = [&](bool, const std::string&, const std::string&) -> std::optional<std::string> {
    return tree.Path("CAL/HVS/掛川.HVS");
  };
  main->ACT_OpenAsExecute();
  ASSERT_EQ(app::CalcFilePath, tree.Path("CAL/HVS/掛川.HVS"));
  EXPECT_TRUE(main->SaveCalcFile());
  main->ACT_CRTExecute(2);
  auto* screen2 = qobject_cast<app::THARV2Form*>(main->ScreenForm(2));
  ASSERT_NE(screen2, nullptr);
  screen2->Sim().PauseEachYear = false;
  app::InputComplete = true;
  ASSERT_TRUE(screen2->BBTN1->isEnabled());
  screen2->BBTN1->click();
  EXPECT_EQ(app::ResultPrefix, tree.Path("CAL/HVS/＜RESULT＞/HarvSim"));
  EXPECT_TRUE(platform::FileExists(app::ResultPrefix + "(1981-1995).YER"));
  EXPECT_TRUE(fw::LookupResultName(app::CalcFilePath));

  // A picture saved through the dialog, in a folder of the installation.
  fw::TImageEx image;
  QImage picture(24, 16, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  image.SetPicture(picture);
  fw::CurrentPicture = &image;
  bool executable = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<fw::TGRSVForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    executable = form->BBTN1->isEnabled();
    if (executable) {
      form->BBTN1->click();
    } else {
      form->reject();
    }
  });
  const std::string pictureFile = tree.Path("CAL/HVS/＜RESULT＞/竹原.BMP");
  fw::ShowPictureSaveDialog(S("画像"), pictureFile);
  fw::CurrentPicture = nullptr;
  EXPECT_TRUE(executable);
  EXPECT_TRUE(platform::FileExists(pictureFile));

  main.reset();
}

INSTANTIATE_TEST_SUITE_P(Places, InstallFolders,
                         ::testing::Values(Place{"home/john.doe/harv/", ""},
                                           Place{"home/.local/share/harvsim/", "home/.local/bin/harvsim"}));

}  // namespace
