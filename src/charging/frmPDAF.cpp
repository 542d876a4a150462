/*
 * Shows four read-only amounts of a patient's fund and fills them from clsPDAF. The constructor
 * only lays out empty boxes; Form_Load does the reading, so HospNum and IdNum must be set before
 * it runs. The boxes are found again by object name through text.
 */
#include "frmPDAF.h"

#include "Departments.h"
#include "Globals.h"
#include "NamedControls.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "clsPDAF.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPDAF::frmPDAF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPDAF"));
    setWindowTitle(QStringLiteral("Viewing"));
    // The title bar is asked for without its close and help buttons, which leaves the Close button
    // and Esc as the ways out.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("CDF Details"), this);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    header->setFont(big);
    layout->addWidget(header);
    auto *form = new QFormLayout;
    const auto box = [&](const char *name, const char *label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        form->addRow(QLatin1String(label), e);
        return e;
    };
    m_hospBill = box("txtHospBill", "Cost Center Charges :");
    m_totalCdf = box("txtTotalCDF", "Total CDF :");
    m_balance = box("txtCDFBalance", "CDF Balance :");
    m_netBill = box("txtNetHospBill", "Net Hosp. Bill After CDF :");
    layout->addLayout(form);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // A dialog's push button would otherwise answer Enter, and Enter in one of the boxes would
    // close the window.
    close->setAutoDefault(false);
    // Esc closes the window as the button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
}

QString frmPDAF::text(const QString &box) const
{
    // An unknown name gives the same empty string as a box that holds nothing.
    const QLineEdit *e = controlNamed({ m_hospBill, m_totalCdf, m_balance, m_netBill }, box);
    return e ? e->text() : QString();
}

void frmPDAF::Form_Load()
{
    // Emptied before the read, so a load that breaks off leaves no figures of an earlier patient.
    for (QLineEdit *e : { m_balance, m_netBill, m_totalCdf, m_hospBill })
        e->clear();
    clsPDAF fund(CurrentConnection());
    fund.HospNum = HospNum;
    fund.IdNum = IdNum;
    // The department is the one current at load time. All three keys go in before
    // Show_FundBalance, and the outputs are read after it.
    fund.DeptID = G().gRevenueID;
    fund.Show_FundBalance();
    m_balance->setText(Vb::FormatMoney(fund.OutputFundBalance()));
    m_netBill->setText(Vb::FormatMoney(fund.OutputNetBill()));
    m_totalCdf->setText(Vb::FormatMoney(fund.OutputTotalFund()));
    m_hospBill->setText(Vb::FormatMoney(fund.OutputHospBill()));
}
