/*
 * Shows the current case's rainwater-use conditions, runs the simulation and lets the user step
 * through its daily results. The constructor and FormActivate load the parameters into sim_,
 * RefreshConditions reads numbered blocks of fw::CalcData into the condition labels, and
 * ExecuteClick saves the case, runs sim_.RunSimulation and shows the first day. The day view keeps
 * its date in ViewYear, ViewMonth and ViewDay. ReadCurrentRow turns that date into a row of the
 * shared fw::ResultLines through DayFileRow, reloading the year's file when the list holds another
 * table, and ShowDay fills the values, the picture labels and the fill bar from that row. The
 * Calculating and PlaybackRunning flags, read by UpdateControls and closeEvent, keep the commands
 * and the closing of the window off while a run or a playback is working.
 */
#include "app/ui/screen2.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "model/sim/run_state.h"
#include "app/ui/main_window.h"
#include "app/ui/program_state.h"
#include "app/ui/screen_activation.h"
#include "app/ui/screens.h"
#include "framework/appinit.h"
#include "framework/calc_state.h"
#include "framework/calc_store.h"
#include "framework/convert.h"
#include "framework/drawing.h"
#include "framework/file_names.h"
#include "framework/messages.h"
#include "framework/ui/controls.h"
#include "framework/ui/form_utils.h"
#include "platform/cp932.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/qt_text.h"

#include "app/ui/pictures.h"

namespace app {

using platform::J;
using platform::Q;

// ---- Date rules

int DayFileRow(int year, int month, int day) {
  // In a leap year, dates from March on get one row less than fw::DayOfYear's count, which keeps
  // the rows on the common-year calendar. SetLeapYearFlag must run for `year` before fw::LeapFlag
  // is read on the next line.
  const int n = fw::DayOfYear(month, day, year);
  fw::SetLeapYearFlag(year);
  return fw::LeapFlag && month >= 3 ? n - 1 : n;
}

// Turns an up-down position into a date within the same year. A position from 1 to the month's
// common-year length is the day itself. Position 0 goes to the last common-year day of the
// previous month, and one past the length goes to the 1st of the next month. January stays on day
// 1 and December on day 31. Example: March with position 0 gives February, day
// kCommonMonthDays[2]; January with position 32 gives February 1.
ViewDate StepViewDay(const ViewDate& date, int position) {
  ViewDate d = date;
  if (position < 1) {
    if (d.month == 1) {
      d.day = 1;
    } else {
      d.month -= 1;
      d.day = kCommonMonthDays[d.month];
    }
  } else if (position > kCommonMonthDays[d.month]) {
    if (d.month == 12) {
      d.day = 31;
    } else {
      d.month += 1;
      d.day = 1;
    }
  } else {
    d.day = position;
  }
  return d;
}

namespace {

// printf into a UTF-8 buffer, then CP932.
template <typename... Args>
std::string Fmt(const char* utf8Format, Args... args) {
  // Output longer than the buffer's 159 bytes is cut short by snprintf. The UTF-8 result is then
  // converted to CP932 by J.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, utf8Format, args...);
  return J(buffer);
}

// "%<width>.<decimals>f" with the program's rounding.
std::string Fixed(int width, int decimals, double x) {
  // The number is rounded by fw::FormatFixed and padded on the left to `width`; a longer text is
  // kept whole, not cut. Example: if FormatFixed gives "0.90", width 8 adds four spaces.
  std::string text = fw::FormatFixed(x, decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

QFont FixedFont(int pixels, bool bold = false) {
  QFont font(QString::fromStdString(platform::SubstituteFace("ＭＳ ゴシック")));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The label is owned by `parent`. A null name leaves its object name unset, as the caption labels
// do.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(Q(name));
  return label;
}

QLabel* ValueLabel(QWidget* parent, const char* name, int chars) {
  QLabel* label = MakeLabel(parent, name);
  label->setFont(FixedFont(13));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Wide enough for `chars` zeros in the label's own font plus 4 pixels, so a value of that many
  // digits fits without the layout squeezing it.
  label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(QString(chars, QChar('0'))) + 4);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// QLabel draws its text in the palette's WindowText colour, so only that entry is changed. The
// value is a colour reference, converted by platform::ColorRefToQColor.
void SetLabelColour(QLabel* label, uint32_t colorRef) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, platform::ColorRefToQColor(colorRef));
  label->setPalette(pal);
}

// The picture is drawn on a base of 800 x 450, scaled to fit and centred (pictures.h); these
// are the base positions of the four picture labels.
constexpr double kPictureW = 800;
// PlacePictureLabels maps the base positions below with the same scale and centring as the
// picture.
constexpr double kPictureH = 450;
struct LabelSpot {
  double x, y;
};
// Entry 0 is unused so that the index matches LBL_1x[1] to LBL_1x[4]. Positions are in
// base-picture pixels; e.g. entry 3 at (500, 392) lies in the lower right of the 800 × 450 base.
constexpr LabelSpot kPictureSpots[5] = {{0, 0}, {24, 96}, {250, 128}, {500, 392}, {214, 392}};

// Captions of the eight tank-size radio buttons; button id i stands for tank i + 1 in
// SelectedTank.
const char* const kTankItems[8] = {"0.25", "0.5", "1", "1.5", "2", "3", "4", "5"};

}  // namespace

// ---- The form

THARV2Form::THARV2Form(QWidget* parent) : QWidget(parent) {
  setObjectName(Q("HARV2Form"));
  setWindowTitle(Q(ScreenCaption(2).c_str()));
  resize(790, 450);
  // sim_ holds the parameters from here on; FormActivate loads them again each time it runs
  // outside a calculation.
  sim_.LoadConditions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(6);
  // Both groups must exist before they are added to the layout. BuildResultGroup also creates the
  // labels and up-downs that ClearDayView and SyncUpDowns below write.
  BuildConditionsGroup();
  BuildResultGroup();
  layout->addWidget(GBOX1);
  // The results group gets stretch 1 and so takes the spare height.
  layout->addWidget(GBOX2, 1);
  layout->addStretch(0);
  // The view starts empty, showing the initial ViewYear, ViewMonth and ViewDay. No day file is
  // read until FormActivate.
  ClearDayView();
  SyncUpDowns();
  UpdateControls();
  // FormActivate is handed as the callback of a ScreenActivation helper created on this window.
  new ScreenActivation(this, [this] { FormActivate(); });
}

THARV2Form::~THARV2Form() = default;

// Builds the conditions group: eight caption-value rows in two column blocks, the use breakdown
// row, and at the right the calculated-state label with the Execute button.
void THARV2Form::BuildConditionsGroup() {
  GBOX1 = new QGroupBox(Q("計算条件"), this);
  GBOX1->setObjectName(Q("GBOX1"));
  auto* grid = new QGridLayout(GBOX1);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);

  // One value of the conditions: its caption, its unit text, and the width of its value label in
  // characters (0 for a text value).
  struct Row {
    const char* caption;
    const char* unit;
    int chars;
  };
  // LBL1_11 .. LBL1_18: site, building type, catchment area, tank volume, persons, total use,
  // ineffective precipitation, runoff coefficient.
  const Row rows[9] = {{},
                       {"設置場所", "", 0},
                       {"建物種別", "", 0},
                       {"集水面積", "㎡", 8},
                       {"基本貯水容量", "ﾘｯﾄﾙ", 8},
                       {"人数", "人", 8},
                       {"雨水利用量", "/日", 10},
                       {"無効降水量", "mm", 8},
                       {"流出係数", "", 8}};
  // Index 0 is empty in these arrays so that i matches LBL1_1x[i].
  const char* names[9] = {nullptr, "LBL1_11", "LBL1_12", "LBL1_13", "LBL1_14",
                          "LBL1_15", "LBL1_16", "LBL1_17", "LBL1_18"};
  // Where each value stands: grid row, column block (0 left, 1 right).
  const int place[9][2] = {{0, 0}, {0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}};
  for (int i = 1; i <= 8; ++i) {
    const int r = place[i][0];
    // Each block takes four grid columns: caption, value, unit, and a gap. Example: i = 7 sits at
    // place {2, 1}, so its caption goes to row 2 column 4, the value to column 5 and the unit to
    // column 6.
    const int c = place[i][1] * 4;
    grid->addWidget(MakeLabel(GBOX1, nullptr, Q(rows[i].caption)), r, c);
    // A text value (site, building type) spans the value and unit columns and has no unit label.
    if (rows[i].chars == 0) {
      LBL1_1x[i] = MakeLabel(GBOX1, names[i]);
      LBL1_1x[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      LBL1_1x[i]->setMinimumWidth(180);
      grid->addWidget(LBL1_1x[i], r, c + 1, 1, 2);
    } else {
      LBL1_1x[i] = ValueLabel(GBOX1, names[i], rows[i].chars);
      grid->addWidget(LBL1_1x[i], r, c + 1);
      grid->addWidget(MakeLabel(GBOX1, nullptr, Q(rows[i].unit)), r, c + 2);
    }
  }
  // Column 3 is the gap between the two blocks.
  grid->setColumnMinimumWidth(3, 16);

  // The uses: toilet, sprinkling and the two further uses, and the variation button.
  auto* uses = new QHBoxLayout;
  uses->setSpacing(12);
  const char* useNames[5] = {nullptr, "LBL_101", "LBL_102", "LBL_103", "LBL_104"};
  for (int i = 1; i <= 4; ++i) {
    LBL_10x[i] = MakeLabel(GBOX1, useNames[i]);
    uses->addWidget(LBL_10x[i]);
  }
  SBTN1_1 = new QToolButton(GBOX1);
  SBTN1_1->setObjectName(Q("SBTN1_1"));
  SBTN1_1->setAutoRaise(true);
  uses->addWidget(SBTN1_1);
  uses->addStretch(1);
  grid->addWidget(MakeLabel(GBOX1, nullptr, Q("利用内訳")), 4, 0);
  // The use breakdown fills row 4 from column 1 through column 7.
  grid->addLayout(uses, 4, 1, 1, 7);

  // The state of the results and the Execute button.
  auto* right = new QVBoxLayout;
  LBL1 = MakeLabel(GBOX1, "LBL1");
  LBL1->setAlignment(Qt::AlignCenter);
  LBL1->setFont(FixedFont(14, true));
  // A mouse release on this label is handled in eventFilter.
  LBL1->installEventFilter(this);
  BBTN1 = new QPushButton(Q("実行(&G)..."), GBOX1);
  BBTN1->setObjectName(Q("BBTN1"));
  BBTN1->setMinimumSize(120, 40);
  right->addWidget(LBL1);
  right->addWidget(BBTN1);
  right->addStretch(1);
  grid->setColumnStretch(8, 1);
  // The state label and the Execute button take column 9 over all five rows. The stretch of column
  // 8 pushes them to the right edge.
  grid->addLayout(right, 0, 9, 5, 1);

  connect(BBTN1, &QPushButton::clicked, this, [this] { ExecuteClick(); });
  connect(SBTN1_1, &QToolButton::clicked, this, [this] {
    // The button keeps no state of its own. Its caption, set by RefreshConditions, is converted to
    // CP932 and searched for the word that marks a seasonal variation, and that picks the message.
    const bool varies = fw::Cp932Of(SBTN1_1->text()).find(J("あり")) != std::string::npos;
    fw::MsgDialog(varies ? J("トイレ以外の雨水利用には季節変動があります。") : J("トイレ以外の雨水利用は年間一定です。"),
                  1, 1);
  });
}

// Builds the daily results group: the date labels with up-downs, the day's values, the tank choice
// with its fill bar, the playback buttons, and the picture panel with its four overlaid labels.
void THARV2Form::BuildResultGroup() {
  GBOX2 = new QGroupBox(Q("日次計算結果"), this);
  GBOX2->setObjectName(Q("GBOX2"));
  auto* row = new QHBoxLayout(GBOX2);
  row->setContentsMargins(8, 4, 8, 6);
  row->setSpacing(10);

  auto* left = new QVBoxLayout;
  left->setSpacing(4);
  row->addLayout(left);

  // The date with its three up-downs.
  auto* dateRow = new QHBoxLayout;
  dateRow->setSpacing(2);
  // Pointers to the members let the loop below create LBL_01 to LBL_03.
  QLabel** dateLabels[3] = {&LBL_01, &LBL_02, &LBL_03};
  const char* dateNames[3] = {"LBL_01", "LBL_02", "LBL_03"};
  const char* updnNames[4] = {nullptr, "UPDN_01", "UPDN_02", "UPDN_03"};
  // Ranges are indexed by tag. The day up-down runs from 0 to 32, one beyond any month. This lets
  // UpDownClick see a step off either end of the month, and StepViewDay roll into the neighbouring
  // month.
  const int minimum[4] = {0, kFirstYear, 1, 0};
  const int maximum[4] = {0, kLastYear, 12, 32};
  for (int tag = 1; tag <= 3; ++tag) {
    // The year label is 8 characters wide; month and day are 5.
    QLabel* label = ValueLabel(GBOX2, dateNames[tag - 1], tag == 1 ? 8 : 5);
    *dateLabels[tag - 1] = label;
    dateRow->addWidget(label);
    UPDN[tag] = new fw::TUpDown(GBOX2);
    UPDN[tag]->setObjectName(Q(updnNames[tag]));
    fw::SetTag(UPDN[tag], tag);
    UPDN[tag]->setRange(minimum[tag], maximum[tag]);
    UPDN[tag]->setFixedSize(17, 26);
    // The tag is captured so that one handler serves all three up-downs.
    UPDN[tag]->OnClick = [this, tag](QWidget*) { UpDownClick(tag); };
    dateRow->addWidget(UPDN[tag]);
    dateRow->addSpacing(6);
  }
  dateRow->addStretch(1);
  left->addLayout(dateRow);

  // The day's values.
  auto* values = new QGridLayout;
  values->setHorizontalSpacing(6);
  values->setVerticalSpacing(2);
  // Index 0 is empty so that i matches LBL2_1x[i]; item i goes on grid row i - 1.
  const char* captions[9] = {nullptr, "気温", "降水量", "流出係数", "集水量", "受水量", "使用量", "貯水量", "貯水率"};
  const char* units[9] = {nullptr, "℃", "mm", "", "ﾘｯﾄﾙ", "ﾘｯﾄﾙ", "ﾘｯﾄﾙ", "ﾘｯﾄﾙ", "％"};
  const char* valueNames[9] = {nullptr, "LBL2_11", "LBL2_12", "LBL2_13", "LBL2_14",
                               "LBL2_15", "LBL2_16", "LBL2_17", "LBL2_18"};
  for (int i = 1; i <= 8; ++i) {
    values->addWidget(MakeLabel(GBOX2, nullptr, Q(captions[i])), i - 1, 0);
    LBL2_1x[i] = ValueLabel(GBOX2, valueNames[i], 9);
    values->addWidget(LBL2_1x[i], i - 1, 1);
    values->addWidget(MakeLabel(GBOX2, nullptr, Q(units[i])), i - 1, 2);
  }
  values->setColumnStretch(3, 1);
  left->addLayout(values);

  // The tank size and its fill.
  RADG2 = new QGroupBox(Q("貯水容量"), GBOX2);
  RADG2->setObjectName(Q("RADG2"));
  auto* radios = new QGridLayout(RADG2);
  radios->setContentsMargins(6, 2, 6, 4);
  radios->setVerticalSpacing(0);
  RADG2Items = new QButtonGroup(RADG2);
  // Ids 0 to 7, four buttons to a row.
  for (int i = 0; i < 8; ++i) {
    auto* item = new QRadioButton(Q(kTankItems[i]), RADG2);
    RADG2Items->addButton(item, i);
    radios->addWidget(item, i / 4, i % 4);
  }
  // Id 2 is the third size, so SelectedTank starts at 3, the tank whose capacity the conditions
  // group shows as the basic volume.
  RADG2Items->button(2)->setChecked(true);
  // A new tank choice only redraws the current day; the date and the loaded file stay.
  connect(RADG2Items, &QButtonGroup::idClicked, this, [this](int) { ShowDay(); });
  left->addWidget(RADG2);
  PBAR2 = new QProgressBar(GBOX2);
  PBAR2->setObjectName(Q("PBAR2"));
  PBAR2->setRange(0, 100);
  PBAR2->setFixedHeight(16);
  left->addWidget(PBAR2);

  // Playback and next precipitation.
  auto* buttons = new QHBoxLayout;
  SBTN_01 = new QToolButton(GBOX2);
  SBTN_01->setObjectName(Q("SBTN_01"));
  SBTN_01->setText(Q("連続再生"));
  SBTN_02 = new QToolButton(GBOX2);
  SBTN_02->setObjectName(Q("SBTN_02"));
  SBTN_02->setText(Q("次の降水"));
  for (QToolButton* b : {SBTN_01, SBTN_02}) {
    b->setMinimumSize(92, 26);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  left->addLayout(buttons);
  connect(SBTN_01, &QToolButton::clicked, this, [this] { PlaybackClick(); });
  connect(SBTN_02, &QToolButton::clicked, this, [this] { NextPrecipClick(); });
  left->addStretch(1);

  // The picture panel: the date over the scene, and the four picture labels.
  auto* pictureSide = new QVBoxLayout;
  pictureSide->setSpacing(2);
  row->addLayout(pictureSide, 1);
  LBL_10 = MakeLabel(GBOX2, "LBL_10");
  LBL_10->setFont(FixedFont(18, true));
  LBL_10->setAlignment(Qt::AlignCenter);
  pictureSide->addWidget(LBL_10);
  PNL2 = new QWidget(GBOX2);
  PNL2->setObjectName(Q("PNL2"));
  PNL2->setMinimumSize(320, 200);
  // The panel's resizes are caught in eventFilter to redraw and re-place the picture.
  PNL2->installEventFilter(this);
  pictureSide->addWidget(PNL2, 1);
  // The image and the labels are all children of PNL2. LayOutPicture sizes the image, and
  // PlacePictureLabels keeps the labels above it.
  IMAG2 = new fw::TImageEx(PNL2);
  IMAG2->setObjectName(Q("IMAG2"));
  const char* pictureNames[5] = {nullptr, "LBL_11", "LBL_12", "LBL_13", "LBL_14"};
  for (int i = 1; i <= 4; ++i) {
    LBL_1x[i] = MakeLabel(PNL2, pictureNames[i]);
    LBL_1x[i]->setFont(FixedFont(13, true));
    LBL_1x[i]->setAutoFillBackground(true);
    QPalette pal = LBL_1x[i]->palette();
    // White at alpha 210 keeps the text readable while a little of the picture shows through.
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 210));
    LBL_1x[i]->setPalette(pal);
    LBL_1x[i]->setMargin(2);
  }
  pictureSide->addWidget(MakeLabel(GBOX2, nullptr, Q("※統計処理の都合上、うるう年(2/29)は計算対象外にしています。")));
  pictureSide->addWidget(MakeLabel(GBOX2, nullptr, Q("※計算では毎年1月1日に貯水槽をリセット（空）にしています。")));
}

bool THARV2Form::eventFilter(QObject* watched, QEvent* e) {
  // A resize of the picture panel redraws the picture at its new size.
  if (watched == PNL2 && e->type() == QEvent::Resize) {
    LayOutPicture();
  } else if (watched == LBL1 && e->type() == QEvent::MouseButtonRelease) {
    // Calculated: the pointer goes to the main window's results button.
    if (fw::LookupResultName(CalcFilePath) && HARVForm) fw::MoveMouseToControl(HARVForm->SBTN7);
  }
  // No event is consumed here; the watched widgets still receive them.
  return QWidget::eventFilter(watched, e);
}

void THARV2Form::LayOutPicture() {
  const QSize size = PNL2->size();
  IMAG2->setGeometry(0, 0, size.width(), size.height());
  // The picture is drawn afresh for the panel's size, and then the labels follow it.
  IMAG2->SetPicture(DrawWorkingPicture(size));
  PlacePictureLabels();
}

void THARV2Form::PlacePictureLabels() {
  const QSize size = PNL2->size();
  // The base picture is scaled by the smaller ratio and centred, as it is drawn. Example: a 400 ×
  // 450 panel gives scale 0.5 and offsets 0 and 112.5, so label 3 at base (500, 392) comes to
  // (250, 308) before the clamps.
  const double scale = std::min(size.width() / kPictureW, size.height() / kPictureH);
  const double offsetX = (size.width() - kPictureW * scale) / 2;
  const double offsetY = (size.height() - kPictureH * scale) / 2;
  for (int i = 1; i <= 4; ++i) {
    QLabel* label = LBL_1x[i];
    // The label is first sized to its current text, so the clamps below use its real width and
    // height.
    label->adjustSize();
    int x = static_cast<int>(offsetX + kPictureSpots[i].x * scale);
    int y = static_cast<int>(offsetY + kPictureSpots[i].y * scale);
    // The clamps keep each label inside the panel. The max(0, …) keeps the range valid when a
    // label is wider or taller than the panel; such a label goes to 0.
    x = std::clamp(x, 0, std::max(0, size.width() - label->width()));
    y = std::clamp(y, 0, std::max(0, size.height() - label->height()));
    label->move(x, y);
    // Kept above IMAG2 in the panel's stacking order.
    label->raise();
  }
}

// ---- Activation and the conditions

void THARV2Form::FormActivate() {
  // A run in progress keeps the parameters it was started with.
  if (Calculating) return;
  // The parameters are loaded again before RefreshConditions formats them.
  sim_.LoadConditions();
  // Whatever road led here (the toolbar, Ctrl+Tab, a click on the window), the conditions
  // shown and asked about are the current case's.
  RefreshConditions();
  // Activation resets the view to the first day of the first year. A playback loop, which reads
  // this flag, ends at its next day.
  PlaybackRunning = false;
  ViewYear = kFirstYear;
  ViewMonth = 1;
  ViewDay = 1;
  // When the first year's day file can't be read, the view is cleared and the up-downs just show
  // the reset date.
  if (LoadDayFile(kFirstYear)) {
    GotoDay(kFirstYear, 1, 1);
  } else {
    ClearDayView();
    SyncUpDowns();
  }
  UpdateControls();
  fw::MoveMouseToControl(BBTN1);
}

void THARV2Form::RefreshConditions() {
  const fw::StringList& data = fw::CalcData;
  // Each fw::ReadRec… call fills one shared record (fw::RecSS4, fw::RecNS4 and so on) from the
  // numbered block. A value must therefore be copied out before the next read of the same kind;
  // the site text is copied here before RecSS4 is read again from block 4100.
  fw::ReadRecSS4(data, 1100);
  std::string site = fw::RecSS4.S[1];
  // The second text, when there is one, follows after a full-width space.
  if (!fw::RecSS4.S[2].empty()) site += J("　") + fw::RecSS4.S[2];
  LBL1_1x[1]->setText(Q(site));

  fw::ReadRecNS4(data, 4100);
  std::string building = fw::RecNS4.S[1];
  // When N[1] of block 4100 is 3 and a block labelled №4200 exists, its first text names the
  // building instead.
  if (fw::RecNS4.N[1] == 3 && fw::LabelExists(data, J("№4200"))) {
    fw::ReadRecNSV6(data, 4200);
    building = fw::RecNSV6.S[1];
  }
  LBL1_1x[2]->setText(Q(building));

  fw::ReadRecVV8(data, 4100);
  // The persons value is the product of V[1] and V[2] of block 4100, computed in double.
  const double persons = static_cast<double>(fw::RecVV8.V[1]) * fw::RecVV8.V[2];
  fw::ReadRecSS4(data, 4100);
  // Index 0 is unused, index 1 is sprinkling, and indices 2 and 3 take the names of the two
  // further uses. Default names are used when the case leaves those names empty.
  std::string useNames[4] = {"", J("散水"), fw::RecSS4.S[2], fw::RecSS4.S[3]};
  if (useNames[2].empty()) useNames[2] = J("その他１");
  if (useNames[3].empty()) useNames[3] = J("その他２");
  fw::ReadRecWW8(data, 4100);
  // The daily amounts of the three non-toilet uses. V[8] is added to the toilet use to give the
  // total shown in LBL1_1x[6].
  const float constant[4] = {0, fw::RecWW8.V[1], fw::RecWW8.V[2], fw::RecWW8.V[3]};
  const double otherUse = fw::RecWW8.V[8];

  LBL1_1x[3]->setText(Q(fw::FormatFloatN(8, 0, sim_.Parameters.CatchArea)));
  LBL1_1x[4]->setText(Q(fw::FormatFloatN(8, 0, sim_.Parameters.TankCapacity[3])));
  LBL1_1x[5]->setText(Q(fw::FormatFloatN(8, 0, persons)));
  // Width 0 gives the total without padding, followed by the litre sign.
  LBL1_1x[6]->setText(Q(fw::FormatFloatN(0, 0, sim_.Parameters.BaseUse + otherUse) + J("㍑")));
  LBL1_1x[7]->setText(Q(fw::FloatToTextDigits(sim_.Parameters.IneffectivePrecip, 8, 1)));
  LBL1_1x[8]->setText(Q(Fixed(8, 2, sim_.Parameters.RunoffCoef)));

  // Seasonal variation: a month of blocks 9101 to 9103 that differs from the use's constant
  // daily amount.
  bool varies = false;
  // A use varies when any month's value in its block differs from its constant rounded. Example: a
  // constant of 50.4 rounds to 50, so twelve months of 50 show no variation, while a single month
  // of 60 marks one.
  for (int k = 1; k <= 3; ++k) {
    fw::ReadRecHH12(data, 9100 + k);
    for (int m = 1; m <= 12; ++m)
      if (fw::RecHH12.N[m] != fw::Round(constant[k])) varies = true;
  }
  // This caption is what the SBTN1_1 handler reads back.
  SBTN1_1->setText(varies ? Q("（変動あり）") : Q("（変動なし）"));

  // amounts[i] belongs to LBL_10x[i]: the toilet first, then the three uses, whose names sit one
  // index lower in useNames.
  const double amounts[5] = {0, sim_.Parameters.BaseUse, constant[1], constant[2], constant[3]};
  LBL_10x[1]->setText(Q(J("トイレ ") + fw::FormatFloatN(0, 0, amounts[1]) + J(" ﾘｯﾄﾙ")));
  for (int i = 2; i <= 4; ++i)
    LBL_10x[i]->setText(Q(useNames[i - 1] + " " + fw::FormatFloatN(0, 0, amounts[i]) + J(" ﾘｯﾄﾙ")));
  // A use with no amount is shown greyed.
  for (int i = 1; i <= 4; ++i) LBL_10x[i]->setEnabled(amounts[i] != 0);

  fw::ShowStatus(building);
  UpdateControls();
}

void THARV2Form::UpdateControls() {
  // Results count as present when fw::LookupResultName finds them for CalcFilePath. The results
  // group and the picture are shown only then, and not during a run.
  const bool registered = fw::LookupResultName(CalcFilePath);
  LBL1->setText(registered ? Q("計算済み") : Q("-<未計算>-"));
  // Execute is off during a run or a playback. The playback button stays enabled so that a second
  // press can stop it.
  BBTN1->setEnabled(!PlaybackRunning && !Calculating);
  for (int tag = 1; tag <= 3; ++tag) UPDN[tag]->setEnabled(!PlaybackRunning);
  SBTN_02->setEnabled(!PlaybackRunning);
  SBTN_01->setText(PlaybackRunning ? Q("再生停止") : Q("連続再生"));
  const bool showResults = registered && !Calculating;
  GBOX2->setVisible(showResults);
  PNL2->setVisible(showResults);
}

void THARV2Form::MainWindowUpdateState() {
  if (HARVForm) HARVForm->UpdateState();
}

// ---- The day view

std::string THARV2Form::DayFileName(int year) const { return ResultPrefix + "(" + std::to_string(year) + ").DAY"; }
// The result prefix, the year in brackets and .DAY; e.g. year 1985 gives ResultPrefix +
// "(1985).DAY". Screen 3 builds the same name in TABC1Change.
std::string THARV2Form::DayFileName() const { return DayFileName(ViewYear); }

// With nothing checked, checkedId() is -1, and the max turns that into tank 1. Otherwise ids 0 to
// 7 give tanks 1 to 8.
int THARV2Form::SelectedTank() const { return std::max(0, RADG2Items->checkedId()) + 1; }

bool THARV2Form::LoadDayFile(int year) {
  const std::string path = DayFileName(year);
  std::vector<std::string> lines;
  // On failure, fw::ResultLines keeps whatever table it held.
  if (!platform::FileExists(path) || !platform::ReadTextLines(path, lines)) return false;
  fw::ResultLines = std::move(lines);
  return true;
}

bool THARV2Form::ReadCurrentRow(fw::TDayRecord& record) {
  // The row comes from the view date, and the record read there must carry the same date. This
  // catches a list that now holds another table.
  const int row = DayFileRow(ViewYear, ViewMonth, ViewDay);
  auto read = [&] {
    int count = 0;
    return fw::ReadDayRow(fw::ResultLines, row, count, record) && record.Year == ViewYear &&
           record.Month == ViewMonth && record.Day == ViewDay;
  };
  // Only one reload is tried. A second miss reports failure, and ShowDay then clears the view.
  if (read()) return true;
  // Another window has put another table into the shared list: read the year's file again.
  return LoadDayFile(ViewYear) && read();
}

void THARV2Form::ClearDayView() {
  // Years are printed as 19 followed by the year less 1900; e.g. 1985 gives 1985年.
  LBL_01->setText(Q(Fmt("19%2d年", ViewYear - 1900)));
  LBL_02->setText(Q(Fmt("%2d月", ViewMonth)));
  LBL_03->setText(Q(Fmt("%2d日", ViewDay)));
  LBL_10->clear();
  for (int i = 1; i <= 8; ++i) LBL2_1x[i]->clear();
  for (int i = 1; i <= 4; ++i) LBL_1x[i]->clear();
  // The picture labels stay hidden until ShowDay fills them again.
  for (int i = 1; i <= 4; ++i) LBL_1x[i]->hide();
  PBAR2->setValue(0);
}

void THARV2Form::ShowDay() {
  fw::TDayRecord rec;
  // A day that can't be read leaves an empty view, with the date labels showing the view date.
  if (!ReadCurrentRow(rec)) {
    ClearDayView();
    return;
  }
  // Values[1] and [2] hold temperature and precipitation, and [3] to [5] the collected, received
  // and used amounts. From [6] on there is one stored level per tank, so tank t reads Values[5 +
  // t].
  const int tank = SelectedTank();
  const int y2 = rec.Year - 1900;
  LBL_01->setText(Q(Fmt("19%2d年", y2)));
  LBL_02->setText(Q(Fmt("%2d月", static_cast<int>(rec.Month))));
  LBL_03->setText(Q(Fmt("%2d日", static_cast<int>(rec.Day))));
  LBL_10->setText(Q(Fmt("19%2d年 %2d月 %2d日", y2, static_cast<int>(rec.Month), static_cast<int>(rec.Day))));

  const double temperature = rec.Values[1];
  const double precipitation = rec.Values[2];
  const double level = rec.Values[5 + tank];
  const double capacity = sim_.Parameters.TankCapacity[tank];
  // The fill is the level over the chosen tank's capacity, in percent, and 0 for a zero capacity;
  // e.g. 1500 of 3000 litres gives 50.
  const double fill = capacity > 0 ? level / capacity * 100 : 0;
  // Mains water is the month's use less the stored level, never below 0. Example: a use of 400 and
  // a level of 150 give 250; a level of 500 gives 0.
  const double mains = std::max(0.0, static_cast<double>(sim_.Parameters.MonthlyUse[rec.Month]) - level);
  LBL2_1x[1]->setText(Q(fw::FloatToTextDigits(temperature, 7, 1)));
  LBL2_1x[2]->setText(Q(fw::FloatToTextDigits(precipitation, 7, 0)));
  LBL2_1x[3]->setText(Q(fw::FloatToTextDigits(sim_.Parameters.MonthCoef[rec.Month], 7, 2)));
  LBL2_1x[4]->setText(Q(fw::FloatToTextDigits(rec.Values[3], 7, 0)));
  LBL2_1x[5]->setText(Q(fw::FloatToTextDigits(rec.Values[4], 7, 0)));
  LBL2_1x[6]->setText(Q(fw::FloatToTextDigits(rec.Values[5], 7, 0)));
  LBL2_1x[7]->setText(Q(fw::FloatToTextDigits(level, 7, 0)));
  LBL2_1x[8]->setText(Q(fw::FloatToTextDigits(fill, 7, 0)));

  LBL_1x[1]->setText(Q(Fmt("気温%5.1f ℃", temperature)));
  LBL_1x[2]->setText(Q(Fmt("降水量%4.0f mm", precipitation)));
  LBL_1x[3]->setText(Q(Fmt("貯水量%7.0f ﾘｯﾄﾙ", level)));
  LBL_1x[4]->setText(Q(Fmt("水道水%7.0f ﾘｯﾄﾙ", mains)));
  // Each label's colour is picked by fw::ColorIf from whether its amount is above zero.
  SetLabelColour(LBL_1x[2], fw::ColorIf(precipitation > 0, 12, 13));
  SetLabelColour(LBL_1x[3], fw::ColorIf(level > 0, 12, 13));
  SetLabelColour(LBL_1x[4], fw::ColorIf(mains > 0, 6, 7));
  for (int i = 1; i <= 4; ++i) LBL_1x[i]->show();
  // The labels change size with their text, so they are placed again after it is set.
  PlacePictureLabels();
  // The bar takes the rounded fill clamped to 0..100; e.g. 104.6 shows as 100.
  PBAR2->setValue(static_cast<int>(std::clamp<int64_t>(fw::Round(fill), 0, 100)));
}

// Set without firing OnClick, so UpDownClick doesn't run again from here.
void THARV2Form::SyncUpDowns() {
  fw::SetUpDownSilently(UPDN[1], ViewYear);
  fw::SetUpDownSilently(UPDN[2], ViewMonth);
  fw::SetUpDownSilently(UPDN[3], ViewDay);
}

// GotoDay loads no file; ReadCurrentRow reloads the year's file when the loaded rows don't match
// the date.
void THARV2Form::GotoDay(int year, int month, int day) {
  ViewYear = year;
  ViewMonth = month;
  ViewDay = day;
  ShowDay();
  SyncUpDowns();
}

void THARV2Form::UpDownClick(int tag) {
  // Ignored during playback, which drives the up-downs itself.
  if (tag < 1 || tag > 3 || PlaybackRunning) return;
  const int position = UPDN[tag]->value();
  // A new year starts on January 1 and loads that year's file. If the file can't be read, ShowDay
  // clears the view.
  if (tag == 1) {
    ViewYear = std::clamp(position, kFirstYear, kLastYear);
    ViewMonth = 1;
    ViewDay = 1;
    LoadDayFile(ViewYear);
  } else if (tag == 2) {
    // A new month starts on its 1st.
    ViewMonth = std::clamp(position, 1, 12);
    ViewDay = 1;
  } else {
    // Example: January 31 stepped up gives position 32, beyond 31, so the view moves to February
    // 1.
    const ViewDate next = StepViewDay({ViewYear, ViewMonth, ViewDay}, position);
    ViewMonth = next.month;
    ViewDay = next.day;
  }
  ShowDay();
  SyncUpDowns();
  UpdateControls();
}

// ---- Commands

void THARV2Form::ExecuteClick() {
  // A click while a run or a playback holds the handlers does nothing.
  if (Calculating || PlaybackRunning) return;
  // Sets fw::DialogYes, which is read below.
  fw::MsgDialog(J("この計算条件で実行しますか？"), 2, 2);
  if (!fw::DialogYes) return;
  // Saving removes the folder's old results; a case that could not be saved is not run. The
  // installed sample is never written: it is saved under a name the user gives first.
  if (HARVForm && !(IsSampleFile ? HARVForm->SaveCalcFileAs() : HARVForm->SaveCalcFile())) return;

  // The window can be deleted during the run. self then turns null, and the method returns without
  // touching members.
  QPointer<THARV2Form> self(this);
  Calculating = true;  // the run holds it until it ends; set here so the commands go off first
  UpdateControls();
  MainWindowUpdateState();
  const bool ok = sim_.RunSimulation();
  if (!self) return;
  if (!ok) {
    // The run has reported why; no completion note, the view stays as it was.
    Calculating = false;
    UpdateControls();
    MainWindowUpdateState();
    return;
  }
  // Screen 3's pages belong to the old results.
  if (HARVForm) {
    if (QMdiSubWindow* screen3 = HARVForm->ScreenWindow(3)) {
      // Out of the MDI area and nameless at once, freed when control is back in the event loop
      // (as the main window frees its screens).
      screen3->widget()->setObjectName(QString());
      screen3->hide();
      HARVForm->MDI->removeSubWindow(screen3);
      screen3->deleteLater();
      // The global pointer is cleared at once, since the window itself is freed only later.
      HARV3Form = nullptr;
    }
  }
  fw::MsgDialog(J("雨水利用計算を終了しました。"), 1, 1);
  // The completion dialog is another point where the window may have gone.
  if (!self) return;
  // The new results are shown from the first day of the first year.
  LoadDayFile(kFirstYear);
  GotoDay(kFirstYear, 1, 1);
  // RefreshConditions ends with UpdateControls, which now finds the results and shows the results
  // group.
  RefreshConditions();
  MainWindowUpdateState();
  fw::MoveMouseToControl(BBTN1);
}

void THARV2Form::PlaybackClick() {
  if (PlaybackRunning) {
    // The second press: the running loop ends at its next day.
    PlaybackRunning = false;
    SBTN_01->setText(Q("連続再生"));
    return;
  }
  // No playback starts during a run.
  if (Calculating) return;
  PlaybackRunning = true;
  UpdateControls();
  MainWindowUpdateState();
  fw::ShowStatus(J("※連続再生中．．．"));
  // Starting on December 31 plays the year again from January 1.
  if (ViewMonth == 12 && ViewDay == 31) {
    ViewMonth = 1;
    ViewDay = 1;
  }
  QPointer<THARV2Form> self(this);
  fw::TDayRecord rec;
  // Reading the start row first makes sure fw::ResultLines holds the view year's table.
  if (ReadCurrentRow(rec)) {
    // The last data row is the line count less the header lines.
    const int last = static_cast<int>(fw::ResultLines.size()) - fw::kDayHeaderLines;
    // The loop stops at the last row, at a second press that clears PlaybackRunning, or at a row
    // that can't be read or belongs to another year.
    for (int row = DayFileRow(ViewYear, ViewMonth, ViewDay); row <= last && PlaybackRunning; ++row) {
      int count = 0;
      if (!fw::ReadDayRow(fw::ResultLines, row, count, rec) || rec.Year != ViewYear) break;
      ViewMonth = rec.Month;
      ViewDay = rec.Day;
      ShowDay();
      SyncUpDowns();
      fw::WaitSeconds(0.2);
      // The window may have been deleted during the pause; if so, nothing more is touched.
      if (!self) return;
    }
  }
  // Whatever ended the loop, the flag and the controls are reset here.
  PlaybackRunning = false;
  UpdateControls();
  MainWindowUpdateState();
  fw::ShowStatus(J("【再生終了】"));
}

void THARV2Form::NextPrecipClick() {
  if (PlaybackRunning) return;
  fw::TDayRecord rec;
  if (!ReadCurrentRow(rec)) return;
  const int last = static_cast<int>(fw::ResultLines.size()) - fw::kDayHeaderLines;
  const int row = DayFileRow(ViewYear, ViewMonth, ViewDay);
  // Nothing lies after the last row.
  if (row >= last) return;
  for (int r = row + 1; r <= last; ++r) {
    int count = 0;
    if (!fw::ReadDayRow(fw::ResultLines, r, count, rec)) return;
    // Goes to the first later day with precipitation above 0, or to the last row when no later day
    // has any. A row that can't be read stops the search without moving.
    if (rec.Values[2] > 0 || r == last) {
      GotoDay(rec.Year, rec.Month, rec.Day);
      return;
    }
  }
}

void THARV2Form::closeEvent(QCloseEvent* e) {
  // A run or the playback works inside this window's handlers: it stays open until they end.
  if (Calculating || PlaybackRunning) {
    // Ignoring the event keeps the window open.
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// ---- Registration

void RegisterScreen2() {
  ScreenEntry entry;
  // Each create call makes a new form.
  entry.create = [] { return static_cast<QWidget*>(new THARV2Form); };
  // A refresh reads the conditions again; its int argument isn't read.
  entry.refresh = [](QWidget* form, int) {
    if (auto* screen = qobject_cast<THARV2Form*>(form)) screen->RefreshConditions();
  };
  RegisterScreen(2, std::move(entry));
}

}  // namespace app
