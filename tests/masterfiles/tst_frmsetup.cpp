/*
 * Drives the settings window frmSetup against a test database and checks what it shows on loading,
 * what a save writes and what a refused or failed save leaves untouched. A test makes its own
 * TestDb, calls logIn, opens a SetupWindow with Form_Load, works the controls by object name, then
 * compares the outcome in four places: the database rows, the workstation's settings, the globals
 * behind G() and the recorded messages. logIn has to come before the window, because it sets the
 * user, workstation and department in those globals. SQL that prepares a case runs before the load
 * that is to see it, and SQL that breaks something runs after it.
 */
#include "WindowFixture.h"

#include "Authorisation.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "MarkupSetup.h"
#include "Rows.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "UserRights.h"
#include "WorkstationOptions.h"
#include "frmSetup.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

namespace {

// logIn puts this name into gWindowsUserName, and the tests pass the same name to Sp_RadioAccess,
// so the access row a save writes is the one they read back.
const QString Workstation = QStringLiteral("WS-RAD-01");
// Compared as exact text. The failure test also relies on it, by requiring that the message shown
// is a different one.
const QString SetupSaved = QStringLiteral("Record has been successfully saved. Press OK to continue.");

// The window with the picture dialog answered from the test.
class SetupWindow : public frmSetup
{
public:
    // The path handed out as the user's choice. An empty string stands for a dialog closed without
    // choosing anything.
    QString nextPicture;

protected:
    QString choosePictureFile() override { return nextPicture; }
};

// Finds a control by object name and by class, so a control that keeps its name but changes its
// class counts as missing. Missing controls abort the whole run through qFatal, which is why
// callers use the result without a null check.
template <class T> T *setupChild(QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QCheckBox *box(QWidget &w, const char *name)
{
    return setupChild<QCheckBox>(w, QLatin1String(name));
}
QLineEdit *setupEdit(QWidget &w, const char *name)
{
    return setupChild<QLineEdit>(w, QLatin1String(name));
}
QRadioButton *option(QWidget &w, const char *name)
{
    return setupChild<QRadioButton>(w, QLatin1String(name));
}

// Sends real key events, so key filters apply and text such as "12.5x" may arrive shortened. Tests
// that need to get past a filter, as pasting does, call setText instead. Enter is not pressed, so
// a box that stores on Enter has not stored yet.
void setupType(QLineEdit *e, const QString &text)
{
    e->clear();
    QTest::keyClicks(e, text);
}

// Reads the row back through the stored procedure rather than from the window, so comparisons are
// made with what was really saved.
Rows settingsRow(const QString &revenueId)
{
    return CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), revenueId });
}

QString registry(const char *section, const char *key)
{
    return Settings::GetSetting(
        WorkstationOptions::App, QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
}

// The 1-based modality button that offers the department.
int modality(frmSetup &w, const QString &revenueId)
{
    // The tests look the number up instead of fixing it, because which button gets which
    // department depends on what the user is offered.
    for (int i = 1; i <= 16; ++i) {
        if (w.departmentTag(i) == revenueId)
            return i;
    }
    // No button has the number 0, so this means the department is not offered.
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the slot of the same name, which then runs once per row, and cleanup runs after each of
// those runs.
class TestFrmSetup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void loadFillsTheControlsFromTheRow();
    void saveWritesTheRowAndRefreshesTheMirrors();
    void untouchedSaveKeepsTheRow();
    void hoursTakeEveryTimeOfDay_data();
    void hoursTakeEveryTimeOfDay();
    void departmentWithoutRowKeepsTheOtherControls();
    void workstationWithoutRowHasNoRestriction();
    void defaultDepartmentIsAnnounced();
    void loginIdOnAsksForAnAdministrator_data();
    void loginIdOnAsksForAnAdministrator();
    void failedSaveLeavesNothingWritten();
    void refusedOnceNoLongerAnAdministrator_data();
    void refusedOnceNoLongerAnAdministrator();
    void numberBoxesTakeOnlyNumbers_data();
    void numberBoxesTakeOnlyNumbers();
    void saveStoresWhatTheBoxesShow();
    void boxesTakeAtMostTheirColumnsLength();
    void workstationOptions();
    void closeAsksBeforeDroppingTypedValues();
    void fitsASmallScreenWithAModalityPicked();
    void keyFilters();
    void backgroundPicture();

private:
    void logIn(TestDb &db, const QString &employee = QStringLiteral("ADMIN01"));
    // Counted up by the fixture through the pointer that logIn hands over. The tests expect 1
    // after a successful save and 0 after a refused one.
    int m_rightsApplied = 0;
};

// Takes the counter's address back from the fixture before setting the counter to zero, so each
// test and each data row starts from 0.
void TestFrmSetup::cleanup()
{
    WindowFixture::countRightsApplied(nullptr);
    m_rightsApplied = 0;
}

// Prepares the globals the window depends on: the workstation name, a new UserCheck, and XR as the
// current department with its settings loaded. The rights counter is attached only after the
// department switch, so rights applied by these steps are not counted against the test.
void TestFrmSetup::logIn(TestDb &db, const QString &employee)
{
    QVERIFY(db.logIn(employee));
    G().gWindowsUserName = Workstation;
    G().gUserCheck = std::make_unique<UserCheck>();
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    WindowFixture::countRightsApplied(&m_rightsApplied);
    db.recordMessages();
}

void TestFrmSetup::loadFillsTheControlsFromTheRow()
{
    TestDb db;
    logIn(db);
    // Gives each option group a value whose button can be told apart, and leaves Film off and two
    // columns empty to show how those are displayed. BeyondRegHrsTo is not touched, so it keeps
    // the value the row came with.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET Markup = '15', MarkUpOperator = '*', CashBasis = "
                       "'3', company = '4', "
                       "FileNoSetup = '1', PACSProvider = 'KORVAN', ResultFormatted = '1', MultipleFormat = "
                       "'1', Bonzi = '1', "
                       "WalkIn = '1', Film = '0', ResultEdit = '', BeyondRegHrsFrom = '', HMOFileNum = 'HM', "
                       "CancelRequestByStatus = '1' WHERE RevenueID = 'XR'"));
    // With "1" as its first argument the procedure writes the workstation's row, and with "2" it
    // reads it. The last three values are result entry, charging and previous results, here 1, 0,
    // 1.
    db.connection().callProc(QStringLiteral("Radiology..Sp_RadioAccess"),
        { QStringLiteral("1"), Workstation, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1") });

    SetupWindow w;
    QVERIFY(w.Form_Load());
    QCOMPARE(w.windowTitle(), QStringLiteral("Settings"));
    QVERIFY(db.messages().isEmpty());

    QStringList offered;
    for (int i = 1; i <= 16; ++i) {
        QRadioButton *b = option(w, QStringLiteral("optDepartment%1").arg(i).toLatin1().constData());
        // The window is never shown in this test, so isVisible would be false for every child.
        // isHidden reports only what the window itself has hidden.
        QCOMPARE(!b->isHidden(), !w.departmentTag(i).isEmpty());
        if (!b->isHidden()) {
            QCOMPARE(b->text(), w.departmentTag(i));
            offered.append(b->text());
        }
    }
    // Sorted because the test fixes which departments are offered, not which button each one gets.
    offered.sort();
    QCOMPARE(offered, QStringList({ "CT", "MM", "MR", "NU", "OB", "US", "XR" }));
    QCOMPARE(option(w, "optByDepartment1")->text(), w.departmentTag(1));
    // The pages and the SAVE button stay hidden until a modality is picked; the save test checks
    // that picking one brings them out.
    QVERIFY(setupChild<QTabWidget>(w, QStringLiteral("SSTab1"))->isHidden());
    QVERIFY(setupChild<QPushButton>(w, QStringLiteral("Command1"))->isHidden());

    QCOMPARE(setupEdit(w, "txtMarkupRate")->text(), QStringLiteral("15"));
    QCOMPARE(setupEdit(w, "txtStatOperator")->text(), QStringLiteral("*"));
    // The stored number picks the button: CashBasis 3 is rbtnSocRate, company 4 is rbtnSocialized,
    // and CancelRequestByStatus 1 is optCancelStatusPending. The save test checks the opposite
    // direction with other buttons of the same groups.
    QVERIFY(option(w, "rbtnSocRate")->isChecked());
    QVERIFY(option(w, "rbtnSocialized")->isChecked());
    QVERIFY(option(w, "optPerSection")->isChecked());
    QVERIFY(option(w, "optKorvan")->isChecked());
    QVERIFY(option(w, "optCancelStatusPending")->isChecked());
    QVERIFY(box(w, "chkFormatted")->isChecked());
    QVERIFY(!box(w, "chkNarrative")->isChecked());
    QVERIFY(box(w, "chkBonzi")->isChecked());
    QVERIFY(box(w, "chkWalkIn")->isChecked());
    // Film is 0 in the row, and the stock card box can be used only while film is on.
    QVERIFY(!box(w, "chkFilmStockCard")->isEnabled());
    // An empty count in the row is shown as 0, not as an empty box.
    QCOMPARE(setupEdit(w, "txtResultEdit")->text(), QStringLiteral("0"));
    QCOMPARE(setupEdit(w, "txtHMOFileNum")->text(), QStringLiteral("HM"));
    // Loading alone already refreshes this global; no save is needed for it.
    QCOMPARE(G().gHMOFileNum, QStringLiteral("HM"));
    // The bound never set shows so, not as the time the window opened.
    QVERIFY(box(w, "dtRegFromNotSet")->isChecked());
    QVERIFY(!setupChild<QDateTimeEdit>(w, QStringLiteral("dtRegFrom"))->isEnabled());
    QVERIFY(!w.settings().dateTime(QStringLiteral("dtRegFrom")).isValid());
    QVERIFY(!box(w, "dtRegToNotSet")->isChecked());
    // The two bounds are independent: this one still has its stored 17:00 while the other is not
    // set.
    QCOMPARE(setupChild<QDateTimeEdit>(w, QStringLiteral("dtRegTo"))->time(), QTime(17, 0));
    QVERIFY(box(w, "chkResultEntry")->isChecked());
    QVERIFY(!box(w, "chkCharging")->isChecked());
    QVERIFY(box(w, "chkPrevResults")->isChecked());
    // Qt takes a single ampersand in a button's text as a shortcut marker, so a visible one has to
    // be doubled.
    QCOMPARE(box(w, "chkEditSameUser")->text(), QStringLiteral("Edit && Verify Result by other Radiologist"));
}

// Changes controls of each sort for CT, saves once, then follows the values into the department's
// row, the access row, the globals and the workstation's settings. A control added to the window
// should be followed through the same places.
void TestFrmSetup::saveWritesTheRowAndRefreshesTheMirrors()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    // Picking a modality also switches the program's current department, so the save below goes to
    // CT and not to XR, where logIn started.
    w.optDepartment_Click(modality(w, QStringLiteral("CT")));
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
    QVERIFY(!setupChild<QTabWidget>(w, QStringLiteral("SSTab1"))->isHidden());
    QVERIFY(!setupChild<QPushButton>(w, QStringLiteral("Command1"))->isHidden());

    // The key filter drops the x, so 12.5 is what should reach the Markup column.
    setupType(setupEdit(w, "txtMarkupRate"), QStringLiteral("12.5x"));
    setupType(setupEdit(w, "txtStatOperator"), QStringLiteral("*"));
    // An apostrophe ends a text literal in SQL, so this value comes back whole only if the save
    // passes it on properly.
    setupEdit(w, "txtHMOFileNum")->setText(QStringLiteral("O'Neil"));
    option(w, "rbtnCompanyEnabled")->click();
    option(w, "rbtnCashRate")->click();
    option(w, "optCancelStatusDraft")->click();
    box(w, "chkBonzi")->setChecked(true);
    // Film is ticked before the stock card because the stock card box is disabled while film is
    // off.
    box(w, "chkFilm")->setChecked(true);
    box(w, "chkFilmStockCard")->setChecked(true);
    box(w, "chkSupplyNoPrice")->setChecked(true);
    box(w, "chkSuppliesZero")->setChecked(false);
    box(w, "chkByDepartment")->setChecked(true);
    option(w, "optByDepartment3")->click();
    // Unified sections and the choice by department exclude each other: ticking this box unticks
    // chkByDepartment. The department number picked just before is still saved, as the registry
    // check for "3" below shows.
    box(w, "chkUnifiedSection")->setChecked(true);
    QVERIFY(!box(w, "chkByDepartment")->isChecked());
    box(w, "chkResultEntry")->setChecked(true);
    box(w, "chkCharging")->setChecked(false);

    w.Command1_Click();
    // Comparing the whole list also proves that the save showed no second message.
    QCOMPARE(db.messageTexts(), QStringList { SetupSaved });
    QCOMPARE(db.messages().first().style, int(Ui::OKOnly));
    QCOMPARE(db.messages().first().title, QString());

    const Rows row = settingsRow(QStringLiteral("CT"));
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.text(0, u"Markup"), QStringLiteral("12.5"));
    QCOMPARE(row.text(0, u"MarkUpOperator"), QStringLiteral("*"));
    QCOMPARE(row.text(0, u"HMOFileNum"), QStringLiteral("O'Neil"));
    // The saved numbers belong to the buttons clicked above: rbtnCompanyEnabled is company 1,
    // rbtnCashRate is CashBasis 1 and optCancelStatusDraft is CancelRequestByStatus 2.
    QCOMPARE(row.text(0, u"company"), QStringLiteral("1"));
    QCOMPARE(row.text(0, u"CashBasis"), QStringLiteral("1"));
    QCOMPARE(row.text(0, u"CancelRequestByStatus"), QStringLiteral("2"));
    QCOMPARE(row.text(0, u"Bonzi"), QStringLiteral("1"));
    QCOMPARE(row.text(0, u"FilmStockCard"), QStringLiteral("1"));
    QCOMPARE(row.text(0, u"SupplyNoPrice"), QStringLiteral("1"));
    // An unticked box is stored as "0", not as an empty text.
    QCOMPARE(row.text(0, u"ZeroSupply"), QStringLiteral("0"));
    QCOMPARE(row.text(0, u"UnifiedSections"), QStringLiteral("1"));
    // Every position reads back through its column.
    const QStringList values = w.settings().writeValues(
        QStringLiteral("CT"), QStringLiteral("ADMIN01"), G().gCancelRequestByStatus);
    // fields() and writeValues() run in parallel, so index i means the same setting in both.
    // Reordering one without the other would put values into the wrong columns, and this loop
    // would catch it.
    const auto &fields = SetupSettings::fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString column = fields.at(i).column;
        // A position without a column has nothing to read back. FileNoSetup is left out of the
        // plain text comparison; the test for a department without a row checks it by itself,
        // where it reads back as "False".
        if (column.isEmpty() || column == QLatin1String("FileNoSetup"))
            continue;
        QVERIFY2(row.text(0, column) == values.at(i), qPrintable(column));
    }
    // Untouched rows of other departments keep their values, except the installation-wide switch.
    QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"Markup"), QStringLiteral("0.25"));
    // The save was made for CT only, yet no row may be left with another value, because unified
    // sections hold for all departments at once.
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM RADIOLOGY.tbRadioSetup WHERE UnifiedSections <> '1'"))
                 .toInt(),
        0);

    const Rows access = db.connection().callProc(
        QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), Workstation });
    QCOMPARE(access.count(), 1);
    QCOMPARE(access.text(0, u"ResultEntry"), QStringLiteral("1"));
    QCOMPARE(access.text(0, u"Charging"), QStringLiteral("0"));

    // A successful save also refreshes the globals, so the rest of the program follows the new
    // settings without a new login.
    QVERIFY(G().gBonziEnabled);
    QVERIFY(G().gFilmStockCard);
    QVERIFY(!G().gZeroSupply);
    QVERIFY(G().gUnifiedSections);
    QVERIFY(G().gRightResultEntry);
    QVERIFY(!G().gRightCharging);
    QCOMPARE(G().gHMOFileNum, QStringLiteral("O'Neil"));
    QCOMPARE(G().gCancelRequestByStatus, QStringLiteral("2"));
    QCOMPARE(registry("LOGINSETTINGS", "RadiologyDepartment"), QStringLiteral("3"));
    // Exactly one: the save applies the changed rights once, not once for each box that changed.
    QCOMPARE(m_rightsApplied, 1);
    // The department switch outlives the window.
    w.Command2_Click();
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
}

// A department whose regular hours were never set, saved untouched, keeps its row as it was: the
// bounds stay empty rather than becoming the time of the save.
void TestFrmSetup::untouchedSaveKeepsTheRow()
{
    TestDb db;
    logIn(db);
    const SqlConnection &c = db.connection();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET BeyondRegHrsFrom = '', BeyondRegHrsTo = '' "
                             "WHERE RevenueID = 'US'"));
    // Turns the row into "column=value" texts, so that a difference names its column. Null is
    // spelled out, because a save that turned null into an empty text would otherwise go
    // unnoticed.
    const auto rowText = [&c] {
        const Rows r = c.query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'US'"));
        QStringList cells;
        // Who saved the row last is the one column a save writes whatever it holds.
        for (int i = 0; i < r.columns().size(); ++i)
            if (r.columns().at(i) != QLatin1String("UpdatedBy"))
                cells << r.columns().at(i) + QLatin1Char('=')
                        + (r.value(0, i).isNull() ? QStringLiteral("null") : r.text(0, i));
        return cells;
    };
    // Taken before the window opens, so a change made by loading or by picking the modality would
    // show up as well.
    const QStringList before = rowText();
    SetupWindow w;
    QVERIFY(w.Form_Load());
    w.optDepartment_Click(modality(w, QStringLiteral("US")));
    QVERIFY(box(w, "dtRegFromNotSet")->isChecked());
    QVERIFY(box(w, "dtRegToNotSet")->isChecked());
    w.Command1_Click();
    QCOMPARE(db.messageTexts(), QStringList { SetupSaved });
    QCOMPARE(rowText(), before);
}

void TestFrmSetup::hoursTakeEveryTimeOfDay_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // Midnight is the time most easily confused with "no time", since all its parts are zero. It
    // must be stored as a full value and not as an empty text.
    QTest::newRow("midnight") << QTime(0, 0) << "12:00:00 AM"
                              << "2000-01-01 00:00:00";
    QTest::newRow("afternoon") << QTime(17, 30) << "05:30:00 PM"
                               << "2000-01-01 17:30:00";
    // QTime() is invalid while QTime(0, 0) is valid, and the test uses that difference to decide
    // whether to set the picker at all. The picker's text is not compared for this row.
    QTest::newRow("not set") << QTime() << QString() << QString();
}

// Every time of day is a bound the picker shows and the save stores, midnight too; "Not set" is
// a box of its own, and a bound taken back to it is stored empty again. Regular hours from
// midnight are hours the in-patient window charges by.
void TestFrmSetup::hoursTakeEveryTimeOfDay()
{
    QFETCH(QTime, from);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TestDb db;
    logIn(db);
    // Starts from an empty lower bound and a fixed upper one, so that only the bound under test
    // decides the outcome.
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET BeyondRegHrsFrom = '', "
                                           "BeyondRegHrsTo = '2000-01-01 17:00:00' WHERE RevenueID = 'XR'"));
    {
        // The inner scope destroys this window before the next one opens, so what the second
        // window shows can only come from the database.
        SetupWindow w;
        QVERIFY(w.Form_Load());
        w.optDepartment_Click(modality(w, QStringLiteral("XR")));
        auto *picker = setupChild<QDateTimeEdit>(w, QStringLiteral("dtRegFrom"));
        if (from.isValid()) {
            // The box is ticked because the stored bound is empty; this click unticks it and
            // enables the picker.
            box(w, "dtRegFromNotSet")->click();
            QVERIFY(picker->isEnabled());
            picker->setTime(from);
            QCOMPARE(picker->text(), shown);
        }
        w.Command1_Click();
        QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"BeyondRegHrsFrom"), stored);
    }
    SetupWindow again;
    QVERIFY(again.Form_Load());
    auto *picker = setupChild<QDateTimeEdit>(again, QStringLiteral("dtRegFrom"));
    QCOMPARE(box(again, "dtRegFromNotSet")->isChecked(), !from.isValid());
    if (from.isValid())
        QCOMPARE(picker->text(), shown);

    const std::optional<MarkupSettings> hours
        = MarkupSetup::load(db.connection(), QStringLiteral("XR"), MarkupVariant::inPatient());
    QVERIFY(hours);
    // The moment is fixed, so the result does not depend on when the test runs. 9:00 is no problem
    // once both bounds exist, even for the row with 17:30, where the lower bound lies after the
    // upper one. Only the missing bound is reported.
    const MarkupSetup::Automatic at
        = MarkupSetup::decide(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), *hours, {}, {}, false);
    QCOMPARE(at.problem.isEmpty(), from.isValid());

    // Taken back to "Not set", the bound is stored empty again.
    if (from.isValid()) {
        box(again, "dtRegFromNotSet")->click();
        QVERIFY(!picker->isEnabled());
        again.Command1_Click();
        QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"BeyondRegHrsFrom"), QString());
    }
}

// Covers a department that has no settings row yet: which controls go back to defaults when it is
// picked, which keep what they showed, and that a save creates the row.
void TestFrmSetup::departmentWithoutRowKeepsTheOtherControls()
{
    TestDb db;
    logIn(db);
    db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'MM'"));
    db.connection().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET Bonzi = '1', Pacs = '1', CashBasis = '1', company = '1', "
        "Markup = '5', FileNoSetup = '1', FileNumber = '77' WHERE RevenueID = 'XR'"));
    SetupWindow w;
    QVERIFY(w.Form_Load());
    // XR goes first to fill the window with values that differ from the defaults; without it, a
    // value kept and a value reset could not be told apart.
    w.optDepartment_Click(modality(w, QStringLiteral("XR")));
    QVERIFY(box(w, "chkEnablePACS")->isChecked());

    w.optDepartment_Click(modality(w, QStringLiteral("MM")));
    QCOMPARE(G().gRevenueID, QStringLiteral("MM"));
    // chkBonzi keeps the tick it had for XR, while the controls checked below return to their
    // defaults. The save then stores that kept tick for MM.
    QVERIFY(box(w, "chkBonzi")->isChecked());
    QVERIFY(!box(w, "chkEnablePACS")->isChecked());
    QCOMPARE(setupEdit(w, "txtMarkupRate")->text(), QStringLiteral("0"));
    QVERIFY(option(w, "rbtnOPDRate")->isChecked());
    QVERIFY(option(w, "rbtnRateH")->isChecked());
    QVERIFY(option(w, "OptAll")->isChecked());
    QCOMPARE(setupEdit(w, "txtFileNo")->text(), QString());

    // Picking departments may have shown messages already, so only those that come after this
    // point are compared.
    const auto before = db.messages().size();
    w.Command1_Click();
    QCOMPARE(db.messageTexts().mid(before), QStringList { SetupSaved });
    const Rows row = settingsRow(QStringLiteral("MM"));
    // The row deleted above exists again, and only once, so the save inserts where there is
    // nothing to update.
    QCOMPARE(row.count(), 1);
    QCOMPARE(row.text(0, u"Bonzi"), QStringLiteral("1"));
    QCOMPARE(row.text(0, u"Pacs"), QStringLiteral("0"));
    QCOMPARE(row.text(0, u"Markup"), QStringLiteral("0"));
    // 2 and 3 are the stored forms of the default buttons rbtnOPDRate and rbtnRateH that were
    // checked above.
    QCOMPARE(row.text(0, u"CashBasis"), QStringLiteral("2"));
    QCOMPARE(row.text(0, u"company"), QStringLiteral("3"));
    QCOMPARE(row.text(0, u"FileNoSetup"), QStringLiteral("False"));
    // MM's empty file number must not spill over into XR, whose settings were in the window just
    // before.
    QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"FileNumber"), QStringLiteral("77"));
}

void TestFrmSetup::workstationWithoutRowHasNoRestriction()
{
    TestDb db;
    logIn(db);
    // No row is not the same as a row of zeros: zeros untick the boxes, as charging does in the
    // load test, while a missing row grants everything.
    db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioAccess"));
    SetupWindow w;
    QVERIFY(w.Form_Load());
    // The boxes show the access the workstation has, so that a save keeps it.
    for (const char *name : { "chkResultEntry", "chkCharging", "chkPrevResults" })
        QVERIFY2(box(w, name)->isChecked(), name);
}

void TestFrmSetup::defaultDepartmentIsAnnounced()
{
    TestDb db;
    logIn(db, QStringLiteral("CLERK01"));
    // Done after logIn, which ran while the employee still had these rows. From here on no
    // department is assigned to the user, which is what brings in the default one.
    db.connection().execute(
        QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01'"));
    G().gEnableDefaultDepartment = true;
    const Ui::MsgBoxCall expected { ModFunc::NoDepartmentMessage()
            + QStringLiteral("\r\n\r\nDefault department activated."),
        Ui::Information, Ui::appTitle() };
    // Counts only messages that match in text, style and title, so other messages do not disturb
    // the result.
    const auto announcements = [&db, &expected] {
        return std::count_if(
            db.messages().cbegin(), db.messages().cend(), [&expected](const Ui::MsgBoxCall &m) {
                return m.text == expected.text && m.style == expected.style && m.title == expected.title;
            });
    };

    SetupWindow w;
    QVERIFY(w.Form_Load());
    QCOMPARE(announcements(), 1);
    QVERIFY(!w.departmentTag(1).isEmpty());
    // The default department takes the first button and the others stay empty, so there is exactly
    // one to pick.
    QVERIFY(w.departmentTag(2).isEmpty());
    w.optDepartment_Click(1);
    // Picking the department announces the default once more, in addition to the message at
    // loading.
    QCOMPARE(announcements(), 2);
}

void TestFrmSetup::loginIdOnAsksForAnAdministrator_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("refused") << false;
    QTest::newRow("authorised") << true;
}

void TestFrmSetup::loginIdOnAsksForAnAdministrator()
{
    QFETCH(bool, authorised);
    TestDb db;
    logIn(db, QStringLiteral("TECH01"));
    // A user who may change settings, saving where each save needs an administrator's word too.
    db.connection().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET SystemSettings = '1' WHERE EmployeeID = 'TECH01'"));
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET LoginID = '1' WHERE RevenueID = 'XR'"));
    // logIn loaded the settings before the update above, so they are loaded again to bring LoginID
    // into gLoginIDRequired.
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    QVERIFY(G().gLoginIDRequired);
    // Answers the dialog in place of a user. Rejected acts as a cancelled dialog; otherwise both
    // boxes are filled in before Accepted is returned, since the window still checks what they
    // hold.
    Ui::setModalResponder([authorised](QDialog *dialog) {
        if (!authorised)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        return int(QDialog::Accepted);
    });

    SetupWindow w;
    QVERIFY(w.Form_Load());
    setupType(setupEdit(w, "txtMarkupRate"), QStringLiteral("99"));
    box(w, "chkByDepartment")->setChecked(true);
    option(w, "optByDepartment1")->click();
    // Switching the requirement off needs an administrator too: the setting in force when SAVE is
    // pressed counts, not the box that has just been unticked.
    box(w, "chkLoginID")->setChecked(false);
    w.Command1_Click();

    const Rows row = settingsRow(QStringLiteral("XR"));
    const Rows access = db.connection().callProc(
        QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), Workstation });
    if (!authorised) {
        QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Access denied!") });
        QCOMPARE(row.text(0, u"Markup"), QStringLiteral("0.25")); // the demo's, unchanged
        QCOMPARE(row.text(0, u"LoginID"), QStringLiteral("1"));
        // No access row existed before the save, so an empty result shows that the refusal came
        // before this write as well.
        QVERIFY(access.isEmpty());
        QCOMPARE(registry("LOGINSETTINGS", "RadiologyDepartment"), QStringLiteral("<none>"));
        QVERIFY(G().gLoginIDRequired);
        QCOMPARE(m_rightsApplied, 0);
        return;
    }
    QCOMPARE(db.messageTexts(), QStringList { SetupSaved });
    QCOMPARE(row.text(0, u"Markup"), QStringLiteral("99"));
    // The acting employee is the administrator who authorised the save, not the user.
    QCOMPARE(
        db.connection()
            .scalar(QStringLiteral("SELECT UpdatedBy FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"))
            .toString(),
        QStringLiteral("ADMIN01"));
    QVERIFY(!G().gLoginIDRequired);
    QCOMPARE(registry("LOGINSETTINGS", "RadiologyDepartment"), QStringLiteral("1"));
}

// Makes one of the save's writes fail and checks that the others are undone with it. The
// department's row, the switch for all departments and the globals must all stay as they were.
void TestFrmSetup::failedSaveLeavesNothingWritten()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    setupType(setupEdit(w, "txtMarkupRate"), QStringLiteral("42"));
    box(w, "chkBonzi")->setChecked(true);
    box(w, "chkUnifiedSection")->setChecked(true);
    // Dropped only after Form_Load, so the window opens normally and the failure falls into the
    // save.
    db.connection().execute(QStringLiteral("DROP TABLE RADIOLOGY.tbRadioAccess"));

    w.Command1_Click();
    QCOMPARE(db.messages().size(), 1);
    QCOMPARE(db.messages().first().icon(), int(Ui::Critical));
    QVERIFY(!db.messages().first().text.isEmpty());
    QVERIFY(db.messages().first().text != SetupSaved);
    QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"Markup"), QStringLiteral("0.25"));
    QCOMPARE(
        db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSetup WHERE UnifiedSections = '1'"))
            .toInt(),
        0);
    // The globals may change only once the database has accepted everything; otherwise the program
    // would run on settings that were never stored.
    QVERIFY(!G().gBonziEnabled);
    QVERIFY(!G().gUnifiedSections);
    // A transaction left open would take in whatever the connection writes next, so the failed
    // save has to close its own.
    QCOMPARE(db.connection().transactionDepth(), 0);
}

void TestFrmSetup::refusedOnceNoLongerAnAdministrator_data()
{
    // The withdrawal is a piece of SQL that the test puts after SET in an UPDATE of the
    // administrator's account.
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QString>("refusal");
    // The comparison is exact, and this text has a capital D where the refusal of the
    // administrator's dialog reads "Access denied!".
    QTest::newRow("flag withdrawn") << "SystemSettings = '0'"
                                    << "Access Denied!";
    QTest::newRow("account made inactive") << "Active = '0'" << ModFunc::InactiveAccountText();
}

// The flag and the account are read again at SAVE and at storing the picture: withdrawn from
// another workstation while the window is open, nothing is written anywhere.
void TestFrmSetup::refusedOnceNoLongerAnAdministrator()
{
    QFETCH(QString, withdrawal);
    QFETCH(QString, refusal);
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    w.optDepartment_Click(modality(w, QStringLiteral("CT")));
    const Rows before = settingsRow(QStringLiteral("CT"));
    const QString picturesSql = QStringLiteral("SELECT BGImage FROM RADIOLOGY.tbRadBG");
    const Rows pictures = db.connection().query(picturesSql);
    // The changes from here on reach every place a save writes to: the department's row, the
    // switch for all departments, the access row and the workstation's settings. Each has its own
    // check below.
    setupType(setupEdit(w, "txtMarkupRate"), QStringLiteral("42"));
    box(w, "chkBonzi")->setChecked(true);
    box(w, "chkUnifiedSection")->setChecked(true);
    box(w, "chkCharging")->setChecked(false);
    // Typed without Enter, so nothing is stored yet and only the save could write it.
    setupType(setupEdit(w, "txtPrintCopies"), QStringLiteral("3"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    w.nextPicture = db.folder() + QStringLiteral("/red.jpg");
    QVERIFY(image.save(w.nextPicture, "JPG"));
    // Choosing only loads the picture into the preview; Image1_Click is what stores it. The choice
    // is made before the right is withdrawn, so that the storing is what gets refused.
    w.cmdAddPicture_Click();
    db.connection().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET %1 WHERE EmployeeID = 'ADMIN01'").arg(withdrawal));

    w.Command1_Click();
    w.Image1_Click();
    // One refusal for the save and one for the picture, so each action checks the rights itself.
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(db.messageTexts(), (QStringList { refusal, refusal }));
    QCOMPARE(db.messages().first().icon(), int(Ui::Exclamation));
    const Rows after = settingsRow(QStringLiteral("CT"));
    for (const char *column : { "Markup", "Bonzi", "UnifiedSections" })
        QCOMPARE(after.text(0, QString::fromLatin1(column)), before.text(0, QString::fromLatin1(column)));
    QCOMPARE(
        db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSetup WHERE UnifiedSections = '1'"))
            .toInt(),
        0);
    QVERIFY(db.connection()
                .callProc(QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), Workstation })
                .isEmpty());
    const Rows picturesAfter = db.connection().query(picturesSql);
    // The counts are compared first, because the loop below runs over the old rows and would not
    // notice an added one.
    QCOMPARE(picturesAfter.count(), pictures.count());
    for (int i = 0; i < pictures.count(); ++i)
        QCOMPARE(picturesAfter.value(i, u"BGImage"), pictures.value(i, u"BGImage"));
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("<none>"));
    QVERIFY(!G().gUnifiedSections);
    QCOMPARE(m_rightsApplied, 0);
}

void TestFrmSetup::workstationOptions()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    QVERIFY(box(w, "chkPatientListAutoSearch")->isChecked());
    QVERIFY(box(w, "chkPendingRequest")->isChecked());
    QVERIFY(!box(w, "chkServer")->isChecked());
    QCOMPARE(registry("AUTOSEARCHING", "ISENABLED"), QStringLiteral("1"));
    QCOMPARE(registry("PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST"), QStringLiteral("1"));
    QCOMPARE(setupEdit(w, "txtTotalLineBreaks")->text(), QStringLiteral("43"));
    QCOMPARE(setupEdit(w, "txtPrintCopies")->text(), QStringLiteral("1"));

    // Written the moment they change, without "SAVE".
    box(w, "chkServer")->setChecked(true);
    QCOMPARE(registry("MAINFORM", "SHOWSERVERNAME"), QStringLiteral("1"));
    box(w, "chkPendingRequest")->setChecked(false);
    QCOMPARE(registry("PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST"), QStringLiteral("0"));
    QVERIFY(!G().gAutoLoadPendingRequest);

    QLineEdit *copies = setupEdit(w, "txtPrintCopies");
    // setText gets past the digit filter, so the check made at Enter has to catch the word.
    copies->setText(QStringLiteral("two"));
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("<none>")); // no Enter yet
    QTest::keyClick(copies, Qt::Key_Return);
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Invalid Entry.") });
    QCOMPARE(db.messages().first().style, int(Ui::Information));
    QCOMPARE(db.messages().first().title, Ui::appTitle());
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("<none>"));
    // Blanks around the number are removed before it is stored, so " 3 " becomes "3".
    copies->setText(QStringLiteral(" 3 "));
    QTest::keyClick(copies, Qt::Key_Return);
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("3"));

    // The lines per page are a count too: "4x" pasted is refused at Enter.
    QLineEdit *lineBreaks = setupEdit(w, "txtTotalLineBreaks");
    lineBreaks->setText(QStringLiteral("4x"));
    QTest::keyClick(lineBreaks, Qt::Key_Return);
    QCOMPARE(db.messageTexts().last(),
        QStringLiteral("Total Line Breaks per Page takes a whole number from 1 to 32767."));
    QCOMPARE(registry("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), QStringLiteral("<none>"));
    setupType(lineBreaks, QStringLiteral("40"));
    QTest::keyClick(lineBreaks, Qt::Key_Return);
    QCOMPARE(registry("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), QStringLiteral("40"));

    setupEdit(w, "txtDefaultSubject")->setText(QStringLiteral("Your result"));
    w.cmdSMSEmailUpdate_Click();
    QCOMPARE(registry("SMSEMAIL", "DEFAULTSUBJECT"), QStringLiteral("Your result"));
    // The update writes all the mail settings together: the sender and the body are stored
    // although only the subject was changed.
    QCOMPARE(registry("SMSEMAIL", "EMAILSENDER"), setupEdit(w, "txtSender")->text());
    QVERIFY(registry("SMSEMAIL", "DEFAULTBODY").contains(QStringLiteral("PDF")));
}

// CLOSE (and Esc) keeps the window when typed values are not saved and the user says No.
void TestFrmSetup::closeAsksBeforeDroppingTypedValues()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    w.optDepartment_Click(1);
    auto *close = setupChild<QPushButton>(w, QStringLiteral("Command2"));
    // Clicks CLOSE and tells whether the window really closed. The spy is made anew for each call,
    // so it counts that one click only. The window object outlives being closed, which lets the
    // test go on using it.
    const auto closes = [&] {
        QSignalSpy finished(&w, &QDialog::finished);
        close->click();
        return finished.count() == 1;
    };
    // Nothing typed: closed without a question.
    db.recordMessages();
    QVERIFY(closes());
    QVERIFY(db.messages().isEmpty());

    QLineEdit *markup = setupEdit(w, "txtMarkupRate");
    const QString stored = markup->text();
    setupType(markup, QStringLiteral("25"));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    QVERIFY(!closes());
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Data is not saved. Abandon current entry?") });
    QCOMPARE(db.messages().first().style, int(Ui::Question | Ui::YesNo));
    QCOMPARE(markup->text(), QStringLiteral("25"));
    // The refused close has not saved the typed value behind the user's back either.
    QCOMPARE(settingsRow(G().gRevenueID).text(0, u"Markup"), stored);

    // Typed back as stored, nothing is lost; a line-break count typed without Enter would be.
    setupType(markup, stored);
    setupType(setupEdit(w, "txtTotalLineBreaks"), QStringLiteral("50"));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    QVERIFY(closes());
    // Two questions in all, the one answered No and the one answered Yes: calling recordMessages
    // again changes the answer but keeps the messages recorded so far.
    QCOMPARE(db.messageTexts().size(), 2);
}

// Picking a modality shows its pages; the window, SAVE and CLOSE stay on a 1366 x 768 screen
// (less the task bar).
void TestFrmSetup::fitsASmallScreenWithAModalityPicked()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    w.optDepartment_Click(1);
    // The window has to be shown here, because isVisible is true only for controls of a shown
    // window and the layout places them only then.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Takes the larger of the two hints in each direction, since the window cannot be made smaller
    // than its minimum.
    const QSize natural = w.sizeHint().expandedTo(w.minimumSizeHint());
    // 738 is the screen's 768 less 30 for the task bar. The message gives the measured size, so a
    // failure tells how much is too much.
    QVERIFY2(natural.width() <= 1366 && natural.height() <= 738,
        qPrintable(QStringLiteral("%1 x %2").arg(natural.width()).arg(natural.height())));
    w.resize(natural);
    // Lets the layout react to the new size before the buttons' positions are read.
    QCoreApplication::processEvents();
    for (const char *name : { "Command1", "Command2" }) {
        auto *button = setupChild<QPushButton>(w, QLatin1String(name));
        QVERIFY(button->isVisible());
        // Translates the button's corner into the window's coordinates; the whole button has to
        // lie inside, not just its corner.
        QVERIFY2(w.rect().contains(QRect(button->mapTo(&w, QPoint()), button->size())), name);
    }
}

void TestFrmSetup::keyFilters()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    // Letters are dropped and signs pass, so of "a+b*" only "+*" is left.
    setupType(setupEdit(w, "txtStatOperator"), QStringLiteral("a+b*"));
    QCOMPARE(setupEdit(w, "txtStatOperator")->text(), QStringLiteral("+*"));
    // The counts take digits only, a point too.
    for (const char *count : { "txtFileNo", "txtResultEdit", "txtTotalLineBreaks", "txtPrintCopies" }) {
        // The letter, the comma and the point are dropped one by one while the digits around them
        // stay, which makes 1405 out of "1a4,0.5".
        setupType(setupEdit(w, count), QStringLiteral("1a4,0.5"));
        QCOMPARE(setupEdit(w, count)->text(), QStringLiteral("1405"));
    }
    // The prefix has no filter and takes letters, digits and signs as they are typed.
    setupType(setupEdit(w, "txtPrefix"), QStringLiteral("X-1"));
    QCOMPARE(setupEdit(w, "txtPrefix")->text(), QStringLiteral("X-1"));
}

void TestFrmSetup::backgroundPicture()
{
    TestDb db;
    logIn(db);
    const auto picture = [&db](const char *name, Qt::GlobalColor colour) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = db.folder() + QLatin1Char('/') + QLatin1String(name);
        image.save(path, "JPG");
        return path;
    };
    const QString red = picture("red.jpg", Qt::red);
    const QString blue = picture("blue.jpg", Qt::blue);
    // Reads the raw bytes, because the stored picture must be the file itself and not an image
    // encoded anew, which would differ.
    const auto readAll = [](const QString &path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };

    SetupWindow w;
    QVERIFY(w.Form_Load());
    QFrame *preview = setupChild<QFrame>(w, QStringLiteral("pctPreview"));
    QCOMPARE(preview->pos(), QPoint(4, 98));
    w.cmdAddPicture_Click(); // nothing chosen yet: an empty preview
    QVERIFY(!preview->isHidden());
    QVERIFY(setupChild<QLabel>(w, QStringLiteral("imgPhoto"))->pixmap().isNull());
    w.Image7_Click();
    QVERIFY(preview->isHidden());

    // The second round shows that a new picture replaces the old one: the table still holds one
    // row, now with the blue file's bytes.
    for (const QString &path : { red, blue }) {
        w.nextPicture = path;
        w.cmdAddPicture_Click();
        QVERIFY(!setupChild<QLabel>(w, QStringLiteral("imgPhoto"))->pixmap().isNull());
        w.Image1_Click();
        const Rows stored
            = db.connection().query(QStringLiteral("SELECT userid, BGImage FROM RADIOLOGY.tbRadBG"));
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.text(0, u"userid"), QStringLiteral("ADMIN01"));
        QCOMPARE(stored.value(0, u"BGImage").toByteArray(), readAll(path));
    }
    // Choosing nothing keeps the picture chosen before.
    w.nextPicture.clear();
    w.cmdAddPicture_Click();
    QCOMPARE(w.chosenPicturePath(), blue);
    QVERIFY(db.messages().isEmpty());

    // The name ends in .jpg but the content is text, so the content has to decide what counts as a
    // picture.
    const QString notAPicture = db.folder() + QStringLiteral("/note.jpg");
    QFile note(notAPicture);
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("plain text");
    // Closing writes the buffered text to disk before the window reads the file.
    note.close();
    w.nextPicture = notAPicture;
    w.cmdAddPicture_Click();
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("ERROR: Invalid picture") });
}

void TestFrmSetup::numberBoxesTakeOnlyNumbers_data()
{
    // Each row names a box, the text put into it, the message expected and a value with which the
    // same save must go through.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("mended");
    const auto number = [](const char *t) {
        return QStringLiteral("\"%1\" is not a number. Please enter a number.").arg(QLatin1String(t));
    };
    const auto count = [](const char *t) {
        return QStringLiteral("\"%1\" is not a whole number. Please enter a whole number.")
            .arg(QLatin1String(t));
    };
    QTest::newRow("two points") << "txtMarkupRate"
                                << "1.2.3" << number("1.2.3") << "1.5";
    QTest::newRow("point alone") << "txtHoliday"
                                 << "." << number(".") << "1.5";
    QTest::newRow("double point") << "txtCompanyMarkup"
                                  << "12..5" << number("12..5") << "1.5";
    // QString's own conversion to a number takes "1e3" as 1000 and accepts "nan" as well, so being
    // convertible is not enough for these boxes.
    QTest::newRow("an exponent") << "txtMarkupRate"
                                 << "1e3" << number("1e3") << "1.5";
    QTest::newRow("not finite") << "txtERPatient"
                                << "nan" << number("nan") << "1.5";
    // The file number and the result edits are counts.
    QTest::newRow("file number with a point") << "txtFileNo"
                                              << "12.5" << count("12.5") << "12";
    QTest::newRow("result edits as a word") << "txtResultEdit"
                                            << "two" << count("two") << "2";
    // One above the largest value allowed, while the mended value is that largest value itself, so
    // both sides of the limit are tested.
    QTest::newRow("file number beyond its column")
        << "txtFileNo"
        << "2147483648" << QStringLiteral("Please enter a whole number from 0 to 2147483647.")
        << "2147483647";
    // The workstation's counts are stored by the save too.
    const QString lines = QStringLiteral("Total Line Breaks per Page takes a whole number from 1 to 32767.");
    const QString copies = QStringLiteral("Result Print Copies takes a whole number from 1 to 32767.");
    QTest::newRow("lines as a word") << "txtTotalLineBreaks"
                                     << "forty" << lines << "40";
    // 0 lies just below the range and the mended 1 is its lower end; the next row does the same
    // for the upper end with 40000 and 32767.
    QTest::newRow("no lines") << "txtTotalLineBreaks"
                              << "0" << lines << "1";
    QTest::newRow("lines beyond a page") << "txtTotalLineBreaks"
                                         << "40000" << lines << "32767";
    // An empty box is refused; it does not fall back to the 43 shown when nothing is stored.
    QTest::newRow("empty lines") << "txtTotalLineBreaks"
                                 << "" << lines << "43";
    QTest::newRow("copies with a point") << "txtPrintCopies"
                                         << "2.5" << copies << "2";
    QTest::newRow("negative copies") << "txtPrintCopies"
                                     << "-1" << copies << "1";
    QTest::newRow("copies as a word") << "txtPrintCopies"
                                      << "two" << copies << "2";
}

// A number or count box holding what it does not take stops the save with a message naming
// the box or what it takes; nothing is written, in the database or the workstation's settings.
void TestFrmSetup::numberBoxesTakeOnlyNumbers()
{
    // This local variable hides the helper function box() for the rest of the test, so check boxes
    // cannot be looked up with it here.
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, mended);
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    const QString before = settingsRow(QStringLiteral("XR")).text(0, u"PMarkUp");
    // Guards the test itself: if 7 were stored already, an unwanted write could not be noticed.
    QVERIFY(before != QLatin1String("7"));
    // This box and the print copies below hold valid values. They must not be stored while another
    // box is refused, so the save has to check all boxes before it writes the first one. In the
    // rows for txtPrintCopies the 3 is replaced by the refused text.
    setupType(setupEdit(w, "txtMrkupRate"), QStringLiteral("7"));
    setupType(setupEdit(w, "txtPrintCopies"), QStringLiteral("3"));
    // Pasted, so that no key filter stands in the way.
    QLineEdit *refused = setupEdit(w, box.toLatin1().constData());
    refused->setText(text);
    w.Command1_Click();
    QCOMPARE(db.messageTexts(), QStringList { message });
    QCOMPARE(db.messages().first().icon(), int(Ui::Exclamation));
    QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"PMarkUp"), before);
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("<none>"));
    QCOMPARE(registry("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), QStringLiteral("<none>"));
    QCOMPARE(m_rightsApplied, 0);

    // Mended, the same save goes through and stores what the box shows.
    setupType(refused, mended);
    w.Command1_Click();
    QCOMPARE(db.messageTexts().last(), SetupSaved);
    QCOMPARE(settingsRow(QStringLiteral("XR")).text(0, u"PMarkUp"), QStringLiteral("7"));
    // Only the workstation's own boxes end up in its settings; the others belong to the
    // department's row and have no key to read here.
    if (WorkstationOptions::textBoxes().contains(box)) {
        const char *key
            = box == QLatin1String("txtPrintCopies") ? "RESULTPRINTCOPIES" : "TOTALLINEBREAKSPERPAGE";
        QCOMPARE(registry("RESULTENTRY", key), mended);
    }
}

// After SAVE every box shows what is stored, the workstation's counts typed without Enter too,
// and CLOSE asks nothing.
void TestFrmSetup::saveStoresWhatTheBoxesShow()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    w.optDepartment_Click(modality(w, QStringLiteral("CT")));
    for (const QString &name : SetupSettings::textBoxes()) {
        QLineEdit *e = w.findChild<QLineEdit *>(name);
        const bool number
            = SetupSettings::numberBoxes().contains(name) || SetupSettings::countBoxes().contains(name);
        // The text is picked so that each box's filter lets it through: digits for numbers and
        // counts, a sign for operators and a mix for the rest.
        setupType(e,
            number                                         ? QStringLiteral("12")
                : name.contains(QLatin1String("Operator")) ? QStringLiteral("*")
                                                           : QStringLiteral("Q7"));
        // A box that swallowed all of its text would later compare equal to an empty column and
        // prove nothing.
        QVERIFY2(!e->text().isEmpty(), qPrintable(name));
    }
    setupType(setupEdit(w, "txtTotalLineBreaks"), QStringLiteral("50"));
    setupType(setupEdit(w, "txtPrintCopies"), QStringLiteral("2"));

    w.Command1_Click();
    QCOMPARE(db.messageTexts(), QStringList { SetupSaved });
    const Rows row = settingsRow(QStringLiteral("CT"));
    for (const SetupSettings::Field &f : SetupSettings::fields()) {
        // Compares with what the box shows, not with what was typed, since a filter or a length
        // limit may have shortened it. Check boxes and options are not text and are covered by the
        // other tests.
        if (f.kind == SetupSettings::Kind::Text)
            QVERIFY2(
                row.text(0, f.column) == setupEdit(w, qPrintable(f.control))->text(), qPrintable(f.control));
    }
    QCOMPARE(registry("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), QStringLiteral("50"));
    QCOMPARE(registry("RESULTENTRY", "RESULTPRINTCOPIES"), QStringLiteral("2"));

    QSignalSpy finished(&w, &QDialog::finished);
    setupChild<QPushButton>(w, QStringLiteral("Command2"))->click();
    QCOMPARE(finished.count(), 1);
    // Still only the message of the save: the window sees nothing unsaved, so closing did not ask.
    QCOMPARE(db.messageTexts(), QStringList { SetupSaved });
}

void TestFrmSetup::boxesTakeAtMostTheirColumnsLength()
{
    TestDb db;
    logIn(db);
    SetupWindow w;
    QVERIFY(w.Form_Load());
    for (const QString &name : SetupSettings::textBoxes()) {
        QLineEdit *e = w.findChild<QLineEdit *>(name);
        QVERIFY2(e, qPrintable(name));
        // The limit must be positive, or the size comparison below would also pass for a box that
        // takes nothing at all.
        QVERIFY2(SetupSettings::maxLength(name) > 0, qPrintable(name));
        // Even setText is cut to a line edit's maximum length, so the limit holds for pasted text
        // as well as for typed text.
        e->setText(QString(10000, QLatin1Char('9')));
        QCOMPARE(e->text().size(), SetupSettings::maxLength(name));
    }
}

// Supplies main() with the application object that widgets need. The include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFrmSetup)
#include "tst_frmsetup.moc"
