/*
 * Checks how typed film counts turn into whole numbers, and which grid a window, site and section
 * get. The reading rules are tested on plain text first, then through a FilmCountGrid, which takes
 * its rows and its rule from the FilmGridLayout applied to it. The last test moves the grid's
 * entry box about by calling its handlers directly. A layout has to be applied before cells are
 * set or read, since it is what gives the grid its rows.
 */
#include "FilmCountGrid.h"
#include "FilmCounts.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

class TestFilmCounts : public QObject
{
    Q_OBJECT

private slots:
    void readingRule_data();
    void readingRule();
    void layouts_data();
    void layouts();
    void editorMovesWithinItsColumn();
};

// In these rows the two readings part only where something follows the number: the standard one
// keeps the leading number, the item cell one gives 0, even for a single trailing blank.
void TestFilmCounts::readingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("itemCell");
    QTest::newRow("empty") << "" << 0 << 0;
    // Both halves are needed: cutting off the fraction would also give 2 here, and rounding halves
    // up would also give 4 for 3.5. Only rounding to even passes both.
    QTest::newRow("2.5 to even") << "2.5" << 2 << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4 << 4;
    QTest::newRow("leading blank") << " 2" << 2 << 2;
    QTest::newRow("number then text") << "3 films" << 3 << 0;
    QTest::newRow("trailing blank") << "3 " << 3 << 0;
    QTest::newRow("no number") << "x" << 0 << 0;
    // A negative count is neither refused nor raised to 0.
    QTest::newRow("negative half") << "-1.5" << -2 << -2;
    // The value stops at the largest signed 16-bit number. Wrapping round instead would turn 99999
    // into -31073.
    QTest::newRow("beyond 16 bits") << "99999" << 32767 << 32767;
}

void TestFilmCounts::readingRule()
{
    QFETCH(QString, text);
    // QTEST fetches the expected value by the type of the actual one, so the cast to int has to
    // match the column's type.
    QTEST(int(FilmCounts::read(text)), "standard");
    QTEST(int(FilmCounts::readItemCell(text)), "itemCell");
}

void TestFilmCounts::layouts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastCode");
    QTest::addColumn<QString>("lastSize");

    const QStringList used { "Film Code", "Film Size", "Films Used" };
    QTest::newRow("used, any site") << "used"
                                    << "XEV"
                                    << "CTSCAN" << used << 8 << "8"
                                    << "SCF";
    QTest::newRow("used, other sizes") << "used"
                                       << "ZIRBEK"
                                       << "XRAY" << used << 8 << "8"
                                       << "12x12";
    QTest::newRow("used, item X-ray")
        << "used"
        << "BQA"
        << "XRAY" << QStringList { "ItemID", "Film Sizes", "Film Used" } << 5 << "1174"
        << "(14X17)";
    QTest::newRow("used, item CT") << "used"
                                   << "BQA"
                                   << "CTSCAN" << QStringList { "ItemID", "Film Used", "Quantity" } << 1
                                   << "1170"
                                   << "KODAK DRYFILM";
    // No headers and no rows: for this site and section the window has no films grid at all.
    QTest::newRow("used, item site elsewhere") << "used"
                                               << "BQA"
                                               << "ULTRA" << QStringList() << 0 << ""
                                               << "";
    QTest::newRow("wasted") << "wasted"
                            << ""
                            << "XRAY" << QStringList { "Film Code", "Film Size", "Wasted" } << 8 << "8"
                            << "SCF";
    // filmsWasted is given the site alone, so the section of this row has no effect: BQA gets the
    // five item rows its used grid has for X-ray, not the single CT row.
    QTest::newRow("wasted, item site in CT")
        << "wasted"
        << "BQA"
        << "CTSCAN" << QStringList { "ItemID", "Film Sizes", "Film Used" } << 5 << "1174"
        << "(14X17)";
    // BQA has item rows in the other two windows but coded films here. The last two of the four
    // columns carry no caption.
    QTest::newRow("examination, X-ray")
        << "exam"
        << "BQA"
        << "XRAY" << QStringList { "Film Code", "Film Size", "", "" } << 8 << "8"
        << "SCF";
    QTest::newRow("examination, CT") << "exam"
                                     << "ZIRBEK"
                                     << "CTSCAN" << QStringList { "Film Code", "Film Used", "", "" } << 1
                                     << "1"
                                     << "KODAK DRYFILM";
    QTest::newRow("examination, ultrasound") << "exam"
                                             << ""
                                             << "ULTRA" << QStringList() << 0 << ""
                                             << "";
}

void TestFilmCounts::layouts()
{
    QFETCH(QString, window);
    QFETCH(QString, site);
    QFETCH(QString, section);
    QFETCH(int, rows);
    const FilmGridLayout layout = window == QLatin1String("used") ? FilmGridLayout::filmsUsed(site, section)
        : window == QLatin1String("wasted")                       ? FilmGridLayout::filmsWasted(site)
                                            : FilmGridLayout::perExamination(site, section);
    QTEST(layout.headers, "headers");
    QCOMPARE(layout.rows(), rows);
    // The headers and the row count are already compared; last() below may not be called on an
    // empty list.
    if (rows == 0)
        return;
    QTEST(layout.codes.last(), "lastCode");
    QTEST(layout.sizes.last(), "lastSize");
    // The grid shows the layout and reads its counts by the layout's rule, slots past its rows 0.
    FilmCountGrid grid;
    grid.applyLayout(layout);
    QCOMPARE(grid.grdTable()->rowCount(), rows);
    // cell() counts rows from 1 and columns from 0, so row number `rows` is the last one and
    // column 1 its film size.
    QCOMPARE(grid.cell(rows, 1), layout.sizes.last());
    // The trailing blank tells the rules apart: "2 " reads as 2 by the standard rule and as 0 by
    // the item cell rule.
    grid.setCell(1, 2, QStringLiteral("2 "));
    const FilmCounts::Counts counts = grid.counts(2);
    // The list has Slots entries however few rows the layout has; entry 0 belongs to grid row 1.
    QCOMPARE(counts.size(), FilmCounts::Slots);
    QCOMPARE(int(counts.at(0)), layout.rule == FilmGridLayout::Rule::ItemCell ? 0 : 2);
}

void TestFilmCounts::editorMovesWithinItsColumn()
{
    FilmCountGrid grid;
    grid.applyLayout(FilmGridLayout::perExamination(QString(), QStringLiteral("XRAY")));
    QTableWidget *t = grid.grdTable();
    t->setCurrentCell(0, 3);
    QCOMPARE(grid.txtEntry()->geometry(), t->visualItemRect(t->item(0, 3)));
    // A column before it widening to its values moves the editor with its cell.
    t->setColumnWidth(1, t->columnWidth(1) + 120);
    // Retried while events run, as the editor may follow the widened column a little after the
    // call.
    QTRY_COMPARE(grid.txtEntry()->geometry(), t->visualItemRect(t->item(0, 3)));
    // Typing goes into the cell at once; any text is taken.
    grid.txtEntry()->setText(QStringLiteral("1"));
    // The box holds "1" while the handler is told "4x": the cell must take the handler's text.
    grid.txtEntry_Change(QStringLiteral("4x"));
    QCOMPARE(grid.cell(1, 3), QStringLiteral("4x"));
    // At the top row Up is still taken, but the selection stays; Return then goes one row down in
    // the same column.
    QVERIFY(grid.txtEntry_KeyDown(Qt::Key_Up));
    QCOMPARE(t->currentRow(), 0);
    QVERIFY(grid.txtEntry_KeyDown(Qt::Key_Return));
    QCOMPARE(t->currentRow(), 1);
    QCOMPARE(t->currentColumn(), 3);
    t->setCurrentCell(7, 3);
    // Row 7 is the last of the eight, so Down is taken and moves nothing, as Up does at the top.
    QVERIFY(grid.txtEntry_KeyDown(Qt::Key_Down));
    QCOMPARE(t->currentRow(), 7);
    QVERIFY(!grid.txtEntry_KeyDown(Qt::Key_A));
    // The fixed columns take no editor.
    grid.grdTable_LeaveCell();
    t->setCurrentCell(2, 1);
    // The grid is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the editor itself was hidden.
    QVERIFY(grid.txtEntry()->isHidden());
}

QTEST_MAIN(TestFilmCounts)
#include "tst_filmcounts.moc"
