/*
 * Drives the appointment windows through adding, editing, searching, marking present, revoking,
 * sorting and closing. Before a test, init builds a database, logs in CLERK01 and sets the
 * server's time; cleanup takes the hooks away and drops the database. The tests call the windows'
 * slots directly, then check the appointment table, the recorded messages and the remarks of the
 * login row. G().gAppointmentMode decides what frmEditAppointment lists, so a test sets it before
 * Form_Load. A dialog that a window opens is answered by whichever modal responder is in place at
 * that moment.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "Appointments.h"
#include "Clock.h"
#include "Globals.h"
#include "SchedulingWindows.h"
#include "SqlConnection.h"
#include "frmAppointment.h"
#include "frmEditAppointment.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

using namespace WindowFixture;

class TestAppointments : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init, so the registration holds for the whole run while the
    // database is rebuilt for each test.
    void initTestCase() { registerSchedulingWindows(); }
    void init();
    void cleanup();
    void saveRefusesAName_data();
    void saveRefusesAName();
    void newAppointmentIsRecorded();
    void editChangesTheAppointment();
    void searchByNameIgnoresCase_data();
    void searchByNameIgnoresCase();
    void presentAndRevoke_data();
    void presentAndRevoke();
    void columnClicksSortBothWays();
    void listHeadedOnceFilled_data();
    void listHeadedOnceFilled();
    void closingLogsItsTexts();

private:
    // Dereferences m_db, so it may be called only between init and cleanup.
    const SqlConnection &c() const { return m_db->connection(); }
    // Counts the whole table, rows of the test database included, so the tests compare a count
    // from before the step with one after it and do not expect a set number.
    int count() const
    {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbUltraAppointment")).toInt();
    }
    // Reads the remarks of CLERK01's newest login, the highest LogSequence. The tests look at its
    // end or for a part of it, which leaves room for text logged earlier in the same login.
    QString logRemarks() const
    {
        return c()
            .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = "
                                   "'CLERK01' ORDER BY LogSequence DESC LIMIT 1"))
            .toString();
    }
    std::unique_ptr<TestDb> m_db;
};

void TestAppointments::init()
{
    // The database has to exist before logIn, which works on it. If the login fails, QVERIFY fails
    // init and QtTest skips the test function.
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // The server's day is 10 December 2026. Tests that need an appointment of today save it as
    // 12/10/2026; other days fall outside today's list.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    G().gAppointmentMode.clear();
    // By default a modal dialog is rejected at once, so no test waits for a user. A test that
    // expects a dialog installs its own responder over this one.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
}

void TestAppointments::cleanup()
{
    // A responder may hold references to locals of the test that has just ended, so it is removed
    // here before anything else can open a dialog.
    Ui::setModalResponder({});
    Clock::setFixed({});
    SqlConnection::setFixedServerNow({});
    // The windows are locals of the test functions and are already destroyed here, so none
    // outlives the database it works on.
    m_db.reset();
}

void TestAppointments::saveRefusesAName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    // Three blanks must count as no name: a check for an empty string alone would let this row
    // through.
    QTest::newRow("blanks") << "   ";
}

// A refused Save shows one message, adds no row and leaves the other boxes as typed, so the user
// has only the name to enter.
void TestAppointments::saveRefusesAName()
{
    QFETCH(QString, name);
    const int before = count();
    frmAppointment w;
    w.Form_Load();
    w.cmdNew_Click();
    w.box(QStringLiteral("txtPatientName"))->setText(name);
    w.box(QStringLiteral("txtProcedure"))->setText(QStringLiteral("PELVIC"));
    w.cmdSave_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { Appointments::noNameText() });
    QCOMPARE(m_db->messages().first().title, Appointments::title());
    QCOMPARE(count(), before);
    QCOMPARE(w.box(QStringLiteral("txtProcedure"))->text(), QStringLiteral("PELVIC"));
}

// New fills the workstation's day and time; typed names arrive in capitals, the contact number
// as typed; Save records it and empties the boxes but the day, the time and the number.
void TestAppointments::newAppointmentIsRecorded()
{
    // The workstation's clock is set apart from the server's, 11 December 15:05 against 10
    // December 08:00 from init. The day and time shown after New can therefore come only from the
    // workstation.
    Clock::setFixed(QDateTime(QDate(2026, 12, 11), QTime(15, 5)));
    frmAppointment w;
    w.Form_Load();
    // Save is disabled until New is clicked. It stays enabled after a save, as checked further
    // down, so the next appointment can be entered at once.
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdSave"))->isEnabled());
    w.cmdNew_Click();
    QCOMPARE(w.dtpDate()->date(), QDate(2026, 12, 11));
    QCOMPARE(w.box(QStringLiteral("txtTime"))->text(), QStringLiteral("03:05 PM"));
    // keyClicks sends real key events, so the text passes through the handling of typed input.
    // setText would put it straight into the box and leave that handling untested.
    QTest::keyClicks(w.box(QStringLiteral("txtPatientName")), QStringLiteral("santos, lea"));
    QTest::keyClicks(w.box(QStringLiteral("txtProcedure")), QStringLiteral("breast ultrasound"));
    QTest::keyClicks(w.box(QStringLiteral("txtDoctor")), QStringLiteral("dr. reyes"));
    QTest::keyClicks(w.box(QStringLiteral("txtContact")), QStringLiteral("ext 12b"));
    w.cmdSave_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { Appointments::addedText() });
    // The highest AppointmentID is the row just saved.
    const Rows saved
        = c().query(QStringLiteral("SELECT PatientName, ExamProcedure, Doctor, AppointmentDate, AppTime, "
                                   "ContactNo, RecordedBy, RevenueID "
                                   "FROM RADIOLOGY.tbUltraAppointment ORDER BY AppointmentID DESC LIMIT 1"));
    // AppointmentDate joins the day with the time box: 12/11/2026 and 03:05 PM become 2026-12-11
    // 15:05:00, while AppTime keeps the text as shown. RecordedBy and RevenueID are typed nowhere
    // in the window; they match the login.
    QCOMPARE(saved.data().first(),
        (QVariantList { QStringLiteral("SANTOS, LEA"), QStringLiteral("BREAST ULTRASOUND"),
            QStringLiteral("DR. REYES"), QStringLiteral("2026-12-11 15:05:00"), QStringLiteral("03:05 PM"),
            QStringLiteral("ext 12b"), QStringLiteral("CLERK01"), QStringLiteral("XR") }));
    // The box's name is passed as the failure message, since the loop would otherwise not tell
    // which box kept its text.
    for (const char *name : { "txtPatientName", "txtProcedure", "txtDoctor", "txtContact" })
        QVERIFY2(w.box(QLatin1String(name))->text().isEmpty(), name);
    QCOMPARE(w.box(QStringLiteral("txtTime"))->text(), QStringLiteral("03:05 PM"));
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdSave"))->isEnabled());
    QVERIFY(logRemarks().contains(QStringLiteral("Open New Appointment;Click New; Click Save; ")));
}

// Edit opens the chosen appointment; its Save changes that one, it does not add another.
void TestAppointments::editChangesTheAppointment()
{
    // The first field, left empty here, makes this a new appointment; it is saved before the count
    // is taken, so the count already includes it.
    Appointments::save(c(),
        { {}, QStringLiteral("DELA ROSA, AMY"), QStringLiteral("PELVIC"), QStringLiteral("DR. X"),
            QStringLiteral("12/15/2026"), QStringLiteral("09:00 AM"), QStringLiteral("555") },
        QStringLiteral("CLERK01"), QStringLiteral("XR"));
    const int before = count();
    G().gAppointmentMode = QStringLiteral("EDIT");
    frmEditAppointment list;
    list.Form_Load();
    // The beginning of the name is enough for the search, and it must leave exactly one line. The
    // test selects no line itself before Edit.
    child<QLineEdit>(list, QStringLiteral("txtName"))->setText(QStringLiteral("DELA R"));
    list.Command1_Click();
    QCOMPARE(list.lstAppointment()->topLevelItemCount(), 1);
    QCOMPARE(list.lstAppointment()->headerItem()->text(7), QStringLiteral("Register By"));
    QString shownName;
    QDate shownDay;
    // Runs inside cmdEdit_Click, while the appointment window is open. It notes what the window
    // shows before changing anything, then saves; the captured locals are therefore filled once
    // cmdEdit_Click returns.
    Ui::setModalResponder([&](QDialog *d) {
        auto *w = qobject_cast<frmAppointment *>(d);
        if (!w)
            return int(QDialog::Rejected);
        shownName = w->box(QStringLiteral("txtPatientName"))->text();
        shownDay = w->dtpDate()->date();
        w->box(QStringLiteral("txtProcedure"))->setText(QStringLiteral("TRANSVAGINAL"));
        w->box(QStringLiteral("txtTime"))->setText(QStringLiteral("10:30 AM"));
        w->cmdSave_Click();
        return int(QDialog::Accepted);
    });
    list.cmdEdit_Click();
    QCOMPARE(shownName, QStringLiteral("DELA ROSA, AMY"));
    QCOMPARE(shownDay, QDate(2026, 12, 15));
    QCOMPARE(m_db->messageTexts(), QStringList { Appointments::updatedText() });
    QCOMPARE(count(), before);
    // Only the procedure and the time were changed. The day stays 15 December and the new time
    // moves into AppointmentDate, so 09:00 becomes 2026-12-15 10:30:00.
    const Rows row
        = c().query(QStringLiteral("SELECT ExamProcedure, AppointmentDate FROM RADIOLOGY.tbUltraAppointment "
                                   "WHERE PatientName = 'DELA ROSA, AMY'"));
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.text(0, 0), QStringLiteral("TRANSVAGINAL"));
    QCOMPARE(row.text(0, 1), QStringLiteral("2026-12-15 10:30:00"));
}

void TestAppointments::searchByNameIgnoresCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QStringList santos { "santos, lea", "Santos, Ana", "SANTOS, JOSE" };
    QTest::newRow("capitals") << "SANTOS" << santos;
    QTest::newRow("small letters") << "santos" << santos;
    // Text after the comma counts too: of the three SANTOS names only "santos, lea" goes on with
    // an L.
    QTest::newRow("mixed, past the comma") << "Santos, L" << QStringList { "santos, lea" };
    // In an SQL LIKE pattern the underscore matches any one character, so SANT_S would find the
    // SANTOS names if it were passed on unescaped. Taken literally it finds none.
    QTest::newRow("a wildcard is a character") << "SANT_S" << QStringList {};
}

// Names entered before the book typed them in capitals, or by another program, are found too.
void TestAppointments::searchByNameIgnoresCase()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // Inserted by SQL, not through the window, so the names keep their mixed case. SANTIAGO shares
    // the first four letters with SANTOS and must not be found.
    for (const char *name :
        { "SANTOS, JOSE", "Santos, Ana", "santos, lea", "SANTIAGO, LEA", "bautista, ana" })
        c().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbUltraAppointment (RevenueID, PatientName, "
                                   "AppointmentDate) VALUES ('XR', ?, '2026-12-20 09:00:00')"),
            { QLatin1String(name) });
    const Rows rows = c().callProc(
        QStringLiteral("Radiology..spUltra_SearchAppointment"), { typed, QStringLiteral("XR") });
    QStringList names;
    for (int r = 0; r < rows.count(); ++r)
        names << rows.text(r, u"PatientName");
    // Both lists are sorted the same way before they are compared, so the test checks which names
    // are found and not the order in which the procedure returns them.
    names.sort();
    found.sort();
    QCOMPARE(names, found);
}

// The status "-" stands for a NULL in the table, as the query in the test turns it into that text.
void TestAppointments::presentAndRevoke_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("status");
    QTest::newRow("present") << true << int(Ui::OK) << "P";
    QTest::newRow("present, cancelled") << true << int(Ui::Cancel) << "-";
    QTest::newRow("revoke") << false << int(Ui::OK) << "R";
    QTest::newRow("revoke, cancelled") << false << int(Ui::Cancel) << "-";
}

// Today's list marks the patient present (and closes) or revokes the appointment (and lists by
// name); Cancel on the question changes nothing.
void TestAppointments::presentAndRevoke()
{
    QFETCH(bool, present);
    QFETCH(int, answer);
    QFETCH(QString, status);
    // Saved for 12/10/2026, the server's day set in init, so that it belongs to today's list.
    Appointments::save(c(),
        { {}, QStringLiteral("LIM, TED"), QStringLiteral("CHEST PA"), QString(), QStringLiteral("12/10/2026"),
            QStringLiteral("11:00 AM"), QString() },
        QStringLiteral("CLERK01"), QStringLiteral("XR"));
    const QString number
        = c().scalar(
                 QStringLiteral("SELECT AppointmentID FROM RADIOLOGY.tbUltraAppointment WHERE PatientName = "
                                "'LIM, TED'"))
              .toString();
    // Only the question, which begins with "Are you", gets the row's answer. Other messages, such
    // as the one after revoking, are answered with OK.
    m_db->recordMessages([answer](const Ui::MsgBoxCall &m) {
        return m.text.startsWith(QStringLiteral("Are you")) ? answer : int(Ui::OK);
    });
    G().gAppointmentMode = QStringLiteral("SHOW");
    frmEditAppointment list;
    list.Form_Load();
    QVERIFY(!child<QPushButton>(list, QStringLiteral("Command1"))->isEnabled());
    QVERIFY(child<QPushButton>(list, QStringLiteral("cmdEdit"))->isHidden());
    QVERIFY(!child<QPushButton>(list, QStringLiteral("cmdPresent"))->isHidden());
    // Today's list may hold other appointments, so the line is found by its number in column 0 and
    // not by its position.
    QTreeWidgetItem *item = nullptr;
    for (int i = 0; i < list.lstAppointment()->topLevelItemCount(); ++i)
        if (list.lstAppointment()->topLevelItem(i)->text(0) == number)
            item = list.lstAppointment()->topLevelItem(i);
    QVERIFY(item);
    QCOMPARE(item->text(5), QStringLiteral("11:00 AM"));
    list.lstAppointment()->setCurrentItem(item);
    if (present)
        list.cmdPresent_Click();
    else
        list.cmdRevoke_Click();
    QCOMPARE(c().scalar(QStringLiteral("SELECT COALESCE(Status, '-') FROM RADIOLOGY.tbUltraAppointment WHERE "
                                       "AppointmentID = ?"),
                    { number.toLongLong() })
                 .toString(),
        status);
    // The question comes first in each case. Marking present and cancelling show nothing more,
    // while revoking ends with its own message and refills the list by name, seen by the heading
    // of column 7.
    const QStringList texts = m_db->messageTexts();
    QCOMPARE(texts.first(), present ? Appointments::presentQuestion() : Appointments::revokeQuestion());
    if (status == QLatin1String("R")) {
        QCOMPARE(texts.last(), Appointments::revokedText());
        QCOMPARE(list.lstAppointment()->headerItem()->text(7), QStringLiteral("Register By"));
        QVERIFY(logRemarks().endsWith(QStringLiteral("Click Revoke; ")));
    } else if (status == QLatin1String("P")) {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QVERIFY(logRemarks().contains(QStringLiteral("Click Present; ")));
    } else {
        QCOMPARE(texts.size(), 1);
    }
}

void TestAppointments::columnClicksSortBothWays()
{
    // Saved in an order that is neither ascending nor descending, so an unsorted list cannot pass
    // for a sorted one.
    for (const char *name : { "BRAVO", "ALPHA", "CHARLIE" })
        Appointments::save(c(),
            { {}, QLatin1String(name), QStringLiteral("X"), QString(), QStringLiteral("12/20/2026"),
                QStringLiteral("09:00 AM"), QString() },
            QStringLiteral("CLERK01"), QStringLiteral("XR"));
    G().gAppointmentMode = QStringLiteral("EDIT");
    frmEditAppointment list;
    list.Form_Load();
    // Keeps the order of the lines but drops names other than these three, since the list may hold
    // further appointments. The anchors in the pattern demand the whole name.
    const auto names = [&list] {
        QStringList n;
        for (int i = 0; i < list.lstAppointment()->topLevelItemCount(); ++i)
            n << list.lstAppointment()->topLevelItem(i)->text(1);
        return n.filter(QRegularExpression(QStringLiteral("^(ALPHA|BRAVO|CHARLIE)$")));
    };
    // The first click on the name column sorts it descending, the second on the same column turns
    // it round.
    list.lstAppointment_ColumnClick(1);
    QCOMPARE(names(),
        (QStringList { QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALPHA") }));
    list.lstAppointment_ColumnClick(1);
    QCOMPARE(names(),
        (QStringList { QStringLiteral("ALPHA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE") }));
}

void TestAppointments::listHeadedOnceFilled_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("headed");
    QTest::addColumn<int>("rows");
    QTest::newRow("neither mode: left empty") << "" << false << 0;
    QTest::newRow("today's list") << "SHOW" << true << 1;
    QTest::newRow("search by name") << "EDIT" << true << 2;
}

// A list never filled has no columns and shows no heading; a filled one shows its columns and
// one line an appointment.
void TestAppointments::listHeadedOnceFilled()
{
    QFETCH(QString, mode);
    QFETCH(bool, headed);
    QFETCH(int, rows);
    // The table is emptied first because the number of lines is compared exactly. Of the two
    // appointments saved next only 12/10/2026 is the server's today: SHOW lists one, EDIT lists
    // both.
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbUltraAppointment"));
    for (const char *day : { "12/10/2026", "12/20/2026" })
        Appointments::save(c(),
            { {}, QStringLiteral("LIM, TED"), QStringLiteral("CHEST PA"), QString(), QLatin1String(day),
                QStringLiteral("09:00 AM"), QString() },
            QStringLiteral("CLERK01"), QStringLiteral("XR"));
    G().gAppointmentMode = mode;
    frmEditAppointment list;
    list.Form_Load();
    QCOMPARE(!list.lstAppointment()->isHeaderHidden(), headed);
    if (headed)
        QCOMPARE(list.lstAppointment()->headerItem()->text(0), QStringLiteral("PatientNo."));
    QCOMPARE(list.lstAppointment()->topLevelItemCount(), rows);
}

void TestAppointments::closingLogsItsTexts()
{
    {
        // The inner block destroys the list before its remarks are read, so whatever it logs on
        // its way out is included. The exit text is expected twice, with nothing between the
        // texts.
        frmEditAppointment list;
        list.Form_Load();
        list.cmdCancel_Click();
    }
    QVERIFY(logRemarks().endsWith(QStringLiteral(
        "Open List of Appointment FormExit List of Appointment FormExit List of Appointment Form")));
    // This window is still alive when the remarks are read, so cmdCancel_Click alone must have
    // brought about both the exit and the close text.
    frmAppointment w;
    w.Form_Load();
    w.cmdCancel_Click();
    QVERIFY(logRemarks().endsWith(
        QStringLiteral("Open New Appointment;Exit New Appointment; Close New Appointment;")));
}

// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestAppointments)
#include "tst_appointments.moc"
