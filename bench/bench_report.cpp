// Times a 1,000-row report grouped in ten sections with totals, from opening its template to
// the finished PDF, on a fresh database. Usage: bench_report [iterations]
#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "SqlConnection.h"
#include "TestDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

const char *Template = R"(<report title="Price list">
  <page size="a4" margins="15"/>
  <data>SELECT RevenueID, ItemID, Description, RateA, RateB FROM RADIOLOGY.tbBillExamListing
        ORDER BY RevenueID, ItemID</data>
  <pageheader height="14">
    <text height="7" size="13" bold="true" align="center">{@InstitutionName}</text>
    <text y="7" height="5" align="center">{@Title}</text>
  </pageheader>
  <group field="RevenueID">
    <header height="7"><text y="1" bold="true">Section {RevenueID}</text></header>
    <footer height="7"><text y="1" align="right">{count:ItemID} exams, {sum:RateA|#,##0.00} / {sum:RateB|#,##0.00}</text></footer>
  </group>
  <detail height="5">
    <text width="25">{ItemID}</text>
    <text x="25" width="105">{Description}</text>
    <text x="130" width="25" align="right">{RateA|#,##0.00}</text>
    <text x="155" width="25" align="right">{RateB|#,##0.00}</text>
  </detail>
  <reportfooter height="8"><text y="2" bold="true">{count:ItemID} exams in all</text></reportfooter>
  <pagefooter height="6"><text align="right">Page {@Page} of {@PageCount}</text></pagefooter>
</report>)";

void fill(const SqlConnection &c)
{
    Transaction t(c);
    for (int i = 0; i < 1000; ++i) {
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB) "
                "VALUES (?, ?, ?, ?, ?)"),
            { QStringLiteral("S%1").arg(i / 100), QStringLiteral("EX%1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("Examination number %1 with contrast").arg(i), 150.0 + i, 75.25 + i });
    }
    t.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    fill(c);
    QDir().mkpath(ReportFiles::reportsFolder());
    QFile file(ReportFiles::templatePath(QStringLiteral("PriceList.rpt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(Template) < 0)
        return 1;
    file.close();
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("PriceList.pdf"));
    int pages = 0;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < iterations; ++i) {
        const auto report = Report::open(ReportFiles::templatePath(QStringLiteral("PriceList.rpt")));
        report->setHeading(0, QStringLiteral("General Hospital"));
        const ReportDocument doc = report->render(c);
        doc.exportPdf(pdf);
        pages = doc.pageCount();
    }
    std::printf("%d reports of 1000 rows (%d pages) to PDF, %.1f ms each\n", iterations, pages,
        double(total.elapsed()) / iterations);
    return 0;
}
