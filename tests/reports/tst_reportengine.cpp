/*
 * Runs report templates through the whole engine and checks what comes out. A test writes or
 * installs a template, opens it with Report::open, sets parameter values or table locations, and
 * only then renders it on a connection into a ReportDocument. The result is checked directly,
 * through its page texts, groups and drawing operations, or as a PDF read back by Poppler, so that
 * a reader independent of the writing code judges the file. Tests that need data open a TestDb of
 * their own and so share no rows. Failures are checked by exception type or by the exact message.
 */
#include "ReportFixture.h"
#include "TestDb.h"

#include "RadError.h"
#include "ReportPdfParts.h"
#include "ReportSql.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <poppler-qt6.h>

using namespace ReportFixture;

namespace {

// Pages are joined with a line break, so the last line of one page and the first of the next stay
// two lines. Tests that split the result into lines depend on this.
QString allText(const ReportDocument &doc)
{
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages.append(doc.pageText(i));
    return pages.join(QLatin1Char('\n'));
}

// The item code also makes up the description, so "A1" is stored as "Exam A1". The values are
// bound in the order of the column list, and the rate stays a number so that the templates can sum
// it.
void addExam(const SqlConnection &c, const QString &revenue, const QString &item, double rate)
{
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, RateA) "
                       "VALUES (?, ?, ?, ?)"),
        { revenue, item, QStringLiteral("Exam ") + item, rate });
}

// Each page's text read back from the exported PDF, and from the pages painted one text at a time.
void compareWithPagesPaintedOneByOne(const ReportDocument &doc, const QString &folder)
{
    const QString exported = QDir(folder).filePath(QStringLiteral("exported.pdf"));
    doc.exportPdf(exported);
    const QString painted = QDir(folder).filePath(QStringLiteral("painted.pdf"));
    {
        QPdfWriter writer(painted);
        // Resolution and page layout have to match the document's, or the texts would land
        // elsewhere and Poppler could read them back in another order or with other spacing.
        writer.setResolution(int(ReportDocument::DotsPerInch));
        writer.setPageLayout(doc.layout);
        QPainter painter(&writer);
        for (int page = 0; page < doc.pageCount(); ++page) {
            // A new QPdfWriter already stands on its first page. Calling newPage() before page 0
            // would leave a blank page in front, and the page counts below would differ by one.
            if (page > 0)
                writer.newPage();
            doc.paintPage(painter, page, ReportDocument::DotsPerInch);
        }
    }
    // The block above has ended by now: the painter goes first, then the writer, and that
    // completes painted.pdf. Loaded any earlier, the file would still lack its end.
    const std::unique_ptr<Poppler::Document> a = Poppler::Document::load(exported);
    const std::unique_ptr<Poppler::Document> b = Poppler::Document::load(painted);
    // A failed check in a helper returns from the helper only. A caller with more to do afterwards
    // has to ask QTest::currentTestFailed() itself.
    QVERIFY(a && b);
    QCOMPARE(a->numPages(), doc.pageCount());
    QCOMPARE(b->numPages(), doc.pageCount());
    // An empty rectangle asks Poppler for the text of the whole page. Comparing page by page also
    // catches a text that moved to a neighbouring page, which a comparison of the joined text
    // could miss.
    for (int page = 0; page < doc.pageCount(); ++page)
        QCOMPARE(a->page(page)->text(QRectF()), b->page(page)->text(QRectF()));
}

// Each object the cross-reference table lists starts where the table says: a reader that repairs
// a broken table would hide a wrong one.
void verifyCrossReferences(const QByteArray &pdf)
{
    // A PDF is read from its end, so the last startxref is the one that counts.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    QVERIFY(startxref > 0);
    // The word startxref has 9 letters, so the offset follows right after them. From
    // "startxref\n5120\n%%EOF" the slice is trimmed to "5120\n%%EOF", and its first line gives
    // 5120.
    const qsizetype xref = pdf.mid(startxref + 9, 20).trimmed().split('\n').constFirst().toLongLong();
    const QList<QByteArray> lines = pdf.sliced(xref).split('\n');
    QCOMPARE(lines.at(0), QByteArray("xref"));
    // The second line holds the first object number and the number of entries. "0 12" gives 12, so
    // the loop checks objects 1 to 11; object 0 is left out because it heads the list of free
    // entries and has no place in the file.
    const int count = lines.at(1).split(' ').constLast().toInt();
    QVERIFY(count > 3);
    for (int n = 1; n < count; ++n) {
        const QByteArray &entry = lines.at(n + 2);
        QVERIFY2(entry.contains(" n"), entry.constData());
        // The first ten digits of an entry are a byte offset. For object 1, "0000000015 00000 n"
        // means that the bytes from 15 on must begin with "1 0 obj". Since the object's own number
        // is compared, an entry that points at the start of a different object fails too.
        QVERIFY2(pdf.sliced(entry.left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj"),
            qPrintable(QStringLiteral("object %1").arg(n)));
    }
}

// The picture is one flat colour, and PNG keeps colours exactly, so a test can compare any single
// pixel of the printed image with the colour it asked for.
QByteArray png(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and takes a slot ending in _data
// as the source of rows for the slot of the same name. The tests do not build on one another. Two
// of them write a different Result.rpt, so a test has to write its template before it opens it.
class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void groupsAndTotalsOverSeveralPages();
    void aPdfReadsAsThePagesPaintedOneByOne();
    void aLongPdfShapedOnOtherThreadsReadsTheSame();
    void aPdfWrittenInPartsReadsAsOneFile();
    void richTextContinuesOnTheFollowingPages();
    void storedRtfResultsArePrinted();
    void picturesComeFromTheDatabase();
    void valuesAreBoundByTheirType();
    void storedDatesPrintAsTheProgramShowsDates();
    void valuesOfTheWrongTypeAreRefused();
    void tablesAreReadWhereTheyArePointed();
    void nothingIsWrittenWhileAReportReads();
    void aReportLeavesTheSessionAsItWas();
    void aFieldTheDataLacksIsNamed();
    void theExampleTemplatePrints();
    void sharedLayoutsAreIncluded();
    void minutesBetweenStoredTimes_data();
    void minutesBetweenStoredTimes();
};

// Checks page breaks, group totals and the total page count in one small report. Since the bands
// have fixed heights, the page on which each one falls can be worked out by hand.
void TestReportEngine::groupsAndTotalsOverSeveralPages()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // The three rates add up to 6.00, the total expected for AA. The six BB rows at 10 add 60.00,
    // which makes 66.00 over 9 exams for the whole report.
    for (const auto &[item, rate] : { std::pair { "A1", 1.5 }, { "A2", 2.0 }, { "A3", 2.5 } })
        addExam(c, QStringLiteral("AA"), QLatin1String(item), rate);
    for (int i = 1; i <= 6; ++i)
        addExam(c, QStringLiteral("BB"), QStringLiteral("B%1").arg(i), 10);
    // A 100 mm page with a 60 mm body and 10 mm bands: six bands a page.
    writeTemplate(QStringLiteral("Exams.rpt"), QStringLiteral(R"(<report title="Exams">
      <page width="100" height="100" margins="10"/>
      <data>SELECT RevenueID, ItemID, RateA FROM RADIOLOGY.tbBillExamListing
            WHERE RevenueID IN ('AA', 'BB') ORDER BY RevenueID, ItemID</data>
      <pageheader height="10"><text>Price list</text></pageheader>
      <group field="RevenueID">
        <header height="10"><text>Section {RevenueID}</text></header>
        <footer height="10"><text>Total {RevenueID}: {sum:RateA|money}</text></footer>
      </group>
      <detail height="10"><text>{ItemID} {RateA|0.00}</text></detail>
      <reportfooter height="10"><text>Grand total: {sum:RateA|money} in {count:ItemID} exams</text></reportfooter>
      <pagefooter height="10"><text>Page {@Page} of {@PageCount}</text></pagefooter>
    </report>)"));
    const auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Exams.rpt")));
    const ReportDocument doc = report->render(c);

    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("exams.pdf"));
    doc.exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QVERIFY(read);
    // AA header, 3 rows, AA footer and BB header fill page 1; BB's six rows page 2; the rest page 3.
    QCOMPARE(read->numPages(), 3);
    QStringList pages;
    // Poppler places line breaks and runs of spaces by position on the page. simplified() turns
    // them into single spaces, so that "A2 2.00" can be searched for as plain text.
    for (int i = 0; i < read->numPages(); ++i)
        pages.append(read->page(i)->text(QRectF()).simplified());
    QVERIFY2(pages[0].contains(QLatin1String("Section AA")), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QLatin1String("A2 2.00")));
    QVERIFY(pages[0].contains(QLatin1String("Total AA: 6.00")));
    QVERIFY(pages[0].contains(QLatin1String("Section BB")));
    QVERIFY(pages[0].contains(QLatin1String("Page 1 of 3")));
    QVERIFY(pages[1].contains(QLatin1String("B1 10.00")) && pages[1].contains(QLatin1String("B6 10.00")));
    // All six BB rows fit on the second page but the group's footer does not, so no total may show
    // up before the third page.
    QVERIFY(!pages[1].contains(QLatin1String("Total")));
    QVERIFY(pages[1].contains(QLatin1String("Price list")));
    QVERIFY(pages[2].contains(QLatin1String("Total BB: 60.00")));
    QVERIFY(pages[2].contains(QLatin1String("Grand total: 66.00 in 9 exams")));
    QVERIFY(pages[2].contains(QLatin1String("Page 3 of 3")));
    QCOMPARE(doc.groups.size(), 2);
    QCOMPARE(doc.groups.at(1).text, QStringLiteral("BB"));
    // Page numbers in the group list count from 0 and tell where the heading is printed. BB's
    // heading is the last band of the first page, so the group has page 0 although its rows start
    // on the next one.
    QCOMPARE(doc.groups.at(1).page, 0);
}

// The PDF writer shapes each text once and draws it again where it repeats; read back, the file
// holds the very text of the pages painted one text at a time, aligned, bold, accented, with
// ligatures and characters the report's font lacks.
void TestReportEngine::aPdfReadsAsThePagesPaintedOneByOne()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // One name appears twice, at the first and sixth place, and each row prints its description in
    // two styles, so the same text comes up both in the same font and in a different one. The last
    // name is empty, to cover a text with nothing to draw.
    const char *names[] = { "Peña, José", "office fluid ﬁle", "Ωmega → Ψ", "  spaced  out ", "12,345.60",
        "Peña, José", "超声波检查", "" };
    for (int n = 0; n < int(std::size(names)); ++n)
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, "
                                 "RateA) VALUES ('AA', ?, ?, ?)"),
            { QStringLiteral("A%1").arg(n + 1), QString::fromUtf8(names[n]), (n + 1) * 1000.25 });
    writeTemplate(QStringLiteral("Texts.rpt"), QStringLiteral(R"(<report title="Texts">
      <page width="120" height="60" margins="5"/>
      <data>SELECT ItemID, Description, RateA FROM RADIOLOGY.tbBillExamListing ORDER BY ItemID</data>
      <detail height="10">
        <text width="15">{ItemID}</text>
        <text x="15" width="45" bold="true">{Description}</text>
        <text x="60" width="25" align="center" italic="true">{Description}</text>
        <text x="85" width="25" align="right" valign="bottom" height="8">{RateA|#,##0.00}</text>
      </detail>
      <pagefooter height="5"><text width="110" align="right">Page {@Page} of {@PageCount}</text></pagefooter>
    </report>)"));
    const ReportDocument doc
        = Report::open(ReportFiles::templatePath(QStringLiteral("Texts.rpt")))->render(c);
    // The page leaves 45 mm for rows: 60 less two margins of 5 and a footer of 5. Four rows of 10
    // mm fit, so the eight rows take two pages and texts repeat across a page break.
    QVERIFY(doc.pageCount() > 1);

    compareWithPagesPaintedOneByOne(doc, db.folder());
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<Poppler::Document> read
        = Poppler::Document::load(QDir(db.folder()).filePath(QStringLiteral("exported.pdf")));
    // The comparison above would also pass if both files lost the same characters. Looking for a
    // known accented name shows that the text itself arrived.
    const QString first = read->page(0)->text(QRectF());
    QVERIFY2(first.contains(QString::fromUtf8("Peña, José")), qPrintable(first));
}

// A long report's PDF is written in parts and joined: the file's pages read as the pages painted
// into one file, each part's font subsets keep names of their own and every object stands where
// the cross-reference table says.
void TestReportEngine::aPdfWrittenInPartsReadsAsOneFile()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const char *names[] = { "Peña, José", "office fluid ﬁle", "Ωmega → Ψ", "超声波检查" };
    // The row number is added to the name, so the texts differ while their letters repeat. Parts
    // written separately therefore need many of the same glyphs, and each brings font subsets of
    // its own.
    for (int n = 0; n < 24; ++n)
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, "
                                 "RateA) VALUES ('AA', ?, ?, ?)"),
            { QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')),
                QString::fromUtf8(names[n % std::size(names)]) + QString::number(n), n * 10.25 });
    writeTemplate(QStringLiteral("Parts.rpt"), QStringLiteral(R"(<report title="Parts">
      <page width="120" height="60" margins="5"/>
      <data>SELECT ItemID, Description, RateA FROM RADIOLOGY.tbBillExamListing ORDER BY ItemID</data>
      <detail height="10">
        <text width="55" bold="true">{Description}</text>
        <text x="55" width="30" underline="true">{Description}</text>
        <text x="85" width="25" align="right" italic="true">{RateA|#,##0.00}</text>
      </detail>
    </report>)"));
    const ReportDocument doc
        = Report::open(ReportFiles::templatePath(QStringLiteral("Parts.rpt")))->render(c);
    // Five rows of 10 mm fit in the 50 mm between the margins, so 24 rows take five pages. At
    // least four are needed for the middle part below to hold more than one page.
    QVERIFY(doc.pageCount() >= 4);
    const auto written = [&doc](int first, int last) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(int(ReportDocument::DotsPerInch));
        writer.setPageLayout(doc.layout);
        QPainter painter(&writer);
        for (int page = first; page < last; ++page) {
            if (page > first)
                writer.newPage();
            doc.paintPage(painter, page, ReportDocument::DotsPerInch);
        }
        // The PDF is completed only when painting ends. Without this line the bytes could be
        // returned before the writer has put the cross-reference table and the end of the file
        // into them.
        painter.end();
        return bytes;
    };
    const int pages = doc.pageCount();
    // With five pages the parts hold pages 0, 1 to 3, and 4. Single-page parts at both ends and a
    // longer one between them cover both shapes at the start, the middle and the end of the join.
    const QList<QByteArray> parts { written(0, 1), written(1, pages - 1), written(pages - 1, pages) };
    const QByteArray whole = written(0, pages);
    const QByteArray joined = ReportPdfParts::join(parts);
    verifyCrossReferences(joined);
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<Poppler::Document> a = Poppler::Document::loadFromData(joined);
    const std::unique_ptr<Poppler::Document> b = Poppler::Document::loadFromData(whole);
    QVERIFY(a && b);
    QCOMPARE(a->numPages(), doc.pageCount());
    for (int page = 0; page < doc.pageCount(); ++page)
        QCOMPARE(a->page(page)->text(QRectF()), b->page(page)->text(QRectF()));
    QStringList subsets;
    // Captures the name after /FontName, up to the next white space. The search works on the raw
    // bytes, read as Latin-1 so that each byte stays one character, and needs the font descriptors
    // to be stored uncompressed.
    static const QRegularExpression subset(QStringLiteral("/FontName\\s*/(\\S+)"));
    for (auto it = subset.globalMatch(QString::fromLatin1(joined)); it.hasNext();)
        subsets.append(it.next().captured(1));
    QVERIFY(subsets.size() > 3);
    // A set drops duplicates, so equal sizes mean that no name occurs twice. The check before it
    // makes sure that there were names to compare, since an empty list would pass as well.
    QCOMPARE(QSet<QString>(subsets.begin(), subsets.end()).size(), subsets.size());

    // A part with a PDF heading but no objects or cross-reference table cannot be joined, even
    // next to a good one. The caller gets a RadError instead of a damaged file.
    QVERIFY_THROWS_EXCEPTION(RadError, ReportPdfParts::join({ parts.at(0), QByteArray("%PDF-1.4\n") }));
}

// A long report's pages are written in parts on other threads, a text shaped in one part drawn
// again in the others: the file still reads as the pages painted one text at a time, fallback
// fonts and underlines included.
void TestReportEngine::aLongPdfShapedOnOtherThreadsReadsTheSame()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const char *names[] = { "Peña, José", "office fluid ﬁle", "Ωmega → Ψ", "超声波检查", "Surname, Given" };
    {
        // One transaction around the 1500 inserts spares the database a commit for each row. It is
        // committed and closed before the report is rendered on the same connection.
        Transaction t(c);
        for (int n = 0; n < 1500; ++n)
            c.execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, "
                               "RateA) VALUES ('AA', ?, ?, ?)"),
                { QStringLiteral("A%1").arg(n, 4, 10, QLatin1Char('0')),
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(names[n % std::size(names)])).arg(n),
                    n * 10.25 });
        t.commit();
    }
    writeTemplate(QStringLiteral("LongTexts.rpt"), QStringLiteral(R"(<report title="Long texts">
      <page size="A4" margins="10"/>
      <data>SELECT ItemID, Description, RateA FROM RADIOLOGY.tbBillExamListing ORDER BY ItemID</data>
      <detail height="5">
        <text width="20">{ItemID}</text>
        <text x="20" width="55" bold="true">{Description}</text>
        <text x="75" width="55" align="center" underline="true">{Description}</text>
        <text x="130" width="30" align="right">{RateA|#,##0.00}</text>
      </detail>
      <pagefooter height="5"><text width="160" align="right">Page {@Page} of {@PageCount}</text></pagefooter>
    </report>)"));
    const ReportDocument doc
        = Report::open(ReportFiles::templatePath(QStringLiteral("LongTexts.rpt")))->render(c);
    // An A4 page has 297 mm, less 20 of margins and 5 of footer, which leaves room for 54 rows of
    // 5 mm. The 1500 rows need 28 pages, so the limit of 20 leaves some slack and still makes sure
    // that the report is a long one.
    QVERIFY(doc.pageCount() > 20);
    compareWithPagesPaintedOneByOne(doc, db.folder());
}

// Checks a rich text far longer than a page: it flows on over the next pages, the label beside it
// is printed once, and the text placed below it waits until it has ended.
void TestReportEngine::richTextContinuesOnTheFollowingPages()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    writeTemplate(QStringLiteral("Result.rpt"), QStringLiteral(R"(<report>
      <page size="a5" margins="10"/>
      <parameters><parameter name="Body"/></parameters>
      <data>SELECT :Body AS Interpretation</data>
      <pageheader height="8"><text>Radiology result</text></pageheader>
      <detail>
        <text width="30">Findings:</text>
        <richtext x="30" field="Interpretation"/>
        <text y="1">End of result</text>
      </detail>
      <pagefooter height="6"><text>Page {@Page}</text></pagefooter>
    </report>)"));
    QString html;
    // Numbers padded to three digits give every line the same form, so the first and last lines
    // can be compared exactly. The bold tag inside the sentence also shows that a change of style
    // does not split the line.
    for (int i = 1; i <= 120; ++i)
        html += QStringLiteral("<p>Finding <b>%1</b> of the chest.</p>").arg(i, 3, 10, QLatin1Char('0'));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Result.rpt")));
    report->ParameterFields()[0].AddCurrentValue(html);
    const ReportDocument doc = report->render(c);

    QVERIFY(doc.pageCount() > 2);
    // Every line is printed once, in order, whatever page it falls on.
    QStringList findings;
    // Only lines that start with "Finding " and its space are collected, which leaves out the
    // label "Findings:", the headings and the page numbers.
    for (const QString &line : allText(doc).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Finding ")))
            findings.append(line);
    }
    QCOMPARE(findings.size(), 120);
    QCOMPARE(findings.first(), QStringLiteral("Finding 001 of the chest."));
    QCOMPARE(findings.last(), QStringLiteral("Finding 120 of the chest."));
    QVERIFY(doc.pageText(0).contains(QLatin1String("Findings:")));
    QVERIFY(!doc.pageText(1).contains(QLatin1String("Findings:")));
    const QString last = doc.pageText(doc.pageCount() - 1);
    // The closing text has y="1" in the template, yet it has to come after the last finding. Its
    // place therefore depends on where the rich text ends, not on the top of the band.
    QVERIFY(last.indexOf(QLatin1String("Finding 120")) < last.indexOf(QLatin1String("End of result")));
    for (int i = 0; i < doc.pageCount(); ++i)
        QVERIFY(doc.pageText(i).contains(QStringLiteral("Page %1").arg(i + 1)));
}

// Takes a stored RTF result through to the PDF and checks that its words arrive while its control
// words do not. The sample has centred and bold text, an escaped accented letter and a table row
// with two cells.
void TestReportEngine::storedRtfResultsArePrinted()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    writeTemplate(QStringLiteral("Result.rpt"), QStringLiteral(R"(<report>
      <page size="a5" margins="10"/>
      <parameters><parameter name="Body"/></parameters>
      <data>SELECT :Body AS Interpretation</data>
      <detail><richtext field="Interpretation"/></detail>
    </report>)"));
    // A result as stored: RTF whose apostrophes, its escapes' among them, are back-quotes.
    const QString stored = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 The patient`s chest is \\b clear\\b0 .\\par\r\n"
        "\\pard Caf\\`e9 au lait spots\\par\r\n"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Liver\\cell Normal size\\cell\\row\r\n"
        "\\pard End of result\\par\r\n}");
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Result.rpt")));
    report->ParameterFields()[0].AddCurrentValue(stored);
    const ReportDocument doc = report->render(c);

    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("result.pdf"));
    doc.exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QVERIFY(read);
    QCOMPARE(read->numPages(), 1);
    const QString text = read->page(0)->text(QRectF()).simplified();
    // The escape with code e9 is é in the code page the text names, Windows-1252, so it can be
    // read only once its back-quote counts as an apostrophe again. The same change gives
    // "patient's" in the first sentence.
    for (const char *expected :
        { "The patient's chest is clear.", "Café au lait spots", "Liver", "Normal size", "End of result" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    // A leftover "rtf" would mean that the source was printed as plain text, and a leftover
    // back-quote that a stored apostrophe was not turned back.
    QVERIFY2(!text.contains(QLatin1String("rtf")) && !text.contains(QLatin1Char('`')), qPrintable(text));
}

// Prints a photo through a subreport and checks its colour, size and place, then that a patient
// without a photo gives no image. The file and the subreport are both asked for in a different
// letter case from the one they were given, so both lookups have to ignore case.
void TestReportEngine::picturesComeFromTheDatabase()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientPhoto (HospNum, Photo) VALUES (?, ?)"),
        { QStringLiteral("456"), png(QSize(20, 40), Qt::red) });
    installShipped(QStringLiteral("PatientPhoto.rpt"));
    writeTemplate(QStringLiteral("Form.rpt"), QStringLiteral(R"(<report>
      <subreport name="PatientPhoto" file="patientphoto.RPT"/>
      <reportheader height="40">
        <text>Request form</text>
        <subreport name="PatientPhoto" x="100" y="5" width="30" height="35"/>
      </reportheader>
    </report>)"));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Form.rpt")));
    // This is a reference into the opened report, not a separate one: values set on it take effect
    // at the next render of the parent, and it must not be used once the parent is gone.
    Report &photo = report->OpenSubreport(QStringLiteral("patientphoto"));
    QCOMPARE(photo.Tables().size(), 1);
    QCOMPARE(photo.Tables().at(0).Location(), QStringLiteral("PATIENT_DATA.tbPatientPhoto"));

    photo.ParameterFields()[0].AddCurrentValue(QStringLiteral("456"));
    ReportDocument doc = report->render(c);
    const auto images = [](const ReportDocument &d) {
        QList<ReportOp> found;
        // Only the first page is searched, which is enough here because the photo stands in the
        // report header.
        for (const ReportOp &op : d.pages.at(0).ops) {
            if (op.kind == ReportOp::Image)
                found.append(op);
        }
        return found;
    };
    QCOMPARE(images(doc).size(), 1);
    const ReportOp image = images(doc).first();
    // Pixel (10, 20) is the middle of the 20 x 40 picture, well away from any edge.
    QCOMPARE(image.image.pixelColor(10, 20), QColor(Qt::red));
    // Kept in proportion inside the 30 x 35 mm place: 17.5 x 35 mm, centred.
    const double mm = ReportDocument::DotsPerMm;
    QCOMPARE(qRound(image.rect.width() / mm * 10), 175);
    QCOMPARE(qRound(image.rect.height() / mm * 10), 350);
    // The scale is the smaller of 30 / 20 and 35 / 40, which is 0.875 and gives 17.5 x 35 mm. The
    // free width of 12.5 mm is split in two, so after taking off 15 and the subreport's x of 100,
    // 6.25 mm remain. The factor of 100 keeps both decimals in the whole number compared.
    QCOMPARE(qRound((image.rect.left() / mm - 15 - 100) * 100), 625);

    // The new value replaces the earlier one, and the same report is rendered again. No photo is
    // stored for this number, so the page has to come out without an image rather than fail.
    photo.ParameterFields()[0].AddCurrentValue(QStringLiteral("999"));
    QVERIFY(images(report->render(c)).isEmpty());
}

// Follows each kind of parameter both ways: into the query as a bound value, and onto the page
// through {?Name}. The two can print differently, so both appear in the one detail line.
void TestReportEngine::valuesAreBoundByTheirType()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    writeTemplate(QStringLiteral("Values.rpt"),
        simpleTemplate(QStringLiteral("Values"),
            QStringLiteral("<parameter name=\"Day\" type=\"date\"/>"
                           "<parameter name=\"At\" type=\"datetime\"/>"
                           "<parameter name=\"N\" type=\"number\"/>"
                           "<parameter name=\"T\"/><parameter name=\"None\" type=\"date\"/>"),
            QStringLiteral("SELECT :Day AS D, :At AS A, :N + 1 AS N, :T AS T, "
                           "COALESCE(:None, 'null') AS X"),
            QStringLiteral("{D}|{A}|{N}|{T}|{X}|{?Day}|{?At}|{?N}|{?Day|yyyy/MM/dd}")));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("values.rpt")));
    QList<ReportParameter> &fields = report->ParameterFields();
    fields[0].AddCurrentValue(QStringLiteral("03/05/2024"));
    fields[1].AddCurrentValueAsDate(QStringLiteral("03/05/2024 2:30:00 PM"));
    fields[2].AddCurrentValue(QStringLiteral("12"));
    fields[3].AddCurrentValue(QStringLiteral("O'Brien; DROP TABLE x"));
    // A date given through AddCurrentValue keeps the text it came as, while AddCurrentValueAsDate
    // turns it into a date and time. This is why {?Day} prints as typed and {?At} prints as
    // 3/5/2024 2:30:00 PM below.
    QCOMPARE(fields[0].value(), QVariant(QStringLiteral("03/05/2024")));
    QCOMPARE(fields[1].value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    // N was given as the text "12" but comes back from :N + 1 as 13, so it was bound as a number.
    // The quote and semicolon in T pass through unchanged because the value is no part of the SQL
    // text. None was given no value and is bound as null, which COALESCE shows. The last field
    // reads 03/05 month first.
    QCOMPARE(report->render(c).pageText(0),
        QStringLiteral("03/05/2024|03/05/2024 02:30 PM|13|O'Brien; DROP TABLE x|null|03/05/2024|"
                       "3/5/2024 2:30:00 PM|12|2024/03/05"));
}

// A date read as the database stores it, written without a format (a group's heading, a log's
// times), prints as the program shows dates, on the page and in the PDF; a format of the
// template's own still decides, and text that only looks like a date stays as it is.
void TestReportEngine::storedDatesPrintAsTheProgramShowsDates()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // One time before noon and one after it check the AM and PM forms, and midnight checks that a
    // time of 00:00 is dropped from the date. Two rows on the first day and one on the second give
    // the counts 2 and 1 in the group footers.
    for (const char *at : { "2026-12-14 06:16:40", "2026-12-14 18:05:00", "2026-12-15 00:00:00" })
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RevenueID, TransDate, RefNum) "
                                 "VALUES ('XR', ?, ?)"),
            { QLatin1String(at), QStringLiteral("2026-12") });
    writeTemplate(QStringLiteral("Days.rpt"), QStringLiteral(R"(<report title="Days">
      <data>SELECT SUBSTR(TransDate, 1, 10) AS Day, TransDate, RefNum FROM RADIOLOGY.tbRadiologyRequests
            ORDER BY TransDate</data>
      <group field="Day">
        <header height="6"><text>{Day}</text></header>
        <footer height="6"><text>{count:TransDate} on {Day}</text></footer>
      </group>
      <detail height="6"><text>{TransDate}|{TransDate|yyyy-MM-dd HH:mm}|{RefNum}</text></detail>
    </report>)"));
    const ReportDocument doc = Report::open(ReportFiles::templatePath(QStringLiteral("Days.rpt")))->render(c);
    // In each row the same value is printed without a format and then with one: midnight gives
    // 12/15/2026 in the first case and keeps its 00:00 in the second. RefNum holds only a year and
    // month, so it stays 2026-12.
    const QString expected = QStringLiteral("12/14/2026\n"
                                            "12/14/2026 06:16 AM|2026-12-14 06:16|2026-12\n"
                                            "12/14/2026 06:05 PM|2026-12-14 18:05|2026-12\n"
                                            "2 on 12/14/2026\n"
                                            "12/15/2026\n"
                                            "12/15/2026|2026-12-15 00:00|2026-12\n"
                                            "1 on 12/15/2026");
    QCOMPARE(allText(doc), expected);
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("days.pdf"));
    doc.exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QVERIFY(read);
    // Poppler may leave spaces around its line breaks. Splitting on the break together with the
    // white space around it lets the lines compare exactly with the expected ones.
    QCOMPARE(read->page(0)->text(QRectF()).trimmed().split(QRegularExpression(QStringLiteral("\\s*\\n\\s*"))),
        expected.split(QLatin1Char('\n')));
}

// Checks that a value which does not fit its parameter's type is refused when it is set, long
// before a query could run with it. No database is needed for this.
void TestReportEngine::valuesOfTheWrongTypeAreRefused()
{
    ReportParameter date(ReportParameterDef { QStringLiteral("Day"), ReportParameterDef::Date });
    ReportParameter number(ReportParameterDef { QStringLiteral("N"), ReportParameterDef::Number });
    QVERIFY_THROWS_EXCEPTION(ConversionError, date.AddCurrentValue(QStringLiteral("13/45/2024")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, date.AddCurrentValueAsDate(QStringLiteral("yesterday")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, number.AddCurrentValue(QStringLiteral("12abc")));
    // A refused value must leave nothing behind, or the next render would use half-converted
    // input.
    QVERIFY(!date.hasValue() && !number.hasValue());
    // An empty text is no error for a date: it is accepted and bound as null.
    date.AddCurrentValue(QString());
    QCOMPARE(date.boundValue(), QVariant());
}

// Checks that a report reads its table from wherever the caller points it, and that a data source
// marked with keep stays where the template put it.
void TestReportEngine::tablesAreReadWhereTheyArePointed()
{
    TestDb db;
    const SqlConnection c = db.open();
    writeTemplate(QStringLiteral("Heading.rpt"), QStringLiteral(R"(<report>
      <data>SELECT Company FROM RADIOLOGY.tbHospitalInfo</data>
      <data name="doctors" keep="BUILD_FILE.tbCoDoctor">SELECT COUNT(*) AS n FROM BUILD_FILE.tbCoDoctor</data>
      <detail height="5"><text>{Company} / {doctors.n} doctors</text></detail>
    </report>)"));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Heading.rpt")));
    // Only the table of the main query is offered for repointing. The one named in keep is left
    // out, so code that repoints everything in Tables() does not move it.
    QCOMPARE(report->Tables().size(), 1);
    ReportTable &table = report->Tables()[0];
    QCOMPARE(table.Location(), QStringLiteral("RADIOLOGY.tbHospitalInfo"));
    // The institution record lives in PATIENT_DATA only.
    QVERIFY_THROWS_EXCEPTION(DbError, report->render(c));

    // A refused move must leave the location as it was, so the caller can still go on with the
    // report or try another schema.
    QVERIFY_THROWS_EXCEPTION(DbError, ModFunc::RepointReportTable(table, QStringLiteral("MASTER")));
    QCOMPARE(table.Location(), QStringLiteral("RADIOLOGY.tbHospitalInfo"));
    // The schema name is given in mixed case and stored in the database's own spelling. The table
    // belongs to the opened report, so the next render reads from the new place.
    ModFunc::RepointReportTable(table, QStringLiteral("Patient_data"));
    QCOMPARE(table.Location(), QStringLiteral("PATIENT_DATA.tbHospitalInfo"));
    const QString company
        = c.scalar(QStringLiteral("SELECT Company FROM PATIENT_DATA.tbHospitalInfo")).toString();
    const QString doctors = c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoDoctor")).toString();
    // Without this check an empty company name would make the comparison below pass while showing
    // nothing about the table that was read.
    QVERIFY(!company.isEmpty());
    QCOMPARE(report->render(c).pageText(0),
        company + QStringLiteral(" / ") + doctors + QStringLiteral(" doctors"));

    // A location without a schema has no part that could be exchanged, so it is refused rather
    // than given one.
    ReportTable bare(QStringLiteral("tbHospitalInfo"));
    QVERIFY_THROWS_EXCEPTION(DbError, ModFunc::RepointReportTable(bare, QStringLiteral("RADIOLOGY")));
}

// Checks the scope that keeps a connection read-only: nested, on its own, and inside a transaction
// the caller already has open.
void TestReportEngine::nothingIsWrittenWhileAReportReads()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert
        = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, 'A')");
    {
        const ReportSql::ReadOnlyScope outer(c);
        {
            const ReportSql::ReadOnlyScope inner(c);
        }
        // The inner scope has ended but the outer one has not, so writing must still be refused.
        // Ending a nested scope may not lift the protection of the one around it.
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, { QStringLiteral("R1") }));
    }
    // With both scopes gone the connection can write again. The count of 1 is R2 alone, so nothing
    // of the refused R1 was kept.
    c.execute(insert, { QStringLiteral("R2") });
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom")).toInt(), 1);

    // With the caller's transaction open, the report still cannot write, and what the caller
    // wrote before and after it stays.
    {
        Transaction t(c);
        c.execute(insert, { QStringLiteral("R3") });
        {
            const ReportSql::ReadOnlyScope scope(c);
            // The two rooms are R2, committed earlier, and R3, still uncommitted: a report sees
            // what its caller has written in the open transaction.
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom")).toInt(), 2);
            QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, { QStringLiteral("R4") }));
        }
        // On PostgreSQL a failed statement blocks its transaction until something is rolled back.
        // R5 can be stored only if the scope took back the failure of R4 by itself and left the
        // caller's work alone. R2, R3 and R5 make the final count of 3.
        c.execute(insert, { QStringLiteral("R5") });
        t.commit();
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom")).toInt(), 3);
    // Each level that was opened has to be closed again, including those in which a statement
    // failed. A leftover level would hold back later commits on this connection.
    QCOMPARE(c.transactionDepth(), 0);
}

// A report's query may not act on the session: a lock it could take would outlive the report.
void TestReportEngine::aReportLeavesTheSessionAsItWas()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    writeTemplate(QStringLiteral("Lock.rpt"),
        simpleTemplate(QStringLiteral("Lock"), QString(), QStringLiteral("SELECT pg_advisory_lock(1) AS x"),
            QStringLiteral("{x}")));
    // The query is refused when the template is opened, before there is a connection it could run
    // on. The lock is therefore not taken even for a moment.
    try {
        Report::open(ReportFiles::templatePath(QStringLiteral("Lock.rpt")));
        QFAIL("opened");
    } catch (const RadError &e) {
        QVERIFY2(e.description().contains(QLatin1String("pg_advisory_lock() is not allowed")),
            qPrintable(e.description()));
    }
    // Whatever the query does runs in a level of its own that is undone, even inside the
    // caller's transaction: a setting changed for the session does not stay.
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        return;
    const QString path = QStringLiteral("SELECT current_setting('search_path')");
    const QString before = c.scalar(path).toString();
    Transaction t(c);
    // The last argument, false, sets the value for the session rather than for the transaction.
    // PostgreSQL still takes such a change back when the level it was made in is rolled back, and
    // the check relies on that. The statement is a plain SELECT, so its form alone does not show
    // that it changes something.
    c.readOnly([&] { c.query(QStringLiteral("SELECT set_config('search_path', 'pg_catalog', false)")); });
    QCOMPARE(c.scalar(path).toString(), before);
    t.commit();
    // Checked again after the commit, since committing the caller's transaction must not bring the
    // undone setting back.
    QCOMPARE(c.scalar(path).toString(), before);
}

// Checks that the message names both the template and the missing field, so that whoever maintains
// the template can find the mistake from the text alone.
void TestReportEngine::aFieldTheDataLacksIsNamed()
{
    TestDb db(TestDb::Empty);
    writeTemplate(QStringLiteral("Wrong.rpt"),
        simpleTemplate(QStringLiteral("Wrong"), QString(), QStringLiteral("SELECT 1 AS One"),
            QStringLiteral("{One} {Two}")));
    // Opening stands outside the try block because it has to succeed: the missing field is
    // reported by render, which has the columns of the query to compare with.
    const auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Wrong.rpt")));
    try {
        report->render(db.open());
        QFAIL("rendered");
    } catch (const RadError &e) {
        QCOMPARE(e.description(), QStringLiteral("The data of Wrong.rpt has no field Two."));
    }
}

// Prints a shipped template with the filled test database, not an empty one, since the section
// names and the count of 7 come from its data. Adding or removing sections there changes the
// expected texts.
void TestReportEngine::theExampleTemplatePrints()
{
    TestDb db;
    const SqlConnection c = db.open();
    installShipped(QStringLiteral("SectionList.rpt"));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("sectionlist.RPT")));
    report->setHeading(0, QStringLiteral("General Hospital"));
    report->setHeading(1, QStringLiteral("1 Main Street"));
    report->ParameterFields()[0].AddCurrentValue(QStringLiteral("RAD01"));
    // The date is read month first and printed in the template's own format, so 03/05/2024 has to
    // appear as "March 5, 2024".
    report->ParameterFields()[1].AddCurrentValueAsDate(QStringLiteral("03/05/2024"));
    const ReportDocument doc = report->render(c);
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    for (const char *expected :
        { "General Hospital", "1 Main Street", "Sections of the Department", "As of March 5, 2024", "In use",
            "X-RAY", "tbXRResult", "7 section(s)", "Sections in all: 7", "Prepared by RAD01", "Page 1 of 1" })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

// A shared layout gives the bands; the including template its parameters, data and whatever it
// writes after the include. An empty period prints the no-data band instead of a bare page.
void TestReportEngine::sharedLayoutsAreIncluded()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addExam(c, QStringLiteral("AA"), QStringLiteral("A1"), 2);
    addExam(c, QStringLiteral("AA"), QStringLiteral("A2"), 3);
    writeTemplate(QStringLiteral("shapes/List.rpt"), QStringLiteral(R"(<report title="Shared">
      <page width="100" height="100" margins="10"/>
      <pageheader height="10"><text>{@Title} for {?Revenue}</text></pageheader>
      <detail height="10"><text>{Item} {Price|0.00}</text></detail>
      <nodata height="10"><text>no records for this period</text></nodata>
      <reportfooter height="10"><text>{count:Item} items</text></reportfooter>
    </report>)"));
    // The layout prints {Item}, {Price} and {?Revenue}, so a template that includes it has to
    // supply a parameter and columns of these names; the aliases in the query do that. The include
    // also has to come before the report footer for the footer to replace the layout's.
    writeTemplate(QStringLiteral("Prices.rpt"), QStringLiteral(R"(<report title="Prices">
      <parameters><parameter name="Revenue"/></parameters>
      <data>SELECT ItemID AS Item, RateA AS Price FROM RADIOLOGY.tbBillExamListing
            WHERE RevenueID = :Revenue ORDER BY ItemID</data>
      <include file="shapes/List.rpt"/>
      <reportfooter height="10"><text>{sum:Price|0.00} in all</text></reportfooter>
    </report>)"));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Prices.rpt")));
    report->ParameterFields()[0].AddCurrentValue(QStringLiteral("AA"));
    QString text = allText(report->render(c)).simplified();
    // The title is that of the including template, not "Shared", and its footer stands in place of
    // the layout's, so "2 items" does not appear. The sum is 2.00 + 3.00.
    QCOMPARE(text, QStringLiteral("Prices for AA A1 2.00 A2 3.00 5.00 in all"));

    report->ParameterFields()[0].AddCurrentValue(QStringLiteral("ZZ"));
    text = allText(report->render(c)).simplified();
    // No row matches ZZ, yet the page header and the report footer are still printed around the
    // no-data band, and a sum over no rows prints as 0.00 rather than as an empty text.
    QCOMPARE(text, QStringLiteral("Prices for ZZ no records for this period 0.00 in all"));

    writeTemplate(QStringLiteral("Broken.rpt"),
        QStringLiteral("<report>\n<include file=\"shapes/Missing.rpt\"/></report>"));
    try {
        Report::open(ReportFiles::templatePath(QStringLiteral("Broken.rpt")));
        QFAIL("opened");
    } catch (const RadError &e) {
        QCOMPARE(e.description(),
            QStringLiteral("Broken.rpt, Line 2: the included file shapes/Missing.rpt is missing."));
    }
}

// Supplies the start, the end and the expected minutes as text. With a number the last row could
// not tell an empty result from 0.
void TestReportEngine::minutesBetweenStoredTimes_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("minutes");
    QTest::newRow("same day") << "2026-03-10 08:30:00"
                              << "2026-03-10 10:05:00"
                              << "95";
    QTest::newRow("overnight") << "2026-03-10 18:15:00"
                               << "2026-03-11 09:15:00"
                               << "900";
    // The 29th of February counts as a full day: 1 hour before it, 24 on it and 1 after it make 26
    // hours, or 1560 minutes.
    QTest::newRow("over a leap day") << "2024-02-28 23:00:00"
                                     << "2024-03-01 01:00:00"
                                     << "1560";
    QTest::newRow("over new year") << "2025-12-31 23:59:00"
                                   << "2026-01-01 00:01:00"
                                   << "2";
    // A start without a time counts from midnight, so 24 hours and 30 minutes give 1470.
    QTest::newRow("a day without a time") << "2026-03-01"
                                          << "2026-03-02 00:30:00"
                                          << "1470";
    QTest::newRow("backwards") << "2026-03-02 00:00:00"
                               << "2026-03-01 23:00:00"
                               << "-60";
    // A request that has no end time yet has no duration: the result stays empty rather than
    // becoming 0 or an error.
    QTest::newRow("not yet done") << "2026-03-10 08:30:00"
                                  << ""
                                  << "";
}

// The turn-around reports count minutes the same way on both engines.
void TestReportEngine::minutesBetweenStoredTimes()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, minutes);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // An empty end time is stored as null, not as an empty text, so the last row checks what
    // MINUTES_BETWEEN makes of a null.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RevenueID, TransDate, VerifyDate) "
                             "VALUES ('XR', ?, ?)"),
        { from, to.isEmpty() ? QVariant() : QVariant(to) });
    writeTemplate(QStringLiteral("Minutes.rpt"),
        simpleTemplate(QStringLiteral("Minutes"), QString(),
            QStringLiteral("SELECT MINUTES_BETWEEN(q.TransDate, q.VerifyDate) AS Taken "
                           "FROM RADIOLOGY.tbRadiologyRequests q"),
            QStringLiteral("[{Taken}]")));
    const auto report = Report::open(ReportFiles::templatePath(QStringLiteral("Minutes.rpt")));
    // The brackets make an empty result visible: "[]" shows that the row was printed without a
    // value, whereas a page with no row would give an empty text. They also keep trimmed() from
    // hiding stray spaces around the number.
    QCOMPARE(allText(report->render(c)).trimmed(), QLatin1Char('[') + minutes + QLatin1Char(']'));
}

// Painting text needs fonts, and with them a GUI application object, which QTEST_MAIN creates and
// QTEST_GUILESS_MAIN would not. The include after it brings in the code moc generates for the
// Q_OBJECT class, which is needed here because the class is declared in a .cpp file.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
