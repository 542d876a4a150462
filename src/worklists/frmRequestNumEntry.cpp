/*
 * Withdraws a verified result in two steps, retrieve and then cancel. cmdRetrieve_Click looks the
 * result up, checks who verified it, fills the read-only details and only then remembers the
 * request and enables the cancel button. cmdDelete_Click works from that remembered request, not
 * from the text boxes. keysChanged ties the steps together: an edit of either number, a department
 * switch or a new retrieval forgets the request and disables the button.
 */
#include "frmRequestNumEntry.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "ColorScheme.h"
#include "DepartmentOptions.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserDoctor.h"
#include "clsPatientInfo.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The box is read-only but still an ordinary line edit, so its text can be selected and copied.
// The parent widget owns and deletes it.
QLineEdit *detailBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

// Light yellow while a key box has the focus.
class KeyBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        setStyleSheet(QStringLiteral("background: #FFFFC0;"));
        QLineEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        setStyleSheet(QStringLiteral("background: white;"));
        QLineEdit::focusOutEvent(e);
    }
};

} // namespace

frmRequestNumEntry::frmRequestNumEntry(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequestNumEntry"));
    setWindowTitle(QStringLiteral("Verified Result Cancellation"));
    auto *layout = new QVBoxLayout(this);

    // The position handed to the callback counts from 1; optDepartment_Click turns it into a list
    // index.
    m_departments = DepartmentOptions::make(layout, this, [this](int i) { optDepartment_Click(i); });

    auto *keys = new QHBoxLayout;
    m_txtRequestNum = new KeyBox(this);
    m_txtRequestNum->setObjectName(QStringLiteral("txtRequestNum"));
    m_txtHospNum = new KeyBox(this);
    m_txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    keys->addWidget(new QLabel(QStringLiteral("Accession Number:"), this));
    keys->addWidget(m_txtRequestNum);
    keys->addWidget(new QLabel(QStringLiteral("and / or"), this));
    keys->addWidget(new QLabel(QStringLiteral("Hospital Number:"), this));
    keys->addWidget(m_txtHospNum);
    auto *cmdRetrieve = new QPushButton(QStringLiteral("&Retrieve"), this);
    cmdRetrieve->setObjectName(QStringLiteral("cmdRetrieve"));
    keys->addWidget(cmdRetrieve);
    layout->addLayout(keys);

    auto *details = new QGroupBox(QStringLiteral("Patient Request Details"), this);
    auto *form = new QFormLayout(details);
    m_txtPatientName = detailBox(details, "txtPatientName");
    m_txtAgeSex = detailBox(details, "txtAgeSex");
    m_txtDateVerified = detailBox(details, "txtDateVerified");
    m_txtExam = detailBox(details, "txtExam");
    m_txtRadiologist = detailBox(details, "txtRadiologist");
    form->addRow(QStringLiteral("Patient Name :"), m_txtPatientName);
    form->addRow(QStringLiteral("Age/Sex :"), m_txtAgeSex);
    form->addRow(QStringLiteral("Verified Date :"), m_txtDateVerified);
    form->addRow(QStringLiteral("Exam Name:"), m_txtExam);
    form->addRow(QStringLiteral("Verifier:"), m_txtRadiologist);
    layout->addWidget(details);

    auto *buttons = new QHBoxLayout;
    m_cmdDelete = new QPushButton(QStringLiteral("&Cancel Result"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    auto *cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(m_cmdDelete);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdRetrieve, &QPushButton::clicked, this, &frmRequestNumEntry::cmdRetrieve_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmRequestNumEntry::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRequestNumEntry::cmdCancel_Click);
    // textChanged also fires when code sets the text, so no change to a key, typed or not, leaves
    // an earlier retrieval in force.
    connect(m_txtRequestNum, &QLineEdit::textChanged, this, &frmRequestNumEntry::keysChanged);
    connect(m_txtHospNum, &QLineEdit::textChanged, this, &frmRequestNumEntry::keysChanged);
}

void frmRequestNumEntry::Form_Load()
{
    const Globals &g = G();
    if (g.gColorScheme)
        ColorScheme::paintBackground(this, ColorScheme::stored().back);
    if (g.gUnifiedSections) {
        // Position 0 means that no department was checked, and the switch is then skipped.
        if (const int position = DepartmentOptions::fillAndCheckCurrent(m_departments))
            optDepartment_Click(position);
    }
    m_cmdDelete->setEnabled(false);
}

// Takes a position counted from 1, so 1 stands for m_departments.at(0). When switchTo returns
// false the retrieved request stays valid; after a switch it is dropped, because the lookup
// depends on the section in the globals.
void frmRequestNumEntry::optDepartment_Click(int index)
{
    if (!DepartmentOptions::switchTo(m_departments.at(index - 1)))
        return;
    keysChanged();
}

void frmRequestNumEntry::ClearDetails()
{
    for (QLineEdit *box : { m_txtPatientName, m_txtAgeSex, m_txtDateVerified, m_txtExam, m_txtRadiologist })
        box->clear();
}

// Every path that makes the shown result doubtful comes through here. The detail boxes keep their
// text; the disabled button and the empty request are what block a cancellation.
void frmRequestNumEntry::keysChanged()
{
    m_cmdDelete->setEnabled(false);
    m_retrievedRequest.clear();
    m_retrievedHospNum.clear();
}

void frmRequestNumEntry::cmdRetrieve_Click()
{
    // The old retrieval is dropped first, so each early return or error below leaves the cancel
    // button disabled.
    keysChanged();
    const QString request = m_txtRequestNum->text();
    const QString hospNum = m_txtHospNum->text();
    // Both numbers are required: the accession number finds the result and the hospital number
    // finds the patient. With both empty the focus goes to the accession box.
    if (request.isEmpty() || hospNum.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Please provide Patient request's ACCESSION and HOSPITAL number."),
            Ui::Information, Ui::appTitle());
        (request.isEmpty() ? m_txtRequestNum : m_txtHospNum)->setFocus();
        return;
    }
    try {
        const Rows header = CurrentConnection().callProc(
            QStringLiteral("RADIOLOGY..spRadio_InquiryResult"), { G().gSectionGType, request });
        if (header.isEmpty()) {
            Ui::MsgBox(QStringLiteral("Result not found! (") + hospNum + QLatin1Char('-') + request
                    + QLatin1Char(')'),
                Ui::Critical, Ui::appTitle());
            ClearDetails();
            return;
        }
        QString user;
        StoredProcs::LoadUserDoctor(user);
        const QString verifier = header.first(u"VerifyByID");
        // The check applies to users who have a doctor ID: VerifyByID must equal their own
        // employee ID. For a user without a doctor ID the first condition is false and the
        // retrieval goes on.
        if (!G().gUserDoctorID.isEmpty() && verifier != G().gUserEmployeeID) {
            Ui::MsgBox(QStringLiteral("This result is verified by : ") + verifier + QStringLiteral("\r\n")
                    + QStringLiteral("Unable to continue on cancellation.") + QStringLiteral("\r\n\r\n")
                    + QStringLiteral("Please contact IT department for details."),
                Ui::Critical, Ui::appTitle());
            return;
        }
        m_txtExam->setText(header.first(u"Examination"));
        m_txtRadiologist->setText(header.first(u"Radiologist"));
        // The first 19 characters leave out fractions of a second: "2024-03-05 14:07:09.123" is
        // shown as "03/05/2024 14:07:09". Text that does not parse is shown as it came from the
        // database.
        const QDateTime verified = QDateTime::fromString(
            header.first(u"ResultDate").left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        m_txtDateVerified->setText(verified.isValid()
                ? verified.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))
                : header.first(u"ResultDate"));
        clsPatientInfo patient;
        patient.Search(hospNum);
        m_txtPatientName->setText(patient.FirstName() + QLatin1Char(' ') + patient.LastName());
        m_txtAgeSex->setText(patient.Sex() + QLatin1Char('/') + patient.Age());
        // Set last, after the patient lookup as well, so a RadError from any step above leaves
        // nothing that can be cancelled.
        m_retrievedRequest = request;
        m_retrievedHospNum = hospNum;
        m_cmdDelete->setEnabled(true);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
}

// Asks for confirmation and, where gLoginIDRequired is set, for an administrator's authorisation;
// both must succeed before anything is written. A database error keeps the dialog open with the
// retrieval intact, so the user can try again.
void frmRequestNumEntry::cmdDelete_Click()
{
    // Only the request retrieved and checked above is cancelled.
    if (m_retrievedRequest.isEmpty())
        return;
    const int answer = Ui::MsgBox(QStringLiteral("Proceed on Result Cancellation?"),
        Ui::YesNo | Ui::Question | 256 /* No the default */, Ui::appTitle());
    const Globals &g = G();
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    if (answer != Ui::Yes)
        return;
    const QString request = m_retrievedRequest;
    try {
        const SqlConnection &c = CurrentConnection();
        // The deletion and its activity entry run in one serialised block, the deletion first. A
        // RadError from either one skips the log file line and the success message.
        c.serialised([&] {
            c.callProc(QStringLiteral("radiology..Radio_DeleteWrongResult"), { request, g.gRevenueID });
            ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), g.gSectionForm,
                QStringLiteral("CANCEL RESULT (") + request + QLatin1Char(')'));
        });
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return;
    }
    // Reached only when the block above succeeded. The patient name comes from the details panel
    // filled at retrieval.
    clsFunction::Update_LogFile(g.gLogUserCode,
        QStringLiteral("Cancelled Result with administrator right,") + request + QLatin1Char('-')
            + m_txtPatientName->text() + QStringLiteral("; "));
    Ui::MsgBox(QStringLiteral("Request already updated. You can now enter new result."), Ui::Information,
        QStringLiteral("Update Successful"));
    // Closes the dialog with the Accepted result, while the Close button gives Rejected.
    accept();
}

void frmRequestNumEntry::cmdCancel_Click()
{
    reject();
}
