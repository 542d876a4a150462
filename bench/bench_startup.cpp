// Times the start-up sequence, from creating the main window to the window ready to show, on
// the demo database. Usage: bench_startup [iterations]
#include "TestDb.h"
#include "frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    TestDb db;
    db.answerLogIn(QStringLiteral("ADMIN01"));
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < iterations; ++i) {
        frmMain main;
        main.Form_Load();
        if (main.ended()) {
            std::fprintf(stderr, "start-up ended early\n");
            return 1;
        }
    }
    std::printf("%d start-ups, %.2f ms each\n", iterations, double(total.elapsed()) / iterations);
    return 0;
}
