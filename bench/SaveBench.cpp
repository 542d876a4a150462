// Times the save of a 10-line out-patient request (the checks, the slip number, every line's
// statements, the supplies and the audit row in one transaction) on a fresh demo database, the
// embedded one or, under scripts/pg-with-test-server.sh, PostgreSQL. Usage: bench_save [iterations];
// bench_inpatientsave [iterations] times the same request saved for an admitted patient, and
// bench_latechargesave [iterations] the pricing of one late-charge line and the save of ten
// late charges for a billed admission.
#include "ChargeLine.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "InPatientSave.h"
#include "LateChargeEntry.h"
#include "LateChargePricing.h"
#include "LateChargeSave.h"
#include "OutPatientSave.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
[[maybe_unused]] void timeLateChargePricing(int iterations)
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
        const bool priced = LateChargePricing::ValidateExams(
            entry.editor(), QStringLiteral("XR-CHEST-PA"), { QStringLiteral("240111"), QStringLiteral("B") });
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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 50;
    TestDb db;
    if (!db.logIn(QStringLiteral("CLERK01")) || !StoredProcs::SwitchDepartment(QStringLiteral("XR"))
        || !StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"))) {
        std::fprintf(stderr, "The demo database did not open.\n");
        return 1;
    }
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.text));
        return int(Ui::OK);
    });
    const QList<ChargeLine> lines = tenLines();
    ExamSupplies supplies;
    supplies.ReloadAllSupplies(db.connection(), lines);
#if defined(RIS_LATE_CHARGE_SAVE)
    const char *kind = "late-charge";
    LateChargeSave::Form form;
    form.opdNo = QStringLiteral("240111");
    form.hospNo = QStringLiteral("0000311");
    form.roomNo = QStringLiteral("W-210");
    const auto saveOnce = [&] { return LateChargeSave(form, lines).save(false).saved; };
    timeLateChargePricing(iterations);
#elif defined(RIS_INPATIENT_SAVE)
    const char *kind = "in-patient";
    InPatientSave::Form form;
    form.admNo = QStringLiteral("240101");
    form.hospNo = QStringLiteral("0000301");
    form.roomNo = QStringLiteral("W-210");
    const auto saveOnce = [&] { return InPatientSave(form, lines, supplies).save().saved; };
#else
    const char *kind = "out-patient";
    OutPatientSave::Form form;
    form.opdNo = QStringLiteral("O24-0011B");
    form.hospNo = QStringLiteral("0000202");
    form.roomNo = QStringLiteral("OPD");
    const auto saveOnce = [&] { return OutPatientSave(form, lines, supplies).save().saved; };
#endif
    form.doctorId = QStringLiteral("0");
    form.doctorName = QStringLiteral("Dr. Reyes");
#ifndef RIS_LATE_CHARGE_SAVE
    form.reason = QStringLiteral("Persistent cough");
#endif
    std::vector<double> ms;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer t;
        t.start();
        const bool saved = saveOnce();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!saved) {
            std::fprintf(stderr, "The save was refused.\n");
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %d saves of a 10-line %s request, median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
        TestDb::engine() == SqlConnection::Engine::PostgreSQL ? "PostgreSQL" : "SQLite", iterations, kind,
        ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
