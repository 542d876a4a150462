/*
 * Cancels the result of a typed request number in the current department. F12 in the number box
 * reveals the details group and fills it from the database, as a check before deleting. Delete
 * does not depend on that lookup: it reads the number box again, asks for authorisation where the
 * settings require it, and runs the cancellation with its audit entry. Database errors are shown
 * in a message box and leave the dialog open; success closes it as accepted, Exit as rejected.
 */
#include "frmCancelResult.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ShownDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *cancelResultBox(QWidget *parent, const char *name, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(readOnly);
    return box;
}
} // namespace

frmCancelResult::frmCancelResult(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCancelResult"));
    setWindowTitle(QStringLiteral("Requestnum Entry"));
    auto *layout = new QVBoxLayout(this);

    auto *key = new QGroupBox(this);
    auto *keyLayout = new QVBoxLayout(key);
    keyLayout->addWidget(new QLabel(QStringLiteral("Press F12 to view details of the RequestNum"), key));
    m_txtRequestNum = cancelResultBox(key, "txtRequestNum", false);
    // Without the filter the box's key presses would never reach eventFilter, and F12 would do
    // nothing.
    m_txtRequestNum->installEventFilter(this);
    keyLayout->addWidget(m_txtRequestNum);
    layout->addWidget(key);

    m_details = new QGroupBox(this);
    m_details->setObjectName(QStringLiteral("fraDetails"));
    auto *form = new QFormLayout(m_details);
    m_txtRefnum = cancelResultBox(m_details, "txtRefnum", true);
    m_txtPatientname = cancelResultBox(m_details, "txtPatientname", true);
    m_txtExam = cancelResultBox(m_details, "txtExam", true);
    m_txtTransdate = cancelResultBox(m_details, "txtTransdate", true);
    form->addRow(QStringLiteral("Ref.Num.:"), m_txtRefnum);
    form->addRow(QStringLiteral("Name:"), m_txtPatientname);
    form->addRow(QStringLiteral("Exam:"), m_txtExam);
    form->addRow(QStringLiteral("Transdate:"), m_txtTransdate);
    m_details->hide();
    layout->addWidget(m_details);

    auto *buttons = new QHBoxLayout;
    auto *cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    auto *cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : { cmdDelete, cmdCancel }) {
        // Push buttons in a QDialog are auto-default, so Enter in the number box could otherwise
        // press Delete.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCancelResult::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCancelResult::cmdCancel_Click);
}

void frmCancelResult::Form_Load()
{
    if (G().gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
}

// The event type is tested before the cast, which is valid only for key events. Returning true
// consumes F12; other keys go on to the box as usual.
bool frmCancelResult::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtRequestNum && event->type() == QEvent::KeyPress
        && txtRequestNum_KeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The group is shown and the dialog resized before the lookup, so it appears even when no request
// is found.
bool frmCancelResult::txtRequestNum_KeyDown(int key)
{
    if (key != Qt::Key_F12)
        return false;
    m_details->show();
    adjustSize();
    LoadRequest();
    return true;
}

// RadError is caught here because this runs inside a key event, and exceptions must not pass
// through Qt's event handling.
void frmCancelResult::LoadRequest()
{
    try {
        const Rows found = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_GetRequest"),
            { m_txtRequestNum->text().trimmed(), G().gRevenueID });
        if (found.isEmpty())
            return;
        m_txtTransdate->setText(Vb::ShownDateTime(found.first(u"TransDate")));
        m_txtExam->setText(found.first(u"Description"));
        m_txtPatientname->setText(found.first(u"PatientName"));
        m_txtRefnum->setText(found.first(u"RefNum"));
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Authorisation is asked for only when gLoginIDRequired is set; a refusal returns before anything
// is written and keeps the dialog open.
void frmCancelResult::cmdDelete_Click()
{
    const Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    // Read once, so the procedure and the audit entry work from the same text: 123 is logged as
    // "CANCEL RESULT (123)".
    const QString typed = m_txtRequestNum->text();
    try {
        // The cancellation and its audit row are one transaction.
        const SqlConnection &c = CurrentConnection();
        // A RadError from either call leaves the lambda and ends in the catch below, whose return
        // skips the success message and accept.
        c.serialised([&] {
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_CancelResult"), { typed.trimmed(), g.gRevenueID });
            ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), g.gSectionForm,
                QStringLiteral("CANCEL RESULT (") + typed + QLatin1Char(')'));
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    Ui::MsgBox(QStringLiteral("Record Successfully Updated. \r\nYou can now enter new results."),
        Ui::Information, QStringLiteral("Notification"));
    accept();
}

void frmCancelResult::cmdCancel_Click()
{
    reject();
}
