/*
 * Checks the helpers shared by list and entry windows: key filters, saved window placement,
 * sorting with its mark in the heading, the row model, date and number boxes, elapsed time, and
 * two small windows. Much of their state lives outside the test object, in G(), the settings
 * store, the clock and the message responder, so init() sets up a new start for every test
 * function and data row and cleanup() takes it back. The helpers in the unnamed namespaces read a
 * grid, model or page back as string lists, which the tests then compare in one step.
 */
#include "Clock.h"
#include "ColorScheme.h"
#include "ColumnLengths.h"
#include "DateBoxes.h"
#include "ElapseTimer.h"
#include "Globals.h"
#include "KeyFilters.h"
#include "ListWindows.h"
#include "RowsModel.h"
#include "Settings.h"
#include "Ui.h"
#include "frmHelp.h"
#include "frmShow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// Key filters of the text boxes, window placement, list-grid sorting and the elapsed-time text.
class TestListUtils : public QObject
{
    Q_OBJECT

private slots:
    void pictureWindowClosesAfterOneSecond();
    void init();
    void cleanup();
    void upperKey_data();
    void upperKey();
    void keyInSet_data();
    void keyInSet();
    void allowOnlyChars_data();
    void allowOnlyChars();
    void filterListKey_data();
    void filterListKey();
    void textHelpers();
    void fieldHighlight();
    void firstOpenKeepsTheDesign();
    void placementRoundTrip();
    void fixedWindowKeepsItsSize();
    void sortMarks();
    void sortLeavesUnmarkedHeadings();
    void sortFailureIsReported();
    void dateCellsSortByTheStoredDate();
    void rowsModelShowsNamedColumns();
    void rowsModelSortsAndMarks();
    void rowsModelFillsInBatches();
    void rowsModelShowsStoredDatesInOneForm();
    void dateBoxes_data();
    void dateBoxes();
    void numberBoxes_data();
    void numberBoxes();
    void elapsed_data();
    void elapsed();
    void shortcutKeys();
    void shortcutKeysInTheColourScheme();

private:
    // Holds the settings folder of the running test; the folder is deleted together with this
    // object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_messages;
};

// QtTest calls this by its name before each row of data. Replacing m_dir deletes the previous
// folder, so a window width saved by one test cannot place a window in the next. Column 0 with
// order 0 is the state in which a first click on column 0 sorts ascending.
void TestListUtils::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Settings::setStoreFolder(m_dir->path());
    G().gSortColumn = 0;
    G().gSortOrder = 0;
    m_messages.clear();
    // Title and text are joined with a bar, so that one comparison can cover both. Answering OK
    // lets the code that raised the message carry on.
    Ui::setMsgBoxResponder([this](const Ui::MsgBoxCall &call) {
        m_messages << call.title + QLatin1Char('|') + call.text;
        return int(Ui::OK);
    });
}

void TestListUtils::cleanup()
{
    // The responder holds a pointer to this test object, so it is taken out before the object can
    // go away. A fixed clock left behind would also reach later tests.
    Ui::setMsgBoxResponder({});
    Clock::setFixed({});
    resetGlobals();
}

void TestListUtils::upperKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("a") << int('a') << int('A');
    QTest::newRow("5") << int('5') << int('5');
    QTest::newRow("Backspace") << 8 << 8;
    // Upper-casing goes beyond a to z: 0xE9 is the Latin-1 small e acute and 0xC9 its capital.
    QTest::newRow("e acute") << 0xE9 << 0xC9;
}

void TestListUtils::upperKey()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    QCOMPARE(ModFunc::UpperKey(key), expected);
}

void TestListUtils::keyInSet_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("withBackspace");
    QTest::addColumn<int>("expected");
    // The filter answers with the key itself or with 0 for a refused key. Backspace is no member
    // of the set and passes by the separate flag, while Enter is refused even with the flag on.
    QTest::newRow("asterisk") << int('*') << "+-/*" << true << int('*');
    QTest::newRow("x") << int('x') << "+-/*" << true << 0;
    QTest::newRow("Backspace allowed") << 8 << "+-/*" << true << 8;
    QTest::newRow("Backspace refused") << 8 << "+-/*" << false << 0;
    QTest::newRow("Enter") << 13 << "+-/*" << true << 0;
    QTest::newRow("point") << int('.') << "1234567890." << true << int('.');
    QTest::newRow("comma") << int(',') << "1234567890." << true << 0;
    // Letters match without regard to case, but the key is handed back as typed: 'b' passes
    // against "ABC" and stays 'b'.
    QTest::newRow("lower-case letter kept") << int('b') << "ABC" << false << int('b');
}

void TestListUtils::keyInSet()
{
    QFETCH(int, key);
    QFETCH(QString, set);
    QFETCH(bool, withBackspace);
    QFETCH(int, expected);
    QCOMPARE(ModFunc::KeyInSet(key, set, withBackspace), expected);
}

void TestListUtils::allowOnlyChars_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("keyAfter");
    // This filter changes its argument as well as returning a value, hence the third column. An
    // accepted 'b' turns into 'B' in both places; a refused '#' returns 0 but leaves the variable
    // at '#', so callers have to use the return value to drop a key.
    QTest::newRow("b passes as B") << int('b') << int('B') << int('B');
    QTest::newRow("#") << int('#') << 0 << int('#');
    // Esc and Tab are not in the set built by the test and still pass, so the keys for leaving a
    // box keep working.
    QTest::newRow("Esc") << 27 << 27 << 27;
    QTest::newRow("Tab") << 9 << 9 << 9;
    QTest::newRow("slash") << int('/') << int('/') << int('/');
    QTest::newRow("space") << int(' ') << int(' ') << int(' ');
    QTest::newRow("semicolon") << int(';') << 0 << int(';');
}

void TestListUtils::allowOnlyChars()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(int, keyAfter);
    // The slash and the space are accepted because they are listed here, not by a rule of the
    // filter. The semicolon is missing from this list and is refused.
    const QString set = ModFunc::DigitChars() + ModFunc::LetterChars() + QStringLiteral(",.-/ ");
    QCOMPARE(ModFunc::AllowOnlyChars(set, key), expected);
    QCOMPARE(key, keyAfter);
}

void TestListUtils::filterListKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // What is already typed decides: a space or comma may not come first, and blanks alone count
    // as nothing typed. One comma may follow the surname, so "REYES" accepts it and "REYES, A"
    // does not.
    QTest::newRow("empty, space") << "" << int(' ') << 0;
    QTest::newRow("blanks, comma") << "   " << int(',') << 0;
    QTest::newRow("empty, letter") << "" << int('R') << int('R');
    QTest::newRow("no comma yet") << "REYES" << int(',') << int(',');
    QTest::newRow("second comma") << "REYES, A" << int(',') << 0;
    QTest::newRow("space after comma") << "REYES," << int(' ') << int(' ');
}

void TestListUtils::filterListKey()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, expected);
    QCOMPARE(ModFunc::FilterListKey(text, key), expected);
}

void TestListUtils::textHelpers()
{
    // Despite its name the check does not ask for letters throughout: "a123" passes, "1abc" fails,
    // and so does an empty string.
    QVERIFY(ModFunc::IsLettersOnly(QStringLiteral("a123")));
    QVERIFY(!ModFunc::IsLettersOnly(QStringLiteral("1abc")));
    QVERIFY(!ModFunc::IsLettersOnly(QString()));
    QCOMPARE(ModFunc::UpperTrim(QStringLiteral("  dela cruz ")), QStringLiteral("DELA CRUZ"));
    QCOMPARE(ModFunc::DigitChars(), QStringLiteral("1234567890"));
    QCOMPARE(ModFunc::LetterChars(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

void TestListUtils::fieldHighlight()
{
    QLineEdit box(QStringLiteral("CT-BRAIN"));
    ModFunc::SelectAllText(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("CT-BRAIN"));
    ModFunc::HighlightField(&box);
    QCOMPARE(box.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    ModFunc::UnhighlightField(&box);
    // The background ends up white, which is what a box must show after it loses the highlight.
    QCOMPARE(box.palette().color(QPalette::Base), QColor(Qt::white));
}

void TestListUtils::firstOpenKeepsTheDesign()
{
    QWidget window;
    window.setGeometry(30, 40, 500, 300);
    // The store folder is new, so nothing is saved for this window. Missing values must leave the
    // geometry alone and not count as 0, which would shrink the window or move it to the corner.
    ModFunc::RestoreFormPlacement(&window, QStringLiteral("frmRequestMaster"));
    QCOMPARE(window.size(), QSize(500, 300));
    QCOMPARE(window.pos(), QPoint(30, 40));
    QCOMPARE(window.windowState(), Qt::WindowNoState);
}

void TestListUtils::placementRoundTrip()
{
    {
        // The inner block destroys the first window before the second is placed, so the geometry
        // can come back through the settings alone.
        QWidget window;
        window.setGeometry(120, 80, 640, 480);
        ModFunc::SaveFormPlacement(&window, QStringLiteral("Result Entry"));
    }
    // Sizes are stored in units of 15 to a pixel: 640 * 15 = 9600. Code that reads or writes these
    // keys has to convert, or a window would come back 15 times too large.
    QCOMPARE(
        Settings::GetSetting(QStringLiteral("DAV"), QStringLiteral("Result Entry"), QStringLiteral("Width")),
        QStringLiteral("9600"));
    QCOMPARE(Settings::GetSetting(
                 QStringLiteral("DAV"), QStringLiteral("Result Entry"), QStringLiteral("WinState")),
        QStringLiteral("0"));
    QWidget reopened;
    reopened.setGeometry(10, 10, 300, 200);
    ModFunc::RestoreFormPlacement(&reopened, QStringLiteral("Result Entry"));
    QCOMPARE(reopened.size(), QSize(640, 480));
    QCOMPARE(reopened.pos(), QPoint(120, 80));
    QCOMPARE(reopened.windowState(), Qt::WindowNoState);

    // A position at the screen's edge (0) or not a number is not applied.
    Settings::SaveSetting(
        QStringLiteral("DAV"), QStringLiteral("Result Entry"), QStringLiteral("Left"), QStringLiteral("0"));
    Settings::SaveSetting(
        QStringLiteral("DAV"), QStringLiteral("Result Entry"), QStringLiteral("Top"), QStringLiteral("x"));
    QWidget atEdge;
    atEdge.setGeometry(25, 35, 300, 200);
    ModFunc::RestoreFormPlacement(&atEdge, QStringLiteral("Result Entry"));
    QCOMPARE(atEdge.pos(), QPoint(25, 35));

    // A stored state of 2 means maximised, as 0 above means a normal window.
    Settings::SaveSetting(QStringLiteral("DAV"), QStringLiteral("Result Entry"), QStringLiteral("WinState"),
        QStringLiteral("2"));
    QWidget maximised;
    ModFunc::RestoreFormPlacement(&maximised, QStringLiteral("Result Entry"));
    QVERIFY(maximised.isMaximized());
}

void TestListUtils::fixedWindowKeepsItsSize()
{
    // std::pair turns the literals into const char pointers, so texts of different lengths give
    // one pair type, which the braced list needs.
    for (const auto &[key, value] : { std::pair { "Width", "12000" }, std::pair { "Height", "9000" },
             std::pair { "Left", "1500" }, std::pair { "Top", "750" } })
        Settings::SaveSetting(QStringLiteral("DAV"), QStringLiteral("frmMonitoringSettings"),
            QLatin1String(key), QLatin1String(value));
    QWidget window;
    window.setFixedSize(400, 250);
    ModFunc::RestoreFormPlacement(&window, QStringLiteral("frmMonitoringSettings"));
    // The stored size would be 12000 / 15 = 800 by 9000 / 15 = 600, and it is ignored for a window
    // of fixed size. The position still applies: 1500 / 15 = 100 and 750 / 15 = 50.
    QCOMPARE(window.size(), QSize(400, 250));
    QCOMPARE(window.pos(), QPoint(100, 50));
}

namespace {
// Reads a column from top to bottom in the order shown. It needs an item in every cell, since
// item() returns null for an empty one.
QStringList column(const QTableWidget &grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid.rowCount(); ++r)
        values << grid.item(r, c)->text();
    return values;
}

QStringList headings(const QTableWidget &grid)
{
    QStringList values;
    for (int c = 0; c < grid.columnCount(); ++c)
        values << grid.horizontalHeaderItem(c)->text();
    return values;
}

void fill(QTableWidget &grid)
{
    // The column count comes first, because heading labels are set just for columns that exist.
    grid.setColumnCount(5);
    grid.setHorizontalHeaderLabels({ "No", "Name", "Amount", "Date", "Code" });
    // The values tell number order from text order: as text the amounts would sort 1200, 150, 95.5
    // and the numbers 10, 2, 3. The rows start unsorted in the first four columns, so a sort that
    // does nothing is noticed there.
    const QStringList rows[] = { { "3", "REYES", "150", "2026-12-01", "B" },
        { "10", "ABAD", "1200", "2026-11-30", "A" }, { "2", "CRUZ", "95.5", "2026-12-02", "C" } };
    grid.setRowCount(3);
    for (int r = 0; r < 3; ++r) {
        // The grid takes ownership of the items given to setItem and deletes them.
        for (int c = 0; c < 5; ++c)
            grid.setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
}
} // namespace

void TestListUtils::sortMarks()
{
    QTableWidget grid;
    fill(grid);
    // A first click on a column sorts ascending, puts "> " before its heading and sets the order
    // to 1. The names are compared as well, to show that whole rows move and not just the cells of
    // the sorted column.
    ModFunc::SortGrid(2, &grid);
    QCOMPARE(column(grid, 2), (QStringList { "95.5", "150", "1200" }));
    QCOMPARE(column(grid, 1), (QStringList { "CRUZ", "REYES", "ABAD" }));
    QCOMPARE(headings(grid), (QStringList { "No", "Name", "> Amount", "Date", "Code" }));
    QCOMPARE(grid.currentColumn(), 2);
    QCOMPARE(G().gSortOrder, 1);

    // A second click on the same column reverses it: the mark becomes "< " and the order 2. The
    // old mark is replaced, not added to.
    ModFunc::SortGrid(2, &grid);
    QCOMPARE(column(grid, 2), (QStringList { "1200", "150", "95.5" }));
    QCOMPARE(headings(grid), (QStringList { "No", "Name", "< Amount", "Date", "Code" }));
    QCOMPARE(G().gSortOrder, 2);

    // Another column starts ascending again, and the mark on Amount has to go. SortGrid2 works on
    // the same state as SortGrid, so the two can follow each other on one grid.
    ModFunc::SortGrid2(4, &grid);
    QCOMPARE(column(grid, 4), (QStringList { "A", "B", "C" }));
    QCOMPARE(headings(grid), (QStringList { "No", "Name", "Amount", "Date", "> Code" }));
    QCOMPARE(G().gSortColumn, qint16(4));
    QVERIFY(m_messages.isEmpty());
}

void TestListUtils::sortLeavesUnmarkedHeadings()
{
    // The program starts as if column 0 were sorted: its first click sorts ascending.
    QTableWidget grid;
    fill(grid);
    ModFunc::SortGrid(0, &grid);
    QCOMPARE(column(grid, 0), (QStringList { "2", "3", "10" }));
    QCOMPARE(headings(grid).first(), QStringLiteral("> No"));

    // Another list that does not reset the state: its column 0 heading carries no mark.
    QTableWidget other;
    fill(other);
    // The state still names column 0 from the first grid, but here its heading is plain "No".
    // Cutting off two characters for a mark without looking would leave that heading empty.
    ModFunc::SortGrid(1, &other);
    QCOMPARE(headings(other), (QStringList { "No", "> Name", "Amount", "Date", "Code" }));
}

// A grid's date cells show the one form and sort by the date, through SortGrid and the grid's own
// sort alike.
void TestListUtils::dateCellsSortByTheStoredDate()
{
    // The dates are chosen so that sorting the shown text goes wrong: "01/05/2026" would come
    // first although it is the latest.
    const QStringList stored { "2025-12-01 00:00:00", "2026-01-05 14:05:00", "2025-02-03 08:30:00" };
    const QStringList byDate { "02/03/2025 08:30 AM", "12/01/2025", "01/05/2026 02:05 PM" };
    for (const bool ownSort : { false, true }) {
        QTableWidget grid(int(stored.size()), 1);
        for (int r = 0; r < stored.size(); ++r)
            grid.setItem(r, 0, ModFunc::DateCell(stored.at(r)));
        // Still in stored order: byDate lists the same dates from old to new, so the first cell
        // matches its entry 1. A time of midnight is left out of the text, as in "12/01/2025".
        QCOMPARE(column(grid, 0), (QStringList { byDate.at(1), byDate.at(2), byDate.at(0) }));
        // No column has the number -1, so the click on column 0 counts as the first one and sorts
        // ascending.
        G().gSortColumn = -1;
        if (ownSort)
            grid.sortItems(0, Qt::DescendingOrder);
        else
            ModFunc::SortGrid(0, &grid);
        QStringList expected = byDate;
        if (ownSort)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(column(grid, 0), expected);
        // The cell keeps the stored text under SortKeyRole. Descending puts the latest date on
        // top, stored entry 1; ascending puts the oldest there, entry 2.
        QCOMPARE(grid.item(0, 0)->data(ModFunc::SortKeyRole).toString(), stored.at(ownSort ? 1 : 2));
    }
    // This item is never handed to a grid, so the test has to delete it. Text that is no date is
    // shown unchanged.
    const std::unique_ptr<QTableWidgetItem> text(ModFunc::DateCell(QStringLiteral("not a date")));
    QCOMPARE(text->text(), QStringLiteral("not a date"));
}

void TestListUtils::sortFailureIsReported()
{
    QTableWidget grid;
    fill(grid);
    // The grid has columns 0 to 4, so 7 makes the sort fail. The failure must end in one message,
    // with the rows in their old order and updates switched on again, or the grid would stop
    // painting.
    ModFunc::SortGrid(7, &grid);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().startsWith(QStringLiteral(
        "Vizivadur Erovidezevo zaz Iviroreviv Uvirer|There was a problem sorting the list. ")));
    QVERIFY(grid.updatesEnabled());
    QCOMPARE(column(grid, 0), (QStringList { "3", "10", "2" }));
}

void TestListUtils::elapsed_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // Mode 4 writes the time out and leaves out leading parts that are zero: 3727 s is 1 hr 2 min
    // 07, while 59 s is just "59". The seconds have two digits.
    QTest::newRow("59 s, mode 4") << 59 << 4 << "59";
    QTest::newRow("5 s, mode 4") << 5 << 4 << "05";
    QTest::newRow("61 s, mode 4") << 61 << 4 << "1 min 01";
    QTest::newRow("3727 s, mode 4") << 3727 << 4 << "1 hr 2 min 07";
    // Mode 1 gives the seconds left over, 3727 - 62 * 60 = 7, padded to "07". Mode 2 gives whole
    // minutes without taking off the hours, 3727 / 60 = 62. Mode 3 gives whole hours without
    // padding, 7300 / 3600 = 2.
    QTest::newRow("3727 s, mode 1") << 3727 << 1 << "07";
    QTest::newRow("3727 s, mode 2") << 3727 << 2 << "62";
    QTest::newRow("3600 s, mode 2") << 3600 << 2 << "00";
    QTest::newRow("7300 s, mode 3") << 7300 << 3 << "2";
    QTest::newRow("mode 5") << 61 << 5 << "";
}

void TestListUtils::elapsed()
{
    QFETCH(int, seconds);
    QFETCH(int, mode);
    QFETCH(QString, text);
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 0, 0));
    // The clock is fixed, so the difference is exactly the row's seconds, however slowly the test
    // runs.
    Clock::setFixed(now);
    QCOMPARE(ElapseTimer().Elapsed(now.addSecs(-seconds), mode), text);
    // A start time that is not set gives an empty text, not a span counted from some zero date.
    QCOMPARE(ElapseTimer().Elapsed(QDateTime(), 4), QString());
}

namespace {
// findChildren also looks inside nested widgets. The tests below rely on the order in which it
// returns the labels.
QStringList labelTexts(QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}
} // namespace

void TestListUtils::shortcutKeys()
{
    frmHelp help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Shortcut Keys"));
    QCOMPARE(help.lblHeading->text(), QStringLiteral("Result Entry"));
    QCOMPARE(help.SSTab1->count(), 2);
    QCOMPARE(help.SSTab1->tabText(0), QStringLiteral("Main Screen"));
    QCOMPARE(help.SSTab1->tabText(1), QStringLiteral("Result Entry/Retrieval"));
    const QStringList main = labelTexts(help.SSTab1->widget(0));
    // A page has 12 lines of three labels, the key, "=" and the meaning, so 36 in all. The last
    // line starts at index 33.
    QCOMPARE(main.size(), 36);
    QCOMPARE(main.mid(0, 3), (QStringList { "F1", "=", "View Shortcut Keys" }));
    QCOMPARE(main.mid(33, 3), (QStringList { "Ctrl + L", "=", "Patient's Ledger" }));
    QVERIFY(main.contains(QStringLiteral("Out - Patient Request Entry")));
    const QStringList result = labelTexts(help.SSTab1->widget(1));
    QCOMPARE(result.size(), 36);
    QCOMPARE(result.mid(30, 6),
        (QStringList { "F12", "=", "Show the list of Patients", "Ctrl + V", "=", "Result Verification" }));

    // Result entry opens it on its own tab; Esc on the tab panel closes it.
    help.SSTab1->setCurrentIndex(1);
    help.show();
    // The key is sent to the tab panel and not to the dialog, which shows that the panel does not
    // swallow Esc.
    QTest::keyClick(help.SSTab1, Qt::Key_Escape);
    QVERIFY(!help.isVisible());
    QCOMPARE(help.result(), int(QDialog::Rejected));
}

void TestListUtils::shortcutKeysInTheColourScheme()
{
    // The low byte of a stored colour is red: 0x00FFCC99 is blue FF, green CC, red 99, which is
    // QColor(0x99, 0xCC, 0xFF). QColor takes red first, so the bytes look reversed in the checks.
    Settings::SaveSetting(
        ColorScheme::App, ColorScheme::Section, ColorScheme::BackKey, QString::number(0x00FFCC99));
    Settings::SaveSetting(
        ColorScheme::App, ColorScheme::Section, ColorScheme::BandKey, QString::number(0x00336699));
    Settings::SaveSetting(
        ColorScheme::App, ColorScheme::Section, ColorScheme::OtherKey, QString::number(0x000000FF));
    {
        // The colours are already stored, but the scheme is still off, so the window must not take
        // them.
        frmHelp plain;
        QVERIFY(plain.palette().color(QPalette::Window) != QColor(0x99, 0xCC, 0xFF));
    }
    G().gColorScheme = true;
    // A second window is built after the flag is set. The back colour goes to the window, the band
    // colour to both roles of the band, and the other colour to the heading text.
    frmHelp help;
    QCOMPARE(help.palette().color(QPalette::Window), QColor(0x99, 0xCC, 0xFF));
    QCOMPARE(help.shpBand->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    QCOMPARE(help.shpBand->palette().color(QPalette::WindowText), QColor(0x99, 0x66, 0x33));
    QCOMPARE(help.lblHeading->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
}

void TestListUtils::pictureWindowClosesAfterOneSecond()
{
    frmShow show;
    QCOMPARE(show.size(), QSize(455, 205));
    QVERIFY(show.windowFlags() & Qt::FramelessWindowHint);
    // The second counts from the moment the window is shown, not from its construction, so a
    // window prepared early does not close before it is seen.
    QVERIFY(!show.timer()->isActive());
    show.show();
    QVERIFY(show.timer()->isActive());
    QCOMPARE(show.timer()->interval(), 1000);
    // The macro keeps the event loop running while it waits, which the timer needs to fire. Three
    // seconds leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!show.isVisible(), 3000);
    QVERIFY(!show.timer()->isActive());
}

namespace {
// Holds the same people as fill(), but with No as a number and Amount as text, so the model is
// tried with both kinds of value.
Rows people()
{
    Rows rows(
        { QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Code") });
    rows.append({ 3, QStringLiteral("REYES"), QStringLiteral("150"), QStringLiteral("B") });
    rows.append({ 10, QStringLiteral("ABAD"), QStringLiteral("1200"), QStringLiteral("A") });
    rows.append({ 2, QStringLiteral("CRUZ"), QStringLiteral("95.5"), QStringLiteral("C") });
    return rows;
}

QStringList shown(const QAbstractItemModel &m, int c)
{
    QStringList values;
    for (int r = 0; r < m.rowCount(); ++r)
        values << m.index(r, c).data().toString();
    return values;
}

// Overload of the grid version above, for models; it reads the headings through headerData, marks
// included.
QStringList headings(const QAbstractItemModel &m)
{
    QStringList values;
    for (int c = 0; c < m.columnCount(); ++c)
        values << m.headerData(c, Qt::Horizontal).toString();
    return values;
}

QList<RowsModel::Column> peopleColumns()
{
    // The names differ in case from the columns of people() on purpose ("code" and "NAME"). The
    // last value hides the column, and the width of 1500 is in units of 15 to a pixel, so the view
    // shows 100.
    RowsModel::Column code { QStringLiteral("code"), QStringLiteral("Code"), {}, 0, true };
    RowsModel::Column name { QStringLiteral("NAME"), QStringLiteral("Patient"), {}, 1500 };
    RowsModel::Column amount { QStringLiteral("Amount"), QStringLiteral("Amount"),
        [](const Rows &rows, int row) {
            // Changes what is shown, not what is stored: "95.5" appears as "95.50", while
            // ValueRole and text() still give the stored value.
            return QString::number(rows.text(row, u"Amount").toDouble(), 'f', 2);
        } };
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return { code, name, amount };
}
} // namespace

// Columns by name (without regard to case), in the list's order, with headings also when
// empty; formatting, alignment and colour by role.
void TestListUtils::rowsModelShowsNamedColumns()
{
    QTableView view;
    RowsModel *m = RowsView::model(&view);
    m->setColumns(peopleColumns());
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(headings(*m), (QStringList { "Code", "Patient", "Amount" }));

    // Called with the rows and a row number. An invalid QColor means no colour of its own, so ABAD
    // with code A turns red and REYES returns no foreground at all.
    m->setRowColours([](const Rows &rows, int row) {
        return RowsModel::RowColours {
            rows.text(row, u"Code") == QLatin1String("A") ? QColor(Qt::red) : QColor(), QColor()
        };
    });
    m->setRows(people());
    QVERIFY(view.isColumnHidden(0));
    QCOMPARE(view.columnWidth(1), 100);
    QCOMPARE(shown(*m, 1), (QStringList { "REYES", "ABAD", "CRUZ" }));
    QCOMPARE(shown(*m, 2), (QStringList { "150.00", "1200.00", "95.50" }));
    QCOMPARE(
        m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!m->index(0, 1).data(Qt::ForegroundRole).isValid());
    QCOMPARE(m->index(1, 2).data(RowsModel::ValueRole).toString(), QStringLiteral("1200"));
    // "No" is not among the columns shown, yet text() finds it in the row, again without regard to
    // case.
    QCOMPARE(m->text(2, u"no"), QStringLiteral("2"));

    // Clearing drops the rows and keeps the columns, so the list does not lose its headings
    // between two searches.
    m->clear();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(headings(*m), (QStringList { "Code", "Patient", "Amount" }));

    // Without columns of its own the list shows the rows' columns, also with no row, under the
    // headings people read for the stored names the lists share.
    RowsModel own;
    own.setRows(Rows({ QStringLiteral("HospNum"), QStringLiteral("Name"), QStringLiteral("IDNum") }));
    QCOMPARE(headings(own), (QStringList { "Hospital #", "Name", "Admission #" }));
}

void TestListUtils::rowsModelSortsAndMarks()
{
    QTableView view;
    RowsModel *m = RowsView::model(&view);
    m->setColumns(peopleColumns());
    m->setRows(people());
    // The sort uses the stored amounts as numbers, 95.5, 150, 1200; as text, 1200 would come
    // first.
    ModFunc::SortGrid(2, &view);
    QCOMPARE(shown(*m, 2), (QStringList { "95.50", "150.00", "1200.00" }));
    QCOMPARE(headings(*m), (QStringList { "Code", "Patient", "> Amount" }));
    QCOMPARE(view.currentIndex().column(), 2);
    // The shown row still leads to its own row of the list.
    QCOMPARE(m->sourceRow(0), 2);
    QCOMPARE(m->text(0, u"Name"), QStringLiteral("CRUZ"));

    ModFunc::SortGrid(2, &view);
    QCOMPARE(shown(*m, 1), (QStringList { "ABAD", "REYES", "CRUZ" }));
    QCOMPARE(headings(*m), (QStringList { "Code", "Patient", "< Amount" }));
    ModFunc::SortGrid2(1, &view);
    QCOMPARE(headings(*m), (QStringList { "Code", "> Patient", "Amount" }));
    QCOMPARE(shown(*m, 1), (QStringList { "ABAD", "CRUZ", "REYES" }));

    // Three columns exist, so 7 fails, and it is reported with the same text as for a grid.
    ModFunc::SortGrid(7, &view);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("There was a problem sorting the list. ")));
}

// A stored date shows as the windows show dates and sorts by the date, across years; the value
// read back stays as stored.
void TestListUtils::rowsModelShowsStoredDatesInOneForm()
{
    QTableView view;
    RowsModel *m = RowsView::model(&view);
    Rows rows({ QStringLiteral("Name"), QStringLiteral("AdmDate") });
    rows.append({ QStringLiteral("CRUZ"), QStringLiteral("2026-12-12 08:30:00") });
    rows.append({ QStringLiteral("ABAD"), QStringLiteral("2024-03-12 00:00:00") });
    rows.append({ QStringLiteral("REYES"), QStringLiteral("2025-01-05 14:05:00") });
    m->setRows(rows);
    QCOMPARE(shown(*m, 1), (QStringList { "12/12/2026 08:30 AM", "03/12/2024", "01/05/2025 02:05 PM" }));
    // By its shown text "01/05/2025" would come first; by date the row of 2024 does, so ABAD
    // leads.
    ModFunc::SortGrid(1, &view);
    QCOMPARE(shown(*m, 0), (QStringList { "ABAD", "REYES", "CRUZ" }));
    QCOMPARE(m->text(0, u"AdmDate"), QStringLiteral("2024-03-12 00:00:00"));
}

// A long list shows its first batch at once and takes the others below it, in the order it
// is sorted by.
void TestListUtils::rowsModelFillsInBatches()
{
    RowsModel m;
    m.setColumns(peopleColumns());
    int asked = 0;
    // Gives two batches of 3 rows and then an empty one. The amounts are asked * 10 + i, so 10 to
    // 12 and 20 to 22, and the name tells which batch a row came from.
    m.setBatchSource([&asked]() -> Rows {
        ++asked;
        Rows batch({ QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Amount") });
        if (asked <= 2) {
            for (int i = 0; i < 3; ++i)
                batch.append(
                    { QStringLiteral("P%1-%2").arg(asked).arg(i), QStringLiteral("X"), asked * 10 + i });
        }
        return batch;
    });
    QVERIFY(m.canFetchMore());
    m.fetchMore();
    QCOMPARE(m.rowCount(), 3);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    m.fetchMore();
    QCOMPARE(m.rowCount(), 6);
    // The second batch arrives as one insertion and not as a reset, which would cost the view its
    // selection and scroll position.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(shown(m, 1).last(), QStringLiteral("P2-2"));
    // A full batch does not tell whether more will follow. The source has to be asked a third
    // time, and its empty answer is what ends the fetching.
    QVERIFY(m.canFetchMore());
    m.fetchMore();
    QVERIFY(!m.canFetchMore());
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(asked, 3);

    // Rows pushed while sorted take their place in the order.
    m.sort(2, Qt::DescendingOrder);
    Rows more(m.rows().columns());
    // The list has one empty value per column and is filled by column name, so the test does not
    // depend on the order the batches use. Code stays empty.
    QVariantList row(m.rows().columns().size());
    row[m.rows().columnIndex(u"Name")] = QStringLiteral("TOP");
    row[m.rows().columnIndex(u"Amount")] = 99;
    more.append(row);
    m.appendRows(more);
    QCOMPARE(m.rowCount(), 7);
    // Sorted downwards by amount, 99 goes above the 22 of P2-2, so the new row lands on top and
    // not at the end.
    QCOMPARE(m.text(0, u"Name"), QStringLiteral("TOP"));
    QCOMPARE(m.text(1, u"Name"), QStringLiteral("P2-2"));
}

void TestListUtils::dateBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Month comes first: "12/03/2026" is 3 December. An invalid QDate in the second column marks a
    // text that must be refused.
    QTest::newRow("date") << "12/03/2026" << QDate(2026, 12, 3);
    QTest::newRow("short") << "2/3/2026" << QDate(2026, 2, 3);
    QTest::newRow("leap day") << "02/29/2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "02/29/2023" << QDate();
    QTest::newRow("no 30th of February") << "02/30/2019" << QDate();
    // Month 13 is refused and not read as the 13th of January with day and month swapped.
    QTest::newRow("no 13th month") << "13/01/2019" << QDate();
    QTest::newRow("day 0") << "01/00/2019" << QDate();
    QTest::newRow("empty mask") << "//" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "ab/cd/efgh" << QDate();
    // A two-digit year is refused instead of being placed in a guessed century.
    QTest::newRow("two-digit year") << "12/03/26" << QDate();
}

void TestListUtils::dateBoxes()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> parsed = DateBoxes::parse(text);
    QCOMPARE(parsed.has_value(), date.isValid());
    if (parsed)
        QCOMPARE(*parsed, date);

    QLineEdit box;
    box.setText(text);
    // read() goes by the same rules as parse() but also tells the user: one message for a refused
    // text, none for a good one. An empty box counts as refused here.
    QCOMPARE(DateBoxes::read(&box, QStringLiteral("Dates")).has_value(), date.isValid());
    QCOMPARE(m_messages.size(), date.isValid() ? 0 : 1);
}

void TestListUtils::numberBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("whole") << "12" << true;
    QTest::newRow("decimal") << "12.5" << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("trailing point") << "5." << true;
    QTest::newRow("blanks around") << " 3 " << true;
    // An empty box passes as a number, so a caller that needs a value has to ask for it
    // separately.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("two points") << "1.2.3" << false;
    // A point may lead or trail as long as a digit stands beside it; alone it is no number. Blanks
    // are accepted around the number but not inside it.
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("letters") << "12a" << false;
    QTest::newRow("blank inside") << "1 2" << false;
}

void TestListUtils::numberBoxes()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(NumberBoxes::isNumber(text), number);
}

// The windows tested here are widgets, which need a QApplication, and this macro creates it. The
// class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it.
QTEST_MAIN(TestListUtils)
#include "tst_listutils.moc"
