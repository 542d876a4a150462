/*
 * Tests the lookups that decide what a patient is charged, the ongoing-result mark on a request,
 * and the posting of stock and request lines. A test calls open() for its own database, changes
 * demo rows with SQL, calls the lookup and compares the answer or the stored row. Several lookups
 * take no department and read the current one from shared state, so their outcome depends on the
 * last SwitchDepartment. Warnings are recorded as message-box calls and compared as text. Shared
 * state outlives a test, so init() and cleanup() reset some of it.
 */
#include "Globals.h"
#include "TestDb.h"

#include "Clock.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "ExamLookups.h"
#include "FeeLookups.h"
#include "PatientChecks.h"
#include "SharedFunctions.h"
#include "StockCard.h"

#include <QtTest>

// The shared lookups of the charging windows, on the demo database: exams, patients, fees,
// the ongoing-result mark and stock-card postings.
class TestChargeLookups : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and for a data-driven
    // one around every data row.
    void init();
    void cleanup();
    void examRecord_data();
    void examRecord();
    void unknownExamClearsFixedRate();
    void sectionAndFileNumber();
    void examEquipment_data();
    void examEquipment();
    void packageAndPendingRequests();
    void patientKinds();
    void roomClass_data();
    void roomClass();
    void accounts();
    void oldAccountsWarning_data();
    void oldAccountsWarning();
    void currentChargesWarning();
    void fees_data();
    void fees();
    void itemFlagsAndSpecialRates();
    void ongoingMarkOnTheRequestsOwnTable();
    void inventoryTypeAndReaderRate();
    void stockCardPostings();
    void cardiologyRequestItem();

private:
    // Logs RAD01 in on a fresh demo database with X-ray current.
    void open();
    const SqlConnection &c() const { return m_db->connection(); }
    // A null column and an empty one both come back as an empty string, so callers cannot tell
    // them apart.
    QString scalar(const QString &sql, const QVariantList &binds = {}) const
    {
        return c().scalar(sql, binds).toString();
    }

    // Null until open() runs. c() dereferences it, so open() must come before any SQL in a test;
    // cleanup() destroys it and with it the database.
    std::unique_ptr<TestDb> m_db;
};

// Touches global state only and opens no database; each test does that itself with open(). The
// shared exam is replaced by an empty one because GetExamFixRate leaves its last record there, and
// a leftover would colour the next test.
void TestChargeLookups::init()
{
    Ui::setMsgBoxResponder({});
    Clock::setFixed({});
    G().gCharityCheckEnabled = false;
    ModFunc::SharedExam() = clsLoadExam();
}

// Runs after a failed test too, so a fixed clock or the charity setting cannot reach the next one.
void TestChargeLookups::cleanup()
{
    m_db.reset();
    Clock::setFixed({});
    G().gCharityCheckEnabled = false;
}

// The order matters: gLogUserCode is copied from gCurrentUser, which needs a logged-in user.
// Recording starts last, so the message counts in the tests hold nothing from these steps.
void TestChargeLookups::open()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    G().gLogUserCode = G().gCurrentUser->employeecode();
    m_db->recordMessages();
}

void TestChargeLookups::examRecord_data()
{
    QTest::addColumn<QVariant>("fixRate");
    QTest::addColumn<QVariant>("classification");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("expectedClass");
    QTest::newRow("N is not fixed") << QVariant(QStringLiteral("N")) << QVariant(QStringLiteral("B")) << false
                                    << QStringLiteral("B");
    QTest::newRow("Y is fixed") << QVariant(QStringLiteral("Y")) << QVariant(QStringLiteral("C")) << true
                                << QStringLiteral("C");
    // An invalid QVariant stands for a null column. A missing value counts as fixed, just like Y,
    // and a missing class falls back to A.
    QTest::newRow("null is fixed, null class is A")
        << QVariant() << QVariant() << true << QStringLiteral("A");
}

void TestChargeLookups::examRecord()
{
    QFETCH(QVariant, fixRate);
    QFETCH(QVariant, classification);
    QFETCH(bool, fixed);
    QFETCH(QString, expectedClass);
    open();
    // RateE is set to null to show that a missing rate reads as 0.0. An invalid variant is bound
    // as a null of type QString, so the column receives a typed null.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = ?, Classification = ?, "
                       "SectionID = 'H', RateE = NULL, ReportGroup = 'G1', ReportGroupName = 'PLAIN FILMS' "
                       "WHERE ItemID = 'XR-CHEST-PA'"),
        { fixRate.isValid() ? fixRate : QVariant(QMetaType::fromType<QString>()),
            classification.isValid() ? classification : QVariant(QMetaType::fromType<QString>()) });

    clsLoadExam exam;
    exam.LoadExam(QStringLiteral("XR-CHEST-PA"));
    QVERIFY(exam.Found);
    QCOMPARE(exam.ExamID, QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(exam.Exam, QStringLiteral("CHEST PA"));
    QCOMPARE(exam.SectionID, QStringLiteral("H"));
    QCOMPARE(exam.RateA, 350.0);
    QCOMPARE(exam.RateE, 0.0);
    QCOMPARE(exam.Classification, expectedClass);
    QCOMPARE(exam.ReportGroupName, QStringLiteral("PLAIN FILMS"));
    QCOMPARE(exam.FixRate(), fixed);
    QCOMPARE(ModFunc::GetExamFixRate(QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR")), fixed);
}

void TestChargeLookups::unknownExamClearsFixedRate()
{
    open();
    // The demo row starts as not fixed. The next lookup then leaves a fixed exam in the shared
    // record, so a miss that kept the old flag would show up as true.
    QCOMPARE(ModFunc::GetExamFixRate(QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR")), false);
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y' WHERE ItemID = 'XR-SKULL-AP'"));
    QVERIFY(ModFunc::GetExamFixRate(QStringLiteral("XR-SKULL-AP"), QStringLiteral("XR")));

    // A CT exam is not in the current (X-ray) department: not found, and not charged at the
    // previous exam's fixed rate.
    QVERIFY(!ModFunc::GetExamFixRate(QStringLiteral("CT-BRAIN-PL"), QStringLiteral("CT")));
    const clsLoadExam &shared = ModFunc::SharedExam();
    QVERIFY(!shared.Found);
    // After a miss the ID still belongs to the exam before it, so Found has to be read before the
    // other fields of the shared record are used.
    QCOMPARE(shared.ExamID, QStringLiteral("XR-SKULL-AP"));
    QVERIFY(!shared.FixRate());
}

void TestChargeLookups::sectionAndFileNumber()
{
    open();
    c().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbBillExamListing SET SectionID = 'H' WHERE ItemID = 'XR-CHEST-PA'"));
    c().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbBillExamListing SET SectionID = 'h' WHERE ItemID = 'XR-SKULL-AP'"));
    // The comparison is case-sensitive: H counts and h does not.
    QVERIFY(ModFunc::CheckSectionID(QStringLiteral("XR-CHEST-PA")));
    QVERIFY(!ModFunc::CheckSectionID(QStringLiteral("XR-SKULL-AP")));
    QVERIFY(!ModFunc::CheckSectionID(QStringLiteral("CT-BRAIN-PL")));
    QVERIFY(!ModFunc::CheckSectionID(QStringLiteral("NO-SUCH")));

    QCOMPARE(ModFunc::SearchFileNumber(QStringLiteral("0000101")), QStringLiteral("X-101"));
    QCOMPARE(ModFunc::SearchFileNumber(QStringLiteral("9999999")), QString());
    // The current department decides, not the caller's line: the patient has no CT number.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QCOMPARE(ModFunc::SearchFileNumber(QStringLiteral("0000101")), QString());
}

// Expected table for each department code. RI and MR share one table, and a code without a table
// of its own, such as XM, falls back to the template master. Matching is exact, so mr takes that
// fallback and not the table of MR.
void TestChargeLookups::examEquipment_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("table");
    QTest::newRow("US") << "US"
                        << "tbULInterpretation";
    QTest::newRow("XR") << "XR"
                        << "tbXRInterpretation";
    QTest::newRow("CT") << "CT"
                        << "tbCTInterpretation";
    QTest::newRow("RI") << "RI"
                        << "tbMRIInterpretation";
    QTest::newRow("MR") << "MR"
                        << "tbMRIInterpretation";
    QTest::newRow("MG") << "MG"
                        << "tbMMInterpretation";
    QTest::newRow("O1") << "O1"
                        << "tbOBInterpretation";
    QTest::newRow("NU") << "NU"
                        << "tbNUInterpretation";
    QTest::newRow("XM reads the template master") << "XM"
                                                  << "tbInterpretationTempMaster";
    QTest::newRow("lower-case mr is not matched") << "mr"
                                                  << "tbInterpretationTempMaster";
}

void TestChargeLookups::examEquipment()
{
    QFETCH(QString, department);
    QFETCH(QString, table);
    open();
    // Every table gets the same code, I-1, with its own name as the equipment, so the value
    // returned names the table that was read. For CT the answer must be tbCTInterpretation. Table
    // names cannot be bound as parameters, so arg() puts them into the text.
    for (const QString &t : { QStringLiteral("tbULInterpretation"), QStringLiteral("tbXRInterpretation"),
             QStringLiteral("tbCTInterpretation"), QStringLiteral("tbMRIInterpretation"),
             QStringLiteral("tbMMInterpretation"), QStringLiteral("tbOBInterpretation"),
             QStringLiteral("tbNUInterpretation"), QStringLiteral("tbInterpretationTempMaster") })
        c().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.%1 (code, equipment) VALUES ('I-1', ?)").arg(t), { t });
    QCOMPARE(ModFunc::GetExamEquipment(QStringLiteral("I-1"), department), table);
    QCOMPARE(ModFunc::GetExamEquipment(QStringLiteral("I-2"), department), QString());
}

void TestChargeLookups::packageAndPendingRequests()
{
    open();
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoExecutivePackage (PackageID, Package) "
                               "VALUES ('EX1', 'EXECUTIVE CHECK-UP A')"));
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatient SET PackageID = 'EX1' WHERE IDNum = '240001'"));
    QCOMPARE(ModFunc::GetExecutivePackage(QStringLiteral("240001")), QStringLiteral("EXECUTIVE CHECK-UP A"));
    QCOMPARE(ModFunc::GetExecutivePackage(QStringLiteral("240002")), QString());

    // The requests are added one at a time and earlier ones stay, so each check isolates one
    // reason. A CT request does not count while X-ray is current, an X-ray request with status C
    // does not count either, and the X-ray request with a null status finally does. A plain SQL
    // comparison with that null would be neither true nor false and could miss the last row.
    QVERIFY(!ModFunc::LoadPendingRequestPatient(QStringLiteral("240001")));
    c().execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, HospNum, RevenueID, ItemID, Status) "
        "VALUES ('240001', '0000101', 'CT', 'CT-BRAIN-PL', '')"));
    QVERIFY(!ModFunc::LoadPendingRequestPatient(QStringLiteral("240001")));
    c().execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, HospNum, RevenueID, ItemID, Status) "
        "VALUES ('240001', '0000101', 'XR', 'XR-CHEST-PA', 'C')"));
    QVERIFY(!ModFunc::LoadPendingRequestPatient(QStringLiteral("240001")));
    c().execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, HospNum, RevenueID, ItemID, Status) "
        "VALUES ('240001', '0000101', 'XR', 'XR-SKULL-AP', NULL)"));
    QVERIFY(ModFunc::LoadPendingRequestPatient(QStringLiteral("240001")));
}

void TestChargeLookups::patientKinds()
{
    open();
    // One account per kind of patient: P must count as HMO by class and S must not. 240002 gets no
    // row here, to show the answers without an HMO class.
    c().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, HMOClass) VALUES ('240001', 'P'), "
                       "('O24-0001B', 'S')"));
    QCOMPARE(StoredProcs::CheckIfHMO(QStringLiteral("  240001 ")), QStringLiteral("P"));
    QCOMPARE(StoredProcs::CheckIfHMO(QStringLiteral("240002")), QString());
    QVERIFY(StoredProcs::IsHMOByClass(QStringLiteral(" 240001")));
    QVERIFY(!StoredProcs::IsHMOByClass(QStringLiteral("O24-0001B")));
    QVERIFY(!StoredProcs::IsHMOByClass(QStringLiteral("240002")));

    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET Parvisa = '1' WHERE IDNum = 'O24-0001B'"));
    // The row already qualifies, but with gCharityCheckEnabled off the answer stays false; the
    // same patient turns true once the setting is on.
    QVERIFY(!StoredProcs::IsCharityPatient(QStringLiteral("O24-0001B")));
    G().gCharityCheckEnabled = true;
    QVERIFY(StoredProcs::IsCharityPatient(QStringLiteral("O24-0001B ")));
    QVERIFY(!StoredProcs::IsCharityPatient(QStringLiteral("240001")));

    QVERIFY(StoredProcs::IsERPatient(QStringLiteral("O24-0001B")));
    QVERIFY(!StoredProcs::IsERPatient(QStringLiteral("240001")));
    // The function answers null for a number nobody has: counted as an emergency patient.
    QVERIFY(StoredProcs::IsERPatient(QStringLiteral("NOBODY")));

    QCOMPARE(ModFunc::GetPatientClass(QStringLiteral(" 240002 ")), QStringLiteral("S"));
    QCOMPARE(ModFunc::GetPatientClass(QStringLiteral("NOBODY")), QString());

    // True is the default: it holds for this patient before the update and for a number nobody
    // has. Storing rate type A turns it false.
    QVERIFY(ModFunc::GetOPDRateType(QStringLiteral("O24-0001B")));
    QVERIFY(ModFunc::GetOPDRateType(QStringLiteral("NOBODY")));
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET RateType = 'A' WHERE IDNum = 'O24-0001B'"));
    QVERIFY(!ModFunc::GetOPDRateType(QStringLiteral("O24-0001B")));

    QVERIFY(!modCDF::CheckCompany(QStringLiteral("O24-0001B")));
    c().execute(QStringLiteral(
        "UPDATE PATIENT_DATA.tbPatientAccount SET FundCompany = 'PCSO' WHERE IDNum = 'O24-0001B'"));
    QVERIFY(modCDF::CheckCompany(QStringLiteral("O24-0001B")));
}

void TestChargeLookups::roomClass_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("rateGForICU");
    QTest::addColumn<QString>("roomClass");
    QTest::newRow("ward, setting off") << "240001" << false << "A";
    QTest::newRow("ward, setting on") << " 240001 " << true << "A";
    QTest::newRow("ICU, setting off") << "240002" << false << "E";
    // The setting changes the ICU patient alone, from E to G. The ward patient keeps A either way,
    // and blanks around the number are ignored.
    QTest::newRow("ICU, setting on") << "240002" << true << "G";
    QTest::newRow("no admission") << "999999" << true << "";
}

void TestChargeLookups::roomClass()
{
    QFETCH(QString, idNum);
    QFETCH(bool, rateGForICU);
    QFETCH(QString, roomClass);
    open();
    // init() leaves this setting alone, so each data row writes its own value, after open() has
    // logged in and switched department.
    G().gRateGForClassG = rateGForICU;
    QCOMPARE(ModFunc::GetRoomClass(idNum), roomClass);
}

void TestChargeLookups::accounts()
{
    open();
    // One account with both parts and one row with both null. The null row must give an empty
    // string and not a bare separator, the same as a patient without a row.
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum, Company) "
                               "VALUES ('240001', 'AC-77', 'MAXICARE'), ('240002', NULL, NULL)"));
    QCOMPARE(StoredProcs::SearchAccount(QStringLiteral("240001")), QStringLiteral("AC-77 - MAXICARE"));
    QCOMPARE(StoredProcs::SearchAccountNum(QStringLiteral("240001")), QStringLiteral("AC-77"));
    QCOMPARE(StoredProcs::SearchAccountCompany(QStringLiteral("240001")), QStringLiteral("MAXICARE"));
    QCOMPARE(StoredProcs::SearchAccount(QStringLiteral("240002")), QString());
    QCOMPARE(StoredProcs::SearchAccountNum(QStringLiteral("240002")), QString());
    QCOMPARE(StoredProcs::SearchAccount(QStringLiteral("NOBODY")), QString());
    QCOMPARE(StoredProcs::GetAccountStub(QStringLiteral("240001")), QString());
    QCOMPARE(StoredProcs::GetAccountStub2(QStringLiteral("240001")), QString());
}

// The insert column holds one VALUES tuple, added to the statement as text; when it is empty, no
// account row is written.
void TestChargeLookups::oldAccountsWarning_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no old account") << QString() << QStringList();
    QTest::newRow("settled") << "('240001', 0)" << QStringList();
    QTest::newRow("null amount") << "('240001', NULL)" << QStringList();
    // The amount is shown as stored, 1500.5, without padding to two decimals.
    QTest::newRow("unpaid") << "('240001', 1500.5)"
                            << QStringList { QStringLiteral("The patient has unpaid bill of 1500.5") };
}

void TestChargeLookups::oldAccountsWarning()
{
    QFETCH(QString, insert);
    QFETCH(QStringList, messages);
    open();
    if (!insert.isEmpty())
        c().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, OldBalance) VALUES ") + insert);
    ModFunc::WarnOldAccounts(QStringLiteral("240001"));
    QCOMPARE(m_db->messageTexts(), messages);
    for (const Ui::MsgBoxCall &m : m_db->messages()) {
        QCOMPARE(m.title, QStringLiteral("Message"));
        QCOMPARE(m.icon(), int(Ui::Information));
    }
}

void TestChargeLookups::currentChargesWarning()
{
    open();
    // Adds an X-ray request for the same patient; only the item, time and status vary. Rows stay
    // in place, so later checks also see the earlier ones.
    const auto request = [this](const QString &item, const QString &date, const QString &status) {
        c().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, HospNum, RevenueID, ItemID, "
                           "TransDate, Status) VALUES ('240001', '0000101', 'XR', ?, ?, ?)"),
            { item, date, status });
    };
    StoredProcs::WarnCurrentCharges(QStringLiteral("240001"), QStringLiteral("XR"),
        QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"));
    QVERIFY(m_db->messages().isEmpty());

    request(QStringLiteral("XR-CHEST-PA"), QStringLiteral("2026-12-01 09:30:00"), QStringLiteral("C"));
    StoredProcs::WarnCurrentCharges(QStringLiteral("240001"), QStringLiteral("XR"),
        QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"));
    QVERIFY(m_db->messages().isEmpty());

    // The request with status C gave no warning; this later one with an empty status does. The
    // text takes its date from this row: 2026-12-02 10:15:00 becomes 12/02/2026 10:15 AM.
    request(QStringLiteral("XR-CHEST-PA"), QStringLiteral("2026-12-02 10:15:00"), QString());
    StoredProcs::WarnCurrentCharges(QStringLiteral("240001"), QStringLiteral("XR"),
        QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"));
    QCOMPARE(m_db->messageTexts(),
        QStringList { QStringLiteral(
            "Patient was already charged with (XR-CHEST-PA) CHEST PA at 12/02/2026 10:15 AM") });
    QCOMPARE(m_db->messages().first().title, QStringLiteral("WARNING!"));

    // The latest charge has no price: no warning, whatever earlier rows say.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET RateA = 0 WHERE ItemID = 'XR-SKULL-AP'"));
    request(QStringLiteral("XR-SKULL-AP"), QStringLiteral("2026-12-03 08:00:00"), QString());
    StoredProcs::WarnCurrentCharges(QStringLiteral("240001"), QStringLiteral("XR"),
        QStringLiteral("XR-SKULL-AP"), QStringLiteral("SKULL AP/LAT"));
    // Messages pile up over the test, so a count still at 1 means that the last call added none.
    QCOMPARE(m_db->messages().size(), 1);
}

// The fee expected for a lookup, a rate letter and the HMO flag, matched to the amounts that
// fees() stores. A letter without a column of its own reads column A, and which letters have one
// differs by lookup: G has its own reader fee and HMO rate, but reads A for the professional fee.
void TestChargeLookups::fees_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("hmo");
    QTest::addColumn<double>("fee");
    QTest::newRow("reader C") << "reader"
                              << "C" << false << 150.0;
    QTest::newRow("reader C, HMO") << "reader"
                                   << "C" << true << 120.0;
    QTest::newRow("reader G") << "reader"
                              << "G" << false << 77.25;
    QTest::newRow("reader H reads A") << "reader"
                                      << "H" << false << 70.0;
    QTest::newRow("reader H, HMO reads HMO A") << "reader"
                                               << "H" << true << 60.0;
    // Letters are compared by case, so c misses the 150 of ReaderFeeC and gets the 70 of
    // ReaderFeeA.
    QTest::newRow("reader lower c reads A") << "reader"
                                            << "c" << false << 70.0;
    // A null fee in a known column is 0.0; it does not fall back to the 70 of column A.
    QTest::newRow("reader D null") << "reader"
                                   << "D" << false << 0.0;
    // Four decimals must survive, so a fee rounded to 99.12 would fail.
    QTest::newRow("professional E") << "prof"
                                    << "E" << false << 99.1234;
    QTest::newRow("professional F reads A") << "prof"
                                            << "F" << false << 84.0;
    QTest::newRow("professional G reads A") << "prof"
                                            << "G" << false << 84.0;
    QTest::newRow("HMO rate F") << "hmo"
                                << "F" << false << 330.0;
    QTest::newRow("HMO rate G") << "hmo"
                                << "G" << false << 340.0;
    QTest::newRow("HMO rate Z reads A") << "hmo"
                                        << "Z" << false << 280.0;
}

void TestChargeLookups::fees()
{
    QFETCH(QString, lookup);
    QFETCH(QString, letter);
    QFETCH(bool, hmo);
    QFETCH(double, fee);
    open();
    // Each column that is filled gets a different amount, so the fee returned tells which column
    // was read.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET ReaderFeeA = 70, ReaderFeeC = 150, "
                       "ReaderFeeD = NULL, ReaderFeeG = 77.25, HMOReaderFeeA = 60, HMOReaderFeeC = 120, "
                       "ProfFeeA = 84, ProfFeeE = 99.1234, HMORateA = 280, HMORateF = 330, HMORateG = 340 "
                       "WHERE ItemID = 'XR-CHEST-PA'"));
    // The same item in another department is not read.
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, ReaderFeeA, ProfFeeA, "
                       "HMORateA) VALUES ('CT', 'CT-ONLY', 500, 500, 500)"));
    // Maps the lookup name of the data row to its function; the HMO flag matters to the reader fee
    // alone, and any other name means the HMO rate.
    const auto read = [&](const QString &item) {
        if (lookup == QLatin1String("reader"))
            return ModFunc::GetReaderFee(item, letter, hmo, false);
        if (lookup == QLatin1String("prof"))
            return ModFunc::GetProfFee(item, letter);
        return ModFunc::GetHMORate(item, letter);
    };
    QCOMPARE(read(QStringLiteral("XR-CHEST-PA")), fee);
    // X-ray is current, so the 500 stored under CT is out of reach and the result is 0.0, not an
    // error.
    QCOMPARE(read(QStringLiteral("CT-ONLY")), 0.0);
}

void TestChargeLookups::itemFlagsAndSpecialRates()
{
    open();
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET isFreeItem = NULL, ChargeCount = NULL, "
                       "isEmailCharge = NULL WHERE ItemID = 'XR-CHEST-PA'"));
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET isFreeItem = '1', ChargeCount = 4, "
                               "isEmailCharge = '1' WHERE ItemID = 'CT-BRAIN-PL'"));
    QVERIFY(!StoredProcs::IsFreeItem(QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA")));
    QCOMPARE(StoredProcs::GetChargeCount(QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA")), qint16(0));
    QVERIFY(!StoredProcs::IsEmailCharge(QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA")));
    // The flags read the department given, not the current one.
    QVERIFY(StoredProcs::IsFreeItem(QStringLiteral("CT"), QStringLiteral("CT-BRAIN-PL")));
    QCOMPARE(StoredProcs::GetChargeCount(QStringLiteral("CT"), QStringLiteral("CT-BRAIN-PL")), qint16(4));
    QVERIFY(StoredProcs::IsEmailCharge(QStringLiteral("CT"), QStringLiteral("CT-BRAIN-PL")));
    // Department and item must match as a pair: the CT item is flagged free, yet under XR the
    // answer is false.
    QVERIFY(!StoredProcs::IsFreeItem(QStringLiteral("XR"), QStringLiteral("CT-BRAIN-PL")));

    c().execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, SpecialHMO) VALUES ('240001', 'SH1'), "
        "('240002', NULL)"));
    // The second rate, 90, is filed under CT. With X-ray current it must not be used, so the
    // lookup for that item gives 0.0, while the X-ray rate of 275.5 is found.
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSpecialHMORates (SpecialHMO, RevenueID, ItemID, Rate) "
                       "VALUES ('SH1', 'XR', 'XR-CHEST-PA', 275.5), ('SH1', 'CT', 'XR-SKULL-AP', 90)"));
    QCOMPARE(StoredProcs::IsSpecialHMO(QStringLiteral(" 240001 ")), QStringLiteral("SH1"));
    QCOMPARE(StoredProcs::IsSpecialHMO(QStringLiteral("240002")), QString());
    QCOMPARE(StoredProcs::IsSpecialHMO(QStringLiteral("NOBODY")), QString());
    QCOMPARE(StoredProcs::GetSpecialHMORate(QStringLiteral("XR-CHEST-PA"), QStringLiteral("SH1")), 275.5);
    QCOMPARE(StoredProcs::GetSpecialHMORate(QStringLiteral("XR-SKULL-AP"), QStringLiteral("SH1")), 0.0);
}

void TestChargeLookups::ongoingMarkOnTheRequestsOwnTable()
{
    open();
    // Both department tables hold request 41 of the same patient, so the number alone does not
    // identify the request. A mark written to the wrong table would show in the other one.
    for (const QString &table : { QStringLiteral("tbXRRequest"), QStringLiteral("tbCTRequest") })
        c().execute(QStringLiteral("INSERT INTO RADIOLOGY.%1 (RequestNum, HospNum, isResultOngoing) "
                                   "VALUES (41, '0000101', NULL)")
                        .arg(table));
    clsFunction f;
    const QString me = G().gLogUserCode;
    // An empty code would clear the mark instead of setting it, and the comparisons below would
    // then prove nothing.
    QVERIFY(!me.isEmpty());
    QCOMPARE(f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), me),
        QStringLiteral("N"));

    // The monitoring list marks a CT request while X-ray is current.
    f.UpdateRequestAsOngoingResult(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), me);
    // The table comes from the department passed in: the CT row carries the mark, the X-ray row
    // has none, and the current department is still XR afterwards.
    QCOMPARE(
        scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbCTRequest WHERE RequestNum = 41")),
        me);
    QCOMPARE(
        scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbXRRequest WHERE RequestNum = 41")),
        QString());
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QCOMPARE(
        f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), me), me);
    QCOMPARE(f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("XR"), me),
        QStringLiteral("N"));
    // The code comes back only when the given user holds the mark. TECH01 gets N although another
    // user's mark is in place, so N does not mean that the request is unmarked.
    QCOMPARE(f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"),
                 QStringLiteral("TECH01")),
        QStringLiteral("N"));

    // Another user's code, or empty text, clears the mark.
    f.UpdateRequestAsOngoingResult(
        QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), QStringLiteral("TECH01"));
    QCOMPARE(
        scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbCTRequest WHERE RequestNum = 41")),
        QString());
    QCOMPARE(f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), me),
        QStringLiteral("N"));
    // Marks the X-ray row first, so the empty text that follows has something to clear.
    f.UpdateRequestAsOngoingResult(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("XR"), me);
    f.UpdateRequestAsOngoingResult(
        QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("XR"), QString());
    QCOMPARE(
        scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbXRRequest WHERE RequestNum = 41")),
        QString());

    // A department whose table name is not a plain name never reaches SQL.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET RequestTableName = 'tbCTRequest; DROP' "
                       "WHERE RevenueID = 'CT'"));
    // The table name becomes part of the SQL text and cannot be bound, so a name with a semicolon
    // and a blank raises RadError before a statement is built from it.
    QVERIFY_THROWS_EXCEPTION(RadError,
        f.UpdateRequestAsOngoingResult(
            QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("CT"), me));
    // An unknown department code raises the same error instead of answering N.
    QVERIFY_THROWS_EXCEPTION(RadError,
        f.isRequestOngoing(QStringLiteral("41"), QStringLiteral("0000101"), QStringLiteral("ZZ"), me));
}

void TestChargeLookups::inventoryTypeAndReaderRate()
{
    open();
    c().execute(
        QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, InventoryType) VALUES ('L1', 'CS'), "
                       "('L2', NULL)"));
    clsFunction f;
    QCOMPARE(f.Get_InventoryType(QStringLiteral(" L1 ")), QStringLiteral("CS"));
    QCOMPARE(f.Get_InventoryType(QStringLiteral("L2")), QString());
    QCOMPARE(f.Get_InventoryType(QStringLiteral("L9")), QString());

    // Rates for one HS exam: C reads its own 55.5, D is null and gives 0.0, and F falls back to
    // the 40 of ProfFeeA. An unknown exam gives 0.0, and so does HS1 when asked for under XR.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE.TBCOHSEXAM (HSEXAMID, ProfFeeA, ProfFeeC, ProfFeeD) "
                               "VALUES ('HS1', 40, 55.5, NULL)"));
    QCOMPARE(f.ReaderRate(QStringLiteral("HS"), QStringLiteral("HS1"), QStringLiteral("C")), 55.5);
    QCOMPARE(f.ReaderRate(QStringLiteral("HS"), QStringLiteral("HS1"), QStringLiteral("D")), 0.0);
    QCOMPARE(f.ReaderRate(QStringLiteral("HS"), QStringLiteral("HS1"), QStringLiteral("F")), 40.0);
    QCOMPARE(f.ReaderRate(QStringLiteral("HS"), QStringLiteral("HS9"), QStringLiteral("A")), 0.0);
    QCOMPARE(f.ReaderRate(QStringLiteral("XR"), QStringLiteral("HS1"), QStringLiteral("A")), 0.0);
    QCOMPARE(gPatientHolder().SRoomClass(), QString());
}

void TestChargeLookups::stockCardPostings()
{
    open();
    // Postings go through this shared component, which is given the address of the test database's
    // connection. The test drops it again further down, before cleanup() destroys that database.
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    // A workstation time chosen apart from the server's, so a line stamped with the wrong clock
    // would carry the date 2025-03-03.
    const QDateTime workstation(QDate(2025, 3, 3), QTime(14, 5, 40));
    Clock::setFixed(workstation);
    // With the flag on, a posting is signed by the verified code, ADMIN01; with it off, by the
    // logged-in user, RAD01. The flag is switched between the calls to show both.
    G().gLoginIDRequired = true;
    G().gVerifiedEmployeeCode = QStringLiteral("ADMIN01");

    ModFunc::PostStockCard(QStringLiteral("CS"), QStringLiteral("0000101"), QStringLiteral("240001"),
        QStringLiteral("FILM-14X17"), QStringLiteral("X000123"), 2, 300, QString(), QStringLiteral("L1"),
        QStringLiteral("W-201"));
    G().gLoginIDRequired = false;
    ModFunc::PostStockCard(QStringLiteral("PH"), QStringLiteral("0000101"), QStringLiteral("240001"),
        QStringLiteral("CONTRAST"), QStringLiteral("X000124"), 1, 95.5, QString(), QStringLiteral("L2"),
        QString());
    G().gLoginIDRequired = true;
    // The flag is on again, yet a reversal is signed by the logged-in user. The caller passes the
    // numbers already negated, -2 and -300, and they are stored without another change of sign.
    ModFunc::ReverseStockCard(QStringLiteral("CS"), QStringLiteral("0000101"), QStringLiteral("240001"),
        QStringLiteral("FILM-14X17"), QStringLiteral("X000123"), -2, -300, QString(), QStringLiteral("L1"),
        QString(), QString(), 0);
    // This call takes no inventory code; the line it writes must still carry CS.
    clsFunction().Save_StockPharmaCSRItem(QStringLiteral("0000102"), QStringLiteral("240002"),
        QStringLiteral("GAUZE"), QStringLiteral("X000125"), 3, 45, QStringLiteral("NURSE7"),
        QStringLiteral("L1"), QStringLiteral("ICU-02"), QStringLiteral("77"), QStringLiteral("XR"));

    // StockCardID gives the order of the calls, so row 0 is the first posting and row 3 the last
    // one.
    const Rows lines = c().query(QStringLiteral(
        "SELECT ItemID, TransDate, Quantity, Amount, UserID, TransType, LocationID, RoomID, InventoryCode, "
        "StockInventoryCode, RevenueID, RequestNum, Remarks, ReturnFlag, RequestedBy FROM "
        "INVENTORY.tbInvStockCard "
        "ORDER BY StockCardID"));
    QCOMPARE(lines.count(), 4);
    // Only the first ten characters, the date, are compared, so a minute passing between the
    // posting and this query does not matter.
    const QString serverMinute = c().serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QVERIFY2(lines.text(0, u"TransDate").startsWith(serverMinute.left(10)),
        qPrintable(lines.text(0, u"TransDate")));
    QCOMPARE(lines.text(0, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(lines.text(0, u"TransType"), QStringLiteral("PRN"));
    QCOMPARE(lines.value(0, u"Quantity").toDouble(), 2.0);
    QCOMPARE(lines.text(0, u"InventoryCode"), QStringLiteral("CS"));
    QCOMPARE(lines.text(0, u"RoomID"), QStringLiteral("W-201"));
    QCOMPARE(lines.text(0, u"Remarks"), QStringLiteral("O"));
    QCOMPARE(lines.text(1, u"UserID"), QStringLiteral("RAD01"));
    QCOMPARE(lines.text(1, u"StockInventoryCode"), QStringLiteral("PH"));
    // A reversal: the server's time (never the workstation's), the logged-in user, the caller's
    // negated numbers.
    QVERIFY2(lines.text(2, u"TransDate").startsWith(serverMinute.left(10)),
        qPrintable(lines.text(2, u"TransDate")));
    QCOMPARE(lines.text(2, u"UserID"), QStringLiteral("RAD01"));
    QCOMPARE(lines.value(2, u"Quantity").toDouble(), -2.0);
    QCOMPARE(lines.value(2, u"Amount").toDouble(), -300.0);
    QCOMPARE(lines.text(2, u"RevenueID"), QStringLiteral("*"));
    QCOMPARE(lines.text(2, u"ReturnFlag"), QStringLiteral("0"));
    QCOMPARE(lines.text(3, u"InventoryCode"), QStringLiteral("CS"));
    QCOMPARE(lines.text(3, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(lines.text(3, u"RevenueID"), QStringLiteral("XR"));
    QCOMPARE(lines.text(3, u"RequestNum"), QStringLiteral("77"));
    QCOMPARE(lines.text(3, u"RequestedBy"), QStringLiteral("NURSE7"));

    // Without the drug component nothing is posted and the caller hears of it.
    G().gDrugSearch.reset();
    // The failure arrives as RadError and not as a silent return, so a caller can tell that the
    // stock was not corrected.
    QVERIFY_THROWS_EXCEPTION(RadError,
        ModFunc::ReverseStockCard(QStringLiteral("CS"), QStringLiteral("0000101"), QStringLiteral("240001"),
            QStringLiteral("FILM-14X17"), QStringLiteral("X000123"), -1, -150, QString(),
            QStringLiteral("L1"), QString(), QString(), 0));
}

void TestChargeLookups::cardiologyRequestItem()
{
    open();
    clsFunction().SaveRequestItems(QStringLiteral("R-9"), QStringLiteral("0000101"), QStringLiteral("240001"),
        QStringLiteral("2026-12-12 09:00:00"), QStringLiteral("ECG-12"), 1, 1234567.5,
        QStringLiteral("H000001"), QStringLiteral("Y"), QStringLiteral("D-01"), QStringLiteral("W-201"),
        QStringLiteral("L1"), QStringLiteral("HR"));
    // There is no WHERE clause: the table has to be empty beforehand, and the count of 1 shows
    // that the call wrote a single row.
    const Rows item
        = c().query(QStringLiteral("SELECT RequestNum, RevenueID, HospNum, IDNum, ItemID, Quantity, Amount, "
                                   "RoomID, LocationID, RefNum, NurseRequest, DoctorID "
                                   "FROM CARDIO.tbHrtRequestItems"));
    QCOMPARE(item.count(), 1);
    QCOMPARE(item.text(0, u"RevenueID"), QStringLiteral("HR"));
    QCOMPARE(item.text(0, u"LocationID"), QStringLiteral("L1"));
    QCOMPARE(item.text(0, u"RoomID"), QStringLiteral("W-201"));
    QCOMPARE(item.text(0, u"DoctorID"), QStringLiteral("D-01"));
    // An amount this large with a fraction would reveal a grouping separator or lost digits on the
    // way to the table.
    QCOMPARE(item.value(0, u"Amount").toDouble(), 1234567.5);
    QVERIFY(m_db->messages().isEmpty());

    // With the connection closed, the save reports the error in a message box and returns, where
    // the stock reversal throws. A caller therefore gets no exception to act on.
    m_db->connection().Close();
    clsFunction().SaveRequestItems(QStringLiteral("R-9"), QStringLiteral("0000101"), QStringLiteral("240001"),
        QString(), QStringLiteral("ECG-12"), 1, 10, QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("HR"));
    QCOMPARE(m_db->messages().size(), 1);
    QVERIFY(m_db->messages().first().text.startsWith(QStringLiteral("ERROR : ")));
    QCOMPARE(m_db->messages().first().title, QStringLiteral("Message"));
}

QTEST_MAIN(TestChargeLookups)
#include "tst_chargelookups.moc"
