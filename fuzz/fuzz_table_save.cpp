// A fixed-width table file read into the table buffer and written again: a table that loads
// and that the writer takes must read back as it was written (rows, columns, widths and every
// field).
#include <cstdio>
#include <cstdlib>

#include "framework/table_file.h"
#include "support.h"

namespace {

bool SameTable(const fw::TTableBuffer& a, const fw::TTableBuffer& b) {
  if (a.TableRows != b.TableRows || a.TableCols != b.TableCols) return false;
  for (int j = 1; j <= a.TableCols; ++j) {
    if (a.TableWidths[static_cast<size_t>(j)] != b.TableWidths[static_cast<size_t>(j)]) return false;
  }
  for (int i = 1; i <= a.TableRows; ++i) {
    if (a.TableKeys[static_cast<size_t>(i)] != b.TableKeys[static_cast<size_t>(i)]) return false;
    for (int j = 2; j <= a.TableCols; ++j) {
      if (a.TableCells[static_cast<size_t>(i)][static_cast<size_t>(j)] !=
          b.TableCells[static_cast<size_t>(i)][static_cast<size_t>(j)]) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InstallQuietUi();
  const std::string in = fuzzsupport::WriteScratchFile("TABLE.DAT", fuzzsupport::Bytes(data, size));
  if (!fw::DataLoad(in)) return 0;
  static fw::TTableBuffer loaded;  // large: kept out of the stack
  loaded = fw::TableBuffer;
  const std::string out = fuzzsupport::ScratchFolder() + "SAVED.DAT";
  if (!fw::DataSave(out)) return 0;
  if (!fw::DataLoad(out) || !SameTable(loaded, fw::TableBuffer)) {
    std::fprintf(stderr, "a saved table does not read back as it was written\n");
    std::abort();
  }
  return 0;
}
