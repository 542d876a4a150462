/*
 * Looks up a charge slip by number and shows the returned rows in a read-only grid. The search
 * button and the Enter key both lead to cmdSearch_Click, which runs a stored procedure and
 * rebuilds the grid's columns and rows from whatever it returns. Department options sit beside
 * this and change the current department through a one-based index; the search passes only the
 * slip number. Form_Load is separate from the constructor and has to be called after it, since it
 * uses the option list built there.
 */
#include "frmVerifySlip.h"

#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmVerifySlip::frmVerifySlip(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVerifySlip"));
    setWindowTitle(QStringLiteral("Charge Slip Verification"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        DepartmentOptions::makeTitle(QStringLiteral("Charge Slip Verification     "), "Label1"));
    auto *departments = new QHBoxLayout;
    // The callback's index goes unchanged to optDepartment_Click, which counts from 1.
    m_departments = DepartmentOptions::make(departments, this, [this](int i) { optDepartment_Click(i); });
    layout->addLayout(departments);

    auto *number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Charge Slip #"), this));
    m_txtRefNum = new QLineEdit(this);
    m_txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    // Sends the box's key presses through eventFilter, where Enter starts the search.
    m_txtRefNum->installEventFilter(this);
    number->addWidget(m_txtRefNum);
    m_cmdSearch = new QPushButton(QStringLiteral("..."), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    number->addWidget(m_cmdSearch);
    layout->addLayout(number);

    m_grdSlip = new QTableWidget(0, 0, this);
    m_grdSlip->setObjectName(QStringLiteral("grdSlip"));
    m_grdSlip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grdSlip);

    auto *buttons = new QHBoxLayout;
    auto *cmdReset = new QPushButton(QStringLiteral("&Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    auto *cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; switching that
    // off leaves the key to the number box's own handling.
    for (QPushButton *b : { m_cmdSearch, cmdReset, cmdClose })
        b->setAutoDefault(false);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(m_cmdSearch, &QPushButton::clicked, this, &frmVerifySlip::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmVerifySlip::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVerifySlip::cmdClose_Click);
    resize(680, 420);
}

void frmVerifySlip::Form_Load()
{
    try {
        if (G().gUnifiedSections) {
            // A position of 0 skips the switch; any other value is already one-based and is handed
            // on as it is.
            if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
                optDepartment_Click(position);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

bool frmVerifySlip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtRefNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_txtRefNum->text().isEmpty())
                cmdSearch_Click();
            // Enter is consumed even when the box is empty, so it never reaches the dialog's
            // default key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmVerifySlip::clearGrid()
{
    // clear() drops items and headers but keeps the grid's dimensions, so both counts are set to
    // zero as well.
    m_grdSlip->clear();
    m_grdSlip->setRowCount(0);
    m_grdSlip->setColumnCount(0);
}

void frmVerifySlip::cmdSearch_Click()
{
    const QString number = m_txtRefNum->text();
    if (number.isEmpty()) {
        m_txtRefNum->setFocus();
        return;
    }
    Rows rows;
    try {
        rows = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_VerifySlip"), { number });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // Clearing waits until the call has succeeded: a database error leaves the previous slip on
    // screen, while an unknown number leaves an empty grid.
    clearGrid();
    if (rows.isEmpty()) {
        Ui::MsgBox(
            QStringLiteral("Charge Slip # ") + number + QStringLiteral(" does not exists."), Ui::Exclamation);
        return;
    }
    // Qt stacks override cursors, so this call needs exactly one matching restore; any return
    // added in between must restore the cursor and re-enable the button.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cmdSearch->setEnabled(false);
    // The columns must exist before the labels are set, because labels beyond the column count are
    // ignored.
    m_grdSlip->setColumnCount(int(rows.columns().size()));
    m_grdSlip->setHorizontalHeaderLabels(rows.columns());
    m_grdSlip->setRowCount(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        for (int column = 0; column < rows.columns().size(); ++column)
            m_grdSlip->setItem(row, column, new QTableWidgetItem(rows.text(row, column)));
    // Widths are in twips and apply by position. A four-column result uses 1000, 1000, 3000 and
    // 1000; with eight columns the last two keep their default width.
    const int widths[] = { 1000, 1000, 3000, 1000, 1000, 1000 };
    for (int column = 0; column < 6 && column < m_grdSlip->columnCount(); ++column)
        m_grdSlip->setColumnWidth(column, Vb::TwipsToPixels(widths[column]));
    m_cmdSearch->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmVerifySlip::cmdReset_Click()
{
    clearGrid();
    m_txtRefNum->clear();
    m_txtRefNum->setFocus();
}

void frmVerifySlip::cmdClose_Click()
{
    close();
}

void frmVerifySlip::optDepartment_Click(int index)
{
    // The index is one-based: with three options, 1 selects element 0 and 3 selects element 2,
    // while 0 and 4 are ignored.
    if (index < 1 || index > m_departments.size())
        return;
    DepartmentOptions::switchTo(m_departments.at(index - 1));
}
