/*
 * Checks the lookups that ask the database for the server date, for doctor data and for the state
 * of a radiology result. Each test function with database work builds its own TestDb and logs in
 * before its first query. The lookups take no connection argument, so the tests use
 * db.connection() to insert the rows they look up and to close the connection. Closing it drives
 * the failure path: most lookups tested that way throw DbError, while the doctor's title falls
 * back to a default.
 */
#include "Globals.h"
#include "TestDb.h"

#include "Clock.h"
#include "DoctorLookups.h"
#include "RadError.h"
#include "ServerDate.h"
#include "SqlConnection.h"

#include <QtTest>

class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void serverDateComesFromTheServer();
    void serverDateNeedsTheConnection();
    void doctorTitle_data();
    void doctorTitle();
    void doctorExistsAndName();
    void attendingDoctor_data();
    void attendingDoctor();
    void resultState_data();
    void resultState();
    void resultTableNameIsChecked();
};

// Qt Test runs this after each test function and each data row, also when a check has failed and
// returned early. The German locale set in one test therefore cannot reach the next.
void TestLookups::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestLookups::serverDateComesFromTheServer()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // A workstation clock a day and a half off, and another regional format.
    Clock::setFixed(QDateTime::currentDateTime().addSecs(-36 * 3600));
    // German dates are written with dots, so a text built through the default locale would fail
    // the slash pattern below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QDateTime server = db.connection().serverNow();
    // The 60 seconds allow for time passing between two queries. The fixed clock is 36 * 3600 =
    // 129600 seconds away, so a value taken from it fails.
    QVERIFY(qAbs(StoredProcs::GetServerDate().secsTo(server)) < 60);
    const QString text = StoredProcs::GetServerDateText();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(text).hasMatch(),
        qPrintable(text));
    // Parsing the text as month first catches a swapped day and month: 05/03 written for 5 March
    // would come back as 3 May. The server is asked again to keep the two readings close around
    // midnight.
    QCOMPARE(QDate::fromString(text, QStringLiteral("MM/dd/yyyy")), db.connection().serverNow().date());
    // Going back 36 hours crosses at least one midnight, so the two dates must differ: 13:00 on
    // the 12th becomes 01:00 on the 11th.
    QVERIFY(text != Clock::today().toString(QStringLiteral("MM/dd/yyyy")));

    // Emptied first, so that the comparison shows this call filled the global and not an earlier
    // one.
    G().gServerDateTime = {};
    const QDateTime read = ModFunc::GetServerDateTime();
    QCOMPARE(G().gServerDateTime, read);
    QVERIFY(qAbs(read.secsTo(server)) < 60);
}

// Without a connection the date lookups must throw and not hand back the workstation's date. The
// log-in succeeds first, so the closed connection is the cause of the errors.
void TestLookups::serverDateNeedsTheConnection()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    db.connection().Close();
    QVERIFY_THROWS_EXCEPTION(DbError, StoredProcs::GetServerDate());
    QVERIFY_THROWS_EXCEPTION(DbError, StoredProcs::GetServerDateText());
    QVERIFY_THROWS_EXCEPTION(DbError, ModFunc::GetServerDateTime());
}

void TestLookups::doctorTitle_data()
{
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("title");
    QTest::newRow("own title") << "D0002"
                               << "FPCR";
    QTest::newRow("demo radiologist") << "D0001"
                                      << "M.D.";
    QTest::newRow("null title") << "D0003"
                                << "M.D.";
    QTest::newRow("empty title") << "D0004"
                                 << "M.D.";
    // This code is not among the inserted rows; a missing doctor gets the same title as a doctor
    // without one.
    QTest::newRow("unknown doctor") << "D9999"
                                    << "M.D.";
    QTest::newRow("apostrophe in the code") << "D'1"
                                            << "M.D.";
}

// Each data row is checked twice, with the connection open and then closed. D0002 gives FPCR first
// and M.D. afterwards, which also shows that the title is asked for again and not remembered.
void TestLookups::doctorTitle()
{
    QFETCH(QString, doctor);
    QFETCH(QString, title);
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // D0003 and D0004 separate the two ways of having no title, NULL and an empty string.
    db.connection().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, Title, LastName) VALUES "
                       "('D0002', 'FPCR', 'Lim'), ('D0003', NULL, 'Tan'), ('D0004', '', 'Go')"));
    QCOMPARE(ModFunc::GetDoctorTitle(doctor), title);
    // A failing lookup still gives the usual title.
    db.connection().Close();
    QCOMPARE(ModFunc::GetDoctorTitle(doctor), QStringLiteral("M.D."));
}

// A caller can tell "no such doctor" from "could not ask": an unknown code gives false or an empty
// name, a closed connection throws DbError. D0001 is not inserted here, so it has to come with
// TestDb.
void TestLookups::doctorExistsAndName()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QVERIFY(ModFunc::DoctorExists(QStringLiteral("D0001")));
    QVERIFY(!ModFunc::DoctorExists(QStringLiteral("D9999")));
    QVERIFY(!ModFunc::DoctorExists(QString()));
    QCOMPARE(ModFunc::GetDoctorName(QStringLiteral("D0001")), QStringLiteral("Reyes, Ana M."));
    QCOMPARE(ModFunc::GetDoctorName(QStringLiteral("D9999")), QString());
    db.connection().Close();
    QVERIFY_THROWS_EXCEPTION(DbError, ModFunc::DoctorExists(QStringLiteral("D0001")));
    QVERIFY_THROWS_EXCEPTION(DbError, ModFunc::GetDoctorName(QStringLiteral("D0001")));
}

// An id made of digits is sought among the admissions, one with letters among the out-patient
// visits, and neither search goes on to the other table.
void TestLookups::attendingDoctor_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("doctor");
    QTest::newRow("admission") << "2024001"
                               << "D0001";
    QTest::newRow("out-patient visit") << "OP77B"
                                       << "D0002";
    // 5550 is inserted as an out-patient visit with D0006, so an empty answer shows that visits
    // were not searched.
    QTest::newRow("digit: admissions only") << "5550"
                                            << "";
    // The reverse case: A1234X is an admission with D0005 and must not be found.
    QTest::newRow("letter: visits only") << "A1234X"
                                         << "";
    QTest::newRow("no doctor recorded") << "2024002"
                                        << "";
    QTest::newRow("unknown") << "9999999"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLookups::attendingDoctor()
{
    QFETCH(QString, idNum);
    QFETCH(QString, doctor);
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    // The NULL doctor of 2024002 must come out as an empty string, the same as an unknown id.
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, AttendingDR1) VALUES "
                             "('2024001', 'D0001'), ('2024002', NULL), ('A1234X', 'D0005')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, DoctorID1) VALUES "
                             "('OP77B', 'D0002'), ('5550', 'D0006')"));
    QCOMPARE(ModFunc::GetAttendingDoctor(idNum), doctor);
}

void TestLookups::resultState_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("verified");
    QTest::newRow("no result") << "103"
                               << "1" << false << false;
    QTest::newRow("draft, verifier null") << "101"
                                          << "1" << true << false;
    QTest::newRow("draft, verifier empty") << "104"
                                           << "1" << true << false;
    QTest::newRow("verified") << "102"
                              << "1" << true << true;
    // Request 102 is verified in the table of group 1. Under group 2 it must count as neither
    // saved nor verified, so the group decides where to look.
    QTest::newRow("other department's group") << "102"
                                              << "2" << false << false;
    QTest::newRow("unknown group") << "102"
                                   << "99" << false << false;
    // Blanks around the number are ignored, while "10x" below gives false for both questions
    // without throwing.
    QTest::newRow("request number with blanks") << " 102 "
                                                << "1" << true << true;
    QTest::newRow("request number not a number") << "10x"
                                                 << "1" << false << false;
}

// GetVerifier() tells whether a result is saved, not whether someone has verified it: request 101
// has a row with a NULL verifier, so it gives true while IsResultVerified() gives false.
void TestLookups::resultState()
{
    QFETCH(QString, request);
    QFETCH(QString, group);
    QFETCH(bool, saved);
    QFETCH(bool, verified);
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("RAD01")));
    // The insert below names tbXRResult directly, so this first makes sure that group 1 leads to
    // that table.
    const QString xrayResults
        = db.connection()
              .scalar(QStringLiteral("SELECT resultTableName FROM RADIOLOGY.tbRadiologyRevenues "
                                     "WHERE Gtype = '1'"))
              .toString();
    QCOMPARE(xrayResults, QStringLiteral("tbXRResult"));
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, VerifyByID) VALUES "
                       "(101, 'XR', NULL), (102, 'XR', 'RAD01'), (104, 'XR', '')"));
    QCOMPARE(StoredProcs::GetVerifier(request, group), saved);
    QCOMPARE(StoredProcs::IsResultVerified(request, group), verified);
}

// The result table's name is read from a row of tbRadiologyRevenues, and SQL cannot bind a table
// name as a parameter. A stored value that holds more than a plain name must therefore end in
// DbError, for both lookups.
void TestLookups::resultTableNameIsChecked()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("RAD01")));
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues "
                                           "SET resultTableName = 'tbXRResult; DELETE FROM tbCTResult' "
                                           "WHERE Gtype = '1'"));
    QVERIFY_THROWS_EXCEPTION(DbError, StoredProcs::GetVerifier(QStringLiteral("101"), QStringLiteral("1")));
    QVERIFY_THROWS_EXCEPTION(
        DbError, StoredProcs::IsResultVerified(QStringLiteral("101"), QStringLiteral("1")));
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
