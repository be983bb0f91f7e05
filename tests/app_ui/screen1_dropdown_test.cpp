// Screen 1's drop-down lists chosen through their real list pop-up, by the mouse and by the
// keyboard, one right after another: each choice is stored under its own combo's item.
#include <QAbstractItemView>

#include "screen1_fixture.h"

using namespace s1test;

namespace {

class Screen1DropDownTest : public Screen1Test {
 protected:
  // Opens the combo's list with a mouse press on the combo. The press gives the combo no focus
  // of its own, as a press right after another list closed does while the window manager has
  // not yet given the window back its activation.
  static QAbstractItemView* OpenList(fw::TCBoxEx* combo) {
    const QPoint at = combo->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, combo->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(combo, &press);
    uitest::Pump();
    QAbstractItemView* list = combo->view();
    EXPECT_TRUE(list && list->isVisible()) << combo->objectName().toStdString();
    return list;
  }
  // Clicks the item with `text` (UTF-8, without its number) in the open list.
  static void ClickItem(fw::TCBoxEx* combo, const std::string& utf8) {
    QAbstractItemView* list = combo->view();
    const int row = combo->findText(QString::fromStdString(utf8), Qt::MatchEndsWith);
    ASSERT_GE(row, 0) << utf8;
    const QPoint at = list->visualRect(combo->model()->index(row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    uitest::Pump();
  }
  // Keys sent to the open list.
  static void ListKey(fw::TCBoxEx* combo, int key, const QString& text = QString()) {
    QWidget* list = combo->view();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(list, &release);
    uitest::Pump();
  }
  static std::string Location(int field) {
    fw::ReadRecSS4(fw::CalcData, 1100);
    return U(fw::TrimBoth(fw::RecSS4.S[static_cast<size_t>(field)]));
  }
};

TEST_F(Screen1DropDownTest, EachChoiceFromTheListIsStoredUnderItsOwnCombo) {
  app::THARV1Form& s = Open();
  UseCase(HouseCase());
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* prefecture;
    const char* city;
  };
  const std::vector<Step> steps = {
      {"mouse: prefecture", [&] { OpenList(s.CBOX1_1); ClickItem(s.CBOX1_1, "静岡県"); }, "静岡県", ""},
      {"mouse: city right after", [&] { OpenList(s.CBOX1_2); ClickItem(s.CBOX1_2, "浜松市"); }, "静岡県", "浜松市"},
      {"keys: up and Enter in the prefecture list",
       [&] {
         OpenList(s.CBOX1_1);
         ListKey(s.CBOX1_1, Qt::Key_Up);
         ListKey(s.CBOX1_1, Qt::Key_Return, "\r");
       },
       "北海道", ""},
      {"keys: down and Enter in the city list right after",
       [&] {
         OpenList(s.CBOX1_2);
         ListKey(s.CBOX1_2, Qt::Key_Down);
         ListKey(s.CBOX1_2, Qt::Key_Return, "\r");
       },
       "北海道", "札幌市"},
      {"mouse: city of the same prefecture", [&] { OpenList(s.CBOX1_2); ClickItem(s.CBOX1_2, "函館市"); }, "北海道",
       "函館市"},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Location(1), step.prefecture) << step.what;
    EXPECT_EQ(Location(2), step.city) << step.what;
    EXPECT_FALSE(s.CBOX1_1->view()->isVisible()) << step.what;
    EXPECT_FALSE(s.CBOX1_2->view()->isVisible()) << step.what;
  }
}

}  // namespace
