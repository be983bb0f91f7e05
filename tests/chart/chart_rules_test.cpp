// Rules that hold for every chart of the gallery (every series kind, 2D and 3D, and the three
// weather charts): each frame on the chart's own screen buffer is a first paint, objects are
// freed or moved in any order, edits reached in either order draw the same.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/chart_gallery.h"
#include "chart/functions.h"
#include "chart/unit.h"
#include "draw_env.h"
#include "panel_fixture.h"

using namespace chart;

namespace {

// A frame as the screen shows it: the widget painted through its own buffer.
QImage ScreenFrame(TChart& c) {
  // Marks the chart for repainting so that grab paints a new frame rather than handing back an old
  // one. Converting to RGB32 gives every frame the same pixel format for DiffCount.
  c.Invalidate();
  return c.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Builds an 8x8 picture: lime, with the top-right and bottom-left 4x4 quarters in purple. For
// example, x=5, y=1 gives 1+0=1, which is odd, so that pixel is purple.
std::shared_ptr<platform::TPicture> Checker() {
  auto picture = std::make_shared<platform::TPicture>();
  auto bitmap = std::make_unique<platform::TBitmapGraphic>();
  platform::Dib dib = platform::Dib::Filled(8, 8, clLime);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x / 4 + y / 4) % 2) dib.SetPixel(x, y, clPurple);
  bitmap->SetBitmap(std::move(dib));
  picture->SetGraphic(std::move(bitmap));
  return picture;
}

// ---- Every frame is a first paint --------------------------------------------------------

using Edit = std::function<void(TChart&)>;

// A change between frames: `prior` is painted first (and may raise while painting), `undo`
// takes back what must not stay, then `state` is set; the chart's next frame must equal a
// fresh chart's first frame in `state`.
struct FrameChange {
  // Also used as the test's name suffix when the suite is instantiated.
  const char* name;
  // A null Edit means that step is skipped.
  Edit prior, undo, state;
};

// Calls f on each series in turn, by index from 0 to SeriesCount()-1.
void ForSeries(TChart& c, const std::function<void(TChartSeries&)>& f) {
  for (int i = 0; i < c.SeriesCount(); ++i) f(*c.SeriesAt(i));
}

// Used both as a prior step and as a final state, so the frame compared after a raise has the same
// clipped marks as the fresh chart.
void MarksClipped(TChart& c) {
  ForSeries(c, [](TChartSeries& s) {
    s.Marks().SetVisible(true);
    s.Marks().SetClip(true);
  });
}

// With NothingChanged, all three steps are skipped, so the chart's second frame must equal a fresh
// chart's first frame.
const FrameChange kFrameChanges[] = {
    {"NothingChanged", nullptr, nullptr, nullptr},
    {"TitleReplaced", [](TChart& c) { c.Title().SetText({"An old and much longer title of the chart"}); }, nullptr,
     [](TChart& c) { c.Title().SetText({"New"}); }},
    {"ColourNoneTitleReplaced",
     [](TChart& c) {
       c.SetColor(clNone);
       c.Title().SetText({"An old and much longer title of the chart"});
     },
     nullptr,
     [](TChart& c) {
       c.SetColor(clNone);
       c.Title().SetText({"New"});
     }},
    {"ColourNoneLegendHidden", [](TChart& c) { c.SetColor(clNone); }, nullptr,
     [](TChart& c) {
       c.SetColor(clNone);
       c.Legend().SetVisible(false);
     }},
    {"PictureBrushInLegendThenNone", [](TChart& c) { c.Legend().Brush().SetImage(Checker().get()); },
     [](TChart& c) { c.Legend().Brush().SetImage(nullptr); }, nullptr},
    {"PictureBrushInLegendKept", [](TChart& c) { c.Legend().Brush().SetImage(Checker().get()); }, nullptr,
     [](TChart& c) { c.Legend().Brush().SetImage(Checker().get()); }},
    {"PictureBrushInTitleWithLegendGradientAndShadows",
     [](TChart& c) {
       c.Title().Brush().SetImage(Checker().get());
       c.Title().SetTransparent(false);
     },
     nullptr,
     [](TChart& c) {
       c.Title().Brush().SetImage(Checker().get());
       c.Title().SetTransparent(false);
       c.Legend().Gradient().SetVisible(true);
       c.Legend().Shadow().SetHorizSize(5);
       c.Legend().Shadow().SetVertSize(5);
     }},
    {"PaintRaisedInsideTheMarksClip",
     [](TChart& c) {
       MarksClipped(c);
       ForSeries(c, [](TChartSeries& s) {
         // Every mark text request throws, so painting is broken off while the marks' clip is set.
         // The undo clears the handler before the compared frame.
         s.OnGetMarkText = [](TChartSeries*, int, std::string&) { throw std::runtime_error("mark text"); };
       });
     },
     [](TChart& c) { ForSeries(c, [](TChartSeries& s) { s.OnGetMarkText = nullptr; }); }, MarksClipped},
    {"OwnDepthRowsOffDepthAxisInverted", nullptr, nullptr,
     [](TChart& c) {
       c.SetSeriesOwnDepth(false);
       c.DepthAxis()->SetInverted(true);
     }},
    {"View3DSwitchedAndBack", [](TChart& c) { c.SetView3D(!c.View3D()); },
     [](TChart& c) { c.SetView3D(!c.View3D()); }, nullptr},
    {"FirstSeriesHiddenAndBack",
     [](TChart& c) {
       // Guards pictures that have no series.
       if (c.SeriesCount() > 0) c.SeriesAt(0)->SetActive(false);
     },
     [](TChart& c) {
       if (c.SeriesCount() > 0) c.SeriesAt(0)->SetActive(true);
     },
     nullptr},
    {"LegendMovedFromTopToBottom", [](TChart& c) { c.Legend().SetAlignment(laTop); }, nullptr,
     [](TChart& c) { c.Legend().SetAlignment(laBottom); }},
};

// The scope lives for each parameterised test, around every chart made in it.
class EveryFrameIsAFirstPaint : public ::testing::TestWithParam<FrameChange> {
 protected:
  ChartLibraryScope scope_;
};

TEST_P(EveryFrameIsAFirstPaint, OverTheGallery) {
  const FrameChange& change = GetParam();
  for (const gallery::Picture& picture : gallery::Pictures()) {
    SCOPED_TRACE(picture.name);
    auto painted = picture.make();
    // This frame is thrown away. It only makes sure the compared frame is not the chart's first.
    ScreenFrame(*painted);
    if (change.prior) {
      change.prior(*painted);
      // Painted only when there is a prior step, so the change is seen by a drawn chart.
      ScreenFrame(*painted);
    }
    if (change.undo) change.undo(*painted);
    if (change.state) change.state(*painted);
    // The steps run in a fixed order: prior, then undo, then state.
    const QImage again = ScreenFrame(*painted);
    auto fresh = picture.make();
    // The fresh chart gets only the state, never the prior or undo steps.
    if (change.state) change.state(*fresh);
    const QImage first = ScreenFrame(*fresh);
    // On failure, the bounds of the differing pixels are printed.
    EXPECT_EQ(drawtest::DiffCount(again, first), 0) << drawtest::DiffBounds(again, first);
  }
}

// Names each instance after its FrameChange entry, such as
// Changes/EveryFrameIsAFirstPaint.OverTheGallery/TitleReplaced.
INSTANTIATE_TEST_SUITE_P(Changes, EveryFrameIsAFirstPaint, ::testing::ValuesIn(kFrameChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Objects freed or moved in any order -------------------------------------------------

class FreedInAnyOrder : public ::testing::Test {
 protected:
  // Everything one does with a chart: draw it, measure on its canvas, click it.
  static void Use(TChart& c) {
    // Every result here is discarded; Use only has to run through on the chart in its current
    // state.
    charttest::PanelPicture(c);
    ScreenFrame(c);
    c.Canvas().TextWidth("Measured");
    c.Canvas().TextHeight("Measured");
    // Looks for a legend item 40 pixels in from the right edge at half height. The points below
    // are probed at the chart's centre.
    c.Legend().ItemAt(c.Width() - 40, c.Height() / 2);
    for (int i = 0; i < c.SeriesCount(); ++i) c.SeriesAt(i)->PointAt(c.Width() / 2, c.Height() / 2);
    c.CalcClickedPart(c.Width() / 2, c.Height() / 2, false);
  }

  ChartLibraryScope scope_;
};

TEST_F(FreedInAnyOrder, SeriesMovedToAnotherChartThenTheOldChartFreed) {
  for (const gallery::Picture& picture : gallery::Pictures()) {
    SCOPED_TRACE(picture.name);
    auto old = picture.make();
    Use(*old);
    auto other = gallery::NewChart("Other", true);
    std::vector<TChartSeries*> moved;
    // Always takes series 0. The loop ends only because SetParentChart takes the series off old's
    // list.
    while (old->SeriesCount() > 0) {
      TChartSeries* s = old->SeriesAt(0);
      // Hands Qt ownership to the other chart as well as chart membership.
      s->setParent(other.get());
      s->SetParentChart(other.get());
      moved.push_back(s);
    }
    // old is used again with no series left.
    Use(*old);
    Use(*other);
    // old is freed while its former series still draw on other.
    old.reset();
    Use(*other);
    // The series are freed one by one while other still holds them, and other is used once more
    // afterwards.
    for (TChartSeries* s : moved) delete s;
    Use(*other);
  }
}

TEST_F(FreedInAnyOrder, SeriesFreedFirstOrTheChartFirst) {
  for (const gallery::Picture& picture : gallery::Pictures()) {
    SCOPED_TRACE(picture.name);
    {
      auto c = picture.make();
      Use(*c);
      while (c->SeriesCount() > 0) {
        // Frees the last series each time, so the chart is used with n-1, n-2 and so on down to 0
        // series.
        delete c->SeriesAt(c->SeriesCount() - 1);
        Use(*c);
      }
    }
    {
      // The series outlive their chart.
      auto c = picture.make();
      Use(*c);
      std::vector<std::unique_ptr<TChartSeries>> kept;
      for (int i = 0; i < c->SeriesCount(); ++i) {
        // Clears the Qt parent, so the unique_ptrs in kept become the owners.
        c->SeriesAt(i)->setParent(nullptr);
        kept.emplace_back(c->SeriesAt(i));
      }
      c.reset();
      for (auto& s : kept) {
        // After the chart is freed, each kept series must report no parent chart and still answer
        // a hit test.
        EXPECT_EQ(s->ParentChart(), nullptr);
        s->PointAt(10, 10);
      }
    }
  }
}

TEST_F(FreedInAnyOrder, AFunctionAndItsSourceFreedEitherWay) {
  for (bool sourceFirst : {true, false}) {
    auto c = gallery::NewChart("Function", false);
    auto& source = gallery::AddSeries<TFastLineSeries>(*c, "source");
    // Twenty source values cycling 0..6.
    for (int i = 0; i < 20; ++i) source.AddY(i % 7);
    auto* average = &gallery::AddSeries<TFastLineSeries>(*c, "average");
    average->SetFunction(new TPlotFunction(average));
    average->SetDataSource(&source);
    Use(*c);
    if (sourceFirst) {
      // The source is freed through its address, first while the function series still reads from
      // it.
      delete &source;
      Use(*c);
      delete average;
    } else {
      // In the other order, the function series goes first and its source is freed afterwards.
      delete average;
      Use(*c);
      delete &source;
    }
    Use(*c);
  }
}

// The chart's 3D view is the chart's: two pies change it once, and it comes back when the last
// of them leaves, in whichever order they came and leave.
TEST_F(FreedInAnyOrder, TheChartsViewComesBackWhenItsLastPieLeaves) {
  for (bool firstLeavesFirst : {true, false}) {
    auto c = gallery::NewChart("Two pies", true);
    c->View3DOptions().SetElevation(345);
    c->View3DOptions().SetRotation(20);
    // Read back rather than taken from the values just set, so the comparisons below use what the
    // options actually hold.
    const int elevation = c->View3DOptions().Elevation(), rotation = c->View3DOptions().Rotation();
    const bool orthogonal = c->View3DOptions().Orthogonal();
    auto* a = &gallery::AddPie(*c, "a", {1, 2, 3});
    auto* b = &gallery::AddPie(*c, "b", {3, 2, 1});
    Use(*c);
    const int pieElevation = c->View3DOptions().Elevation();
    // Adding the pies must have changed the elevation, or the checks below would prove nothing.
    ASSERT_NE(pieElevation, elevation);
    delete (firstLeavesFirst ? a : b);
    // Freeing one pie leaves the pie's view in place.
    EXPECT_EQ(c->View3DOptions().Elevation(), pieElevation) << "one pie still stands on the chart";
    Use(*c);
    delete (firstLeavesFirst ? b : a);
    // Only after the last pie is gone are all three view settings restored.
    EXPECT_EQ(c->View3DOptions().Elevation(), elevation);
    EXPECT_EQ(c->View3DOptions().Rotation(), rotation);
    EXPECT_EQ(c->View3DOptions().Orthogonal(), orthogonal);
  }
}

}  // namespace

namespace {

// ---- Edits commute -----------------------------------------------------------------------

class EditsCommute : public ::testing::Test {
 protected:
  ChartLibraryScope scope_;
};

// Deleting a run of points at once or one by one leaves the same chart: the custom mark texts
// stay with their points.
TEST_F(EditsCommute, DeleteRangeAndDeletesOneByOne) {
  for (const gallery::Picture& picture : gallery::Pictures()) {
    SCOPED_TRACE(picture.name);
    auto atOnce = picture.make(), oneByOne = picture.make();
    bool any = false;
    for (int k = 0; k < atOnce->SeriesCount(); ++k) {
      TChartSeries* a = atOnce->SeriesAt(k);
      TChartSeries* b = oneByOne->SeriesAt(k);
      // Only series with between 5 and 1000 points are edited, so point 3 exists.
      if (a->PointCount() < 5 || a->PointCount() > 1000) continue;
      any = true;
      for (TChartSeries* s : {a, b}) {
        s->Marks().SetVisible(true);
        // Point 3 gets the custom text. Once points 1 and 2 are deleted, it moves to index 1.
        s->Marks().Items().Item(3).SetLines({"peak"});
      }
      // Both charts are painted before the edit, so the deletions hit drawn charts.
      charttest::PanelPicture(*atOnce);
      charttest::PanelPicture(*oneByOne);
      a->DeleteRange(1, 2);
      // Deleting 2 before 1 removes the same original points as DeleteRange(1, 2).
      b->Delete(2);
      b->Delete(1);
      ASSERT_NE(a->Marks().Items().Find(1), nullptr);
      ASSERT_NE(a->Marks().Items().Find(1)->Text(), nullptr);
      EXPECT_EQ(*a->Marks().Items().Find(1)->Text(), *b->Marks().Items().Find(1)->Text());
    }
    // Pictures with no eligible series are skipped.
    if (!any) continue;
    // The charts are painted again after the edits; their pixels must be equal.
    const QImage first = charttest::PanelPicture(*atOnce), second = charttest::PanelPicture(*oneByOne);
    EXPECT_EQ(drawtest::DiffCount(first, second), 0) << drawtest::DiffBounds(first, second);
  }
}

}  // namespace
