// Series marks: positions, custom items, drawing, overlap, hit test and the stored items.
#include "chart/marks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "chart/axis_panel.h"
#include "chart/canvas3d.h"
#include "chart/procs.h"
#include "chart/series.h"
#include "chart/stored_tables.h"
#include "chart/stream.h"

namespace chart {

// Out-of-range indexes answer nullptr, and so does a slot that SetPosition left empty when it grew
// the list past its end.
TSeriesMarkPosition* TSeriesMarksPositions::Position(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// A negative index is ignored. The change is noted before the list changes, and AntiOverlap
// rebuilds its grid when ChangedFrom() falls inside the positions the grid already holds.
void TSeriesMarksPositions::SetPosition(int index, const TSeriesMarkPosition& position) {
  if (index < 0) return;
  NoteChanged(index);
  // Growing the list leaves every new slot between the old end and `index` empty (null).
  if (index >= Count()) items_.resize(static_cast<size_t>(index) + 1);
  auto& slot = items_[static_cast<size_t>(index)];
  slot = std::make_unique<TSeriesMarkPosition>(position);
  // Every position stored through here is marked custom, even when the copy was not. PaintMark
  // clears the flag again for positions it creates itself.
  slot->custom = true;
}

// Unlike SetPosition, the copy keeps the custom flag it was given. The change is noted at the old
// count, which is the new element's index.
void TSeriesMarksPositions::Add(const TSeriesMarkPosition& position) {
  NoteChanged(Count());
  items_.push_back(std::make_unique<TSeriesMarkPosition>(position));
}

void TSeriesMarksPositions::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  NoteChanged(index);
  items_.erase(items_.begin() + index);
}

void TSeriesMarksPositions::DeleteRange(int start, int number) {
  NoteChanged(start);
  EraseRun(items_, start, number);
}

// Empty slots are skipped, so a list holding only gaps and computed positions answers false.
bool TSeriesMarksPositions::ExistCustom() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& p) { return p && p->custom; });
}


// ---- Custom items -------------------------------------------------------------------------

TMarksItem::TMarksItem(TMarksItems* owner) : TPlotShape(owner->Marks()->Parent()), owner_(owner) {}

// Equal lines do nothing and cause no repaint. Otherwise the text is rebuilt with each line
// followed by CR LF, so {"a","b"} gives "a\r\nb\r\n", with a trailing break.
void TMarksItem::SetLines(std::vector<std::string> lines) {
  if (lines == lines_) return;
  lines_ = std::move(lines);
  text_.clear();
  for (const std::string& line : lines_) text_ += line + "\r\n";
  InvalidateParent();
}

// The shape settings are copied first. Lines and text are then taken only from another TMarksItem,
// directly and without the repaint that SetLines would cause.
void TMarksItem::CopyFrom(const TPlotCustomShape& source) {
  TPlotShape::CopyFrom(source);
  if (const auto* item = dynamic_cast<const TMarksItem*>(&source)) {
    lines_ = item->lines_;
    text_ = item->text_;
  }
}

// A negative index is taken as 0. A missing item is created on demand with the marks' colour and
// the same shadow colour and size that InitShadow gives the marks.
TMarksItem& TMarksItems::Item(int index) {
  index = std::max(0, index);
  if (index >= Count()) items_.resize(static_cast<size_t>(index) + 1);
  auto& slot = items_[static_cast<size_t>(index)];
  if (!slot) {
    slot = std::make_unique<TMarksItem>(this);
    slot->SetColor(marks_->Color());
    slot->Shadow().SetColor(0x808080);
    slot->Shadow().SetSize(1);
  }
  return *slot;
}

TMarksItem* TMarksItems::Find(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// True when no slot holds an item, even if the list has length. Item() can leave empty slots
// behind.
bool TMarksItems::Empty() const {
  return std::none_of(items_.begin(), items_.end(), [](const auto& item) { return item != nullptr; });
}

// Later items shift down by one, so they stay aligned with their points.
void TMarksItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
}

void TMarksItems::DeleteRange(int start, int number) {
  if (start < 0 || number <= 0 || start >= Count()) return;
  // The run is cut at the end of the list: with 5 slots, start 3 and number 10 remove slots 3 and
  // 4.
  const int end = start + std::min(number, Count() - start);
  items_.erase(items_.begin() + start, items_.begin() + end);
}

TSeriesMarksGradient::TSeriesMarksGradient(TNotify onChange) : TPlotGradient(std::move(onChange)) {
  SetDirection(gdRightLeft);
  SetStartColor(clSilver);
  SetEndColor(clWhite);
}

// ---- Marks --------------------------------------------------------------------------------

namespace {
constexpr int kColorInfoBackground = 24;  // the system's tooltip background

// Little-endian Int32 in and out of the stored items block.
void PutInt32(std::string& out, int32_t v) {
  // The value is written low byte first through its unsigned form: 258 gives bytes 02 01 00 00,
  // and -1 gives four FF bytes.
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t TakeInt32(std::string_view bytes, size_t& pos) {
  // Written as a subtraction, so the test cannot overflow; it needs pos not beyond the end.
  if (bytes.size() - pos < 4) throw std::runtime_error("marks items cut short");
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
  pos += 4;
  return static_cast<int32_t>(u);
}

bool Intersect(const TRect& a, const TRect& b) {
  // Edges are exclusive: boxes that only touch along a side do not intersect.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TRect BoxOf(const TSeriesMarkPosition& p) {
  // The unprojected box, built from the stored top-left corner and size.
  return TRect{p.leftTop.x, p.leftTop.y, p.leftTop.x + p.width, p.leftTop.y + p.height};
}

const TStoredClass& StoredMarksItem() {
  // Built once, on first use. "Text" is stored as a list of strings, written only when the item
  // has lines, and read back through SetLines.
  static const std::unique_ptr<TStoredClass> cls =
      TStoredClassTable<TMarksItem>("TMarksItem", StoredPlotShape(), std::type_identity<TPlotShape>())
          .Value(
              "Text",
              [](const TMarksItem& item) {
                std::vector<TStoredValue> lines;
                for (const std::string& line : item.Lines()) lines.push_back(TStoredValue::String(line));
                return TStoredValue::List(std::move(lines));
              },
              [](TMarksItem& item, const TStoredValue& v) { item.SetLines(StoredStrings(v)); },
              [](const TMarksItem& item) { return !item.Lines().empty(); })
          .Build();
  return *cls;
}

}  // namespace

// Marks start with no parent and hidden. Their colour is the system colour for tooltip
// backgrounds.
TSeriesMarks::TSeriesMarks(TChartSeries* series) : TPlotCustomShape(nullptr), series_(series) {
  InitShadow(Shadow());
  SetColor(platform::SystemColor(kColorInfoBackground));
  SetVisible(false);
}

TSeriesMarks::~TSeriesMarks() = default;

void TSeriesMarks::InitShadow(TPlotShadow& shadow) {
  shadow.SetColor(0x808080);
  shadow.SetSize(1);
  // The stored defaults are given the same values just set on the shadow.
  shadow.SetStoredDefaults(0x808080, 1);
}

// nullptr when the parent is not an axis panel. The drawing and measuring methods below then
// return early.
TCustomAxisPanel* TSeriesMarks::ParentChart() const { return dynamic_cast<TCustomAxisPanel*>(Parent()); }

// The parent is passed on to the callout, the symbol and the items that already exist. Those
// created later take Parent() when they are made.
void TSeriesMarks::SetParent(TCustomPlotPanel* chart) {
  TPlotCustomShape::SetParent(chart);
  if (callout_) callout_->SetParent(chart);
  if (symbol_) symbol_->SetParent(chart);
  for (int i = 0; i < items_.Count(); ++i) {
    if (TMarksItem* item = items_.Find(i)) item->SetParent(chart);
  }
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle value) {
  if (ChangeValue(style_, value)) InvalidateParent();
}

void TSeriesMarks::SetDrawEvery(int value) {
  // Values below 1 become 1, so MarkAt's modulo by the draw interval never divides by zero.
  if (ChangeValue(drawEvery_, std::max(1, value))) InvalidateParent();
}

void TSeriesMarks::SetMultiLine(bool value) {
  if (ChangeValue(multiLine_, value)) InvalidateParent();
}

void TSeriesMarks::SetClip(bool value) {
  if (ChangeValue(clip_, value)) InvalidateParent();
}

void TSeriesMarks::SetAngle(int value) {
  if (ChangeValue(angle_, value)) InvalidateParent();
}

TMarksCallout& TSeriesMarks::Callout() {
  // Created on first use. Its length starts at the default arrow length. PaintMark always calls
  // this, so every painted series ends up with a callout.
  if (!callout_) {
    callout_ = std::make_unique<TMarksCallout>(Parent(), series_);
    callout_->SetDefaultLength(defaultArrowLength_);
    callout_->SetLength(defaultArrowLength_);
  }
  return *callout_;
}

void TSeriesMarks::SetDefaultArrowLength(int value) {
  // Only the callout's default length follows this value. A callout's current Length stays as it
  // was, and no repaint is asked for.
  defaultArrowLength_ = value;
  if (callout_) callout_->SetDefaultLength(value);
}

TSeriesMarksSymbol& TSeriesMarks::Symbol() {
  if (!symbol_) symbol_ = std::make_unique<TSeriesMarksSymbol>(Parent());
  return *symbol_;
}

const std::string* TSeriesMarks::ItemText(int index) const {
  const TMarksItem* item = items_.Find(index);
  return item ? item->Text() : nullptr;
}

bool TSeriesMarks::ItemVisible(int index) const {
  // An index without its own item counts as visible.
  const TMarksItem* item = items_.Find(index);
  return item ? item->Visible() : true;
}

TPlotCustomShape& TSeriesMarks::ShapeOf(int index) {
  // The index's own item when it has one, otherwise the marks' shared settings.
  if (TMarksItem* item = items_.Find(index)) return *item;
  return *this;
}

int TSeriesMarks::SymbolSize() {
  // Selects the marks' font on the canvas as a side effect and answers the height of "W". It
  // answers 0 without a chart.
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return 0;
  chart->Canvas().SelectFont(Font());
  return chart->Canvas().TextHeight("W");
}

int TSeriesMarks::Z() const { return series_ ? series_->MiddleZ() : 0; }

void TSeriesMarks::CopyFrom(const TSeriesMarks& source) {
  angle_ = source.angle_;
  // The callout and symbol exist afterwards only if the source had them; otherwise they are
  // dropped.
  if (source.callout_) {
    Callout().CopyFrom(*source.callout_);
  } else {
    callout_.reset();
  }
  defaultArrowLength_ = source.defaultArrowLength_;
  clip_ = source.clip_;
  drawEvery_ = source.drawEvery_;
  style_ = source.style_;
  multiLine_ = source.multiLine_;
  if (source.symbol_) {
    Symbol().CopyFrom(*source.symbol_);
  } else {
    symbol_.reset();
  }
  items_.Clear();
  // Items are copied index by index. Gaps in the source stay empty here, because Item(i) fills the
  // skipped slots with nulls.
  for (int i = 0; i < source.items_.Count(); ++i) {
    if (const TMarksItem* item = source.items_.Find(i)) items_.Item(i).CopyFrom(*item);
  }
  TPlotCustomShape::CopyFrom(source);
}

// Computed positions and the drawn list always go. After ReadItemsBytes, the first Clear keeps the
// loaded items and only resets the flag; later calls remove them.
void TSeriesMarks::Clear() {
  positions_.Clear();
  drawn_.clear();
  if (itemsLoaded_) {
    itemsLoaded_ = false;
  } else {
    items_.Clear();
  }
}

void TSeriesMarks::DeletePoint(int index) {
  positions_.Delete(index);
  items_.Delete(index);
  // The drawn marks after it move down with their points.
  std::erase(drawn_, index);
  for (int& i : drawn_)
    if (i > index) --i;
}

void TSeriesMarks::DeletePoints(int start, int number) {
  if (start < 0 || number <= 0) return;
  positions_.DeleteRange(start, number);
  items_.DeleteRange(start, number);
  // For example, drawn {1,4,6,9} with start 3 and number 4 loses 4 and 6, and 9 becomes 5, giving
  // {1,5}.
  std::erase_if(drawn_, [&](int i) { return i >= start && i - start < number; });
  for (int& i : drawn_)
    if (i >= start) i -= number;
}

TRect TSeriesMarks::ScreenBox(const TSeriesMarkPosition& p) {
  TRect box = BoxOf(p);
  TCustomAxisPanel* chart = ParentChart();
  // If arrowTo (100,50) projects to (110,40), the whole box moves by (+10,-10).
  if (chart && chart->View3D()) {
    // The box keeps its size; it moves with the projection of the arrow end.
    const TPoint end = chart->Canvas().ProjectPoint(p.arrowTo.x, p.arrowTo.y, Z());
    const int dx = end.x - p.arrowTo.x, dy = end.y - p.arrowTo.y;
    box = TRect{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  }
  return box;
}

TRect TSeriesMarks::OverlapBox(const TSeriesMarkPosition& p) {
  TRect box = ScreenBox(p);
  // A visible pen grows the box by its width on every side.
  if (Pen().Visible()) {
    const int w = Pen().Width();
    box = TRect{box.left - w, box.top - w, box.right + w, box.bottom + w};
  }
  if (const TPlotShadow* shadow = ShadowIfAny()) {
    const int h = shadow->HorizSize(), v = shadow->VertSize();
    // The shadow grows the box only on its own side. A horizontal size of 3 adds 3 on the right;
    // -2 moves the left edge 2 further left.
    if (h > 0) box.right += h; else box.left += h;
    if (v > 0) box.bottom += v; else box.top += v;
  }
  return box;
}

// The overlap boxes of the stored positions first..covered, each in the grid cells it covers
// (a box over very many cells goes to a list of its own). Cells of one index list grow in index
// order. The boxes depend on the marks' pen and shadow and, in 3D, on the projection: those
// settings are kept with the grid, and a frame starts a new grid.
struct TSeriesMarks::OverlapIndex {
  // The grid holds the boxes of indexes first..covered; covered = first - 1 means none yet.
  int first = 0, covered = -1;
  bool penVisible = false;
  int penWidth = 0, shadowH = 0, shadowV = 0;
  bool view3D = false;
  int cellWidth = 1, cellHeight = 1;
  std::vector<TRect> boxes;  // by index - first; empty boxes overlap nothing
  std::unordered_map<uint64_t, std::vector<int>> cells;
  std::vector<int> large;

  // A box covering more than this many cells goes to `large` instead of the cell lists.
  static constexpr long long kMaxCells = 64;
  static uint64_t Key(long long cx, long long cy) {
    // The cell column fills the high 32 bits and the row the low 32, so distinct int cells give
    // distinct keys, negative ones included.
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint64_t>(static_cast<uint32_t>(cy));
  }
  // Rounds toward minus infinity: Floor(7,8) = 0, Floor(-1,8) = -1, Floor(-8,8) = -1.
  static long long Floor(long long v, long long d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }
  // Calls `f` with the key of each cell the box covers; false when it covers too many.
  template <class F>
  bool ForCells(const TRect& box, F f) const {
    // right - 1 and bottom - 1 because edges are exclusive: a box from 0 to 16 with 8-pixel cells
    // covers cells 0 and 1, not 2. Working in long long keeps the -1 and the product free of
    // overflow.
    const long long x0 = Floor(box.left, cellWidth), x1 = Floor(static_cast<long long>(box.right) - 1, cellWidth);
    const long long y0 = Floor(box.top, cellHeight), y1 = Floor(static_cast<long long>(box.bottom) - 1, cellHeight);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) return false;
    for (long long cx = x0; cx <= x1; ++cx)
      for (long long cy = y0; cy <= y1; ++cy) f(Key(cx, cy));
    return true;
  }
  void Add(int index, const TRect& box) {
    // Every index gets a slot in `boxes`, empty ones included, so `boxes` stays indexed by index -
    // first. Adding in rising index order keeps each cell's list sorted, which AntiOverlap's
    // lower_bound needs.
    boxes.push_back(box);
    covered = index;
    if (box.right <= box.left || box.bottom <= box.top) return;
    if (!ForCells(box, [&](uint64_t key) { cells[key].push_back(index); })) large.push_back(index);
  }
};

void TSeriesMarks::BeginFrame() {
  // The next AntiOverlap therefore builds a new grid with the current projection.
  drawn_.clear();
  overlapIndex_.reset();
}

// Moves `position` up or down until its overlap box meets none of the stored boxes first..last,
// checking them in index order.
void TSeriesMarks::AntiOverlap(int first, int last, TSeriesMarkPosition& position) {
  first = std::max(0, first);
  last = std::min(last, positions_.Count() - 1);
  if (last < first) return;
  // The grid, started again when what the boxes depend on or the positions it holds changed.
  const TPlotShadow* shadow = ShadowIfAny();
  TCustomAxisPanel* chart = ParentChart();
  OverlapIndex key;
  key.first = first;
  key.penVisible = Pen().Visible();
  key.penWidth = Pen().Width();
  key.shadowH = shadow ? shadow->HorizSize() : 0;
  key.shadowV = shadow ? shadow->VertSize() : 0;
  key.view3D = chart && chart->View3D();
  OverlapIndex* index = overlapIndex_.get();
  // The grid is rebuilt when it started at another index, when pen, shadow or 3D changed, or when
  // a position it already holds has changed since.
  if (!index || index->first != key.first || index->penVisible != key.penVisible || index->penWidth != key.penWidth ||
      index->shadowH != key.shadowH || index->shadowV != key.shadowV || index->view3D != key.view3D ||
      positions_.ChangedFrom() <= index->covered) {
    const TRect mine = OverlapBox(position);
    // Cells take the size of the mark's own box, at least 8 pixels. For a 40 by 15 box this gives
    // 40 by 15 cells, so a box of the same size covers at most 4 of them.
    key.cellWidth = std::max(8, mine.right - mine.left);
    key.cellHeight = std::max(8, mine.bottom - mine.top);
    overlapIndex_ = std::make_unique<OverlapIndex>(std::move(key));
    index = overlapIndex_.get();
    index->covered = first - 1;
  }
  // Changes are counted afresh from here, so the next call only sees positions changed after this
  // one.
  positions_.ForgetChanges();
  // The grid grows only from the last index it covers up to `last`. A missing position adds an
  // empty box.
  for (int i = index->covered + 1; i <= last; ++i) {
    const TSeriesMarkPosition* p = positions_.Position(i);
    index->Add(i, p ? OverlapBox(*p) : TRect{});
  }
  // A box moved wholly off the chart finds no room there: it stops moving.
  const TRect room = chart ? chart->PanelBounds() : TRect{};
  const bool bounded = room.right > room.left && room.bottom > room.top;
  // In index order: the first stored box from `from` on that the box as moved so far overlaps.
  int from = first;
  while (from <= last) {
    const TRect mine = OverlapBox(position);
    if (mine.right <= mine.left || mine.bottom <= mine.top) break;
    // Each pass starts after the box last hit, so `from` only rises and the loop makes at most
    // last - first + 1 passes. The first test runs even for a box already off the panel.
    if (bounded && from > first && !Intersect(mine, room)) break;
    int hit = -1;
    auto consider = [&](int i) {
      // A candidate must lie in from..last and below the best hit so far. The stored slot that
      // `position` itself refers to is never its own obstacle.
      if (i < from || i > last || (hit >= 0 && i >= hit)) return false;
      if (positions_.Position(i) == &position) return false;
      ++overlapTests_;
      if (!Intersect(mine, index->boxes[static_cast<size_t>(i - first)])) return false;
      hit = i;
      return true;
    };
    const bool fits = index->ForCells(mine, [&](uint64_t cellKey) {
      const auto cell = index->cells.find(cellKey);
      if (cell == index->cells.end()) return;
      const std::vector<int>& list = cell->second;
      // The lists are sorted by index, so the search starts at `from`. After the first hit in a
      // cell, the rest of that cell can only hold higher indexes.
      for (auto it = std::lower_bound(list.begin(), list.end(), from); it != list.end(); ++it) {
        if (hit >= 0 && *it >= hit) break;
        if (consider(*it)) break;
      }
    });
    if (fits) {
      // Boxes in `large` belong to no cell, so each is tried as well.
      for (const int i : index->large) consider(i);
    } else {
      // A box over very many cells: every stored box in turn.
      for (int i = from; i <= last && (hit < 0 || i < hit); ++i) consider(i);
    }
    if (hit < 0) break;
    ++overlapMoves_;
    const TRect& theirs = index->boxes[static_cast<size_t>(hit - first)];
    // If their top lies below mine, my bottom is moved up to their top; otherwise my top is moved
    // down to their bottom. For example, mine 10..30 against theirs 20..40 shifts by -10, and mine
    // 10..30 against 0..15 shifts by +5.
    const int shift = theirs.top > mine.top ? -(mine.bottom - theirs.top) : theirs.bottom - mine.top;
    position.leftTop.y += shift;
    // The arrow end moves with the box, so the 3D offset and the callout follow it; the arrow
    // start stays at the point.
    position.arrowTo.y += shift;
    from = hit + 1;
  }
}

// Answers the highest index among the marks painted this frame whose screen box holds the point,
// or -1. Indexes that are not a multiple of the draw interval are skipped.
int TSeriesMarks::MarkAt(int x, int y) {
  const int every = std::max(1, drawEvery_);
  int found = -1;
  for (const int i : drawn_) {
    if (i <= found || i % every != 0) continue;
    const TSeriesMarkPosition* p = positions_.Position(i);
    if (!p) continue;
    const TRect box = ScreenBox(*p);
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) found = i;
  }
  return found;
}

// The widest line of the index's mark text in that item's font. It answers 0 without a chart or
// series.
int TSeriesMarks::TextWidth(int index) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || !series_) return 0;
  TCanvas3D& c = chart->Canvas();
  c.SelectFont(ShapeOf(index).Font());
  int w = 0;
  for (const std::string& line : SplitTextLines(series_->MarkTextOf(index))) w = std::max(w, c.TextWidth(line));
  return w;
}

void TSeriesMarks::PaintMark(int index, TColor color, TSeriesMarkPosition& position, const std::string& text,
                             bool placeByCallout) {
  // With arrow length 8 and distance 4, the box and the arrow end rise by 12 and the arrow start
  // by 4.
  if (placeByCallout) {
    // The callout lifts the box off its point; the arrow starts `Distance` away from it.
    const int distance = CalloutDistance();
    const int lift = ArrowLength() + distance;
    position.leftTop.y -= lift;
    position.arrowTo.y -= lift;
    position.arrowFrom.y -= distance;
  }
  // A position the user placed keeps its box and its arrow; only when its arrow end is fixed
  // does the arrow start follow the point.
  TSeriesMarkPosition* stored = positions_.Position(index);
  positions_.NoteChanged(index);
  // A slot created here is marked custom by SetPosition, so the flag is cleared at once.
  if (!stored) {
    positions_.SetPosition(index, position);
    stored = positions_.Position(index);
    if (stored) stored->custom = false;
  } else if (!stored->custom) {
    *stored = position;
  } else {
    // A custom position keeps its stored box, and the caller's `position` is overwritten with it.
    // Only with arrowFix does it take the newly computed arrow start.
    const TPoint from = position.arrowFrom;
    if (stored->arrowFix) stored->arrowFrom = from;
    position = *stored;
  }
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  // Recorded only when there is a chart; MarkAt searches this list.
  drawn_.push_back(index);
  TCanvas3D& c = chart->Canvas();
  const int z = Z();
  // 1. The callout, from the mark to its point.
  TMarksCallout& callout = Callout();
  // The arrow is painted before the box, so the box covers its end.
  if (callout.Visible() || callout.Arrow().Visible()) callout.PaintArrow(color, position.arrowTo, z, position.arrowFrom);
  // 2. The box.
  TPlotCustomShape& shape = ShapeOf(index);
  const TRect box = ScreenBox(position);
  // The remainder keeps the sign: 450 becomes 90, while -90 stays -90.
  const double angle = angle_ % 360;
  // A transparent shape skips its box, but the symbol and text are still drawn.
  if (!shape.Transparent()) shape.DrawFramedBox(box, angle, z + 1);
  // 3. The symbol in the point's colour.
  const bool symbol = SymbolShown();
  c.SelectFont(shape.Font());
  const int textHeight = c.TextHeight("W");
  int textLeft = box.left + 2;
  if (symbol) {
    // The square is the text height minus 5, at least 1. With height 13 it is 8 pixels at (left +
    // 4, top + 3), and the text moves right by 12.
    const int size = std::max(1, textHeight - 5);
    const TRect square{box.left + 4, box.top + 3, box.left + 4 + size, box.top + 3 + size};
    symbol_->Brush().SetColor(color);
    symbol_->DrawFramedBox(square, 0, z + 1);
    textLeft += size + 4;
  }
  // 4. The text.
  c.SelectFont(shape.Font());
  c.SetBackMode(cbmTransparent);
  c.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  if (shape.TextFormat() == ttfHtml) {
    // HTML text is drawn in one call at the box's top: it is neither split into lines nor rotated.
    c.DrawTextMaybeHtml(textLeft, box.top + 1, true, text);
    return;
  }
  const int lineHeight = textHeight + (shape.Pen().Visible() ? shape.Pen().Width() : 0);
  const double radians = angle * 3.14159265358979323846 / 180;
  const double sine = std::sin(radians), cosine = std::cos(radians);
  // The box is already on the screen; a canvas of true 3D places the texts itself, at the
  // box's depth, from the box's unprojected place.
  const bool full3D = c.IsFull3D();
  const TRect at = full3D ? BoxOf(position) : box;
  int line = 0;
  for (const std::string& part : SplitTextLines(text)) {
    // Each line's offset from the box corner. With text height 13 and a pen of width 1, lines
    // start at dy 1, 15 and 29.
    const int dx = textLeft - box.left, dy = 1 + line * lineHeight;
    int x = at.left + dx, y = at.top + dy;
    if (angle != 0) {
      // Each line's start turns about the box's centre with the box.
      const int cx = (at.left + at.right) / 2, cy = (at.top + at.bottom) / 2;
      const double rx = x - cx, ry = y - cy;
      // A rotation with y pointing down. At 90 degrees, x becomes cx + ry and y becomes cy - rx.
      x = cx + Round(rx * cosine + ry * sine);
      y = cy + Round(-rx * sine + ry * cosine);
      if (angle == 90) ++x;
    }
    if (full3D) {
      angle == 0 ? c.DrawText3D(x, y, z, part) : c.DrawRotatedText3D(x, y, z, part, angle);
    } else {
      angle == 0 ? c.DrawText2D(x, y, part) : c.DrawRotatedText(x, y, part, angle);
    }
    ++line;
  }
}

// ---- Stored items -------------------------------------------------------------------------

std::optional<std::string> TSeriesMarks::ItemsBytes() const {
  // Nothing is written when no index holds an item.
  if (items_.Empty()) return std::nullopt;
  // An item as it was created (reading creates one for every index) is written as a length
  // of 0 and no text, as is an index without one.
  TMarksItems fresh(const_cast<TSeriesMarks*>(this));
  // The properties of a newly made item. Any item that writes the same ones is stored as length 0,
  // just like an empty slot.
  const std::vector<TStoredProperty> untouched = WriteProperties(StoredMarksItem(), &fresh.Item(0));
  std::string out;
  // Layout: the count, then for each index a length and that many bytes of description. For 3
  // slots where only index 1 differs from new, this gives 3, 0, n plus n bytes, 0.
  PutInt32(out, items_.Count());
  for (int i = 0; i < items_.Count(); ++i) {
    std::string text;
    if (const TMarksItem* item = items_.Find(i)) {
      TStoredObject object;
      object.name = "Item";
      object.className = "TMarksItem";
      object.properties = WriteProperties(StoredMarksItem(), item);
      if (object.properties != untouched) text = FormatDescription(object);
    }
    PutInt32(out, static_cast<int32_t>(text.size()));
    out += text;
  }
  return out;
}

void TSeriesMarks::ReadItemsBytes(std::string_view bytes) {
  size_t pos = 0;
  const int32_t n = TakeInt32(bytes, pos);
  // Every entry takes at least its length field.
  if (n < 0 || static_cast<size_t>(n) > (bytes.size() - pos) / 4) throw std::runtime_error("bad marks item count");
  // Reading goes into a separate list, so a throw anywhere leaves the current items unchanged.
  TMarksItems read(this);
  read.Resize(n);
  for (int i = 0; i < n; ++i) {
    const int32_t length = TakeInt32(bytes, pos);
    if (length < 0 || static_cast<size_t>(length) > bytes.size() - pos) throw std::runtime_error("bad marks item length");
    const std::string_view text = bytes.substr(pos, static_cast<size_t>(length));
    pos += static_cast<size_t>(length);
    // Every index gets an item, even with length 0, which is why ItemsBytes writes unchanged items
    // as 0.
    TMarksItem& item = read.Item(i);
    if (length == 0) continue;
    const TStoredObject object = ParseDescription(text);
    ReadProperties(StoredMarksItem(), &item, object.properties);
  }
  if (pos != bytes.size()) throw std::runtime_error("marks items followed by other bytes");
  items_.Clear();
  for (int i = 0; i < n; ++i) items_.Item(i).CopyFrom(read.Item(i));
  // Marks the items as loaded, so the next Clear keeps them.
  itemsLoaded_ = true;
}

}  // namespace chart
