#include "HospitalDb.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "Vb.h"
#include "procs/Procedures.h"

#include <QtTest>

namespace {

// The 82 values of a settings save: position p carries "v<p>" unless given.
QStringList setupArguments(const QString &revenueId, const QHash<int, QString> &values = {})
{
    QStringList args;
    for (int p = 1; p <= 82; ++p)
        args.append(values.value(p, QStringLiteral("v%1").arg(p)));
    args[0] = QStringLiteral("2");
    args[1] = revenueId;
    args[3] = QString();
    args[4] = QStringLiteral("ADMIN01");
    return args;
}

Rows logInRows(const SqlConnection &c, const QString &employee)
{
    return c.query(
        QStringLiteral("SELECT LogSequence, Remarks, LogInDate, LogOutDate, LogInfo "
                       "FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ? ORDER BY LogSequence"),
        { employee });
}

QString logIn(const SqlConnection &c, const QString &employee, const QString &sequence = {})
{
    const Rows r = c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { sequence, employee, QStringLiteral("LogIn:"), QStringLiteral("3/7/2024 2:05:09 PM"), QString() });
    return r.first(u"LogSequence");
}

} // namespace

class TestProcedures : public QObject
{
    Q_OBJECT

private slots:
    void settingsRowRoundTrip_data();
    void settingsRowRoundTrip();
    void settingsSaveUpdatesTheOneRow();
    void settingsOfUnknownDepartmentIsNoRow();
    void workstationRegistrationRoundTrip();
    void logInSequencesAreMadeByTheDatabase();
    void remarksAndLogOutGoToTheNewestOpenRow();
    void remarksAndLogOutGoToTheNamedRow();
    void auditRowIsWritten();
    void holidayOfToday_data();
    void holidayOfToday();
    void namesAreCaseInsensitiveAndMissingArgumentsEmpty_data();
    void namesAreCaseInsensitiveAndMissingArgumentsEmpty();
    void tooManyArgumentsFail();
    void aNameRegisteredTwiceIsRefused();
    void backgroundImageIsTheFirstRow();
    void displayNames();
    void patientLookups();
    void moneyIsRefusedWhenNoFiniteNumber_data();
    void moneyIsRefusedWhenNoFiniteNumber();
};

void TestProcedures::settingsRowRoundTrip_data()
{
    QTest::addColumn<QString>("fileNoSetup");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("per section") << "1"
                                 << "True";
    QTest::newRow("all sections") << "0"
                                  << "False";
    QTest::newRow("none selected") << ""
                                   << "False";
}

void TestProcedures::settingsRowRoundTrip()
{
    QFETCH(QString, fileNoSetup);
    QFETCH(QString, readBack);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
        setupArguments(QStringLiteral("ZZ"), { { 12, fileNoSetup }, { 14, QStringLiteral("O'Neil") } }));

    const Rows row = c.callProc(
        QStringLiteral("Radiology..Sp_RadioSetup"), { QStringLiteral("1"), QStringLiteral("ZZ") });
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.columns().size(), 80);
    QCOMPARE(row.first(u"RevenueID"), QStringLiteral("ZZ"));
    QCOMPARE(row.first(u"FileNoSetup"), readBack);
    QCOMPARE(row.first(u"FileNoPrefix"), QStringLiteral("O'Neil"));
    QCOMPARE(row.first(u"CashBasis"), QStringLiteral("v3"));
    QCOMPARE(row.first(u"Markup"), QStringLiteral("v6"));
    QCOMPARE(row.first(u"Pacs"), QStringLiteral("v9"));
    QCOMPARE(row.first(u"BeyondRegHrsFrom"), QStringLiteral("v22"));
    QCOMPARE(row.first(u"UnifiedSections"), QStringLiteral("v45"));
    QCOMPARE(row.first(u"SupplyNoPrice"), QStringLiteral("v58"));
    QCOMPARE(row.first(u"ResultEdit"), QStringLiteral("v66"));
    QCOMPARE(row.first(u"VerifyByPassword"), QStringLiteral("v72"));
    QCOMPARE(row.first(u"PACSProvider"), QStringLiteral("v80"));
    QCOMPARE(row.first(u"AllowPrepaidRequest"), QStringLiteral("v82"));
    QVERIFY(row.hasColumn(u"ChargeSlipSetup"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT UpdatedBy FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'ZZ'"))
                 .toString(),
        QStringLiteral("ADMIN01"));
}

void TestProcedures::settingsSaveUpdatesTheOneRow()
{
    TestDb db;
    const SqlConnection c = db.open();
    const QString before = c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
                                { QStringLiteral("1"), QStringLiteral("CT") })
                               .first(u"ColorScheme");
    QCOMPARE(before, QStringLiteral("1"));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET ChargeSlipSetup = 'kept' WHERE RevenueID = 'CT'"));

    c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
        setupArguments(QStringLiteral("CT"), { { 61, QStringLiteral("0") } }));

    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'CT'"))
                 .toInt(),
        1);
    const Rows row = c.callProc(
        QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), QStringLiteral("CT") });
    QCOMPARE(row.first(u"ColorScheme"), QStringLiteral("0"));
    QCOMPARE(row.first(u"Bonzi"), QStringLiteral("v15"));
    QCOMPARE(row.first(u"ChargeSlipSetup"), QStringLiteral("kept"));
    QCOMPARE(
        c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), QStringLiteral("XR") })
            .first(u"ColorScheme"),
        QStringLiteral("1"));
}

void TestProcedures::settingsOfUnknownDepartmentIsNoRow()
{
    TestDb db;
    const SqlConnection c = db.open();
    QCOMPARE(
        c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), QStringLiteral("QQ") })
            .count(),
        0);
    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
                  { QStringLiteral("1"), QStringLiteral("' OR '1'='1") })
                 .count(),
        0);
}

void TestProcedures::workstationRegistrationRoundTrip()
{
    TestDb db;
    const SqlConnection c = db.open();
    const QString access = QStringLiteral("Radiology..Sp_RadioAccess");
    QCOMPARE(c.callProc(access, { QStringLiteral("2"), QStringLiteral("WS-01") }).count(), 0);

    c.callProc(access,
        { QStringLiteral("1"), QStringLiteral("WS-01"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("1") });
    Rows row = c.callProc(access, { QStringLiteral("2"), QStringLiteral("WS-01") });
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.columns(),
        (QStringList {
            QStringLiteral("ResultEntry"), QStringLiteral("Charging"), QStringLiteral("PrevResults") }));
    QCOMPARE(row.text(0, 0) + row.text(0, 1) + row.text(0, 2), QStringLiteral("101"));

    c.callProc(access,
        { QStringLiteral("1"), QStringLiteral("WS-01"), QStringLiteral("0"), QStringLiteral("1"),
            QStringLiteral("0") });
    row = c.callProc(access, { QStringLiteral("2"), QStringLiteral("WS-01") });
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.text(0, 0) + row.text(0, 1) + row.text(0, 2), QStringLiteral("010"));
    QCOMPARE(c.callProc(access, { QStringLiteral("2"), QStringLiteral("WS-02") }).count(), 0);
}

void TestProcedures::logInSequencesAreMadeByTheDatabase()
{
    TestDb db(TestDb::Empty);
    const SqlConnection first = db.open();
    const SqlConnection second = db.open();
    QCOMPARE(first.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin")).toInt(), 0);

    // Both workstations computed the same (empty) sequence from an empty table.
    const QString a = logIn(first, QStringLiteral("CLERK01"));
    const QString b = logIn(second, QStringLiteral("TECH01"));
    const QString c = logIn(first, QStringLiteral("CLERK01"), QStringLiteral("1"));
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
    QVERIFY(a.toInt() < b.toInt() && b.toInt() < c.toInt());

    const Rows rows = logInRows(second, QStringLiteral("CLERK01"));
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(0, u"LogSequence"), a);
    QCOMPARE(rows.text(1, u"LogSequence"), c);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("LogIn:"));
    QCOMPARE(rows.text(0, u"LogInDate"), QStringLiteral("2024-03-07 14:05:09"));
    QVERIFY(rows.isNull(0, u"LogOutDate"));
    QCOMPARE(rows.text(0, u"LogInfo"), QString());
}

void TestProcedures::remarksAndLogOutGoToTheNewestOpenRow()
{
    TestDb db(TestDb::Empty);
    const SqlConnection one = db.open();
    const SqlConnection two = db.open();
    const QString remarks = QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks");
    logIn(one, QStringLiteral("CLERK01"));
    logIn(two, QStringLiteral("CLERK01"));
    logIn(one, QStringLiteral("TECH01"));
    one.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID) VALUES ('RAD01')"));

    one.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("Open User Logs;") });
    two.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral(" Cancel;") });
    one.callProc(remarks, { QStringLiteral("RAD01"), QStringLiteral("Click Save; ") });
    two.callProc(remarks, { QStringLiteral("NOBODY"), QStringLiteral("Lost; ") });

    // The employee's newest open row is the session's: the row an earlier session left open
    // keeps its own trail.
    Rows clerk = logInRows(one, QStringLiteral("CLERK01"));
    QCOMPARE(clerk.text(0, u"Remarks"), QStringLiteral("LogIn:"));
    QCOMPARE(clerk.text(1, u"Remarks"), QStringLiteral("LogIn:Open User Logs; Cancel;"));
    QCOMPARE(logInRows(one, QStringLiteral("TECH01")).text(0, u"Remarks"), QStringLiteral("LogIn:"));
    QCOMPARE(logInRows(one, QStringLiteral("RAD01")).text(0, u"Remarks"), QStringLiteral("Click Save; "));

    one.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("Exit REprogram;") });
    one.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), { QStringLiteral("CLERK01") });

    clerk = logInRows(one, QStringLiteral("CLERK01"));
    QCOMPARE(clerk.text(1, u"Remarks"), QStringLiteral("LogIn:Open User Logs; Cancel;Exit REprogram;"));
    QVERIFY(Vb::ParseIso(clerk.text(1, u"LogOutDate")).isValid());
    QVERIFY(clerk.isNull(0, u"LogOutDate"));
    QVERIFY(logInRows(one, QStringLiteral("TECH01")).isNull(0, u"LogOutDate"));
}

// One account logged in on two workstations: each session names the row its log-in was given,
// and its remarks and log-out go there, never to the other's; a row of another employee, or one
// already closed, is not written.
void TestProcedures::remarksAndLogOutGoToTheNamedRow()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString remarks = QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks");
    const QString logOut = QStringLiteral("Radiology..SP_Radiology_UserLogin_Update");
    const QString first = logIn(c, QStringLiteral("CLERK01"));
    const QString second = logIn(c, QStringLiteral("CLERK01"));
    const QString tech = logIn(c, QStringLiteral("TECH01"));

    c.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("First; "), first });
    c.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("Second; "), second });
    c.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("Not his; "), tech });
    c.callProc(logOut, { QStringLiteral("CLERK01"), first });
    c.callProc(remarks, { QStringLiteral("CLERK01"), QStringLiteral("Closed; "), first });
    c.callProc(logOut, { QStringLiteral("CLERK01"), tech });

    const Rows clerk = logInRows(c, QStringLiteral("CLERK01"));
    QCOMPARE(clerk.text(0, u"Remarks"), QStringLiteral("LogIn:First; "));
    QVERIFY(Vb::ParseIso(clerk.text(0, u"LogOutDate")).isValid());
    QCOMPARE(clerk.text(1, u"Remarks"), QStringLiteral("LogIn:Second; "));
    QVERIFY(clerk.isNull(1, u"LogOutDate"));
    const Rows techRow = logInRows(c, QStringLiteral("TECH01"));
    QCOMPARE(techRow.text(0, u"Remarks"), QStringLiteral("LogIn:"));
    QVERIFY(techRow.isNull(0, u"LogOutDate"));
}

void TestProcedures::auditRowIsWritten()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
        { QStringLiteral("ADMIN01"), QStringLiteral("XRAY"),
            QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:O'Hara") });
    const Rows row = c.query(
        QStringLiteral("SELECT EmployeeID, Form, Activity, LogDate FROM BUILD_FILE.tbBuildUserUpdateLog"));
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.first(u"EmployeeID"), QStringLiteral("ADMIN01"));
    QCOMPARE(row.first(u"Form"), QStringLiteral("XRAY"));
    QCOMPARE(row.first(u"Activity"), QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:O'Hara"));
    QVERIFY(Vb::ParseIso(row.first(u"LogDate")).isValid());
}

void TestProcedures::holidayOfToday_data()
{
    QTest::addColumn<int>("yearsBack");
    QTest::addColumn<int>("daysOff");
    QTest::addColumn<QString>("isFixed");
    QTest::addColumn<bool>("holiday");
    QTest::newRow("fixed, same day of an earlier year") << 7 << 0 << "1" << true;
    QTest::newRow("fixed, another day") << 7 << 1 << "1" << false;
    QTest::newRow("dated today") << 0 << 0 << "0" << true;
    QTest::newRow("dated today, flag null") << 0 << 0 << QString() << true;
    QTest::newRow("dated, same day of an earlier year") << 7 << 0 << "0" << false;
    QTest::newRow("dated yesterday") << 0 << -1 << "0" << false;
}

void TestProcedures::holidayOfToday()
{
    QFETCH(int, yearsBack);
    QFETCH(int, daysOff);
    QFETCH(QString, isFixed);
    QFETCH(bool, holiday);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QDate date = c.serverNow().date().addYears(-yearsBack).addDays(daysOff);
    c.execute(QStringLiteral(
                  "INSERT INTO BUILD_FILE.tbcoHolidays (HolidayDate, HolidayName, isFixed) VALUES (?, ?, ?)"),
        { date.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Founders Day"),
            isFixed.isNull() ? QVariant() : QVariant(isFixed) });

    const Rows rows = c.callProc(QStringLiteral("Radiology..CheckIfHoliday"));
    QCOMPARE(rows.count(), holiday ? 1 : 0);
    if (holiday)
        QCOMPARE(rows.first(u"HolidayName"), QStringLiteral("Founders Day"));
}

void TestProcedures::namesAreCaseInsensitiveAndMissingArgumentsEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as declared") << "Radiology..Sp_RadioAccess";
    QTest::newRow("upper case") << "RADIOLOGY..SP_RADIOACCESS";
    QTest::newRow("dbo form") << "radiology.dbo.sp_radioaccess";
    QTest::newRow("single dot") << "RAdiology.Sp_RadioAccess";
}

void TestProcedures::namesAreCaseInsensitiveAndMissingArgumentsEmpty()
{
    QFETCH(QString, name);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.callProc(name, { QStringLiteral("1"), QStringLiteral("WS-9"), QStringLiteral("1") });
    const Rows row = c.callProc(name, { QStringLiteral("2"), QStringLiteral("WS-9") });
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.first(u"ResultEntry"), QStringLiteral("1"));
    QVERIFY(!row.isNull(0, u"Charging"));
    QCOMPARE(row.first(u"Charging"), QString());
    QCOMPARE(row.first(u"PrevResults"), QString());
}

void TestProcedures::tooManyArgumentsFail()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    QVERIFY_THROWS_EXCEPTION(DbError,
        c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"),
            { QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("C") }));
    QCOMPARE(c.transactionDepth(), 0);
    QVERIFY(ProcRegistry::contains(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip")));
}

void TestProcedures::aNameRegisteredTwiceIsRefused()
{
    HospitalDb::registerProcedures();
    const auto none = [](const SqlConnection &, const QStringList &) { return Rows(); };
    // Spelled as another group might: another case, the owner named.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
        HospitalDb::Procs::add(QStringLiteral("radiology.dbo.SPRADIO_CHECKCSLIP"), 1, none));
    HospitalDb::registerProcedures();
    QVERIFY(ProcRegistry::contains(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip")));
}

void TestProcedures::backgroundImageIsTheFirstRow()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString name = QStringLiteral("Radiology..Radiology_SaveBGImage");
    QCOMPARE(c.callProc(name, { QStringLiteral("1") }).count(), 0);
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\x01", 10);
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES (?, ?)"),
        { QStringLiteral("ADMIN01"), picture });
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadBG (userid, BGImage) VALUES (?, ?)"),
        { QStringLiteral("TECH01"), QByteArray("other") });
    const Rows rows = c.callProc(name, { QStringLiteral("1") });
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.value(0, u"BGImage").toByteArray(), picture);
}

void TestProcedures::displayNames()
{
    TestDb db;
    const SqlConnection c = db.open();
    QCOMPARE(c.callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { QStringLiteral("D0001") })
                 .toString(),
        QStringLiteral("Reyes, Ana M."));
    QVERIFY(c.callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { QStringLiteral("D9999") })
                .isNull());
    QCOMPARE(
        c.callFunction(QStringLiteral("Patient_Data.dbo.fn_GetEmployeeName"), { QStringLiteral("RAD01") })
            .toString(),
        QStringLiteral("Reyes, Ana M."));
    QCOMPARE(
        c.callFunction(QStringLiteral("Patient_Data.dbo.fn_GetEmployeeName"), { QStringLiteral("TECH01") })
            .toString(),
        QStringLiteral("Dela Cruz, Tomas B."));
    c.execute(QStringLiteral(
        "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D0002', 'Lim', 'Jose')"));
    QCOMPARE(c.callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { QStringLiteral("D0002") })
                 .toString(),
        QStringLiteral("Lim, Jose"));
}

void TestProcedures::patientLookups()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QDate today = c.serverNow().date();
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, BirthDate, XRayNum) "
                       "VALUES ('H001', 'Tan', 'Lea', ?, 'X-77')"),
        { today.addYears(-30).addDays(1).toString(QStringLiteral("yyyy-MM-dd")) });
    c.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, PatientClass) VALUES ('OP1', 'H001', 'P')"));
    c.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, PatientClass) VALUES ('IP1', 'H001', 'S')"));
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, RevenueID) VALUES ('C5X', 'XR'), "
                       "('C5X', 'XR'), ('C4S', 'CT'), (NULL, 'CT')"));

    const Rows patient
        = c.callProc(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { QStringLiteral("H001") });
    QCOMPARE(patient.count(), 1);
    QCOMPARE(patient.first(u"Age"), QStringLiteral("29"));
    QCOMPARE(patient.first(u"XRayNum"), QStringLiteral("X-77"));
    QCOMPARE(patient.first(u"NucNum"), QString());
    QCOMPARE(
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { QStringLiteral("H404") }).count(), 0);

    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), { QStringLiteral("OP1") })
                 .first(u"PatientClass"),
        QStringLiteral("P"));
    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), { QStringLiteral("IP1") })
                 .first(u"PatientClass"),
        QStringLiteral("S"));

    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { QStringLiteral("C5X") })
                 .first(u"RefNum"),
        QStringLiteral("C5X"));
    QCOMPARE(
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { QStringLiteral("C6X") }).count(), 0);
}

void TestProcedures::moneyIsRefusedWhenNoFiniteNumber_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("arguments");
    QTest::addColumn<int>("amountAt");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("amount");
    struct Procedure
    {
        const char *name;
        int arguments;
        int amountAt;
        const char *table;
    };
    const Procedure procedures[] = {
        { "RADIOLOGY..spRadio_SaveOutCharge", 37, 4, "RADIOLOGY.tbRadiologyRequests" },
        { "RADIOLOGY..spRadio_SaveOutCharge", 37, 3, "RADIOLOGY.tbRadiologyRequests" },
        { "RADIOLOGY..spRadio_SaveInCharge", 36, 5, "RADIOLOGY.tbRadiologyRequests" },
        { "RADIOLOGY..spRadio_SaveRequestOnly", 22, 6, "RADIOLOGY.tbRadiologyRequests" },
        { "RADIOLOGY..spRadio_DoctorCharge1", 8, 4, "BILLING.tbBillCharges" },
        { "RADIOLOGY..spRadio_DoctorCharge", 7, 4, "BILLING.tbBillCharges" },
        { "RADIOLOGY..spRadio_AssessmentEntry", 30, 6, "BILLING.tbCashAssessment" },
        { "RADIOLOGY..spRadio_AssessmentEntryDoctor", 15, 6, "BILLING.tbCashAssessment" },
        { "BILLING..sp_PARS_SaveCompanyPayment", 10, 3, "BILLING.tbPDAFPayment" },
        { "BILLING..sp_PARS_CancelCompanyPayment", 10, 3, "BILLING.tbPDAFPayment" },
        { "Cardio.dbo.spHrt_SaveRequestItems", 13, 8, "CARDIO.tbHrtRequestItems" },
        { "Cardio.dbo.spHrt_SaveRequestItems", 13, 7, "CARDIO.tbHrtRequestItems" },
        { "RADIOLOGY..Radio_ManualInsertBill", 10, 3, "RADIOLOGY.tbRadManualBill" },
    };
    for (const Procedure &p : procedures) {
        for (const char *amount : { "nan", "inf", "-inf", "1e400", "12,50" })
            QTest::addRow("%s #%d %s", p.name, p.amountAt, amount)
                << p.name << p.arguments << p.amountAt << p.table << amount;
    }
}

// Every procedure that writes a quantity or an amount refuses text that is no finite number,
// with the server's conversion error, and writes nothing.
void TestProcedures::moneyIsRefusedWhenNoFiniteNumber()
{
    QFETCH(QString, procedure);
    QFETCH(int, arguments);
    QFETCH(int, amountAt);
    QFETCH(QString, table);
    QFETCH(QString, amount);
    TestDb db;
    const SqlConnection c = db.open();
    QStringList args(arguments, QStringLiteral("0"));
    args[amountAt] = amount;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    const qlonglong before = c.scalar(count).toLongLong();
    try {
        c.callProc(procedure, args);
        QFAIL("The procedure wrote an amount that is no finite number.");
    } catch (const DbError &e) {
        QCOMPARE(e.description(),
            QStringLiteral("Error converting data type varchar to numeric: '%1'.").arg(amount));
    }
    QCOMPARE(c.scalar(count).toLongLong(), before);
}

QTEST_GUILESS_MAIN(TestProcedures)
#include "tst_procedures.moc"
