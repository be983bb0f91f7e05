// Only regular files are cases: a device or a FIFO is not listed and opening one is refused at
// once with a message naming it and saying why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "framework/calc_store.h"
#include "framework/file_names.h"
#include "framework/table_file.h"
#include "platform/files.h"
#include "platform/path.h"
#include "support/test_support.h"

using testsupport::U;

TEST(CaseFileKinds, DevicesAndFifosAreNeitherListedNorLoaded) {
  testsupport::FakeUi ui;
  testsupport::TempFolder temp;
  std::ofstream(temp.native() + "A.HVS") << "x";
  ASSERT_EQ(::mkfifo((temp.native() + "PIPE.HVS").c_str(), 0644), 0);
  fw::ListFiles(temp.inside(), "*", ".HVS");
  ASSERT_EQ(fw::TableBuffer.FileNamesCount, 1);
  EXPECT_EQ(fw::TableBuffer.FileNames[1], "A.HVS");

  const fw::StringList before = {"kept"};
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : {std::string("C:\\dev\\zero"), temp.Path("PIPE.HVS")}) {
    ui.shown.clear();
    fw::StringList data = before;
    EXPECT_FALSE(fw::LoadInputData(path, data)) << U(path);
    EXPECT_EQ(data, before);
    ASSERT_EQ(ui.shown.size(), 1u) << U(path);
    EXPECT_EQ(U(ui.shown[0].text),
              "ファイルを読込めませんでした。\r\r" + U(path) + "\r\r通常のファイルではないので読込めません");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
