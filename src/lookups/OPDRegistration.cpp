/*
 * Registers an out-patient visit, from the entry rules to the stored row. OpenOPDRegistration
 * replaces the kept component, gives it the connection and search text, and runs initsetup, which
 * shows the window and copies out the visit registered there. The rules in check and the database
 * call in save need no window, and save does not call check itself, so the entries have to be
 * checked first.
 */
#include "OPDRegistration.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "frmOPDRegistration.h"

namespace OPDRegistrationEntry {

// Answers the first failing entry only, in the order tested. A patient on file needs nothing but a
// hospital number. Sex is compared untrimmed and must be a capital M or F.
Refusal check(const Visit &visit, const QDate &today)
{
    if (!visit.newPatient) {
        if (visit.hospNum.trimmed().isEmpty())
            return { QStringLiteral("Please pick the patient from the list, or register a new patient."),
                Entry::Patient };
        return {};
    }
    const NewPatient &p = visit.patient;
    if (p.lastName.trimmed().isEmpty())
        return { QStringLiteral("Please enter the patient's last name."), Entry::LastName };
    if (p.firstName.trimmed().isEmpty())
        return { QStringLiteral("Please enter the patient's first name."), Entry::FirstName };
    if (p.sex != QLatin1String("M") && p.sex != QLatin1String("F"))
        return { QStringLiteral("Please choose the patient's sex."), Entry::Sex };
    const QString birthDate = p.birthDate.trimmed();
    if (birthDate.isEmpty())
        return { QStringLiteral("Please enter the patient's birth date (MM/DD/YYYY)."), Entry::BirthDate };
    // The pattern wants two-digit months and days and a real calendar date: 02/28/1990 passes,
    // 02/30/1990 is refused. A birth date equal to today is accepted.
    const QDate born = QDate::fromString(birthDate, QStringLiteral("MM/dd/yyyy"));
    if (!born.isValid())
        return { QStringLiteral("The birth date \"%1\" is not a date (MM/DD/YYYY).").arg(birthDate),
            Entry::BirthDate };
    if (born > today)
        return { QStringLiteral("The birth date cannot be later than today."), Entry::BirthDate };
    return {};
}

Registered save(const SqlConnection &c, const Visit &visit, const QString &employeeCode)
{
    // For a patient on file the blank record is sent, so details left over in visit.patient never
    // reach the database.
    const NewPatient none;
    const NewPatient &p = visit.newPatient ? visit.patient : none;
    const auto text = [](const QString &value) { return Vb::ToBackQuote(value.trimmed()); };
    // The arguments are matched by position, so their order must stay that of the procedure. An
    // empty first argument goes with a new patient, who has no hospital number yet.
    const Rows rows = c.callProc(QStringLiteral("PATIENT_DATA..spOPD_RegisterVisit"),
        { visit.newPatient ? QString() : visit.hospNum.trimmed(), text(p.lastName), text(p.firstName),
            text(p.middleName), p.sex, p.birthDate.trimmed(), text(p.civilStatus), text(p.telNum),
            text(p.houseStreet), text(p.barangay), text(p.town), text(p.province),
            visit.er ? QStringLiteral("1") : QStringLiteral("0"), employeeCode });
    if (rows.isEmpty())
        throw RadError(QStringLiteral("The registration was not confirmed by the database."));
    return { rows.first(u"IdNum"), rows.first(u"HospNum"), rows.first(u"AdmDate") };
}

} // namespace OPDRegistrationEntry

bool OPDRegistration::initsetup(QWidget *parent)
{
    if (!m_connection || !m_connection->isOpen())
        throw RadError(QStringLiteral("The registration has no open connection."), progId());
    frmOPDRegistration window(*m_connection, parent);
    window.SearchCriteria = SearchCriteria;
    // The employee is settled before the window loads; a UserID of blanks counts as empty.
    window.UserID = UserID.trimmed().isEmpty() ? ActivityLog::ActingEmployee() : UserID.trimmed();
    window.Form_Load();
    Ui::ShowModal(&window);
    if (!window.Valid)
        return false;
    // Written only after a registration: when this method answers false, Registered still holds
    // what it held before.
    Registered = window.registered();
    return true;
}

// Holds null until the first opening. The reference lets OpenOPDRegistration replace the component
// in place, and callers read the registered visit from the same one afterwards.
std::unique_ptr<OPDRegistration> &gOPDRegistration()
{
    static std::unique_ptr<OPDRegistration> component;
    return component;
}

namespace ModFunc {

bool OpenOPDRegistration(const QString &searchText, QWidget *parent, int failureStyle)
{
    auto &component = gOPDRegistration();
    try {
        component = CreateObject<OPDRegistration>();
        if (!component->setInitDLLConnection(&CurrentConnection())) {
            Ui::MsgBox(QStringLiteral("OPDRegistration DLL is not properly installed."));
            return false;
        }
    } catch (const RadError &) {
        Ui::MsgBox(QStringLiteral("OPDRegistration DLL is not properly installed."));
        return false;
    }
    try {
        // An empty UserID makes initsetup fall back to the acting employee.
        component->UserID.clear();
        component->SearchCriteria = searchText;
        return component->initsetup(parent);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), failureStyle);
        return false;
    }
}

} // namespace ModFunc
