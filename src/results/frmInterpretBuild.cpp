/*
 * Builds a maintenance dialog for coded interpretation templates: one tab lists a department's
 * templates, the other edits one, and a floating frame holds a template's result table. Form_Load
 * and the department buttons fill the list through LoadTemplateList; cmdNew_Click or cmdEdit_Click
 * then sets EntryMode, which decides whether cmdSave_Click inserts or updates. Database calls use
 * the current connection and the department in G().gRevenueID, so a department change must clear
 * the fields and reload the list. Keyboard handling for the boxes and the list is gathered in
 * eventFilter, and the *_Click methods are reached through lambdas connected while the widgets are
 * built.
 */
#include "frmInterpretBuild.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "CodeSearchForm.h"
#include "ColorScheme.h"
#include "Components.h"
#include "DepartmentOptions.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "ResultEditor.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"
#include "clsRadioSearch.h"
#include "clsRadiologist.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The box is made without a parent; the layout it is later added to gives it one, and with that
// its ownership. A read-only box is used for names that a search fills in next to a code, so the
// user changes the code and not the name.
QLineEdit *box(const char *name, bool readOnly = false)
{
    auto *b = new QLineEdit;
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    return b;
}

QPushButton *interpretBuildButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a line edit
    // could click one of them. Switching it off leaves Enter to eventFilter.
    b->setAutoDefault(false);
    return b;
}

// Templates keep the editor's plain text with CR LF line breaks and back-quotes for apostrophes.
QString storedTemplateText(const QString &plain)
{
    // Expects the bare line feeds that toPlainText gives: "it's\nok" becomes "it`s\r\nok". Text
    // that already had CR LF would end up with a doubled carriage return. LoadTemplate turns the
    // line breaks back, but not the back-quotes, so an apostrophe stays a back-quote once saved.
    QString text = plain;
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Starting texts for the heading boxes, in the order in which buildResultTable creates them: two
// group heads, four sub-heads, then seven row heads, of which the last three are blank. The blanks
// count: the filling loop reads by index, so dropping one would make it run past the end of this
// list.
const QStringList DesignHeadings { QStringLiteral("LEFT KIDNEY"), QStringLiteral("RIGHT KIDNEY"),
    QStringLiteral("Patient (mm)"), QStringLiteral("Normal Value"), QStringLiteral("Patient (mm)"),
    QStringLiteral("Normal Value"), QStringLiteral("Length"), QStringLiteral("Width"),
    QStringLiteral("Thickness"), QStringLiteral("Cort. Thickness"), QString(), QString(), QString() };

} // namespace

frmInterpretBuild::frmInterpretBuild(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInterpretBuild"));
    setWindowTitle(QStringLiteral("Interpretation Maintenance"));
    // Only creates and connects widgets; nothing is read from the database here. Form_Load does
    // that, so it has to run before the list shows anything.
    buildUi();
    resize(1000, 700);
}

void frmInterpretBuild::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    m_title = DepartmentOptions::makeTitle(QStringLiteral("Interpretation Maintenance"), "Label6");
    layout->addWidget(m_title);
    // The callback hands on the button's position counted from 1, which optDepartment_Click turns
    // back into a list index.
    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });

    auto *body = new QHBoxLayout;
    auto *commands = new QGroupBox(QStringLiteral("Commands"));
    commands->setObjectName(QStringLiteral("Frame1"));
    auto *commandLayout = new QVBoxLayout(commands);
    auto *cmdNew = interpretBuildButton(QStringLiteral("&New"), "cmdNew");
    auto *cmdEdit = interpretBuildButton(QStringLiteral("&Edit"), "cmdEdit");
    auto *cmdRefresh = interpretBuildButton(QStringLiteral("&Refresh"), "cmdRefresh");
    m_resultTable = interpretBuildButton(QStringLiteral("Result Table"), "cmdResultTable");
    m_resultTable->setEnabled(false);
    auto *cmdClose = interpretBuildButton(QStringLiteral("&Close"), "cmdClose");
    // The second result-table window is kept, but offered by no control.
    auto *command1 = interpretBuildButton(QStringLiteral("Result Table2"), "Command1");
    command1->setVisible(false);
    for (QPushButton *b : { cmdNew, cmdEdit, cmdRefresh, m_resultTable, command1 })
        commandLayout->addWidget(b);
    commandLayout->addStretch();
    commandLayout->addWidget(cmdClose);
    body->addWidget(commands);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabBuild"));
    auto *listing = new QWidget;
    auto *listingLayout = new QVBoxLayout(listing);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search")));
    m_search = box("txtSearch");
    searchRow->addWidget(m_search);
    listingLayout->addLayout(searchRow);
    m_list = RowsView::make(QStringLiteral("grdTable"));
    listingLayout->addWidget(m_list);
    m_tabs->addTab(listing, QStringLiteral("Listing"));
    m_tabs->addTab(buildFields(), QStringLiteral("Add / Edit"));
    body->addWidget(m_tabs, 1);
    layout->addLayout(body, 1);

    // The frame is a child of the dialog but is put in no layout, so it floats over the tabs at a
    // fixed place and cmdResultTable_Click shows, raises or hides it.
    m_tableFrame = buildResultTable();

    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_resultTable, &QPushButton::clicked, this, [this] { cmdResultTable_Click(); });
    connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Connected after both tabs are added, since adding the first tab changes the current index.
    // Form_Load calls tabBuild_Click itself to set the starting state.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { tabBuild_Click(); });
    // textEdited fires for the user's typing only, not for setText. With textChanged instead, the
    // setText in txtSearch_Typed would call the handler again from inside itself.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) { txtSearch_Typed(text); });
    connect(m_list, &QTableView::doubleClicked, this, [this] { cmdEdit_Click(); });
    // The filters can be installed only now, because buildFields creates the code, section, exam
    // and radiologist boxes. The result-table boxes get theirs in buildResultTable.
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    m_code->installEventFilter(this);
    m_radioId->installEventFilter(this);
    m_sectionId->installEventFilter(this);
    m_examId->installEventFilter(this);
}

QWidget *frmInterpretBuild::buildFields()
{
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    m_fields = new QGroupBox;
    m_fields->setObjectName(QStringLiteral("Frame3"));
    auto *grid = new QGridLayout(m_fields);
    m_code = box("txtCode");
    m_sectionId = box("txtSectionID");
    m_section = box("txtSection", true);
    m_description = box("txtDescription");
    // A template's description reads whole, as the template lists name it.
    Ui::holdsValue(m_description, QStringLiteral("CT BRAIN PLAIN - NORMAL"));
    m_equipment = box("txtEquipment");
    m_examId = box("txtExamID");
    m_examName = box("txtExamName", true);
    m_radioId = box("txtRadioID");
    m_radio = box("txtRadio", true);
    auto *cmdSection = interpretBuildButton(QStringLiteral("..."), "cmdSection");
    auto *cmdExam = interpretBuildButton(QStringLiteral("..."), "cmdExam");
    auto *cmdRadio = interpretBuildButton(QStringLiteral("..."), "cmdRadio");
    // Puts a code box and its "..." button in one grid cell, with the box taking the spare width.
    // The row has no parent when returned; addLayout takes it over.
    const auto withPicker = [](QLineEdit *code, QPushButton *picker) {
        auto *row = new QHBoxLayout;
        row->addWidget(code, 1);
        row->addWidget(picker);
        return row;
    };
    grid->addWidget(new QLabel(QStringLiteral(" Code : ")), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Section : ")), 0, 2);
    grid->addLayout(withPicker(m_sectionId, cmdSection), 0, 3);
    grid->addWidget(m_section, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Description : ")), 1, 0);
    grid->addWidget(m_description, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Equipment Used : ")), 1, 2);
    grid->addWidget(m_equipment, 1, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Exam: ")), 2, 0);
    grid->addLayout(withPicker(m_examId, cmdExam), 2, 1);
    grid->addWidget(m_examName, 2, 2, 1, 2);
    m_saveExam = interpretBuildButton(QStringLiteral("Save"), "cmdSaveExam");
    auto *cmdExamDel = interpretBuildButton(QStringLiteral("Del"), "cmdExamDel");
    m_saveExam->setVisible(false);
    cmdExamDel->setVisible(false);
    auto *examButtons = new QHBoxLayout;
    examButtons->addWidget(m_saveExam);
    examButtons->addWidget(cmdExamDel);
    grid->addLayout(examButtons, 2, 5);
    connect(m_saveExam, &QPushButton::clicked, this, [this] { cmdSaveExam_Click(); });
    connect(cmdExamDel, &QPushButton::clicked, this, [this] { cmdExamDel_Click(); });
    auto *gender = new QGroupBox(QStringLiteral("Gender"));
    gender->setObjectName(QStringLiteral("Frame10"));
    auto *genderLayout = new QHBoxLayout(gender);
    m_male = new QRadioButton(QStringLiteral("Male"));
    m_male->setObjectName(QStringLiteral("optMale"));
    m_female = new QRadioButton(QStringLiteral("Female"));
    m_female->setObjectName(QStringLiteral("optFemale"));
    m_noData = new QRadioButton(QStringLiteral("No Data"));
    m_noData->setObjectName(QStringLiteral("optNoData"));
    for (QRadioButton *o : { m_male, m_female, m_noData })
        genderLayout->addWidget(o);
    grid->addWidget(gender, 2, 4);
    grid->addWidget(new QLabel(QStringLiteral(" Radiologist : ")), 3, 0);
    grid->addLayout(withPicker(m_radioId, cmdRadio), 3, 1);
    connect(cmdSection, &QPushButton::clicked, this, [this] { cmdSection_Click(); });
    connect(cmdExam, &QPushButton::clicked, this, [this] { cmdExam_Click(); });
    connect(cmdRadio, &QPushButton::clicked, this, [this] { cmdRadio_Click(); });
    grid->addWidget(m_radio, 3, 2, 1, 2);
    pageLayout->addWidget(m_fields);

    auto *classRow = new QHBoxLayout;
    auto *classification = new QGroupBox(QStringLiteral("Classification"));
    classification->setObjectName(QStringLiteral("Frame8"));
    auto *classLayout = new QHBoxLayout(classification);
    m_normal = new QRadioButton(QStringLiteral("Normal "));
    m_normal->setObjectName(QStringLiteral("optClassification0"));
    // Start with one classification chosen, because cmdSave_Click stores "0" whenever this button
    // is not checked.
    m_normal->setChecked(true);
    m_complicated = new QRadioButton(QStringLiteral("Complicated"));
    m_complicated->setObjectName(QStringLiteral("optClassification1"));
    classLayout->addWidget(m_normal);
    classLayout->addWidget(m_complicated);
    classRow->addWidget(classification);
    m_editor = new ResultEditor(ResultEditor::NoExtras);
    classRow->addWidget(m_editor->tbrFormatting());
    classRow->addStretch();
    pageLayout->addLayout(classRow);
    pageLayout->addWidget(m_editor, 1);

    auto *buttons = new QHBoxLayout;
    auto *cmdPrint = interpretBuildButton(QStringLiteral("&Print"), "cmdPrint");
    auto *cmdDelete = interpretBuildButton(QStringLiteral("&Delete File"), "cmdDelete");
    m_save = interpretBuildButton(QStringLiteral("&Save"), "cmdSave");
    m_save->setEnabled(false);
    auto *cmdCancel = interpretBuildButton(QStringLiteral("Ca&ncel"), "cmdCancel");
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cmdCancel);
    pageLayout->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(m_save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Save follows the editor's text: filling it in LoadTemplate enables the button, and clearing
    // it in ClearTemplateFields disables it again. A template with an empty text therefore can't
    // be saved from the button.
    connect(m_editor->txtInterpretation(), &QTextEdit::textChanged, this,
        [this] { m_save->setEnabled(!m_editor->txtInterpretation()->toPlainText().isEmpty()); });
    return page;
}

QFrame *frmInterpretBuild::buildResultTable()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraResultTable"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto *grid = new QGridLayout(frame);
    auto *title = new QLabel(QStringLiteral("Examinations Without Result"));
    title->setObjectName(QStringLiteral("Label22"));
    auto *update = interpretBuildButton(QStringLiteral("Update"), "lblUpdate");
    auto *cancel = interpretBuildButton(QStringLiteral("Cancel"), "lblCancelNoResult");
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(update, 0, 3);
    grid->addWidget(cancel, 0, 4);
    // Appends each box to m_tableBoxes as it is made, so the order of the make calls below is the
    // order of that list. cmdResultTable_Click and lblUpdate_Click match boxes to database values
    // by this position alone; creating a box earlier or later would shift the values after it.
    const auto make = [this](const QString &name) {
        auto *b = new QLineEdit;
        b->setObjectName(name);
        b->installEventFilter(this);
        m_tableBoxes.append(b);
        return b;
    };
    grid->addWidget(make(QStringLiteral("txtHead1")), 1, 1, 1, 2);
    grid->addWidget(make(QStringLiteral("txtHead2")), 1, 3, 1, 2);
    for (int i = 1; i <= 4; ++i)
        grid->addWidget(make(QStringLiteral("txtSubHead%1").arg(i)), 2, i);
    QList<QLineEdit *> rowHeads;
    for (int r = 1; r <= 7; ++r)
        rowHeads.append(make(QStringLiteral("txtFieldRow%1").arg(r)));
    QList<QLineEdit *> cells;
    for (int k = 0; k < TableCells; ++k)
        cells.append(make(QStringLiteral("txtResultGrid%1").arg(k)));
    // Index 5 is txtSubHead4, the last box above the rows. The row heads were made before the
    // cells to keep the list order, so the tab order is chained here by hand: each row head, then
    // its four cells. Enter in a box uses the same chain through focusNextChild.
    QWidget *previous = m_tableBoxes.at(5);
    for (int r = 0; r < 7; ++r) {
        grid->addWidget(rowHeads.at(r), 3 + r, 0);
        setTabOrder(previous, rowHeads.at(r));
        previous = rowHeads.at(r);
        for (int col = 0; col < 4; ++col) {
            // Cells run row by row: r = 2 and col = 3 give cell 11, txtResultGrid11, placed in
            // grid row 5, column 4. The widget is added to the grid before setTabOrder, since both
            // widgets must already belong to the same window.
            QLineEdit *cell = cells.at(r * 4 + col);
            grid->addWidget(cell, 3 + r, 1 + col);
            setTabOrder(previous, cell);
            previous = cell;
        }
    }
    for (int i = 0; i < TableHeadings; ++i)
        m_tableBoxes.at(i)->setText(DesignHeadings.at(i));
    frame->resize(640, 300);
    // Whole-number division gives the position 134, 154 in pixels, measured from the dialog's
    // corner.
    frame->move(2010 / 15, 2310 / 15);
    frame->hide();
    connect(update, &QPushButton::clicked, this, [this] { lblUpdate_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { lblCancelNoResult_Click(); });
    return frame;
}

// Returning true swallows the key, so neither the widget nor the dialog sees it. The focus-out
// case does not return: it runs the code check and falls through, so the box still handles its own
// loss of focus.
bool frmInterpretBuild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_code) {
        txtCode_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the search box moves to the first row of the list, so a second Enter opens that
        // template. With an empty list only the focus moves. Up on the first row leads back to the
        // search box.
        if (watched == m_search && enter) {
            if (RowsView::model(m_list)->rowCount() > 0)
                RowsView::setCurrentRow(m_list, 0);
            m_list->setFocus();
            return true;
        }
        if (watched == m_list && enter) {
            cmdEdit_Click();
            return true;
        }
        if (watched == m_list && key->key() == Qt::Key_Up && RowsView::currentRow(m_list) == 0) {
            m_search->setFocus();
            return true;
        }
        if (watched == m_radioId && enter) {
            txtRadioID_Enter();
            return true;
        }
        if (watched == m_sectionId && enter) {
            txtSectionID_Enter();
            return true;
        }
        if (watched == m_examId && enter) {
            txtExamID_Enter();
            return true;
        }
        // The cast gives null for a watched object that is not a line edit, such as the list, and
        // null is never in m_tableBoxes, so the test is simply false for it.
        if (enter && m_tableBoxes.contains(qobject_cast<QLineEdit *>(watched))) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInterpretBuild::Form_Load()
{
    Globals &g = G();
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        for (QRadioButton *o : m_departments)
            ColorScheme::paintBackground(o, scheme.band);
        ColorScheme::paintText(m_title, scheme.other);
    }
    if (g.gUnifiedSections) {
        DepartmentOptions::fill(m_departments);
        const int position = DepartmentOptions::currentPosition(m_departments);
        // Positions count from 1, so position 1 means m_departments.at(0), and a value of 0 or
        // less selects nothing. The handler is called by hand after the button is checked, to load
        // that department's settings; a button already checked needs neither step.
        if (position > 0 && !m_departments.at(position - 1)->isChecked()) {
            m_departments.at(position - 1)->setChecked(true);
            optDepartment_Click(position);
        }
    }
    m_list->setColumnWidth(0, 1000 / 15);
    m_list->setColumnWidth(1, 5500 / 15);
    // Loaded here whatever the branch above did, since without unified sections no department
    // handler has run. The column widths above come out as 66 and 366 pixels after whole-number
    // division.
    LoadTemplateList();
    SearchTyped = false;
    m_tabs->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when the listing tab is already
    // current, and the Result Table button and the fields group would then keep their state from
    // construction.
    tabBuild_Click();
}

// Fills the list with the department's templates that match the search box. The procedure call is
// evaluated before setRows, so when it fails the message appears and the earlier rows stay.
// Catching the error here also means that painting is switched on again afterwards in either case.
void frmInterpretBuild::LoadTemplateList()
{
    m_list->setUpdatesEnabled(false);
    try {
        RowsView::model(m_list)->setRows(
            CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation"),
                { G().gRevenueID, m_search->text(), QString(), G().gUserDoctorID }));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
    m_list->setUpdatesEnabled(true);
}

void frmInterpretBuild::txtSearch_Typed(const QString &text)
{
    // setText sends the caret to the end, so its place is kept and put back. Typing "b" inside "CT
    // RAIN" after the space leaves "CT BRAIN" with the caret still after the B. The list is
    // queried again on every edit.
    const int caret = m_search->cursorPosition();
    m_search->setText(text.toUpper());
    m_search->setCursorPosition(caret);
    SearchTyped = true;
    LoadTemplateList();
    SearchTyped = false;
}

void frmInterpretBuild::cmdRefresh_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Refresh; "));
    LoadTemplateList();
}

void frmInterpretBuild::cmdNew_Click()
{
    ClearTemplateFields();
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Add; "));
    m_tabs->setCurrentIndex(1);
    EntryMode = QStringLiteral("NEW");
    // The code box starts with the word NEW rather than empty, which gets it past the empty checks
    // in txtCode_LostFocus and cmdSave_Click if the user leaves it unchanged.
    m_code->setText(QStringLiteral("NEW"));
    m_description->setFocus();
}

void frmInterpretBuild::cmdEdit_Click()
{
    EntryMode = QStringLiteral("EDIT");
    const RowsModel *model = RowsView::model(m_list);
    if (model->rowCount() > 0) {
        // With no current row the view reports a negative number, and qMax turns that into the
        // first row. The view's row is then mapped to the row in the underlying data, because the
        // two need not be in the same order; the code is read from the first column there.
        const int row = qMax(0, RowsView::currentRow(m_list));
        const int source = model->sourceRow(row);
        LoadTemplate(model->rows().text(source, 0));
    }
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click Edit; "));
}

// Looks the template up by code and department and fills the edit tab. Nothing on the form changes
// until a row has been found. The query replaces null texts with empty ones and a missing gender
// with 'N', so the code below needs no null handling for them.
void frmInterpretBuild::LoadTemplate(const QString &code)
{
    const QString revenueId = G().gRevenueID;
    Rows found;
    try {
        found = CurrentConnection().query(
            QStringLiteral(
                "SELECT I.Code, I.Description, COALESCE(I.SectionID, '') AS SectionID, "
                "COALESCE(R.SectionName, '') AS SectionName, COALESCE(I.Interpretation, '') AS "
                "Interpretation, "
                "COALESCE(I.ExamCode, '') AS ExamCode, I.Normal, COALESCE(E.Description, '') AS ExamName, "
                "COALESCE(NULLIF(I.Gender, ''), 'N') AS Gender, COALESCE(I.RadCode, '') AS RadCode, "
                "COALESCE(I.Equipment, '') AS Equipment FROM RADIOLOGY.tbRadInterpretations I "
                "LEFT JOIN RADIOLOGY.tbRadiologyRevenues R ON R.RevenueID = I.SectionID "
                "LEFT JOIN RADIOLOGY.tbBillExamListing E ON E.ItemID = I.Code AND E.RevenueID = I.RevenueID "
                "WHERE I.Code = ? AND I.RevenueID = ?"),
            { code.trimmed(), revenueId });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        return;
    }
    // The list may be older than the table, for instance when someone else has deleted the
    // template since, so it is reloaded after the message.
    if (found.isEmpty()) {
        Ui::MsgBox(
            QStringLiteral("Sorry, the interpretation you selected cannot be found."), Ui::Exclamation);
        LoadTemplateList();
        return;
    }
    m_code->setText(found.text(0, u"Code"));
    m_description->setText(found.text(0, u"Description"));
    // Show the start of a long description rather than its end, where setText leaves the caret.
    m_description->setCursorPosition(0);
    m_sectionId->setText(found.text(0, u"SectionID"));
    m_section->setText(found.text(0, u"SectionName"));
    QString text = found.text(0, u"Interpretation");
    // Drops each pair of character 236 and a line feed, which joins the two lines around it: "ab",
    // the pair, "cd" becomes "abcd". It runs before the CR LF replacement; afterwards it would
    // also match character 236 followed by CR LF.
    text.remove(QString(QChar(236)) + QLatin1Char('\n'));
    m_editor->txtInterpretation()->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_tabs->setCurrentIndex(1);
    m_code->setFocus();
    m_examId->setText(found.text(0, u"ExamCode"));
    m_examName->setText(found.text(0, u"ExamName"));
    const QString radCode = found.text(0, u"RadCode");
    m_radioId->setText(radCode);
    // An empty radiologist code gives an empty name without a lookup.
    m_radio->setText(radCode.isEmpty() ? QString() : ModFunc::GetDoctorName(radCode));
    // A value other than "M" or "F" selects No Data, in line with cmdSave_Click, which stores "N"
    // for it. Likewise, in the classification below, "1" means normal and other text means
    // complicated.
    const QString gender = found.text(0, u"Gender");
    (gender == QLatin1String("M")          ? m_male
            : gender == QLatin1String("F") ? m_female
                                           : m_noData)
        ->setChecked(true);
    (found.text(0, u"Normal").trimmed() == QLatin1String("1") ? m_normal : m_complicated)->setChecked(true);
    m_equipment->setText(found.text(0, u"Equipment"));
}

// Checks a new template's code when the box loses focus. In edit mode the code is expected to
// exist, so the check is skipped; otherwise opening an existing template and leaving the box would
// report a duplicate.
void frmInterpretBuild::txtCode_LostFocus()
{
    if (EntryMode != QLatin1String("NEW"))
        return;
    if (m_code->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Please enter a valid code."), Ui::Information);
        m_code->setFocus();
        return;
    }
    try {
        if (!CurrentConnection()
                 .callProc(QStringLiteral("Radiology..spRadio_CheckExistInterpretation"),
                     { G().gRevenueID, m_code->text() })
                 .isEmpty()) {
            Ui::MsgBox(QStringLiteral("Code already existed..."), Ui::Information, QStringLiteral("Message"));
            m_code->setFocus();
        }
    } catch (const RadError &) {
        // The check only warns; the save decides.
    }
}

// Null means that none of the three is chosen, which is the state ClearTemplateFields leaves.
// cmdSave_Click stores that state as "N", the same as No Data.
QRadioButton *frmInterpretBuild::selectedGender() const
{
    for (QRadioButton *o : { m_male, m_female, m_noData }) {
        if (o->isChecked())
            return o;
    }
    return nullptr;
}

void frmInterpretBuild::cmdSave_Click()
{
    const QString gender = m_male->isChecked() ? QStringLiteral("M")
        : m_female->isChecked()                ? QStringLiteral("F")
                                               : QStringLiteral("N");
    const QString normal = m_normal->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (m_code->text().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Please select an interpretation first."), Ui::Information);
        return;
    }
    const Globals &g = G();
    // The authorisation prompt comes up only when the login setting asks for it, and a refusal
    // leaves the entry on the form. It comes before any database call.
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const QString text = storedTemplateText(m_editor->txtInterpretation()->toPlainText());
    // A mode other than NEW is an update, including the EDIT mode that cmdEdit_Click sets even
    // when the list is empty.
    const bool inserting = EntryMode == QLatin1String("NEW");
    try {
        const SqlConnection &c = CurrentConnection();
        // The template and its activity entry are written in one serialised block. If the
        // procedure throws, the activity entry is not reached, and the form keeps its contents so
        // that the user can try again.
        c.serialised([&] {
            if (inserting) {
                // Arguments are matched by position, and the two procedures differ: the insert
                // takes nine values with a space added to the exam code, the update ten with the
                // trimmed exam code given twice. A new column has to be added to both lists.
                c.callProc(QStringLiteral("RADIOLOGY..spRadio_InsertInterpret"),
                    { g.gRevenueID, m_code->text(), m_description->text(), m_sectionId->text(), text, normal,
                        m_examId->text() + QLatin1Char(' '), m_radioId->text(), gender });
            } else {
                const QString exam = m_examId->text().trimmed();
                c.callProc(QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret"),
                    { g.gRevenueID, m_code->text(), m_description->text(), m_sectionId->text(), text, normal,
                        exam, exam, m_radioId->text(), gender });
            }
            ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), g.gSectionForm,
                inserting ? QStringLiteral("SAVE NEW INTERPRETATION")
                          : QStringLiteral("SAVE EDITED INTERPRETATION"));
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // Must come before ClearTemplateFields, which empties the code box this line reads.
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Save ") + m_code->text().trimmed() + QStringLiteral("; "));
    Ui::MsgBox(QStringLiteral("The entry has been saved."), Ui::Information);
    ClearTemplateFields();
    m_tabs->setCurrentIndex(0);
    LoadTemplateList();
}

void frmInterpretBuild::cmdCancel_Click()
{
    // Ask only when there is a code, since a cleared form has nothing to lose. Starting a new
    // entry puts NEW in the box, so cancelling it asks too.
    if (!m_code->text().isEmpty()
        && Ui::MsgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"),
               Ui::YesNo | Ui::Question)
            == Ui::No)
        return;
    ClearTemplateFields();
    m_tabs->setCurrentIndex(0);
    LoadTemplateList();
}

void frmInterpretBuild::cmdDelete_Click()
{
    const Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    if (Ui::MsgBox(QStringLiteral("Are you sure to Delete the Coded Result? "), Ui::YesNo | Ui::Question)
        == Ui::No)
        return;
    const QString code = m_code->text().trimmed();
    try {
        CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret"), { g.gRevenueID.trimmed(), code });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Record Successfully Deleted!"), Ui::Information);
    clsFunction::Update_LogFile(
        g.gLogUserCode, QStringLiteral("Click Delete Code") + code + QStringLiteral("; "));
    m_tabs->setCurrentIndex(0);
    LoadTemplateList();
    SearchTyped = false;
}

// Switches the dialog to another department. The index counts from 1, and value() gives null
// instead of failing when it is out of range. The revenue ID is read after the switch, so the
// settings are those of the new department. Codes are looked up per department, so the fields are
// cleared and the list reloaded even when no switch took place.
void frmInterpretBuild::optDepartment_Click(int index)
{
    const QString tag = DepartmentOptions::tag(m_departments.value(index - 1));
    if (StoredProcs::SwitchDepartment(tag))
        StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    ClearTemplateFields();
    m_tabs->setCurrentIndex(0);
    LoadTemplateList();
}

void frmInterpretBuild::tabBuild_Click()
{
    const bool editing = m_tabs->currentIndex() == 1;
    m_resultTable->setEnabled(editing);
    m_fields->setVisible(editing);
}

// Empties the entry fields and the editor; clearing the editor also disables Save through its
// textChanged signal. EntryMode is left alone, so whoever opens the next entry must set it.
void frmInterpretBuild::ClearTemplateFields()
{
    for (QLineEdit *b : { m_code, m_description, m_sectionId, m_section, m_examId, m_examName, m_radio,
             m_radioId, m_equipment })
        b->clear();
    m_editor->txtInterpretation()->clear();
    // Radio buttons of one parent are exclusive: unselecting all three needs the rule lifted.
    for (QRadioButton *o : { m_male, m_female, m_noData }) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        // Exclusivity is restored at once, so the user's next click again selects just one gender.
        o->setAutoExclusive(true);
    }
}

void frmInterpretBuild::cmdSection_Click()
{
    searchSection(G().gRevenueID);
}

void frmInterpretBuild::txtSectionID_Enter()
{
    searchSection(m_sectionId->text());
}

// Shared by the "..." button, which searches with the current department's ID, and by Enter, which
// searches with what was typed. When the search returns false, both section boxes keep their
// contents.
void frmInterpretBuild::searchSection(const QString &criteria)
{
    try {
        clsRadioSearch &search = gSearchFacade();
        if (!search.SearchListing(criteria, RadioSearching::Section, true))
            return;
        m_sectionId->setText(search.Section()->Code);
        m_section->setText(search.Section()->Name);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

// Picks the exam list for the "..." button from the section form's name: "CTSCAN" gives the CT
// exams, and a name not listed here falls to the other revenues, which searchExam narrows to the
// current department.
int frmInterpretBuild::examSearchMode(const QString &sectionForm)
{
    if (sectionForm == QLatin1String("XRAY"))
        return CodeSearchMode::XRayExams;
    if (sectionForm == QLatin1String("CTSCAN"))
        return CodeSearchMode::CTExams;
    if (sectionForm == QLatin1String("ULTRA"))
        return CodeSearchMode::UltrasoundExams;
    return CodeSearchMode::OtherRevenues;
}

void frmInterpretBuild::cmdExam_Click()
{
    searchExam(m_examId->text().trimmed(), examSearchMode(G().gSectionForm));
}

void frmInterpretBuild::txtExamID_Enter()
{
    // Enter looks in the X-ray exams whatever the section, as the keyboard road always has.
    searchExam(m_examId->text(), CodeSearchMode::XRayExams);
    if (m_saveExam->isVisible())
        m_saveExam->setFocus();
}

void frmInterpretBuild::searchExam(const QString &criteria, int mode)
{
    clsCodeSearch *search = G().gCodeSearch.get();
    if (!search)
        return;
    try {
        // The department must be set before the search starts, because this mode covers more than
        // one and SearchListing is given only the criteria and the mode.
        if (mode == CodeSearchMode::OtherRevenues)
            search->OtherSectionID = G().gRevenueID;
        if (!search->SearchListing(criteria, mode))
            return;
        // Each mode leaves its result in a record of its own, so the case must match the mode
        // searched; reading another record would show a result that does not belong to this
        // search. The default case serves the other revenues.
        switch (mode) {
        case CodeSearchMode::XRayExams:
            m_examId->setText(search->XRayExamRecord.ResultCode);
            m_examName->setText(search->XRayExamRecord.XRAYExam);
            break;
        case CodeSearchMode::CTExams:
            m_examId->setText(search->CTExamRecord.ResultCode);
            m_examName->setText(search->CTExamRecord.CTExam);
            break;
        case CodeSearchMode::UltrasoundExams:
            m_examId->setText(search->UltraSoundRecord.ResultCode);
            m_examName->setText(search->UltraSoundRecord.ULTRAExam);
            break;
        default:
            m_examId->setText(search->OtherRevenueRecord.ResultCode);
            m_examName->setText(search->OtherRevenueRecord.otherrevenue);
            break;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmInterpretBuild::cmdRadio_Click()
{
    txtRadioID_Enter();
}

void frmInterpretBuild::txtRadioID_Enter()
{
    clsRadiologist::fillBoxes(m_radioId, m_radio);
}

void frmInterpretBuild::cmdPrint_Click()
{
    const Globals &g = G();
    // The busy cursor covers opening the report and is released before ShowReport, so the user has
    // the normal pointer once the report or a message is on screen.
    BusyCursor busy;
    OpenMainReport1(ReportFiles::templatePath(QStringLiteral("CodedInterpretation.rpt")),
        { g.gCompanyName, g.gCompanyAddress, g.gRevenueID, m_code->text().trimmed() });
    busy.release();
    try {
        ModFunc::ShowReport(true, QStringLiteral("List of Coded Interpratation"), false, 1, QString(),
            QString(), QString(), QString(), QString());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
    }
}

void frmInterpretBuild::OpenMainReport1(const QString &templatePath, const QVariantList &parameters)
{
    // The shipped list: a customised copy is not looked for.
    gReportOpened = false;
    // The earlier report is dropped first, so a failure below can't leave it behind as the current
    // one. gReportOpened becomes true only on the last line, after the headings and parameters are
    // set; since the method returns nothing, these two globals carry the outcome.
    gCurrentReport.reset();
    const QString file = ReportFiles::findFile(templatePath);
    if (file.isEmpty()) {
        Ui::MsgBox(ReportFiles::nameInReports(templatePath)
                + QStringLiteral(" not exists. Please contact IT Department."),
            Ui::Critical, Ui::appTitle());
        return;
    }
    try {
        gCurrentReport = Report::open(file);
        gCurrentReport->setHeading(0, G().gCompanyName);
        gCurrentReport->setHeading(1, G().gCompanyAddress);
        qsizetype next = 0;
        for (ReportParameter &field : gCurrentReport->ParameterFields()) {
            // Values go to the report's fields by position: company name, address, department,
            // code. Values beyond the last field are ignored, and fields beyond the last value are
            // left as they are.
            if (next >= parameters.size())
                break;
            field.AddCurrentValue(parameters.at(next++));
        }
    } catch (const RadError &e) {
        // The file may have opened before a heading or parameter failed, so the half-prepared
        // report is discarded.
        gCurrentReport.reset();
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    gReportOpened = true;
}

void frmInterpretBuild::Command1_Click()
{
    Windows::showModal(QStringLiteral("frmResultTables"), {}, this);
}

void frmInterpretBuild::cmdSaveExam_Click()
{
    // The exam name is read-only and filled by the exam search, so an empty name means that no
    // exam has been chosen.
    if (m_examName->text().isEmpty())
        return;
    // The order is exam, template, department, to match the placeholders of the query below.
    const QVariantList link { m_examId->text(), m_code->text(), G().gRevenueID };
    try {
        const SqlConnection &c = CurrentConnection();
        c.serialised([&] {
            // A template, an exam and a department make at most one link.
            if (c.query(
                     QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbBuildInterpretExamCode WHERE ItemID = ? "
                                    "AND InterpretCode = ? AND RevenueID = ?"),
                     link)
                    .isEmpty()) {
                c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbBuildInterpretExamCode (ItemID, "
                                         "Description, InterpretCode, RevenueID) VALUES (?, ?, ?, ?)"),
                    { m_examId->text(), m_examName->text(), m_code->text(), G().gRevenueID });
            }
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    // Also reached when the link already existed: nothing is inserted then, and the wanted link is
    // in place.
    Ui::MsgBox(QStringLiteral("Data successfully saved."), Ui::Information);
    m_examId->setFocus();
}

void frmInterpretBuild::cmdExamDel_Click()
{
    if (m_examName->text().isEmpty())
        return;
    try {
        // Uses the same three-part key as cmdSaveExam_Click, so the exam's links to other
        // templates or departments stay.
        CurrentConnection().execute(
            QStringLiteral("DELETE FROM RADIOLOGY.tbBuildInterpretExamCode WHERE ItemID = ? "
                           "AND InterpretCode = ? AND RevenueID = ?"),
            { m_examId->text(), m_code->text(), G().gRevenueID });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Data successfully deleted."), Ui::Information);
}

void frmInterpretBuild::cmdResultTable_Click()
{
    // The button works as a toggle. isHidden looks at the frame's own hidden flag, not at whether
    // its parents are on screen. Closing this way discards typed values, as Cancel does.
    if (!m_tableFrame->isHidden()) {
        m_tableFrame->hide();
        ClearResultTable();
        return;
    }
    if (!m_code->text().isEmpty()) {
        try {
            // A first argument of "1" reads the table and "0", in lblUpdate_Click, stores it. When
            // no row comes back the boxes keep their contents, which is how the design headings
            // appear the first time the frame is opened.
            const Rows found
                = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..Radio_InterpretationTable"),
                    { QStringLiteral("1"), m_code->text(), G().gRevenueID });
            if (!found.isEmpty()) {
                for (int i = 0; i < TableHeadings; ++i)
                    m_tableBoxes.at(i)->setText(found.text(0, QStringLiteral("FieldName%1").arg(i + 1)));
                // Headings are read by name, FieldName1 onwards, but cells by column position from
                // 17: k = 5 reads column 22 into txtResultGrid5. A change in the procedure's
                // column order would therefore move the cells without an error.
                for (int k = 0; k < TableCells; ++k)
                    m_tableBoxes.at(TableHeadings + k)->setText(found.text(0, 17 + k));
            }
        } catch (const RadError &e) {
            Ui::MsgBox(e.description());
            return;
        }
    }
    m_tableFrame->show();
    // The frame overlaps sibling widgets, so it has to be brought to the front to be usable.
    m_tableFrame->raise();
}

void frmInterpretBuild::lblUpdate_Click()
{
    if (m_code->text().isEmpty()) {
        m_tableFrame->hide();
        return;
    }
    // Three leading values, then the boxes in creation order: args[3] is txtHead1 and args[9] is
    // txtFieldRow1. Empty boxes are sent as empty texts, because leaving one out would shift the
    // rest.
    QStringList args { QStringLiteral("0"), m_code->text(), G().gRevenueID };
    for (QLineEdit *b : m_tableBoxes)
        args.append(b->text());
    try {
        CurrentConnection().callProc(QStringLiteral("RADIOLOGY..Radio_InterpretationTable"), args);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description() + QStringLiteral(" (append.Interpretation) "));
        // The frame stays open on failure, with the typed values still in it for another try.
        return;
    }
    m_tableFrame->hide();
}

void frmInterpretBuild::lblCancelNoResult_Click()
{
    m_tableFrame->hide();
    ClearResultTable();
}

// Clears the headings along with the cells. The design headings are set only once, in
// buildResultTable, so after the first clearing the headings come from the stored table or from
// the user.
void frmInterpretBuild::ClearResultTable()
{
    for (QLineEdit *b : m_tableBoxes)
        b->clear();
}
