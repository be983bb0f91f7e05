// Small metafiles of 800 x 600 pixels that ask much of a player for the bytes they hold, made to
// measure what a record costs and kept as regression cases (the metafile runner and the
// platform tests build them alike). `scale` multiplies what each holds: 1 gives the sizes a
// measurement starts from, 10 and 100 the larger ones.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/emf.h"
#include "platform/emf_recorder.h"

namespace costly {

constexpr int kWidth = 800, kHeight = 600;

// `records` (each a whole record, its size patched in) put before the end-of-file record of an
// empty 800 x 600 picture, the header's counts grown.
inline std::string WithRecords(const std::vector<std::string>& records) {
  platform::EmfRecorder rec(kWidth, kHeight);
  std::string bytes = rec.Finish();
  std::string body;
  for (const std::string& r : records) body += r;
  bytes.insert(bytes.size() - 20, body);
  platform::emf::Header h = *platform::emf::ReadHeader(bytes);
  h.bytes = static_cast<uint32_t>(bytes.size());
  h.records += static_cast<uint32_t>(records.size());
  platform::emf::WriteHeader(bytes, h);
  return bytes;
}

inline void EndRecord(platform::emf::FieldWriter& w) { w.PatchU32(4, static_cast<uint32_t>(w.Size())); }

// One path of 1,000 x `scale` points thrown across the picture (every segment crossing many
// others), widened with a pen 3 pixels wide and filled.
inline std::string WidenedPath(int scale) {
  platform::EmfRecorder rec(kWidth, kHeight);
  rec.SelectPen(platform::LogPen{platform::PS_SOLID, 3, platform::RgbColor(0, 0, 160), {}});
  rec.SelectBrush(platform::LogBrush{platform::BS_SOLID, platform::RgbColor(0, 128, 0), 0, nullptr});
  std::mt19937 rng(7);
  std::vector<platform::Point> points;
  for (int k = 0; k < 1000 * scale; ++k) {
    points.push_back(platform::Point{static_cast<int>(rng() % kWidth), static_cast<int>(rng() % kHeight)});
  }
  rec.BeginPath();
  rec.Polyline(points);
  rec.EndPath();
  rec.WidenPath();
  rec.FillPath();
  return rec.Finish();
}

// 8,000 x `scale` gradient fills over the whole picture (76 bytes each), rectangles across and
// down and pairs of triangles in turn.
inline std::string GradientFills(int scale) {
  std::vector<std::string> records;
  for (int k = 0; k < 8000 * scale; ++k) {
    const uint32_t mode = static_cast<uint32_t>(k % 3);
    const bool triangles = mode == platform::GRADIENT_FILL_TRIANGLE;
    platform::emf::FieldWriter w;
    w.U32(platform::emf::EMR_GRADIENTFILL);
    w.U32(0);
    w.RectL(platform::Rect{0, 0, kWidth - 1, kHeight - 1});
    w.U32(triangles ? 3 : 2);
    w.U32(1);
    w.U32(mode);
    const int corners[3][2] = {{0, 0}, {kWidth, kHeight}, {0, kHeight}};
    for (int v = 0; v < (triangles ? 3 : 2); ++v) {
      w.I32(corners[v][0]);
      w.I32(corners[v][1]);
      w.U16(static_cast<uint16_t>((k * 97 + v * 40000) & 0xFF00));
      w.U16(static_cast<uint16_t>((k * 31 + v * 20000) & 0xFF00));
      w.U16(static_cast<uint16_t>(v == 0 ? 0xFF00 : 0));
      w.U16(0);
    }
    w.U32(0);
    w.U32(1);
    if (triangles) w.U32(2);
    EndRecord(w);
    records.push_back(w.Buffer());
  }
  return WithRecords(records);
}

// One EMR_POLYBEZIER16 of 1,000,000 x `scale` / 100 segments (12 bytes each) along a curve
// that winds back and forth across the picture, each segment a pixel or two long.
inline std::string LongBezier(int scale) {
  const int segments = 10000 * scale;
  platform::emf::FieldWriter w;
  w.U32(platform::emf::EMR_POLYBEZIER16);
  w.U32(0);
  w.RectL(platform::Rect{0, 0, kWidth - 1, kHeight - 1});
  w.U32(static_cast<uint32_t>(1 + 3 * segments));
  const double turns = std::max(1.0, segments / 1500.0);
  auto at = [&](double t) {
    const double x = 400 + 390 * std::sin(t * turns * 2 * 3.14159265358979);
    const double y = 300 + 290 * std::sin(t * 3.1 * 2 * 3.14159265358979);
    w.I16(static_cast<int16_t>(std::lround(x)));
    w.I16(static_cast<int16_t>(std::lround(y)));
  };
  at(0);
  for (int k = 0; k < segments; ++k) {
    for (int j = 1; j <= 3; ++j) at((k + j / 3.0) / segments);
  }
  EndRecord(w);
  return WithRecords({w.Buffer()});
}

// The rectangles of XorClips, right and bottom exclusive.
inline std::vector<platform::Rect> XorClipRects(int scale) {
  std::mt19937 rng(11);
  std::vector<platform::Rect> rects;
  for (int k = 0; k < 3000 * scale; ++k) {
    const int x = static_cast<int>(rng() % (kWidth - 20)), y = static_cast<int>(rng() % (kHeight - 20));
    const int w0 = 1 + static_cast<int>(rng() % 200), h0 = 1 + static_cast<int>(rng() % 150);
    rects.push_back(platform::Rect{x, y, std::min(kWidth, x + w0), std::min(kHeight, y + h0)});
  }
  return rects;
}

// 3,000 x `scale` clip records of one rectangle each (64 bytes), combined with the clip by
// exclusive or, then the whole picture filled black through the clip they leave.
inline std::string XorClips(int scale) {
  std::vector<std::string> records;
  for (const platform::Rect& r : XorClipRects(scale)) {
    platform::emf::FieldWriter w;
    w.U32(platform::emf::EMR_EXTSELECTCLIPRGN);
    w.U32(0);
    w.U32(48);  // the region data: a 32-byte header and one rectangle
    w.U32(platform::RGN_XOR);
    w.U32(32);
    w.U32(1);
    w.U32(1);
    w.U32(16);
    w.RectL(r);
    w.RectL(r);
    EndRecord(w);
    records.push_back(w.Buffer());
  }
  platform::emf::FieldWriter fill;
  fill.U32(platform::emf::EMR_BITBLT);
  fill.U32(0);
  fill.RectL(platform::Rect{0, 0, kWidth - 1, kHeight - 1});
  for (int v : {0, 0, kWidth, kHeight}) fill.I32(v);
  fill.U32(platform::BLACKNESS);
  for (int k = 0; k < 14; ++k) fill.U32(0);  // source placement and transform, colours, no bitmap
  EndRecord(fill);
  records.push_back(fill.Buffer());
  return WithRecords(records);
}

}  // namespace costly
