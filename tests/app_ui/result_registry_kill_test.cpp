// Results always belong to their case, as a property of the program's save-then-run sequence:
// a copy of the program (this test program, started again as the child below) opens a case,
// edits it, saves and runs it, then opens a second case of the same folder and runs it. The
// child is killed at every step that changes a file (each rename and each removal, counted by
// strace, which kills it as it enters that call) and runs once more with a read-only
// registry. After each, for either case, what the program would show is that case's own
// results (the registry names it and the result files are those its current contents give)
// or "not calculated".
#include <gtest/gtest.h>

#include <QPushButton>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app_ui/app_ui_test_util.h"
#include "app/ui/screen2.h"
#include "framework/calc_store.h"
#include "model/sim/weather_record.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTreeVar = "HARVSIM_REGISTRY_CHILD_TREE";
constexpr const char* kStepsVar = "HARVSIM_REGISTRY_CHILD_STEPS";
constexpr int kSampleStation = 507;
const char* const kCaseA = "CAL/HVS/山田邸.2024.HVS";
const char* const kCaseB = "CAL/HVS/山田邸.2025.HVS";
const char* const kResults = "CAL/HVS/＜RESULT＞/";

std::string NativeBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The eighteen result file names.
std::vector<std::string> ResultNames() {
  std::vector<std::string> names;
  for (int year = 1981; year <= 1995; ++year) names.push_back("HarvSim(" + std::to_string(year) + ").DAY");
  for (const char* suffix : {"(FULL).DAT", "(1981-1995).MON", "(1981-1995).YER"})
    names.push_back(std::string("HarvSim") + suffix);
  return names;
}

// ---- The child: the program's own start-up, then for each step "case[:tank]" Open, an edit
// of the basic tank when one is given, and Execute on screen 2 (which saves, then runs).
TEST(ResultRegistryChild, SaveThenRun) {
  const char* root = std::getenv(kTreeVar);
  const char* steps = std::getenv(kStepsVar);
  if (!root || !steps) GTEST_SKIP() << "run by ResultRegistry.KillsAtEveryStep...";
  const std::optional<std::string> inside = platform::ToInsidePath(root);
  ASSERT_TRUE(inside);
  fw::ExecutablePath = *inside + "harvsim";
  testsupport::FakeUi ui;  // every question answered with its first button (yes)
  auto main = std::make_unique<app::THARVForm>();
  ASSERT_FALSE(main->StartupFailed());
  main->show();
  std::stringstream list(steps);
  for (std::string step; std::getline(list, step, ',');) {
    const size_t colon = step.find(':');
    const std::string name = step.substr(0, colon);
    std::string path = *inside + platform::J(name);
    for (char& c : path)
      if (c == '/') c = '\\';  // '/' is never a trail byte
    main->FileDialog = [&](bool, const std::string&, const std::string&) { return std::optional<std::string>(path); };
    main->ACT_OpenAsExecute();
    ASSERT_EQ(app::CalcFilePath, path);
    if (colon != std::string::npos) {
      const float tank = std::stof(step.substr(colon + 1));
      const float factors[8] = {0.25f, 0.5f, 1, 1.5f, 2, 3, 4, 5};
      fw::ResetRecordKind("VV8");
      for (int i = 1; i <= 8; ++i) fw::RecVV8.V[i] = tank * factors[i - 1];
      ASSERT_TRUE(fw::WriteRecVV8(fw::CalcData, 3100, "11111111"));
      fw::DataState.Modified = 1;
    }
    app::InputComplete = true;
    main->ACT_CRTExecute(2);
    auto* screen2 = qobject_cast<app::THARV2Form*>(main->ScreenForm(2));
    ASSERT_NE(screen2, nullptr);
    screen2->Sim().PauseEachYear = false;
    screen2->BBTN1->click();
  }
  main.reset();
  apptest::FlushDeletes();
}

// ---- The parent

class ResultRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    tree_.PlaceSyntheticWeather(kSampleStation);  // the second station where the sample's lies
    tree_.CopySample(kCaseA);
    tree_.CopySample(kCaseB);
    // Case B calculated with a tank of its own, then case A: each one's results are kept as
    // those its contents give; the folder then holds A's results.
    ASSERT_EQ(RunChild(std::string(kCaseB) + ":3000"), 0);
    Remember();
    ASSERT_EQ(RunChild(kCaseA), 0);
    Remember();
    pristine_ = fs::path(tree_.Native("")) / "pristine";
    fs::copy(HvsFolder(), pristine_, fs::copy_options::recursive);
    // Case A edited (tank 5000) and calculated: its results as the edited contents give them.
    ASSERT_EQ(RunChild(std::string(kCaseA) + ":5000"), 0);
    Remember();
    ASSERT_EQ(setOf_.size(), 3u);
  }

  fs::path HvsFolder() const { return fs::u8path(tree_.Native("CAL/HVS")); }
  void Restore() {
    fs::remove_all(HvsFolder());
    fs::copy(pristine_, HvsFolder(), fs::copy_options::recursive);
  }

  // Runs the child's steps on the tree; with `call`, under strace, which kills the child as it
  // enters its n-th call of `call`. Returns the exit status, or 128 + the signal that ended it.
  int RunChild(const std::string& call, int n, const std::string& steps) {
    std::string command = std::string(kTreeVar) + "='" + tree_.Native("") + "' " + kStepsVar + "='" + steps + "' ";
    if (!call.empty())
      command += "strace -f -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
                 ":signal=KILL:when=" + std::to_string(n) + " ";
    command += "/proc/" + std::to_string(::getpid()) + "/exe --gtest_filter=ResultRegistryChild.SaveThenRun >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status == -1) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
  }
  int RunChild(const std::string& steps) { return RunChild("", 0, steps); }

  // A case's contents without the header line (which holds the time of the save).
  std::string Contents(const char* name) const {
    const std::string bytes = NativeBytes(fs::u8path(tree_.Native(name)));
    const size_t end = bytes.find('\n');
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
  }

  // The bytes of the result set now in the folder.
  std::string ResultSet() const {
    std::string set;
    for (const std::string& name : ResultNames())
      set += name + "\n" + NativeBytes(fs::u8path(tree_.Native(kResults + name))) + "\n";
    return set;
  }

  // The registered case's contents give the result set now in the folder.
  void Remember() {
    for (const char* name : {kCaseA, kCaseB}) {
      if (!fw::LookupResultName(tree_.Path(name))) continue;
      setOf_[Contents(name)] = ResultSet();
      return;
    }
    FAIL() << "no case registered";
  }

  // Either case shows its own results or none.
  void ExpectEachCaseShowsItsOwnResultsOrNone(const std::string& when) {
    for (const char* name : {kCaseA, kCaseB}) {
      SCOPED_TRACE(when + ", " + name);
      if (!fw::LookupResultName(tree_.Path(name))) continue;
      auto it = setOf_.find(Contents(name));
      ASSERT_NE(it, setOf_.end()) << "registered with contents that were never calculated";
      EXPECT_TRUE(ResultSet() == it->second) << "registered over results that are not its own";
    }
  }

  testsupport::FakeUi ui_;
  apptest::InstalledTree tree_;
  fs::path pristine_;
  std::map<std::string, std::string> setOf_;  // case contents -> result set
};

// A edited and calculated, then B calculated.
std::string Sequence() { return std::string(kCaseA) + ":5000," + kCaseB; }

TEST_F(ResultRegistry, KillsAtEveryStepOfSaveThenRunLeaveEachCaseItsOwnResultsOrNone) {
  int kills = 0;
  for (const char* call : {"rename", "renameat", "renameat2", "unlink", "unlinkat"}) {
    for (int n = 1;; ++n) {
      Restore();
      const int status = RunChild(call, n, Sequence());
      const std::string when = std::string("killed at ") + call + " #" + std::to_string(n);
      if (status == 0) break;  // the sequence makes fewer such calls
      ASSERT_EQ(status, 128 + SIGKILL) << when;
      ++kills;
      ExpectEachCaseShowsItsOwnResultsOrNone(when);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GE(kills, 40);  // each rename and removal of two saves and two runs
}

TEST_F(ResultRegistry, AReadOnlyRegistryStopsTheSavesAndTheRuns) {
  Restore();
  const std::string a = Contents(kCaseA);
  const std::string registry = tree_.Path(std::string(kResults) + "FILE_NEM.DAT");
  ASSERT_TRUE(platform::SetReadOnly(registry, true));
  EXPECT_EQ(RunChild(Sequence()), 0);
  ExpectEachCaseShowsItsOwnResultsOrNone("read-only registry");
  EXPECT_EQ(Contents(kCaseA), a);  // the edit was not saved
  EXPECT_TRUE(fw::LookupResultName(tree_.Path(kCaseA)));
  ASSERT_TRUE(platform::SetReadOnly(registry, false));
}

}  // namespace
