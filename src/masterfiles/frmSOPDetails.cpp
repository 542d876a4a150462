/*
 * Builds a dialog that shows one procedure in boxes the user cannot edit and offers to print it.
 * The constructor makes the widgets but puts no text in the boxes, and Form_Load adds the stored
 * colours. Print and Close both set gSOPCloseList and accept; Back rejects and leaves the flag as
 * it was, so the flag tells whether the list should close too.
 */
#include "frmSOPDetails.h"

#include "ColorScheme.h"
#include "Globals.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "UserAction.h"
#include "frmSOP.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

frmSOPDetails::frmSOPDetails(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSOPDetails"));
    setWindowTitle(QString());
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto *layout = new QVBoxLayout(this);
    m_band = new QLabel(QStringLiteral("STANDARD OPERATING PROCEDURE DETAILS"));
    m_band->setObjectName(QStringLiteral("lblBand"));
    m_band->setAlignment(Qt::AlignCenter);
    m_band->setAutoFillBackground(true);
    QFont bold = m_band->font();
    bold.setBold(true);
    m_band->setFont(bold);
    layout->addWidget(m_band);
    auto *form = new QFormLayout;
    const auto box = [&](const char *name, const char *caption) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setEnabled(false);
        form->addRow(QLatin1String(caption), edit);
        return edit;
    };
    m_code = box("txtSOPCode", "  SOP Code:");
    m_number = box("txtSOPNumber", "  SOP Number:");
    m_title = box("txtTitle", "  Title:");
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("txtDescription"));
    // Read-only rather than disabled like the boxes above, so a long description can still be
    // scrolled, selected and copied.
    m_description->setReadOnly(true);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("  Description:"), m_description);
    layout->addLayout(form, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The three handlers share one member-pointer type, which lets the braces form a single list.
    // A doubled && in a caption shows one ampersand, while a single & marks the shortcut key.
    for (const auto &[name, caption, handler] :
        { std::tuple { "cmdPrint", "&Print && Close", &frmSOPDetails::cmdPrint_Click },
            std::tuple { "cmdBack", "&Back ", &frmSOPDetails::cmdBack_Click },
            std::tuple { "cmdClose", "&Close", &frmSOPDetails::cmdClose_Click } }) {
        auto *button = new QPushButton(QLatin1String(caption));
        button->setObjectName(QLatin1String(name));
        // The handler is copied into the lambda because the loop's binding is gone by the time a
        // button is clicked.
        connect(
            button, &QPushButton::clicked, this, UserAction::guarded([this, h = handler] { (this->*h)(); }));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Integer division gives 480 by 373 pixels.
    resize(7200 / 15, 5600 / 15);
}

void frmSOPDetails::Form_Load()
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(m_band, scheme.band);
    }
}

void frmSOPDetails::cmdPrint_Click()
{
    const Globals &g = G();
    // The values are passed by position, so their order matters. If this call throws, the flag and
    // accept() are skipped and the window stays open.
    ModFunc::OpenAndPrintReport(ReportFiles::templatePath(QStringLiteral("SOP.rpt")),
        QStringLiteral("RADIOLOGY"),
        { g.gListedRevenueID, m_code->text(), QStringLiteral("2"), g.gCompanyName, g.gCompanyAddress });
    gSOPCloseList = true;
    accept();
}

// The title-bar button acts as Back.
void frmSOPDetails::cmdBack_Click()
{
    reject();
}

void frmSOPDetails::cmdClose_Click()
{
    gSOPCloseList = true;
    accept();
}
