// Saves that keep what the user made of a file (links, hard links, permissions, long names),
// readers that take regular files only, and the removal of temporary files that killed copies
// of the program left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/path.h"
#include "support/test_support.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

struct stat Stat(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st;
}

}  // namespace

// A save through a symbolic link (also a chain of them, relative or absolute) writes the file
// the link leads to and leaves the links as they were.
TEST(SaveKeeps, SymbolicLinksAndTheFileTheyLeadTo) {
  testsupport::TempFolder t;
  const fs::path dir = t.native();
  fs::create_directory(dir / "cases");
  Put(dir / "cases" / "real.HVS", "old case");
  fs::create_symlink("cases/real.HVS", dir / "link.HVS");
  fs::create_symlink(dir / "link.HVS", dir / "link2.HVS");
  ASSERT_TRUE(WriteFileBytesAtomic(t.Path("link2.HVS"), "new case"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2.HVS"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.HVS"));
  EXPECT_EQ(fs::read_symlink(dir / "link.HVS"), "cases/real.HVS");
  EXPECT_EQ(Bytes(dir / "cases" / "real.HVS"), "new case");
  EXPECT_EQ(Names(dir), (std::set<std::string>{"cases", "link.HVS", "link2.HVS"}));
  EXPECT_EQ(Names(dir / "cases"), std::set<std::string>{"real.HVS"});

  // A link to a file not yet there makes the file.
  fs::create_symlink("cases/later.HVS", dir / "dangling.HVS");
  ASSERT_TRUE(WriteFileBytesAtomic(t.Path("dangling.HVS"), "made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.HVS"));
  EXPECT_EQ(Bytes(dir / "cases" / "later.HVS"), "made");
}

// A file with two names stays one file with the new contents under both; the permissions of
// the old file are kept (a new file gets 644).
TEST(SaveKeeps, HardLinksAndPermissions) {
  testsupport::TempFolder t;
  const fs::path dir = t.native();
  Put(dir / "a.HVS", "old");
  ::chmod((dir / "a.HVS").c_str(), 0600);
  fs::create_hard_link(dir / "a.HVS", dir / "b.HVS");
  const ino_t inode = Stat(dir / "a.HVS").st_ino;
  ASSERT_TRUE(WriteFileBytesAtomic(t.Path("a.HVS"), "a longer new case"));
  EXPECT_EQ(Bytes(dir / "b.HVS"), "a longer new case");
  EXPECT_EQ(Stat(dir / "a.HVS").st_ino, inode);
  EXPECT_EQ(Stat(dir / "a.HVS").st_nlink, 2u);
  ASSERT_TRUE(WriteFileBytesAtomic(t.Path("b.HVS"), "short"));  // shorter: the rest is cut
  EXPECT_EQ(Bytes(dir / "a.HVS"), "short");
  EXPECT_EQ(Stat(dir / "a.HVS").st_mode & 07777, 0600u);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.HVS", "b.HVS"}));

  for (mode_t mode : {0600, 0640, 0664, 0755}) {
    Put(dir / "m.HVS", "old");
    ::chmod((dir / "m.HVS").c_str(), mode);
    ASSERT_TRUE(WriteTextLinesAtomic(t.Path("m.HVS"), {"new"}));
    EXPECT_EQ(Stat(dir / "m.HVS").st_mode & 07777, mode) << std::oct << mode;
  }
  ASSERT_TRUE(WriteFileBytesAtomic(t.Path("new.HVS"), "x"));
  EXPECT_EQ(Stat(dir / "new.HVS").st_mode & 07777, 0644u);
}

// A name as long as the file system allows saves (the temporary name is shortened, also inside
// a multi-byte character); a longer one is refused in Japanese.
TEST(SaveKeeps, NamesUpToTheFileSystemsLimit) {
  testsupport::TempFolder t;
  const std::string ascii = std::string(246, 'a') + ".HVS";                  // 250 bytes
  std::string japanese;
  for (int i = 0; i < 82; ++i) japanese += "雨";                             // 246 bytes in UTF-8
  japanese += ".HVS";
  const std::string longest = std::string(251, 'b') + ".HVS";                // 255 bytes
  for (const std::string& name : {ascii, japanese, longest}) {
    std::string err;
    ASSERT_TRUE(WriteFileBytesAtomic(t.Path(name), "case", &err)) << name.size() << " " << testsupport::U(err);
    EXPECT_EQ(Bytes(fs::path(t.native()) / name), "case");
  }
  EXPECT_EQ(Names(t.native()).size(), 3u);  // no temporary file left
  std::string err;
  EXPECT_FALSE(WriteFileBytesAtomic(t.Path(std::string(252, 'c') + ".HVS"), "case", &err));
  EXPECT_EQ(err, J("ファイル名が長すぎます"));
  EXPECT_EQ(Names(t.native()).size(), 3u);
}

// A Linux name holding '\' has no inside form (it would read as two names): it is refused as a
// name CP932 cannot encode is, and left out of folder listings.
TEST(SaveKeeps, NativeNamesWithABackslashAreRefused) {
  testsupport::TempFolder t;
  EXPECT_FALSE(ToInsidePath(t.native() + "x\\y/a.HVS").has_value());
  EXPECT_FALSE(ToInsidePath(t.native() + "a\\b.HVS").has_value());
  EXPECT_TRUE(ToInsidePath(t.native() + "a.HVS").has_value());
  fs::create_directory(fs::path(t.native()) / "x\\y");
  Put(fs::path(t.native()) / "a\\b.HVS", "x");
  Put(fs::path(t.native()) / "c.HVS", "x");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(ListFolder(t.inside(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "c.HVS");
}

// Devices, FIFOs and over-long files are refused by every reader, at once and with a cause.
TEST(RegularFilesOnly, DevicesFifosAndHugeFilesAreRefused) {
  testsupport::TempFolder t;
  const std::string fifo = t.Path("pipe.HVS");
  ASSERT_EQ(::mkfifo(ToNativePath(fifo)->c_str(), 0644), 0);
  const std::string huge = t.Path("huge.HVS");
  Put(*ToNativePath(huge), "");
  fs::resize_file(*ToNativePath(huge), static_cast<uintmax_t>(kMaxReadBytes) + 1);  // sparse
  struct Case {
    std::string path;
    const char* cause;  // UTF-8
  } cases[] = {
      {"C:\\dev\\zero", "通常のファイルではないので読込めません"},
      {"C:\\dev\\null", "通常のファイルではないので読込めません"},
      {fifo, "通常のファイルではないので読込めません"},
      {huge, "ファイルが大きすぎます"},
  };
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    std::string bytes, cause;
    EXPECT_FALSE(ReadFileBytes(c.path, bytes, &cause)) << c.path;
    EXPECT_EQ(cause, J(c.cause)) << c.path;
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadTextLines(c.path, lines)) << c.path;
    if (std::string(c.cause) == "ファイルが大きすぎます") continue;
    EXPECT_FALSE(FileExists(c.path)) << c.path;
    EXPECT_FALSE(FileSize(c.path).has_value()) << c.path;
    RandomAccessFile r;
    EXPECT_FALSE(r.Open(c.path)) << c.path;
    ReadWriteFile s;
    EXPECT_FALSE(s.OpenRead(c.path)) << c.path;
    EXPECT_EQ(s.Error(), J(c.cause)) << c.path;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(ListFolder(t.inside(), entries));
  for (const FolderEntry& e : entries) EXPECT_EQ(e.info.isFile, e.name == "huge.HVS") << e.name;
  // A file the system reports no size for (procfs) still reads.
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadTextLines("C:\\proc\\self\\status", lines));
  EXPECT_FALSE(lines.empty());
}

// Only the program's own temporary names are removed, only when no running copy holds them,
// and only when they are old enough.
TEST(StaleTemporaryFiles, OnlyTheProgramsOwnUnheldOnesAreRemoved) {
  testsupport::TempFolder t;
  const fs::path dir = t.native();
  const std::string header("\x03\x00\x28\x00page", 8);
  // Left behind by killed copies: removed.
  Put(dir / "a.HVS.tmp-Ab12Cd", "half a case");
  Put(dir / (std::string(240, 'x') + ".tmp-000000"), "");  // a shortened name
  Put(dir / "report.pdf.part", "%PDF-1.4 cut");
  Put(dir / "old.PDF.PART", "");
  Put(dir / "RPTab12CD", header);
  // Not the program's, or not of this form: kept.
  const std::set<std::string> kept = {"notes.part",    "b.pdf.part",   "RPTabcdef", "RPT12345",  "c.tmp-ABCDE",
                                      "d.tmp-ABCDEFG", "e.tmp-ABC_EF", ".tmp-ABCDEF", "l.tmp-ABCDEF", "f.tmp-ABCDEF",
                                      "case.HVS"};
  for (const char* name : {"notes.part", "RPT12345", "c.tmp-ABCDE", "d.tmp-ABCDEFG", "e.tmp-ABC_EF", ".tmp-ABCDEF",
                           "case.HVS"})
    Put(dir / name, "x");
  Put(dir / "b.pdf.part", "not a pdf");
  Put(dir / "RPTabcdef", "another program's");
  fs::create_symlink("case.HVS", dir / "l.tmp-ABCDEF");
  fs::create_directory(dir / "f.tmp-ABCDEF");
  // In use by a running writer and a page stream: kept.
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Begin(t.Path("case.HVS")));
  ReadWriteFile stream;
  ASSERT_TRUE(stream.CreateUnique("RPT", t.inside()));
  ASSERT_TRUE(stream.WriteExact(header.data(), static_cast<int64_t>(header.size())));
  const std::set<std::string> before = Names(dir);

  EXPECT_EQ(RemoveStaleTemporaryFiles(t.inside()), 0);  // all of them younger than a minute
  EXPECT_EQ(Names(dir), before);
  EXPECT_EQ(RemoveStaleTemporaryFiles(t.inside(), 0), 5);
  std::set<std::string> expected = kept;
  expected.insert(fs::path(*ToNativePath(stream.Path())).filename().string());
  for (const std::string& n : before)
    if (n.rfind("case.HVS.tmp-", 0) == 0) expected.insert(n);
  EXPECT_EQ(Names(dir), expected);

  // Once they are let go, they are the next to go.
  writer.Out().WriteExact("x", 1);
  const std::string streamName = stream.Path();
  stream.Close();
  EXPECT_EQ(RemoveStaleTemporaryFiles(t.inside(), 0), 1);  // the page stream; the writer's still held
  EXPECT_FALSE(FileExists(streamName));
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Names(dir), kept);
}
