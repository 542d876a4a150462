#include "frmListPrevPatients.h"

#include "Departments.h"
#include "Globals.h"
#include "Pickers.h"
#include "RadError.h"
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
    m_txtSearch = new QLineEdit;
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    auto *cmdSearch = PickList::makeButton(QStringLiteral("Search"), "cmdSearch");
    m_grdList = PickList::makeGrid(this);
    auto *cmdSelect = PickList::makeButton(QStringLiteral("Select"), "cmdSelect");
    auto *cmdCancel = PickList::makeButton(QStringLiteral("Cancel"), "cmdCancel");

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search List : ")));
    search->addWidget(m_txtSearch);
    search->addWidget(cmdSearch);
    layout->addLayout(search);
    layout->addWidget(m_grdList);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(700, 400);

    // Letters are upper-cased as they are typed.
    connect(m_txtSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int at = m_txtSearch->cursorPosition();
        m_txtSearch->setText(text.toUpper());
        m_txtSearch->setCursorPosition(at);
    });
    connect(m_txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    PickList::onChoose(m_grdList, this, [this] { cmdSelect_Click(); });
}

void frmListPrevPatients::Form_Load()
{
    Idnumber.clear();
    setWindowTitle(Patient_Type == QLatin1String("I") ? QStringLiteral("Inpatient List")
                                                      : QStringLiteral("OutPatient/CashPatient List"));
    m_txtSearch->setText(SearchString);
    cmdSearch_Click();
}

void frmListPrevPatients::cmdSearch_Click()
{
    // The list comes in batches: the first screen shows at once, the rest as the list is scrolled.
    const auto batch = [args = QStringList { G().gRevenueID, Patient_Type, QString::number(POption),
                            m_txtSearch->text(), QString::number(BatchRows) }](int offset) {
        return CurrentConnection().callProc(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
            args + QStringList { QString::number(offset) });
    };
    try {
        const Rows found = batch(0);
        // A search that finds nothing leaves the earlier rows to pick from.
        RowsModel *list = RowsView::model(m_grdList);
        if (found.isEmpty() && list->columnCount() > 0)
            return;
        PickList::fill(m_grdList, found);
        if (found.count() < BatchRows)
            return;
        list->setBatchSource([batch, offset = int(found.count())]() mutable {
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
    const RowsModel *list = RowsView::model(m_grdList);
    const int row = RowsView::currentRow(m_grdList);
    if (row < 0 || !list->rows().hasColumn(u"IdNum"))
        return;
    Idnumber = list->text(row, u"IdNum").trimmed();
    accept();
}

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
