// The expression builder and the environment editor: categories, parameter pages, insertion,
// validation, the answers of RunExpressionBuilder, and editing entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QStackedWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "expr_test_util.h"
#include "report/band_report.h"
#include "report/rpt_ctrls.h"
#include "report/rpt_expr.h"
#include "report/ui/editors.h"
#include "support/test_support.h"

using namespace rpt;

namespace {

// Runs `step` once the event loop is entered (a page or a window is waiting).
void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// Finds the builder that RunExpressionBuilder or an editor opened by scanning the visible
// top-level widgets, because a deferred step has no pointer to that window; it returns nullptr
// when none is showing, which the callers turn into a failed ASSERT.
TRptExpressionBuilder* OpenBuilder() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* b = qobject_cast<TRptExpressionBuilder*>(w); b && b->isVisible()) return b;
  }
  return nullptr;
}

// Copies the item texts in row order so that a whole list can be compared with one EXPECT_EQ.
std::vector<std::string> Items(QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// The `table` that later tests attach to reports comes from the ExprTest base; `ui` collects the
// messages the code under test shows, which the tests read through ui.shown instead of seeing a
// message box.
class EditorsTest : public exprtest::ExprTest {
 protected:
  testsupport::FakeUi ui;
};

}  // namespace

// Without a report or an environment, the category and function lists still fill, so this test
// needs nothing but the builder.
TEST_F(EditorsTest, CategoriesListTheirFunctions) {
  TRptExpressionBuilder builder(nullptr, nullptr);
  EXPECT_EQ(Items(builder.Categories), (std::vector<std::string>{"All", "Date & time", "Math & trig", "Statistical",
                                                                  "Database", "Logical", "Information", "Other"}));
  // Each pair is a category row and its function count; "All" holds 21, the sum of the other rows:
  // 2+4+5+0+3+1+6.
  const std::pair<int, int> counts[] = {{0, 21}, {1, 2}, {2, 4}, {3, 5}, {4, 0}, {5, 3}, {6, 1}, {7, 6}};
  for (auto [category, count] : counts) {
    builder.Categories->setCurrentRow(category);
    EXPECT_EQ(builder.AvailableFunc->count(), count) << category;
  }
  // Calling SelectCategory directly fills AvailableFunc just as setting the current row of
  // Categories does.
  builder.SelectCategory(3);
  EXPECT_EQ(Items(builder.AvailableFunc), (std::vector<std::string>{"SUM", "COUNT", "MAX", "MIN", "AVERAGE"}));
  builder.SelectCategory(7);
  // Row 4 of "Other" is COPY; its signature shows the argument letters X, St and Len that the
  // parameter page turns into labels.
  builder.AvailableFunc->setCurrentRow(4);
  EXPECT_EQ(builder.FuncName->text(), "COPY(<X>, <St>,<Len>)");
  EXPECT_EQ(builder.FuncDescription->text(), "Returns a substring of string X");
}

TEST_F(EditorsTest, ParameterLabelsFollowTheArgumentLetters) {
  TRptExpressionBuilder builder(nullptr, nullptr);
  struct Case {
    std::string function;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"IF", {"Argument 1 - logical value", "Argument 2 - value", "Argument 3 - value"}},
      {"COPY", {"Argument 1 - text Value", "Argument 2 - numeric value", "Argument 3 - numeric value"}},
      {"COUNT", {}},
  };
  for (const Case& c : cases) {
    // COUNT has no argument letters, so no labels are expected and the spacing loop below runs
    // zero times; for IF and COPY each edit must sit 40 pixels below the one before it.
    builder.ShowParameters(c.function);
    std::vector<std::string> labels;
    for (QLabel* l : builder.ParameterLabels()) labels.push_back(l->text().toStdString());
    EXPECT_EQ(labels, c.labels) << c.function;
    for (size_t i = 1; i < builder.ParameterEdits().size(); ++i)
      EXPECT_EQ(builder.ParameterEdits()[i]->y() - builder.ParameterEdits()[i - 1]->y(), 40);
  }
}

// The builder is given `env`, so RATE resolves to 3. The case "1\r\n+RATE" gives 4, showing that
// line breaks are dropped before evaluation. The use counts checked after the loop show that
// Validate ends every use of both environments it began.
TEST_F(EditorsTest, ValidateTellsTheValueOrTheError) {
  TRptEvEnvironment env;
  env.AddEntry("RATE", "3");
  TRptExpressionBuilder builder(nullptr, &env);
  const std::pair<const char*, const char*> cases[] = {
      {"1+1", "There are no errors. The result is : 2"},
      {"1\r\n+RATE", "There are no errors. The result is : 4"},
      {"'rain'", "There are no errors. The result is : rain"},
      {"2 > 1", "There are no errors. The result is : True"},
      {"1+", "ERROR: Illegal character in numeric contant \"1+\""},
      {"NOSUCH", "ERROR: Unknown function : NOSUCH"},
  };
  for (auto [text, message] : cases) {
    builder.Expression->SetText(text);
    builder.Validate();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, message) << text;
  }
  EXPECT_EQ(env.UseCount(), 0);
  EXPECT_EQ(GlobalEnvironment()->UseCount(), 0);
}

// At design time the report's data sets are closed: Validate opens them for the check, as the
// field list does, so a field the builder inserted validates, and closes them again.
TEST_F(EditorsTest, ValidateOpensTheClosedDataSetsItLists) {
  // The table is closed before the builder lists it, so Validate has to open it to read "Ann". It
  // closes the table only when it opened it: after table.Open(), the second Validate leaves the
  // table active.
  table.Close();
  TBandReport report;
  report.SetDataSet(&table);
  TRptExpressionBuilder builder(&report, nullptr);
  builder.Activate();
  builder.Expression->SetText("CUST.NAME");
  builder.Validate();
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "There are no errors. The result is : Ann");
  EXPECT_FALSE(table.Active());
  table.Open();
  builder.Validate();
  EXPECT_TRUE(table.Active());
}

// The added name "Rate" is listed upper-cased as RATE, and the report's names come before the
// global ones such as APPSTARTTIME.
TEST_F(EditorsTest, FunctionsFieldsNamesAndOperatorsGoInAtTheCursor) {
  TRptEvEnvironment env;
  env.AddEntry("Rate", "3");
  TBandReport report;
  report.SetDataSet(&table);
  TRptExpressionBuilder builder(&report, &env);
  builder.Activate();
  EXPECT_EQ(Items(builder.AvailableDatasets), std::vector<std::string>{"CUST"});
  EXPECT_EQ(builder.AvailableFields->count(), 7);
  ASSERT_GE(builder.AvailableVariables->count(), 4);  // the report's names, then the global ones
  EXPECT_EQ(builder.AvailableVariables->item(0)->text(), "RATE");
  EXPECT_EQ(builder.AvailableVariables->item(1)->text(), "APPSTARTTIME");
  builder.SelectVariable(0);
  EXPECT_EQ(builder.VariableValue->text(), "3");

  builder.Expression->SetText("X");
  builder.Expression->selectAll();
  // With "X" selected, the operator replaces the selection and is padded with one space on each
  // side.
  builder.InsertOperator("<>");
  EXPECT_EQ(builder.Expression->Text(), " <> ");

  builder.Expression->clear();
  // InsertDataField waits on its page inside the event loop. The queued step runs inside that
  // wait, picks field row 1 (QTY) and clicks OK to end it. Without Later, the click would come
  // before the wait began.
  Later([&] {
    builder.AvailableFields->setCurrentRow(1);
    builder.DataFieldOK->click();
  });
  builder.InsertDataField();
  EXPECT_EQ(builder.Expression->Text(), "CUST.QTY");

  Later([&] {
    EXPECT_EQ(builder.Pages->currentWidget(), builder.VariablePage);
    builder.VariableOK->click();
  });
  // Insertion goes at the cursor with no separator, so RATE lands straight after "CUST.QTY"; after
  // OK the builder is back on the main page.
  builder.InsertVariable();
  EXPECT_EQ(builder.Expression->Text(), "CUST.QTYRATE");
  EXPECT_EQ(builder.Pages->currentWidget(), builder.MainPage);

  builder.Expression->clear();
  // The parameter page only appears after FunctionContinue, so the step that fills it is queued
  // from inside the first step. The three parameters are joined by commas with no spaces.
  Later([&] {
    builder.SelectCategory(7);
    builder.AvailableFunc->setCurrentRow(4);  // COPY
    builder.FunctionContinue->click();
    Later([&] {
      ASSERT_EQ(builder.ParameterEdits().size(), 3u);
      builder.ParameterEdits()[0]->setText("'abc'");
      builder.ParameterEdits()[1]->setText("1");
      builder.ParameterEdits()[2]->setText("2");
      builder.ParamsOK->click();
    });
  });
  builder.InsertFunction();
  EXPECT_EQ(builder.Expression->Text(), "COPY('abc',1,2)");

  // Cancel on the parameter page gives the function up.
  Later([&] {
    // Category 7 is still selected from the previous insertion, so row 0 here is the one the
    // inline comment names.
    builder.AvailableFunc->setCurrentRow(0);  // STR
    builder.FunctionContinue->click();
    Later([&] { builder.ParamsCancel->click(); });
  });
  builder.InsertFunction();
  EXPECT_EQ(builder.Expression->Text(), "COPY('abc',1,2)");
}

// RunExpressionBuilder returns true on OK and writes the edited text back without its "\r\n",
// giving "SUM(CUST.QTY)".
TEST_F(EditorsTest, RunExpressionBuilderAnswers) {
  // OK: the expression without its line breaks.
  std::string expression = "1";
  Later([] {
    TRptExpressionBuilder* b = OpenBuilder();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Heading->text(), "Enter the total");
    EXPECT_EQ(b->Expression->textCursor().selectedText(), "1");  // all selected
    b->Expression->SetText("SUM(\r\nCUST.QTY)");
    b->OK->click();
  });
  EXPECT_TRUE(RunExpressionBuilder("Enter the total", expression, nullptr, nullptr, nullptr));
  EXPECT_EQ(expression, "SUM(CUST.QTY)");

  // Cancel, closing the window and Esc on the window keep the expression as it was.
  const std::vector<std::function<void(TRptExpressionBuilder*)>> giveUps = {
      [](TRptExpressionBuilder* b) { b->Cancel->click(); },
      [](TRptExpressionBuilder* b) { b->close(); },
      [](TRptExpressionBuilder* b) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &esc);
      }};
  // Capturing `giveUp` by reference is enough because the step runs inside RunExpressionBuilder,
  // before this loop iteration ends.
  for (const auto& giveUp : giveUps) {
    Later([&giveUp] {
      TRptExpressionBuilder* b = OpenBuilder();
      ASSERT_NE(b, nullptr);
      b->Expression->SetText("2");
      giveUp(b);
    });
    EXPECT_FALSE(RunExpressionBuilder("", expression, nullptr, nullptr, nullptr));
    EXPECT_EQ(expression, "SUM(CUST.QTY)");
  }

  // In a host form the builder sits at its top-left without a border.
  QWidget host;
  // The host has to be shown before the builder can be placed in it. The builder then becomes a
  // child at (0,0) rather than a window, and OK still makes the call return true.
  host.resize(400, 300);
  host.show();
  Later([&host] {
    auto* b = host.findChild<TRptExpressionBuilder*>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pos(), QPoint(0, 0));
    EXPECT_FALSE(b->isWindow());
    b->OK->click();
  });
  EXPECT_TRUE(RunExpressionBuilder("", expression, nullptr, nullptr, &host));
}

TEST_F(EditorsTest, EnvironmentEditorEditsEntries) {
  TRptEvEnvironment env;
  env.AddEntry("rate", "3");
  env.AddEntry("TANK", "RATE*2");
  {
    // An editor with no environment has nothing local to show, so LocalCB is disabled and GlobalCB
    // is locked in the checked state.
    TRptEnvironmentEditor without(nullptr, false);
    EXPECT_FALSE(without.LocalCB->isEnabled());
    EXPECT_TRUE(without.GlobalCB->isChecked());
    EXPECT_FALSE(without.GlobalCB->isEnabled());
  }
  // The entry added as "rate" appears upper-cased as RATE; the grid has one row per entry, with
  // the name in column 0 and the expression in column 1.
  TRptEnvironmentEditor editor(&env, true);
  EXPECT_EQ(editor.windowTitle(), "User Defined Functions Edtor");
  EXPECT_EQ(editor.UDFGrid->horizontalHeaderItem(0)->text(), "Name");
  EXPECT_EQ(editor.UDFGrid->horizontalHeaderItem(1)->text(), "Expression");
  ASSERT_EQ(editor.UDFGrid->rowCount(), 2);
  EXPECT_EQ(editor.UDFGrid->item(0, 0)->text(), "RATE");
  EXPECT_EQ(editor.UDFGrid->item(1, 1)->text(), "RATE*2");

  // An edit in the grid goes straight into the environment, upper-cased, and the cell is rewritten
  // to match.
  editor.UDFGrid->item(0, 0)->setText("volume");
  EXPECT_EQ(env.Names()[0], "VOLUME");
  EXPECT_EQ(editor.UDFGrid->item(0, 0)->text(), "VOLUME");
  editor.UDFGrid->item(1, 1)->setText("VOLUME*3");
  EXPECT_EQ(env.WriteData()[1], "VOLUME*3");
  EXPECT_TRUE(ui.shown.empty());
  env.BeginUse();
  // While the environment is in use, the edit is refused: the cell reverts and exactly one message
  // is shown. TANK still evaluates VOLUME*3 = 9, so the renamed entry kept its value 3.
  editor.UDFGrid->item(1, 1)->setText("0");  // in use: snaps back, and the user is told
  EXPECT_EQ(editor.UDFGrid->item(1, 1)->text(), "VOLUME*3");
  EXPECT_EQ(env.WriteData()[1], "VOLUME*3");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "The expression cannot be changed while the environment is in use.");
  EXPECT_EQ(env.EvaluateEntry("TANK").intValue, 9);
  env.EndUse();

  // Edit runs the builder on the row; Cancel keeps the stored expression.
  Later([] {
    TRptExpressionBuilder* b = OpenBuilder();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Heading->text(), "TANK");
    b->Expression->SetText("");
    b->Cancel->click();
  });
  // EditRow opens the builder with the row's name as its heading. Cancel leaves the stored
  // expression alone, even though the text was cleared first.
  editor.EditRow(1);
  EXPECT_EQ(env.WriteData()[1], "VOLUME*3");
  Later([] {
    TRptExpressionBuilder* b = OpenBuilder();
    ASSERT_NE(b, nullptr);
    b->Expression->SetText("VOLUME+1");
    b->OK->click();
  });
  editor.EditRow(1);
  EXPECT_EQ(env.WriteData()[1], "VOLUME+1");

  // Add shows the new-entry group until its OK.
  Later([&editor] {
    EXPECT_TRUE(editor.NewEntryGB->isVisibleTo(&editor));
    EXPECT_FALSE(editor.UDFGrid->isVisibleTo(&editor));
    editor.Name->setText("roof");
    editor.NewExpression->setText("120");
    editor.NewOKBtn->click();
  });
  // AddEntry hides the grid and shows the new-entry group until NewOKBtn is clicked; the name
  // "roof" is stored upper-cased and appended after the existing entries.
  editor.AddEntry();
  EXPECT_EQ(env.Names(), (std::vector<std::string>{"VOLUME", "TANK", "ROOF"}));
  EXPECT_EQ(editor.UDFGrid->rowCount(), 3);
  EXPECT_FALSE(editor.NewEntryGB->isVisibleTo(&editor));

  // Checking GlobalCB switches the grid to the global environment, whose first entry is
  // APPSTARTTIME.
  editor.GlobalCB->setChecked(true);
  EXPECT_EQ(editor.UDFGrid->item(0, 0)->text(), "APPSTARTTIME");

  // Execute shows the editor modally and returns once VariableOKBtn is clicked.
  Later([&editor] { editor.VariableOKBtn->click(); });
  editor.Execute();
  EXPECT_TRUE(editor.Closed());
}

TEST_F(EditorsTest, DataSetsOfAComponentAndItsControls) {
  TBandReport report;
  report.SetDataSet(&table);
  TTable orders("ORDERS");
  auto* sub = new TRptSubDetail(&report);
  sub->SetDataSet(&orders);
  // Passing true also collects the data sets of the report's controls, so the sub-detail's ORDERS
  // follows the report's own CUST; a null component gives an empty list.
  const TRptNamedDataSets sets = CollectDataSets(&report, true);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0], (std::pair<std::string, TRptDataSet*>{"CUST", &table}));
  EXPECT_EQ(sets[1].first, "ORDERS");
  EXPECT_TRUE(CollectDataSets(nullptr, true).empty());
}

TEST_F(EditorsTest, SettingsFormChecksItsSizes) {
  TRptLabelEditorForm form;
  EXPECT_EQ(form.windowTitle(), "Text Settings");
  EXPECT_EQ(form.AutoSize->text(), "Autosize");
  // The size 25.4 is shown as "25" in whole units, but accepting with the field unchanged keeps
  // the stored 25.4.
  form.SetSize(25.4L, 10);
  EXPECT_EQ(form.Width->text(), "25");
  EXPECT_EQ(form.Height->text(), "10");
  form.accept();  // fields left as shown keep their sizes, fraction and all
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.WidthValue(), 25.4L);

  // The result is reset to Rejected first, so the later check proves that the failed accept did
  // not set it.
  form.setResult(QDialog::Rejected);
  form.Height->setText("");
  form.accept();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "'' is not a valid number for Height");
  EXPECT_EQ(form.result(), QDialog::Rejected);  // the form stays open
  // The mask drops the non-digit "x" and keeps the digits "12".
  form.Width->setText("x12");  // the four-digit mask takes digits only
  EXPECT_EQ(form.Width->text(), "12");
  form.Height->setText("40");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.WidthValue(), 12);
  EXPECT_EQ(form.HeightValue(), 40);

  TRptExprEditorForm expr(nullptr, nullptr);
  EXPECT_EQ(expr.windowTitle(), "Expression settings");
  expr.Value->setText("1");
  Later([] {
    TRptExpressionBuilder* b = OpenBuilder();
    ASSERT_NE(b, nullptr);
    b->Expression->SetText("SUM(1)");
    b->OK->click();
  });
  // BuilderBtn opens the builder on Value's text, and OK copies the edited expression back into
  // Value.
  expr.BuilderBtn->click();
  EXPECT_EQ(expr.Value->text(), "SUM(1)");
}

TEST_F(EditorsTest, EditorsOfTextAndExpressionControls) {
  TBandReport report;
  report.SetUnits(TRptUnit::MM);
  auto* label = new TRptLabel(&report);
  label->SetAutoSize(false);
  label->SetCaption("Rain");
  label->Size().SetWidth(25.4L);
  label->Size().SetHeight(10);
  // GetEditorClass returns a factory, and calling it on the label gives an editor bound to that
  // label; SetValue writes the caption directly.
  std::unique_ptr<TRptPrintableEditor> editor = label->GetEditorClass()(*label);
  EXPECT_EQ(editor->ControlName(), "Text Control");
  EXPECT_EQ(editor->GlyphResourceName(), "RPTLABEL");
  EXPECT_EQ(editor->Value(), "Rain");
  EXPECT_TRUE(editor->HasFont());
  editor->SetValue("Snow");
  EXPECT_EQ(label->Caption(), "Snow");

  // OK writes the form back; a width left as shown keeps its fraction.
  Later([] {
    auto* form = qobject_cast<TRptLabelEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Value->text(), "Snow");
    EXPECT_EQ(form->Width->text(), "25");
    form->Value->setText("Hail");
    form->Height->setText("12");
    form->Stretch->setChecked(true);
    form->Transparent->setChecked(true);
    form->OKBtn->click();
  });
  // Edit returns true on OK. The width shown as "25" was not edited, so 25.4 survives, while
  // Height, Stretch and Transparent are written back.
  EXPECT_TRUE(editor->Edit());
  EXPECT_EQ(label->Caption(), "Hail");
  EXPECT_NEAR(static_cast<double>(label->Size().Width()), 25.4, 1e-9);
  EXPECT_NEAR(static_cast<double>(label->Size().Height()), 12, 1e-9);
  EXPECT_TRUE(label->AutoStretch());
  EXPECT_TRUE(label->Transparent());
  Later([] {
    auto* form = qobject_cast<TRptLabelEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->Value->setText("Fog");
    form->CancelBtn->click();
  });
  // Cancel makes Edit return false and discards the typed "Fog".
  EXPECT_FALSE(editor->Edit());
  EXPECT_EQ(label->Caption(), "Hail");

  auto* expr = new TRptExpr(&report);
  expr->SetExpression("1+1");
  std::unique_ptr<TRptPrintableEditor> exprEditor = expr->GetEditorClass()(*expr);
  EXPECT_EQ(exprEditor->ControlName(), "Expression Control");
  EXPECT_EQ(exprEditor->GlyphResourceName(), "RPTEXPR");
  EXPECT_EQ(exprEditor->Value(), "1+1");
  Later([] {
    auto* form = qobject_cast<TRptExprEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Expression settings");
    form->Value->setText("SUM(2)");
    form->Mask->setText("0.0");
    form->OKBtn->click();
  });
  // OK writes both the expression and the mask, and the control's caption follows its new
  // expression.
  EXPECT_TRUE(exprEditor->Edit());
  EXPECT_EQ(expr->Expression(), "SUM(2)");
  EXPECT_EQ(expr->Mask(), "0.0");
  EXPECT_EQ(expr->Caption(), "SUM(2)");
}
