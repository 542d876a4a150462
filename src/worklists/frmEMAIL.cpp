/*
 * Builds a dialog with four address boxes and a charge-slip box, and stops commas and semicolons
 * before they reach an address box. The constructor makes the dialog the event filter of those
 * four boxes, so each key press there goes first to eventFilter, which asks txtEmailAdd_KeyPress
 * whether to let it through.
 */
#include "frmEMAIL.h"

#include "Ui.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

frmEMAIL::frmEMAIL(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEMAIL"));
    setWindowTitle(QStringLiteral(" "));
    auto *form = new QFormLayout(this);
    const char *labels[]
        = { "E-mail :", "Alternate E-mail1 :", "Alternate E-mail2 :", "Alternate E-mail3 :" };
    for (int n = 0; n < 4; ++n) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtEmailAdd%1").arg(n));
        box->installEventFilter(this);
        m_txtEmailAdd.at(size_t(n)) = box;
        form->addRow(QLatin1String(labels[n]), box);
    }
    auto *slip = new QLineEdit(this);
    slip->setObjectName(QStringLiteral("txtEmailChargeSlip"));
    form->addRow(QStringLiteral("Use ChargeSlip"), slip);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOkEmailAdds"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelOK"));
    for (QPushButton *b : { ok, cancel }) {
        // With autoDefault off, Enter in a text box does not press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
}

// Compares the whole text of the key event, so keys that type nothing, such as the arrows, pass
// with an empty string. A refused key brings up a message before false is returned.
bool frmEMAIL::txtEmailAdd_KeyPress(const QString &typed)
{
    if (typed != QLatin1String(",") && typed != QLatin1String(";"))
        return true;
    QApplication::processEvents();
    Ui::MsgBox(QStringLiteral("Comma (,) and semecolon (;) are not allowed in email addresses."),
        Ui::Critical, QStringLiteral("Validate Email Address"));
    QApplication::processEvents();
    return false;
}

bool frmEMAIL::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key; everything else goes on to QDialog. The charge-slip box has
    // no filter, so separators can be typed there.
    if (event->type() == QEvent::KeyPress
        && std::find(m_txtEmailAdd.begin(), m_txtEmailAdd.end(), watched) != m_txtEmailAdd.end()
        && !txtEmailAdd_KeyPress(static_cast<QKeyEvent *>(event)->text()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmEMAIL::closeWindow()
{
    reject();
}
