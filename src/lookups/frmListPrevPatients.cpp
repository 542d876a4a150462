/*
 * Searches patients with earlier requests and hands the chosen registration number back in
 * Idnumber. Form_Load takes the caller's properties, resets the list and runs the first search;
 * later searches go through tlbbtnSearch_Click to Load_Patient, with the text then in the box.
 * Rows arrive in batches, the first at once and the rest through a source the list model calls as
 * it needs more. Both buttons close the dialog, and the number, not the dialog's result, tells
 * whether a patient was chosen.
 */
#include "frmListPrevPatients.h"

#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
#include "ReadableValues.h"
#include "RowsModel.h"
#include "SharedFunctions.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmListPrevPatients::frmListPrevPatients(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPrevPatients"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
    m_band = PickList::makeBand(QString()).band;
    m_lblSearch = new QLabel(QStringLiteral("Search List : "));
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtTextSearch"));
    auto *tlbbtnSearch = PickList::makeButton(QStringLiteral("Search"), "tlbbtnSearch");
    tlbbtnSearch->setToolTip(QStringLiteral("Search Patient"));
    m_grdList = RowsView::make(QStringLiteral("gridList"), this);
    const auto [cmdSelect, cmdCancel] = PickList::makeSelectClose(
        this, m_grdList, [this] { cmdSelect_Click(); }, [this] { cmdCancel_Click(); },
        QStringLiteral("&Cancel"), "cmdCancel");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    auto *search = new QHBoxLayout;
    search->addWidget(m_lblSearch);
    search->addWidget(m_txtSearch);
    search->addWidget(tlbbtnSearch);
    layout->addLayout(search);
    layout->addWidget(m_grdList);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(700, 400);
    Ui::keepColumnsInSight(m_grdList);

    PickList::upperCaseTyping(m_txtSearch);
    PickList::onSearchKeys(m_txtSearch, m_grdList, [this] { tlbbtnSearch_Click(); });
    connect(tlbbtnSearch, &QPushButton::clicked, this, [this] { tlbbtnSearch_Click(); });
}

void frmListPrevPatients::Form_Load()
{
    PickList::applyColourScheme(this, { m_band, m_lblSearch });
    // Must come before the search: a search that finds nothing keeps the rows shown, which in a
    // reused dialog would be those of the previous opening.
    Init_Table();
    // Closing the window by its frame or Esc does not run cmdCancel_Click, so the number has to be
    // empty from the start.
    Idnumber.clear();
    setWindowTitle(Patient_Type == QLatin1String("I") ? QStringLiteral("Inpatient List")
                                                      : QStringLiteral("OutPatient/CashPatient List"));
    m_txtSearch->setText(SearchString);
    tlbbtnSearch_Click();
}

// The empty list's headings, each as wide as its heading text with the blanks after it (the
// grid has no blank fixed column: every column is named).
void frmListPrevPatients::Init_Table()
{
    const QStringList headings { QStringLiteral("HospNum    "), QStringLiteral("Idnum        "),
        QStringLiteral("FullName") + QString(50, QLatin1Char(' ')),
        QStringLiteral("AdmDate") + QString(35, QLatin1Char(' ')) };
    QStringList names;
    // The trailing blanks count towards the width alone; the column names go in without them.
    for (const QString &heading : headings)
        names << heading.trimmed();
    RowsView::model(m_grdList)->setRows(Rows(names));
    // Each character counts as 100 twips, at 15 twips to the pixel: FullName with its 50 blanks is
    // 58 characters, 5800 twips, 386 pixels; AdmDate with 35 is 42 characters, 280 pixels.
    for (int c = 0; c < headings.size(); ++c)
        m_grdList->setColumnWidth(c, int(headings.at(c).size()) * 100 / 15);
}

// Reads the box, not SearchString, so what the user has changed since the opening counts.
void frmListPrevPatients::tlbbtnSearch_Click()
{
    Load_Patient(Patient_Type, QString::number(POption), m_txtSearch->text());
}

// The arguments are copied into the batch closure, so later batches continue this same search even
// if the user has since typed something else in the box.
void frmListPrevPatients::Load_Patient(
    const QString &patientType, const QString &option, const QString &searchText)
{
    // The list comes in batches: the first screen shows at once, the rest as the list is scrolled.
    const auto batch = [args = QStringList { G().gRevenueID, patientType, option, searchText,
                            QString::number(PickList::BatchRows) }](int offset) {
        // The offset follows the batch size as the last argument and says how many rows to skip.
        return CurrentConnection().callProc(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
            args + QStringList { QString::number(offset) });
    };
    try {
        const Rows found = batch(0);
        // A search that finds nothing leaves the earlier rows to pick from.
        if (found.isEmpty())
            return;
        RowsModel *list = RowsView::model(m_grdList);
        PickList::fill(m_grdList, found);
        // The found rows' columns are not the empty list's: each is as wide as its heading and values.
        Ui::fitColumnsToValues(m_grdList);
        // A first batch that is not full is the whole result, so no source for more is set.
        if (found.count() < PickList::BatchRows)
            return;
        // The closure keeps its own offset and moves it by the rows actually received. If
        // BatchRows were 100, a full first batch would make the next calls ask from 100, then 200.
        list->setBatchSource([batch, offset = int(found.count())]() mutable {
            // This runs later, when the list wants more rows, and the outer try is no longer
            // active then; an error has to be caught here.
            try {
                const Rows next = batch(offset);
                offset += int(next.count());
                return next;
            } catch (const RadError &e) {
                Ui::MsgBox(e.description());
                return Rows(); // no more batches
            }
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}

void frmListPrevPatients::cmdSelect_Click()
{
    // A pick on the empty list closes it with no number, which the opener takes as cancelled.
    const RowsModel *list = RowsView::model(m_grdList);
    const int row = RowsView::currentRow(m_grdList);
    // The column is checked as well as the row, because the result's columns come from the
    // procedure and not from this dialog.
    const bool picked = row >= 0 && list->rows().hasColumn(u"IdNum");
    Idnumber = picked ? list->text(row, u"IdNum").trimmed() : QString();
    accept();
}

// Also empties the shared patient holder, so that the opener does not carry on with the patient it
// held before.
void frmListPrevPatients::cmdCancel_Click()
{
    Idnumber.clear();
    clsFunction &holder = gPatientHolder();
    holder.AccountNum.clear();
    holder.HospNum.clear();
    holder.IdNum.clear();
    holder.RoomID.clear();
    holder.FullName.clear();
    reject();
}
