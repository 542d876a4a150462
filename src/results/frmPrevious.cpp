#include "frmPrevious.h"

#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "ViewerOptions.h"
#include "WindowFit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

frmPrevious::frmPrevious(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrevious"));
    auto *layout = new QVBoxLayout(this);
    m_title = DepartmentOptions::makeTitle(QStringLiteral("Previous Results"), "lblViewResult");
    layout->addWidget(m_title);
    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_list = RowsView::make(QStringLiteral("grdList"));
    m_rows = new QLabel;
    m_rows->setObjectName(QStringLiteral("lblNumRows"));
    left->addWidget(m_list, 1);
    left->addWidget(m_rows);
    body->addLayout(left);
    m_result = new QTextEdit;
    m_result->setObjectName(QStringLiteral("txtInterpretation"));
    // The report is read here: the box holds a line of a reader's length at the font the report
    // shows in, and takes the room the list's columns leave.
    m_result->setMinimumWidth(ViewerOptions::readingWidth(m_result));
    body->addWidget(m_result, 1);
    layout->addLayout(body, 1);
    resize(1100, 650);
    // The previous results show every column the screen leaves room for beside the report before
    // the list scrolls sideways.
    Ui::keepColumnsInSight(m_list);
    connect(m_list, &QTableView::doubleClicked, this, [this] { grdList_DblClick(); });
}

void frmPrevious::Form_Load()
{
    try {
        Globals &g = G();
        if (g.gUnifiedSections) {
            const int position = ViewerOptions::setUp(m_departments, m_title);
            if (position == 0)
                throw RadError(QStringLiteral("The current department has no option in this window."));
            QRadioButton *current = m_departments.at(position - 1);
            if (!current->isChecked()) {
                current->setChecked(true);
                optDepartment_Click(position);
            }
        }
        setWindowTitle(QStringLiteral("Previous Results ( ") + PatientName + QStringLiteral(" )"));
        // Read beside the result it was opened from, whose Save and Close stay in reach below it.
        WindowFit::standAboveButtonsOf(this, QApplication::activeWindow());
        m_result->setReadOnly(true);
        ShowPrevious();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmPrevious::ShowPrevious()
{
    try {
        const Rows rows = CurrentConnection().callProc(
            QStringLiteral("Radiology..spRadio_ListPreviousResults"), { G().gRevenueID, HospNum });
        RowsModel *model = RowsView::model(m_list);
        model->setShowsStoredText(true);
        model->setRows(rows);
        m_rows->setText(QString::number(rows.count()) + QStringLiteral(" row(s)"));
        m_result->clear();
        // Only the date, exam, radiologist, requesting physician, reference number, status and
        // release mark show; the other fields stay hidden.
        static const QList<QPair<int, int>> widths { { 0, 1000 }, { 1, 2500 }, { 2, 2500 }, { 3, 2000 },
            { 4, 1500 }, { 9, 800 }, { 16, 800 } };
        ViewerOptions::showOnly(m_list, widths);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmPrevious::optDepartment_Click(int index)
{
    DepartmentOptions::switchTo(m_departments.value(index - 1));
    ShowPrevious();
}

void frmPrevious::grdList_DblClick()
{
    const RowsModel *model = RowsView::model(m_list);
    const int row = RowsView::currentRow(m_list);
    QString text;
    if (row >= 0 && model->rows().columns().size() > ResultTextField)
        text = model->rows().text(model->sourceRow(row), ResultTextField);
    ViewerOptions::showInTahoma(m_result, text);
}

void frmPrevious::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
