#include "RegistryWarnings.h"
#include "WindowFixture.h"

#include "AppWindows.h"
#include "ChargingWindowFixture.h"
#include "ClickSweep.h"
#include "Components.h"
#include "DemoAccounts.h"
#include "DemoCorrections.h"
#include "DemoFilms.h"
#include "DemoMonitoring.h"
#include "DemoResultEntry.h"
#include "DemoWard.h"
#include "Globals.h"
#include "HeldRead.h"
#include "RadError.h"
#include "RadioSearchDb.h"
#include "Settings.h"
#include "UserAction.h"
#include "WorkstationOptions.h"
#include "clsRadioSearch.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

using namespace WindowFixture;

namespace {

// What the windows that take a hand-over are given, each value read from the demo database by
// a statement (a text in single quotes is the value itself); "Header." names a box of the
// window's header map.
struct HandOver
{
    const char *window;
    QList<std::pair<const char *, const char *>> values;
};

const char *const ResultedRequest = "SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                    "WHERE RevenueID = 'XR' AND Status = 'X'";
const char *const CorrectedRequest = "SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                     "WHERE RefNum = 'DC0001X'";

const char *const ResultOnFile
    = "SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyResults WHERE RevenueID = 'XR'";

const char *const ResultOnFileHospNum
    = "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = (SELECT MIN(RequestNum) FROM "
      "RADIOLOGY.tbRadiologyResults WHERE RevenueID = 'XR')";

const QList<HandOver> &sweptHandOvers()
{
    static const QList<HandOver> table {
        // The request windows get a ward request, as the ward inbox hands it, so that their saves
        // have lines to write.
        { "frmOutPatient",
            { { "NursingRequest", "'true'" }, { "IdNum", "'O24-0013B'" }, { "ItemID", "'XR-CHEST-PA'" },
                { "Header.txtOPDNo", "'O24-0013B'" } } },
        { "frmInPatient",
            { { "NursingRequest", "'true'" }, { "IdNum", "'240011'" }, { "ItemID", "'XR-CHEST-PA'" } } },
        { "frmAssess", { { "HospitalNumber", "'0000202'" } } },
        { "frmPDAF", { { "HospNum", "'0000202'" }, { "IdNum", "'O24-0011B'" } } },
        { "frmCashPatient", { { "AssessNum", "'XR998'" } } },
        { "frmResultEntry", { { "Requestnum", ResultedRequest }, { "RevenueID", "'XR'" } } },
        { "frmResultHistory", { { "HospNum", "'0000203'" }, { "Requestnum", ResultedRequest } } },
        { "frmPrevious", { { "HospNum", "'0000203'" } } },
        { "frmCalciumScoring", { { "Requestnum", ResultedRequest } } },
        { "frmBorrow", { { "Requestnum", ResultedRequest } } },
        { "frmFilmsUsedEntry", { { "Requestnum", ResultedRequest } } },
        { "frmFilmsWasteEntry", { { "Requestnum", ResultedRequest } } },
        { "frmFilmInventory", { { "Requestnum", ResultedRequest } } },
        { "frmFilmsReleased", { { "Requestnum", ResultedRequest } } },
        { "frmCancellation", { { "Requestnum", CorrectedRequest }, { "chargeslip", "'DC0001X'" } } },
        { "frmCreditMemo",
            { { "HospNum", "'0000202'" }, { "IdNum", "'O24-0011B'" }, { "RefNum", "'DC0001X'" },
                { "TransDate",
                    "SELECT MIN(TransDate) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'DC0001X'" } } },
        { "frmClearPatient", { { "IdNum", "'240101'" } } },
        { "frmReprint", { { "IdNum", "'O24-0011B'" }, { "HospNum", "'0000202'" } } },
        { "frmSelectExam", { { "Requestnum", CorrectedRequest } } },
        { "frmDateRange", { { "ReportCode", "'auditrofa'" } } },
        { "frmDaily", { { "DailyReportKind", "'DAILYDISCHARGE'" } } },
    };
    return table;
}

// A text in single quotes is the value itself; any other is a statement that reads it.
QString valueOf(const QString &text, const SqlConnection &c)
{
    return text.startsWith(QLatin1Char('\'')) ? text.mid(1, text.size() - 2) : c.scalar(text).toString();
}

Windows::Properties handOverOf(const QString &window, const SqlConnection &c)
{
    const QString headerBox = QStringLiteral("Header.");
    Windows::Properties values;
    QVariantMap header;
    for (const HandOver &h : sweptHandOvers()) {
        if (window != QLatin1String(h.window))
            continue;
        for (const auto &[name, source] : h.values) {
            const QString value = valueOf(QLatin1String(source), c);
            const QString key = QLatin1String(name);
            if (key.startsWith(headerBox))
                header.insert(key.mid(headerBox.size()), value);
            else
                values.insert(key, value);
        }
    }
    if (!header.isEmpty())
        values.insert(QStringLiteral("Header"), header);
    return values;
}

// One click on the way to a save: what it does, the control, and the value typed or the line
// picked (as a hand-over's value).
struct Step
{
    ClickSweep::Step::Kind kind;
    const char *control;
    QString value = QStringLiteral("''");
};
constexpr auto Type = ClickSweep::Step::Type;
constexpr auto Pick = ClickSweep::Step::Pick;
constexpr auto Enter = ClickSweep::Step::Enter;
constexpr auto Open = ClickSweep::Step::Open;
constexpr auto Click = ClickSweep::Step::Click;

// The windows whose saves write, each with the clicks that bring it, loaded with its record and
// every write refused, to a save that meets the refusal; the sweep then works every control.
struct SavingWindow
{
    const char *window;
    QList<Step> steps;
    // What the window tells of a refused save where it keeps the database's words to itself.
    const char *told = nullptr;
};

const QList<SavingWindow> &savingWindows()
{
    static const QList<SavingWindow> table {
        { "frmAssess",
            { { Click, "optConfined" }, { Type, "txtSname", "'240012'" }, { Click, "cmdFind" },
                { Pick, "grdTable", "'0,1'" }, { Type, "txtEntry", "'XR'" }, { Enter, "txtEntry" },
                { Pick, "grdTable", "'0,2'" }, { Type, "txtEntry", "'XR-CHEST-PA'" }, { Enter, "txtEntry" },
                { Type, "txtDoctorID", "'0'" }, { Type, "txtReason", "'Cough'" }, { Click, "cmdSave" } } },
        { "frmAppointment",
            { { Click, "cmdNew" }, { Type, "txtPatientName", "'CRUZ, JUAN'" },
                { Type, "txtProcedure", "'CHEST PA'" }, { Click, "cmdSave" } } },
        { "frmBackLog",
            { { Type, "txtChargeSlip", "SELECT MIN(RefNum) FROM BILLING.tbCashAssessment" },
                { Type, "txtORNum", "'OR0001'" }, { Click, "cmdSave" } } },
        { "frmBorrow", { { Click, "cmdSave" } } },
        { "frmBuildFilms", {} },
        { "frmBuildFormFormats", {} },
        { "frmBuildTAT", { { Type, "txtExamID", "'XR-CHEST-PA'" }, { Click, "cmdSave" } } },
        { "frmCancelResult", { { Type, "txtRequestNum", ResultOnFile }, { Click, "cmdDelete" } } },
        { "frmCancellation",
            { { Pick, "grdExams" }, { Type, "txtReason", "'Wrong exam'" }, { Click, "cmdSave" } } },
        { "frmCashPatient", { { Click, "cmdAddNew" } } },
        { "frmClearPatient", {} },
        { "frmCreditMemo", { { Click, "cmdSave" } } },
        { "frmCSEntry",
            { { Click, "optType2" }, { Type, "txtPname", "'240011'" }, { Enter, "txtPname" },
                { Type, "txtEntry", "'10001'" }, { Enter, "txtEntry" }, { Type, "txtEntry", "'2'" },
                { Enter, "txtEntry" }, { Type, "txtEntry", "'for the CT'" }, { Enter, "txtEntry" },
                { Click, "cmdMedOption0" } } },
        { "frmDefaultRadio", {} },
        { "frmEditAppointment", {} },
        { "frmExamBuild", { { Pick, "grdTable" }, { Click, "cmdEdit" }, { Click, "cmdSave" } } },
        { "frmFilmInventory", {} },
        { "frmFilmsReleased", {} },
        { "frmFilmsUsedEntry", {} },
        { "frmFilmsWasteEntry", {} },
        { "frmInPatient", { { Click, "cmdSave" } } },
        { "frmInterpretBuild", {} },
        { "frmNursingRequest",
            { { Click, "cmdFind" }, { Pick, "grdRequest" }, { Click, "cmdCancelRequest" } } },
        { "frmOutPatient", {} },
        { "frmRequestStatus",
            { { Click, "chkAllDates" }, { Click, "Command1" }, { Pick, "grdRequest" }, { Click, "CmdTime" },
                { Click, "cmdOk" }, { Click, "lblNoResult" }, { Type, "txtCancelReason", "'No film'" },
                { Click, "lblUpdateWoResult" } } },
        { "frmPFStat",
            { { Type, "dtStart", "'01/01/2000'" }, { Type, "dtEnd", "'12/31/2099'" }, { Click, "cmdSearch" },
                { Pick, "lvwRequest" }, { Click, "cmdInsertOR" }, { Type, "txtDoctorID", "'D0001'" },
                { Type, "txtAmount", "'120.50'" }, { Type, "txtORNum", "'OR-80001'" },
                { Click, "lblUpdatePF" } } },
        { "frmRegFingerPrint",
            { { Click, "cmdNew" }, { Type, "txtRadioID", "'RAD01'" }, { Click, "optFinger6" },
                { Type, "txtSimulatedFinger", "'RAD01/RI'" }, { Click, "cmdTouch" }, { Click, "cmdTouch" },
                { Click, "cmdTouch" }, { Click, "cmdTouch" }, { Click, "cmdSave" } },
            "Problem encountered while saving data. Please contact IT department for details." },
        { "frmPHEntry",
            { { Click, "optType2" }, { Type, "txtPname", "'240011'" }, { Enter, "txtPname" },
                { Type, "txtEntry", "'20001'" }, { Enter, "txtEntry" }, { Type, "txtEntry", "'tid'" },
                { Enter, "txtEntry" }, { Type, "txtEntry", "'2'" }, { Enter, "txtEntry" },
                { Type, "txtEntry", "'after meals'" }, { Enter, "txtEntry" }, { Click, "cmdMedOption0" } } },
        { "frmProgSettings", {} },
        { "frmRadiologist",
            { { Type, "txtDoctorID", "'D0001'" }, { Enter, "txtDoctorID" }, { Click, "cmdTagRad" } } },
        { "frmReceivableEntry", {} },
        { "frmRequestNumEntry",
            { { Type, "txtRequestNum", ResultOnFile }, { Type, "txtHospNum", ResultOnFileHospNum },
                { Click, "cmdRetrieve" }, { Click, "cmdDelete" } } },
        { "frmResultEntry", {} },
        { "frmRevenueSetting", { { Open, "grdRevenues" }, { Click, "cmdSave" } } },
        { "frmScheduling", { { Click, "cmdSave" } } },
        { "frmSetup", {} },
        { "frmWalkInUpdate",
            { { Type, "txtSearch", "'PASCUAL'" }, { Enter, "txtSearch" }, { Pick, "grdTable" },
                { Click, "cmdEdit" }, { Click, "cmdSave" } } },
        { "frmWalkIn",
            { { Type, "txtSname", "'CRUZ'" }, { Type, "txtFname", "'JUAN'" },
                { Type, "txtBirth", "'01/15/1980'" }, { Click, "cmdSave" } } },
    };
    return table;
}

// The windows a save asks through on its way, each with the clicks that let it go on.
const QList<SavingWindow> &askedOnTheWay()
{
    static const QList<SavingWindow> table {
        // The employee whose finger is enrolled proves it with the employee's own password.
        { "frmDeletePassword",
            { { Type, "txtPassword", QLatin1Char('\'') + TestDb::password() + QLatin1Char('\'') },
                { Click, "cmdEnter" } } },
    };
    return table;
}

QList<ClickSweep::Step> stepsOf(const SavingWindow &saving, const SqlConnection &c)
{
    QList<ClickSweep::Step> steps;
    for (const Step &s : saving.steps)
        steps.append({ s.kind, QLatin1String(s.control), valueOf(s.value, c) });
    return steps;
}

const SavingWindow *windowIn(const QList<SavingWindow> &table, const QString &window)
{
    for (const SavingWindow &w : table)
        if (window == QLatin1String(w.window))
            return &w;
    return nullptr;
}

const SavingWindow *savingWindow(const QString &window)
{
    return windowIn(savingWindows(), window);
}

// From here on every statement that changes a row fails, as a lock time-out or a constraint
// would, while reading goes on. PostgreSQL: the session's transactions are read-only. SQLite:
// the connection's own triggers refuse every change to a table (its read-only switch serves the
// connection's read-only procedures, which turn it off again).
void failWrites(const SqlConnection &c)
{
    if (c.engine() == SqlConnection::Engine::PostgreSQL) {
        c.execute(QStringLiteral("SET default_transaction_read_only = on"));
        return;
    }
    for (const QString &database : SqlConnection::databaseNames()) {
        const Rows tables = c.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite%'")
                                        .arg(database));
        for (int i = 0; i < tables.count(); ++i) {
            const QString table = tables.text(i, 0);
            for (const char *change : { "INSERT", "UPDATE", "DELETE" })
                c.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1_%2_%3 BEFORE %3 ON %1.%2 "
                                         "BEGIN SELECT RAISE(ABORT, 'writing is refused'); END")
                              .arg(database, table, QLatin1String(change)));
        }
    }
}

// What the user is told of a refused write: the database's own words, not the statement.
QString refusalText(const SqlConnection &c)
{
    return c.engine() == SqlConnection::Engine::PostgreSQL ? QStringLiteral("read-only transaction")
                                                           : QStringLiteral("writing is refused");
}

QWidget *shownWindow(const QString &window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            return w;
    return nullptr;
}

// The windows a click opens are worked too, down to this depth, each kind once.
constexpr int MostNested = 2;

} // namespace

class TestFailingWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        ClickSweep::stopAnswering();
        Ui::setModalResponder({});
    }
    void writesFailingKeepTheWindowsOpen_data();
    void writesFailingKeepTheWindowsOpen();
    void failWritesRefusesWritesOnly();
    void savesGetPastTheRightToTheirWrites_data();
    void savesGetPastTheRightToTheirWrites();
    void aSaveBesideAnotherProgramsLongReadIsToldPlainly();
};

void TestFailingWrites::writesFailingKeepTheWindowsOpen_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : Windows::names())
        QTest::newRow(qPrintable(name)) << name;
}

// Every window the program opens by name, given the demo patients and requests it is handed,
// loaded and then every write refused: typing into its grids, moving its combo boxes on,
// clicking each enabled control and closing it shows each failure in a message (or nothing)
// and lets no error escape; so do the windows those clicks open. A window that writes is first
// brought to its save, which must meet a refused write and tell it, never the statement; no
// message may speak of a success.
void TestFailingWrites::writesFailingKeepTheWindowsOpen()
{
    QFETCH(QString, window);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    HospitalDb::loadResultEntryRequests(c);
    HospitalDb::loadFilmsDemo(c);
    HospitalDb::loadAccountsDemo(c);
    HospitalDb::loadCorrectionsDemo(c);
    HospitalDb::loadWardRequests(c);
    HospitalDb::loadMonitoringRequests(c);
    // The code and drug searches the main window gives every window at log-in.
    installRadioSearch();
    gSearchFacade().Initialize_Classes();
    Globals &g = G();
    g.gCodeSearch = std::make_unique<CodeSearch>();
    g.gCodeSearch->setConnection(&db.connection());
    g.gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(g.gDrugSearch->InitConnect(&db.connection()));
    const auto searchesGone = qScopeGuard([] {
        RadioSearching::setFactory({});
        gSearchFacade().Initialize_Classes();
        G().gCodeSearch.reset();
        G().gDrugSearch.reset();
    });
    // The exam master lets its exams be edited only where the workstation allows it.
    const auto allowPriceEditing = [](const char *on) {
        Settings::SaveSetting(WorkstationOptions::App, QStringLiteral("UPDATEPROCPRICE"),
            QStringLiteral("ISENABLED"), QLatin1String(on));
    };
    allowPriceEditing(window == QLatin1String("frmExamBuild") ? "1" : "0");
    const auto editingOff = qScopeGuard([&] { allowPriceEditing("0"); });
    int boxes = 0;
    QStringList texts;
    ClickSweep::answerEverything(&boxes, &texts);
    const Windows::Properties handOver = handOverOf(window, c);
    const SavingWindow *saving = savingWindow(window);

    QStringList escaped;
    QSet<QString> worked;
    int depth = 0;
    bool opened = false;
    // A window that writes, wherever it opens, is brought to its save first.
    const auto toTheSave = [&](QWidget *w) {
        if (!w)
            return;
        const SavingWindow *s = savingWindow(w->objectName());
        if (!s)
            s = windowIn(askedOnTheWay(), w->objectName());
        if (s)
            escaped << ClickSweep::follow(w, stepsOf(*s, c));
    };
    Ui::setModalResponder([&](QDialog *d) {
        if (depth >= MostNested || worked.contains(d->objectName()))
            return int(QDialog::Rejected);
        worked.insert(d->objectName());
        if (!opened) {
            opened = true;
            failWrites(c);
        }
        ++depth;
        d->show();
        QCoreApplication::processEvents();
        toTheSave(d);
        escaped << ClickSweep::sweep(d, ClickSweep::Depth::EditsClicksAndClose);
        --depth;
        return int(QDialog::Rejected);
    });
    escaped << ClickSweep::openAndSweep(
        window, handOver, opened, ClickSweep::Depth::EditsClicksAndClose, [&] {
            failWrites(c);
            ++depth;
            QCoreApplication::processEvents();
            toTheSave(shownWindow(window));
        });
    QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join(QStringLiteral("; "))));
    QVERIFY2(boxes <= ClickSweep::MessageFlood, "the window keeps asking");
    // With every write refused nothing can have been done.
    const QStringList successes = texts.filter(QStringLiteral("success"), Qt::CaseInsensitive);
    QVERIFY2(successes.isEmpty(), qPrintable(successes.join(QStringLiteral(" | "))));
    const QStringList refusals = texts.filter(refusalText(c));
    for (const QString &told : refusals)
        QVERIFY2(!told.contains(QLatin1String("RADIOLOGY")), qPrintable(told));
    const QStringList told = saving && saving->told ? texts.filter(QLatin1String(saving->told)) : refusals;
    if (saving)
        QVERIFY2(!told.isEmpty(),
            qPrintable(
                QStringLiteral("the save met no refused write; told: ") + texts.join(QStringLiteral(" | "))));
}

// The sweep's failing writes: a write and a procedure that writes fail, reads go on.
void TestFailingWrites::failWritesRefusesWritesOnly()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    const int before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbUltraAppointment")).toInt();
    failWrites(c);
    QVERIFY_THROWS_EXCEPTION(DbError,
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbUltraAppointment (RevenueID) VALUES ('XR')")));
    QVERIFY_THROWS_EXCEPTION(DbError,
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights"), { QStringLiteral("ADMIN01") }));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbUltraAppointment")).toInt(), before);
}

void TestFailingWrites::savesGetPastTheRightToTheirWrites_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : { "frmOutPatient", "frmInPatient", "frmAssess" })
        QTest::newRow(window) << QString::fromLatin1(window);
}

// A charging window opened from the main window asks for its right again at saving. That look only
// reads, so with every write failing the save gets past it to its own writes, and the message the
// user sees is the database's refusal.
void TestFailingWrites::savesGetPastTheRightToTheirWrites()
{
    QFETCH(QString, window);
    ChargingWindowFixture::registerFakes();
    const auto programWindows = qScopeGuard([] { registerProgramWindows(); });
    ChargingWindowFixture fx;
    QVERIFY(fx.start());
    const auto stop = qScopeGuard([&fx] { fx.stop(); });
    int result = -2;
    fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        failWrites(fx.db->connection());
        fx.db->recordMessages();
        w.setResult(-1);
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        result = w.result();
    });
    const QStringList messages = fx.db->messageTexts();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0).contains(refusalText(fx.db->connection())), qPrintable(messages.at(0)));
    QCOMPARE(result, -1);
}

// Another program holds a read past the lock wait (on the embedded engine its read holds every
// commit): the out-patient save waits, showing that it waits, and is then told in the program's
// words, with nothing written. On the server a reader holds nobody and the save goes through.
void TestFailingWrites::aSaveBesideAnotherProgramsLongReadIsToldPlainly()
{
    ChargingWindowFixture::registerFakes();
    const auto programWindows = qScopeGuard([] { registerProgramWindows(); });
    ChargingWindowFixture fx;
    QVERIFY(fx.start());
    const auto stop = qScopeGuard([&fx] { fx.stop(); });
    SqlConnection::setLockWait(500);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    const QString requests = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests");
    const int before = fx.db->connection().scalar(requests).toInt();
    const bool embedded = fx.db->connection().engine() == SqlConnection::Engine::SQLite;

    QString waitShown;
    fx.openReadyToSave(QStringLiteral("frmOutPatient"), [&](ChargeRequestWindow &w) {
        fx.db->recordMessages([&](const Ui::MsgBoxCall &) {
            // The message comes before the program handles its events again: the line still shows.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *line = top->findChild<QLabel *>(QStringLiteral("lblDatabaseWait")))
                    waitShown = line->text();
            }
            return int(Ui::OK);
        });
        w.show(); // as the user sees it
        QCoreApplication::processEvents();
        // Another program's read, held until the save has returned.
        const HeldRead other(*fx.db);
        QVERIFY(other.holds());
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    const QStringList messages = fx.db->messageTexts();
    if (!embedded) {
        QCOMPARE(fx.db->connection().scalar(requests).toInt(), before + 1);
        return;
    }
    // Told once that nothing was written.
    QCOMPARE(messages,
        QStringList {
            QStringLiteral("The request was not saved.\n\nAnother program on this database is busy, and this "
                           "save waited for "
                           "it in vain: nothing of the save was written. Try again in a moment.") });
    QVERIFY2(
        waitShown.startsWith(QLatin1String("Another program on this database is busy: waiting for it (")),
        qPrintable(waitShown));
    QCOMPARE(fx.db->connection().scalar(requests).toInt(), before);
}

QTEST_MAIN(TestFailingWrites)
#include "tst_failingwrites.moc"
