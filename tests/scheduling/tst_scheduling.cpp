/*
 * Exercises exam scheduling end to end: booking exams for a patient, listing and cancelling them,
 * handing a booking to a request window, and printing the day's schedule. Each test runs on its
 * own database with the server clock fixed at the test day, 10:00. Bookings are made either
 * through the window or directly through ScheduleEntry::save, and results are read back from the
 * schedule and request tables as well as from the widgets. Modal windows are answered by a
 * responder function that runs while the window is open, so much of the checking for the request
 * windows is collected inside those lambdas and compared after the call returns.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/ReportFixture.h"
#include "ChargeGridModel.h"
#include "ChargeLine.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "Globals.h"
#include "LookupsWindows.h"
#include "OutPatientEntry.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "ReportState.h"
#include "ScheduleEntry.h"
#include "SchedulingWindows.h"
#include "SqlConnection.h"
#include "UserRights.h"
#include "Vb.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmReport.h"
#include "frmScheduling.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace WindowFixture;
namespace Col = ScheduleEntry::Column;

// Test fixture and tests in one object. The private slots are run by QtTest, while the private
// helpers below set up bookings and read them back.
class TestScheduling : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, whereas init and cleanup run around every test and around
    // every data row of a test. A row therefore never sees bookings left by the row before it.
    void initTestCase();
    void init();
    void cleanup();
    // QtTest pairs a slot ending in _data with the test of the same name and runs that test once
    // per row. The column names and types declared there must match the QFETCH lines of the test.
    void examGridRules_data();
    void examGridRules();
    void examGridHoldsNineteenAndEditsInPlace();
    void bookedListedAndCancelled();
    void cancelAndBookingAskTheSchedulingRight_data();
    void cancelAndBookingAskTheSchedulingRight();
    void saveRefusesNothingToBook_data();
    void saveRefusesNothingToBook();
    void failingSaveBooksNothing();
    void processHandsOverAndSaveMarksProcessed_data();
    void processHandsOverAndSaveMarksProcessed();
    void processedBookingIsNotChargedAgain();
    void scheduleReportListsTheBookings();

private:
    // Usable only between init and cleanup, since m_db is empty outside them.
    const SqlConnection &c() const { return m_db->connection(); }
    // The day the tests run on: a weekday morning within regular hours.
    static QDate day() { return QDate(2026, 12, 10); }
    // Books the exams for the patient on the test day at 10:00.
    void book(const QString &hospNum, const QString &idNum, const QStringList &codes) const;
    // The scheduling window opened on the test day, listing its bookings.
    void openOnTheDay(frmScheduling &w) const;
    // Gives the first row listed for the registration number, or -1.
    int rowOf(const frmScheduling &w, const QString &idNum) const;
    // Gives the statuses of the patient's bookings as one text, such as "-,C".
    QString statusOf(const QString &idNum) const;
    // Owns the test's database. It also records the messages the windows show, which the tests
    // read through messageTexts().
    std::unique_ptr<TestDb> m_db;
};

// The request windows are later opened by name, as with Windows::showModal("frmOutPatient"), so
// their registration has to come before any test.
void TestScheduling::initTestCase()
{
    registerSchedulingWindows();
    registerChargingWindows();
    registerLookupsWindows();
}

// Prepares the state each test starts from. The database comes first because the login and the
// code search both work on its connection.
void TestScheduling::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // With the clock fixed, "today" equals day() whatever date the tests are really run on, so the
    // rule against past dates gives the same answer on every run.
    SqlConnection::setFixedServerNow(QDateTime(day(), QTime(10, 0)));
    // The code search is a global that is given the address of this test's connection, so it is
    // made anew for each database.
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->setConnection(&m_db->connection());
    // Set explicitly because a global keeps its value from one test to the next.
    G().gUnifiedSections = false;
    // Any window a test does not answer is closed at once.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
}

// Undoes the global state of a test, so that nothing refers to a database or a local variable that
// is gone.
void TestScheduling::cleanup()
{
    // The responders set by the tests capture their locals by reference and must not outlive the
    // test that set them.
    Ui::setModalResponder({});
    resetReportState();
    // Registers the procedures afresh, because failingSaveBooksNothing puts in its own save
    // procedure, which counts in a local variable of that test.
    HospitalDb::registerProcedures();
    SqlConnection::setFixedServerNow({});
    // The code search goes before the database, since it was given a pointer to the database's
    // connection.
    G().gCodeSearch.reset();
    m_db.reset();
}

// Writes bookings without going through the window, so tests of listing, cancelling and processing
// do not depend on the entry tab. The doctor, the clerk and the department XR are the same for all
// bookings made here.
void TestScheduling::book(const QString &hospNum, const QString &idNum, const QStringList &codes) const
{
    QList<ScheduleEntry::Exam> exams;
    // The code fills the first two fields of the exam. The date is month-first text, 12/10/2026
    // for the test day, and the time is text with seconds.
    for (const QString &code : codes)
        exams << ScheduleEntry::Exam { code, code, Vb::FormatMDY(day()), QStringLiteral("10:00:00 AM") };
    ScheduleEntry::save(c(), { hospNum, idNum, QStringLiteral("D0001") }, exams, QStringLiteral("CLERK01"),
        QStringLiteral("XR"));
}

// Form_Load is called directly instead of showing the window. The dates are set after it, so that
// whatever the load puts there cannot replace them, and before Go, which lists by them.
void TestScheduling::openOnTheDay(frmScheduling &w) const
{
    w.Form_Load();
    w.dtStart()->setDate(day());
    w.dtEnd()->setDate(day());
    w.cmdGo_Click();
}

int TestScheduling::rowOf(const frmScheduling &w, const QString &idNum) const
{
    // A cell that was never filled has no item, so the pointer is tested before its text is read.
    // A patient with several bookings yields the topmost one.
    for (int r = 0; r < w.grdSchedule()->rowCount(); ++r)
        if (w.grdSchedule()->item(r, Col::IdNum) && w.grdSchedule()->item(r, Col::IdNum)->text() == idNum)
            return r;
    return -1;
}

// A booking without a status is NULL in the table and is shown as "-", so a waiting booking can be
// told from a missing one: two waiting bookings give "-,-", no bookings give an empty text.
// Ordering by SequenceNum keeps the positions stable.
QString TestScheduling::statusOf(const QString &idNum) const
{
    QStringList statuses;
    const Rows rows = c().query(
        QStringLiteral(
            "SELECT COALESCE(Status, '-') AS Status FROM RADIOLOGY.tbRadioSchedule WHERE IDNum = ? "
            "ORDER BY SequenceNum"),
        { idNum });
    for (int r = 0; r < rows.count(); ++r)
        statuses << rows.text(r, 0);
    return statuses.join(QLatin1Char(','));
}

// Each case adds one exam to a grid that holds XR-CHEST-PA (booked today, "ADD" mode).
void TestScheduling::examGridRules_data()
{
    // An empty refusal means the exam is accepted. The exams column is the grid's size afterwards:
    // 1 when only the first exam is left, 2 when the new one joined it.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("exams");
    const QDate today = day();
    QTest::newRow("no code") << ""
                             << "SKULL" << today << ScheduleEntry::searchExamText() << 1;
    QTest::newRow("no name") << "XR-SKULL-AP"
                             << "" << today << ScheduleEntry::searchExamText() << 1;
    // The exam is dated 12/09/2026, one day before the fixed today.
    QTest::newRow("yesterday") << "XR-SKULL-AP"
                               << "SKULL" << today.addDays(-1) << ScheduleEntry::invalidDateText() << 1;
    QTest::newRow("today") << "XR-SKULL-AP"
                           << "SKULL" << today << QString() << 2;
    // 01/05/2027 lies after 12/10/2026 as a date but sorts before it as month-first text. This row
    // holds only if the days are compared as dates.
    QTest::newRow("next year, earlier month") << "XR-SKULL-AP"
                                              << "SKULL" << QDate(2027, 1, 5) << QString() << 2;
    // The refusal goes by the exam's code alone: the same exam is turned down even though it is
    // meant for three days later.
    QTest::newRow("same exam again") << "XR-CHEST-PA"
                                     << "CHEST PA" << today.addDays(3) << ScheduleEntry::alreadyAddedText()
                                     << 1;
}

void TestScheduling::examGridRules()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    // This local hides the class's day() function, which is why the calls below spell out
    // TestScheduling::day().
    QFETCH(QDate, day);
    QFETCH(QString, refusal);
    QFETCH(int, exams);
    ScheduleEntry::ExamGrid grid;
    // The first exam is for 8:00 AM on the test day, two hours before the fixed clock, and is
    // still accepted: the earliest bookable day is checked, not the time.
    QCOMPARE(grid.add(QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"), TestScheduling::day(),
                 QStringLiteral("8:00:00 AM"), TestScheduling::day()),
        QString());
    QCOMPARE(grid.add(code, name, day, QStringLiteral("11:59:00 PM"), TestScheduling::day()), refusal);
    QCOMPARE(grid.exams().size(), exams);
    // Neither a refusal nor an accepted exam may leave the grid in "EDIT" mode, or the next exam
    // would replace a row instead of being added.
    QCOMPARE(grid.entryMode(), QStringLiteral("ADD"));
}

void TestScheduling::examGridHoldsNineteenAndEditsInPlace()
{
    ScheduleEntry::ExamGrid grid;
    // Every code is different, E1 to E19, so no call is refused as a duplicate and the limit
    // itself is reached.
    for (int n = 1; n <= ScheduleEntry::ExamGrid::Capacity; ++n)
        QCOMPARE(grid.add(QStringLiteral("E%1").arg(n), QStringLiteral("EXAM %1").arg(n), day(),
                     QStringLiteral("9:00:00 AM"), day()),
            QString());
    // E20 is a new code with a valid date, which leaves the full grid as the one reason for
    // refusing it.
    QCOMPARE(grid.add(QStringLiteral("E20"), QStringLiteral("EXAM 20"), day(), QStringLiteral("9:00:00 AM"),
                 day()),
        ScheduleEntry::gridFullText());
    QCOMPARE(grid.exams().size(), 19);
    // A double-clicked row takes the same exam's new day and time in its place.
    QVERIFY(grid.edit(4));
    // Rows count from 0, so row 4 holds E5.
    QCOMPARE(grid.entryMode(), QStringLiteral("EDIT"));
    // In "EDIT" mode the same call replaces the row. Neither the full grid nor the code E5 already
    // being there may refuse it, and the mode falls back to "ADD" afterwards.
    QCOMPARE(grid.add(QStringLiteral("E5"), QStringLiteral("EXAM 5"), day().addDays(2),
                 QStringLiteral("3:00:00 PM"), day()),
        QString());
    QCOMPARE(grid.exams().size(), 19);
    // Two days after 12/10/2026 gives 12/12/2026, and the size of 19 above shows that no row was
    // appended.
    QCOMPARE(grid.exams().at(4).date, Vb::FormatMDY(day().addDays(2)));
    QCOMPARE(grid.exams().at(4).time, QStringLiteral("3:00:00 PM"));
    QCOMPARE(grid.entryMode(), QStringLiteral("ADD"));
    // The valid rows are 0 to 18, so 19 is the first one past the end.
    QVERIFY(!grid.edit(19));
}

// A patient found by registration number, two exams booked and saved: the list of the day shows
// them with the patient's columns in place; Cancel Exam takes one off the list.
void TestScheduling::bookedListedAndCancelled()
{
    frmScheduling w;
    openOnTheDay(w);
    // Only the registration number is typed. Find has to fill in the name and the hospital number.
    w.box(QStringLiteral("txtIDNum"))->setText(QStringLiteral("O24-0013B"));
    w.cmdFind_Click();
    QCOMPARE(w.box(QStringLiteral("txtLastname"))->text(), QStringLiteral("AQUINO"));
    QCOMPARE(w.box(QStringLiteral("txtHospNum"))->text(), QStringLiteral("0000205"));
    w.box(QStringLiteral("txtDoctorID"))->setText(QStringLiteral("D0001"));
    // Both exams go through the full entry path: the search fills in the exam's name from its
    // code, then Add Grid takes over the boxes and the time.
    for (const char *code : { "XR-CHEST-PA", "XR-SKULL-AP" }) {
        w.box(QStringLiteral("txtExamID"))->setText(QLatin1String(code));
        QVERIFY(w.SearchExam(QLatin1String(code)));
        // 14:30 must appear as "2:30:00 PM" both in the exam grid and, after saving, in the list
        // of the day.
        w.dtSchedTime()->setTime(QTime(14, 30));
        w.cmdAddGrid_Click();
    }
    QCOMPARE(w.examGrid().exams().size(), 2);
    // Row 1 is the second exam. Its name was never typed, so it can only come from the search.
    QCOMPARE(w.grdExams()->item(1, 1)->text(), QStringLiteral("SKULL AP/LAT"));
    QCOMPARE(w.grdExams()->item(1, 3)->text(), QStringLiteral("2:30:00 PM"));
    // Saving also lists the day again, which is why the new bookings can be looked up below
    // without another Go.
    w.cmdSave_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { ScheduleEntry::savedText() });
    // Every search empties the entry tab.
    QVERIFY(w.examGrid().exams().isEmpty());
    QVERIFY(w.box(QStringLiteral("txtIDNum"))->text().isEmpty());

    const int row = rowOf(w, QStringLiteral("O24-0013B"));
    QVERIFY(row >= 0);
    // Reads the row as it stands when called. The row number is a copy and is used only until the
    // cancel below lists the day again.
    const auto cell = [&w, row](int column) { return w.grdSchedule()->item(row, column)->text(); };
    QCOMPARE(cell(Col::HospNum), QStringLiteral("0000205"));
    QCOMPARE(cell(Col::LastName), QStringLiteral("AQUINO"));
    QCOMPARE(cell(Col::MiddleName), QStringLiteral("SORIANO"));
    QCOMPARE(cell(Col::DoctorID), QStringLiteral("D0001"));
    QCOMPARE(cell(Col::Town), QStringLiteral("Marikina"));
    QCOMPARE(cell(Col::Age), QStringLiteral("54"));
    QCOMPARE(cell(Col::Nurse), QStringLiteral("CLERK01"));
    QCOMPARE(cell(2), QStringLiteral("2:30:00 PM"));
    auto *process = child<QPushButton>(w, QStringLiteral("cmdProcess"));
    auto *cancel = child<QPushButton>(w, QStringLiteral("cmdRevoke"));
    // Process stays disabled until a row is chosen, so it cannot be pressed without a booking to
    // hand over.
    QVERIFY(!process->isEnabled());
    w.grdSchedule_Click(row);
    QVERIFY(process->isEnabled());
    QVERIFY(cancel->isEnabled());
    w.cmdRevoke_Click();
    QCOMPARE(m_db->messageTexts().last(), ScheduleEntry::cancelledText());
    // Two bookings exist and the clicked one is whichever is listed first, so the test counts one
    // "C" instead of expecting it at a fixed position.
    QCOMPARE(statusOf(QStringLiteral("O24-0013B")).split(QLatin1Char(',')).count(QStringLiteral("C")), 1);
    // Cancelling drops the selection along with the booking, so Process needs a new click on a
    // row.
    QVERIFY(!process->isEnabled());
    // The patient's other exam is still waiting and keeps a row in the list.
    QVERIFY(rowOf(w, QStringLiteral("O24-0013B")) >= 0);

    // A day without bookings: the list and Print Grid are disabled.
    w.dtStart()->setDate(day().addDays(40));
    // Both ends of the range move to 01/19/2027, where nothing is booked.
    w.dtEnd()->setDate(day().addDays(40));
    w.cmdGo_Click();
    QCOMPARE(w.grdSchedule()->rowCount(), 0);
    QVERIFY(!w.grdSchedule()->isEnabled());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdViewReport"))->isEnabled());
}

void TestScheduling::cancelAndBookingAskTheSchedulingRight_data()
{
    QTest::addColumn<bool>("booking"); // Save on the entry tab, or Cancel Exam on the list
    QTest::addColumn<QString>("rights"); // the clerk's, stored while the window is open
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status"); // the patient's bookings afterwards
    QTest::addColumn<int>("booked"); // bookings added
    const QString refused = ModFunc::InsufficientRightsText();
    // The two sets of rights differ only in the entry 32, so that entry alone decides between
    // refusal and success.
    QTest::newRow("cancel without the right") << false << "|1|2|3|25" << refused << "-" << 0;
    QTest::newRow("cancel with the right")
        << false << "|1|2|3|25|32" << ScheduleEntry::cancelledText() << "C" << 0;
    // The patient starts with one waiting booking, so "-" means nothing changed, and "-,-" in the
    // last row means a second booking was added beside it.
    QTest::newRow("booking without the right") << true << "|1|2|3|25" << refused << "-" << 0;
    QTest::newRow("booking with the right")
        << true << "|1|2|3|25|32" << ScheduleEntry::savedText() << "-,-" << 1;
}

// Cancel Exam and a booking's Save ask the right Process asks, read at the click: the window opens
// for anyone from the main window's "Scheduled Exams", and a refused click writes nothing.
void TestScheduling::cancelAndBookingAskTheSchedulingRight()
{
    QFETCH(bool, booking);
    QFETCH(QString, rights);
    QFETCH(QString, message);
    QFETCH(QString, status);
    QFETCH(int, booked);
    book(QStringLiteral("0000205"), QStringLiteral("O24-0013B"), { QStringLiteral("XR-CHEST-PA") });
    // Counts the bookings of all patients, so one written under another number would be noticed
    // too.
    const auto bookings = [this] {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule")).toInt();
    };
    const int before = bookings();
    frmScheduling w;
    openOnTheDay(w);
    const int row = rowOf(w, QStringLiteral("O24-0013B"));
    QVERIFY(row >= 0);
    // Chosen in both cases, although only the cancel needs it. Cancel Exam is disabled without a
    // chosen row.
    w.grdSchedule_Click(row);
    // The entry tab is filled completely, so that a refused Save can only be due to the rights.
    if (booking) {
        w.box(QStringLiteral("txtIDNum"))->setText(QStringLiteral("O24-0013B"));
        w.cmdFind_Click();
        w.box(QStringLiteral("txtExamID"))->setText(QStringLiteral("XR-SKULL-AP"));
        w.cmdExam_Click();
        w.cmdAddGrid_Click();
    }
    // Changed last, after the login, the load and all preparation. Rights remembered from any of
    // those steps would give the wrong message here.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = "
                               "'CLERK01'"),
        { rights });
    // Uses the button's own click and not the handler. A disabled button ignores click(), so the
    // expected message also shows that the button was open to the clerk.
    child<QPushButton>(w, booking ? QStringLiteral("cmdSave") : QStringLiteral("cmdRevoke"))->click();
    QCOMPARE(m_db->messageTexts(), QStringList { message });
    QCOMPARE(statusOf(QStringLiteral("O24-0013B")), status);
    QCOMPARE(bookings(), before + booked);
}

// Each row leaves out exactly one of the two things a booking needs, and the message names the
// missing one.
void TestScheduling::saveRefusesNothingToBook_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("exam");
    QTest::addColumn<QString>("message");
    QTest::newRow("no patient") << "" << true << ScheduleEntry::searchPatientText();
    QTest::newRow("no exam") << "O24-0013B" << false << ScheduleEntry::searchExamText();
}

void TestScheduling::saveRefusesNothingToBook()
{
    QFETCH(QString, idNum);
    QFETCH(bool, exam);
    QFETCH(QString, message);
    const qint64 before
        = c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule")).toLongLong();
    frmScheduling w;
    openOnTheDay(w);
    if (!idNum.isEmpty()) {
        w.box(QStringLiteral("txtIDNum"))->setText(idNum);
        w.cmdFind_Click();
    }
    // The name is typed in directly here, so the exam reaches the grid without a search and
    // without a patient.
    if (exam) {
        w.box(QStringLiteral("txtExamID"))->setText(QStringLiteral("XR-CHEST-PA"));
        w.box(QStringLiteral("txtExam"))->setText(QStringLiteral("CHEST PA"));
        w.cmdAddGrid_Click();
    }
    w.cmdSave_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { message });
    // The table is counted as a whole, because a booking without a patient would have no number to
    // look it up by.
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule")).toLongLong(), before);
    // A refused save leaves the entered exam in the grid, so the clerk can add the patient and
    // save again.
    QCOMPARE(w.examGrid().exams().size(), exam ? 1 : 0);
}

// The second booking fails: none is written, the failure is told, and the exams stay in the grid.
void TestScheduling::failingSaveBooksNothing()
{
    int calls = 0;
    // Replaces the stored save procedure with one that inserts the first booking and fails on the
    // second. The first row is therefore really written before the error, and only undoing it can
    // leave the table without it.
    ProcRegistry::add(QStringLiteral("RADIOLOGY..spRadio_SaveSchedule"), 10,
        [&calls](const SqlConnection &conn, const QStringList &a) {
            if (++calls == 2)
                throw DbError(QStringLiteral("The disk is full."));
            conn.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ItemID) "
                                        "VALUES (?, ?, ?)"),
                { a.at(4), a.at(8), a.at(6) });
            return Rows();
        });
    frmScheduling w;
    openOnTheDay(w);
    w.box(QStringLiteral("txtIDNum"))->setText(QStringLiteral("O24-0013B"));
    w.cmdFind_Click();
    for (const char *code : { "XR-CHEST-PA", "XR-SKULL-AP" }) {
        w.box(QStringLiteral("txtExamID"))->setText(QLatin1String(code));
        w.box(QStringLiteral("txtExam"))->setText(QLatin1String(code));
        w.cmdAddGrid_Click();
    }
    w.cmdSave_Click();
    // Exactly two calls: the failure is not retried, and both exams were attempted.
    QCOMPARE(calls, 2);
    QCOMPARE(m_db->messageTexts().size(), 1);
    QVERIFY(m_db->messageTexts().first().contains(QStringLiteral("The disk is full.")));
    // An empty text means no booking at all. If the first insert had stayed, its missing status
    // would show as "-".
    QCOMPARE(statusOf(QStringLiteral("O24-0013B")), QString());
    // Unlike a successful save, a failed one does not empty the entry tab, so nothing has to be
    // typed again.
    QCOMPARE(w.examGrid().exams().size(), 2);
    QCOMPARE(w.box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("O24-0013B"));
}

void TestScheduling::processHandsOverAndSaveMarksProcessed_data()
{
    // The registration number decides the window: O24-0013B goes to the out-patient window and
    // 240011 to the in-patient one. Each is run once with a save and once without.
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<bool>("save");
    QTest::newRow("out-patient, saved") << "O24-0013B"
                                        << "0000205" << true;
    QTest::newRow("out-patient, closed unsaved") << "O24-0013B"
                                                 << "0000205" << false;
    QTest::newRow("in-patient, saved") << "240011"
                                       << "0000201" << true;
    QTest::newRow("in-patient, closed unsaved") << "240011"
                                                << "0000201" << false;
}

// Process hands the booking to the request window of the patient's kind, which opens with the
// patient's boxes locked and the booked exams; its save charges them and marks the bookings
// processed, closing it unsaved leaves them waiting.
void TestScheduling::processHandsOverAndSaveMarksProcessed()
{
    QFETCH(QString, idNum);
    QFETCH(QString, hospNum);
    QFETCH(bool, save);
    const bool admission = ScheduleEntry::isAdmission(idNum);
    book(hospNum, idNum, { QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR-SKULL-AP") });
    // The patient may have requests already, so the result is checked as a difference from this
    // count.
    const qint64 requestsBefore
        = c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ?"),
                 { idNum })
              .toLongLong();
    frmScheduling w;
    openOnTheDay(w);
    const int row = rowOf(w, idNum);
    QVERIFY(row >= 0);
    // Filled by the responder while the request window is open and checked after it has closed,
    // when its widgets can no longer be read.
    QString shown;
    QStringList codes, open, header;
    // Runs inside the double click below, at the moment the request window opens. Any window of
    // another kind is closed and leaves its class name in shown, which makes the check on that
    // name fail.
    Ui::setModalResponder([&](QDialog *d) {
        shown = QString::fromLatin1(d->metaObject()->className());
        ChargeRequestWindow *r = qobject_cast<frmOutPatient *>(d);
        if (!r)
            r = qobject_cast<frmInPatient *>(d);
        if (!r)
            return int(QDialog::Rejected);
        // The entry is read through the concrete window class. The flag from the registration
        // number picks the cast, and the check on shown confirms that both agree.
        const ChargeGridModel &m = admission ? static_cast<frmInPatient *>(r)->entry().model()
                                             : static_cast<frmOutPatient *>(r)->entry().model();
        // The model counts its lines from 1, unlike the table widgets in this test.
        for (int l = 1; l <= m.lineCount(); ++l)
            codes << m.cell(l, OutPatientColumn::Code);
        const QString number = admission ? QStringLiteral("txtAdmNo") : QStringLiteral("txtOPDNo");
        // This order gives the positions checked below: 0 hospital number, 1 registration number,
        // 2 surname, 3 room, 4 age, 5 town. The address follows as 6 for out-patients only.
        for (const QString &name : { QStringLiteral("txtHospNo"), number, QStringLiteral("txtSname"),
                 QStringLiteral("txtRoomNo"), QStringLiteral("txtAge"), QStringLiteral("txtTown") }) {
            const QLineEdit *box = child<QLineEdit>(*r, name);
            header << box->text();
            // Collects the boxes that can still be edited. A correct hand-over leaves this list
            // empty.
            if (box->isEnabled())
                open << name;
        }
        if (!admission)
            header << child<QLineEdit>(*r, QStringLiteral("txtAddress"))->text();
        if (save)
            child<QPushButton>(*r, QStringLiteral("cmdSave"))->click();
        // Passes on the result the window has by now, so a save that closed it reaches the
        // scheduling window as that and not as a plain rejection.
        return r->result();
    });
    // Opens the request window and returns only once it is closed, so all collected values are
    // complete from here on.
    w.grdSchedule_DblClick(row);
    QCOMPARE(shown, admission ? QStringLiteral("frmInPatient") : QStringLiteral("frmOutPatient"));
    // The scheduling window has given way to the request window and does not come back by itself.
    QVERIFY(w.isHidden());
    QCOMPARE(G().gRequestDepartment, QStringLiteral("XR"));
    QCOMPARE(codes, (QStringList { QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR-SKULL-AP") }));
    QCOMPARE(open, QStringList());
    QCOMPARE(header.at(0), hospNum);
    QCOMPARE(header.at(1), idNum);
    QCOMPARE(header.at(2), admission ? QStringLiteral("BAUTISTA") : QStringLiteral("AQUINO"));
    if (!admission) {
        QCOMPARE(header.at(3), QStringLiteral("OPD"));
        // The two leading blanks belong to the expected address and are not a slip.
        QCOMPARE(header.at(6), QStringLiteral("  Marikina"));
    }
    // A save that closes its window says which charge slip it saved; nothing else is said.
    const QStringList said = m_db->messageTexts();
    QVERIFY2(save ? said.size() == 1 && said.first().startsWith(QStringLiteral("The request was saved under"))
                  : said.isEmpty(),
        qPrintable(said.join(QLatin1Char('|'))));
    // "X" marks a booking as processed. Both bookings are marked by one save, or none when the
    // window is closed unsaved.
    QCOMPARE(statusOf(idNum), save ? QStringLiteral("X,X") : QStringLiteral("-,-"));
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ?"),
                    { idNum })
                 .toLongLong(),
        requestsBefore + (save ? 2 : 0));
}

// Two workstations hand the same booking over: the first save charges it, the second is refused
// and writes nothing. Charged, the booking leaves the list, and a later hand-over finds nothing
// to charge: the request window says so and cannot save.
void TestScheduling::processedBookingIsNotChargedAgain()
{
    book(QStringLiteral("0000205"), QStringLiteral("O24-0013B"), { QStringLiteral("XR-CHEST-PA") });
    frmScheduling w;
    openOnTheDay(w);
    const int r = rowOf(w, QStringLiteral("O24-0013B"));
    QStringList row;
    // Copies the whole row as text, with an empty text for a missing cell, so every column keeps
    // its position for the hand-over.
    for (int col = 0; col < w.grdSchedule()->columnCount(); ++col)
        row << (w.grdSchedule()->item(r, col) ? w.grdSchedule()->item(r, col)->text() : QString());
    // Taken before anything is charged and used for all three windows, as a second workstation
    // with an old list would do.
    const Windows::Properties handOver = ScheduleEntry::outPatientHandOver(row);
    int opened = 0;
    QList<bool> saveOpen;
    // The responder is entered again for the second window, since showModal is called from inside
    // it. The order is: first window opens, second opens and saves, then the first one saves. The
    // entries in saveOpen are therefore in order of saving, not of opening.
    Ui::setModalResponder([&](QDialog *d) {
        auto *out = qobject_cast<frmOutPatient *>(d);
        if (!out)
            return int(QDialog::Rejected);
        // The first window waits while the second one is opened and saved.
        if (++opened == 1)
            Windows::showModal(QStringLiteral("frmOutPatient"), handOver);
        saveOpen << child<QPushButton>(*out, QStringLiteral("cmdSave"))->isEnabled();
        // A disabled Save is only recorded, not clicked.
        if (saveOpen.last())
            child<QPushButton>(*out, QStringLiteral("cmdSave"))->click();
        return out->result();
    });
    const auto charged = [this] {
        return c()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = 'O24-0013B' "
                               "AND ItemID = 'XR-CHEST-PA'"))
            .toLongLong();
    };
    const qint64 before = charged();
    Windows::showModal(QStringLiteral("frmOutPatient"), handOver);
    // Both windows were opened while the booking was still waiting, so both offer Save. The
    // refusal has to come from the save itself.
    QCOMPARE(saveOpen, (QList<bool> { true, true }));
    QCOMPARE(statusOf(QStringLiteral("O24-0013B")), QStringLiteral("X"));
    // Two saves of the same booking add one request, not two.
    QCOMPARE(charged(), before + 1);
    // The booking already charged is refused; the save of the rest says its slip.
    const QString said = m_db->messageTexts().join(QLatin1Char('|'));
    QCOMPARE(m_db->messageTexts().size(), 2);
    QVERIFY2(said.contains(QStringLiteral("were charged already"))
            && said.contains(QStringLiteral("The request was saved under")),
        qPrintable(said));

    // A new window lists the day from the table, where the status "X" now keeps the booking out.
    frmScheduling again;
    openOnTheDay(again);
    QCOMPARE(rowOf(again, QStringLiteral("O24-0013B")), -1);
    // Starting at 1 makes the next window count as 2, so the responder does not open another one
    // inside it.
    opened = 1;
    saveOpen.clear();
    Windows::showModal(QStringLiteral("frmOutPatient"), handOver);
    QCOMPARE(saveOpen, QList<bool> { false });
    QVERIFY(m_db->messageTexts().last().startsWith(
        QStringLiteral("There was a problem retrieving request data.")));
    QCOMPARE(charged(), before + 1);
}

void TestScheduling::scheduleReportListsTheBookings()
{
    // Two patients are booked on the same day and one is then cancelled. The report must leave the
    // cancelled one out of both its lines and its total.
    book(QStringLiteral("0000205"), QStringLiteral("O24-0013B"), { QStringLiteral("XR-SKULL-AP") });
    book(QStringLiteral("0000201"), QStringLiteral("240011"), { QStringLiteral("XR-CHEST-PA") });
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'C' WHERE IDNum = '240011'"));
    ReportFixture::installShipped(QStringLiteral("Report_Schedule.rpt"));
    const ReportFixture::PrintRecorder printer;
    // Prints as soon as the report window opens. The recorder keeps the printed texts for the
    // checks below.
    Ui::setModalResponder([](QDialog *d) {
        if (auto *viewer = qobject_cast<frmReport *>(d))
            viewer->cmdPrint_Click();
        return 0;
    });
    G().gCompanyName = QStringLiteral("ST. LUKE DEMO HOSPITAL");
    G().gCompanyAddress = QStringLiteral("1 Demo Street");
    frmScheduling w;
    openOnTheDay(w);
    w.cmdViewReport_Click();
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    // Each text is searched for from where the one before it was found, so the order on the page
    // is checked and not just the presence.
    qsizetype at = 0;
    // The exam was booked under its code, yet the report has to show its full name.
    for (const QString &expected : { QStringLiteral("ST. LUKE DEMO HOSPITAL"),
             QStringLiteral("1 Demo Street"), QStringLiteral("SCHEDULE OF EXAMINATIONS - XR"),
             QStringLiteral("12/10/2026 to 12/10/2026"), QStringLiteral("10:00:00 AM"),
             QStringLiteral("0000205"), QStringLiteral("AQUINO, BENIGNO SORIANO"),
             QStringLiteral("SKULL AP/LAT"), QStringLiteral("Exams booked: 1") }) {
        const qsizetype found = text.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" in ") + text));
        at = found;
    }
    // The surname of the patient whose booking was cancelled.
    QVERIFY(!text.contains(QStringLiteral("BAUTISTA")));

    // Without the standard template nothing opens, even with a customised copy.
    QFile::remove(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("Report_Schedule.rpt")));
    // Only the customised copy is left after the removal above, and the count of one printed
    // report must not grow.
    ReportFixture::writeTemplate(QStringLiteral("customised/Report_Schedule.rpt"),
        ReportFixture::simpleTemplate(QStringLiteral("Site schedule"), QString(),
            QStringLiteral("SELECT 'x' AS X"), QStringLiteral("{X}")));
    w.cmdViewReport_Click();
    QCOMPARE(printer.printed().size(), 1);
}

// Creates the application object the windows need and then runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestScheduling)
#include "tst_scheduling.moc"
