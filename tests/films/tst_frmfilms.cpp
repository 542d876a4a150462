/*
 * Drives the film count dialog through its real grid and buttons, and checks how typed text
 * becomes a count. Each test gets its own TestDb, logged in and switched to department XR. show()
 * passes the starting counts as properties Film1, Film2 and so on, and a modal responder plays the
 * user. Results come back in the Outcome and in the messages the TestDb records. The responder and
 * the site code are global state, so cleanup() clears both after each test or data row.
 */
#include "TestDb.h"

#include "Departments.h"
#include "FilmCounts.h"
#include "FilmsWindows.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Windows.h"
#include "frmFilms.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
const QString NoFilms = QStringLiteral("You have to enter the film sizes.");

// A cell that was never given an item reads as empty text, the same as a blank one.
QString cell(QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *item = grid->item(row, col);
    return item ? item->text() : QString();
}
} // namespace

class TestFilms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFilmsWindows(); }
    void init();
    void cleanup();
    void countsAsRead_data();
    void countsAsRead();
    void listsTheFirstSevenFilms();
    void closingHandsTheCountsBack_data();
    void closingHandsTheCountsBack();
    void strictSiteNeedsAFilm();
    void noFilmsForTheDepartment();
    void widensForALongFilmName();

private:
    // Shows the dialog with the counts 1..7 = `counts`; `act` works the dialog and closes it.
    Windows::Outcome show(const QList<int> &counts, const std::function<void(frmFilms &)> &act);
    std::unique_ptr<TestDb> m_db;
};

void TestFilms::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    // Recording starts last, so the message lists the tests compare begin after log-in and the
    // department switch.
    m_db->recordMessages();
}

void TestFilms::cleanup()
{
    // The responder refers to the arguments of the show() call that set it, which are gone by now.
    Ui::setModalResponder({});
    G().gSiteCode.clear();
    m_db.reset();
}

Windows::Outcome TestFilms::show(const QList<int> &counts, const std::function<void(frmFilms &)> &act)
{
    Windows::Properties p;
    // Property names count from 1: counts.at(0) becomes Film1 and counts.at(6) becomes Film7.
    for (int i = 0; i < counts.size(); ++i)
        p.insert(QStringLiteral("Film%1").arg(i + 1), counts.at(i));
    Ui::setModalResponder([&](QDialog *d) {
        auto *films = qobject_cast<frmFilms *>(d);
        // For a dialog of another type `act` is not called, so none of its checks run.
        if (films)
            act(*films);
        return d->result();
    });
    return Windows::showModal(QStringLiteral("frmFilms"), p);
}

void TestFilms::countsAsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("entered");
    // Rounds to 0 yet counts as entered, unlike text without a number, which also reads as 0.
    QTest::newRow("0.4") << "0.4" << 0 << true;
    // Halves go to the even neighbour: 2.5 gives 2, while 3.5 in the next row gives 4.
    QTest::newRow("2.5 to even") << "2.5" << 2 << true;
    QTest::newRow("3.5 to even") << "3.5" << 4 << true;
    QTest::newRow("negative") << "-2" << -2 << false;
    QTest::newRow("leading number") << "3 films" << 3 << true;
    QTest::newRow("no number") << "x" << 0 << false;
    QTest::newRow("blank") << "" << 0 << false;
}

void TestFilms::countsAsRead()
{
    QFETCH(QString, text);
    QTEST(int(FilmCounts::read(text)), "count");
    QTEST(FilmCounts::entered({ text }) == 1, "entered");
}

void TestFilms::listsTheFirstSevenFilms()
{
    // A check that fails in the lambda leaves only the lambda; show() still returns and the test
    // goes on.
    show({ 1, 0, 0, 0, 0, 0, 5 }, [](frmFilms &w) {
        QTableWidget *g = w.grdTable();
        // Seven listed films plus a last row without code, name or count.
        QCOMPARE(g->rowCount(), 8);
        QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("Films Used"));
        QCOMPARE(cell(g, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(g, 0, 1), QStringLiteral("8 X 10"));
        QCOMPARE(cell(g, 6, 0), QStringLiteral("7")); // the eighth film of the section is not listed
        QCOMPARE(cell(g, 7, 0), QString());
        QCOMPARE(cell(g, 0, 2), QStringLiteral("1"));
        QCOMPARE(cell(g, 6, 2), QStringLiteral("5"));
        QCOMPARE(cell(g, 7, 2), QString());
        QVERIFY(!(g->item(0, 1)->flags() & Qt::ItemIsEditable));
        w.cmdSave()->click();
    });
    QCOMPARE(m_db->messageTexts(), QStringList());
}

void TestFilms::closingHandsTheCountsBack_data()
{
    QTest::addColumn<QString>("button"); // cmdSave, cmdClose, or empty for the close box
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("film"); // the count of that row after closing
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("OK") << "cmdSave" << 1 << "2.5" << true << 2 << QStringList();
    // Row indexes count from 0, so 7 is the row without a film name. Its count comes back as
    // Film8, although show() passed only Film1 to Film7.
    QTest::newRow("OK on row 8 alone") << "cmdSave" << 7 << "1" << true << 1 << QStringList();
    QTest::newRow("OK without films") << "cmdSave" << 1 << "0" << false << 0 << QStringList { NoFilms };
    // The dialog refuses to close, but the -1 is still handed back.
    QTest::newRow("OK with a negative count")
        << "cmdSave" << 1 << "-1" << false << -1 << QStringList { NoFilms };
    // Cancel does not restore the starting counts: Film3 comes back as the typed 3, not 0.
    QTest::newRow("Cancel keeps what was typed") << "cmdClose" << 2 << "3" << true << 3 << QStringList();
    QTest::newRow("Cancel with zeros") << "cmdClose" << 2 << "0" << true << 0 << QStringList();
    QTest::newRow("close box") << "" << 2 << "4" << true << 4 << QStringList();
}

void TestFilms::closingHandsTheCountsBack()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, typed);
    bool finished = false;
    const Windows::Outcome out = show({ 0, 0, 0, 0, 0, 0, 0 }, [&](frmFilms &w) {
        // Connected before the click, so a refused close is seen as `finished` staying false.
        connect(&w, &QDialog::finished, &w, [&] { finished = true; });
        w.grdTable()->item(row, 2)->setText(typed);
        if (button.isEmpty())
            w.close();
        else
            w.findChild<QPushButton *>(button)->click();
    });
    QVERIFY(out.shown);
    QTEST(finished, "closed");
    QTEST(m_db->messageTexts(), "messages");
    QTEST(out.value(QStringLiteral("Film%1").arg(row + 1)).toInt(), "film");
}

void TestFilms::strictSiteNeedsAFilm()
{
    // At this site Cancel and the close box also need a film; elsewhere Cancel accepts zeros.
    G().gSiteCode = frmFilms::StrictSite;
    int closes = 0;
    show({ 0, 0, 0, 0, 0, 0, 0 }, [&](frmFilms &w) {
        connect(&w, &QDialog::finished, &w, [&] { ++closes; });
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        w.close();
        QCOMPARE(closes, 0);
        w.grdTable()->item(3, 2)->setText(QStringLiteral("1"));
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QCOMPARE(closes, 1);
    });
    // One message for each of the two refused closes; the third close, with a film entered, adds
    // none.
    QCOMPARE(m_db->messageTexts(), QStringList({ NoFilms, NoFilms }));
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Critical));
}

void TestFilms::noFilmsForTheDepartment()
{
    m_db->connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbBuildFilms WHERE revenue = 'XR'"));
    G().gSiteCode = frmFilms::StrictSite;
    const Windows::Outcome out = show({ 2, 0, 0, 0, 0, 0, 3 }, [](frmFilms &w) {
        QVERIFY(!w.cmdSave()->isEnabled());
        QVERIFY(!w.grdTable()->horizontalHeaderItem(0));
        w.close();
    });
    // The load error is the only message, so closing adds none even at the strict site.
    QCOMPARE(m_db->messageTexts(),
        QStringList { QStringLiteral("Error loading film build file. Unable to proceed.") });
    // The counts passed in survive although the grid was never filled.
    QCOMPARE(out.value(QStringLiteral("Film1")).toInt(), 2);
    QCOMPARE(out.value(QStringLiteral("Film7")).toInt(), 3);
}

// A film whose name needs more room than the window opens with widens the window: the grid shows
// every column whole, within the window.
void TestFilms::widensForALongFilmName()
{
    const QString name = QStringLiteral("14 X 17 DRY LASER FILM, BLUE BASE");
    m_db->connection().execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbBuildFilms SET Description = ? WHERE revenue = 'XR' AND Code = '1'"),
        { name });
    show({ 0, 0, 0, 0, 0, 0, 0 }, [&](frmFilms &w) {
        // Shown for real, because column widths and the window size settle only with a laid-out
        // window; the QTRY checks below wait for that.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget *g = w.grdTable();
        QCOMPARE(cell(g, 0, 1), name);
        QTRY_VERIFY(g->columnWidth(1) > g->fontMetrics().horizontalAdvance(name));
        // The header's length is the sum of the column widths, so fitting the viewport means no
        // column is cut off.
        QTRY_VERIFY(g->horizontalHeader()->length() <= g->viewport()->width());
        QTRY_VERIFY(w.rect().contains(QRect(g->mapTo(&w, QPoint()), g->size())));
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    });
}

QTEST_MAIN(TestFilms)
#include "tst_frmfilms.moc"
