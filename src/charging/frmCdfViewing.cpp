/*
 * Shows four amounts in read-only boxes of a small tool window. The caller sets the public amounts
 * or the properties of the same names, then calls Form_Load, which formats them into the boxes;
 * later changes show after another Form_Load.
 */
#include "frmCdfViewing.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

frmCdfViewing::frmCdfViewing(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCdfViewing"));
    setWindowTitle(QStringLiteral("CDF"));
    auto *outer = new QVBoxLayout(this);
    auto *band = new QLabel(QStringLiteral("CDF Details"), this);
    band->setObjectName(QStringLiteral("lblTitle"));
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(p);
    QFont bold = band->font();
    bold.setBold(true);
    band->setFont(bold);
    outer->addWidget(band);
    auto *form = new QFormLayout;
    // The order of this table decides which box is m_boxes[0] to m_boxes[3]. Form_Load fills the
    // boxes by the same index, so both lists have to change together, along with the array's size
    // of 4.
    const std::pair<const char *, const char *> boxes[]
        = { { "txtHospBill", "Hospital Bill :" }, { "txtTotalCDF", "Total CDF :" },
              { "txtCDFBalance", "CDF Balance :" }, { "txtNetHospBill", "Net Hosp. Bill After CDF :" } };
    int i = 0;
    for (const auto &[name, label] : boxes) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QLatin1String(name));
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setAlignment(Qt::AlignRight);
        form->addRow(QLatin1String(label), m_boxes[i]);
        ++i;
    }
    outer->addLayout(form);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Esc closes the dialog as the button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(close, 0, Qt::AlignRight);
}

QString frmCdfViewing::amountText(double amount)
{
    // The sign is taken off before formatting and shown by parentheses instead: -1234.5 is
    // formatted as 1234.5 and, with comma grouping, becomes "(1,234.50)".
    const QString text = QLocale().toString(std::abs(amount), 'f', 2);
    return amount < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

void frmCdfViewing::Form_Load()
{
    // Same order as the table of boxes in the constructor: bill, total, balance, net. PaidCDF has
    // no box and is left out.
    const double amounts[] = { HospBill, TotalCDF, CDFBalance, NetHospBill };
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setText(amountText(amounts[i]));
}
