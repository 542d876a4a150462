/*
 * Fills a hospital database with demonstration data and returns the demo users with their
 * passwords in plain text. loadDemoData runs everything inside one transaction: first the
 * sections, settings, rights and holidays, then the loaders of the other demo files, then the
 * people, and last the hospital's own row. The list from sections() is the shared backbone: its
 * order gives the department numbers, and its RevenueIDs tie settings, grants and later rows
 * together. Only hashes of passwords are stored, so the returned list is where the plain ones can
 * still be read.
 */
#include "HospitalDb.h"

#include "DemoAssessment.h"
#include "DemoCharging.h"
#include "DemoDepartmentFiles.h"
#include "DemoExamMaster.h"
#include "DemoFilmsSop.h"
#include "DemoInPatient.h"
#include "DemoLateCharges.h"
#include "DemoLookups.h"
#include "DemoMasterFiles.h"
#include "DemoPatientLists.h"
#include "DemoPatients.h"
#include "DemoScheduling.h"
#include "DemoTemplates.h"
#include "FingerprintReader.h"
#include "Passwords.h"
#include "RadError.h"
#include "Sections.h"
#include "SetupRow.h"
#include "SqlConnection.h"

#include <QHash>

namespace HospitalDb {
namespace {

// One demo employee, as loadUser spreads it over the password, account, rights and doctor tables.
struct DemoPerson
{
    // Written as EmployeeID in the password, account and rights tables, and as userid in the
    // doctor table, so it joins them.
    QString code;
    // Compared as exact text: "radiologist" adds a doctor row in loadUser, and "administrator"
    // makes loadDemoData write the hospital's row.
    QString role;
    QString lastName;
    QString firstName;
    QString middleName;
    QString initial;
    QStringList departments; // RevenueIDs granted
    // ItemIDs from loadRightsList, 1 to 43.
    QList<int> rights;
    // Sets SystemSettings to 1 and RightLetters to AS. It is separate from role, so an
    // administrator needs both.
    bool administrator;
};

// Both ends are included, so range(1, 43) gives 43 numbers; a from above to gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list.append(i);
    return list;
}

// Read from sections() at each call, so a section added there is granted to the people who use
// this without a change here.
QStringList allSections()
{
    QStringList ids;
    for (const Section &s : sections())
        ids.append(s.revenueId);
    return ids;
}

// The four demo users, one for each role. The number lists are rights from loadRightsList: the
// technologist has 4 (result entry) but not 6 (verify results), while the radiologist has both.
QList<DemoPerson> people()
{
    return {
        { QStringLiteral("CLERK01"), QStringLiteral("clerk"), QStringLiteral("Santos"),
            QStringLiteral("Clara"), QStringLiteral("Marquez"), QStringLiteral("CMS"),
            { QStringLiteral("XR"), QStringLiteral("US") },
            { 1, 2, 3, 7, 15, 18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 32, 37, 40, 42 }, false },
        { QStringLiteral("TECH01"), QStringLiteral("technologist"), QStringLiteral("Dela Cruz"),
            QStringLiteral("Tomas"), QStringLiteral("Bautista"), QStringLiteral("TBD"),
            { QStringLiteral("XR"), QStringLiteral("CT"), QStringLiteral("US") },
            { 1, 2, 3, 4, 7, 11, 16, 17, 19, 22, 25, 26, 27, 30, 32, 36, 37, 38 }, false },
        { QStringLiteral("RAD01"), QStringLiteral("radiologist"), QStringLiteral("Reyes"),
            QStringLiteral("Ana"), QStringLiteral("Mendoza"), QStringLiteral("AMR"), allSections(),
            { 4, 6, 9, 10, 13, 14, 22, 30, 35, 36, 38, 39, 41 }, false },
        { QStringLiteral("ADMIN01"), QStringLiteral("administrator"), QStringLiteral("Villanueva"),
            QStringLiteral("Ramon"), QStringLiteral("Castro"), QStringLiteral("RCV"), allSections(),
            range(1, 43), true },
    };
}

// Puts a bar before each item, the first included, so XR and US become "|XR|US". An empty list
// gives an empty string.
QString bars(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += QLatin1Char('|') + item;
    return text;
}

// Turns the numbers into text and leaves the joining to the overload above, so 1, 2 and 3 become
// "|1|2|3".
QString bars(const QList<int> &numbers)
{
    QStringList items;
    for (int n : numbers)
        items.append(QString::number(n));
    return bars(items);
}

// Gives for example "Santos, Clara M.". The three values go in with one arg call, so a percent
// sign in a name is not taken for a placeholder.
QString displayName(const DemoPerson &p)
{
    return QStringLiteral("%1, %2 %3.").arg(p.lastName, p.firstName, p.middleName.left(1));
}

// Inserts one row at each call, so it should be called once per database. It expects a finished
// hash, not the plain password, and stores it in OPDPassword.
void loadInstitution(const SqlConnection &c, const QString &accessPasswordHash)
{
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbHospitalInfo (ClientName, Company, Address1, "
                             "IsAllowWalkInEntry, enableDAVPrintCSlipCashOnRequest, DAVIdleTimeLock, PDAF, "
                             "isDAVUpdateAvail, OPDPassword) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QStringLiteral(""), QStringLiteral("St. Brendan Memorial Hospital"),
            QStringLiteral("27 Harbour View Road, Port Alcina"), QStringLiteral("True"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), accessPasswordHash });
}

// Builds the setup values of one section, keyed by column name. loadSections reads back only the
// names in SetupRow::columns(), so a key that is not in that list would be dropped without notice.
QHash<QString, QString> demoSettings(const Section &s)
{
    QHash<QString, QString> v;
    // Gives each column a value first; the inserts below replace some of these zeros, so this loop
    // has to stay ahead of them.
    for (const QString &column : SetupRow::columns())
        v.insert(column, QStringLiteral("0"));
    for (const char *op : { "Operator", "HMarkUpLimitOperator", "BeyondRegHrsMarkUpOperator",
             "MarkUpOperator", "ERPatientOperator", "HolidayOperator" })
        v.insert(QLatin1String(op), QStringLiteral("+"));
    v.insert(QStringLiteral("CashBasis"), QStringLiteral("2"));
    v.insert(QStringLiteral("company"), QStringLiteral("2"));
    v.insert(QStringLiteral("FileNoSetup"), QStringLiteral("1"));
    v.insert(QStringLiteral("FileNumber"), QStringLiteral("1"));
    // One of the values that differ by section; the reference suffix doubles as the file number
    // prefix.
    v.insert(QStringLiteral("FileNoPrefix"), s.refNumSuffix);
    v.insert(QStringLiteral("BeyondRegHrsFrom"), QStringLiteral("2000-01-01 08:00:00"));
    v.insert(QStringLiteral("BeyondRegHrsTo"), QStringLiteral("2000-01-01 17:00:00"));
    v.insert(QStringLiteral("HMOFileNum"), QStringLiteral("H"));
    v.insert(QStringLiteral("CashFileNum"), QStringLiteral("C"));
    v.insert(QStringLiteral("ParvisaFileNum"), QStringLiteral("P"));
    v.insert(QStringLiteral("ColorScheme"), QStringLiteral("1"));
    v.insert(QStringLiteral("ResultEdit"), QStringLiteral("0"));
    v.insert(QStringLiteral("CancelRequestByStatus"), QStringLiteral("1"));
    v.insert(QStringLiteral("PACSProvider"), QStringLiteral("URL"));
    v.insert(QStringLiteral("ChargeSlipSetup"), QStringLiteral(""));
    return v;
}

// Writes five rows for each section: its revenue entry, radio section, slip counter, revenue code
// and setup. It has to run before the loaders that update or select from tbRadiologyRevenues.
void loadSections(const SqlConnection &c)
{
    // Counts from 1 in the order of sections() and is stored as Gtype, DeptNum and departmentID.
    // deptNum() works out the same number from the same order, so the two must change together.
    int number = 0;
    for (const Section &s : sections()) {
        ++number;
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Form, Gtype, SectionName, "
                      "RefNumSuffix, RequestTableName, resultTableName, HistoryTableName, Active, DeptNum, "
                      "ChargeSlipNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 1)"),
            { s.revenueId, s.form, QString::number(number), s.sectionName, s.refNumSuffix, s.requestTable,
                s.resultTable, s.historyTable, number });
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadioSection (RadioSectionID, RadioSection, departmentID, "
                      "Status) VALUES (?, ?, ?, 'A')"),
            { s.revenueId, s.sectionName, QString::number(number) });
        // Table and column names cannot be bound as parameters, so they are placed in the SQL
        // text; both come from the section list. The counter starts at 1.
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.%1 (%2) VALUES (1)").arg(s.slipTable, s.slipColumn));
        c.execute(
            QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, DepartmentCode, "
                           "RecordStatus, risactive) VALUES (?, ?, ?, 'A', '1')"),
            { s.revenueId, s.sectionName, s.revenueId });

        const QHash<QString, QString> values = demoSettings(s);
        // The two lists grow in step, with RevenueID first in both, so that each value meets its
        // own column.
        QStringList columns { QStringLiteral("RevenueID") };
        QVariantList binds { s.revenueId };
        // Walks the column list and not the hash, because a QHash has no dependable order.
        for (const QString &column : SetupRow::columns()) {
            columns.append(column);
            binds.append(values.value(column));
        }
        // The second list holds one question mark per column name, so three columns would give "?,
        // ?, ?". The statement follows SetupRow::columns() when that list grows or shrinks.
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSetup (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")),
                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            binds);
    }
}

void loadInstallationSettings(const SqlConnection &c)
{
    // The position sets the SettingID: the first name is 1, the last is 26. Unused numbers keep an
    // entry so that the later ones do not shift.
    static const char *const names[] = { "Not used", "E-mail results", "Radiology file numbers",
        "E-mail details button", "Not used", "Manual posting", "PEME filter", "Not used", "Draft history",
        "Queue numbers", "Same department only", "Nurse reason required", "Request print detail",
        "Department charge-slip counter", "Queue number value", "Not used", "E-mail footer", "E-mail sender",
        "Not used", "Exam date required", "E-mail charge required", "Track result ongoing",
        "Patient photo on request form", "Rate G for class G", "Procedure date from monitoring list",
        "Films released button" };
    // The bound must equal the number of names above; a larger one would read past the array.
    for (int id = 1; id <= 26; ++id) {
        // The e-mail footer (17) and sender (18) hold text and start empty; the others start at
        // "0".
        const bool text = id == 17 || id == 18;
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbrissettings (SettingID, SettingName, SettingValue) "
                                 "VALUES (?, ?, ?)"),
            { id, QLatin1String(names[id - 1]), text ? QStringLiteral("") : QStringLiteral("0") });
    }
}

void loadRightsList(const SqlConnection &c)
{
    // The position sets the ItemID that DemoPerson::rights refers to, so "Cash assessment" is 1
    // and "Manual posting" is 43. Inserting an entry in the middle would change the meaning of the
    // rights already listed in people().
    static const char *const descriptions[] = { "Cash assessment", "Out-patient requests",
        "In-patient requests", "Result entry", "Reserved", "Verify results", "Borrow and return films",
        "Reserved", "Census reports", "Radiology reports", "Film master file", "Exam master file",
        "Interpretation templates", "Default radiologist", "Request cancellation", "Film adjustment",
        "Film waste", "Walk-in master file", "Charge slip duplicate", "Slip verification", "Patient ledger",
        "File numbers inquiry", "In-patient census", "User logs", "Pending requests", "Pharmacy requests",
        "CSR requests", "Receivable entry", "Assessment status", "Request status", "Financial reports",
        "Scheduling", "Turn-around time", "Default radiologist setup", "Cancel result", "Past results",
        "Print requests", "Print grid", "Print results", "Prepaid requests", "E-mail results",
        "Discharge clearance", "Manual posting" };
    // Runs over exactly the 43 descriptions; the bound, the array and range(1, 43) in people() go
    // together.
    for (int id = 1; id <= 43; ++id) {
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioUserSettings (ItemID, Description, Status) "
                                 "VALUES (?, ?, 'A')"),
            { id, QLatin1String(descriptions[id - 1]) });
    }
}

// Holidays on the same date each year are stored once, under the year 2000, with isFixed 1. Good
// Friday moves, so it needs a row with its full date for each year and isFixed 0.
void loadHolidays(const SqlConnection &c)
{
    const QList<QStringList> holidays { { QStringLiteral("2000-01-01"), QStringLiteral("New Year Day"),
                                            QStringLiteral("1") },
        { QStringLiteral("2000-05-01"), QStringLiteral("Labour Day"), QStringLiteral("1") },
        { QStringLiteral("2000-12-25"), QStringLiteral("Christmas Day"), QStringLiteral("1") },
        { QStringLiteral("2000-12-30"), QStringLiteral("Rizal Day"), QStringLiteral("1") },
        { QStringLiteral("2025-04-18"), QStringLiteral("Good Friday"), QStringLiteral("0") },
        { QStringLiteral("2026-04-03"), QStringLiteral("Good Friday"), QStringLiteral("0") } };
    for (const QStringList &h : holidays) {
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbcoHolidays (HolidayDate, HolidayName, isFixed) "
                                 "VALUES (?, ?, ?)"),
            { h.at(0), h.at(1), h.at(2) });
    }
}

// Gives the 1-based place of a section in sections(), the number loadSections stored as DeptNum:
// the third section gives 3. An unknown ID gives 0, which no section has.
int deptNum(const QString &revenueId)
{
    for (int i = 0; i < sections().size(); ++i) {
        if (sections().at(i).revenueId == revenueId)
            return i + 1;
    }
    return 0;
}

// Stores one person and returns the login with its plain password. Granted departments must be
// known to sections(), otherwise deptNum() writes 0.
DemoUser loadUser(const SqlConnection &c, const DemoPerson &p, const QString &password, PasswordCost cost)
{
    const QString name = displayName(p);
    // One row per granted department, so CLERK01 gets two, for XR and US. The account and the
    // rights below are one row per person.
    for (const QString &revenueId : p.departments) {
        c.execute(QStringLiteral(
                      "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, "
                      "OriginalDepartment) VALUES (?, ?, ?, ?, ?)"),
            { p.code, p.lastName, p.firstName, p.middleName, deptNum(revenueId) });
    }
    // Only the hash reaches the table; cost is passed on to Passwords::hash.
    c.execute(
        QStringLiteral("INSERT INTO PASSWORD.tbUserAccount (EmployeeID, PasswordHash, EmployeeName, Initial, "
                       "SystemSettings, RightLetters, Active) VALUES (?, ?, ?, ?, ?, ?, '1')"),
        { p.code, Passwords::hash(password, cost), name, p.initial,
            p.administrator ? QStringLiteral("1") : QStringLiteral("0"),
            p.administrator ? QStringLiteral("AS") : QStringLiteral("") });
    // Departments and rights are each packed into one column, such as "|XR|US" for CLERK01.
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights) "
                       "VALUES (?, ?, ?)"),
        { p.code, bars(p.departments), bars(p.rights) });
    // The doctor row points back to the account through userid. DoctorID is a fixed D0001, which
    // fits the single radiologist in people().
    if (p.role == QLatin1String("radiologist")) {
        c.execute(QStringLiteral(
                      "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, userid, Radiologist, Title, LastName, "
                      "FirstName, MiddleName) VALUES ('D0001', ?, 'Y', 'M.D.', ?, ?, ?)"),
            { p.code, p.lastName, p.firstName, p.middleName });
    }
    return { p.code, name, p.role, password };
}

// The radiologist's right index finger (the simulated reader's finger "RAD01/RI") and two program
// access settings.
void loadSecurityDemo(const SqlConnection &c)
{
    // Enrolment takes several touches of the same finger, so one sample is made for each touch,
    // numbered from 1 to SamplesNeeded.
    QList<QByteArray> samples;
    for (int touch = 1; touch <= FingerprintEnrolment::SamplesNeeded; ++touch)
        samples.append(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), touch));
    // Empnum and Finger repeat the two halves of "RAD01/RI"; they must name the same person and
    // finger as the samples.
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbFingerPrint (Empnum, Finger, FingerPrint) VALUES (?, ?, ?)"),
        { QStringLiteral("RAD01"), QStringLiteral("RI"), FingerprintReader::enrol(samples) });
    for (const char *description : { "Turn-around-time targets", "Professional fee status" })
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES (?, 'A')"),
            { QLatin1String(description) });
}

} // namespace

// An empty password asks for a generated one for each person; otherwise they all share the one
// given.
QList<DemoUser> loadDemoData(const SqlConnection &c, const QString &password, PasswordCost cost)
{
    // Covers all the loaders below; the commit comes after the last insert, so the demo data is
    // committed as one unit.
    Transaction t(c);
    // First, because loadDepartmentFileDemo updates the section rows and loadFilmsAndSopDemo
    // selects from them. With no such rows, those statements would change or insert nothing.
    loadSections(c);
    loadInstallationSettings(c);
    loadRightsList(c);
    loadHolidays(c);
    loadSecurityDemo(c);
    loadLookupDemo(c);
    loadPatientDemo(c);
    loadPatientListDemo(c);
    loadTemplateDemo(c);
    loadMasterFileDemo(c);
    loadDepartmentFileDemo(c);
    loadExamMasterDemo(c);
    loadChargingDemo(c);
    loadInPatientDemo(c);
    loadLateChargesDemo(c);
    loadFilmsAndSopDemo(c);
    loadAssessmentDemo(c);
    loadSchedulingDemo(c);
    QList<DemoUser> users;
    // The choice is made inside the loop, so generate() runs anew for each person.
    for (const DemoPerson &p : people())
        users.append(loadUser(c, p, password.isEmpty() ? Passwords::generate() : password, cost));
    // The access-password gate opens with the administrator's password.
    for (const DemoUser &u : users) {
        // people() has one administrator, so one hospital row is written. Its hash is made from
        // the plain password kept in DemoUser.
        if (u.role == QLatin1String("administrator"))
            loadInstitution(c, Passwords::hash(u.password, cost));
    }
    t.commit();
    return users;
}

} // namespace HospitalDb
