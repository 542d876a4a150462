#include "PrintService.h"
#include "ReportFixture.h"
#include "TestDb.h"

#include "Departments.h"
#include "PageFit.h"

// The helpers carry the file's name: a unity batch shares its files' scope.
namespace PageFitPrints {

using PrintService::KeptJob;

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double Mm = ReportDocument::DotsPerMm;

// The test printer's dead band (tests/reports/DeadBandLetter.ppd) in points, on the sheet as it
// comes out of the printer: a quarter inch at the sides, half an inch at head and foot.
const QMarginsF SheetBandPt(18, 36, 18, 36);
// The same as the print service reports it, in millimetres.
const QMarginsF SheetBandMm = SheetBandPt / PointsPerMm;

QString deadBandPpd()
{
    return SourcePaths::file(QStringLiteral("tests/reports/DeadBandLetter.ppd"));
}

// A shipped template rendered on the demo database, its parameters set by name.
ReportDocument shipped(const QString &file, const QVariantMap &values)
{
    ReportFixture::installShipped(file);
    const auto report = Report::open(ReportFiles::templatePath(file));
    for (ReportParameter &parameter : report->ParameterFields())
        parameter.AddCurrentValue(values.value(parameter.Name(), QString()));
    return report->render(CurrentConnection());
}

ReportOp textAt(const QString &words, const QRectF &mm, int flags)
{
    ReportOp op;
    op.rect = QRectF(mm.topLeft() * Mm, mm.size() * Mm);
    op.font.setPixelSize(int(4 * Mm));
    op.flags = flags;
    op.text = words;
    return op;
}

// A form whose words keep `margins` (millimetres) from the paper's edges: one in each corner.
ReportDocument marginForm(
    QPageSize::PageSizeId paper, QPageLayout::Orientation orientation, QMarginsF margins)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Margins");
    doc.layout = QPageLayout(QPageSize(paper), orientation, QMarginsF());
    const QSizeF page = doc.pageSizeDots() / Mm;
    const double right = page.width() - margins.right() - 60;
    const double bottom = page.height() - margins.bottom() - 6;
    doc.pages.append(ReportPage { {
        textAt(QStringLiteral("HEADLEFT"), { margins.left(), margins.top(), 60, 6 },
            Qt::AlignLeft | Qt::AlignTop),
        textAt(QStringLiteral("HEADRIGHT"), { right, margins.top(), 60, 6 }, Qt::AlignRight | Qt::AlignTop),
        textAt(
            QStringLiteral("FOOTLEFT"), { margins.left(), bottom, 60, 6 }, Qt::AlignLeft | Qt::AlignBottom),
        textAt(QStringLiteral("FOOTRIGHT"), { right, bottom, 60, 6 }, Qt::AlignRight | Qt::AlignBottom),
    } });
    return doc;
}

struct SheetWord
{
    QString text;
    QRectF box; // points, on the sheet fed short side first
};

// Every word of every page of the job, with the sheet it lies on.
QList<SheetWord> sheetWords(const KeptJob &job, QSizeF *sheet)
{
    QList<SheetWord> out;
    for (int i = 0; i < job.pdf->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = job.pdf->page(i);
        *sheet = page->pageSizeF();
        for (const std::unique_ptr<Poppler::TextBox> &box : page->textList())
            out.append({ box->text(), box->boundingBox() });
    }
    return out;
}

QRectF unite(const QList<SheetWord> &words)
{
    QRectF all;
    for (const SheetWord &w : words)
        all |= w.box;
    return all;
}

} // namespace PageFitPrints

using PageFitPrints::KeptJob;
using PageFitPrints::SheetWord;

class TestPageFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFormReachingTheDeadBandIsFitted_data();
    void aFormReachingTheDeadBandIsFitted();
    void formsReachingTheDeadBandPrintInsideThePrintableArea_data();
    void formsReachingTheDeadBandPrintInsideThePrintableArea();
    void formsInsideThePrintableAreaPrintAsLaidOut_data();
    void formsInsideThePrintableAreaPrintAsLaidOut();

private:
    // The one job the queue's printer kept for a print of the document, read back.
    KeptJob printed(const ReportDocument &document);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<PrintService::TestQueues> m_queues;
};

void TestPageFit::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    m_db->recordMessages();
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), QDir(m_db->folder()).filePath(QStringLiteral("spool")));
}

void TestPageFit::cleanup()
{
    m_queues.reset();
    m_db.reset();
}

KeptJob TestPageFit::printed(const ReportDocument &document)
{
    m_queues = std::make_unique<PrintService::TestQueues>();
    if (!m_queues->add(QStringLiteral("DeadBandLaser"), true, PageFitPrints::deadBandPpd()))
        return {};
    if (!ReportPrinter::PrintOut(document, 1) || !m_db->messageTexts().isEmpty())
        return {};
    const QList<KeptJob> jobs = m_queues->jobs(QStringLiteral("DeadBandLaser"));
    return jobs.size() == 1 ? jobs.first() : KeptJob {};
}

void TestPageFit::aFormReachingTheDeadBandIsFitted_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("drawn"); // where the form's one box and rule keep from the edges, mm
    QTest::addColumn<double>("rulePen"); // the pen of a rule 14 mm from the foot, mm; 0: none
    QTest::addColumn<bool>("fitted");
    const int portrait = QPageLayout::Portrait;
    const int landscape = QPageLayout::Landscape;
    // The band (mm): 6.35 at the sheet's sides, 12.7 at its head and foot.
    QTest::newRow("portrait, 8 mm all round") << portrait << QMarginsF(8, 8, 8, 8) << 0.0 << true;
    QTest::newRow("portrait, 15 mm all round") << portrait << QMarginsF(15, 15, 15, 15) << 0.0 << false;
    QTest::newRow("portrait, on the band's edge")
        << portrait << QMarginsF(6.35, 12.7, 6.35, 12.7) << 0.0 << false;
    QTest::newRow("portrait, the foot in the band") << portrait << QMarginsF(15, 15, 15, 12) << 0.0 << true;
    QTest::newRow("portrait, a rule's pen in the band")
        << portrait << QMarginsF(15, 15, 15, 15) << 3.0 << true;
    QTest::newRow("portrait, a fine rule beside it") << portrait << QMarginsF(15, 15, 15, 15) << 0.2 << false;
    // Across the sheet the form's sides lie along the sheet's head and foot.
    QTest::newRow("landscape, 12 mm all round") << landscape << QMarginsF(12, 12, 12, 12) << 0.0 << true;
    QTest::newRow("landscape, 15 mm at the sides, 8 at head and foot")
        << landscape << QMarginsF(15, 8, 15, 8) << 0.0 << false;
    QTest::newRow("landscape, its head in the sheet's side band")
        << landscape << QMarginsF(15, 6, 15, 8) << 0.0 << true;
}

// Whether a form reaches into the dead band is read from what it draws, on the sheet as the form
// lies on it.
void TestPageFit::aFormReachingTheDeadBandIsFitted()
{
    QFETCH(int, orientation);
    QFETCH(QMarginsF, drawn);
    QFETCH(double, rulePen);
    QFETCH(bool, fitted);
    ReportDocument doc;
    doc.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Orientation(orientation), QMarginsF());
    const QRectF page(QPointF(0, 0), doc.pageSizeDots());
    ReportOp box;
    box.kind = ReportOp::Box;
    const double mm = PageFitPrints::Mm;
    box.rect = page.marginsRemoved(drawn * mm);
    ReportOp rule;
    rule.kind = ReportOp::Line;
    rule.line = QLineF(20 * mm, page.height() - 14 * mm, 80 * mm, page.height() - 14 * mm);
    rule.pen = rulePen * mm;
    doc.pages.append(ReportPage { { box } });
    if (rulePen > 0)
        doc.pages.append(ReportPage { { rule } });

    QCOMPARE(PageFit::needsFitting(PageFit::laidOut(doc), PageFitPrints::SheetBandMm), fitted);
    // A printer that does not say where it cannot print fits nothing.
    QVERIFY(!PageFit::needsFitting(PageFit::laidOut(doc), QMarginsF()));
}

void TestPageFit::formsReachingTheDeadBandPrintInsideThePrintableArea_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QStringList>("edges"); // words at the form's head, foot and sides
    QTest::newRow("the charge slip, A5")
        << "ChargeSlip.rpt"
        << QVariantMap { { "Hospital", "General Hospital" }, { "Address", "1 Main Street" },
               { "Title", "COST CENTER SLIP" }, { "CostCenterNum", "C4521X" },
               { "Patient", "Dela Cruz, Juan" }, { "ChargeDate", QDateTime(QDate(2026, 3, 2), QTime(9, 30)) },
               { "UserID", "RAD01" } }
        << QStringList { "General", "Cost", "Age:", "Printed", "Page" };
    QTest::newRow("the schedule of examinations, A4 landscape")
        << "Report_Schedule.rpt"
        << QVariantMap { { "RevenueID", "XR" }, { "DateFrom", QDate(2026, 3, 1) },
               { "DateTo", QDate(2026, 3, 31) }, { "CompanyName", "General Hospital" },
               { "CompanyAddress", "1 Main Street" } }
        << QStringList { "General", "Date", "Requesting", "Printed", "Page" };
}

// A form whose margins are narrower than the printer's dead band comes out whole inside the
// printable area of its sheet, on its own paper and the right way round.
void TestPageFit::formsReachingTheDeadBandPrintInsideThePrintableArea()
{
    REQUIRE_TEST_PRINT_SERVICE();
    QFETCH(QString, form);
    QFETCH(QVariantMap, values);
    QFETCH(QStringList, edges);
    const ReportDocument doc = PageFitPrints::shipped(form, values);
    const KeptJob job = printed(doc);
    QVERIFY2(job.pdf, qPrintable(m_db->messageTexts().join(QLatin1Char('\n'))));
    QCOMPARE(job.pdf->numPages(), doc.pageCount());

    QSizeF sheet;
    const QList<SheetWord> words = PageFitPrints::sheetWords(job, &sheet);
    const QSizeF paper = doc.layout.pageSize().size(QPageSize::Point);
    QVERIFY(qAbs(sheet.width() - paper.width()) < 2 && qAbs(sheet.height() - paper.height()) < 2);
    const QRectF printable = QRectF(QPointF(0, 0), sheet).marginsRemoved(PageFitPrints::SheetBandPt);
    QStringList outside;
    for (const SheetWord &w : words) {
        if (!printable.contains(w.box))
            outside << QStringLiteral("%1 at %2,%3-%4,%5 pt")
                           .arg(w.text)
                           .arg(w.box.left())
                           .arg(w.box.top())
                           .arg(w.box.right())
                           .arg(w.box.bottom());
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    // Each edge of the form is there, its lines along the sheet's long side when it is landscape.
    for (const QString &edge : edges) {
        const auto at
            = std::find_if(words.begin(), words.end(), [&](const SheetWord &w) { return w.text == edge; });
        QVERIFY2(at != words.end(), qPrintable(edge + QStringLiteral(" is not on the sheet")));
        QCOMPARE(at->box.height() > at->box.width(), doc.layout.orientation() == QPageLayout::Landscape);
    }
}

void TestPageFit::formsInsideThePrintableAreaPrintAsLaidOut_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("A5 portrait, 15 mm all round")
        << int(QPageSize::A5) << int(QPageLayout::Portrait) << QMarginsF(15, 15, 15, 15);
    QTest::newRow("A4 landscape, 15 mm at the sides, 8 at head and foot")
        << int(QPageSize::A4) << int(QPageLayout::Landscape) << QMarginsF(15, 8, 15, 8);
}

// A form that keeps inside the printable area reaches the sheet at its own size, where it lies.
void TestPageFit::formsInsideThePrintableAreaPrintAsLaidOut()
{
    REQUIRE_TEST_PRINT_SERVICE();
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QMarginsF, margins);
    const ReportDocument doc = PageFitPrints::marginForm(
        QPageSize::PageSizeId(paper), QPageLayout::Orientation(orientation), margins);
    const KeptJob job = printed(doc);
    QVERIFY2(job.pdf, qPrintable(m_db->messageTexts().join(QLatin1Char('\n'))));
    QVERIFY2(!job.options.contains(QStringLiteral("scaling")), qPrintable(job.options));

    QSizeF sheet;
    const QRectF all = PageFitPrints::unite(PageFitPrints::sheetWords(job, &sheet));
    // The form's words span the form less its margins; across the sheet when it is landscape.
    const QSizeF page = doc.pageSizeDots() / PageFitPrints::Mm;
    QSizeF span(
        page.width() - margins.left() - margins.right(), page.height() - margins.top() - margins.bottom());
    if (orientation == QPageLayout::Landscape)
        span.transpose();
    const QSizeF onSheet = all.size() / PageFitPrints::PointsPerMm;
    QVERIFY2(qAbs(onSheet.width() - span.width()) < 0.5 && qAbs(onSheet.height() - span.height()) < 0.5,
        qPrintable(QStringLiteral("%1 x %2 mm on the sheet, %3 x %4 mm on the form")
                       .arg(onSheet.width())
                       .arg(onSheet.height())
                       .arg(span.width())
                       .arg(span.height())));
    // Its margins are the same on either side, so it lies in the middle of the sheet.
    const QPointF offCentre
        = (all.center() - QRectF(QPointF(0, 0), sheet).center()) / PageFitPrints::PointsPerMm;
    QVERIFY2(offCentre.manhattanLength() < 0.5,
        qPrintable(QStringLiteral("%1, %2 mm off the sheet's middle").arg(offCentre.x()).arg(offCentre.y())));
}

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
