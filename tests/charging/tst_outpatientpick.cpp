/*
 * Runs OutPatientPick::Run against a fresh test database, with the patient list replaced by a fake
 * dialog, and checks the outcome, the messages and the header texts handed over. init logs in,
 * switches the department and installs a responder that answers the list from m_pick; a test then
 * shapes the patient's rows through patient() and calls Run. cleanup empties the responder and the
 * search factory before it drops the database, because both are shared by the whole process.
 */
#include "TestDb.h"

#include "Departments.h"
#include "DoctorLookups.h"
#include "Globals.h"
#include "OutPatientPick.h"
#include "PatientChecks.h"
#include "RadioSearchDb.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "Windows.h"
#include "clsRadioSearch.h"

#include <QDialog>
#include <QtTest>

namespace {

// The out-patient list, answered by the test: Valid and the picked registration number.
// Takes what the real list is handed.
class FakePatientList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString ListCaption MEMBER ListCaption)
    Q_PROPERTY(QString CurrentCaption MEMBER CurrentCaption)
    Q_PROPERTY(QString PatientRecord MEMBER PatientRecord)
    Q_PROPERTY(QStringList PatientQuery MEMBER PatientQuery)
public:
    using QDialog::QDialog;
    // The properties write straight into these members, so code that holds a plain QDialog can
    // reach them by name.
    bool Valid = false;
    QString ResultCode;
    QString ListCaption;
    QString CurrentCaption;
    QString PatientRecord;
    QStringList PatientQuery;
};

// The visit the fake list answers with; patient() updates the same visit, and hospital number
// 0000202 as its master row.
const QString Registration = QStringLiteral("O24-0011B");
const QString ClosedBillText
    = QStringLiteral("Cannot post charges because the patient's account has already been "
                     "closed. \nPlease contact BILLING DEPARTMENT for further instructions.");

} // namespace

// Qt Test runs init and cleanup around each data row, so what one row writes to the database does
// not reach the next.
class TestOutPatientPick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closedBill_data();
    void closedBill();
    void civilStatusAndSex_data();
    void civilStatusAndSex();
    void requestingDoctor_data();
    void requestingDoctor();
    void cancelledPick();
    void headerTexts_data();
    void headerTexts();

private:
    // Usable between init and cleanup; outside that span m_db is null.
    const SqlConnection &c() const { return m_db->connection(); }
    // Counts from serverNow() and not from the test machine's own clock. A negative number goes
    // back: isoDay(-1) is yesterday.
    QString isoDay(int daysFromToday) const { return Vb::FormatIso(c().serverNow().addDays(daysFromToday)); }
    // Writes four values in one call, and arguments left empty reset their columns instead of
    // keeping them. A null civil status is stored as NULL but an empty one as empty text; for the
    // billing date and the doctor both become NULL, so a call without a doctor clears DoctorID1.
    void patient(
        const QString &sex, const QString &civil, const QString &billingDate, const QString &doctor = {})
    {
        c().execute(
            QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET Sex = ?, CivilStatus = ? WHERE HospNum = ?"),
            { sex, civil.isNull() ? QVariant() : QVariant(civil), QStringLiteral("0000202") });
        c().execute(
            QStringLiteral(
                "UPDATE PATIENT_DATA.tbOutPatient SET BillingDate = ?, DoctorID1 = ? WHERE IDNum = ?"),
            { billingDate.isEmpty() ? QVariant() : QVariant(billingDate),
                doctor.isEmpty() ? QVariant() : QVariant(doctor), Registration });
    }
    std::unique_ptr<TestDb> m_db;
    // The responder reads this when the list opens, so a test may change it after init has run.
    bool m_pick = true;
};

void TestOutPatientPick::initTestCase()
{
    // Registered under the list's window name, through which the fake takes its place.
    Windows::add<FakePatientList>(QStringLiteral("frmPatientListOPD"));
}

void TestOutPatientPick::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    // Recording starts after the log-in and the department switch, as the tests compare the whole
    // list of messages with an exact one.
    m_db->recordMessages();
    installRadioSearch();
    gSearchFacade().Initialize_Classes();
    m_pick = true;
    Ui::setModalResponder([this](QDialog *d) {
        auto *list = qobject_cast<FakePatientList *>(d);
        // A dialog other than the patient list is rejected at once, so an unexpected window cannot
        // keep the test waiting for input.
        if (!list)
            return int(QDialog::Rejected);
        list->Valid = m_pick;
        list->ResultCode = Registration;
        return int(m_pick ? QDialog::Accepted : QDialog::Rejected);
    });
}

void TestOutPatientPick::cleanup()
{
    // The responder holds a pointer to this object, so it is taken out while the object's database
    // still exists.
    Ui::setModalResponder({});
    RadioSearching::setFactory({});
    gSearchFacade().Initialize_Classes();
    m_db.reset();
}

void TestOutPatientPick::closedBill_data()
{
    QTest::addColumn<int>("billedDaysAgo"); // -1: no billing date
    QTest::addColumn<int>("outcome");
    QTest::newRow("open bill") << -1 << int(OutPatientPick::Outcome::Picked);
    QTest::newRow("billed yesterday") << 1 << int(OutPatientPick::Outcome::Picked);
    // The limit lies between 0 and 1 days: a billing date of today refuses the pick, one of
    // yesterday does not.
    QTest::newRow("billed today") << 0 << int(OutPatientPick::Outcome::ClosedBill);
}

void TestOutPatientPick::closedBill()
{
    QFETCH(int, billedDaysAgo);
    // -1 becomes an empty text, stored as NULL; 0 gives today's date and 1 yesterday's.
    patient(QStringLiteral("F"), QStringLiteral("1"), billedDaysAgo < 0 ? QString() : isoDay(-billedDaysAgo));
    OutPatientHandOver h;
    // A marker for whether Run filled the hand-over: a closed bill leaves it standing, a pick
    // overwrites it with the registration number.
    h.txtOPDNo = QStringLiteral("untouched");
    // QTEST leaves the function on a mismatch, so the branch below starts from an outcome that is
    // already proven.
    QTEST(int(OutPatientPick::Run(h)), "outcome");
    if (h.txtOPDNo == QLatin1String("untouched")) {
        QCOMPARE(m_db->messageTexts(), QStringList { ClosedBillText });
        QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation | Ui::OKOnly));
        QCOMPARE(m_db->messages().at(0).title, QStringLiteral("Closed Bill"));
        return;
    }
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(h.IdNum, Registration);
    QCOMPARE(h.txtOPDNo, Registration);
    QCOMPARE(h.HospNum, QStringLiteral("0000202"));
    QCOMPARE(h.txtHospNo, QStringLiteral("0000202"));
    QCOMPARE(h.txtRoomNo, QStringLiteral("OPD"));
    // The expected name and town are read from the master row, so the checks do not depend on what
    // the test database calls this patient.
    const Rows m
        = c().query(QStringLiteral("SELECT LastName, FirstName, HouseStreet, Barangay, Town, Province "
                                   "FROM PATIENT_DATA.tbMaster WHERE HospNum = '0000202'"));
    QCOMPARE(h.txtSname, m.text(0, u"LastName"));
    QCOMPARE(h.txtFname, m.text(0, u"FirstName"));
    // Holds while both parts have text; headerTexts covers an empty town or province.
    QCOMPARE(h.txtTown, m.text(0, u"Town") + QStringLiteral(", ") + m.text(0, u"Province"));
    // The birth date as the in-patient header and the rest of the program show dates.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(h.txtBirth).hasMatch(),
        qPrintable(h.txtBirth));
    // The patient has no house and barangay: the address leaves no blanks for them.
    QCOMPARE(h.txtAddress,
        (h.txtHouse + QLatin1Char(' ') + h.txtBarangay + QLatin1Char(' ') + h.txtTown).simplified());
    QCOMPARE(h.txtAgeSex, h.txtAge + QStringLiteral("/Female"));
    QCOMPARE(h.txtAccountName, StoredProcs::SearchAccount(Registration));
    QCOMPARE(h.txtPhilhealth, QString());
}

// In these rows "M" gives option 0, while the lower-case m and the empty text give option 1. A
// numeric civil status is used as the option's index, so "2" gives 2; "X" and the empty text fall
// back to 1.
void TestOutPatientPick::civilStatusAndSex_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("civil");
    QTest::addColumn<int>("optSex");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<int>("optCivil");
    QTest::addColumn<QString>("error"); // empty: picked

    QTest::newRow("married man") << "M"
                                 << "2" << 0 << "Male" << 2 << "";
    QTest::newRow("lower-case m is female") << "m"
                                            << "0" << 1 << "Female" << 0 << "";
    QTest::newRow("not a number: single") << "F"
                                          << "X" << 1 << "Female" << 1 << "";
    QTest::newRow("empty: single") << ""
                                   << "" << 1 << "Female" << 1 << "";
    // The columns between the civil status and the error text are not compared in this row, since
    // the error branch returns first.
    QTest::newRow("beyond the options")
        << "F"
        << "7" << 0 << "" << 0
        << "Searcher DLL(FormCodeSearcher.dll) error: Control array element '7' "
           "doesn't exist";
}

void TestOutPatientPick::civilStatusAndSex()
{
    QFETCH(QString, sex);
    QFETCH(QString, civil);
    QFETCH(QString, error);
    patient(sex, civil, QString());
    OutPatientHandOver h;
    const OutPatientPick::Outcome outcome = OutPatientPick::Run(h);
    if (!error.isEmpty()) {
        QCOMPARE(int(outcome), int(OutPatientPick::Outcome::Failed));
        QCOMPARE(m_db->messageTexts(), QStringList { error });
        QCOMPARE(m_db->messages().at(0).style, int(Ui::Critical | Ui::OKCancel));
        QCOMPARE(m_db->messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
        return;
    }
    QCOMPARE(int(outcome), int(OutPatientPick::Outcome::Picked));
    QTEST(h.optSex, "optSex");
    QTEST(h.txtGender, "gender");
    QTEST(h.optCivil, "optCivil");
    // The shown text is looked up by the option, which ties the two together: option 2 must come
    // with entry 2 of the list.
    QCOMPARE(h.txtCivil, OutPatientPick::CivilStatuses.at(h.optCivil));
}

// A doctor in the window wins over the visit's; "0" or an empty box takes the visit's doctor;
// without one the window's text comes back as it was, "0" or empty. With outside doctors the "0"
// stays even though the visit has D0001.
void TestOutPatientPick::requestingDoctor_data()
{
    QTest::addColumn<bool>("outsideDoctors");
    QTest::addColumn<QString>("attending");
    QTest::addColumn<QString>("inWindow");
    QTest::addColumn<QString>("doctorId");

    QTest::newRow("outside doctors: no doctor is a choice") << true << "D0001"
                                                            << "0"
                                                            << "0";
    QTest::newRow("no doctor in the box: the visit's") << false << "D0100"
                                                       << "0"
                                                       << "D0100";
    QTest::newRow("empty box: the visit's") << false << "D0100"
                                            << ""
                                            << "D0100";
    QTest::newRow("a chosen doctor is kept") << false << "D0100"
                                             << "D0101"
                                             << "D0101";
    QTest::newRow("the visit has no doctor") << false << ""
                                             << "0"
                                             << "0";
    QTest::newRow("empty box, the visit has no doctor") << false << ""
                                                        << ""
                                                        << "";
}

void TestOutPatientPick::requestingDoctor()
{
    QFETCH(bool, outsideDoctors);
    QFETCH(QString, attending);
    QFETCH(QString, inWindow);
    QFETCH(QString, doctorId);
    // Written for true and false alike, because this global outlives the database of a single row.
    G().gOutsideDoctors = outsideDoctors;
    patient(QStringLiteral("F"), QStringLiteral("1"), QString(), attending);
    OutPatientHandOver h;
    QCOMPARE(int(OutPatientPick::Run(h, inWindow)), int(OutPatientPick::Outcome::Picked));
    QCOMPARE(h.txtDoctorID, doctorId);
    const bool named = !doctorId.isEmpty() && doctorId != QLatin1String("0");
    QCOMPARE(h.txtDoctor, named ? ModFunc::GetDoctorName(doctorId) : QString());
    // Two empty names would pass the comparison above, so a named doctor must also have a name.
    QVERIFY(!named || !h.txtDoctor.isEmpty());
}

void TestOutPatientPick::cancelledPick()
{
    // The fake list still fills in ResultCode when it is rejected, so the empty IdNum below shows
    // that Run did not take the number from a cancelled list.
    m_pick = false;
    OutPatientHandOver h;
    QCOMPARE(int(OutPatientPick::Run(h)), int(OutPatientPick::Outcome::Cancelled));
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(h.IdNum, QString());
}

// The comma appears when both parts have text; a town of one blank counts as empty. A birth date
// is accepted with or without its time, and a missing one shows as empty text.
void TestOutPatientPick::headerTexts_data()
{
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("shownTown");
    QTest::addColumn<QString>("shownBirth");
    QTest::newRow("town and province") << "ANTIPOLO"
                                       << "RIZAL"
                                       << "1990-11-21 00:00:00"
                                       << "ANTIPOLO, RIZAL"
                                       << "11/21/1990";
    QTest::newRow("no town") << ""
                             << "RIZAL"
                             << "1990-11-21"
                             << "RIZAL"
                             << "11/21/1990";
    QTest::newRow("blank town, no province") << " "
                                             << ""
                                             << ""
                                             << ""
                                             << "";
}

// What the out-patient header shows of the patient's town and birth date: no lone separator,
// the program's one date format.
void TestOutPatientPick::headerTexts()
{
    QFETCH(QString, town);
    QFETCH(QString, province);
    QFETCH(QString, birth);
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET Town = ?, Province = ?, BirthDate = ?, "
                               "HouseStreet = '', Barangay = '' WHERE HospNum = ?"),
        { town, province, birth.isEmpty() ? QVariant() : QVariant(birth), QStringLiteral("0000202") });
    // Leaves the billing date NULL, so the pick is not stopped by a closed bill.
    patient(QStringLiteral("F"), QStringLiteral("1"), QString());
    OutPatientHandOver h;
    QCOMPARE(int(OutPatientPick::Run(h)), int(OutPatientPick::Outcome::Picked));
    QTEST(h.txtTown, "shownTown");
    // House and barangay were emptied above, so the address is the town text alone and can be
    // compared with the same column.
    QTEST(h.txtAddress, "shownTown");
    QTEST(h.txtBirth, "shownBirth");
}

QTEST_MAIN(TestOutPatientPick)
#include "tst_outpatientpick.moc"
