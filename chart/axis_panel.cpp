// The axis panel: series list, axes, paging, palette and data-source checks.
#include "chart/axis_panel.h"

#include <algorithm>
#include <cmath>

#include "chart/canvas3d.h"

#include "chart/errors.h"
#include "chart/functions.h"
#include "chart/messages.h"
#include "chart/procs.h"
#include "chart/series.h"

namespace chart {

// When true, CheckDatasource fills series without manual data with sample values at run time too,
// not only while designing.
bool TCustomAxisPanel::RandomPointsAllowed = false;

// Six axes in fixed slots; only the vertical ones get a default title angle (90 left, 270 right)
// so their titles read along the axis.
TCustomAxisPanel::TCustomAxisPanel(QWidget* parent) : TCustomPlotPanelExtended(parent) {
  axes_[0] = new TChartAxis(this, true);         // bottom
  axes_[1] = new TChartAxis(this, true, true);   // top
  axes_[2] = new TChartAxis(this, false);        // left
  axes_[3] = new TChartAxis(this, false, true);  // right
  axes_[4] = new TChartDepthAxis(this, true);    // depth
  axes_[5] = new TChartDepthAxis(this, false);   // depth, top
  axes_[2]->Title().SetDefaultAngle(90);
  axes_[3]->Title().SetDefaultAngle(270);
}

TCustomAxisPanel::~TCustomAxisPanel() {
  // Set first: BroadcastSeriesEvent returns early while destroying, so detaching the series below
  // notifies no listeners.
  SetDestroying();
  // The series belong to their owner: they only leave the chart.
  while (SeriesCount() > 0) SeriesAt(SeriesCount() - 1)->SetParentChart(nullptr);
  customAxes_.Clear();
  // Each slot is nulled after deletion so nothing later reaches a freed axis.
  for (TChartAxis*& axis : axes_) {
    delete axis;
    axis = nullptr;
  }
}

// ---- Series -------------------------------------------------------------------------------

void TCustomAxisPanel::AddSeries(TChartSeries* series) {
  // Null and already listed series are ignored, so a series is never listed twice.
  if (!series || series_.Contains(series)) return;
  if (series->ParentChart() != this) {
    series->SetParentChart(this);  // comes back here with the parent set
    return;
  }
  // Colour, axes and data source are settled before the series enters the list and before
  // listeners hear seAdd.
  SeriesAdded(series);
  series_.Add(series);
  BroadcastSeriesEvent(series, seAdd);
  Invalidate();
}

void TCustomAxisPanel::SeriesAdded(TChartSeries* series) {
  // Only a series without its own colour gets one: the first palette colour neither the background
  // nor another series uses.
  if (series->ColorValue() == clDefault) series->SetInternalColor(FreeSeriesColor(true, series));
  series->RecalcGetAxis();
  series->CheckDataSource();
}

void TCustomAxisPanel::RemoveSeries(TChartSeries* series) {
  if (!series || !series_.Contains(series)) return;
  // Listeners hear seRemove while the series is still listed.
  BroadcastSeriesEvent(series, seRemove);
  series_.Remove(series);
  series_.Groups().RemoveSeries(series);
  // Dropped from the hover list so CheckMouseOverSeries never fires OnMouseLeave for a series no
  // longer in the chart.
  mouseOver_.erase(std::remove(mouseOver_.begin(), mouseOver_.end(), series), mouseOver_.end());
  // Parent cleared only if it still points here; should that call come back to RemoveSeries, the
  // Contains check at the top ends it.
  if (series->ParentChart() == this) series->SetParentChart(nullptr);
  Invalidate();
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* series, TChartSeriesEvent event) {
  // Listeners are not told of series leaving a chart that is being destroyed.
  if (Destroying()) return;
  TPlotSeriesEvent e;
  e.Sender = this;
  e.Event = event;
  e.Series = series;
  NotifyListeners(e);
}

// ---- Palette ------------------------------------------------------------------------------

TColor TCustomAxisPanel::PaletteColor(int index) const {
  // An empty custom palette falls back to the default colours.
  if (palette_.empty()) return DefaultPaletteColor(index);
  const int n = static_cast<int>(palette_.size());
  // The index wraps both ways: with 5 colours, 7 gives entry 2 and -1 gives ((-1 % 5) + 5) % 5 =
  // 4.
  return palette_[static_cast<size_t>(((index % n) + n) % n)];
}

// Passing an empty vector returns the chart to the default palette.
void TCustomAxisPanel::SetCustomPalette(std::vector<TColor> colors) {
  palette_ = std::move(colors);
  Invalidate();
}

bool TCustomAxisPanel::ColorIsFree(TColor color, bool checkBackground, const TChartSeries* series) {
  if (checkBackground && color == GetBackColor()) return false;
  // The series being coloured is skipped, so its own current colour never counts as taken.
  for (const TChartSeries* s : series_)
    if (s != series && s->SeriesColor() == color) return false;
  return true;
}

// Tries palette entries in order and takes the first free one; when none is free the loop ends on
// the last entry tried, so with 4 colours all used the result is PaletteColor(3).
TColor TCustomAxisPanel::FreeSeriesColor(bool checkBackground, const TChartSeries* series) {
  const int count = palette_.empty() ? static_cast<int>(DefaultPaletteColors().size()) : static_cast<int>(palette_.size());
  TColor color = PaletteColor(0);
  for (int i = 0; i < count; ++i) {
    color = PaletteColor(i);
    if (ColorIsFree(color, checkBackground, series)) break;
  }
  return color;
}

// ---- Paging -------------------------------------------------------------------------------

int TCustomAxisPanel::NumPages() const {
  // A maximum of 0 turns paging off: the chart is then one page.
  if (maxPointsPerPage_ <= 0 || SeriesCount() == 0) return 1;
  // The first series decides the paging direction: a Y-mandatory one pages along the bottom and
  // top axes, any other along the left and right.
  const bool vertical = SeriesAt(0)->YMandatory();
  const TChartAxis* along[2] = {vertical ? BottomAxis() : LeftAxis(), vertical ? TopAxis() : RightAxis()};
  int pages = 1;
  for (const TChartAxis* axis : along) {
    int most = 0;
    for (const TChartSeries* s : series_)
      if (s->Active() && s->AssociatedToAxis(axis)) most = std::max(most, s->PointCount());
    // A ceiling division: 25 points at 10 per page gives (25 - 1) / 10 + 1 = 3 pages; only active
    // series drawn against the axis count.
    if (most > 0) pages = std::max(pages, (most - 1) / maxPointsPerPage_ + 1);
  }
  return pages;
}

void TCustomAxisPanel::SetPage(int value) {
  // While a form is read the series are not there yet: the page is taken as it stands (a page
  // past the last one shows the last one).
  value = Loading() ? std::max(value, 1) : std::clamp(value, 1, NumPages());
  // Listeners and OnPageChange hear only real changes.
  if (page_ == value) return;
  page_ = value;
  Invalidate();
  TPlotPageEvent event;
  NotifyListeners(event);
  if (OnPageChange) OnPageChange(*this);
}

void TCustomAxisPanel::SetMaxPointsPerPage(int value) {
  // Negative maxima are rejected; 0 is allowed and means no paging.
  if (value < 0) throw ChartException(MsgMaxPointsPerPage);
  if (maxPointsPerPage_ == value) return;
  maxPointsPerPage_ = value;
  // Pulls the current page back when the new maximum leaves fewer pages, e.g. page 3 of 3 becomes
  // page 2 when only two remain.
  if (!Loading()) page_ = std::min(page_, NumPages());
  Invalidate();
}

void TCustomAxisPanel::Loaded() {
  TCustomPlotPanelExtended::Loaded();
  // Runs after the base class finished loading, once every axis and series read from the form is
  // present.
  for (TChartAxis* axis : axisList_) axis->SettleAutomaticEnds();
  series_.Groups().Resolve(this);
}

// ---- Data sources -------------------------------------------------------------------------

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* series, QObject* source) const {
  // A null series accepts no source.
  return series && series->IsValidSourceOf(source);
}

void TCustomAxisPanel::CheckDatasource(TChartSeries* series) {
  // Series still loading are left alone; their data is checked later.
  if (!series || series->IsLoading()) return;
  if (series->FillFromDataSources()) return;
  // Sample points only replace empty automatic data, and only at design time or when
  // RandomPointsAllowed is set.
  if (!series->ManualData() && (RandomPointsAllowed || series->IsDesigning()))
    series->FillSampleValues(series->DefaultSampleCount());
}

// A depth-first walk with a seen list, so shared sources are visited once and existing loops end;
// sources that are not series are not followed. Example: B takes data from A and C from B; making
// A take data from C walks C, meets B, then finds A among B's sources and throws.
void TCustomAxisPanel::CheckCircularSource(const TChartSeries* destination, const QObject* source) {
  // Walks the sources of `source` (and theirs): meeting the destination closes a circle.
  std::vector<const TChartSeries*> pending, seen;
  if (auto* s = dynamic_cast<const TChartSeries*>(source)) pending.push_back(s);
  while (!pending.empty()) {
    const TChartSeries* s = pending.back();
    pending.pop_back();
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
    seen.push_back(s);
    for (QObject* o : s->DataSources()) {
      if (o == destination) throw ChartException(MsgCircularSeries);
      if (auto* next = dynamic_cast<const TChartSeries*>(o)) pending.push_back(next);
    }
  }
}


// ---- Tools --------------------------------------------------------------------------------

void TChartTools::Add(TChartTool* tool) {
  // Null and already present tools are ignored.
  if (tool && std::find(tools_.begin(), tools_.end(), tool) == tools_.end()) tools_.push_back(tool);
}

// Removes every occurrence of the tool; an absent tool changes nothing.
void TChartTools::Remove(TChartTool* tool) { tools_.erase(std::remove(tools_.begin(), tools_.end(), tool), tools_.end()); }

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent stage) {
  // Inactive tools hear nothing; the others are called in list order.
  for (int i = 0; i < tools_.Count(); ++i) {
    if (TChartTool* tool = tools_.At(i); tool->Active()) tool->ChartEvent(*this, stage);
  }
}

// ---- 3D -----------------------------------------------------------------------------------

void TCustomAxisPanel::SetChart3DPercent(int value) {
  // Values outside 1 to 100 throw, with the bounds in the message.
  if (value < 1 || value > 100) throw ChartException(FormatChartText(Msg3DPercent, {"1", "100"}));
  ChangeInteger(chart3DPercent_, value);
}

void TCustomAxisPanel::Recalc3DSizes() {
  // A flat chart has no depth at all.
  if (!View3D()) {
    seriesWidth3D_ = seriesHeight3D_ = height3D_ = 0;
    TotalDepth = 0;
    return;
  }
  const bool orthogonal = View3DOptions().Orthogonal();
  // Per mill of the plot width, doubled for perspective: 400 pixels at 15 gives 6 when orthogonal,
  // 12 otherwise.
  int depth = Round(PlotWidth() * chart3DPercent_ / 1000.0 * (orthogonal ? 1 : 2));
  const double factor = View3DOptions().OrthoTangent();
  // A tangent above 1 shrinks the width so the height depth * factor stays near the first depth: 6
  // with factor 2 becomes width 3, height 6.
  if (factor > 1) depth = Round(depth / factor);
  seriesWidth3D_ = depth;
  seriesHeight3D_ = Round(depth * factor);
  // With own depth rows each series row takes one slot, maxZOrder_ + 1 in all, as InternalDraw
  // computed it.
  const int depthSlots = SeriesOwnDepth() ? std::max(1, maxZOrder_ + 1) : 1;
  TotalDepth = seriesWidth3D_ * depthSlots;
  height3D_ = seriesHeight3D_ * depthSlots;
}

// ---- Axes ---------------------------------------------------------------------------------

TChartSeries* TCustomAxisPanel::FirstActiveSeries() const {
  for (TChartSeries* s : series_) {
    if (s->Active()) return s;
  }
  return nullptr;
}

bool TCustomAxisPanel::IsAxisVisible(const TChartAxis* axis) const {
  // Axes turned off for the chart, null or hidden axes never show; depth axes show exactly in 3D.
  if (!axisVisible_ || !axis || !axis->Visible()) return false;
  if (axis->IsDepthAxis()) return View3D();
  const TChartSeries* first = FirstActiveSeries();
  // With no active series every visible axis is drawn; if the first active series draws without
  // axes none are.
  if (!first) return true;
  if (!first->UsesAxes()) return false;
  for (const TChartSeries* s : series_) {
    if (s->Active() && s->AssociatedToAxis(axis)) return true;
  }
  return false;
}

double TCustomAxisPanel::AxisMinMax(const TChartAxis* axis, bool minimum) const {
  if (axis->IsDepthAxis()) {
    auto* depthAxis = const_cast<TChartAxis*>(axis);
    // Value-labelled depth axes span the lowest to highest Z of active series, 0 when none is
    // active.
    if (depthAxis->EffectiveLabelStyle() == talValue) {
      bool any = false;
      double result = 0;
      for (TChartSeries* s : series_) {
        if (!s->Active()) continue;
        const double v = minimum ? s->LowestZ() : s->HighestZ();
        result = !any ? v : (minimum ? std::min(result, v) : std::max(result, v));
        any = true;
      }
      return result;
    }
    // Otherwise each depth row sits centred on its integer index: rows 0 to 2 span -0.5 to 2.5.
    return minimum ? -0.5 : maxZOrder_ + 0.5;
  }
  const bool horizontal = axis->Horizontal();
  // Paging runs along the X direction of the first series drawn against the axis.
  TChartSeries* firstAssociated = nullptr;
  for (TChartSeries* s : series_) {
    if (s->AssociatedToAxis(axis)) {
      firstAssociated = s;
      break;
    }
  }
  // Paging applies only to the axis along the first associated series' X direction (bottom or top
  // for a Y-mandatory series, left or right otherwise), and then the series with the most points
  // sets the range.
  if (maxPointsPerPage_ > 0 && firstAssociated && firstAssociated->YMandatory() == horizontal) {
    TChartSeries* most = nullptr;
    for (TChartSeries* s : series_) {
      if (s->AssociatedToAxis(axis) && s->PointCount() > 0 && (!most || s->PointCount() > most->PointCount())) most = s;
    }
    if (!most) return 0;
    int first = -1, last = -1;
    most->PageRange(first, last);
    if (first < 0) return 0;
    auto valueAt = [&](int index) { return horizontal ? most->XValue(index) : most->YValue(index); };
    const double low = valueAt(first);
    if (minimum) return low;
    double high = valueAt(last);
    const int onPage = last - first + 1;
    // Example with 10 per page: a last page of 4 points from 40 to 43 ends at 40 + 10 * 3 / 4 =
    // 47.5, a single point at low + 10.
    if (!scaleLastPage_ && onPage < maxPointsPerPage_) {
      // The last page keeps the scale of a full one.
      high = last == first ? low + static_cast<double>(maxPointsPerPage_) / onPage
                           : low + maxPointsPerPage_ * (high - low) / onPage;
    }
    return high;
  }
  bool anyActive = false;
  // If any active series uses the axis, inactive ones are ignored; if none does, inactive series
  // still give the range.
  for (const TChartSeries* s : series_) {
    if (s->Active() && s->AssociatedToAxis(axis)) anyActive = true;
  }
  bool any = false;
  double result = 0;
  for (TChartSeries* s : series_) {
    if ((anyActive && !s->Active()) || s->PointCount() == 0 || !s->AssociatedToAxis(axis)) continue;
    const double v = horizontal ? (minimum ? s->LowestX() : s->HighestX()) : (minimum ? s->LowestY() : s->HighestY());
    result = !any ? v : (minimum ? std::min(result, v) : std::max(result, v));
    any = true;
  }
  // 0 when no series with points is drawn against the axis.
  return result;
}

// ---- Drawing ------------------------------------------------------------------------------

void TCustomAxisPanel::FireAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(*this);
}
void TCustomAxisPanel::FireBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(*this);
}
void TCustomAxisPanel::FireBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(*this);
}
void TCustomAxisPanel::FireBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(*this);
}

std::string TCustomAxisPanel::SeriesLegendText(TChartSeries* series, int index) {
  // Plain style: the legend text without extra formatting.
  return series->LegendItemText(index, ltsPlain);
}

void TCustomAxisPanel::CalcAxesLayout() {
  // A first pass with the current rectangle, so each axis can measure its labels before taking
  // room.
  for (TChartAxis* axis : axisList_) {
    axis->AdjustMaxMin();
    axis->CalcPositions(ChartRect());
  }
  TRect work = ChartRect();
  for (int i = 0; i < axisList_.Count(); ++i) {
    TChartAxis* axis = axisList_[i];
    // Only the first five axes in the list shrink the plot rectangle; later ones are placed
    // without taking room.
    const bool shrink = i < 5;
    if (IsAxisVisible(axis)) {
      axis->CalcRect(work, shrink);
    } else if (axisList_.OnCalcRoom && shrink) {
      int room = 0;
      axisList_.OnCalcRoom(axis, room);
      axis->ShrinkBy(work, room);
    }
  }
  // A fixed chart rectangle keeps its size; the axes are laid out within it.
  if (!ChartRectFixed()) {
    SetChartRect(work);
    NormalizeChartRect();
  }
  Recalc3DSizes();
  // Positions again against the final rectangle, after the 3D sizes that depend on its width.
  for (TChartAxis* axis : axisList_) axis->CalcPositions(ChartRect());
  for (TChartSeries* s : series_) {
    if (s->Active()) s->ComputeZRange();
  }
  for (TChartAxis* axis : axisList_) axis->AdjustMaxMinRect();
}

bool TCustomAxisPanel::DrawsAxis(const TChartAxis* axis) {
  // The top depth axis is skipped when the view culls the depth side it stands on.
  return IsAxisVisible(axis) && !(axis == DepthTopAxis() && IsDepthCulled(TotalDepth));
}

void TCustomAxisPanel::DrawAxes() {
  for (int i = 0; i < axisList_.Count(); ++i) {
    TChartAxis* axis = axisList_[i];
    if (DrawsAxis(axis)) axis->PaintAxis();
  }
}

void TCustomAxisPanel::InternalDraw(const TRect& rect) {
  TCanvas3D& canvas = Canvas();
  // 1. Backwards drawing of rotated 3D views.
  const TView3DOptions& view = View3DOptions();
  // Rotated views past these angles are drawn from the back.
  drawBackwards_ = View3D() && (view.Orthogonal() ? view.OrthoAngle() > 90 : view.Rotation() < 180);
  // 2-3.
  if (!canvas.IsFull3D()) DrawPanel(rect);
  BroadcastToolEvent(cteBeforeDraw);
  FireBeforeDrawChart();
  // 4-5. Marks found by a click are those of this frame.
  for (TChartSeries* s : series_) {
    // Every series, active or not, starts a new frame of marks.
    s->Marks().BeginFrame();
    if (s->Active()) s->PrepareForDraw();
  }
  if (!canvas.IsFull3D()) DrawTitlesAndLegend(true);
  // 6. Z indexes.
  maxZOrder_ = 0;
  if (View3D() && SeriesOwnDepth()) {
    // Starts below every index so ComputeZOrder can raise it; with no active series it is floored
    // back to 0.
    maxZOrder_ = -1;
    for (TChartSeries* s : series_) {
      if (s->Active()) s->ComputeZOrder();
    }
    maxZOrder_ = std::max(maxZOrder_, 0);
  }
  for (TChartSeries* s : series_) {
    if (!s->Active()) continue;
    // Without own depth rows every series stands in row 0, whichever way the depth axis runs
    // (nothing of an earlier frame's rows is kept).
    if (!View3D() || !SeriesOwnDepth()) {
      s->SetZIndex(0);
    } else if (!DepthAxis()->Inverted()) {
      // Indexes are flipped unless the depth axis is inverted: with maxZOrder_ 2, a series at 0
      // moves to row 2.
      s->SetZIndex(maxZOrder_ - s->ZIndex());
    }
  }
  // 7-10. Plot rectangle, axes and margins.
  Recalc3DSizes();
  CalcChartRect3D();
  CalcAxesLayout();
  // 11-13.
  canvas.SetProjectionCenter(TotalDepth, ChartRect());
  if (canvas.IsFull3D()) {
    DrawPanel(rect);
    DrawTitlesAndLegend(true);
  }
  DrawWalls();
  // 14. Axes behind the series.
  if (axisBehind_) {
    BroadcastToolEvent(cteBeforeDrawAxes);
    FireBeforeDrawAxes();
    DrawAxes();
  }
  // 15-16. Series.
  BroadcastToolEvent(cteBeforeDrawSeries);
  FireBeforeDrawSeries();
  depthRows_.clear();
  // Active series are grouped by depth row so DrawSeries can find the series sharing a row.
  for (TChartSeries* s : series_) {
    ++depthRowVisits_;
    if (s->Active()) depthRows_[s->ZIndex()].push_back(s);
  }
  // The series list is drawn backwards when exactly one of the inverted depth axis and the depth
  // culling holds; both together cancel out.
  const bool reverse = DepthAxis()->Inverted() != IsDepthCulled(TotalDepth);
  std::vector<TChartSeries*> order(series_.begin(), series_.end());
  if (reverse) std::reverse(order.begin(), order.end());
  for (TChartSeries* s : order) {
    if (s->Active()) DrawSeries(s);
  }
  // 17-19.
  BroadcastToolEvent(cteAfterDrawSeries);
  if (!axisBehind_) {
    BroadcastToolEvent(cteBeforeDrawAxes);
    FireBeforeDrawAxes();
    DrawAxes();
  }
  DrawTitlesAndLegend(false);
  // 20-21.
  if (Zoom().Active) PaintZoomRectangle();
  BroadcastToolEvent(cteAfterDraw);
  FireAfterDraw();
}

void TCustomAxisPanel::DrawSeries(TChartSeries* series) {
  const auto row = depthRows_.find(series->ZIndex());
  // A series alone in its row, or any series in 2D, draws by itself.
  if (!View3D() || row == depthRows_.end() || row->second.size() < 2) {
    DrawSeriesOf(series);
    return;
  }
  // Series of one depth row: the first of them in list order draws the whole row.
  if (row->second.front() != series) return;
  DrawSeriesRow(row->second);
}

void TCustomAxisPanel::DrawSeriesOf(TChartSeries* series) {
  series->FindVisibleRange();
  // Nothing visible: not even the before and after events fire.
  if (series->FirstValueIndex() < 0) return;
  series->FireBeforeDrawValues();
  TCanvas3D& canvas = Canvas();
  const TRect plot = ChartRect();
  const bool clip = series->UsesAxes() && clipPoints_ && ClippingAllowed();
  // One pixel taller: a line along the bottom axis stays visible.
  const TRect clipRect{plot.left, plot.top, plot.right, plot.bottom + 1};
  if (clip) {
    if (View3D()) {
      // In 3D the clip also bounds the depth to the series' own Z range.
      canvas.ClipCube(clipRect, series->StartZ(), series->EndZ());
    } else {
      canvas.ClipRectangle(clipRect);
    }
  }
  series->DrawVisibleValues();
  if (clip) canvas.Unclip();
  if (series->Marks().Visible() && series->PointCount() > 0) {
    const bool clipMarks = series->Marks().Clip() && ClippingAllowed();
    // Marks have their own clip setting and use the plain plot rectangle without the extra pixel.
    if (clipMarks) canvas.ClipRectangle(plot);
    series->DrawMarks();
    if (clipMarks) canvas.Unclip();
  }
  series->FireAfterDrawValues();
}

void TCustomAxisPanel::DrawSeriesRow(const std::vector<TChartSeries*>& row) {
  // The union of the visible index ranges: series showing 2 to 5 and 4 to 9 give 2 to 9.
  int first = -1, last = -1;
  for (TChartSeries* s : row) {
    s->FindVisibleRange();
    // Before-events fire for every series of the row, also those with nothing visible.
    s->FireBeforeDrawValues();
    if (s->FirstValueIndex() < 0) continue;
    first = first < 0 ? s->FirstValueIndex() : std::min(first, s->FirstValueIndex());
    last = std::max(last, s->LastValueIndex());
  }
  TCanvas3D& canvas = Canvas();
  const TRect plot = ChartRect();
  const bool clip = clipPoints_ && ClippingAllowed() && row.front()->UsesAxes();
  // The row clip spans the whole chart depth rather than each series' own range.
  if (clip) canvas.ClipCube(TRect{plot.left, plot.top, plot.right, plot.bottom + 1}, 0, TotalDepth);
  if (first >= 0) {
    const bool ascending = row.front()->DrawValuesAscending();
    // Points are painted index by index across the row, so equal indexes of different series are
    // drawn together.
    for (int k = 0; k <= last - first; ++k) {
      const int index = ascending ? first + k : last - k;
      for (TChartSeries* s : row) {
        if (index >= s->FirstValueIndex() && index <= s->LastValueIndex() && index < s->PointCount()) s->PaintPoint(index);
      }
    }
  }
  if (clip) canvas.Unclip();
  // Marks come after the unclip, so they are not held to the plot area here.
  for (TChartSeries* s : row) {
    if (s->Marks().Visible() && s->PointCount() > 0) s->DrawMarks();
    s->FireAfterDrawValues();
  }
}

// ---- Mouse --------------------------------------------------------------------------------

bool TCustomAxisPanel::CheckMouseOverSeries(int x, int y) {
  bool any = false;
  // The last series in the list is tested first, as it is drawn on top.
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* s = SeriesAt(i);
    // Series without a cursor and without enter or leave handlers are not tracked.
    if (!s->Active() || (s->Cursor() == 0 && !s->OnMouseEnter && !s->OnMouseLeave)) continue;
    const auto over = std::find(mouseOver_.begin(), mouseOver_.end(), s);
    if (s->PointAt(x, y) < 0) {
      // mouseOver_ makes leave and enter fire once per crossing, not on every move.
      if (over != mouseOver_.end()) {
        mouseOver_.erase(over);
        if (s->OnMouseLeave) s->OnMouseLeave(s);
      }
      continue;
    }
    any = true;
    // When several series are hit, the one earliest in the list sets its cursor last and so wins.
    if (s->Cursor() != 0) {
      if (const std::optional<Qt::CursorShape> shape = ScreenCursor(s->Cursor())) setCursor(*shape);
    }
    if (over == mouseOver_.end()) {
      mouseOver_.push_back(s);
      if (s->OnMouseEnter) s->OnMouseEnter(s);
    }
  }
  return any;
}

void TCustomAxisPanel::MouseLeave() {
  TCustomPlotPanelExtended::MouseLeave();
  // Tools hear the mouse leaving after the base panel has handled it.
  BroadcastToolEvent(cteMouseLeave);
}

}  // namespace chart
