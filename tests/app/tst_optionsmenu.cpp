/*
 * Loads the real main window over a test database, triggers items of its menu by object name, and
 * compares what then happens with fixed lists. Modal windows are not worked by hand: a callback
 * stands in for the user, notes which window opened and what the shared report state held at that
 * moment, and closes it. That state, reached through dateRangeState() and gDailyReportKind(),
 * outlives a single test, so it is reset before each one. Each test logs in through start() first,
 * because the menus are read and triggered on a loaded window.
 */
#include "TestDb.h"
#include "WindowFixture.h"

#include "AppWindows.h"
#include "ReportSelection.h"
#include "frmMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

// The main window's "Options" menu: kept hidden, it holds the old report launchers and the
// professional-fee status. Each old report hands its code (date-range window) or its kind
// (daily reports) over and opens its window; the professional-fees report asks for a log-in and
// the right first.
class TestOptionsMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Qt Test runs this before every data row too, so the code one row leaves behind does not
    // reach the next.
    void init() { resetReportSelection(); }
    // The responder can hold references to a test's local variables, so it must not outlive the
    // test. Qt Test also runs this after a failed check has returned early.
    void cleanup() { Ui::setModalResponder({}); }
    void menuBarShowsFileAndRequestOnly();
    void oldReportsInMenuOrder();
    void oldReportHandsItsReportOver_data();
    void oldReportHandsItsReportOver();
    void professionalFeesAskForALogInAndTheRight_data();
    void professionalFeesAskForALogInAndTheRight();

private:
    // Logs CLERK01 in with `rights` and loads the main window; every modal window goes to `answer`.
    static bool start(TestDb &db, frmMain &main, const QString &rights, std::function<int(QDialog *)> answer);
};

bool TestOptionsMenu::start(
    TestDb &db, frmMain &main, const QString &rights, std::function<int(QDialog *)> answer)
{
    // The rights are written before Form_Load, so that the log-in finds them already in the user's
    // row.
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? "
                                     "WHERE EmployeeID = 'CLERK01'"),
        { rights });
    // Recording starts before the window loads, so messages told while loading are in
    // db.messageTexts() as well.
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), std::move(answer));
    main.Form_Load();
    // False if loading ended the main window; the callers' QVERIFY then stops the test before it
    // touches the menus.
    return !main.ended();
}

void TestOptionsMenu::menuBarShowsFileAndRequestOnly()
{
    TestDb db;
    frmMain main;
    QVERIFY(start(db, main, QStringLiteral("|1"), {}));
    QStringList shown;
    for (QAction *a : main.menuBar()->actions()) {
        if (a->isVisible())
            shown << a->text();
    }
    QCOMPARE(shown, (QStringList { "&File", "&Request" }));
    // findChild also finds a hidden menu, so the test can tell a menu that is there but hidden
    // from one that is missing.
    auto *options = main.findChild<QMenu *>(QStringLiteral("mnuOptions"));
    QVERIFY(options);
    QVERIFY(!options->menuAction()->isVisible());
    QCOMPARE(main.menuBar()->actions().last(), options->menuAction());
}

void TestOptionsMenu::oldReportsInMenuOrder()
{
    TestDb db;
    frmMain main;
    QVERIFY(start(db, main, QStringLiteral("|1"), {}));
    auto *options = main.findChild<QMenu *>(QStringLiteral("mnuOptions"));
    QStringList items;
    // Each entry becomes its object name and text, with "-" for a separator, as in "mnuSep02 -".
    // One list comparison then checks names, texts and order together.
    for (QAction *a : options->actions())
        items << a->objectName() + QLatin1Char(' ') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The submenu's own action carries no name; its menu does.
    QCOMPARE(options->actions().first()->menu()->objectName(), QStringLiteral("mnuOldReports"));
    // Built from the action alone, this entry would start with a blank, so the menu's name, just
    // checked, is put in.
    items.first() = QStringLiteral("mnuOldReports ") + options->actions().first()->text();
    QCOMPARE(items,
        (QStringList { "mnuOldReports Old Reports", "mnuSep02 -", "mnuPFStat Professional Fee Status" }));

    items.clear();
    for (QAction *a : options->actions().first()->menu()->actions())
        items << a->objectName() + QLatin1Char(' ') + (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items,
        (QStringList {
            "mnuReportAudit Audit Report",
            "mnuReportIncome Income Report",
            "mnuProfessional Professional Services Report",
            "mnuGrossIncome Gross Income Report",
            "mnuDailySummaryOPD Daily Summary of Charges (OPD)",
            "mnuSep03 -",
            "mnuReportStat Statistical Summary",
            "mnuReportStatDoctor Statistical Summary by Referring Doctor",
            "mnuSep04 -",
            "mnuDailyProfFees2 Daily Summary of Professional Fees",
            "mnuDailyProfFees Professional Fees",
            "mnuUnPF Unsettled Professional Fees",
            "mnuReportDoctorContribution Doctor's Contribution Report",
            "mnuSep05 -",
            "mnuDischargePF Patient Discharge List of Professional Fee Charges",
            "mnuDailyDischargeList Daily Discharge List",
            "mnuDischargeNotice List of Discharge Notices",
            "mnuSep06 -",
            "mnuDiagnostic Diagnostic Log",
        }));
}

// The window column also tells which shared field must carry the report. mnuDailyProfFees has no
// row here, since it asks for a log-in first and has its own test.
void TestOptionsMenu::oldReportHandsItsReportOver_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("report");
    const auto row = [](const char *item, const char *window, const char *report) {
        QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(window)
                            << QString::fromLatin1(report);
    };
    row("mnuReportAudit", "frmDateRange", "auditrofa");
    row("mnuReportIncome", "frmDateRange", "incomerofa");
    row("mnuProfessional", "frmDateRange", "professional");
    row("mnuGrossIncome", "frmDateRange", "GROSSINCOME");
    row("mnuDailySummaryOPD", "frmDateRange", "DAILYSUMMARY_OPD");
    row("mnuReportStat", "frmDateRange", "statrofa");
    row("mnuReportStatDoctor", "frmDateRange", "statdocrofa");
    row("mnuDailyProfFees2", "frmDaily", "DAILYPROFFEES");
    row("mnuUnPF", "frmDateRange", "UNPROFFEES");
    row("mnuReportDoctorContribution", "frmDateRange", "doctorcontribution");
    row("mnuDischargePF", "frmDaily", "DAILYDISCHARGEPF");
    row("mnuDailyDischargeList", "frmDaily", "DAILYDISCHARGE");
    row("mnuDischargeNotice", "frmDaily", "DISCHARGENOTICE");
    row("mnuDiagnostic", "frmDateRange", "DIAGNOSTICLOG");
}

void TestOptionsMenu::oldReportHandsItsReportOver()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, report);
    TestDb db;
    frmMain main;
    QStringList shown;
    // The state is copied as the window opens, five strings a window, so a second window would
    // make the list too long. Rejected closes the window at once, and trigger() can return.
    QVERIFY(start(db, main, QStringLiteral("|1"), [&](QDialog *d) {
        const DateRangeState &s = dateRangeState();
        shown << d->objectName() << s.ReportCode << gDailyReportKind() << s.Revid << s.PatientType;
        return int(QDialog::Rejected);
    }));
    // What an earlier caller left on the shared windows.
    DateRangeState &s = dateRangeState();
    // Set after start(), so nothing done while loading can replace these values before the item is
    // triggered.
    s.ReportCode = QStringLiteral("earlier");
    s.Revid = QStringLiteral("CT");
    s.PatientType = QStringLiteral("IN");
    gDailyReportKind() = QStringLiteral("earlier");

    QAction *action = main.findChild<QAction *>(item);
    // A disabled action ignores trigger(), which would otherwise show up only as an empty list
    // below.
    QVERIFY(action->isEnabled());
    action->trigger();
    const bool daily = window == QLatin1String("frmDaily");
    // Only the field belonging to the window may change. For mnuUnPF the list is frmDateRange,
    // UNPROFFEES, earlier, CT, IN; for mnuDischargePF it is frmDaily, earlier, DAILYDISCHARGEPF,
    // CT, IN.
    QCOMPARE(shown,
        (QStringList { window, daily ? QStringLiteral("earlier") : report,
            daily ? report : QStringLiteral("earlier"), "CT", "IN" }));
    // The handed-over report stays for the next caller.
    QCOMPARE(daily ? gDailyReportKind() : s.ReportCode, report);
    QCOMPARE(db.messageTexts(), QStringList {});
}

// Only the first row has both the right and the password. Each other row fails in one respect, so
// a window that opens there points to the check that let it through.
void TestOptionsMenu::professionalFeesAskForALogInAndTheRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right and password") << "|1" << TestDb::password() << true;
    QTest::newRow("password without the right") << "|42" << TestDb::password() << false;
    QTest::newRow("wrong password") << "|1"
                                    << "not-the-password" << false;
    QTest::newRow("log-in closed") << "|1" << QString() << false;
}

void TestOptionsMenu::professionalFeesAskForALogInAndTheRight()
{
    QFETCH(QString, rights);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    TestDb db;
    frmMain main;
    QStringList shown;
    QVERIFY(start(db, main, rights, [&](QDialog *d) {
        // The code is set before the log-in, so the date-range window loads sized for it.
        shown << d->objectName() << dateRangeState().ReportCode;
        if (d->objectName() == QLatin1String("frmDeletePassword"))
            return WindowFixture::answerPasswordGate(d, password, shown);
        return int(QDialog::Rejected);
    }));
    // A different code is put in first: PROFFEES seen later must come from the menu item, and the
    // empty code at the end must come from clearing.
    dateRangeState().ReportCode = QStringLiteral("auditrofa");
    main.findChild<QAction *>(QStringLiteral("mnuDailyProfFees"))->trigger();
    // The callback adds the first two entries; the third is added by answerPasswordGate, which is
    // given the same list. A refused row must end here, with no date-range window after it.
    QStringList expected { "frmDeletePassword", "PROFFEES", "User Login Information needed." };
    if (opens)
        expected << "frmDateRange"
                 << "PROFFEES";
    QCOMPARE(shown, expected);
    const QStringList refusal = opens ? QStringList {} : QStringList { "Insufficient User Rights." };
    // Only texts with "Insufficient" are compared, so other messages do not disturb the check. All
    // three refused rows expect the same single refusal, even when the log-in was closed.
    QCOMPARE(db.messageTexts().filter(QStringLiteral("Insufficient")), refusal);
    // Emptied afterwards, whether refused or shown.
    QCOMPARE(dateRangeState().ReportCode, QString());
}

// Supplies main() with the application object that widgets need.
QTEST_MAIN(TestOptionsMenu)
#include "tst_optionsmenu.moc"
