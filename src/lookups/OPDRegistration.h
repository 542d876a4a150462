#pragma once

#include "Components.h"

#include <QDate>
#include <QString>
#include <memory>

class QWidget;

// Registering an out-patient visit: of a patient on file, or of a new patient who is written to
// the patient master first. The rules without the window, so that they can be checked alone.
namespace OPDRegistrationEntry {

struct NewPatient
{
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex; // "M" or "F"
    QString birthDate; // month/day/year
    QString civilStatus;
    QString telNum;
    QString houseStreet;
    QString barangay;
    QString town;
    QString province;
};

struct Visit
{
    bool newPatient = false;
    QString hospNum; // the patient on file; unused for a new patient
    NewPatient patient; // a new patient's details
    bool er = false; // an emergency-room visit
};

struct Registered
{
    QString idNum; // the registration number
    QString hospNum;
    QString admDate; // the server's time of the registration, as stored
};

// What refuses the visit: the message naming what is missing or wrong and the entry to mend;
// an empty message when it can be registered. `today` is the server's date (a birth date may
// not be later).
enum class Entry { None, Patient, LastName, FirstName, Sex, BirthDate };
struct Refusal
{
    QString message;
    Entry entry = Entry::None;
};
Refusal check(const Visit &visit, const QDate &today);

// Registers the visit in one transaction (new patient, visit and audit row) and answers its
// numbers. Stored free text keeps apostrophes as back-quotes. Throws RadError, writing nothing,
// when the database refuses it.
Registered save(const SqlConnection &c, const Visit &visit, const QString &employeeCode);

} // namespace OPDRegistrationEntry

// The out-patient registration component, which the patient lists open for a patient missing
// from them. The caller hands it the connection, the employee (empty: the acting employee of
// the program) and what the user searched for, then calls initsetup, which shows the
// registration window; the visit registered there is handed back in Registered.
class OPDRegistration : public Component
{
public:
    OPDRegistration()
        : Component(QStringLiteral("OPDRegistration.InitDLL"))
    {
    }
    // Hands over the program's connection; False when the component cannot use it.
    bool setInitDLLConnection(SqlConnection *connection) { return InitConnection(connection); }
    QString UserID;
    QString SearchCriteria;
    // Shows the registration window; True when a visit was registered. Throws RadError when the
    // window cannot be shown (its list could not be read).
    bool initsetup(QWidget *parent = nullptr);
    OPDRegistrationEntry::Registered Registered;
};

// The component the patient lists keep, replaced at every opening.
std::unique_ptr<OPDRegistration> &gOPDRegistration();

namespace ModFunc {
// Opens the out-patient registration for the search text, as the patient lists' Register does:
// a component that cannot be made or refuses the connection shows "OPDRegistration DLL is not
// properly installed."; a later failure shows its own description with the icon `failureStyle`
// (a Ui::MsgBoxStyle). True when a visit was registered.
bool OpenOPDRegistration(const QString &searchText, QWidget *parent, int failureStyle);
} // namespace ModFunc
