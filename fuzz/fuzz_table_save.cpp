// A fixed-width table file read into the table buffer and written back, as the registry of a
// result folder is rewritten by every save and run: the file written must read back as the
// buffer held it, and its size must stay in proportion to the file read.
#include <cstdlib>

#include "framework/file_names.h"
#include "framework/table_file.h"
#include "platform/files.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InstallQuietUi();
  const std::string path = fuzzsupport::WriteScratchFile("TABLE.DAT", fuzzsupport::Bytes(data, size));
  if (fw::DataLoad(path)) {
    const fw::TTableBuffer before = fw::TableBuffer;
    const std::string copy = fuzzsupport::ScratchFolder() + "COPY.DAT";
    if (fw::DataSave(copy)) {
      // Every row is written at the widths read, so the copy is at most the rows read of the
      // widest row the file could hold.
      const int64_t written = platform::FileSize(copy).value_or(0);
      if (written > static_cast<int64_t>(before.TableRows + 2) * (static_cast<int64_t>(size) + 2 + 6 * 16)) std::abort();
      if (!fw::DataLoad(copy) || fw::TableBuffer.TableRows != before.TableRows ||
          fw::TableBuffer.TableCols != before.TableCols)
        std::abort();
      for (int i = 1; i <= before.TableRows; ++i)
        for (int j = 1; j <= before.TableCols; ++j)
          if (fw::TableBuffer.TableCells[i][j] != before.TableCells[i][j]) std::abort();
    }
  }
  // The same bytes as the registry of a result folder: registering a case rewrites it.
  const std::string results = fuzzsupport::ScratchFolder() + "RESULT\\";
  platform::MakeFolders(results);
  platform::WriteFileBytesAtomic(results + fw::ResultRegistryName(), std::string(fuzzsupport::Bytes(data, size)));
  fw::ResultDir = results;
  fw::RegisterResultName(fuzzsupport::ScratchFolder() + "CASE.HVS");
  if (platform::FileSize(results + fw::ResultRegistryName()).value_or(0) >
      static_cast<int64_t>(999 + 2) * (static_cast<int64_t>(size) + 2 + 6 * 16) + 64)
    std::abort();
  return 0;
}
