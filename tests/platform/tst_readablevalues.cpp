#include "ReadableValues.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

class TestReadableValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Ui::keepValuesReadable(); }
    void wholeValues_data();
    void wholeValues();
    void readOnlyBoxShowsStart();
    void columnWidensToItsValues();
    void windowWidenedByItsListStaysOnScreen();
    void listKeepsItsRowsUnderItsHeadings();
    void stretchedLastColumnSettles();
};

void TestReadableValues::wholeValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");

    QTest::newRow("registration number") << QStringLiteral("O24-0011B") << true;
    QTest::newRow("slip number") << QStringLiteral("DC0000123") << true;
    QTest::newRow("date") << QStringLiteral("11/21/1990") << true;
    QTest::newRow("date and time") << QStringLiteral("6/1/2024 8:30:00 AM") << true;
    QTest::newRow("stored date") << QStringLiteral("2015-05-30 00:00:00") << true;
    QTest::newRow("amount") << QStringLiteral("1,250.00") << true;
    QTest::newRow("name") << QStringLiteral("DELA CRUZ, JUAN") << false;
    QTest::newRow("remark") << QStringLiteral("Patient cleared by billing") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestReadableValues::wholeValues()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QCOMPARE(Ui::isWholeValue(text), whole);
}

// A value filled in before or after the window shows reads from its start in a box the user
// cannot type in; a box the user types in keeps the cursor where typing left it.
void TestReadableValues::readOnlyBoxShowsStart()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    readOnly->setFixedWidth(60);
    auto *editable = new QLineEdit;
    editable->setFixedWidth(60);
    layout->addWidget(readOnly);
    layout->addWidget(editable);
    const QString longValue = QStringLiteral("Purok 3, Barangay San Isidro, Town of Somewhere");
    readOnly->setText(longValue);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(readOnly->cursorPosition(), 0);

    readOnly->setText(longValue + QStringLiteral(" again"));
    QCOMPARE(readOnly->cursorPosition(), 0);
    editable->setText(longValue);
    QCOMPARE(editable->cursorPosition(), longValue.size());
}

// A list column too narrow for its values is widened to show each on one line once the rows are
// in, also when the list is filled again and when the list wraps its text (a wrapping list
// measures a cell at the column's width): codes, dates and names; a long free text keeps its width.
void TestReadableValues::columnWidensToItsValues()
{
    QTableWidget grid(0, 4);
    grid.setHorizontalHeaderLabels(
        { QStringLiteral("No."), QStringLiteral("Date"), QStringLiteral("Name"), QStringLiteral("Remarks") });
    for (int c = 0; c < 4; ++c)
        grid.setColumnWidth(c, 40);
    grid.setWordWrap(true);
    grid.resize(900, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const auto fill = [&grid](const QString &number) {
        grid.setRowCount(1);
        const QStringList cells { number, QStringLiteral("12/14/2026 09:30 AM"),
            QStringLiteral("DELA CRUZ, JUAN"),
            QStringLiteral("a long remark that is left to wrap in its column as it was made") };
        for (int c = 0; c < 4; ++c)
            grid.setItem(0, c, new QTableWidgetItem(cells.at(c)));
    };
    const auto onOneLine
        = [&grid](int column) { return grid.fontMetrics().horizontalAdvance(grid.item(0, column)->text()); };
    fill(QStringLiteral("O24-0011B"));
    QTRY_VERIFY(grid.columnWidth(0) >= onOneLine(0));
    QVERIFY(grid.columnWidth(1) >= onOneLine(1));
    QVERIFY(grid.columnWidth(2) >= onOneLine(2));
    QCOMPARE(grid.columnWidth(3), 40);

    const int first = grid.columnWidth(0);
    fill(QStringLiteral("O24-0011B-0000000001"));
    QTRY_VERIFY(grid.columnWidth(0) > first);
}

// A window placed near the screen's right edge, whose list then grows wider with its rows, is
// moved back so that its right edge stays on the screen.
void TestReadableValues::windowWidenedByItsListStaysOnScreen()
{
    QWidget window;
    auto *grid = new QTableWidget(0, 3, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    Ui::keepColumnsInSight(grid);
    window.resize(300, 200);
    const QRect area = window.screen()->availableGeometry();
    window.move(area.right() - 320, area.top() + 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, area.width() / 4);
    QTRY_VERIFY(window.width() > area.width() / 2);
    QTRY_VERIFY(window.frameGeometry().right() <= area.right());
    QVERIFY(window.x() >= area.left());
}

// A list asked for its rows before its columns come, as windows ask while they are made, shows
// them under its headings in the least height its window gives it, also after a larger font
// reaches it.
void TestReadableValues::listKeepsItsRowsUnderItsHeadings()
{
    QWidget window;
    auto *grid = new QTableWidget;
    Ui::showsRows(grid);
    grid->setColumnCount(2);
    grid->setRowCount(10);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    window.resize(window.minimumSizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shownRows
        = [grid] { return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(); };
    QCOMPARE(shownRows(), Ui::UsefulRows);

    QFont larger = grid->font();
    larger.setPointSizeF(larger.pointSizeF() * 4 / 3);
    window.setFont(larger);
    window.resize(window.minimumSizeHint());
    QTRY_COMPARE(shownRows(), Ui::UsefulRows);
}

// A list whose last column stretches over its room, with that column kept at a width its heading
// does not need, grows once to show the column whole within its window and then holds still.
void TestReadableValues::stretchedLastColumnSettles()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QTreeWidget;
    list->setHeaderLabels({ QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Note") });
    layout->addWidget(list);
    list->setColumnWidth(0, 200);
    list->setColumnWidth(1, 200);
    list->setColumnWidth(2, 150);
    Ui::keepColumnsInSight(list);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(list->header()->length() <= list->viewport()->width());
    QTRY_VERIFY(window.rect().contains(list->geometry()));
    QVERIFY(list->columnWidth(2) >= 150);
    const int settled = list->width();
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::processEvents();
        QCOMPARE(list->width(), settled);
    }
}

QTEST_MAIN(TestReadableValues)
#include "tst_readablevalues.moc"
