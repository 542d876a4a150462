// Times the save of a 10-line out-patient request (the checks, the slip number, every line's
// statements, the supplies and the audit row in one transaction) on a fresh demo database, the
// embedded one or, under scripts/pg-with-test-server.sh, PostgreSQL. Usage:
// bench_save [iterations] [kind]; bench_inpatientsave [iterations] times the same request saved for
// an admitted patient, and bench_latechargesave [iterations] the pricing of one late-charge line
// and the save of ten late charges for a billed admission. The other kinds time the saves of the
// correction, accounts, scheduling and films windows, each as its window's Save makes it:
// cancellation (a whole 10-line slip), credit-memo (one line), clearance (a discharge), booking
// (three exams) and film-loan (a request's films lent).
//
// bench_save [iterations] [kind] --after-log-in FOLDER --password-env VAR logs in as CLERK01 (the
// demo users' password held in VAR) on a database that bench_generate made (on the server: in place
// of FOLDER, --server host[:port]/database --user NAME [--server-password-env VAR]), as the log-in dialog
// does, writes the session's log-in row as the main window does, and times the saves that follow
// at once (with --delay SECONDS, that long after the log-in began; "saving" is printed as they
// begin): each save in its order, then when the session's look for grown tables ended (it waits a
// few seconds after the log-in, and for a quiet moment; the command starts it once the saves are
// done) and what it gathered. The first save is readied before (its statements prepared, memory
// touched), as the main window readies it while it opens. The saves stay in the database. Each
// save runs as an action of the user, as its window's Save button runs it.
#include "ActivityLog.h"
#include "ChargeLine.h"
#include "Clock.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DemoAccounts.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "FilmLoans.h"
#include "FreedMemory.h"
#include "Globals.h"
#include "GrownTables.h"
#include "HospitalDb.h"
#include "InPatientSave.h"
#include "LateChargeEntry.h"
#include "LateChargePricing.h"
#include "LateChargeSave.h"
#include "OutPatientSave.h"
#include "ScheduleEntry.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "SqlEngine.h"
#include "TestDb.h"
#include "Ui.h"
#include "UserAction.h"
#include "Vb.h"
#include "frmCancellation.h"
#include "frmClearPatient.h"
#include "frmCreditMemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace C = OutPatientColumn;

namespace {

QList<ChargeLine> tenLines()
{
    const char *codes[] = { "XR-CHEST-PA", "XR-SKULL-AP", "XR-HAND-AP" };
    QList<ChargeLine> lines;
    for (int i = 0; i < 10; ++i) {
        ChargeLine l(C::Count); // wide enough for the in-patient line too
        l.set(C::Department, QStringLiteral("XR"));
        l.set(C::Code, QLatin1String(codes[i % 3]));
        l.set(C::Exam, QStringLiteral("Exam %1").arg(i + 1));
        l.set(C::Price, QStringLiteral("350.00"));
        l.set(C::Quantity, QStringLiteral("1"));
        l.set(C::Amount, QStringLiteral("350.00"));
        l.set(C::Stat, i % 4 == 0 ? QStringLiteral("Stat") : QStringLiteral("Routine"));
        l.set(C::Film1, QStringLiteral("1"));
        lines << l;
    }
    return lines;
}

double medianOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Prices one late-charge line (the exam look-up of a billed admission in a class-B room and the
// mark-ups of every line) the given number of times, and prints the median.
void timeLateChargePricing(int iterations)
{
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->setConnection(&CurrentConnection());
    std::vector<double> ms;
    for (int i = 0; i < iterations; ++i) {
        LateChargeEntry entry(ChargeEntry::Switches {});
        entry.model().setCell(1, C::Department, QStringLiteral("XR"));
        entry.editor().setCurrent(1, C::Code);
        QElapsedTimer t;
        t.start();
        const bool priced = LateChargePricing::ValidateExams(entry.editor(), QStringLiteral("XR-CHEST-PA"),
            { QStringLiteral("240111"), QStringLiteral("B"), false, false, {} });
        entry.InitMarkUps();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!priced) {
            std::fprintf(stderr, "The line was not priced.\n");
            std::exit(1);
        }
    }
    std::printf("%s: %d late-charge lines priced, median %.2f ms\n",
        TestDb::engine() == SqlConnection::Engine::PostgreSQL ? "PostgreSQL" : "SQLite", iterations,
        medianOf(ms));
}

// One save as its window makes it: `prepare` (not timed) puts in place what the save needs, `save`
// saves and says whether it was saved.
struct SaveCase
{
    const char *what;
    std::function<void()> prepare;
    std::function<bool()> save;
};

QString lastMessage;

// Opens a window as the program hands it over (its properties set, then its load), untimed.
template <class W> std::unique_ptr<W> opened(const std::function<void(W &)> &handOver)
{
    auto w = std::make_unique<W>();
    handOver(*w);
    w->Form_Load();
    return w;
}

template <class T> T *control(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "The window has no control %s.\n", name);
        std::exit(1);
    }
    return found;
}

// A charge window's form of the patient and room, with the requesting doctor.
template <class Form> Form formFor(const char *hospNo, const char *roomNo)
{
    Form form;
    form.hospNo = QLatin1String(hospNo);
    form.roomNo = QLatin1String(roomNo);
    form.doctorId = QStringLiteral("0");
    form.doctorName = QStringLiteral("Dr. Reyes");
    return form;
}

OutPatientSave::Form outPatientForm()
{
    auto form = formFor<OutPatientSave::Form>("0000202", "OPD");
    form.opdNo = QStringLiteral("O24-0011B");
    form.reason = QStringLiteral("Persistent cough");
    return form;
}

// A 10-line out-patient slip saved as the out-patient window saves it; its slip number.
QString savedSlip(const QList<ChargeLine> &lines, const ExamSupplies &supplies)
{
    const OutPatientSave::Outcome o = OutPatientSave(outPatientForm(), lines, supplies).save();
    if (!o.saved) {
        std::fprintf(stderr, "The slip to take back was not saved.\n");
        std::exit(1);
    }
    return o.slipNumber;
}

QString firstRequestOf(const SqlConnection &c, const QString &slip)
{
    return c
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
            { slip })
        .toString();
}

SaveCase chargeSave(const QString &kind, const QList<ChargeLine> &lines, const ExamSupplies &supplies)
{
    if (kind == QLatin1String("in-patient")) {
        auto form = formFor<InPatientSave::Form>("0000301", "W-210");
        form.admNo = QStringLiteral("240101");
        form.reason = QStringLiteral("Persistent cough");
        return { "saves of a 10-line in-patient request", {},
            [=, &supplies] { return InPatientSave(form, lines, supplies).save().saved; } };
    }
    if (kind == QLatin1String("late-charge")) {
        auto form = formFor<LateChargeSave::Form>("0000311", "W-210");
        form.opdNo = QStringLiteral("240111");
        return { "saves of a 10-line late-charge request", {},
            [=] { return LateChargeSave(form, lines).save(false).saved; } };
    }
    return { "saves of a 10-line out-patient request", {},
        [=, &supplies] { return OutPatientSave(outPatientForm(), lines, supplies).save().saved; } };
}

// The cancellation of a whole 10-line slip and the credit memo of one of its lines, each by its
// window's Save.
SaveCase reversal(
    const QString &kind, const SqlConnection &c, const QList<ChargeLine> &lines, const ExamSupplies &supplies)
{
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = EmployeeRights || '|15' "
                       "WHERE EmployeeID = 'CLERK01'"));
    static std::unique_ptr<frmCancellation> cancellation;
    static std::unique_ptr<frmCreditMemo> memo;
    if (kind == QLatin1String("cancellation")) {
        G().gCancelRequestBy = true;
        return { "cancellations of a whole 10-line slip",
            [&] {
                const QString slip = savedSlip(lines, supplies);
                cancellation = opened<frmCancellation>([&](frmCancellation &w) {
                    w.Requestnum = firstRequestOf(c, slip);
                    w.chargeslip = slip;
                });
                control<QLineEdit>(*cancellation, "txtReason")->setText(QStringLiteral("Wrong patient"));
            },
            [] {
                cancellation->cmdSave_Click();
                return lastMessage == QLatin1String("Record Successfully Cancelled.");
            } };
    }
    return { "credit memos of one line of a 10-line slip",
        [&] {
            const QString slip = savedSlip(lines, supplies);
            memo = opened<frmCreditMemo>([&](frmCreditMemo &w) {
                w.HospNum = QStringLiteral("0000202");
                w.IdNum = QStringLiteral("O24-0011B");
                w.RefNum = slip;
                w.TransDate = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
            });
            control<QTableWidget>(*memo, "grdExams")->setCurrentCell(0, 1);
        },
        [] {
            memo->cmdSave_Click();
            return lastMessage == QLatin1String("Charge slip cancellation completed.");
        } };
}

// The discharge clearance of the accounts demo's admission waiting in X-ray, by the window's Save; the
// notice is set back to waiting before each.
SaveCase clearance(const SqlConnection &c)
{
    HospitalDb::loadAccountsDemo(c);
    static std::unique_ptr<frmClearPatient> window;
    return { "discharge clearances",
        [&c] {
            c.execute(QStringLiteral("UPDATE STATION.tbNurseDischargeNotice SET Cleared = 'N', ClearDate = "
                                     "NULL, UserID = NULL, ClearRemarks = NULL WHERE IdNum = '240101' AND "
                                     "RevenueID = 'XR'"));
            window = opened<frmClearPatient>([](frmClearPatient &w) { w.IdNum = QStringLiteral("240101"); });
            control<QLineEdit>(*window, "txtClearRemarks")->setText(QStringLiteral("Films released"));
        },
        [] {
            window->cmdSave_Click();
            return lastMessage == QLatin1String("Patient has been cleared for discharge.");
        } };
}

// The booking of three exams for an out-patient, as the scheduling window's Save checks and
// writes them.
SaveCase booking(const SqlConnection &c)
{
    static ScheduleEntry::ExamGrid grid;
    const ScheduleEntry::Patient patient { QStringLiteral("0000205"), QStringLiteral("O24-0013B"),
        QStringLiteral("D0001") };
    return { "bookings of three exams",
        [] {
            const QDate today = StoredProcs::GetServerDate().date();
            grid.clear();
            for (const char *code : { "XR-CHEST-PA", "XR-SKULL-AP", "XR-HAND-AP" })
                grid.add(QLatin1String(code), QLatin1String(code), today.addDays(1),
                    QStringLiteral("10:00:00 AM"), today);
        },
        [&c, patient] {
            if (!ScheduleEntry::refusal(patient, grid).isEmpty())
                return false;
            ScheduleEntry::save(c, patient, grid.exams(), ActivityLog::ActingEmployee(), G().gRevenueID);
            return true;
        } };
}

// The lending of a request's films, as the lending window's Save makes it; the films are
// taken back (not timed) before the next.
SaveCase filmLoan(const SqlConnection &c, const QList<ChargeLine> &lines, const ExamSupplies &supplies)
{
    static FilmLoans::Action lend;
    lend = { G().gRevenueID, false,
        FilmLoans::folderChoice(false, {}, firstRequestOf(c, savedSlip(lines, supplies))),
        QStringLiteral("Dr. O'Neil"), QStringLiteral("Ward 3"), QStringLiteral("D0100"), false,
        ActivityLog::ActingEmployee(), G().gSectionForm, QStringLiteral("O24-0011B") };
    static bool lent = false;
    return { "lendings of a request's films",
        [&c] {
            if (!lent)
                return;
            FilmLoans::Action back = lend;
            back.returning = true;
            FilmLoans::save(c, back);
        },
        [&c] {
            FilmLoans::save(c, lend);
            lent = true;
            return true;
        } };
}

} // namespace

int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Whatever way the loop ends, the user's connection closes while the application and the
    // database driver are still there, not among the program's last destructions.
    const auto released = qScopeGuard([] { resetGlobals(); });
    const int iterations = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 50;
#if defined(RIS_LATE_CHARGE_SAVE)
    const QString kind = QStringLiteral("late-charge");
#elif defined(RIS_INPATIENT_SAVE)
    const QString kind = QStringLiteral("in-patient");
#else
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("out-patient");
#endif
    const QStringList kinds { "out-patient", "in-patient", "late-charge", "cancellation", "credit-memo",
        "clearance", "booking", "film-loan" };
    if (!kinds.contains(kind)) {
        std::fprintf(stderr, "Usage: bench_save [iterations] [%s]\n", qPrintable(kinds.join(u'|')));
        return 2;
    }
    const QStringList args = app.arguments();
    const qsizetype afterLogIn = args.indexOf(QStringLiteral("--after-log-in"));
    const qsizetype passwordEnv = args.indexOf(QStringLiteral("--password-env"));
    const qsizetype delay = args.indexOf(QStringLiteral("--delay"));
    const auto valueOf = [&args](const char *option) {
        const qsizetype at = args.indexOf(QLatin1String(option));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const std::optional<SqlConnection::ServerSettings> server
        = SqlConnection::ServerSettings::fromAddress(valueOf("--server"));
    bool delayValid = delay < 0;
    const double delaySeconds
        = delay > 0 && delay + 1 < args.size() ? args.at(delay + 1).toDouble(&delayValid) : 0;
    if (afterLogIn > 0
        && (afterLogIn + 1 >= args.size() || passwordEnv < 0 || passwordEnv + 1 >= args.size() || !delayValid
            || delaySeconds < 0)) {
        std::fprintf(stderr,
            "Usage: bench_save [iterations] [kind] --after-log-in (FOLDER | --server host[:port]/database "
            "--user NAME [--server-password-env VAR]) --password-env VAR [--delay SECONDS]\n");
        return 2;
    }
    QElapsedTimer session;
    std::unique_ptr<TestDb> fresh;
    bool loggedIn = false;
    double logInMs = 0;
    if (afterLogIn > 0) {
        HospitalDb::registerProcedures();
        G().gCurrentUser = std::make_unique<CurrentUser>();
        DatabaseLocation location;
        location.server = server.has_value();
        if (server) {
            location.settings = *server;
            location.settings.user = valueOf("--user");
            location.settings.passwordVariable = valueOf("--server-password-env");
        } else {
            location.folder = args.at(afterLogIn + 1);
        }
        G().gCurrentUser->setLocation(location);
        session.start();
        loggedIn = G().gCurrentUser
                       ->LogIn(QStringLiteral("CLERK01"),
                           qEnvironmentVariable(args.at(passwordEnv + 1).toLocal8Bit().constData()))
                       .isEmpty();
        // The session's log-in row, which the main window writes as it opens.
        if (loggedIn)
            CurrentConnection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
                { QString(), QStringLiteral("CLERK01"), QStringLiteral("LogIn:"),
                    Vb::FormatDateTimeText(Clock::now()), QString() });
        logInMs = double(session.nsecsElapsed()) / 1e6;
    } else {
        fresh = std::make_unique<TestDb>();
        loggedIn = fresh->logIn(QStringLiteral("CLERK01"));
    }
    if (!loggedIn || !StoredProcs::SwitchDepartment(QStringLiteral("XR"))
        || !StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"))) {
        std::fprintf(stderr, "The database did not open.\n");
        return 1;
    }
    G().gLogUserCode = QStringLiteral("CLERK01");
    // As the main window readies the session's first save while it opens.
    if (afterLogIn > 0) {
        HospitalDb::prepareChargeSaves(CurrentConnection(), QStringLiteral("XR"));
        FreedMemory::touchAhead();
    }
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        lastMessage = call.text;
        return int(Ui::OK);
    });
    const QList<ChargeLine> lines = tenLines();
    ExamSupplies supplies;
    const SqlConnection &c = CurrentConnection();
    supplies.ReloadAllSupplies(c, lines);
    if (kind == QLatin1String("late-charge"))
        timeLateChargePricing(iterations);
    SaveCase run;
    if (kind == QLatin1String("cancellation") || kind == QLatin1String("credit-memo"))
        run = reversal(kind, c, lines, supplies);
    else if (kind == QLatin1String("clearance"))
        run = clearance(c);
    else if (kind == QLatin1String("booking"))
        run = booking(c);
    else if (kind == QLatin1String("film-loan"))
        run = filmLoan(c, lines, supplies);
    else
        run = chargeSave(kind, lines, supplies);
    if (afterLogIn > 0 && delaySeconds > 0) {
        const qint64 due = qint64(delaySeconds * 1000);
        if (session.elapsed() < due)
            QThread::msleep(ulong(due - session.elapsed()));
    }
    if (afterLogIn > 0) {
        // Whoever waits for the saves (a test that kills them) hears when they begin.
        std::printf("saving\n");
        std::fflush(stdout);
    }
    std::vector<double> ms;
    for (int i = 0; i < iterations; ++i) {
        if (run.prepare)
            run.prepare();
        lastMessage.clear();
        QElapsedTimer t;
        t.start();
        bool saved = false;
        UserAction::run([&] { saved = run.save(); });
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!saved) {
            std::fprintf(stderr, "The save was refused: %s\n", qPrintable(lastMessage));
            return 1;
        }
    }
    if (afterLogIn > 0) {
        std::printf("log-in %.1f ms; saves in order:", logInMs);
        for (const double save : ms)
            std::printf(" %.1f", save);
        const QStringList gathered = GrownTables::waitForSession();
        std::printf("\nthe look for grown tables ended by %.0f ms after the log-in began; gathered: %s\n",
            double(session.nsecsElapsed()) / 1e6,
            gathered.isEmpty() ? "none" : qPrintable(gathered.join(QStringLiteral(", "))));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %d %s, median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
        CurrentConnection().engine() == SqlConnection::Engine::PostgreSQL ? "PostgreSQL" : "SQLite",
        iterations, run.what, ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
