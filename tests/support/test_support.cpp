/*
 * Shared helpers for the tests. FakeUi replaces message boxes and the event pump while it lives,
 * and TempFolder gives each use a fresh folder that is removed on destruction. RunAsOrdinaryUser
 * runs a check under a non-root id. ConvertWithReader copies metafiles into a batch folder and
 * finds the reader's PNG pictures of them: it either converts at once, or, when a shared batch is
 * named, works in a collecting pass followed by a checking pass. Small wrappers give the CP932
 * test characters, folders that the environment can override, and a command's output.
 */
#include "support/test_support.h"
#include "support/sjis_names.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/cp932.h"
#include "platform/path.h"

namespace testsupport {

// Keeps whatever InstallUi returns, and the destructor installs that again, so the user interface
// in place before this fake comes back when it goes.
FakeUi::FakeUi() { previous_ = platform::InstallUi(this); }

FakeUi::~FakeUi() { platform::InstallUi(previous_); }

platform::ModalResult FakeUi::ShowMessageBox(const std::string& text, const std::string& caption,
                                             platform::DialogKind kind, platform::DialogButtons buttons) {
  // Every box is recorded before any answer is chosen, so a test sees the text, kind, buttons and
  // caption even of boxes answered by default.
  shown.push_back({text, kind, buttons, caption});
  if (onShow) onShow(text);
  // Queued answers are used in order, one per box. Once the queue is empty, each box gets the
  // answer for its first button.
  if (!answers.empty()) {
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  return platform::FirstButtonAnswer(buttons);
}

void FakeUi::ProcessEvents(platform::PumpScope scope) {
  ++processEventsCalls;
  // Each pump advances the fake clock by stepMs, whatever the scope, so code that waits on elapsed
  // time finishes after a known number of pumps.
  nowMs += stepMs;
  if (scope == platform::PumpScope::WithUserInput) {
    ++inputPumps;
    // Only a pump that admits user input runs the queued input. The loop checks for emptiness
    // again after each input, so input that queues more input is also run in the same pump.
    while (!queuedInput.empty()) {
      std::function<void()> input = std::move(queuedInput.front());
      queuedInput.pop_front();
      input();
    }
  }
  if (onPump) onPump(scope);
}

TempFolder::TempFolder() {
  // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "harvsim-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  // If mkdtemp fails, the unmodified pattern is kept as the path. The trailing '/' lets callers
  // append names directly.
  native_ = std::string(made ? made : pattern.c_str()) + "/";
  // The inside path is empty when ToInsidePath has no value for the folder.
  inside_ = platform::ToInsidePath(native_).value_or("");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload is used so that removal never throws from a destructor. A folder
  // already gone or half-removed is simply left.
  std::filesystem::remove_all(native_, ec);
}

std::string TempFolder::Path(const std::string& relativeUtf8) const {
  // The name passes through platform::J first, and only then are separators turned into
  // backslashes, so "a/b.DAT" becomes inside_ + "a\\b.DAT".
  std::string rel = platform::J(relativeUtf8);
  for (char& c : rel)
    if (c == '/') c = '\\';
  return inside_ + rel;
}

int RunAsOrdinaryUser(const std::function<int()>& check) {
  // A check run by a non-root user runs in this process and returns its own result.
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group is set before the user, because after setuid gives up root, setgid would no longer
    // be permitted. Exit code 255 marks a failed switch.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    ::_exit(check());
  }
  int status = 0;
  // A failed wait, an abnormal end or exit code 255 all give -1, so a check that itself returns
  // 255 also reads as -1.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// The shell's command -v exits with 0 only when soffice is found on PATH.
bool HaveLibreOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

namespace {

std::optional<std::string> NativeFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file gives nullopt, so it is told apart from an empty file, which gives an empty
  // string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The batch's own name of a check's metafile: the test's name keeps the checks' files apart.
std::string InBatch(const std::string& check, const std::string& name) { return check + "--" + name; }

// A collecting pass has checked nothing: it reports itself skipped, so that it never counts as
// a passed check.
void ReportCollected() { GTEST_SKIP() << "metafiles collected for the reader's batch; checked in the next pass"; }

}  // namespace

std::string ReaderPictures::Png(const std::string& name) const {
  // The picture's name is the batch name of the metafile with its extension replaced, for example
  // "Suite.Test--A.EMF" becomes "out/Suite.Test--A.png".
  return batch_ + "out/" + std::filesystem::path(InBatch(check_, name)).stem().string() + ".png";
}

ReaderPictures ConvertWithReader(const std::string& folder, const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  ReaderPictures pictures;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test, the literal "check" names the files.
  pictures.check_ = test ? std::string(test->test_suite_name()) + "." + test->name() : "check";
  const char* batch = std::getenv("HARVSIM_READER_BATCH");
  // An empty HARVSIM_READER_BATCH counts as unset, and the helper then uses its own temporary
  // folder, which the returned pictures keep alive through own_.
  const bool shared = batch && *batch;
  if (shared) {
    pictures.batch_ = std::string(batch) + "/";
  } else {
    pictures.own_ = std::make_shared<TempFolder>();
    pictures.batch_ = pictures.own_->native();
  }
  // Collecting applies only with a shared batch. Any value of HARVSIM_READER_COLLECT, even an
  // empty one, turns it on.
  const bool collecting = shared && std::getenv("HARVSIM_READER_COLLECT");
  std::error_code ec;
  fs::create_directories(pictures.batch_ + "in", ec);
  for (const std::string& name : names) {
    const std::string ours = folder + name, theirs = pictures.batch_ + "in/" + InBatch(pictures.check_, name);
    // In the checking pass nothing is copied: the batch's copy from the collecting pass must match
    // this run's file byte for byte, or its picture would not be of this metafile.
    if (shared && !collecting) {
      // The picture is of the batch's copy: it must be this very metafile.
      const std::optional<std::string> a = NativeFileBytes(ours), b = NativeFileBytes(theirs);
      if (!b) {
        pictures.error_ = "the batch holds no " + name + ": its collecting pass did not run";
        return pictures;
      }
      if (a != b) {
        pictures.error_ = name + " is not the metafile the batch converted";
        return pictures;
      }
    } else if (!fs::copy_file(ours, theirs, fs::copy_options::overwrite_existing, ec)) {
      pictures.error_ = "cannot copy " + ours + " into the batch: " + ec.message();
      return pictures;
    }
  }
  // A collecting pass stops here with no pictures, after marking the test skipped.
  if (collecting) {
    pictures.collecting_ = true;
    ReportCollected();
    return pictures;
  }
  // Only a private folder is converted here. A shared batch is expected to have been converted
  // between the two passes.
  if (!shared) {
    const std::string cmd = "'" + SourceDir() + "/tests/support/reader_batch.sh' convert '" + pictures.batch_ + "'" +
                            " >/dev/null 2>&1";
    // Any non-zero status from the script counts as failure, and its output is discarded.
    if (std::system(cmd.c_str()) != 0) {
      pictures.error_ = "the reader's conversion failed";
      return pictures;
    }
  }
  for (const std::string& name : names) {
    // Every requested name must have its PNG, or error_ names the first one missing.
    if (!fs::exists(pictures.Png(name))) {
      pictures.error_ = "the reader made no picture of " + name;
      return pictures;
    }
  }
  return pictures;
}

std::string S(const std::string& utf8) { return platform::J(utf8); }

std::vector<std::string> AsciiTrailCharacters() {
  std::vector<std::string> out;
  // Lead bytes run over 0x81-0x9F and 0xE0-0xFC, and trail bytes over 0x40-0x7E, the ASCII part of
  // the trail range.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0x7E; ++trail) {
      const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
      // Only characters that survive a round trip through UTF-8 unchanged are kept, so each one
      // can be written in UTF-8 test sources.
      const std::optional<std::string> back = platform::Utf8ToCp932(platform::Cp932ToUtf8(ch));
      if (back && *back == ch) out.push_back(ch);
    }
  }
  return out;
}

std::vector<std::string> NamesOf(const std::vector<std::string>& characters, size_t perName) {
  std::vector<std::string> names;
  // Names are taken in order, perName characters each, and the last name holds the remainder. For
  // example, 5 characters with perName 2 give names of 2, 2 and 1 characters.
  for (size_t i = 0; i < characters.size(); i += perName) {
    std::string name;
    for (size_t k = i; k < characters.size() && k < i + perName; ++k) name += characters[k];
    names.push_back(name);
  }
  return names;
}
std::string U(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

namespace {
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // An empty environment value is treated as unset, and the compile-time default is used instead.
  return (v && *v) ? v : fallback;
}
}  // namespace

std::string SourceDir() { return Env("HARVSIM_SOURCE_DIR", HARVSIM_SOURCE_DIR_DEFAULT); }
std::string BinDir() { return Env("HARVSIM_BIN_DIR", HARVSIM_BIN_DIR_DEFAULT); }
std::string WeatherDir() { return Env("HARVSIM_WEATHER_DIR", HARVSIM_WEATHER_DIR_DEFAULT); }

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace testsupport
