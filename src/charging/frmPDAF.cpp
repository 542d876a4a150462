#include "frmPDAF.h"

#include "Departments.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmPDAF::frmPDAF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPDAF"));
    setWindowTitle(QStringLiteral("CDF Viewing"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("grdFund"));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Department"), QStringLiteral("Fund"),
        QStringLiteral("Allocation"), QStringLiteral("Balance") });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(520, 300);
}

void frmPDAF::Form_Load()
{
    const Rows r = CurrentConnection().query(
        QStringLiteral("SELECT RevenueID, FundCompany, Allocation, Balance FROM BILLING.tbPDAFAllocation "
                       "WHERE HospNum = ? ORDER BY RevenueID, AllocationID"),
        { HospNum.trimmed() });
    m_grid->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        const QStringList cells { r.text(i, u"RevenueID"), r.text(i, u"FundCompany"),
            Vb::FormatMoney(r.value(i, u"Allocation").toDouble()),
            Vb::FormatMoney(r.value(i, u"Balance").toDouble()) };
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            if (col >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, col, item);
        }
    }
}
