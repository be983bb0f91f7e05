/*
 * Helpers shared by the program's forms. They fill lists and combo boxes, and set buttons, spin
 * boxes, sliders and tabs without emitting their change signals. They sum or average grid ranges
 * and write the result back into a cell, scroll and load memos, drag forms or child panels with
 * the mouse, find a form's controls by object name, and move the mouse pointer onto a control.
 * Positions for radio groups and tabs are 1-based for callers and converted to Qt's 0-based
 * indexes here. Form dragging is a three-call sequence: BeginFormDrag on press, DoFormDrag on the
 * next move, EndFormDrag on release; they share FormDragging and a flag that pairs the override
 * cursor's set and restore.
 */
#include "framework/ui/form_utils.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <memory>

#include "framework/calc_state.h"
#include "framework/convert.h"
#include "framework/file_names.h"
#include "framework/form_utils.h"
#include "framework/messages.h"
#include "framework/table_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/qt_text.h"

namespace fw {

// Set by BeginFormDrag and cleared by EndFormDrag; DoFormDrag acts only while it is true, so a
// mouse move with no left press before it starts no drag.
bool FormDragging = false;

namespace {

// Every up-down value is clamped to this range before it is set, whatever position the caller
// passes.
constexpr int kUpDownMin = -32768, kUpDownMax = 32767;

QStringList ToQStrings(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<int>(items.size()));
  for (const std::string& s : items) list << platform::ToQString(s);
  return list;
}

// Paints the cell rectangle itself: a solid fill in the given background, then the text in the
// grid's font colour, inset 2 pixels from the top-left corner. Nothing is drawn without a grid or
// a canvas.
void DrawCellText(TStrGridEx* grid, const platform::Rect& rect, platform::ColorRef background, const std::string& text) {
  platform::Canvas* c = grid ? grid->Canvas() : nullptr;
  if (!c) return;
  c->Brush().SetStyle(platform::BrushStyle::Solid);
  c->Brush().SetColor(background);
  c->FillRect(rect);
  c->Font().SetColor(platform::QRgbToColorRef(grid->FontColor().rgb()));
  c->TextRect(rect, rect.left + 2, rect.top + 2, text);
}

// Writes a range result into the target cell by the current edit format copies. A total is a
// number whatever field was edited last (the copies may be a text field's, or the program's
// defaults): a text kind formats as a real number, a negative total keeps its sign, and a
// total too wide for the copied width is written whole instead of the field's entry text.
void WriteRangeResult(TStrGridEx* grid, int targetCol, int targetRow, double value) {
  // A row or column of 0 means no target, and nothing is written; SetGridRangeAverage relies on
  // this to get a sum without writing it.
  if (targetCol == 0 || targetRow == 0) return;
  FieldFormat format = CurrentFieldFormat();
  if (IsTextEditType(format.editType)) format.editType = TEditType::etFloat;
  format.underInput = true;
  format.entryText.clear();
  std::string text = VariantToFieldText(format, value);
  // An empty text for a nonzero value means the number did not fit the copied width; it is
  // formatted again at width 24 with its leading padding trimmed. A zero that formats empty stays
  // empty.
  if (text.empty() && value != 0) {
    format.maxLength = 24;
    text = TrimLeft(VariantToFieldText(format, value));
  }
  grid->SetCells(targetCol, targetRow, text);
}

// The pointer interface of the message module over a widget.
class WidgetPointerTarget final : public PointerTarget {
 public:
  // mayFocus decides whether the target reports itself as windowed. MoveMouseToControl passes true
  // and MovePointerToControl passes false.
  WidgetPointerTarget(QWidget* w, bool mayFocus) : w_(w), mayFocus_(mayFocus) {}
  bool IsVisible() const override { return w_->isVisible(); }
  int ClientWidth() const override { return w_->width(); }
  int ClientHeight() const override { return w_->height(); }
  platform::Point ClientToScreen(platform::Point p) const override {
    const QPoint g = w_->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
  }
  // Windowed only when the caller allows focus and the widget's focus policy accepts focus.
  bool IsWindowed() const override { return mayFocus_ && w_->focusPolicy() != Qt::NoFocus; }
  bool IsEnabled() const override { return w_->isEnabled(); }
  void SetFocus() override { w_->setFocus(Qt::OtherFocusReason); }

 private:
  QWidget* w_;
  bool mayFocus_;
};

// Moves a child control with the mouse until the button is released.
class ChildDrag : public QObject {
 public:
  // Parented to the control, so it is deleted with the control at the latest; until the next
  // button release it filters the control's own events.
  explicit ChildDrag(QWidget* control) : QObject(control), control_(control) { control->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != control_) return false;
    if (e->type() == QEvent::MouseMove) {
      const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
      // The first move only records the pointer and the control position. Each later move shifts
      // the control by the pointer's distance from that anchor: with anchor (100,100), origin
      // (10,20) and the pointer at (130,95), the control moves to (40,15).
      if (!anchored_) {
        anchored_ = true;
        anchor_ = global;
        origin_ = control_->pos();
      } else {
        control_->move(origin_ + (global - anchor_));
      }
      // Moves are consumed, so the control itself never sees them while it is dragged.
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      // The release ends the drag: the filter removes itself and the object is deleted later. The
      // release is still passed on to the control.
      control_->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* control_;
  bool anchored_ = false;
  QPoint anchor_, origin_;
};

// Pairs setOverrideCursor with restoreOverrideCursor. Qt stacks override cursors, so each set must
// be undone by exactly one restore.
bool dragCursorSet = false;

// A form is a top-level window, an MDI sub-window, or the widget an MDI sub-window holds directly.
bool IsForm(const QWidget* w) {
  return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) ||
         (w->parentWidget() && qobject_cast<const QMdiSubWindow*>(w->parentWidget()));
}

}  // namespace

// ---- Lists --------------------------------------------------------------------------------------

void SetComboItems(QComboBox* combo, const std::vector<std::string>& items) {
  if (!combo) return;
  // Signals are blocked so filling the list fires no index-change handler; updates are off so the
  // widget does not repaint for each item.
  const QSignalBlocker block(combo);
  combo->setUpdatesEnabled(false);
  combo->clear();
  combo->addItems(ToQStrings(items));
  // No item is selected afterwards.
  combo->setCurrentIndex(-1);
  combo->setUpdatesEnabled(true);
}

void SetListItems(QListWidget* list, const std::vector<std::string>& items) {
  if (!list) return;
  const QSignalBlocker block(list);
  list->setUpdatesEnabled(false);
  list->clear();
  list->addItems(ToQStrings(items));
  list->setUpdatesEnabled(true);
}

void FillComboWithFiles(TCBoxEx* combo, const std::string& path, const std::string& filter) {
  if (!combo) return;
  // SplitFileName leaves its results in shared variables, so they are copied here before the
  // listing and the selection run.
  SplitFileName(path);
  const std::string folder = FileDir, ext = FileExt, name = FileNameExt;
  // The listing is read back from TableBuffer, entries 1 to FileNamesCount, and at most
  // kTableMaxRows of them are used.
  ListFiles(folder, "*", ext);
  combo->SetItems({});
  if (TableBuffer.FileNamesCount <= 0) return;
  std::vector<std::string> items;
  for (int i = 1; i <= TableBuffer.FileNamesCount && i <= kTableMaxRows; ++i) {
    const std::string& file = TableBuffer.FileNames[i];
    // Matching files are numbered from 1 in listing order, counted among the kept items only, so a
    // skipped file leaves no gap in the numbers.
    if (filter.empty() || ContainsStr(filter, file)) items.push_back(NumberedItem(static_cast<int>(items.size()) + 1, file));
  }
  // addPath is true when CurrentFileName contains the new-file marker text.
  const bool addPath = ContainsStr(platform::J("(新規)."), CurrentFileName);
  if (addPath) items.push_back(path);
  combo->SetItems(items);
  // A new file not yet saved is not among the listed files: the path item stands for it.
  if (SelectComboText(combo, name) == 0 && addPath) combo->SetItemIndex(combo->count() - 1);
}

// Returns the 1-based position that FindInStrings reports, or 0 when the text is absent.
// SetItemIndex(n - 1) then selects that item, or clears the selection with -1; an editable combo
// also has its typed text emptied without signalling.
int SelectComboText(TCBoxEx* combo, const std::string& text) {
  if (!combo) return 0;
  const int n = FindInStrings(combo->Items(), text);
  combo->SetItemIndex(n - 1);
  if (n == 0 && combo->isEditable()) {
    const QSignalBlocker block(combo);
    combo->setEditText(QString());
  }
  return n;
}

// ---- Silent setters -----------------------------------------------------------------------------

void SetUpDownSilently(QSpinBox* upDown, int position) {
  if (!upDown) return;
  const QSignalBlocker block(upDown);
  upDown->setValue(std::clamp(position, kUpDownMin, kUpDownMax));
}

void SetUpDownSilently(QAbstractSlider* upDown, int position) {
  if (!upDown) return;
  const QSignalBlocker block(upDown);
  upDown->setValue(std::clamp(position, kUpDownMin, kUpDownMax));
}

void SetCheckBoxSilently(QCheckBox* box, bool checked) {
  if (!box) return;
  const QSignalBlocker block(box);
  box->setChecked(checked);
}

void SetRadioButtonSilently(QRadioButton* button, bool checked) {
  if (!button) return;
  // Checking one button of an exclusive set unchecks another: none of them may signal.
  QButtonGroup* group = button->group();
  // Peers are the group's buttons or, when there is no group, an auto-exclusive button's sibling
  // radio buttons; in either case Qt may uncheck one of them.
  QList<QAbstractButton*> peers;
  if (group)
    peers = group->buttons();
  else if (button->autoExclusive() && button->parentWidget())
    for (QRadioButton* r : button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      peers << r;
  if (!peers.contains(button)) peers << button;
  // The blockers are kept in a vector so they all stay active until the function returns, then
  // unblock together.
  std::vector<std::unique_ptr<QSignalBlocker>> blocks;
  if (group) blocks.push_back(std::make_unique<QSignalBlocker>(group));
  for (QAbstractButton* b : peers) blocks.push_back(std::make_unique<QSignalBlocker>(b));
  // The checked button of an exclusive set can only be cleared with the exclusion off.
  const bool autoExclusive = button->autoExclusive();
  const bool groupExclusive = group && group->exclusive();
  if (!checked) {
    button->setAutoExclusive(false);
    if (groupExclusive) group->setExclusive(false);
  }
  button->setChecked(checked);
  // Both exclusion settings are put back as they were, whether or not they were switched off.
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

void SetRadioGroupSilently(QButtonGroup* group, int number) {
  if (!group) return;
  const QSignalBlocker blockGroup(group);
  // The number is 1-based and buttons are matched by group id: number 3 checks the button with id
  // 2. A number of 0 or less gives -1, which no button added without an explicit id has, because
  // Qt assigns those ids from -2 downward.
  const int index = std::max(number, 0) - 1;
  const bool exclusive = group->exclusive();
  // Exclusion is switched off so that every button, the previously checked one included, can be
  // cleared.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) {
    const QSignalBlocker block(b);
    b->setChecked(group->id(b) == index);
  }
  group->setExclusive(exclusive);
}

void SetTabIndexSilently(QTabWidget* tabs, int number) {
  if (!tabs) return;
  const QSignalBlocker block(tabs);
  // The number is 1-based: 1 shows the first tab, and 0 or less passes index -1.
  tabs->setCurrentIndex(std::max(number, 0) - 1);
}

void SetTabIndexSilently(QTabBar* tabs, int number) {
  if (!tabs) return;
  const QSignalBlocker block(tabs);
  tabs->setCurrentIndex(std::max(number, 0) - 1);
}

// ---- Grids --------------------------------------------------------------------------------------

void DrawGridCellText(TStrGridEx* grid, int col, int row, int state, const platform::Rect& rect) {
  // Only selected cells are repainted, filled with the grid's normal colour so that no selection
  // highlight shows.
  if (!grid || !(state & gdSelected)) return;
  DrawCellText(grid, rect, platform::QRgbToColorRef(grid->Color().rgb()), grid->Cells(col, row));
}

void DrawGridCellColored(TStrGridEx* grid, const platform::Rect& rect, uint32_t background, const std::string& text) {
  DrawCellText(grid, rect, platform::ColorToRgb(background), text);
}

double GridCellValue(TStrGridEx* grid, int col, int row) {
  // A missing grid or a cell out of range reads as 0, which the range totals then skip.
  if (!grid || col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount()) return 0;
  return TextToFloat(grid->Cells(col, row));
}

double GridRangeSum(TStrGridEx* grid, int firstCol, int lastCol, int firstRow, int lastRow, int targetCol,
                    int targetRow, int& count) {
  count = 0;
  double sum = 0;
  if (!grid) return 0;
  // The total style selects which values count: all of them, only positive ones, or only negative
  // ones. Cells reading 0 add nothing.
  const TTotalStyleType style = grid->TotalStyle();
  for (int c = firstCol; c <= lastCol; ++c) {
    for (int r = firstRow; r <= lastRow; ++r) {
      // count covers every cell of the rectangle, including zero and filtered-out cells. For
      // example, columns 1–2 by rows 1–3 give 6 even if only two cells hold numbers.
      ++count;
      const double v = GridCellValue(grid, c, r);
      if (v == 0) continue;
      if (style == TTotalStyleType::tsAll || (style == TTotalStyleType::tsPlus && v > 0) ||
          (style == TTotalStyleType::tsMinus && v < 0))
        sum += v;
    }
  }
  WriteRangeResult(grid, targetCol, targetRow, sum);
  return sum;
}

double SetGridRangeAverage(TStrGridEx* grid, int firstCol, int lastCol, int firstRow, int lastRow, int targetCol,
                           int targetRow) {
  if (!grid) return 0;
  int count = 0;
  // Target 0,0 makes the sum write nothing, so only the mean is written below.
  const double sum = GridRangeSum(grid, firstCol, lastCol, firstRow, lastRow, 0, 0, count);
  // The mean is taken over every cell of the range: cells 4, 0 and 2 give 6 / 3 = 2. An empty
  // range, with the last index before the first, gives 0.
  const double mean = count == 0 ? 0 : sum / count;
  WriteRangeResult(grid, targetCol, targetRow, mean);
  return mean;
}

void GridToStrings(TStrGridEx* grid, const std::string& rowList, int width, std::vector<std::string>& lines) {
  lines.clear();
  if (!grid) return;
  int count = 0;
  std::vector<int64_t> rows;
  // Each parsed row number becomes one output line.
  ParseNumberList(rowList, count, rows);
  for (int64_t r : rows) {
    std::string line;
    for (int c = 0; c < grid->ColCount(); ++c) {
      const std::string cell = grid->Cells(c, static_cast<int>(r));
      // Each cell is right-aligned in width characters by padding on its left; a longer cell is
      // kept whole and shifts the columns after it. The width counts bytes.
      if (static_cast<int>(cell.size()) < width) line.append(width - cell.size(), ' ');
      line += cell;
    }
    lines.push_back(line);
  }
}

// ---- Memos --------------------------------------------------------------------------------------

void ReadMemoCaret(TMemoEx* memo, MemoDataType& data) {
  if (!memo) return;
  MemoCaret caret;
  memo->GetCaretPos(caret.Column, caret.Line, caret.Position);
  data.Caret = caret;
  // Both the caret and its copy receive the same position.
  data.CaretCopy = caret;
}

void GotoMemoLine(TMemoEx* memo, MemoDataType& data, int line) {
  if (!memo) return;
  // Lines are 1-based; the requested line is clamped to the memo's line count, with a minimum of
  // 1.
  line = std::clamp(line, 1, std::max(1, memo->LineCount()));
  // The memo scrolls by the lines it shows: with word wrap on, a memo line that wraps takes
  // several, so the asked line's first shown line is the target.
  const QTextBlock block = memo->document()->findBlockByNumber(line - 1);
  const int target = block.isValid() ? block.firstLineNumber() : line - 1;
  const int first = memo->FirstVisibleLine();
  // LineScroll takes a relative count, so the distance from the current first visible line is
  // passed.
  if (first != target) memo->LineScroll(target - first);
  ReadMemoCaret(memo, data);
}

void LoadMemoFromFile(TMemoEx* memo, const std::string& path, bool numbered) {
  if (!memo) return;
  std::vector<std::string> lines;
  // A missing or unreadable file leaves the memo empty rather than keeping its old text.
  if (!platform::FileExists(path) || !platform::ReadTextLines(path, lines)) {
    memo->clear();
    return;
  }
  if (numbered) {
    char head[24];
    for (size_t i = 0; i < lines.size(); ++i) {
      std::snprintf(head, sizeof head, "%5d:", static_cast<int>(i + 1));
      lines[i] = head + lines[i];
    }
  }
  memo->SetLines(lines);
  memo->moveCursor(QTextCursor::Start);
  // Scrolls back by the current first visible line so the top of the text is shown.
  memo->LineScroll(-memo->FirstVisibleLine());
}

// ---- Forms --------------------------------------------------------------------------------------

void GetFormBounds(QWidget* form, int& left, int& top, int& width, int& height) {
  if (!form) return;
  // A window's bounds include its frame; a form that is not a window, such as an MDI sub-window,
  // uses its geometry inside its parent.
  const QRect r = form->isWindow() ? form->frameGeometry() : form->geometry();
  left = r.left();
  top = r.top();
  width = r.width();
  height = r.height();
}

void BeginFormDrag() {
  // The flag keeps a second BeginFormDrag from stacking another override cursor.
  if (!dragCursorSet) {
    QApplication::setOverrideCursor(Qt::SizeAllCursor);
    dragCursorSet = true;
  }
  FormDragging = true;
}

void DoFormDrag(QWidget* control) {
  if (!FormDragging || !control) return;
  // A top-level window is moved by the window system; a child control is moved by a ChildDrag that
  // follows the mouse until release.
  if (control->isWindow()) {
    if (QWindow* handle = control->windowHandle()) handle->startSystemMove();
  } else {
    new ChildDrag(control);
  }
  // The drag state ends at once, because the system move or the ChildDrag now runs on its own;
  // later moves therefore start no second drag.
  EndFormDrag();
}

void EndFormDrag() {
  if (dragCursorSet) {
    QApplication::restoreOverrideCursor();
    dragCursorSet = false;
  }
  FormDragging = false;
}

bool DragPanelByMouse(QWidget* panel, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      // Only a left press arms a drag, and the event still reaches the panel.
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) BeginFormDrag();
      return false;
    case QEvent::MouseMove:
      DoFormDrag(panel);
      return false;
    case QEvent::MouseButtonRelease: {
      EndFormDrag();
      const QWidget* parent = panel->parentWidget();
      // After release the panel is clamped inside its parent. A 100-wide panel at x 350 in a
      // 400-wide parent moves to x 300; a panel wider than its parent goes to 0.
      if (parent)
        panel->move(std::clamp(panel->x(), 0, std::max(0, parent->width() - panel->width())),
                    std::clamp(panel->y(), 0, std::max(0, parent->height() - panel->height())));
      return true;
    }
    default:
      return false;
  }
}

bool IsMouseDragEvent(const QEvent* e) {
  const QEvent::Type t = e->type();
  return t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
}

bool IsFormOpen(const std::string& name) {
  const QString wanted = platform::ToQString(name);
  // Searches every widget of the application by object name and counts only those that are forms.
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == wanted && IsForm(w)) return true;
  return false;
}

QObject* FindComp(QObject* form, const std::string& prefix, const std::string& suffix) {
  if (!form) return nullptr;
  const QString wanted = platform::ToQString(prefix + suffix);
  // The search is breadth-first over children, so a match nearer the form wins over a deeper one
  // of the same name; the name comparison ignores case.
  std::deque<QObject*> queue(form->children().begin(), form->children().end());
  while (!queue.empty()) {
    QObject* o = queue.front();
    queue.pop_front();
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->isWindow()) continue;  // another window's controls are not the form's
    if (o->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return o;
    for (QObject* child : o->children()) queue.push_back(child);
  }
  return nullptr;
}

// Each finder joins its prefix and the suffix: FindEditComp(f, "1") looks for an object named
// EDIT1, in any case.
QObject* FindEditComp(QObject* f, const std::string& s) { return FindComp(f, "EDIT", s); }
QObject* FindCBoxComp(QObject* f, const std::string& s) { return FindComp(f, "CBOX", s); }
QObject* FindMemoComp(QObject* f, const std::string& s) { return FindComp(f, "MEMO", s); }
QObject* FindLblComp(QObject* f, const std::string& s) { return FindComp(f, "LBL", s); }
QObject* FindImagComp(QObject* f, const std::string& s) { return FindComp(f, "IMAG", s); }
QObject* FindBtnComp(QObject* f, const std::string& s) { return FindComp(f, "BTN", s); }
QObject* FindBBtnComp(QObject* f, const std::string& s) { return FindComp(f, "BBTN", s); }
QObject* FindSBtnComp(QObject* f, const std::string& s) { return FindComp(f, "SBTN", s); }
QObject* FindRBtnComp(QObject* f, const std::string& s) { return FindComp(f, "RBTN", s); }
QObject* FindPConComp(QObject* f, const std::string& s) { return FindComp(f, "PCON", s); }
QObject* FindSBoxComp(QObject* f, const std::string& s) { return FindComp(f, "SBOX", s); }
QObject* FindPnlComp(QObject* f, const std::string& s) { return FindComp(f, "PNL", s); }
QObject* FindGBoxComp(QObject* f, const std::string& s) { return FindComp(f, "GBOX", s); }
QObject* FindRptComp(QObject* f, const std::string& s) { return FindComp(f, "RPT", s); }
QObject* FindRptLblComp(QObject* f, const std::string& s) { return FindComp(f, "RPTLBL", s); }
QObject* FindRptImagComp(QObject* f, const std::string& s) { return FindComp(f, "RPTIMAG", s); }
QObject* FindChatComp(QObject* f, const std::string& s) { return FindComp(f, "CHAT", s); }

// ---- Mouse pointer ------------------------------------------------------------------------------

void MoveMouseToControl(QWidget* control) {
  if (!control) return;
  // The target may be focused as a windowed control; MovePointerToControl below only moves the
  // pointer.
  WidgetPointerTarget target(control, true);
  fw::MoveMouseToControl(&target);
}

void MovePointerToControl(QWidget* control) {
  if (!control) return;
  WidgetPointerTarget target(control, false);
  fw::MoveMouseToControl(&target);
}

}  // namespace fw
