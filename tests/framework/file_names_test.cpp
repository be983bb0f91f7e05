/*
 * Exercises the framework's file-name helpers against a temporary folder and a fake user
 * interface. It covers splitting and abbreviating paths, validating and masking names, listing,
 * deleting and creating files and folders, and the registry of result names. Each test runs in
 * FileNamesTest: SetUp points the shared base drive, base folder and data folder at the temp
 * folder and clears the hooks, and TearDown puts those globals back so no test leaks into the
 * next. Assertions read the globals the helpers write, such as FilePath, FileDir, TableBuffer,
 * DialogYes and DialogCancel, along with the dialogs captured in ui.shown. Scripted answers in
 * ui.answers and ScriptedAsk play the user's part.
 */
#include "framework/file_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "framework/fake_status_bar.h"
#include "framework/folders.h"
#include "framework/input_state.h"
#include "framework/messages.h"
#include "framework/table_file.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "support/sjis_names.h"
#include "support/test_support.h"

namespace {

using platform::DialogKind;
using platform::ModalResult;
using testsupport::S;
using testsupport::U;

// The fixture owns the temp folder and the fake UI, so every dialog a helper opens during a test
// lands in ui.shown and takes its answer from ui.answers.
class FileNamesTest : public testing::Test {
 protected:
  // Fills saved_ in the order BaseDrive, BaseFolder, DatDir, ResultDir; TearDown restores them by
  // these indices. BaseFolder drops the first two characters of temp.inside(), so BaseDrive plus
  // BaseFolder rebuilds that folder and the "C:..." stored form expands into the temp folder.
  void SetUp() override {
    saved_ = {fw::BaseDrive, fw::BaseFolder, fw::DatDir, fw::ResultDir};
    fw::BaseDrive = "C:";
    fw::BaseFolder = temp.inside().substr(2);
    fw::DatDir = temp.inside();  // no error table: notes use the unregistered-error text
    fw::ResultDir.clear();
    ui.stepMs = 1000;  // error notes end after a few fake rounds
    // Both hooks start empty, so a test sees the no-input-dialog path unless it installs
    // ScriptedAsk or a commit counter itself.
    fw::AskTextHook = nullptr;
    fw::CommitActiveEditHook = nullptr;
  }
  // Restores the globals in the same order SetUp saved them. It also resets Input, since one test
  // switches InputMode on and would otherwise change later tests.
  void TearDown() override {
    fw::BaseDrive = saved_[0];
    fw::BaseFolder = saved_[1];
    fw::DatDir = saved_[2];
    fw::ResultDir = saved_[3];
    fw::AskTextHook = nullptr;
    fw::CommitActiveEditHook = nullptr;
    fw::Input = fw::InputControlState{};
  }
  // Writes a file below the temp folder, making its folders first, and returns the full path.
  // Because SplitAndMake calls SplitFileName, every Touch also overwrites the current-file globals
  // (FilePath, FileDir, FileNameExt and the rest).
  std::string Touch(const std::string& relUtf8, const std::string& bytes = "x\r\n") {
    const std::string p = temp.Path(relUtf8);
    SplitAndMake(p);
    EXPECT_TRUE(platform::WriteFileBytesAtomic(p, bytes));
    return p;
  }
  // SplitFileName must come first: MakeFolders reads the FileDir global that it sets.
  static void SplitAndMake(const std::string& path) {
    fw::SplitFileName(path);
    platform::MakeFolders(fw::FileDir);
  }
  // FileNames is one-based: slot 0 is skipped and FileNamesCount entries from index 1 are copied.
  // With a count of 3, for example, indices 1 to 3 come back.
  std::vector<std::string> Listed() const {
    const auto& t = fw::TableBuffer;
    return std::vector<std::string>(t.FileNames.begin() + 1, t.FileNames.begin() + 1 + t.FileNamesCount);
  }
  // Returns an empty string for an index past the end, so a find on a dialog that never appeared
  // fails the expectation instead of reading out of range.
  std::string ShownText(size_t i) const { return i < ui.shown.size() ? U(ui.shown[i].text) : std::string(); }

  testsupport::TempFolder temp;
  testsupport::FakeUi ui;
  // The four globals SetUp replaces, kept so TearDown can restore them.
  std::vector<std::string> saved_;
};

TEST_F(FileNamesTest, SplitFileNameSetsTheCurrentFileParts) {
  // The extension comes from the last dot and is upper-cased, while the base name stops at the
  // first dot ("B", not "B.c"). FileDir keeps its case, but FileDirNoDrive is upper-cased.
  fw::SplitFileName("C:\\Work\\sub\\B.c.txt");
  EXPECT_EQ(fw::FilePath, "C:\\Work\\sub\\B.c.txt");
  EXPECT_EQ(fw::FileDrive, "C:");
  EXPECT_EQ(fw::FileDir, "C:\\Work\\sub\\");
  EXPECT_EQ(fw::FileDirNoDrive, "\\WORK\\SUB\\");
  EXPECT_EQ(fw::FileNameExt, "B.c.txt");
  EXPECT_EQ(fw::FileExt, ".TXT");
  EXPECT_EQ(fw::FileBaseName, "B");

  // 表 is 0x95 0x5C: its trail byte is no separator, in the folder or in the name.
  fw::SplitFileName("C:\\" + S("表") + "\\X");
  EXPECT_EQ(fw::FileDir, "C:\\" + S("表") + "\\");
  EXPECT_EQ(fw::FileNameExt, "X");
  EXPECT_EQ(fw::FileBaseName, "X");
  EXPECT_EQ(fw::FileExt, "");
  fw::SplitFileName("C:\\D\\" + S("表.HVS"));
  EXPECT_EQ(fw::FileDir, "C:\\D\\");
  EXPECT_EQ(fw::FileBaseName, S("表"));

  // "..." stands for the base folder.
  fw::SplitFileName("C:...CAL\\A.HVS");
  // The "..." after the drive expands to the base folder, which SetUp made equal to the temp
  // folder.
  EXPECT_EQ(fw::FileDir, temp.inside() + "CAL\\");

  // An empty path clears the parts instead of keeping those of the previous call.
  fw::SplitFileName("");
  EXPECT_EQ(fw::FileDir, "");
  EXPECT_EQ(fw::FileNameExt, "");
  EXPECT_EQ(fw::FileBaseName, "");
}

TEST_F(FileNamesTest, StoredFormRoundTrips) {
  // The stored form swaps the base-folder prefix for "C:..." and the folder named like the file's
  // base name for a placeholder. NormalizePath reverses both and leaves FileBaseName set for the
  // check that follows.
  const std::string full = temp.inside() + "CAL\\HVS\\" + S("雨水") + "\\" + S("雨水.HVS");
  const std::string stored = "C:...CAL\\HVS\\" + S("･･･") + "\\" + S("雨水.HVS");
  EXPECT_EQ(fw::AbbreviatePath(full), stored);
  EXPECT_EQ(fw::NormalizePath(stored), full);
  EXPECT_EQ(fw::FileBaseName, S("雨水"));
  // Outside the base folder only the same-name folder is shortened.
  EXPECT_EQ(fw::AbbreviatePath("C:\\x\\CASE\\CASE.HVS"), "C:\\x\\" + S("･･･") + "\\CASE.HVS");
  // ShortenPath only swaps a folder whose name equals the file's base name; "CASE" differs from
  // "OTHER", so the path comes back unchanged.
  EXPECT_EQ(fw::ShortenPath("C:\\x\\CASE\\OTHER.HVS"), "C:\\x\\CASE\\OTHER.HVS");
  EXPECT_EQ(fw::ShortenPath("\\x\\CASE\\CASE.HVS"), "\\x\\CASE\\CASE.HVS");  // no drive: unchanged
}

TEST_F(FileNamesTest, PathDelimiters) {
  EXPECT_EQ(fw::IncludePathDelimiter("C:\\A"), "C:\\A\\");
  EXPECT_EQ(fw::IncludePathDelimiter("C:\\A\\"), "C:\\A\\");
  EXPECT_EQ(fw::IncludePathDelimiter("C:\\" + S("表")), "C:\\" + S("表") + "\\");  // trail 0x5C is no delimiter
  // With no drive in front, no delimiter is added.
  EXPECT_EQ(fw::IncludePathDelimiter("A"), "A");                                    // no drive: unchanged
  EXPECT_EQ(fw::ExcludePathDelimiter("C:\\A\\"), "C:\\A");
  EXPECT_EQ(fw::ExcludePathDelimiter("C:\\" + S("表")), "C:\\" + S("表"));
  // The filter keeps the extension's original case (".hvs"), and a name without an extension gets
  // the all-files filter.
  EXPECT_EQ(fw::OpenDialogFilter("C:\\A\\B.hvs"), S("現在の拡張子(*.hvs)|*.hvs|"));
  EXPECT_EQ(fw::OpenDialogFilter("C:\\A\\B"), S("全てのファイル(*.*)|*.*|"));
}

TEST_F(FileNamesTest, FileSplitAllKeepsEightLevels) {
  std::array<std::string, 9> levels;
  int count = 0;
  std::string ext, base, drive;
  // levels[0] holds the drive and levels[1..count] the folder names. For "C:\A\B\C.TXT" the count
  // is 2, levels[1] is "A" and levels[2] is "B". No dialog appears at this depth.
  fw::FileSplit_All("C:\\A\\B\\C.TXT", levels, count, ext, base, drive);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(levels[0], "C:");
  EXPECT_EQ(levels[2], "B");
  EXPECT_EQ(ext, ".TXT");
  EXPECT_EQ(base, "C");
  EXPECT_TRUE(ui.shown.empty());

  // Nine folder levels are cut to eight: count is 8, levels[8] is "8", and exactly one dialog
  // reports the depth.
  fw::FileSplit_All("C:\\1\\2\\3\\4\\5\\6\\7\\8\\9\\F.TXT", levels, count, ext, base, drive);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(levels[8], "8");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ShownText(0).find("８階層以上"), std::string::npos);
}

// Each invalid path opens exactly one warning whose text names the faulty part: the name, a
// folder, the extension, or the whole name for an empty level, a second dot or a drive with no
// backslash.
TEST_F(FileNamesTest, IsValidFileNameNamesTheFaultyItem) {
  struct Case {
    std::string path;
    bool valid;
    const char* message;  // part of the warning
  };
  const std::vector<Case> cases = {
      {"C:\\A\\B.HVS", true, ""},
      {"B.HVS", true, ""},  // gets "C:\" in front
      {"C:\\A\\B;X.HVS", false, "名前部分の中に不正な文字<*?\"<>|;/.:>"},
      {"C:\\A*\\B.HVS", false, "ディレクトリ名の中に不正な文字"},
      {"C:\\A\\B.H?S", false, "拡張子名の中に不正な文字<*?\"<>|;/:>"},
      {"C:\\A\\\\B.HVS", false, "ファイル名が正しくありません。"},
      {"C:\\A\\B.C.HVS", false, "ファイル名が正しくありません。"},
      {"C:B.HVS", false, "ファイル名が正しくありません。"},
  };
  // Clearing before each case makes the dialog count cover only this path.
  for (const Case& c : cases) {
    ui.shown.clear();
    EXPECT_EQ(fw::IsValidFileName(c.path, true), c.valid) << c.path;
    if (c.valid) {
      EXPECT_TRUE(ui.shown.empty()) << c.path;
    } else {
      ASSERT_EQ(ui.shown.size(), 1u) << c.path;
      EXPECT_NE(ShownText(0).find(c.message), std::string::npos) << c.path << " -> " << ShownText(0);
      EXPECT_EQ(ui.shown[0].kind, DialogKind::Warning);
    }
  }
  ui.shown.clear();
  // With false as the second argument, the same fault returns false without any dialog.
  EXPECT_FALSE(fw::IsValidFileName("C:\\A\\B;X.HVS", false));
  EXPECT_TRUE(ui.shown.empty());
}

// The modes tested: 0 stays silent, 1 reports on the status bar using the stored form of the path,
// and 2 opens an information dialog with the full path.
TEST_F(FileNamesTest, FileCheckModes) {
  testsupport::StatusBarScope status;
  const std::string there = Touch("CAL/A.HVS");
  EXPECT_TRUE(fw::FileCheck(there, 1));
  EXPECT_TRUE(fw::FileCheck("C:...CAL\\A.HVS", 1));  // stored form is expanded first
  // "rf-anything" is accepted in mode 1 even though the test creates no such file.
  EXPECT_TRUE(fw::FileCheck("rf-anything", 1));
  EXPECT_TRUE(status.bar.panel0History.empty());

  const std::string missing = temp.Path("CAL/B.HVS");
  EXPECT_FALSE(fw::FileCheck(missing, 0));
  EXPECT_FALSE(fw::FileCheck(temp.inside() + S("なし.???"), 1));  // the placeholder: silent
  // An empty path fails without a message even in mode 2.
  EXPECT_FALSE(fw::FileCheck("", 2));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_TRUE(status.bar.panel0History.empty());

  EXPECT_FALSE(fw::FileCheck(missing, 1));
  EXPECT_TRUE(status.bar.Showed("<C:...CAL\\B.HVS" + S(">が見つかりません。(ﾌｧｲﾙﾁｪｯｸ)")));
  EXPECT_FALSE(fw::FileCheck(missing, 2));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "<" + missing + ">\r\r" + S("ファイルがみつかりません。"));
  EXPECT_EQ(ui.shown[0].kind, DialogKind::Information);
}

TEST_F(FileNamesTest, KindsSizesAndTextFiles) {
  // "line\r\nnext" is 4 + 2 + 4 = 10 bytes, the size FileSizeChecked must return.
  const std::string plain = Touch("a.dat", "line\r\nnext");
  const std::string binary = Touch("b.dat", std::string("\x01\x02\n\x03", 4));
  const std::string noExt = Touch("README", "");
  // A name starting with a dot is the hidden file.
  const std::string hidden = Touch(".h.dat");
  const std::string locked = Touch("r.dat");
  ASSERT_TRUE(platform::SetReadOnly(locked, true));

  EXPECT_EQ(fw::FileKindText(""), "NoFile");
  EXPECT_EQ(fw::FileKindText(temp.Path("none.dat")), "NoFile");
  EXPECT_EQ(fw::FileKindText(temp.inside()), "Directory");
  EXPECT_EQ(fw::FileKindText(hidden), "Hidden");
  EXPECT_EQ(fw::FileKindText(locked), "ReadOnly");
  EXPECT_EQ(fw::FileKindText(plain), "Archive");

  // FileSizeChecked also splits the path, which the FileNameExt check after it relies on.
  EXPECT_EQ(fw::FileSizeChecked(plain, false), 10);
  EXPECT_EQ(fw::FileNameExt, "a.dat");
  // The hidden file holds three bytes but reports 0, the same as a missing file.
  EXPECT_EQ(fw::FileSizeChecked(hidden, false), 0);
  EXPECT_EQ(fw::FileSizeChecked(temp.Path("none.dat"), false), 0);

  EXPECT_TRUE(fw::IsTextFile(plain));
  EXPECT_FALSE(fw::IsTextFile(binary));
  // An empty file without an extension counts as text.
  EXPECT_TRUE(fw::IsTextFile(noExt));  // no extension counts as text
  // The test creates neither of these two paths, yet both count as text.
  EXPECT_TRUE(fw::IsTextFile("C:\\x\\NOTES.txt"));
  EXPECT_TRUE(fw::IsTextFile(S("C:\\x\\(新規).HVS")));

  int64_t when = -1;
  std::string text;
  EXPECT_TRUE(fw::FileDateText(plain, when, text));
  EXPECT_GT(when, 0);
  // The date text is exactly 19 characters. A missing file returns false, sets the time to 0 and
  // empties the text.
  EXPECT_EQ(text.size(), 19u);
  EXPECT_FALSE(fw::FileDateText(temp.Path("none.dat"), when, text));
  EXPECT_EQ(when, 0);
  EXPECT_EQ(text, "");
}

// ASCII letters match in either case, "*." matches only names with no extension, and "*.hvs" is
// checked against the last extension, so "a.hvs.bak" fails. A "?" takes one whole double-byte
// character.
TEST_F(FileNamesTest, MatchesMaskFollowsWindowsRules) {
  struct Case {
    const char* name;  // UTF-8
    const char* mask;
    bool match;
  };
  const std::vector<Case> cases = {
      {"README", "*.*", true},
      {"README", "*.", true},
      {"a.txt", "*.", false},
      {"a.HVS", "*.hvs", true},
      {"a.hvs.bak", "*.hvs", false},
      {"HarvSim(1981).DAY", "*HARVSIM*.*", true},
      {"FILE_NEM.DAT", "*HarvSim*.*", false},
      {"ＡＢ.txt", "??.TXT", true},  // a double-byte character is one character
      {"ＡＢ.txt", "?.TXT", false},
      {"＜RESULT＞", "＜result＞", true},
      {"ａ.txt", "Ａ.txt", false},  // full-width letters keep their case
  };
  for (const Case& c : cases) EXPECT_EQ(fw::MatchesMask(S(c.name), S(c.mask)), c.match) << c.name << " " << c.mask;
}

TEST_F(FileNamesTest, ListFilesWithWildcardsAndShiftJisNames) {
  for (const char* name : {"b.hvs", "A.HVS", "c.txt", "表.HVS", ".hidden.HVS", "README"}) Touch(name);
  Touch("＜RESULT＞/HarvSim(1981).DAY");
  Touch("＜RESULT＞/HarvSim(FULL).DAT");
  Touch("＜RESULT＞/FILE_NEM.DAT");

  // With an extension as the third argument, the match ignores case. The result comes sorted with
  // "A" before "b", and hidden files are left out.
  fw::ListFiles(temp.inside(), "*", ".HVS");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.HVS", "b.hvs", S("表.HVS")}));
  EXPECT_EQ(fw::TableBuffer.FileNamesLongest, 40);

  fw::ListFiles(temp.inside(), "?.x", ".HVS");  // the name counts up to its first "."
  EXPECT_EQ(Listed().size(), 3u);

  // The third argument can also be a mask. FILE_NEM.DAT does not start with "HarvSim", so only the
  // two result files are listed.
  fw::ListFiles(temp.inside() + fw::ResultFolderName(), "*", "HarvSim*.*");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"HarvSim(1981).DAY", "HarvSim(FULL).DAT"}));

  fw::ListFiles(temp.inside(), "*", "*.*");  // folders and hidden files are not listed
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.HVS", "b.hvs", "c.txt", "README", S("表.HVS")}));

  // A missing folder lists nothing and resets the count to 0.
  fw::ListFiles(temp.Path("missing"), "*", "*.*");
  EXPECT_EQ(fw::TableBuffer.FileNamesCount, 0);
}

TEST_F(FileNamesTest, DeleteFilesConfirmAsksForEachFile) {
  const std::string a = Touch("d/a.tmp"), b = Touch("d/b.tmp"), c = Touch("d/c.tmp"), keep = Touch("d/k.dat");
  // The answers are used one per file, in the order a, b, c. Only the three .tmp files are asked
  // about, and k.dat is never offered.
  ui.answers = {ModalResult::Cancel, ModalResult::Yes, ModalResult::No};
  fw::DeleteFilesConfirm(temp.Path("d"), ".tmp", true);
  EXPECT_EQ(ui.shown.size(), 3u);
  EXPECT_TRUE(platform::FileExists(a));  // Cancel skips the file like No, and the next is still asked
  EXPECT_FALSE(platform::FileExists(b));
  EXPECT_TRUE(platform::FileExists(c));
  EXPECT_TRUE(platform::FileExists(keep));

  ui.answers = {ModalResult::No};
  // Answering No sets DialogCancel and keeps the file. Passing false deletes without asking and
  // clears DialogCancel.
  fw::DeleteFileConfirm(a, true);
  EXPECT_TRUE(fw::DialogCancel);
  EXPECT_TRUE(platform::FileExists(a));
  fw::DeleteFileConfirm(a, false);
  EXPECT_FALSE(fw::DialogCancel);
  EXPECT_FALSE(platform::FileExists(a));
  fw::DeleteFileConfirm(temp.Path("d/*.tmp"), false);  // masks are never deleted
  EXPECT_TRUE(platform::FileExists(c));
}

TEST_F(FileNamesTest, CreateFolderConfirm) {
  const std::string deep = temp.Path("n1/n2/n3") + "\\";
  // A No leaves the folder unmade and sets DialogCancel. Once the script is empty the fake answers
  // Yes, so the next call creates all three levels.
  ui.answers = {ModalResult::No};
  EXPECT_FALSE(fw::CreateFolderConfirm(deep, true));
  EXPECT_TRUE(fw::DialogCancel);
  EXPECT_FALSE(platform::FolderExists(deep));

  EXPECT_TRUE(fw::CreateFolderConfirm(deep, true));
  EXPECT_FALSE(fw::DialogCancel);
  EXPECT_TRUE(platform::FolderExists(deep));
  EXPECT_TRUE(fw::DirCheck(deep, false));
  EXPECT_FALSE(fw::DirCheck(temp.Path("none"), false));
  // Only the "C:" drive exists in the fake platform, so "D:\" fails.
  EXPECT_FALSE(fw::DirCheck("D:\\", false));  // only "C:" has a medium
  // The drive letter is accepted in lower case. A path without a drive is not ready.
  EXPECT_TRUE(fw::IsDiskReady("c:\\"));
  EXPECT_FALSE(fw::IsDiskReady("\\x"));
}

TEST_F(FileNamesTest, CheckSaveFolder) {
  // The required folder is given without a drive and relative to the base folder. An empty
  // requirement accepts any location.
  EXPECT_TRUE(fw::CheckSaveFolder(temp.Path("CAL/HVS/A.HVS"), "\\CAL\\HVS\\"));
  EXPECT_TRUE(fw::CheckSaveFolder("C:\\elsewhere\\A.HVS", ""));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(fw::CheckSaveFolder("C:\\elsewhere\\A.HVS", "\\CAL\\HVS\\"));
  ASSERT_EQ(ui.shown.size(), 1u);
  // The refusal lists the required folder (the base folder plus CAL\HVS\) before the folder the
  // file would be saved in.
  EXPECT_EQ(ui.shown[0].text, S("指定場所 ： ") + temp.inside() + "CAL\\HVS\\\r\r" + S("保存場所 ： ") +
                                  "C:\\elsewhere\\\r\r" + S("この場所には保存できません。（指定以外）"));
}

TEST_F(FileNamesTest, ConfirmDiscardEditKeepsTheRefusal) {
  // The counter is static because a lambda that captures nothing can be stored in the hook as a
  // plain function.
  static int commits = 0;
  commits = 0;
  fw::CommitActiveEditHook = [] { ++commits; };
  fw::Input.InputMode = true;
  // With false, the active edit is committed once through the hook and the answer is yes, with no
  // dialog.
  EXPECT_TRUE(fw::ConfirmDiscardEdit(false));
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(ui.shown.empty());

  // No gives DialogAnswer 2 and is followed by a hint dialog answered OK. A later Yes adds one
  // dialog and a Cancel adds one with no hint, which brings the total to 2 + 1 + 1 = 4.
  ui.answers = {ModalResult::No, ModalResult::Ok};
  EXPECT_FALSE(fw::ConfirmDiscardEdit(true));  // the hint's OK must not turn "No" into yes
  EXPECT_FALSE(fw::DialogYes);
  EXPECT_EQ(fw::DialogAnswer, 2);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(U(ui.shown[1].text), "一度、現在編集中のデータを保存して下さい。");

  ui.answers = {ModalResult::Yes};
  EXPECT_TRUE(fw::ConfirmDiscardEdit(true));
  ui.answers = {ModalResult::Cancel};
  EXPECT_FALSE(fw::ConfirmDiscardEdit(true));
  EXPECT_EQ(ui.shown.size(), 4u);
}

// The auxiliary input dialog stand-in: answers from a script.
struct ScriptedAsk {
  // The fields are static so that Ask, a plain function reachable through AskTextHook, can read
  // the script and record the prompt. On a refusal, value is left as it was.
  static inline bool accept = true;
  static inline std::string answer;
  static inline std::string lastPrompt;
  static bool Ask(const std::string&, const std::string& prompt, std::string& value) {
    lastPrompt = prompt;
    if (accept) value = answer;
    return accept;
  }
};

TEST_F(FileNamesTest, InputNewFileName) {
  fw::AskTextHook = &ScriptedAsk::Ask;
  struct Case {
    bool accept;
    const char* answer;
    const char* result;
    bool yes;
    size_t dialogs;
  };
  // An empty answer becomes the new-file name. A "." or ":" in the answer opens one warning and
  // keeps the current name. A refused dialog keeps the name with no dialog at all.
  const std::vector<Case> cases = {
      {true, "NEW", "NEW", true, 0},
      {true, "", "(新規)", true, 0},
      {true, "a.b", "OLD", false, 1},  // forbidden character: warning, the current name stays
      {true, "x:y", "OLD", false, 1},
      {false, "NEW", "OLD", false, 0},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    ScriptedAsk::accept = c.accept;
    ScriptedAsk::answer = S(c.answer);
    EXPECT_EQ(U(fw::InputNewFileName("OLD")), c.result) << c.answer;
    EXPECT_EQ(fw::DialogYes, c.yes) << c.answer;
    EXPECT_EQ(ui.shown.size(), c.dialogs) << c.answer;
  }
  EXPECT_EQ(U(ScriptedAsk::lastPrompt), "現在の名前は<OLD>です。（拡張子不要）");
  ui.shown.clear();
  ScriptedAsk::accept = true;
  ScriptedAsk::answer = "a.b";
  fw::InputNewFileName("OLD");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(U(ui.shown[0].text), "入力した文字列 ： a.b\r\r文字列中に不正な文字〔*?\"<>|;/.:〕があります。");

  // Without the input dialog the question offers the proposed name.
  fw::AskTextHook = nullptr;
  // Without AskTextHook a Yes/No question takes the place of text input, and Yes returns the
  // proposed name.
  ui.answers = {ModalResult::Yes};
  EXPECT_EQ(fw::InputNewFileName("OLD"), "OLD");
  EXPECT_TRUE(fw::DialogYes);
}

// Every double-byte character whose trail byte is an ASCII character is an ordinary character
// of a name and of a folder: the name checks accept it, a new name holding it is taken, and a
// file so named is written, listed and read back. A real "|", "*" or "?" stays refused.
TEST_F(FileNamesTest, EveryDoubleByteCharacterPassesTheNameChecks) {
  const std::vector<std::string> characters = testsupport::AsciiTrailCharacters();
  // The lower bound stops an empty or short character list from letting the loop below pass
  // without testing anything.
  ASSERT_GT(characters.size(), 2000u);
  fw::AskTextHook = &ScriptedAsk::Ask;
  ScriptedAsk::accept = true;
  const std::string folder = temp.Path("CAL/");
  platform::MakeFolders(folder);
  std::vector<std::string> written;
  // For each name made from the characters, it checks the name as a file and as a folder, has it
  // accepted as a new name, confirms the save with Yes, and writes the file under the path
  // ConfirmSaveFile stored in FilePath.
  for (const std::string& name : testsupport::NamesOf(characters, 12)) {
    ui.shown.clear();
    EXPECT_TRUE(fw::IsValidFileName(folder + name + ".HVS", true)) << U(name);
    EXPECT_TRUE(fw::IsValidFileName(folder + name + "\\" + name + ".HVS", true)) << U(name);
    ScriptedAsk::answer = name;
    EXPECT_EQ(fw::InputNewFileName("OLD"), name) << U(name);
    EXPECT_TRUE(fw::DialogYes) << U(name);
    ui.answers = {ModalResult::Yes};
    EXPECT_TRUE(fw::ConfirmSaveFile(folder + "CUR.HVS")) << U(name);
    EXPECT_EQ(fw::FilePath, folder + name + ".HVS");
    EXPECT_EQ(ui.shown.size(), 1u) << U(name);  // the save question only
    ASSERT_TRUE(platform::WriteFileBytesAtomic(fw::FilePath, name + "\r\n")) << U(name);
    written.push_back(name + ".HVS");
  }
  fw::ListFiles(folder, "*", ".HVS");
  // Both lists are sorted before comparing, so only the set of names matters here and not the
  // listing order.
  std::vector<std::string> listed = Listed();
  std::sort(listed.begin(), listed.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(listed, written);
  for (const std::string& file : written) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(folder + file, bytes)) << U(file);
    // Each file holds its own name followed by CRLF. The substr drops the four bytes of ".HVS".
    EXPECT_EQ(bytes, file.substr(0, file.size() - 4) + "\r\n");
  }

  for (const char* bad : {"|", "*", "?"}) {
    // An ASCII "|", "*" or "?" placed between double-byte characters is refused in the file name,
    // in a folder, and as a new name.
    const std::string name = S("レポート") + bad + S("掛川");
    ui.shown.clear();
    EXPECT_FALSE(fw::IsValidFileName(folder + name + ".HVS", false)) << bad;
    EXPECT_FALSE(fw::IsValidFileName(folder + name + "\\X.HVS", false)) << bad;
    ScriptedAsk::answer = name;
    EXPECT_EQ(fw::InputNewFileName("OLD"), "OLD") << bad;
    EXPECT_FALSE(fw::DialogYes) << bad;
  }
}

// Folders are Linux folders: dots, blanks and Japanese are ordinary characters in a folder name,
// and the dot rules hold for the file name alone.
TEST_F(FileNamesTest, FolderNamesMayHoldDotsBlanksAndJapanese) {
  struct Case {
    const char* path;
    bool valid;
  };
  const Case cases[] = {
      {"C:\\home\\john.doe\\harv\\CAL\\HVS\\TEST_HVS.HVS", true},
      {"C:\\root\\.local\\share\\harvsim\\CAL\\HVS\\A.HVS", true},
      {"C:\\opt\\harvsim-1.2\\my cases\\日本語.フォルダ\\山田邸.HVS", true},
      {"C:\\a.b.c\\NAME", true},           // a name without extension
      {"C:\\a.b\\X.Y.HVS", false},         // two dots in the file name
      {"C:\\a.b\\.HVS", false},            // a file name beginning with a dot
      {"C:\\a.b\\\\X.HVS", false},         // an empty folder level
      {"C:\\a.b\\c|d\\X.HVS", false},      // a forbidden character of a folder
  };
  // Dots and blanks are accepted in folder levels. In the file name, a second dot, a leading dot
  // or an empty level before it is refused.
  for (const Case& c : cases) EXPECT_EQ(fw::IsValidFileName(S(c.path), false), c.valid) << c.path;

  ui.shown.clear();
  EXPECT_FALSE(fw::IsValidFileName("C:\\a.b\\c|d\\X.HVS", true));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ShownText(0).find("ディレクトリ名の中に不正な文字<*?\"<>|;/:>"), std::string::npos) << ShownText(0);

  // The levels of a dotted folder, and a name without a dot in it.
  std::array<std::string, 9> levels;
  int count = 0;
  std::string ext, base, drive;
  // "C:\john.doe\CAL\NAME" has two folder levels. A name without a dot comes back as the base name
  // with a "*" appended.
  fw::FileSplit_All("C:\\john.doe\\CAL\\NAME", levels, count, ext, base, drive);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(levels[1], "john.doe");
  EXPECT_EQ(base, "NAME*");
}

TEST_F(FileNamesTest, ConfirmSaveFile) {
  fw::AskTextHook = &ScriptedAsk::Ask;
  ScriptedAsk::accept = true;
  const std::string current = Touch("CAL/CUR.HVS");
  ScriptedAsk::answer = "NEW";
  ui.answers = {ModalResult::Yes};
  // A name not taken in the folder gets a Confirmation question, and Yes stores the folder plus
  // "NEW.HVS" in FilePath.
  EXPECT_TRUE(fw::ConfirmSaveFile(current));
  EXPECT_EQ(fw::FilePath, temp.Path("CAL/NEW.HVS"));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, DialogKind::Confirmation);
  EXPECT_NE(U(ui.shown[0].text).find("新しい入力ファイルとして保存しますか？"), std::string::npos);

  ui.shown.clear();
  ScriptedAsk::answer = "CUR";
  ui.answers = {ModalResult::No};
  // A name that already exists gets a Warning about overwriting, and No returns false.
  EXPECT_FALSE(fw::ConfirmSaveFile(current));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, DialogKind::Warning);
  EXPECT_NE(U(ui.shown[0].text).find("既存入力ファイルに上書き保存してもいいですか？"), std::string::npos);

  ui.shown.clear();
  ScriptedAsk::answer = "bad;name";
  // The one dialog is the name warning. No save question follows it.
  EXPECT_FALSE(fw::ConfirmSaveFile(current));  // the rejected name ends the question
  EXPECT_EQ(ui.shown.size(), 1u);
}

// The fields are public so a test can set the box state directly. UncheckSilently only clears
// checked.
class FakeCheckBox final : public fw::CheckBoxControl {
 public:
  bool enabled = true, checked = true;
  bool IsEnabled() const override { return enabled; }
  bool IsChecked() const override { return checked; }
  void UncheckSilently() override { checked = false; }
};

TEST_F(FileNamesTest, ShareCalcAndFileNameWritesTheNewFileFirst) {
  const std::string old = Touch("CAL/OLD.HVS", "case data\r\n");
  FakeCheckBox box;
  std::string newFile;

  // The new file is written with the old contents under the calculation name in the same folder,
  // and then the old file is removed. The box stays checked, and the last dialog reports the
  // change.
  fw::ShareCalcAndFileName(&box, old, S("雨水"), newFile);  // Yes by default
  EXPECT_EQ(newFile, temp.Path("CAL/雨水.HVS"));
  EXPECT_FALSE(platform::FileExists(old));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(newFile, bytes));
  EXPECT_EQ(bytes, "case data\r\n");
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(U(ui.shown.back().text), "計算名とファイル名を共通にしました。");

  // A name taken, a name that is no file name, a No, an unchecked box: the file stays.
  const std::string current = newFile;
  Touch("CAL/TAKEN.HVS");
  // A taken name, a slash, a backslash or blanks each keep the current file and the old path,
  // clear DialogYes, and uncheck the box.
  for (const char* calcName : {"TAKEN", "a/b", "a\\b", "  "}) {
    box.checked = true;
    fw::ShareCalcAndFileName(&box, current, S(calcName), newFile);
    EXPECT_EQ(newFile, current) << calcName;
    EXPECT_FALSE(fw::DialogYes) << calcName;
    EXPECT_FALSE(box.checked) << calcName;
    EXPECT_TRUE(platform::FileExists(current)) << calcName;
  }
  box.checked = true;
  ui.answers = {ModalResult::No};
  fw::ShareCalcAndFileName(&box, current, "OTHER", newFile);
  EXPECT_EQ(newFile, current);
  EXPECT_FALSE(box.checked);

  // The count taken beforehand shows that an unchecked box opens no dialog at all.
  const size_t asked = ui.shown.size();
  box.checked = false;
  fw::ShareCalcAndFileName(&box, current, "OTHER", newFile);
  EXPECT_EQ(ui.shown.size(), asked);
  EXPECT_EQ(newFile, current);
}

TEST_F(FileNamesTest, ResultRegistryRoundTrip) {
  const std::string calc = Touch("CAL/HVS/CASE.HVS");
  const std::string results = temp.Path("CAL/HVS/＜RESULT＞") + "\\";
  const std::string registry = results + "FILE_NEM.DAT";

  // No result folder yet: registering creates it with a one-row registry.
  fw::RegisterResultName(calc);
  // Registering creates the result folder and the registry inside it. Lookup finds only the
  // registered calculation, and neither another existing file nor a missing one.
  EXPECT_TRUE(platform::FileExists(registry));
  EXPECT_TRUE(fw::LookupResultName(calc));
  EXPECT_FALSE(fw::LookupResultName(Touch("CAL/HVS/OTHER.HVS")));
  EXPECT_FALSE(fw::LookupResultName(temp.Path("CAL/HVS/GONE.HVS")));

  Touch("CAL/HVS/＜RESULT＞/HarvSim(1981).DAY");
  Touch("CAL/HVS/＜RESULT＞/HarvSim(1981-1995).YER");
  const std::string other = Touch("CAL/HVS/＜RESULT＞/notes.txt");
  // The reset removes the result files whose names begin with the prefix, keeps notes.txt, and
  // clears the registration. Row 1 of the registry then holds the empty-entry key.
  fw::ResetResultFiles(calc, "HarvSim");
  fw::ListFiles(results, "*", "HarvSim*.*");
  EXPECT_EQ(fw::TableBuffer.FileNamesCount, 0);
  EXPECT_TRUE(platform::FileExists(other));
  EXPECT_FALSE(fw::LookupResultName(calc));
  ASSERT_TRUE(fw::DataLoad(registry));
  EXPECT_EQ(fw::TableBuffer.TableKeys[1], S("-<なし>-"));

  // ResultDir wins when set; a name longer than the registry's column widens it.
  fw::ResultDir = results;
  const std::string longName(60, 'L');
  const std::string longCalc = Touch("CAL/HVS/" + longName + ".HVS");
  // With ResultDir set, that folder's registry is used. Registering the long name replaces the
  // earlier one, so calc is no longer found.
  fw::RegisterResultName(longCalc);
  EXPECT_TRUE(fw::LookupResultName(longCalc));
  EXPECT_FALSE(fw::LookupResultName(calc));

  // A missing registry in an existing folder is created by a reset.
  ASSERT_TRUE(platform::RemoveFile(registry));
  // The reset writes a new registry when the folder exists but the file is gone.
  fw::ResetResultFiles(calc, "HarvSim");
  EXPECT_TRUE(platform::FileExists(registry));
}

TEST_F(FileNamesTest, DottedCaseNamesKeepTheirOwnResults) {
  const std::string y2024 = Touch("CAL/HVS/山田邸.2024.HVS");
  const std::string y2025 = Touch("CAL/HVS/山田邸.2025.HVS");
  const std::string plain = Touch("CAL/HVS/山田邸.HVS");
  // The key drops only the final extension, so "山田邸.2024" and "山田邸" stay apart. Registering one
  // name displaces the one registered before it.
  EXPECT_EQ(U(fw::ResultKeyOf(y2024)), "山田邸.2024");
  EXPECT_EQ(U(fw::ResultKeyOf(plain)), "山田邸");
  ASSERT_TRUE(fw::RegisterResultName(y2024));
  EXPECT_TRUE(fw::LookupResultName(y2024));
  EXPECT_FALSE(fw::LookupResultName(y2025));
  EXPECT_FALSE(fw::LookupResultName(plain));
  ASSERT_TRUE(fw::RegisterResultName(plain));
  EXPECT_FALSE(fw::LookupResultName(y2024));
  EXPECT_TRUE(fw::LookupResultName(plain));
}

// A registry that cannot be changed, or a result folder another copy of the program holds,
// refuses the reset before any result goes and the registration: the registry stays as it
// was, and the refusal is said.
TEST_F(FileNamesTest, ARegistryThatCannotChangeRefusesTheResetAndTheRegistration) {
  const std::string calc = Touch("CAL/HVS/CASE.HVS");
  const std::string other = Touch("CAL/HVS/OTHER.HVS");
  const std::string results = temp.Path("CAL/HVS/＜RESULT＞") + "\\";
  const std::string registry = results + "FILE_NEM.DAT";
  ASSERT_TRUE(fw::RegisterResultName(calc));
  const std::string day = Touch("CAL/HVS/＜RESULT＞/HarvSim(1981).DAY");
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(registry, before));

  platform::FolderLock otherCopy;  // a second copy of the program at work
  // Blocker 0 makes the registry read-only, and blocker 1 locks the result folder as a second copy
  // of the program would.
  const std::function<void()> blockers[] = {
      [&] { ASSERT_TRUE(platform::SetReadOnly(registry, true)); },
      [&] { ASSERT_EQ(otherCopy.TryLock(results), platform::FolderLock::Result::Locked); },
  };
  for (size_t k = 0; k < std::size(blockers); ++k) {
    SCOPED_TRACE(k);
    // Every call below must fail and leave the registry bytes, the result file and the existing
    // registration untouched. Only the lock case is checked for its message.
    blockers[k]();
    ui.shown.clear();
    EXPECT_FALSE(fw::ResetResultFiles(calc, "HarvSim"));
    EXPECT_TRUE(platform::FileExists(day));
    EXPECT_FALSE(fw::RegisterResultName(other));
    EXPECT_FALSE(fw::InvalidateResultName(results));
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(registry, after));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fw::LookupResultName(calc));
    if (k == 1) {
      ASSERT_FALSE(ui.shown.empty());
      EXPECT_NE(ShownText(0).find("もう一つのプログラムが使用中です"), std::string::npos) << ShownText(0);
    }
    // Both blocks are lifted at the end of each round so the next blocker starts from a registry
    // that can be written.
    ASSERT_TRUE(platform::SetReadOnly(registry, false));
    otherCopy.Unlock();
  }
}

TEST_F(FileNamesTest, ADamagedRegistryIsWrittenAsAFreshOneRowTable) {
  const std::string calc = Touch("CAL/HVS/CASE.HVS");
  // 999 rows of 16 columns 999,999 bytes wide, declared in a file of 112 bytes.
  std::string damaged = "   999    16\r\n";
  for (int j = 0; j < 16; ++j) damaged += "999999";
  damaged += "\r\n";
  ASSERT_EQ(damaged.size(), 112u);
  const std::string registry = Touch("CAL/HVS/＜RESULT＞/FILE_NEM.DAT", damaged);
  ASSERT_TRUE(fw::RegisterResultName(calc));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(registry, bytes));
  // The rewritten table declares 1 row and 1 column in six-character fields, one column width of
  // 40, and the key "CASE" right-aligned behind 36 blanks, 40 characters in all.
  EXPECT_EQ(bytes, "     1     1\r\n    40\r\n" + std::string(36, ' ') + "CASE\r\n");
  EXPECT_TRUE(fw::LookupResultName(calc));
}

}  // namespace
