/*
 * Lays out a name label over a bold title; the name stays empty until Form_Load copies it from the
 * globals, so Form_Load needs gCompanyName filled first.
 */
#include "frmSplash.h"

#include "Globals.h"

#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *layout = new QVBoxLayout(this);
    m_lblHospName = new QLabel(this);
    m_lblHospName->setObjectName(QStringLiteral("lblHospName"));
    m_lblHospName->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Radiology Information System"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    // Scaled from the label's own font, so 10 points become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(m_lblHospName);
    layout->addWidget(title);
    // The dialog follows its size hint, so a longer name set later widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSplash::Form_Load()
{
    m_lblHospName->setText(G().gCompanyName);
}
