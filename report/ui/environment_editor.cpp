// The editor of an environment's named expressions (TRptEnvironmentEditor).
#include "report/ui/editors.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "report/expr_env.h"
#include "report/ui/editor_helpers.h"

namespace rpt {

using namespace dialogs;

namespace {
// Said when an environment in use (a run evaluating it) cannot take a changed expression.
const char* const kExpressionInUse = "The expression cannot be changed while the environment is in use.";
}  // namespace
using platform::QLatin1;

// Lays out the grid of entries with Add, Edit, Delete and Close beside it, and the Local and
// Global switches below it. The hidden new-entry group has the grid's own top-left, so AddEntry
// can swap the grid for it in the same place.
TRptEnvironmentEditor::TRptEnvironmentEditor(TRptEvEnvironment* local, bool allowGlobal, QWidget* parent)
    : QWidget(parent, Qt::Window), local_(local) {
  setObjectName("RptEnvironmentEditor");
  setWindowTitle(QLatin1("User Defined Functions Edtor"));
  setFixedSize(460, 330);
  UDFGrid = new QTableWidget(0, 2, this);
  UDFGrid->setObjectName("UDFGrid");
  UDFGrid->setGeometry(8, 8, 350, 250);
  UDFGrid->setHorizontalHeaderLabels({QLatin1("Name"), QLatin1("Expression")});
  UDFGrid->verticalHeader()->hide();
  UDFGrid->horizontalHeader()->setStretchLastSection(true);
  UDFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  UDFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key typed on a cell starts editing it. Each committed edit arrives in CellChanged.
  UDFGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  LocalCB = new QRadioButton(QLatin1("&Local defines"), this);
  LocalCB->setObjectName("LocalCB");
  LocalCB->setGeometry(8, 266, 170, 20);
  GlobalCB = new QRadioButton(QLatin1("&Global defines"), this);
  GlobalCB->setObjectName("GlobalCB");
  GlobalCB->setGeometry(188, 266, 170, 20);
  AddBtn = Button(this, "AddBtn", QLatin1("Add"), 370, 8);
  EditBtn = Button(this, "EditBtn", QLatin1("Edit"), 370, 40);
  DeleteBtn = Button(this, "DeleteBtn", QLatin1("Delete"), 370, 72);
  VariableOKBtn = Button(this, "VariableOKBtn", QLatin1("Close"), 370, 296);

  NewEntryGB = new QGroupBox(QLatin1("New entry"), this);
  NewEntryGB->setObjectName("NewEntryGB");
  NewEntryGB->setGeometry(8, 8, 350, 120);
  Label(NewEntryGB, QLatin1("Name"), 10, 22, 70);
  Name = LineEdit(NewEntryGB, "Name", 84, 20, 250);
  Label(NewEntryGB, QLatin1("Expression"), 10, 52, 70);
  NewExpression = LineEdit(NewEntryGB, "Expression", 84, 50, 210);
  NewExpressionBtn = Button(NewEntryGB, "ExpressionBuilderBtn", QLatin1("..."), 298, 50, 36, 21);
  NewOKBtn = Button(NewEntryGB, "NewOKBtn", QLatin1("OK"), 178, 84);
  NewCancelBtn = Button(NewEntryGB, "NewCancelBtn", QLatin1("Cancel"), 259, 84);
  NewEntryGB->hide();

  // Without a local environment the Local switch is disabled and Global is checked, so Shown falls
  // back to the global environment. When global editing is not allowed either, both switches are
  // disabled but the global entries are still listed.
  if (!local_) {
    LocalCB->setEnabled(false);
    GlobalCB->setChecked(true);
  } else {
    LocalCB->setChecked(true);
  }
  if (!allowGlobal) GlobalCB->setEnabled(false);

  // Only LocalCB is connected. The two radio buttons share a parent and are auto-exclusive, so
  // every switch between them toggles LocalCB and refills the grid once.
  connect(LocalCB, &QRadioButton::toggled, this, [this] { FillGrid(); });
  connect(UDFGrid, &QTableWidget::cellChanged, this, &TRptEnvironmentEditor::CellChanged);
  connect(UDFGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditRow(UDFGrid->currentRow()); });
  connect(AddBtn, &QPushButton::clicked, this, &TRptEnvironmentEditor::AddEntry);
  // Closing runs closeEvent, which sets closed_ and emits Done; that ends the wait in Execute.
  connect(VariableOKBtn, &QPushButton::clicked, this, &QWidget::close);
  // The builder for a new entry gets no component, so it offers no data sets. It gets local_ even
  // while the global entries are shown.
  connect(NewExpressionBtn, &QPushButton::clicked, this, [this] {
    std::string text = Cp932Of(NewExpression->text());
    if (RunExpressionBuilder(std::string(), text, nullptr, local_, nullptr)) NewExpression->setText(platform::ToQString(text));
  });
  // newResult_ is 1 for OK and 2 for Cancel. Done wakes the wait in AddEntry, whose predicate
  // reads newResult_.
  connect(NewOKBtn, &QPushButton::clicked, this, [this] {
    newResult_ = 1;
    emit Done();
  });
  connect(NewCancelBtn, &QPushButton::clicked, this, [this] {
    newResult_ = 2;
    emit Done();
  });
  FillGrid();
}

// The local environment is shown only when Local is checked and one exists; otherwise the global
// one is shown, which may be null.
TRptEvEnvironment* TRptEnvironmentEditor::Shown() const {
  return LocalCB->isChecked() && local_ ? local_ : GlobalEnvironment();
}

// filling_ stays set while cells are written, so the cellChanged signals raised by setItem are not
// taken as user edits. Names and WriteData are read as parallel lists: entry i is row i of both.
void TRptEnvironmentEditor::FillGrid() {
  filling_ = true;
  TRptEvEnvironment* env = Shown();
  const std::vector<std::string> names = env ? env->Names() : std::vector<std::string>();
  const std::vector<std::string> texts = env ? env->WriteData() : std::vector<std::string>();
  UDFGrid->setRowCount(static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    UDFGrid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(platform::ToQString(names[i])));
    UDFGrid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(platform::ToQString(texts[i])));
  }
  filling_ = false;
}

void TRptEnvironmentEditor::CellChanged(int row, int column) {
  TRptEvEnvironment* env = Shown();
  // Edits made during a fill, and rows beyond the environment's entries, are ignored.
  if (filling_ || !env || row < 0 || row >= env->Count()) return;
  QTableWidgetItem* item = UDFGrid->item(row, column);
  const std::string text = Cp932Of(item->text());
  if (column == 0) {
    env->SetEntryName(row, text);
  } else if (text != env->WriteData()[static_cast<size_t>(row)] && !env->SetEntryExpression(row, text)) {
    ExpressionRefused();  // refused while the environment is in use
  }
  // The cell shows what is stored: the upper-cased name, or the expression kept.
  const size_t i = static_cast<size_t>(row);
  // Writing the cell fires cellChanged again; filling_ keeps that from looping back into this
  // method.
  filling_ = true;
  item->setText(platform::ToQString(column == 0 ? env->Names()[i] : env->WriteData()[i]));
  filling_ = false;
}

void TRptEnvironmentEditor::ExpressionRefused() {
  platform::CurrentUi().ShowMessageBox(kExpressionInUse, Cp932Of(windowTitle()), platform::DialogKind::Warning,
                                       platform::DialogButtons::Ok);
}

// A row of -1 (the Edit button with no current row) is ignored. The builder's heading is the
// entry's name. On OK the grid is refilled even when the change was refused, so it shows the
// stored text; on Cancel nothing changes.
void TRptEnvironmentEditor::EditRow(int row) {
  TRptEvEnvironment* env = Shown();
  if (!env || row < 0 || row >= env->Count()) return;
  std::string text = env->WriteData()[static_cast<size_t>(row)];
  if (RunExpressionBuilder(env->Names()[static_cast<size_t>(row)], text, nullptr, local_, nullptr)) {
    if (!env->SetEntryExpression(row, text)) ExpressionRefused();
    FillGrid();
  }
}

// Hides the grid and its buttons, shows the new-entry group in their place, and waits for OK,
// Cancel or a close. If WaitUntil answers false, the method returns with the group still shown.
void TRptEnvironmentEditor::AddEntry() {
  Name->clear();
  NewExpression->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{UDFGrid, AddBtn, EditBtn, DeleteBtn, VariableOKBtn}) w->hide();
  NewEntryGB->show();
  // Reset after the group is shown; the wait's predicate reads it.
  newResult_ = 0;
  if (!WaitUntil(this, &TRptEnvironmentEditor::Done, [this] { return newResult_ != 0 || closed_; })) return;
  NewEntryGB->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{UDFGrid, AddBtn, EditBtn, DeleteBtn, VariableOKBtn}) w->show();
  TRptEvEnvironment* env = Shown();
  // The entry is added only on OK, and only with a name that is not blank after trimming. The
  // expression goes in as typed, untrimmed and unchecked. When the window was closed, newResult_
  // is still 0 and nothing is added.
  if (newResult_ == 1 && env && !Name->text().trimmed().isEmpty()) {
    env->AddEntry(Cp932Of(Name->text().trimmed()), Cp932Of(NewExpression->text()));
    FillGrid();
  }
}

// Done is also emitted by the new-entry buttons; the predicate lets only a close end this wait.
void TRptEnvironmentEditor::Execute() {
  setWindowModality(Qt::ApplicationModal);
  show();
  WaitUntil(this, &TRptEnvironmentEditor::Done, [this] { return closed_; });
}

// Sets closed_ before emitting Done, so the predicates of both waits see the close.
void TRptEnvironmentEditor::closeEvent(QCloseEvent* e) {
  closed_ = true;
  emit Done();
  QWidget::closeEvent(e);
}

// The editor lives on the stack and is freed when Execute returns after the close.
void RunEnvironmentEditor(TRptEvEnvironment* environment, bool allowGlobal) {
  TRptEnvironmentEditor editor(environment, allowGlobal);
  editor.Execute();
}

}  // namespace rpt
