/*
 * Lists the stored versions of one request's result and shows the text of the version that is
 * double-clicked. Form_Load needs the four public fields to be set first, because they feed both
 * the headings and the procedure call in ShowPrevious. Choosing a department option switches the
 * department and then runs ShowPrevious again, which also empties the text pane. RadError is
 * caught inside the methods that reach the database and becomes a message box.
 */
#include "frmResultHistory.h"

#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "ViewerOptions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

frmResultHistory::frmResultHistory(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResultHistory"));
    auto *layout = new QVBoxLayout(this);
    m_title = DepartmentOptions::makeTitle(QStringLiteral("Result History"), "lblViewResult");
    layout->addWidget(m_title);
    // The index handed on is 1-based: optDepartment_Click(1) uses the first entry of
    // m_departments.
    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });
    auto *body = new QHBoxLayout;
    m_list = RowsView::make(QStringLiteral("grdList"));
    body->addWidget(m_list, 1);
    m_text = new QTextEdit;
    m_text->setObjectName(QStringLiteral("txtInterpretation"));
    body->addWidget(m_text, 1);
    layout->addLayout(body, 1);
    resize(1100, 620);
    // The history shows every column before the list scrolls sideways.
    Ui::keepColumnsInSight(m_list);
    connect(m_list, &QTableView::doubleClicked, this, [this] { grdList_DblClick(); });
}

void frmResultHistory::Form_Load()
{
    try {
        Globals &g = G();
        if (g.gUnifiedSections) {
            // A position of 0 or less means there is no option to preselect. Checking a button
            // from code does not emit clicked(), so the handler is called directly.
            const int position = ViewerOptions::setUp(m_departments, m_title);
            if (position > 0) {
                m_departments.at(position - 1)->setChecked(true);
                optDepartment_Click(position);
            }
        }
        setWindowTitle(
            DraftVerified + QStringLiteral(" Result History ( ") + PatientName + QStringLiteral(" )"));
        m_title->setText(DraftVerified + QStringLiteral(" Result History "));
        m_text->setReadOnly(true);
        ShowPrevious();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmResultHistory::ShowPrevious()
{
    try {
        // The arguments are positional, so their order must match the procedure. The department is
        // read from the globals at each call and not kept in the dialog.
        const Rows rows = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_ResultHistory"),
            { G().gRevenueID, HospNum, DraftVerified, Requestnum });
        RowsModel *model = RowsView::model(m_list);
        model->setRows(rows);
        // The version, its date, its state, who saved it, the radiologist and the exam show.
        static const QList<QPair<int, int>> widths { { 0, 800 }, { 1, 1600 }, { 3, 900 }, { 4, 1200 },
            { 9, 2000 }, { 16, 2000 } };
        ViewerOptions::showOnly(m_list, widths);
        // The text shown belonged to a row of the previous list.
        m_text->clear();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmResultHistory::optDepartment_Click(int index)
{
    try {
        // value() gives a null button for an index outside the list, where at() would assert.
        DepartmentOptions::switchTo(m_departments.value(index - 1));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
        // A failed switch leaves the list and the text as they were.
        return;
    }
    ShowPrevious();
}

void frmResultHistory::grdList_DblClick()
{
    const RowsModel *model = RowsView::model(m_list);
    const int row = RowsView::currentRow(m_list);
    // TextField is 10, so at least 11 columns are needed before that field may be read. It is not
    // among the columns ShowPrevious displays, which is why the text comes from the rows and not
    // from the view.
    if (row < 0 || model->rows().columns().size() <= TextField)
        return;
    ViewerOptions::showInTahoma(m_text, model->rows().text(model->sourceRow(row), TextField));
}

void frmResultHistory::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled here and goes no further; the other keys keep QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
