/*
 * Tests the film picker by typing real key strokes into its grid and reading the "Films" text that
 * the modal show hands back. Before each test or data row, init() builds a new database with
 * exactly three films for the department, so row numbers and expected texts are fixed.
 * openPicker() installs a responder, runs the test's action on the window and returns the outcome,
 * which is checked after the window is done.
 */
#include "WindowFixture.h"

#include "FilmsWindows.h"
#include "ReadableValues.h"
#include "frmFilmType.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace WindowFixture;

// The film picker: counts typed per film, handed back as one text.
class TestFilmType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFilmsWindows(); }
    void init();
    void cleanup();
    void handsBackTheCountedFilms_data();
    void handsBackTheCountedFilms();
    void closeHandsBackNothingAndEachOpeningStartsAtZero();
    void aFailingListIsAMessage();
    void aLongDescriptionWidensTheWindowNotCutsTheCountHeading_data();
    void aLongDescriptionWidensTheWindowNotCutsTheCountHeading();

private:
    // Opens the picker and runs `act` while it is shown; the outcome of the modal show.
    static Windows::Outcome openPicker(const std::function<void(frmFilmType &)> &act);
    std::unique_ptr<TestDb> m_db;
};

// Runs before each data row as well as each plain test, so changes such as the renamed table in
// aFailingListIsAMessage() do not reach the next one.
void TestFilmType::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("TECH01")));
    const SqlConnection &c = m_db->connection();
    // Removes the films the department already has, so that the three added below are the whole
    // list and sit at rows 0, 1 and 2.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbBuildFilms WHERE GType = ?"), { G().gSectionGType });
    // Each entry is split at the bar: "1|8X10" gives code "1" and description "8X10".
    for (const char *film : { "1|8X10", "2|10X12", "3|14X17" })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, revenue) "
                           "VALUES (?, ?, ?, '1', 'XR')"),
            { G().gSectionGType, QString::fromLatin1(film).section(QLatin1Char('|'), 0, 0),
                QString::fromLatin1(film).section(QLatin1Char('|'), 1) });
}

void TestFilmType::cleanup()
{
    // The installed responder refers to openPicker()'s own parameter, which has ended by now, so
    // it is taken out before the database goes.
    Ui::setModalResponder({});
    m_db.reset();
}

// The cast result is used without a check, so the film picker must be the only dialog that reaches
// the responder while it is installed.
Windows::Outcome TestFilmType::openPicker(const std::function<void(frmFilmType &)> &act)
{
    Ui::setModalResponder([&](QDialog *d) {
        act(*qobject_cast<frmFilmType *>(d));
        return d->result();
    });
    return Windows::showModal(QStringLiteral("frmFilmType"));
}

void TestFilmType::handsBackTheCountedFilms_data()
{
    // Each key is "row,column,key"; OK is clicked after the keys unless the last is Enter.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("films");
    // Row 0 with 2 gives "(2)8X10" and row 1 with 1 gives "(1)10X12", joined by a semicolon.
    QTest::newRow("two films counted") << QStringList { "0,3,2", "1,3,1" } << "(2)8X10;(1)10X12";
    // Row 2 is typed first, yet row 0 comes first in the text.
    QTest::newRow("list order, not typing order") << QStringList { "2,3,4", "0,3,9" } << "(9)8X10;(4)14X17";
    QTest::newRow("nothing counted") << QStringList() << "";
    // A second digit replaces the first: 1 and then 5 gives 5, not 15.
    QTest::newRow("a count is one digit") << QStringList { "1,3,1", "1,3,5" } << "(5)10X12";
    QTest::newRow("a count back to 0 is left out") << QStringList { "0,3,3", "0,3,0", "2,3,1" } << "(1)14X17";
    // The count column is 3; digits typed in columns 2 and 1 leave the counts at 0.
    QTest::newRow("digits count only in the count column") << QStringList { "0,2,7", "1,1,3" } << "";
    QTest::newRow("letters are no count") << QStringList { "0,3,A" } << "";
    // Enter is pressed in row 0, column 1, so it need not be in the count column to run OK.
    QTest::newRow("Enter runs OK") << QStringList { "2,3,6", "0,1,Enter" } << "(6)14X17";
}

void TestFilmType::handsBackTheCountedFilms()
{
    QFETCH(QStringList, keys);
    // A QCOMPARE that fails inside this lambda leaves only the lambda: the failure is recorded,
    // and the checks after openPicker() still run.
    const Windows::Outcome outcome = openPicker([&](frmFilmType &w) {
        QCOMPARE(w.grdFilms()->rowCount(), 3);
        for (const QString &typed : keys) {
            const QStringList part = typed.split(QLatin1Char(','));
            w.grdFilms()->setCurrentCell(part.at(0).toInt(), part.at(1).toInt());
            if (part.at(2) == QLatin1String("Enter"))
                QTest::keyClick(w.grdFilms(), Qt::Key_Return);
            else
                QTest::keyClicks(w.grdFilms(), part.at(2));
        }
        // OK is not clicked after a closing Enter, so the Accepted result below shows that the key
        // itself ran it.
        if (keys.isEmpty() || !keys.last().endsWith(QLatin1String("Enter")))
            child<QPushButton>(w, QStringLiteral("cmdOk"))->click();
    });
    QVERIFY(outcome.shown);
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QTEST(outcome.value(QStringLiteral("Films")).toString(), "films");
}

void TestFilmType::closeHandsBackNothingAndEachOpeningStartsAtZero()
{
    // A 4 is typed before Close, so the empty text shows that the count was dropped, not that
    // there was none.
    const Windows::Outcome closed = openPicker([](frmFilmType &w) {
        w.grdFilms()->setCurrentCell(0, frmFilmType::CountColumn);
        QTest::keyClicks(w.grdFilms(), QStringLiteral("4"));
        child<QPushButton>(w, QStringLiteral("cmdClose"))->click();
    });
    QCOMPARE(closed.value(QStringLiteral("Films")).toString(), QString());
    const Windows::Outcome again = openPicker([](frmFilmType &w) {
        for (int row = 0; row < w.grdFilms()->rowCount(); ++row)
            QCOMPARE(w.grdFilms()->item(row, frmFilmType::CountColumn)->text(), QStringLiteral("0"));
        child<QPushButton>(w, QStringLiteral("cmdOk"))->click();
    });
    QCOMPARE(again.value(QStringLiteral("Films")).toString(), QString());
    // Covers both openings: closing over a typed count asks no question here, unlike the
    // films-used and films-wasted windows.
    QVERIFY(m_db->messages().isEmpty());
}

void TestFilmType::aFailingListIsAMessage()
{
    // Renaming the table makes the query for the list fail. The picker must still open with an
    // empty grid, tell the failure in one critical message and let OK hand back an empty text.
    m_db->connection().execute(QStringLiteral("ALTER TABLE RADIOLOGY.tbBuildFilms RENAME TO tbAside"));
    const Windows::Outcome outcome = openPicker([](frmFilmType &w) {
        QCOMPARE(w.grdFilms()->rowCount(), 0);
        child<QPushButton>(w, QStringLiteral("cmdOk"))->click();
    });
    QVERIFY(outcome.shown);
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().first().icon(), int(Ui::Critical));
    QCOMPARE(outcome.value(QStringLiteral("Films")).toString(), QString());
}

void TestFilmType::aLongDescriptionWidensTheWindowNotCutsTheCountHeading_data()
{
    QTest::addColumn<int>("points");
    // 0 leaves the application font as it is; another value is set as its point size.
    QTest::newRow("offscreen font") << 0;
    QTest::newRow("12-point desktop font") << 12;
}

// A description widened to show whole leaves the No. of Films heading whole and in sight: the
// window grows instead, at any desktop font.
void TestFilmType::aLongDescriptionWidensTheWindowNotCutsTheCountHeading()
{
    QFETCH(int, points);
    const QString description = QStringLiteral("14X17 DRY LASER FILM, BLUE BASE");
    m_db->connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBuildFilms SET Description = ? WHERE Code = '3'"),
        { description });
    const QFont was = QApplication::font();
    // The font belongs to the whole application. The guard puts it back on each way out, including
    // the early return of a failed QVERIFY.
    const auto restore = qScopeGuard([&] { QApplication::setFont(was); });
    if (points > 0) {
        QFont large = was;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    // Called after the font is chosen and before the picker opens, so the widths are worked out
    // for the font under test.
    Ui::keepValuesReadable();
    const Windows::Outcome outcome = openPicker([&](frmFilmType &w) {
        QTableWidget *grid = w.grdFilms();
        // Shown for real because column widths and the viewport are measured on a laid-out window.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The QTRY checks poll while events are processed, since the widening may take place in a
        // later pass of the event loop.
        QTRY_VERIFY(grid->columnWidth(2) >= grid->fontMetrics().horizontalAdvance(description));
        // sectionSizeHint() is the width the heading needs to show whole, so a narrower column
        // would cut it.
        QTRY_VERIFY(grid->columnWidth(frmFilmType::CountColumn)
            >= grid->horizontalHeader()->sectionSizeHint(frmFilmType::CountColumn));
        // Every column in sight, none behind a sideways scroll.
        QTRY_VERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
        child<QPushButton>(w, QStringLiteral("cmdOk"))->click();
    });
    QVERIFY(outcome.shown);
}

QTEST_MAIN(TestFilmType)
#include "tst_filmtype.moc"
