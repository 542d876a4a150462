/*
 * Takes down one appointment and saves it through the Appointments functions, as a new one or as a
 * change. The number box decides which: text in it makes Save change that appointment, an empty
 * box makes Save add one. Callers set the public properties before Form_Load, which copies them
 * into the boxes; without a number the entry frame and Save stay disabled until New is pressed.
 * Opening, the buttons and closing are written to the activity log.
 */
#include "frmAppointment.h"

#include "ActivityLog.h"
#include "Appointments.h"
#include "Clock.h"
#include "ColorScheme.h"
#include "Departments.h"
#include "Globals.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "RadError.h"
#include "Ui.h"
#include "Vb.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {
// Two-digit hours on a twelve-hour clock, independent of the workstation's language: 14:05 becomes
// "02:05 PM".
QString appointmentTimeText(const QTime &t)
{
    return QLocale::c().toString(t, QStringLiteral("hh:mm AP"));
}
} // namespace

frmAppointment::frmAppointment(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAppointment"));
    setWindowTitle(QStringLiteral("Appointment"));
    auto *outer = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("New Appointment"));
    m_title->setObjectName(QStringLiteral("Label1"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_title->setFont(f);
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setAutoFillBackground(true);
    (new QHBoxLayout(m_band))->addWidget(m_title);
    outer->addWidget(m_band);

    m_frame = new QGroupBox;
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(m_frame);
    // Each entry gives the address of a member pointer, so the loop below creates the box and
    // stores it in its member in one step. The entries' order is the order of the rows on the
    // form.
    const std::tuple<QLineEdit **, const char *, const char *> rows[]
        = { { &m_txtPatientName, "txtPatientName", "Patient Name" },
              { &m_txtProcedure, "txtProcedure", "Procedure" }, { &m_txtDoctor, "txtDoctor", "Doctor" } };
    int r = 0;
    for (const auto &[member, name, caption] : rows) {
        auto *b = *member = new QLineEdit;
        b->setObjectName(QLatin1String(name));
        PickList::upperCaseTyping(b);
        // Only these three boxes send their key presses through eventFilter(); the time and
        // contact boxes do not.
        b->installEventFilter(this);
        grid->addWidget(new QLabel(QLatin1String(caption)), r, 0);
        grid->addWidget(b, r++, 1, 1, 2);
    }
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    grid->addWidget(new QLabel(QStringLiteral("Date")), r, 0);
    grid->addWidget(m_date, r++, 1);
    m_txtTime = new QLineEdit;
    m_txtTime->setObjectName(QStringLiteral("txtTime"));
    grid->addWidget(new QLabel(QStringLiteral("Time")), r, 0);
    grid->addWidget(m_txtTime, r++, 1);
    m_txtContact = new QLineEdit;
    m_txtContact->setObjectName(QStringLiteral("txtContact"));
    m_txtNo = new QLineEdit;
    m_txtNo->setObjectName(QStringLiteral("txtNo"));
    // The number decides between adding and changing, so the user may see it but not type it.
    m_txtNo->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("Contact No.")), r, 0);
    grid->addWidget(m_txtContact, r, 1);
    grid->addWidget(m_txtNo, r, 2);
    outer->addWidget(m_frame);

    auto *buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("cmdSave"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *fresh = new QPushButton(QStringLiteral("&New"));
    fresh->setObjectName(QStringLiteral("cmdNew"));
    for (QPushButton *b : { m_save, cancel, fresh }) {
        // Without this, Enter in a box could press one of the buttons, as a dialog picks an
        // auto-default button for that key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &frmAppointment::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, &frmAppointment::cmdCancel_Click);
    connect(fresh, &QPushButton::clicked, this, &frmAppointment::cmdNew_Click);
    // Nothing can be typed or saved until New or a handed-over appointment enables both again.
    m_frame->setEnabled(false);
    m_save->setEnabled(false);
}

QLineEdit *frmAppointment::box(const QString &name) const
{
    return controlNamed(
        { m_txtPatientName, m_txtProcedure, m_txtDoctor, m_txtTime, m_txtContact, m_txtNo }, name);
}

bool frmAppointment::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Reporting the key as handled keeps it from also reaching the box and the dialog.
            // Both the main Enter key and the one on the number pad count.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAppointment::Form_Load()
{
    // Lets done() log the closing again when the same window object is opened a second time.
    m_closed = false;
    if (G().gColorScheme) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        ColorScheme::paintBackground(
            m_band, ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand));
        ColorScheme::paintText(m_title, ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther));
    }
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Open New Appointment;"));
    if (PatientNo.isEmpty())
        return;
    // An appointment of the list, to be changed.
    m_txtNo->setText(PatientNo);
    m_txtPatientName->setText(PatientName);
    m_txtProcedure->setText(Procedure);
    m_txtDoctor->setText(Doctor);
    // The list hands over the date as it shows it, so MM/DD/YYYY is tried first and the ISO form
    // next. When neither fits, the date box keeps the day it already has.
    QDate day = Vb::ParseMDY(AppointmentDate);
    if (!day.isValid())
        day = Vb::ParseIso(AppointmentDate).date();
    if (day.isValid())
        m_date->setDate(day);
    m_txtTime->setText(AppointmentTime);
    m_txtContact->setText(ContactNo);
    m_frame->setEnabled(true);
    m_save->setEnabled(true);
}

void frmAppointment::cmdNew_Click()
{
    // One reading of the clock serves both boxes, so day and time belong together even around
    // midnight.
    const QDateTime now = Clock::now();
    m_date->setDate(now.date());
    m_txtTime->setText(appointmentTimeText(now.time()));
    // A new appointment: one shown for a change is left as it was.
    m_txtNo->clear();
    m_frame->setEnabled(true);
    m_save->setEnabled(true);
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Click New; "));
}

// Gathers the boxes, asks for a refusal, saves, and only then logs and clears. A refusal or a
// database error returns early with the boxes untouched, so the user can correct the entry and
// press Save again.
void frmAppointment::cmdSave_Click()
{
    const Globals &g = G();
    // The fields are filled by position and must follow the order in which Appointment declares
    // them.
    const Appointments::Appointment a { m_txtNo->text(), m_txtPatientName->text(), m_txtProcedure->text(),
        m_txtDoctor->text(), Vb::FormatMDY(m_date->date()), m_txtTime->text(), m_txtContact->text() };
    const QString refused = Appointments::refusal(a);
    if (!refused.isEmpty()) {
        Ui::MsgBox(refused, Ui::Critical, Appointments::title());
        return;
    }
    try {
        Appointments::save(CurrentConnection(), a, ActivityLog::ActingEmployee(), g.gRevenueID);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Appointments::title());
        return;
    }
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));
    // Taken from the gathered values, using the same test on the number as Appointments::save, so
    // the message matches the procedure that ran.
    const bool changed = !a.patientNo.trimmed().isEmpty();
    Ui::MsgBox(changed ? Appointments::updatedText() : Appointments::addedText(), Ui::Information,
        Appointments::title());
    // The date and time stay, ready for the next appointment, and the frame stays enabled.
    for (QLineEdit *b : { m_txtPatientName, m_txtProcedure, m_txtDoctor })
        b->clear();
    m_txtContact->clear();
    // After a change the next Save adds a new appointment.
    if (changed)
        m_txtNo->clear();
}

void frmAppointment::cmdCancel_Click()
{
    clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Exit New Appointment; "));
    // Reaches done() with the rejected result, so the closing is logged there as well.
    reject();
}

// Accepting, rejecting and the title bar's close button all end here, which makes it the one place
// to log the closing. The flag limits that to one entry for each Form_Load.
void frmAppointment::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        clsFunction::Update_LogFile(G().gLogUserCode, QStringLiteral("Close New Appointment;"));
    }
    QDialog::done(result);
}
