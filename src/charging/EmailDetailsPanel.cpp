/*
 * Builds and runs the panel that collects a patient's e-mail addresses, a mobile number and a
 * charge slip number. The owner calls open() to show it, and OK or Cancel hides it again with the
 * texts still in the boxes for addresses() to read. Leaving the slip box starts a database check
 * of the slip through the event filter, which then decides where the focus goes.
 */
#include "EmailDetailsPanel.h"

#include "BusyCursor.h"
#include "Departments.h"
#include "EmailAddress.h"
#include "FloatingPanel.h"
#include "OutPatientVisit.h"
#include "Ui.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

EmailDetailsPanel::EmailDetailsPanel(QWidget *parent, bool focusStaysOnChargedSlip)
    : QFrame(parent)
    , m_focusStaysOnChargedSlip(focusStaysOnChargedSlip)
{
    setObjectName(QStringLiteral("fraEmail"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *form = new QFormLayout(this);
    const auto box = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    m_slip = box(QStringLiteral("txtEmailChargeSlip"));
    // The filter has to sit on the slip box itself, since its focus-out is what starts
    // validateChargeSlip().
    m_slip->setToolTip(QStringLiteral("This will check if chargeslip exists on request file"));
    m_slip->installEventFilter(this);
    form->addRow(QStringLiteral("Use ChargeSlip"), m_slip);
    m_mobile = box(QStringLiteral("txtCPNum"));
    form->addRow(QStringLiteral("Mobile Number :"), m_mobile);
    const char *labels[] = { "E-mail :", "Alternate E-mail1 :", "Alternate E-mail2 :" };
    for (int n = 0; n < 3; ++n) {
        m_email[size_t(n)] = box(QStringLiteral("txtEmailAdd%1").arg(n));
        form->addRow(QLatin1String(labels[n]), m_email[size_t(n)]);
    }
    auto *buttons = new QHBoxLayout;
    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOkEmailAdds"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancelOK"));
    for (QPushButton *b : { okButton, cancelButton }) {
        // In a QDialog an auto-default button can be pressed by Enter typed in a line edit;
        // switched off, Enter in an address box does not trigger OK or Cancel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    connect(okButton, &QPushButton::clicked, this, &EmailDetailsPanel::ok);
    connect(cancelButton, &QPushButton::clicked, this, &EmailDetailsPanel::cancel);
    // Hidden explicitly, so showing the parent window does not bring the panel up with it; only a
    // later show does.
    hide();
}

std::array<QString, 3> EmailDetailsPanel::addresses() const
{
    return { m_email[0]->text(), m_email[1]->text(), m_email[2]->text() };
}

void EmailDetailsPanel::clearAddresses()
{
    for (QLineEdit *e : m_email)
        e->clear();
}

void EmailDetailsPanel::floatAbove(QWidget *button)
{
    new FloatingPanel(this, button);
}

void EmailDetailsPanel::open()
{
    show();
    m_email[0]->setFocus();
}

void EmailDetailsPanel::ok()
{
    // The loop does not stop at the first bad address: two bad ones give two messages and two
    // emptied boxes. Blank boxes pass.
    for (QLineEdit *e : m_email) {
        if (e->text().isEmpty() || EmailAddress::valid(e->text()))
            continue;
        Ui::MsgBox(QStringLiteral("Invalid Email Address"), Ui::OKOnly, QString());
        e->clear();
        e->setFocus();
    }
    hide();
}

void EmailDetailsPanel::cancel()
{
    hide();
    m_email[1]->clear();
    m_email[2]->clear();
}

void EmailDetailsPanel::validateChargeSlip()
{
    const QString typed = m_slip->text().trimmed();
    if (typed.isEmpty())
        return;
    // The busy cursor covers just the query and is released before a message box can open.
    BusyCursor busy;
    const std::optional<int> charged = OutPatientVisit::emailChargesOfSlip(CurrentConnection(), typed);
    busy.release();
    if (!charged) {
        Ui::MsgBox(QStringLiteral("Chargeslip not found!"), Ui::Information, Ui::appTitle());
        // Emptied before it takes the focus back, so leaving it blank returns early instead of
        // repeating the search.
        m_slip->clear();
        m_slip->setFocus();
        return;
    }
    // One message for each charge found: a count of 2 shows it twice, while 0 shows none and moves
    // on to the first address.
    for (int i = 0; i < *charged; ++i) {
        Ui::MsgBox(QStringLiteral("Request has already charged with e-mail service fee."), Ui::Critical,
            Ui::appTitle());
        m_slip->clear();
    }
    if (*charged > 0 && m_focusStaysOnChargedSlip)
        m_slip->setFocus();
    else
        m_email[0]->setFocus();
}

void EmailDetailsPanel::loadStored(const QString &hospNum)
{
    const QStringList stored = OutPatientVisit::StoredEmailAddresses(CurrentConnection(), hospNum);
    if (stored.isEmpty())
        return;
    // QStringList::value gives an empty string past the end, so one stored address fills the first
    // box and blanks the other two.
    for (int n = 0; n < 3; ++n)
        m_email[size_t(n)]->setText(stored.value(n));
}

bool EmailDetailsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slip && event->type() == QEvent::FocusOut)
        validateChargeSlip();
    return QFrame::eventFilter(watched, event);
}
