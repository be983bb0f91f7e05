// Form utilities on widgets: silent setters, grid totals, control lookup, memos, the file
// combo, panel dragging and the mouse pointer.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "framework/calc_state.h"
#include "framework/ui/form_utils.h"
#include "input_test_util.h"
#include "platform/files.h"
#include "support/test_support.h"

using namespace uitest;
using testsupport::S;

namespace {

TEST(FormUtilWidgets, SilentSettersRunNoHandlerAndKeepTheFocus) {
  QWidget form;
  auto* box = new QCheckBox(&form);
  auto* spin = new QSpinBox(&form);
  // The range reaches 40000, so the 32767 expected later comes from the setter itself and not from
  // the spin box.
  spin->setRange(-40000, 40000);
  auto* tabs = new QTabWidget(&form);
  tabs->addTab(new QWidget, "1");
  tabs->addTab(new QWidget, "2");
  auto* group = new QButtonGroup(&form);
  for (int i = 0; i < 3; ++i) group->addButton(new QRadioButton(&form), i);
  // Counts every signal from the four controls; it must still be zero at the end, showing that no
  // handler ran.
  int fired = 0;
  QObject::connect(box, &QCheckBox::toggled, [&] { ++fired; });
  QObject::connect(spin, &QSpinBox::valueChanged, [&] { ++fired; });
  QObject::connect(tabs, &QTabWidget::currentChanged, [&] { ++fired; });
  QObject::connect(group, &QButtonGroup::idToggled, [&] { ++fired; });
  form.show();
  form.activateWindow();
  // Focus starts on the check box so the final check can show that none of the setters moved it.
  box->setFocus();
  Pump();

  // Each setter asks for more than its control holds; the checks below show what each one keeps.
  fw::SetCheckBoxSilently(box, true);
  fw::SetUpDownSilently(spin, 40000);
  fw::SetTabIndexSilently(tabs, 2);
  fw::SetRadioGroupSilently(group, 2);
  EXPECT_TRUE(box->isChecked());
  // Asked for 40000 but kept at 32767, inside a range that would allow 40000.
  EXPECT_EQ(spin->value(), 32767);
  // Index 2 of two tabs ends on index 1, the last tab.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(group->checkedId(), 1);
  // Each pass first checks a button so that the clearing is seen; both 0 and -3 leave no button
  // checked (id -1).
  for (int none : {0, -3}) {
    fw::SetRadioGroupSilently(group, 2);
    fw::SetRadioGroupSilently(group, none);
    EXPECT_EQ(group->checkedId(), -1) << none;
  }
  auto* radio = static_cast<QRadioButton*>(group->button(0));
  fw::SetRadioButtonSilently(radio, true);
  EXPECT_TRUE(radio->isChecked());
  fw::SetRadioButtonSilently(radio, false);
  EXPECT_FALSE(radio->isChecked());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Focused(), box);
  // A null control must be accepted and change nothing.
  fw::SetCheckBoxSilently(nullptr, true);  // no control: nothing
}

TEST(FormUtilWidgets, GridRangeTotalsByTotalStyle) {
  fw::TStrGridEx g;
  g.SetColCount(3);
  g.SetRowCount(6);
  const char* values[] = {"2", "-1", "0", "3"};
  // Column 1, rows 1 to 4, holds 2, -1, 0 and 3, so the positives add to 5, all add to 4 and the
  // negatives add to -1.
  for (int r = 0; r < 4; ++r) g.SetCells(1, r + 1, values[r]);
  // Integer kind of width 6, which is why the written totals below are six characters wide.
  fw::CopyEditFormat(fw::TEditType::etInteger, 6, 0, true, true, false);
  const struct {
    fw::TTotalStyleType style;
    double sum;
  } table[] = {{fw::TTotalStyleType::tsPlus, 5},
               {fw::TTotalStyleType::tsAll, 4},
               {fw::TTotalStyleType::tsMinus, -1},
               {fw::TTotalStyleType::tsNone, 0}};
  for (const auto& t : table) {
    g.SetTotalStyle(t.style);
    int count = 0;
    EXPECT_EQ(fw::GridRangeSum(&g, 1, 1, 1, 4, 0, 0, count), t.sum);
    // The count is 4 under every style, even when the style adds nothing to the sum.
    EXPECT_EQ(count, 4);
  }
  g.SetTotalStyle(fw::TTotalStyleType::tsPlus);
  int count = 0;
  // The last two positions before the count name the target cell: here column 1, row 5.
  fw::GridRangeSum(&g, 1, 1, 1, 4, 1, 5, count);
  // The total 5 is right-aligned in the width of 6.
  EXPECT_EQ(g.Cells(1, 5), "     5");
  g.SetTotalStyle(fw::TTotalStyleType::tsAll);
  // The tsAll average is 4 / 4 = 1, written to column 2, row 5.
  EXPECT_EQ(fw::SetGridRangeAverage(&g, 1, 1, 1, 4, 2, 5), 1.0);
  EXPECT_EQ(g.Cells(2, 5), "     1");
  EXPECT_EQ(fw::SetGridRangeAverage(&g, 1, 1, 3, 2, 0, 0), 0.0);  // no cells
  EXPECT_EQ(fw::GridCellValue(&g, 1, 1), 2.0);
  // Column 9 lies beyond the three columns and reads as 0.
  EXPECT_EQ(fw::GridCellValue(&g, 9, 1), 0.0);

  g.SetCells(0, 1, "A");
  g.SetCells(2, 2, S("あ"));
  std::vector<std::string> lines;
  // Each cell of rows 1 to 2 is right-aligned in 4 columns: row 1 gives "   A", "   2" and "    ";
  // the wide character fills two of its four, so it gets two spaces.
  fw::GridToStrings(&g, "1..2", 4, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"   A   2    ", "      -1  " + S("あ")}));
}

// The totals write their number whatever the shared input state holds, the program's start
// state included (no field edited yet: a text kind of no width).
TEST(FormUtilWidgets, GridTotalsWriteTheirNumberInTheDefaultInputState) {
  fw::TStrGridEx g;
  g.SetColCount(3);
  g.SetRowCount(4);
  g.SetTotalStyle(fw::TTotalStyleType::tsAll);
  const struct {
    const char* a;
    const char* b;
    const char* sum;
    const char* mean;
  } table[] = {
      {"-3", "-5", "      -8", "      -4"},  // negative: kept, not emptied or made 0
      {"5", "3", "       8", "       4"},
      {"123456789", "1", "123456790", "61728395"},  // wider than the width: written whole
  };
  for (const auto& t : table) {
    // Each pass resets the shared input state to its default so no earlier format carries over.
    fw::Input = fw::InputControlState{};
    g.SetCells(1, 1, t.a);
    g.SetCells(1, 2, t.b);
    int count = 0;
    fw::GridRangeSum(&g, 1, 1, 1, 2, 1, 3, count);
    // In the default state the numbers come out eight wide: 8 becomes seven spaces and "8", and
    // 123456790, being longer, is kept whole.
    EXPECT_EQ(g.Cells(1, 3), t.sum) << t.a << " " << t.b;
    fw::SetGridRangeAverage(&g, 1, 1, 1, 2, 2, 3);
    EXPECT_EQ(g.Cells(2, 3), t.mean) << t.a << " " << t.b;
  }
}

TEST(FormUtilWidgets, OwnerDrawnCellsHideTheSelectionOrTakeAColour) {
  QWidget form;
  auto* g = new fw::TStrGridEx(&form);
  g->SetColCount(4);
  g->SetRowCount(3);
  g->SetColor(Qt::white);
  g->SetCol(1);
  g->SetRow(1);
  // The handler draws the text of each cell and then paints cell (2,1); the test expects
  // 0x000000FF to come out red.
  g->OnDrawCell = [](fw::TStrGridEx* sender, int c, int r, const platform::Rect& rect, int state) {
    fw::DrawGridCellText(sender, c, r, state, rect);  // only the selected cell is redrawn
    if (c == 2 && r == 1) fw::DrawGridCellColored(sender, rect, 0x000000FF, "x");
  };
  form.show();
  // One pixel inside each cell's top-left corner, after taking away the viewport's offset from the
  // cell rectangle.
  const QPoint selected = g->CellRect(1, 1).topLeft() - g->viewport()->pos() + QPoint(1, 1);
  const QPoint coloured = g->CellRect(2, 1).topLeft() - g->viewport()->pos() + QPoint(1, 1);
  const QPoint fixed = g->CellRect(0, 1).topLeft() - g->viewport()->pos() + QPoint(1, 1);
  // The selected cell shows the plain white grid colour, the painted cell is red and the fixed
  // column keeps its own colour.
  EXPECT_EQ(g->PixelAt(selected), QColor(Qt::white));
  EXPECT_EQ(g->PixelAt(coloured), QColor(Qt::red));
  EXPECT_EQ(g->PixelAt(fixed), g->FixedColor());
}

TEST(FormUtilWidgets, ControlsAreFoundByNameOnTheirOwnForm) {
  QWidget form;
  form.setObjectName("HARV9Form");
  auto* panel = new QWidget(&form);
  panel->setObjectName("PNL_A");
  auto* edit = new fw::TEditEx(panel);
  edit->setObjectName("EDIT4_1");
  // A child of the form, but a window of its own because of Qt::Dialog, so a search from the form
  // does not reach its button.
  auto* dialog = new QWidget(&form, Qt::Dialog);
  auto* foreign = new QPushButton(dialog);
  foreign->setObjectName("BTN1");
  // A lookup joins the kind's prefix to the suffix: "4_1" finds EDIT4_1.
  EXPECT_EQ(fw::FindEditComp(&form, "4_1"), edit);
  EXPECT_EQ(fw::FindComp(&form, "edit", "4_1"), edit);  // names compare without case
  EXPECT_EQ(fw::FindPnlComp(&form, "_a"), panel);
  EXPECT_EQ(fw::FindBtnComp(&form, "1"), nullptr);  // a control of another window
  EXPECT_EQ(fw::FindBtnComp(dialog, "1"), foreign);
  EXPECT_EQ(fw::FindLblComp(&form, "1"), nullptr);

  // Matched against the form's name with case taken into account; a panel's name does not count as
  // a form.
  EXPECT_TRUE(fw::IsFormOpen("HARV9Form"));
  EXPECT_FALSE(fw::IsFormOpen("harv9form"));
  EXPECT_FALSE(fw::IsFormOpen("PNL_A"));
}

TEST(FormUtilWidgets, MemoLoadsNumberedLinesAndScrollsToALine) {
  testsupport::TempFolder tmp;
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back(S("行") + std::to_string(i));
  const std::string path = tmp.Path("memo.txt");
  ASSERT_TRUE(platform::WriteTextLinesAtomic(path, lines));

  QWidget form;
  auto* memo = new fw::TMemoEx(&form);
  memo->SetWordWrap(false);
  memo->resize(200, 100);
  form.show();
  // With numbering on, each line gets its number right-aligned in five columns and a colon.
  fw::LoadMemoFromFile(memo, path, true);
  Pump();
  ASSERT_EQ(memo->LineCount(), 60);
  EXPECT_EQ(memo->Lines()[0], "    1:" + S("行1"));
  EXPECT_EQ(memo->Lines()[59], "   60:" + S("行60"));
  EXPECT_EQ(memo->FirstVisibleLine(), 0);

  fw::MemoDataType data;
  fw::GotoMemoLine(memo, data, 20);
  EXPECT_EQ(memo->FirstVisibleLine(), 19);
  EXPECT_EQ(data.Caret.Line, 1);  // scrolling leaves the caret where it was
  EXPECT_EQ(data.CaretCopy.Position, data.Caret.Position);
  fw::GotoMemoLine(memo, data, 0);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);

  // A missing file leaves the memo empty.
  fw::LoadMemoFromFile(memo, tmp.Path("missing.txt"), false);
  EXPECT_EQ(memo->LineCount(), 0);
}

// With word wrap on (the memo's default), lines before the asked one that wrap take several
// shown lines; the asked line still comes to the top.
TEST(FormUtilWidgets, GotoMemoLineReachesTheLineWhenEarlierLinesWrap) {
  QWidget form;
  auto* memo = new fw::TMemoEx(&form);
  memo->resize(200, 100);
  std::vector<std::string> lines;
  // Every third line gets 120 extra characters, so at a width of 200 it wraps over several shown
  // lines.
  for (int i = 1; i <= 60; ++i) lines.push_back(std::to_string(i) + (i % 3 == 0 ? std::string(120, 'w') : ""));
  memo->SetLines(lines);
  form.show();
  Pump();
  fw::MemoDataType data;
  for (int line : {20, 7, 1, 33}) {
    fw::GotoMemoLine(memo, data, line);
    // The block under a point near the top-left corner is the first one shown; block numbers start
    // at 0.
    EXPECT_EQ(memo->cursorForPosition(QPoint(4, 4)).blockNumber(), line - 1) << line;
  }
}

TEST(FormUtilWidgets, FileComboListsTheFolderAndSelectsTheFile) {
  testsupport::TempFolder tmp;
  for (const char* name : {"A.HVS", "B.HVS", "C.TXT"})
    ASSERT_TRUE(platform::WriteFileBytesAtomic(tmp.Path(name), "x"));
  fw::TCBoxEx combo;
  fw::CurrentFileName = "B.HVS";
  // Only files with the path's extension are listed, each numbered in three columns; the current
  // file B.HVS is selected.
  fw::FillComboWithFiles(&combo, tmp.Path("B.HVS"), "");
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"  1:A.HVS", "  2:B.HVS"}));
  EXPECT_EQ(combo.ItemIndex(), 1);

  // With "A" only A.HVS stays, so the current file is no longer listed and the text is empty.
  fw::FillComboWithFiles(&combo, tmp.Path("B.HVS"), "A");
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"  1:A.HVS"}));
  EXPECT_EQ(combo.Text(), "");

  // A new case not saved yet: its path is listed and selected.
  fw::CurrentFileName = S("(新規).HVS");
  const std::string fresh = tmp.Path("(新規).HVS");
  // The unsaved file is not on disk, so its full path is added as a third entry and selected.
  fw::FillComboWithFiles(&combo, fresh, "");
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.Text(), fresh);

  // Matching ignores case and gives 1; a name not in the list gives 0 and leaves the text empty.
  EXPECT_EQ(fw::SelectComboText(&combo, "a.hvs"), 1);
  EXPECT_EQ(fw::SelectComboText(&combo, "Z.HVS"), 0);
  EXPECT_EQ(combo.Text(), "");
}

TEST(FormUtilWidgets, PanelFollowsTheMouseAfterADragStarts) {
  QWidget form;
  form.resize(300, 300);
  auto* panel = new QWidget(&form);
  panel->setGeometry(10, 10, 50, 50);
  form.show();
  auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    QMouseEvent e(type, panel->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(panel, &e);
  };
  // BeginFormDrag only sets the flag; DoFormDrag takes it, clears it and arms the panel.
  fw::BeginFormDrag();
  EXPECT_TRUE(fw::FormDragging);
  fw::DoFormDrag(panel);
  EXPECT_FALSE(fw::FormDragging);
  const QPoint start = panel->mapToGlobal(QPoint(5, 5));
  // The first move fixes the grab point; the second, 30 across and 20 down, moves the panel from
  // (10,10) to (40,30).
  send(QEvent::MouseMove, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPoint(30, 20), Qt::LeftButton);
  EXPECT_EQ(panel->pos(), QPoint(40, 30));
  send(QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::NoButton);
  send(QEvent::MouseMove, start + QPoint(60, 60), Qt::NoButton);
  EXPECT_EQ(panel->pos(), QPoint(40, 30));  // released: the drag is over
  fw::DoFormDrag(panel);                    // without BeginFormDrag nothing starts
  send(QEvent::MouseMove, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(panel->pos(), QPoint(40, 30));
}

TEST(FormUtilWidgets, PointerMovesOntoAControlAndFocusesIt) {
  testsupport::FakeUi ui;
  QWidget form;
  auto* button = new QPushButton(&form);
  button->setGeometry(20, 30, 80, 24);
  auto* other = new QPushButton(&form);
  other->setGeometry(20, 80, 80, 24);
  form.show();
  form.activateWindow();
  other->setFocus();
  Pump();
  // The pointer goes to the centre of the 80 by 24 button, point (40,12), and focus stays where it
  // was.
  fw::MovePointerToControl(button);
  const QPoint centre = button->mapToGlobal(QPoint(40, 12));
  EXPECT_EQ(ui.cursor.x, centre.x());
  EXPECT_EQ(ui.cursor.y, centre.y());
  EXPECT_EQ(Focused(), other);
  // Unlike MovePointerToControl, this also gives the control the focus.
  fw::MoveMouseToControl(button);
  EXPECT_EQ(Focused(), button);
}

}  // namespace
