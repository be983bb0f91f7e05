// Writes the costly metafiles of costly_metafiles.h into a folder, for measuring their playback
// with run_render_metafile:
//
//   run_costly_metafiles OUTDIR [SCALE...]     default scales: 1 10 100
//
// Files: widen_path_xS.emf, gradient_fills_xS.emf, long_bezier_xS.emf, xor_clips_xS.emf.
// Exit status 1 when a file cannot be written, 2: usage.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/costly_metafiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [SCALE...]\n", argv[0]);
    return 2;
  }
  std::vector<int> scales;
  for (int k = 2; k < argc; ++k) {
    const int s = std::atoi(argv[k]);
    if (s < 1 || s > 1000) {
      std::fprintf(stderr, "%s: a scale is 1 to 1000\n", argv[0]);
      return 2;
    }
    scales.push_back(s);
  }
  if (scales.empty()) scales = {1, 10, 100};
  const std::pair<const char*, std::function<std::string(int)>> kinds[] = {
      {"widen_path", costly::WidenedPath},
      {"gradient_fills", costly::GradientFills},
      {"long_bezier", costly::LongBezier},
      {"xor_clips", costly::XorClips},
  };
  for (int scale : scales) {
    for (const auto& [name, make] : kinds) {
      const std::string path = std::string(argv[1]) + "/" + name + "_x" + std::to_string(scale) + ".emf";
      const std::string bytes = make(scale);
      std::ofstream out(path, std::ios::binary);
      if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "%s: %s cannot be written\n", argv[0], path.c_str());
        return 1;
      }
      std::printf("%s %zu bytes\n", path.c_str(), bytes.size());
    }
  }
  return 0;
}
