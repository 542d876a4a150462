// Times the save of a 10-line out-patient request (the checks, the slip number, every line's
// statements, the supplies and the audit row in one transaction) on a fresh demo database, the
// embedded one or, under scripts/pg-with-test-server.sh, PostgreSQL. Usage: bench_save [iterations];
// bench_inpatientsave [iterations] times the same request saved for an admitted patient.
#include "ChargeLine.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "InPatientSave.h"
#include "OutPatientSave.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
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
#ifdef RIS_INPATIENT_SAVE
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
    form.reason = QStringLiteral("Persistent cough");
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
