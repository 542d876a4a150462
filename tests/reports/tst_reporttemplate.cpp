/*
 * Runs the SQL checks in ReportSql and the XML reader in ReportTemplate on literal input, and
 * compares results and error texts exactly. Three of the tests are table-driven: a _data slot
 * fills rows and the slot of the same name runs once for each row. The SQL checks work on text
 * alone, so no database is opened. Refusals arrive as exceptions, which the tests turn into a
 * flag, an empty string or a message to compare. The test slots share no state, so they can run in
 * any order.
 */
#include "RadError.h"
#include "ReportSql.h"
#include "ReportTemplate.h"

#include <QtTest>

// Reading templates: what a report may run, how its tables are re-pointed, and the mistakes a
// template author is told about.
class TestReportTemplate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by the _data suffix; if only one of the two is renamed,
    // QFETCH finds no data and the test fails.
    void onlyReadingStatementsRun_data();
    void onlyReadingStatementsRun();
    void tablesAreFoundOutsideTextsAndComments();
    void preparingRepointsTablesAndBindsValues();
    void locationsAreChecked_data();
    void locationsAreChecked();
    void mistakesNameTheirLine_data();
    void mistakesNameTheirLine();
    void aCompleteTemplateIsRead();
};

void TestReportTemplate::onlyReadingStatementsRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("select") << "SELECT * FROM RADIOLOGY.tbXRResult WHERE RequestNum = :Request" << true;
    // One closing semicolon is accepted because nothing follows it; the row with DELETE after the
    // semicolon is refused.
    QTest::newRow("lower case, trailing semicolon") << "select 1;" << true;
    QTest::newRow("with") << "WITH t AS (SELECT 1 AS a) SELECT a FROM t" << true;
    // The newline ends the -- comment, so FROM is again part of the statement, while DELETE,
    // INSERT, UPDATE and DROP stand only in the text or the comments.
    QTest::newRow("refused words inside texts and comments")
        << "SELECT 'DELETE; INSERT' AS a /* UPDATE */ -- DROP\n FROM RADIOLOGY.tbX" << true;
    QTest::newRow("replace() is a function") << "SELECT replace(Name, 'a', 'b') FROM RADIOLOGY.tbX" << true;
    QTest::newRow("delete") << "DELETE FROM RADIOLOGY.tbXRResult" << false;
    QTest::newRow("a second statement") << "SELECT 1; DELETE FROM RADIOLOGY.tbXRResult" << false;
    // Starting with SELECT is not enough: this form creates and fills a table.
    QTest::newRow("select into a new table") << "SELECT * INTO RADIOLOGY.tbCopy FROM RADIOLOGY.tbX" << false;
    QTest::newRow("update in a sub-query")
        << "SELECT * FROM (UPDATE RADIOLOGY.tbX SET a = 1 RETURNING a) t" << false;
    // Nothing is changed here, but the rows read would stay locked against other writers until the
    // transaction ends.
    QTest::newRow("row locks") << "SELECT * FROM RADIOLOGY.tbX FOR UPDATE" << false;
    QTest::newRow("pragma") << "PRAGMA query_only = 0" << false;
    QTest::newRow("attach") << "SELECT 1; ATTACH DATABASE 'x' AS y" << false;
    QTest::newRow("comment first, then insert")
        << "/* report */ INSERT INTO RADIOLOGY.tbX VALUES (1)" << false;
    // Values must be named: prepare() writes its own ? for each name, and a ? from the template
    // would have no entry in the list of binds.
    QTest::newRow("positional values") << "SELECT * FROM RADIOLOGY.tbX WHERE a = ?" << false;
    // Once the comment is skipped no statement is left, and that counts as refused.
    QTest::newRow("empty") << "  -- nothing\n" << false;
    // From here on the statements are plain SELECTs that act through a function they call, so
    // looking at statement keywords alone would let them pass.
    QTest::newRow("session lock") << "SELECT pg_advisory_lock(1) AS locked" << false;
    // The schema prefix and the space before the parenthesis must not hide the call.
    QTest::newRow("qualified system function")
        << "SELECT pg_catalog.pg_terminate_backend (1) FROM RADIOLOGY.tbX" << false;
    QTest::newRow("function by a quoted name") << "SELECT \"pg_advisory_lock\"(1)" << false;
    // With false as its third argument, set_config keeps the value for the session instead of the
    // current transaction.
    QTest::newRow("setting that outlives the report")
        << "SELECT set_config('search_path', 'x', false)" << false;
    QTest::newRow("sequence") << "SELECT nextval('RADIOLOGY.seq')" << false;
    // The SQL to run sits inside a quoted text, which the keyword check skips, so the function
    // itself has to be refused.
    QTest::newRow("SQL text run by a function") << "SELECT query_to_xml('SELECT 1', true, true, '')" << false;
    QTest::newRow("extension") << "SELECT load_extension('x')" << false;
    // The names begin like system functions but no parenthesis follows, so they are columns and
    // must stay usable.
    QTest::newRow("column with such a name") << "SELECT lo_limit, pg_x FROM RADIOLOGY.tbX" << true;
    QTest::newRow("function name in a comment") << "SELECT 1 /* pg_advisory_lock(1) */" << true;
}

void TestReportTemplate::onlyReadingStatementsRun()
{
    QFETCH(QString, sql);
    QFETCH(bool, allowed);
    bool refused = false;
    try {
        ReportSql::checkReadOnly(sql);
    } catch (const RadError &e) {
        // Set before the message is checked. An accepted statement makes checkReadOnly() return
        // without throwing, which leaves the flag false.
        refused = true;
        QVERIFY(e.description().startsWith(QLatin1String("A report may only read: ")));
    }
    QCOMPARE(!refused, allowed);
}

void TestReportTemplate::tablesAreFoundOutsideTextsAndComments()
{
    const QString sql = QStringLiteral(
        "SELECT r.RequestNum, RADIOLOGY.tbXRResult.HospNum, 'PATIENT_DATA.tbFake' AS t, m.LastName "
        "FROM radiology.tbXRResult r -- BILLING.tbInComment\n"
        "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
        "JOIN RADIOLOGY.tbxrresult again ON again.RequestNum = r.RequestNum");
    // Three spellings of the result table give one entry, because references are compared without
    // regard to case. The list follows first appearance, and the first mention is the qualified
    // column in the select list. The aliases r and m are not taken for databases.
    QCOMPARE(
        ReportSql::tableReferences(sql), (QStringList { "RADIOLOGY.tbXRResult", "PATIENT_DATA.tbMaster" }));
}

void TestReportTemplate::preparingRepointsTablesAndBindsValues()
{
    const QString sql = QStringLiteral(
        "SELECT RADIOLOGY.tbX.Name, ':NotAValue' AS t, CAST(a AS TEXT)::text FROM RADIOLOGY.tbX "
        "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = :Hosp WHERE d >= :FromDate AND d < :ToDate OR h = "
        ":Hosp");
    // The replacement is deliberately given with a lower-case database: the expected SQL has
    // BILLING.tbX, so prepare() must normalise what the callback returns. References handed back
    // unchanged stay as they were.
    const ReportSql::Prepared p = ReportSql::prepare(sql, [](const QString &ref) {
        return ref.startsWith(QLatin1String("RADIOLOGY")) ? QStringLiteral("billing.tbX") : ref;
    });
    // The colon inside the quoted text and the double colon of the ::text cast are left alone;
    // only real names become ?.
    QCOMPARE(p.sql,
        QStringLiteral("SELECT BILLING.tbX.Name, ':NotAValue' AS t, CAST(a AS TEXT)::text FROM BILLING.tbX "
                       "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = ? WHERE d >= ? AND d < ? OR h = ?"));
    // Marks are positional, so a name used twice is listed twice. Hosp comes first from the join
    // and again from the end of the WHERE clause; merging them would leave four marks with three
    // values.
    QCOMPARE(p.binds, (QStringList { "Hosp", "FromDate", "ToDate", "Hosp" }));
}

void TestReportTemplate::locationsAreChecked_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("checked");
    // Only the database part is put into capitals; the table keeps its spelling, and so does an
    // owner between the two.
    QTest::newRow("database spelled in any case") << "patient_data.tbMaster"
                                                  << "PATIENT_DATA.tbMaster";
    QTest::newRow("with an owner") << "Billing.dbo.tbCashAssessment"
                                   << "BILLING.dbo.tbCashAssessment";
    QTest::newRow("no database of the hospital") << "MASTER.tbUsers"
                                                 << "";
    QTest::newRow("no point") << "tbMaster"
                              << "";
    QTest::newRow("statement smuggled in") << "RADIOLOGY.tbX; DROP TABLE RADIOLOGY.tbX"
                                           << "";
    QTest::newRow("quoted name") << "RADIOLOGY.\"tbX\""
                                 << "";
}

void TestReportTemplate::locationsAreChecked()
{
    QFETCH(QString, location);
    QFETCH(QString, checked);
    QString result;
    try {
        result = ReportSql::checkedLocation(location);
    } catch (const DbError &) {
        // An empty result stands for a refused location, matching the empty expected column in the
        // rows.
        result.clear();
    }
    QCOMPARE(result, checked);
}

void TestReportTemplate::mistakesNameTheirLine_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a report") << "<form/>"
                                  << "Line 1: the file does not start with <report>.";
    QTest::newRow("unknown element") << "<report>\n<detial/></report>"
                                     << "Line 2: <detial> is not expected here.";
    QTest::newRow("unknown attribute") << "<report>\n<detail hieght=\"5\"/></report>"
                                       << "Line 2: <detail> has no attribute 'hieght'.";
    QTest::newRow("a value that is no parameter")
        << "<report>\n<data>SELECT * FROM RADIOLOGY.tbX WHERE a = :Missing</data>\n</report>"
        << "Line 3: the data uses :Missing, which is no parameter of the report.";
    QTest::newRow("a statement that writes")
        << "<report>\n<data>\nDELETE FROM RADIOLOGY.tbX</data></report>"
        << "Line 2: A report may only read: the statement must be a SELECT.";
    QTest::newRow("two items that grow")
        << "<report><detail>\n<richtext field=\"a\"/><text grow=\"true\">{b}</text>\n</detail></report>"
        << "Line 3: a band holds at most one item that grows.";
    QTest::newRow("a sub-report that is not declared")
        << "<report><detail><subreport name=\"PatientPhoto\"/></detail>\n</report>"
        << "Line 2: no sub-report is declared as PatientPhoto.";
    QTest::newRow("a parameter type") << "<report><parameters>\n<parameter name=\"a\" type=\"money\"/>"
                                         "</parameters></report>"
                                      << "Line 2: a parameter's type is text, number, date or datetime.";
    QTest::newRow("a sub-report file that is missing")
        << "<report>\n<subreport name=\"s\" file=\"none.rpt\"/></report>"
        << "Line 2: the sub-report file none.rpt is missing.";
}

void TestReportTemplate::mistakesNameTheirLine()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    try {
        // The loader returns an empty text for whatever file is asked, which is how the last row
        // gets its missing sub-report file.
        ReportTemplate::parse(xml.toUtf8(), QString(), [](const QString &) { return QString(); });
        // Reached only if parse() did not throw; without it, a template accepted by mistake would
        // pass the test.
        QFAIL("the template was accepted");
    } catch (const RadError &e) {
        QCOMPARE(e.description(), message);
    }
}

void TestReportTemplate::aCompleteTemplateIsRead()
{
    const QByteArray xml = R"(<report title="Census">
      <page size="letter" orientation="landscape" margins="10 12 14 16"/>
      <font family="Courier" size="8"/>
      <parameters><parameter name="FromDate" type="date"/><parameter name="N" type="number"/></parameters>
      <data>SELECT a FROM RADIOLOGY.tbX WHERE d = :FromDate</data>
      <data name="totals" keep="PATIENT_DATA.tbMaster">SELECT COUNT(*) AS n FROM PATIENT_DATA.tbMaster</data>
      <group field="a" newpage="true"><header height="5"/><footer height="6"/></group>
      <detail height="4"><text x="5" width="20" align="right" bold="true">{a}</text></detail>
      <subreport name="Items"><detail height="3"><text>{x}</text></detail></subreport>
      <pagefooter><subreport name="items" y="1"/></pagefooter>
    </report>)";
    const auto def = ReportTemplate::parse(xml, QStringLiteral("/reports"), {});
    QCOMPARE(def->title, QStringLiteral("Census"));
    // Letter is 215.9 by 279.4 mm; landscape swaps the sides, and toSize() rounds them to 279 by
    // 216.
    QCOMPARE(def->pageSizeMm().toSize(), QSize(279, 216));
    // The attribute lists top, right, bottom, left, whereas QMarginsF takes left, top, right,
    // bottom. So "10 12 14 16" becomes 16, 10, 12, 14.
    QCOMPARE(def->margins, QMarginsF(16, 10, 12, 14));
    // The left margin of 16 and the right margin of 12 together take 28 mm from the page width.
    QCOMPARE(def->bodyWidth(), 279.4 - 28);
    QCOMPARE(def->parameters.size(), 2);
    QCOMPARE(def->parameters.at(0).type, ReportParameterDef::Date);
    QCOMPARE(def->parameters.at(1).type, ReportParameterDef::Number);
    QVERIFY(def->data.at(0).name.isEmpty());
    QCOMPARE(def->data.at(1).keep, QStringList { "PATIENT_DATA.tbMaster" });
    QCOMPARE(def->groups.size(), 1);
    QVERIFY(def->groups.at(0).newPage);
    const ReportItem &text = def->detail.items.at(0);
    // A missing y becomes 0, and a missing height becomes -1 together with autoHeight.
    QCOMPARE(text.rect, QRectF(5, 0, 20, -1));
    QVERIFY(text.autoHeight);
    QCOMPARE(text.align, int(Qt::AlignRight | Qt::AlignTop));
    // The item sets only bold; the family comes from the report's font element.
    QCOMPARE(text.font.family, QStringLiteral("Courier"));
    QVERIFY(text.font.bold);
    // The sub-report is declared as Items and found under other capitals, as the page footer's
    // reference to items also needs.
    QVERIFY(def->subreport(QStringLiteral("ITEMS")));
    // The sub-report has no font element of its own, so the size 8 is taken over from the
    // enclosing report.
    QCOMPARE(def->subreport(QStringLiteral("items"))->definition->font.size, 8.0);
}

QTEST_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
