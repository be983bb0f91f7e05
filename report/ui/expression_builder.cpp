// The expression builder (TRptExpressionBuilder) with its word-wrapping edit, and the data
// sets it lists.
#include "report/ui/editors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "report/band_report.h"
#include "report/expr_env.h"
#include "report/expr_eval.h"
#include "report/rpt_ctrls.h"
#include "report/rpt_expr.h"
#include "report/ui/editor_helpers.h"

namespace rpt {

using namespace dialogs;
using platform::QLatin1;

namespace {

// The argument letters' descriptions on the parameter page.
QString ArgumentLabel(char letter, int number) {
  // Maps the argument letters B, N and S to their descriptions; any other letter gives the plain
  // "value" text. For example, ('N', 2) gives "Argument 2 - numeric value".
  const char* kind = letter == 'B'   ? "Argument %1 - logical value"
                     : letter == 'N' ? "Argument %1 - numeric value"
                     : letter == 'S' ? "Argument %1 - text Value"
                                     : "Argument %1 - value";
  return QLatin1(kind).arg(number);
}

}  // namespace

// ---- Data sets ---------------------------------------------------------------------------

TRptNamedDataSets CollectDataSets(QObject* component, bool /*withDataModules*/) {
  // Walks the component and all of its descendants (findChildren searches recursively), the
  // component first. It takes the data set of each report and each sub-detail. A data set already
  // listed, compared by pointer, is skipped, so the first name found wins; null data sets are
  // skipped. withDataModules is not read.
  TRptNamedDataSets found;
  auto add = [&found](TRptDataSet* ds) {
    if (!ds) return;
    for (const auto& [name, known] : found) {
      if (known == ds) return;
    }
    found.emplace_back(ds->Name(), ds);
  };
  // A null component, as the environment editor passes, gives an empty list.
  if (!component) return found;
  std::vector<QObject*> objects{component};
  for (QObject* child : component->findChildren<QObject*>()) objects.push_back(child);
  for (QObject* o : objects) {
    if (auto* report = qobject_cast<TCustomBandReport*>(o)) add(report->DataSet());
    if (auto* sub = qobject_cast<TRptSubDetail*>(o)) add(sub->DataSet());
  }
  return found;
}

// ---- TWordWrapEdit -----------------------------------------------------------------------

TWordWrapEdit::TWordWrapEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Lines wrap at the widget's width, at a word boundary where possible and inside a word
  // otherwise. This leaves no need for a horizontal scroll bar.
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string TWordWrapEdit::Text() const {
  // Lines are kept with CR LF, as the expression texts of stored forms are.
  return Cp932Of(toPlainText().replace(QChar('\n'), QLatin1("\r\n")));
}

// The reverse of Text: "\r\n" becomes "\n", so a text of stored forms round-trips. A lone "\r" is
// kept.
void TWordWrapEdit::SetText(const std::string& cp932) {
  setPlainText(platform::ToQString(cp932).replace(QLatin1("\r\n"), QLatin1("\n")));
}

// textCursor returns a copy. Inserting through it replaces the selection, and setting it back puts
// the edit's own cursor after the inserted text.
void TWordWrapEdit::Insert(const std::string& cp932) {
  QTextCursor cursor = textCursor();
  cursor.insertText(platform::ToQString(cp932));
  setTextCursor(cursor);
}

// ---- TRptExpressionBuilder ---------------------------------------------------------------

const std::vector<std::string>& TRptExpressionBuilder::CategoryNames() {
  // The index in this list is the category digit of an argument code, so the order must stay: "3"
  // selects "Statistical", and 0 is "All".
  static const std::vector<std::string> names = {"All",         "Date & time", "Math & trig", "Statistical",
                                                 "Database",    "Logical",     "Information", "Other"};
  return names;
}

// With a parent the builder is a plain child widget, otherwise a top-level window. The function
// list is filled here, independently of Activate.
TRptExpressionBuilder::TRptExpressionBuilder(QObject* component, TRptEvEnvironment* environment, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window), component_(component), environment_(environment) {
  setObjectName("RptExpressionBuilder");
  setWindowTitle(QLatin1("Expression builder"));
  Build();
  SelectCategory(0);  // every function of the library
}

TRptExpressionBuilder::~TRptExpressionBuilder() = default;

void TRptExpressionBuilder::Build() {
  // Every page of the stack takes the builder's whole fixed area.
  setFixedSize(381, 240);
  Pages = new QStackedWidget(this);
  Pages->setGeometry(0, 0, 381, 240);
  BuildMainPage();
  BuildDataFieldPage();
  BuildFunctionPage();
  BuildParamsPage();
  BuildVariablePage();
  Pages->setCurrentWidget(MainPage);
}

void TRptExpressionBuilder::BuildMainPage() {
  MainPage = new QWidget;
  MainPage->setObjectName("MainPage");
  Heading = Label(MainPage, QLatin1("Enter expression:"), 20, 14, 341);
  Heading->setObjectName("Heading");
  Expression = new TWordWrapEdit(MainPage);
  Expression->setObjectName("Expression");
  Expression->setGeometry(20, 36, 341, 91);
  InsertDataFieldBtn = Button(MainPage, "InsertDataFieldBtn", QLatin1("Data field..."), 20, 134, 109);
  InsertFunctionBtn = Button(MainPage, "InsertFunctionBtn", QLatin1("Function..."), 136, 134, 109);
  InsertVariableBtn = Button(MainPage, "InsertVariableBtn", QLatin1("Variable..."), 252, 134, 109);
  // Each entry binds a button's member field to its object name and caption. The loop fills the
  // fields through the stored pointers.
  struct Op {
    QPushButton** button;
    const char* name;
    const char* caption;
  };
  const Op ops[] = {{&AddPlus, "AddPlus", "+"},           {&AddMinus, "AddMinus", "-"},
                    {&AddMul, "AddMul", "*"},             {&AddDiv, "AddDiv", "/"},
                    {&AddEqual, "AddEqual", "="},         {&AddSmaller, "AddSmaller", "<"},
                    {&AddLarger, "AddLarger", ">"},       {&AddNotEqual, "AddNotEqual", "<>"},
                    {&AddLessEqual, "AddLessEqual", "<="}, {&AddGreaterEqual, "AddGreaterEqual", ">="},
                    {&AddNot, "AddNot", "not"},           {&AddAnd, "AddAnd", "and"},
                    {&AddOr, "AddOr", "or"}};
  // The buttons are 25 px wide at a 26 px step. The 13 buttons span x = 20 to 20 + 12 * 26 + 25 =
  // 357, which fits inside the 381 px width.
  int x = 20;
  for (const Op& op : ops) {
    QPushButton* b = Button(MainPage, op.name, QLatin1(op.caption), x, 166, 25, 25);
    *op.button = b;
    x += 26;
    // The caption is copied into the lambda because op is a loop variable.
    connect(b, &QPushButton::clicked, this, [this, caption = std::string(op.caption)] { InsertOperator(caption); });
  }
  ValidateBtn = Button(MainPage, "ValidateBtn", QLatin1("Validate"), 20, 204);
  Clear = Button(MainPage, "Clear", QLatin1("Clear"), 100, 204);
  OK = Button(MainPage, "OK", QLatin1("OK"), 206, 204);
  Cancel = Button(MainPage, "Cancel", QLatin1("Cancel"), 286, 204);
  OK->setDefault(true);
  connect(InsertDataFieldBtn, &QPushButton::clicked, this, &TRptExpressionBuilder::InsertDataField);
  connect(InsertFunctionBtn, &QPushButton::clicked, this, &TRptExpressionBuilder::InsertFunction);
  connect(InsertVariableBtn, &QPushButton::clicked, this, &TRptExpressionBuilder::InsertVariable);
  connect(ValidateBtn, &QPushButton::clicked, this, &TRptExpressionBuilder::Validate);
  connect(Clear, &QPushButton::clicked, Expression, &QPlainTextEdit::clear);
  // OK and Cancel answer the main page, whose wait is the one Execute runs.
  connect(OK, &QPushButton::clicked, this, [this] { Answer(kMain, kOk); });
  connect(Cancel, &QPushButton::clicked, this, [this] { Answer(kMain, kCancel); });
  Pages->addWidget(MainPage);
}

void TRptExpressionBuilder::BuildDataFieldPage() {
  DataFieldPage = new QWidget;
  DataFieldPage->setObjectName("DataFieldPage");
  Label(DataFieldPage, QLatin1("Data sets"), 20, 10);
  Label(DataFieldPage, QLatin1("Fields"), 196, 10);
  AvailableDatasets = List(DataFieldPage, "AvailableDatasets", 20, 28, 165, 166);
  AvailableFields = List(DataFieldPage, "AvailableFields", 196, 28, 165, 166);
  DataFieldOK = Button(DataFieldPage, "DataFieldOK", QLatin1("OK"), 206, 204);
  DataFieldCancel = Button(DataFieldPage, "DataFieldCancel", QLatin1("Cancel"), 286, 204);
  // Selecting a data set lists its fields. A closed data set is opened only for the listing and
  // closed again. Row -1, which clear() produces, leaves the field list empty.
  connect(AvailableDatasets, &QListWidget::currentRowChanged, this, [this](int row) {
    AvailableFields->clear();
    if (row < 0 || row >= static_cast<int>(dataSets_.size())) return;
    TRptDataSet* ds = dataSets_[static_cast<size_t>(row)].second;
    const bool wasActive = ds->Active();
    if (!wasActive) ds->Open();
    for (int i = 0; i < ds->FieldCount(); ++i) AvailableFields->addItem(platform::ToQString(ds->Field(i)->FieldName()));
    if (!wasActive) ds->Close();
  });
  connect(DataFieldOK, &QPushButton::clicked, this, [this] { Answer(kDataField, kOk); });
  connect(DataFieldCancel, &QPushButton::clicked, this, [this] { Answer(kDataField, kCancel); });
  Pages->addWidget(DataFieldPage);
}

void TRptExpressionBuilder::BuildFunctionPage() {
  FunctionPage = new QWidget;
  FunctionPage->setObjectName("FunctionPage");
  Label(FunctionPage, QLatin1("Category"), 20, 6);
  Label(FunctionPage, QLatin1("Function"), 150, 6);
  Categories = List(FunctionPage, "Categories", 20, 24, 120, 110);
  for (const std::string& c : CategoryNames()) Categories->addItem(QString::fromStdString(c));
  AvailableFunc = List(FunctionPage, "AvailableFunc", 150, 24, 211, 110);
  FuncName = Label(FunctionPage, QString(), 20, 140, 341);
  FuncName->setObjectName("FuncName");
  FuncDescription = Label(FunctionPage, QString(), 20, 158, 341, 40);
  FuncDescription->setObjectName("FuncDescription");
  FuncDescription->setWordWrap(true);
  FuncDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FunctionContinue = Button(FunctionPage, "FunctionContinue", QLatin1("Continue"), 206, 204);
  FunctionCancel = Button(FunctionPage, "FunctionCancel", QLatin1("Cancel"), 286, 204);
  // Row -1 is ignored, so the function list keeps its contents.
  connect(Categories, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) SelectCategory(row);
  });
  // SelectFunction copes with row -1, because the item at -1 is null.
  connect(AvailableFunc, &QListWidget::currentRowChanged, this, &TRptExpressionBuilder::SelectFunction);
  connect(FunctionContinue, &QPushButton::clicked, this, [this] { Answer(kFunction, kOk); });
  connect(FunctionCancel, &QPushButton::clicked, this, [this] { Answer(kFunction, kCancel); });
  Pages->addWidget(FunctionPage);
}

void TRptExpressionBuilder::BuildParamsPage() {
  FuncParamsPage = new QWidget;
  FuncParamsPage->setObjectName("FuncParamsPage");
  FuncParamSB = new QScrollArea(FuncParamsPage);
  FuncParamSB->setObjectName("FuncParamSB");
  FuncParamSB->setGeometry(20, 10, 341, 184);
  // The panel keeps the size ShowParameters gives it and scrolls when it is taller than the 184 px
  // area.
  FuncParamSB->setWidgetResizable(false);
  ParamsOK = Button(FuncParamsPage, "ParamsOK", QLatin1("OK"), 206, 204);
  ParamsCancel = Button(FuncParamsPage, "ParamsCancel", QLatin1("Cancel"), 286, 204);
  connect(ParamsOK, &QPushButton::clicked, this, [this] { Answer(kParams, kOk); });
  connect(ParamsCancel, &QPushButton::clicked, this, [this] { Answer(kParams, kCancel); });
  Pages->addWidget(FuncParamsPage);
}

void TRptExpressionBuilder::BuildVariablePage() {
  VariablePage = new QWidget;
  VariablePage->setObjectName("VariablePage");
  Label(VariablePage, QLatin1("Variables"), 20, 10);
  AvailableVariables = List(VariablePage, "AvailableVariables", 20, 28, 200, 166);
  VariableValue = Label(VariablePage, QString(), 230, 28, 131, 130);
  VariableValue->setObjectName("VariableValue");
  VariableValue->setWordWrap(true);
  VariableValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ModifyVariables = Button(VariablePage, "ModifyVariables", QLatin1("Modify..."), 230, 169, 131);
  VariableOK = Button(VariablePage, "VariableOK", QLatin1("OK"), 206, 204);
  VariableCancel = Button(VariablePage, "VariableCancel", QLatin1("Cancel"), 286, 204);
  connect(AvailableVariables, &QListWidget::currentRowChanged, this, &TRptExpressionBuilder::SelectVariable);
  // Edits the report's environment with global editing allowed. Activate then relists the names,
  // so added or renamed entries appear; it also collects the data sets again.
  connect(ModifyVariables, &QPushButton::clicked, this, [this] {
    RunEnvironmentEditor(environment_, true);
    Activate();
  });
  connect(VariableOK, &QPushButton::clicked, this, [this] { Answer(kVariable, kOk); });
  connect(VariableCancel, &QPushButton::clicked, this, [this] { Answer(kVariable, kCancel); });
  Pages->addWidget(VariablePage);
}

// activated_ lets showEvent fill the lists only on the first show. Setting row 0 fires
// currentRowChanged, which lists the first data set's fields and opens it briefly if it is closed.
// The report's names come before the global ones and duplicates are kept, so a name in both
// environments is listed twice.
void TRptExpressionBuilder::Activate() {
  activated_ = true;
  dataSets_ = CollectDataSets(component_, true);
  AvailableDatasets->clear();
  for (const auto& [name, ds] : dataSets_) AvailableDatasets->addItem(platform::ToQString(name));
  if (AvailableDatasets->count() > 0) AvailableDatasets->setCurrentRow(0);
  AvailableVariables->clear();
  std::vector<std::string> names;
  if (environment_) names = environment_->Names();
  if (TRptEvEnvironment* global = GlobalEnvironment()) {
    for (const std::string& n : global->Names()) names.push_back(n);
  }
  for (const std::string& n : names) AvailableVariables->addItem(platform::ToQString(n));
  if (AvailableVariables->count() > 0) AvailableVariables->setCurrentRow(0);
}

// Execute with a host calls Activate before show, so this does nothing in that case.
void TRptExpressionBuilder::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!activated_) Activate();
}

// The emitted ResultSet wakes the wait in WaitFor, which then reads results_.
void TRptExpressionBuilder::Answer(Page page, int result) {
  results_[page] = result;
  emit ResultSet();
}

// The table of member pointers is indexed by Page, so its order must match the enum. The page's
// result is reset to kWaiting before it is shown.
int TRptExpressionBuilder::WaitFor(Page page) {
  static QWidget* TRptExpressionBuilder::*const kPages[kPageCount] = {
      &TRptExpressionBuilder::MainPage, &TRptExpressionBuilder::DataFieldPage, &TRptExpressionBuilder::FunctionPage,
      &TRptExpressionBuilder::FuncParamsPage, &TRptExpressionBuilder::VariablePage};
  results_[page] = kWaiting;
  Pages->setCurrentWidget(this->*kPages[page]);
  // The wait ends on an answer or on abort_ (Esc or Space). An abort leaves the result at
  // kWaiting, which is returned as kCancel. If WaitUntil answers false, kCancel is returned
  // without going back to the main page.
  if (!WaitUntil(this, &TRptExpressionBuilder::ResultSet, [&] { return results_[page] != kWaiting || abort_; }))
    return kCancel;
  if (page != kMain) Pages->setCurrentWidget(MainPage);
  return results_[page] == kWaiting ? kCancel : results_[page];
}

// The operator is padded with a space on each side; "and" goes in as " and ".
void TRptExpressionBuilder::InsertOperator(const std::string& op) { Expression->Insert(" " + op + " "); }

// The insertion has the form "DataSetName.FieldName". On OK with no data set or no field selected,
// nothing is inserted.
void TRptExpressionBuilder::InsertDataField() {
  if (WaitFor(kDataField) != kOk) return;
  QListWidgetItem* ds = AvailableDatasets->currentItem();
  QListWidgetItem* field = AvailableFields->currentItem();
  if (!ds || !field) return;
  Expression->Insert(Cp932Of(ds->text()) + "." + Cp932Of(field->text()));
}

// An entry is listed when the first character of its argument code, taken as a digit, equals the
// index; for example, code "3NN" is listed under index 3. An entry with an empty code appears only
// under "All", and no library leaves the list empty.
void TRptExpressionBuilder::SelectCategory(int index) {
  AvailableFunc->clear();
  TRptFunctionLibrary* library = ExprFunctionLibrary();
  if (!library) return;
  for (int i = 0; i < library->Count(); ++i) {
    const TRptLibraryEntry* e = library->EntryAt(i);
    if (index == 0 || (!e->argumentCode.empty() && e->argumentCode[0] - '0' == index))
      AvailableFunc->addItem(QString::fromStdString(e->name));
  }
}

// The description is split at its first '|': the part before it goes to FuncName and the rest to
// FuncDescription. Without a '|', substr(0, npos) puts the whole text in FuncName and the
// description stays empty.
void TRptExpressionBuilder::SelectFunction(int row) {
  FuncName->clear();
  FuncDescription->clear();
  TRptFunctionLibrary* library = ExprFunctionLibrary();
  QListWidgetItem* item = AvailableFunc->item(row);
  if (!library || !item) return;
  const TRptLibraryEntry* e = library->Find(item->text().toStdString());
  if (!e) return;
  const size_t bar = e->description.find('|');
  FuncName->setText(platform::ToQString(e->description.substr(0, bar)));
  if (bar != std::string::npos) FuncDescription->setText(platform::ToQString(e->description.substr(bar + 1)));
}

// After the category digit, the argument code holds one letter per argument; "3NN" gives two
// numeric arguments. Each row is 40 px high, with the label at y and the edit and "..." button 17
// px below it. The panel is 8 + 40 * n high, which is 88 for two arguments. setWidget deletes the
// previous panel along with its labels and edits, which is why the lists are cleared first.
void TRptExpressionBuilder::ShowParameters(const std::string& name) {
  paramFunction_ = name;
  paramLabels_.clear();
  paramEdits_.clear();
  auto* panel = new QWidget;
  TRptFunctionLibrary* library = ExprFunctionLibrary();
  const TRptLibraryEntry* e = library ? library->Find(name) : nullptr;
  const std::string letters = e && e->argumentCode.size() > 1 ? e->argumentCode.substr(1) : std::string();
  for (size_t i = 0; i < letters.size(); ++i) {
    const int y = 4 + 40 * static_cast<int>(i);
    QLabel* label = Label(panel, ArgumentLabel(letters[i], static_cast<int>(i) + 1), 4, y, 300);
    auto* edit = LineEdit(panel, QString("Param%1").arg(i + 1), 4, y + 17, 270);
    QPushButton* more = Button(panel, "", QLatin1("..."), 278, y + 17, 40, 21);
    more->setObjectName(QString("ParamBuilder%1").arg(i + 1));
    // i is captured by value, so each "..." button edits its own argument.
    connect(more, &QPushButton::clicked, this, [this, i] { EditParameter(static_cast<int>(i)); });
    paramLabels_.push_back(label);
    paramEdits_.push_back(edit);
  }
  panel->resize(322, 8 + 40 * static_cast<int>(letters.size()));
  FuncParamSB->setWidget(panel);  // frees the panel of the previous function
}

// The nested builder runs as a window of its own, with the same data sets and environment. Its
// heading for index 1 reads "Enter 2. parameter for " followed by the function's name. On Cancel
// the edit keeps its text.
void TRptExpressionBuilder::EditParameter(int index) {
  if (index < 0 || index >= static_cast<int>(paramEdits_.size())) return;
  QLineEdit* edit = paramEdits_[static_cast<size_t>(index)];
  std::string text = Cp932Of(edit->text());
  const std::string heading = "Enter " + std::to_string(index + 1) + ". parameter for " + paramFunction_;
  if (RunExpressionBuilder(heading, text, component_, environment_, nullptr)) edit->setText(platform::ToQString(text));
}

// A function whose argument code has no letters after the category digit goes in as its bare name,
// without parentheses. Cancelling the parameter page drops the whole function.
void TRptExpressionBuilder::InsertFunction() {
  if (WaitFor(kFunction) != kOk) return;
  QListWidgetItem* item = AvailableFunc->currentItem();
  if (!item) return;
  std::string call = item->text().toStdString();
  TRptFunctionLibrary* library = ExprFunctionLibrary();
  const TRptLibraryEntry* e = library ? library->Find(call) : nullptr;
  if (e && e->argumentCode.size() > 1) {
    ShowParameters(call);
    if (WaitFor(kParams) != kOk) return;  // the function is given up
    std::string args;
    // Arguments are joined with commas and no spaces, and empty edits leave empty slots; for
    // example, "F(,2)".
    for (size_t i = 0; i < paramEdits_.size(); ++i) args += (i ? "," : "") + Cp932Of(paramEdits_[i]->text());
    call += "(" + args + ")";
  }
  Expression->Insert(call);
}

// The report's environment is searched before the global one, matching the listing order. A name
// found in neither gives an empty text.
std::string TRptExpressionBuilder::VariableExpression(const std::string& name) const {
  auto find = [&name](const TRptEvEnvironment* env, std::string& out) {
    if (!env) return false;
    const std::vector<std::string> names = env->Names();
    auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) return false;
    out = env->WriteData()[static_cast<size_t>(at - names.begin())];
    return true;
  };
  std::string text;
  if (!find(environment_, text)) find(GlobalEnvironment(), text);
  return text;
}

// Row -1, from a cleared list, empties the shown expression.
void TRptExpressionBuilder::SelectVariable(int row) {
  QListWidgetItem* item = AvailableVariables->item(row);
  VariableValue->setText(item ? platform::ToQString(VariableExpression(Cp932Of(item->text()))) : QString());
}

void TRptExpressionBuilder::InsertVariable() {
  if (WaitFor(kVariable) != kOk) return;
  if (QListWidgetItem* item = AvailableVariables->currentItem()) Expression->Insert(Cp932Of(item->text()));
}

// Both environments are marked in use for the evaluation and released after it. While in use, they
// refuse changed expressions in the environment editor.
void TRptExpressionBuilder::Validate() {
  TRptEvEnvironment* global = GlobalEnvironment();
  if (global) global->BeginUse();
  if (environment_) environment_->BeginUse();
  TRptDataSetList list;
  // Closed data sets (at design time) are opened for the check, as for listing their fields.
  struct Reclose {
    std::vector<TRptDataSet*> opened;
    // The destructor closes the data sets this check opened, even when the function is left by an
    // exception. Only the sets that became active after Open are closed.
    ~Reclose() {
      for (TRptDataSet* ds : opened) ds->Close();
    }
  } reclose;
  // Every listed data set goes to the evaluator, whether or not it could be opened.
  for (const auto& [name, ds] : dataSets_) {
    list.push_back(ds);
    if (ds->Active()) continue;
    ds->Open();
    if (ds->Active()) reclose.opened.push_back(ds);
  }
  std::string message;
  {
    // The evaluator lives in its own block, so it is destroyed before the environments' EndUse.
    TRptEvaluator evaluator;
    evaluator.SetDataSets(&list);
    evaluator.SetEnvironment(environment_);
    try {
      // Line breaks are removed before evaluation, as RunExpressionBuilder removes them from the
      // result.
      const TRptEvResult r = evaluator.EvaluateOnce(WithoutLineBreaks(Expression->Text()));
      // A result of kind Error is reported as an error, just as a thrown EExprError is.
      message = r.kind == TRptEvKind::Error ? "ERROR: " + std::string(r.Text())
                                            : "There are no errors. The result is : " + ResultToText(r);
    } catch (const EExprError& e) {
      message = "ERROR: " + std::string(e.what());
    }
  }
  if (environment_) environment_->EndUse();
  if (global) global->EndUse();
  platform::CurrentUi().ShowMessageBox(message, Cp932Of(windowTitle()), platform::DialogKind::Information,
                                       platform::DialogButtons::Ok);
}

// With a host, the builder becomes a plain child at the host's top-left and fills its lists at
// once. Without one, it is an application-modal window. Selecting all the text lets the first
// keystroke replace the given expression.
int TRptExpressionBuilder::Execute(QWidget* host) {
  if (host) {
    setParent(host, Qt::Widget);
    move(0, 0);
    Activate();
  } else {
    setWindowModality(Qt::ApplicationModal);
  }
  show();
  Expression->setFocus();
  Expression->selectAll();
  const int result = WaitFor(kMain);
  hide();
  return result;
}

// Only keys that reach the builder widget itself arrive here. abort_ makes the waiting WaitFor
// return kCancel, and RunExpressionBuilder refuses the result when Aborted is set.
void TRptExpressionBuilder::keyPressEvent(QKeyEvent* e) {
  // Esc or Space on the window itself (not on one of its controls) gives up.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Space) {
    abort_ = true;
    emit ResultSet();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Every page still waiting becomes kCancel, so each nested WaitFor returns kCancel when the window
// is closed.
void TRptExpressionBuilder::closeEvent(QCloseEvent* e) {
  for (int& r : results_) {
    if (r == kWaiting) r = kCancel;
  }
  emit ResultSet();
  QWidget::closeEvent(e);
}

// The builder has no parent here; Execute reparents it into host when one is given. It lives on
// the stack, so the result is read before it is freed.
bool RunExpressionBuilder(const std::string& heading, std::string& expression, QObject* component,
                          TRptEvEnvironment* environment, QWidget* host) {
  TRptExpressionBuilder builder(component, environment, nullptr);
  if (!heading.empty()) builder.Heading->setText(platform::ToQString(heading));
  builder.Expression->SetText(expression);
  if (builder.Execute(host) != TRptExpressionBuilder::kOk || builder.Aborted()) return false;
  expression = WithoutLineBreaks(builder.Expression->Text());
  return true;
}

}  // namespace rpt

// The dialogs of editors.h live in several files: their meta objects are made here.
#include "moc_editors.cpp"
