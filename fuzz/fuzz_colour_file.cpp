// libFuzzer target: a colour file of any content read as the palette, as start-up and the
// settings editor name it, then every colour number looked up. The folder holds no standard
// colour file, so a file that does not read leaves the palette as it was.
// fuzz-options: -max_len=16384
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/appinit.h"
#include "framework/drawing.h"
#include "framework/folders.h"
#include "platform/files.h"
#include "platform/path.h"

namespace {

// A colour folder in /tmp; returns the colour file's path.
const std::string& Setup() {
  static const std::string file = [] {
    char pattern[] = "/tmp/harvsim-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    fw::ColorDir = platform::ToInsidePath(std::string(made) + "/").value();
    return fw::ColorDir + "FUZZ.COL";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = Setup();
  if (!platform::WriteFileBytesAtomic(file, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  fw::ColorFileName = file;
  fw::LoadedColorFile.clear();
  const fw::PaletteRead read = fw::LoadPalette();
  volatile uint32_t sum = 0;
  for (int n = -300; n <= 300; ++n) sum = sum + fw::ColorOf(n);
  if (read == fw::PaletteRead::Standard) std::abort();  // there is no standard file here
  return 0;
}
