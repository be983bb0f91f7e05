// Metafiles whose records ask for work far beyond their bytes: a widened path of crossing
// lines, gradient fills over the whole picture again and again, one curve of very many
// segments, thousands of clip records. Each plays at a cost that follows what it draws, and
// draws what it did before.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <sstream>

#include "bench/costly_metafiles.h"
#include "draw_env.h"
#include "platform/dc_trace.h"
#include "platform/emf_player.h"
#include "platform/emf_recorder.h"
#include "platform/qt/dc_qt.h"

using namespace platform;
using drawtest::At;
using drawtest::WhiteImage;

namespace {

constexpr ColorRef kBlack = 0, kWhite = 0xFFFFFF, kGreen = RgbColor(0, 128, 0);

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plays `bytes` onto a white 800 x 600 picture.
QImage Played(const std::string& bytes, EmfPlayResult* result = nullptr) {
  QImage image = WhiteImage(costly::kWidth, costly::kHeight);
  QtDc dc(image);
  const EmfPlayResult r = PlayEnhMetafile(dc, bytes, Rect{0, 0, costly::kWidth, costly::kHeight});
  if (result) *result = r;
  return image;
}

int Count(const QImage& image, ColorRef color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += At(image, x, y) == color;
  return n;
}

// The points of a traced "Polyline x,y x,y ..." line.
std::vector<Point> TracedPoints(const std::string& line) {
  std::vector<Point> points;
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::string pair;
  while (in >> pair) {
    const size_t comma = pair.find(',');
    points.push_back(Point{std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1))});
  }
  return points;
}

}  // namespace

// The outline of a widened path of 1,000 crossing lines is not freed of its overlaps (that
// took minutes); filled by the winding rule it covers the pixels the outlines of its pieces
// cover.
TEST(EmfPlayerCosts, AWidenedPathOfCrossingLinesFillsWhatItsPiecesFill) {
  QImage whole;
  const double seconds = Seconds([&] { whole = Played(costly::WidenedPath(1)); });
  EXPECT_LT(seconds, 10.0);

  // The same path widened in pieces of 20 points, each small enough to be freed of overlaps.
  std::mt19937 rng(7);
  std::vector<Point> points;
  for (int k = 0; k < 1000; ++k) {
    points.push_back(Point{static_cast<int>(rng() % costly::kWidth), static_cast<int>(rng() % costly::kHeight)});
  }
  QImage pieces = WhiteImage(costly::kWidth, costly::kHeight);
  {
    QtDc dc(pieces);
    dc.SelectPen(LogPen{PS_SOLID, 3, RgbColor(0, 0, 160), {}});
    dc.SelectBrush(LogBrush{BS_SOLID, kGreen, 0, nullptr});
    for (size_t from = 0; from + 1 < points.size(); from += 19) {
      const std::vector<Point> piece(points.begin() + static_cast<std::ptrdiff_t>(from),
                                     points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), from + 20)));
      dc.BeginPath();
      dc.Polyline(piece);
      dc.EndPath();
      dc.WidenPath();
      dc.FillPath();
    }
  }
  const int filled = Count(pieces, kGreen);
  EXPECT_GT(filled, 100000);
  // Only pixels on the edge of a stroke may fall the other way.
  EXPECT_LT(drawtest::DiffCount(whole, pieces), filled / 100) << drawtest::DiffBounds(whole, pieces);
}

// A ring widened from a closed figure of many points keeps its hole, filled and as a clip,
// in either fill mode.
TEST(EmfPlayerCosts, AWidenedRingOfManyPointsKeepsItsHole) {
  std::vector<Point> circle;
  for (int k = 0; k < 1500; ++k) {
    const double a = k * 2 * 3.14159265358979 / 1500;
    circle.push_back(Point{static_cast<int>(std::lround(100 + 60 * std::cos(a))), static_cast<int>(std::lround(100 + 60 * std::sin(a)))});
  }
  for (int fillMode : {ALTERNATE, WINDING}) {
    for (bool asClip : {false, true}) {
      SCOPED_TRACE(std::to_string(fillMode) + (asClip ? " clip" : " fill"));
      QImage image = WhiteImage(200, 200);
      {
        QtDc dc(image);
        dc.SetPolyFillMode(fillMode);
        dc.SelectPen(LogPen{PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 10, kBlack, {}});
        dc.SelectBrush(LogBrush{BS_SOLID, kGreen, 0, nullptr});
        dc.BeginPath();
        dc.Polygon(circle);
        dc.EndPath();
        dc.WidenPath();
        if (asClip) {
          dc.SelectClipPath(RGN_COPY);
          dc.FillRect(Rect{0, 0, 200, 200}, LogBrush{BS_SOLID, kGreen, 0, nullptr});
        } else {
          dc.FillPath();
        }
      }
      EXPECT_EQ(At(image, 100, 100), kWhite);  // the hole
      EXPECT_EQ(At(image, 100, 40), kGreen);   // on the ring
      EXPECT_EQ(At(image, 160, 100), kGreen);
      EXPECT_EQ(At(image, 100, 70), kWhite);
      EXPECT_EQ(At(image, 100, 30), kWhite);   // outside
      EXPECT_GT(Count(image, kGreen), 3000);
    }
  }
}

// 8,000 gradient fills over the whole picture (600 KB) took 9.5 s: their pixels now count
// against the playback's pixel budget, and the fills beyond it are skipped and said.
TEST(EmfPlayerCosts, GradientFillsStayWithinThePixelBudget) {
  EmfPlayResult r;
  const double seconds = Seconds([&] { Played(costly::GradientFills(1), &r); });
  EXPECT_LT(seconds, 10.0);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("gradient"), std::string::npos) << r.error;
  EXPECT_LE(r.decodedPixels, kMetafileDecodeBudget);
  EXPECT_GT(r.played, 100);
  EXPECT_GT(r.skipped, 7000);
}

// One curve of 100,000 segments a pixel or two long goes to the context in pieces of at most
// 65,536 points, each beginning where the one before ended, without points that repeat.
TEST(EmfPlayerCosts, ALongCurveIsDrawnInBoundedPieces) {
  TraceDc dc;
  const EmfPlayResult r = PlayEnhMetafile(dc, costly::LongBezier(10), Rect{0, 0, costly::kWidth, costly::kHeight});
  EXPECT_TRUE(r.ok) << r.error;
  const std::vector<std::string> lines = dc.Lines("Polyline");
  ASSERT_GE(lines.size(), 2u);
  size_t total = 0;
  Point end{-1, -1};
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::vector<Point> piece = TracedPoints(lines[k]);
    ASSERT_GE(piece.size(), 2u);
    EXPECT_LE(piece.size(), size_t{1} << 16);
    total += piece.size();
    if (k > 0) {
      EXPECT_EQ(piece.front().x, end.x);
      EXPECT_EQ(piece.front().y, end.y);
    }
    for (size_t j = 1; j < piece.size(); ++j) {
      ASSERT_FALSE(piece[j].x == piece[j - 1].x && piece[j].y == piece[j - 1].y) << j;
    }
    end = piece.back();
  }
  // 16 steps a segment would give 1.6 million points; on a pixel or two, most repeat.
  EXPECT_LT(total, size_t{600000});

  // A million segments (12 MB) draw in seconds, not tens.
  EXPECT_LT(Seconds([&] { Played(costly::LongBezier(100)); }), 10.0);
}

// 3,000 clip records combined by exclusive or (192 KB) took 27 s, growing with the square of
// their number: the picture is black where an even number of the rectangles lie.
TEST(EmfPlayerCosts, ThousandsOfXorClipRecordsCombineAtOnce) {
  QImage image;
  const double seconds = Seconds([&] { image = Played(costly::XorClips(1)); });
  EXPECT_LT(seconds, 15.0);  // 27 s and more before
  // The parity of the rectangles over each pixel, from corner marks summed up.
  const int w = costly::kWidth, h = costly::kHeight;
  std::vector<uint8_t> mark(static_cast<size_t>(w + 1) * (h + 1), 0);
  auto flip = [&](int x, int y) { mark[static_cast<size_t>(y) * (w + 1) + x] ^= 1; };
  for (const Rect& r : costly::XorClipRects(1)) {
    flip(r.left, r.top);
    flip(r.right, r.top);
    flip(r.left, r.bottom);
    flip(r.right, r.bottom);
  }
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) {
      uint8_t& m = mark[static_cast<size_t>(y) * (w + 1) + x];
      if (x > 0) m ^= mark[static_cast<size_t>(y) * (w + 1) + x - 1];
      if (y > 0) m ^= mark[static_cast<size_t>(y - 1) * (w + 1) + x];
      if (x > 0 && y > 0) m ^= mark[static_cast<size_t>(y - 1) * (w + 1) + x - 1];
    }
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrong += (At(image, x, y) == kBlack) != (mark[static_cast<size_t>(y) * (w + 1) + x] == 0);
  EXPECT_EQ(wrong, 0);
}

// Runs of clip records of every mode, within a clip the caller set, leave the clip that
// combining them one by one leaves (the player keeps each within the caller's clip).
TEST(EmfPlayerCosts, RunsOfClipRecordsLeaveTheClipTheyLeaveOneByOne) {
  std::mt19937 rng(3);
  const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY};
  const Region base = Region::FromRects({{5, 5, 190, 100}, {30, 100, 120, 145}});
  EmfRecorder rec(200, 150);
  QImage direct = WhiteImage(200, 150);
  {
    QtDc dc(direct);
    dc.SelectClipRegion(&base);
    for (int k = 0; k < 120; ++k) {
      // A run of one to six records of one kind.
      const int kind = static_cast<int>(rng() % 7), run = 1 + static_cast<int>(rng() % 6);
      for (int j = 0; j < run; ++j) {
        const int x = static_cast<int>(rng() % 180), y = static_cast<int>(rng() % 130);
        const Rect r{x, y, x + 1 + static_cast<int>(rng() % 60), y + 1 + static_cast<int>(rng() % 40)};
        if (kind < 5) {
          const Region region = Region::FromRects({r, Rect{r.left + 10, r.bottom, r.right + 10, r.bottom + 8}});
          rec.SelectClipRegion(&region, modes[kind]);
          dc.SelectClipRegion(&region, modes[kind]);
          dc.SelectClipRegion(&base, RGN_AND);
        } else if (kind == 5) {
          rec.IntersectClipRect(r);
          dc.IntersectClipRect(r);
        } else {
          rec.ExcludeClipRect(r);
          dc.ExcludeClipRect(r);
        }
      }
      if (k % 10 == 9) {
        const LogBrush brush{BS_SOLID, RgbColor(static_cast<int>(rng() % 256), 0, 0), 0, nullptr};
        rec.FillRect(Rect{0, 0, 200, 150}, brush);
        dc.FillRect(Rect{0, 0, 200, 150}, brush);
      }
    }
  }
  const std::string bytes = rec.Finish();
  QImage played = WhiteImage(200, 150);
  {
    QtDc dc(played);
    dc.SelectClipRegion(&base);
    const EmfPlayResult r = PlayEnhMetafile(dc, bytes, Rect{0, 0, 200, 150});
    EXPECT_TRUE(r.ok) << r.error;
  }
  EXPECT_GT(drawtest::DiffCount(direct, WhiteImage(200, 150)), 1000);
  EXPECT_EQ(drawtest::DiffCount(direct, played), 0) << drawtest::DiffBounds(direct, played);
}
