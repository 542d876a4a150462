// Times the monitoring list's fill: its query alone, and the same rows shown in the list (the
// batches through the list model and a view), on a database filled by bench_generate:
//   bench_monitoring [--rows 10000] [--iterations 7] <folder>
//   bench_monitoring --server host[:port]/db --user U [--server-password-env VAR]
// The list should show the rows in at most twice the time of the query alone.
#include "BenchTarget.h"
#include "MonitoringFill.h"
#include "MonitoringModel.h"
#include "MonitoringQuery.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlEngine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
} // namespace

int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_monitoring"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the monitoring list's fill beside its query, on a generated hospital database."));
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"),
        QStringLiteral("Rows listed (default 10000)."), QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption iterationsOption(QStringLiteral("iterations"),
        QStringLiteral("Runs timed for each median (default 7)."), QStringLiteral("n"), QStringLiteral("7"));
    parser.addOptions({ rowsOption, iterationsOption });
    BenchTarget::addOptions(parser);
    parser.process(app);

    QTextStream out(stdout);
    try {
        const BenchTarget target = BenchTarget::fromParser(parser);
        const SqlConnection c = target.open();
        bool ok = false;
        const int rows = parser.value(rowsOption).toInt(&ok);
        if (!ok || rows < 1)
            throw RadError(QStringLiteral("--rows takes a whole number above 0."));
        const int iterations = parser.value(iterationsOption).toInt(&ok);
        if (!ok || iterations < 1)
            throw RadError(QStringLiteral("--iterations takes a whole number above 0."));

        // Every section, every date, newest first: the list a user with past results sees.
        MonitoringQuery q;
        q.allDates = true;
        q.serverDate = c.serverNow().date();
        const Rows sections = c.query(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues"));
        for (int r = 0; r < sections.count(); ++r)
            q.sections << sections.text(r, 0);
        q.trackOngoing = true;
        q.emailResults = true;
        q.limit = rows;
        q.orderFields = QStringLiteral(" Transdate ");
        q.ascending = false;
        const QString sql = q.sql();
        const QVariantList binds = q.binds();

        // The list's own grid, as the window makes it.
        std::unique_ptr<QTableView> grid(RowsView::make(QStringLiteral("grdRequest")));
        QTableView &view = *grid;
        auto *model = new MonitoringModel(&view);
        view.setModel(model);
        MonitoringModel::Display d;
        d.serverDate = q.serverDate;
        d.emailResults = true;
        model->setDisplay(d);
        model->applyLayout(&view);
        view.resize(1200, 700);
        view.show();
        MonitoringFill fill(model);

        int listed = 0;
        const auto timeRaw = [&] {
            QElapsedTimer t;
            t.start();
            listed = c.query(sql, binds).count();
            return t.nsecsElapsed() / 1e6;
        };
        const auto timeShown = [&] {
            QEventLoop loop;
            QObject::connect(&fill, &MonitoringFill::finished, &loop, &QEventLoop::quit);
            QElapsedTimer t;
            t.start();
            fill.start(c, sql, binds);
            loop.exec();
            view.viewport()->repaint();
            return t.nsecsElapsed() / 1e6;
        };
        // One untimed run of each fills the caches; then the two take turns going first, so that
        // neither is timed only on what the other left warm.
        timeRaw();
        timeShown();
        QList<double> raw;
        QList<double> shown;
        for (int i = 0; i < iterations; ++i) {
            if (i % 2 == 0) {
                raw << timeRaw();
                shown << timeShown();
            } else {
                shown << timeShown();
                raw << timeRaw();
            }
        }
        const double rawMs = median(raw);
        const double shownMs = median(shown);
        out << target.describe() << '\n';
        out << QStringLiteral("%1 rows: query %2 ms, shown in the list %3 ms, ratio %4\n")
                   .arg(listed)
                   .arg(rawMs, 0, 'f', 1)
                   .arg(shownMs, 0, 'f', 1)
                   .arg(rawMs > 0 ? shownMs / rawMs : 0, 0, 'f', 2);
        return 0;
    } catch (const RadError &e) {
        out << e.description() << '\n';
        return 1;
    }
}
