// Times result entry on a database filled by bench_generate: opening a request's result window
// to a usable window, and saving results as the window saves a draft (the first save of as many
// requests as iterations, then drafts saved again).
//   bench_resultentry [--iterations 15] <folder>
//   bench_resultentry --server host[:port]/db --user U [--server-password-env VAR]
// The saves write into the database: the requests waiting for their results get one.
#include "BenchTarget.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "RadError.h"
#include "ResultLoad.h"
#include "ResultSave.h"
#include "SqlEngine.h"
#include "frmResultEntry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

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
    QCoreApplication::setApplicationName(QStringLiteral("bench_resultentry"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times opening and saving a result in result entry."));
    parser.addHelpOption();
    const QCommandLineOption iterations(QStringLiteral("iterations"),
        QStringLiteral("Calls timed for each median (default 15)."), QStringLiteral("n"),
        QStringLiteral("15"));
    parser.addOption(iterations);
    BenchTarget::addOptions(parser);
    parser.process(app);

    QTextStream out(stdout);
    try {
        BenchTarget target = BenchTarget::fromParser(parser);
        target.pointProgramAt();
        bool ok = false;
        const int n = parser.value(iterations).toInt(&ok);
        if (!ok || n < 1)
            throw RadError(QStringLiteral("--iterations takes a whole number above 0."));

        HospitalDb::registerProcedures();
        G().gCurrentUser = std::make_unique<CurrentUser>();
        G().gCurrentUser->adoptConnection(target.open());
        const SqlConnection &c = G().gCurrentUser->SQLConnection();
        // The busiest section's newest request with a result, and one still waiting for its result.
        const Rows withResult
            = c.query(QStringLiteral("SELECT r.RequestNum, r.RevenueID FROM RADIOLOGY.tbRadiologyResults r "
                                     "ORDER BY r.RequestNum DESC LIMIT 1"));
        if (withResult.isEmpty())
            throw RadError(
                QStringLiteral("The database holds no result: fill it with bench_generate first."));
        const QString revenueId = withResult.text(0, u"RevenueID");
        const Rows waiting
            = c.query(QStringLiteral("SELECT q.RequestNum FROM RADIOLOGY.tbRadiologyRequests q "
                                     "WHERE q.RevenueID = ? AND NOT EXISTS (SELECT 1 FROM "
                                     "RADIOLOGY.tbRadiologyResults r WHERE r.RequestNum = q.RequestNum "
                                     "AND r.RevenueID = q.RevenueID) ORDER BY q.RequestNum DESC LIMIT ?"),
                { revenueId, n });
        // Nobody logs in here: the department's settings are loaded as a log-in would leave them.
        StoredProcs::LoadDepartmentSettings(revenueId);
        out << QStringLiteral("%1: %2 requests, %3 results; department %4\n")
                   .arg(target.describe())
                   .arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests"))
                            .toLongLong())
                   .arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults"))
                            .toLongLong())
                   .arg(revenueId);

        // Opening: the window made, loaded and laid out, ready for typing.
        const auto timeOpen = [&](const QString &request) {
            QList<double> ms;
            for (int i = 0; i < n; ++i) {
                QElapsedTimer t;
                t.start();
                frmResultEntry w;
                w.Requestnum = request;
                w.RevenueID = revenueId;
                if (!w.Form_Load())
                    throw RadError(QStringLiteral("Request %1 did not open.").arg(request));
                w.show();
                QCoreApplication::processEvents();
                ms << t.nsecsElapsed() / 1e6;
                w.hide();
            }
            return median(ms);
        };
        out << QStringLiteral("open a verified or drafted result   %1 ms\n")
                   .arg(timeOpen(withResult.text(0, u"RequestNum")), 0, 'f', 2);
        if (waiting.isEmpty()) {
            out << "No request waits for its result: the save is not timed.\n";
            resetGlobals();
            return 0;
        }
        const QString request = waiting.text(0, u"RequestNum");
        out << QStringLiteral("open a request without result       %1 ms\n")
                   .arg(timeOpen(request), 0, 'f', 2);

        // Saving as the window saves a draft: the result, its audit row and the user's remark.
        // First saves of as many requests, then the last one saved again as a draft.
        const ResultEntry::ResultSaver saver(c);
        const auto saveOnce = [&](ResultEntry::ResultValues &v, ResultEntry::SaveRequest &r, int i) {
            v.rtf = QStringLiteral("{\\rtf1\\ansi Reading %1 of the examination.\\par}").arg(i);
            v.plainText = QStringLiteral("Reading %1 of the examination.").arg(i);
            QElapsedTimer t;
            t.start();
            r.state = saver.save(v, r).state;
            return t.nsecsElapsed() / 1e6;
        };
        const auto saveRequest = [](const ResultEntry::ResultValues &v) {
            ResultEntry::SaveRequest r;
            r.actingUser = QStringLiteral("BENCH");
            r.auditTexts = { ResultEntry::draftAuditText(v) };
            r.remarkUser = QStringLiteral("BENCH");
            r.remarks = { ResultEntry::draftRemark(v) };
            return r;
        };
        QList<double> first;
        ResultEntry::ResultValues v;
        ResultEntry::SaveRequest r;
        for (int w = 0; w < waiting.count(); ++w) {
            const std::optional<ResultEntry::LoadedResult> loaded = ResultEntry::ResultLoader(c).open(
                { waiting.text(w, u"RequestNum"), revenueId, QString() }, ResultEntry::OpenContext());
            if (!loaded)
                throw RadError(
                    QStringLiteral("Request %1 did not open.").arg(waiting.text(w, u"RequestNum")));
            v = loaded->values;
            r = saveRequest(v);
            first << saveOnce(v, r, 0);
        }
        out << QStringLiteral("first save of a result (median of %1) %2 ms\n")
                   .arg(first.size())
                   .arg(median(first), 0, 'f', 2);
        QList<double> ms;
        for (int i = 1; i <= n; ++i)
            ms << saveOnce(v, r, i);
        out << QStringLiteral("draft saved again (median of %1)     %2 ms\n")
                   .arg(n)
                   .arg(median(ms), 0, 'f', 2);
        resetGlobals();
        return 0;
    } catch (const RadError &e) {
        QTextStream(stderr) << e.description() << '\n';
        resetGlobals();
        return 1;
    }
}
