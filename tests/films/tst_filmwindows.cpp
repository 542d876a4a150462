/*
 * Tests the four windows that record films on an existing request: films used, films wasted, the
 * per-examination inventory and the release. Each test opens a window by name through open(), acts
 * on it inside the modal responder, then checks three things: the values handed back, the messages
 * recorded and the database rows. The database is built anew for each test or data row, while the
 * site code, the procedure registry and the responder are shared by the whole program and are put
 * back in cleanup(). Grid rows count from 1, so row 5 is the count stored as Film5 or FilmWaste5.
 */
#include "WindowFixture.h"

#include "FilmCountGrid.h"
#include "FilmsFixture.h"
#include "FilmsWindows.h"
#include "HospitalDb.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "Ui.h"
#include "frmFilmInventory.h"
#include "frmFilmsReleased.h"
#include "frmFilmsUsedEntry.h"
#include "frmFilmsWasteEntry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>

using namespace WindowFixture;

// Several tests take the window's name from their data and reach it through the base class
// FilmRequestWindow, so one body covers windows that share the grid, Save and Close.
class TestFilmWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFilmsWindows(); }
    void init();
    void cleanup();
    void usedEntryPostsTheChangeOnce_data();
    void usedEntryPostsTheChangeOnce();
    void emptyRequestWritesNothing();
    void spoiledCountsAreRecorded();
    void inventoryRecordsUsedAndSpoiled();
    void inventoryInCTHasOneRow();
    void saveIsWholeOrNothing_data();
    void saveIsWholeOrNothing();
    void countsAreWholeNumbers_data();
    void countsAreWholeNumbers();
    void closeAsksBeforeTypedCountsAreLost_data();
    void closeAsksBeforeTypedCountsAreLost();
    void releaseDefaultsToTheUser();
    void releaseRecordedKeepsItsDate();

private:
    // The reference belongs to m_db and ends with it in cleanup().
    const SqlConnection &c() const { return m_db->connection(); }
    // The department's n-th request (from 0) in request-number order.
    QString request(int n, const QString &revenueId = QStringLiteral("XR")) const;
    template <class W>
    Windows::Outcome open(const QString &name, const QString &request, std::function<void(W &)> act);
    // Counts stock card lines of one TransType. In these tests the films-used window posts "CS"
    // lines and the films-wasted window "CC" lines.
    int stockLines(const QString &kind) const;
    // The request's film record as the program's own procedure loads it: spoiled counts, cause,
    // location, and the release with its receiver.
    Rows filmRecord(const QString &request) const;
    std::unique_ptr<TestDb> m_db;
};

void TestFilmWindows::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("TECH01")));
    FilmsFixture::loadFilmRequests(c());
}

// Undoes what a test may have changed outside its database, even when the test stopped at a failed
// check.
void TestFilmWindows::cleanup()
{
    Ui::setModalResponder({});
    // An empty site code is the "other site" case, which posts no stock, so a test that needs
    // stock lines sets the code itself.
    G().gSiteCode.clear();
    // saveIsWholeOrNothing() replaces procedures with failing ones. Registering the real ones
    // again keeps those failures out of the tests that follow.
    HospitalDb::registerProcedures();
    m_db.reset();
}

// n is used as the OFFSET, so request(0) is the lowest request number and request(2) the third.
// The fixture's requests differ in their films, so each test relies on this order.
QString TestFilmWindows::request(int n, const QString &revenueId) const
{
    return c()
        .query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? "
                              "ORDER BY RequestNum LIMIT 1 OFFSET ?"),
            { revenueId, n })
        .first(u"RequestNum");
}

// Runs `act` only on a dialog that casts to W, which may be a base class; another dialog just
// gives back its own result. The request number is handed to the window as its "Requestnum" value.
// A failed check inside `act` leaves only `act`, so the checks after open() still run.
template <class W>
Windows::Outcome TestFilmWindows::open(
    const QString &name, const QString &requestNum, std::function<void(W &)> act)
{
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *w = qobject_cast<W *>(d))
            act(*w);
        return d->result();
    });
    return Windows::showModal(name, { { QStringLiteral("Requestnum"), requestNum } });
}

int TestFilmWindows::stockLines(const QString &kind) const
{
    // The whole table is counted, not one request's lines. The expected 0 and 2 hold because the
    // fixture starts without lines of these kinds.
    return c()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY.tbInvStockCard WHERE TransType = ?"), { kind })
        .toInt();
}

Rows TestFilmWindows::filmRecord(const QString &requestNum) const
{
    return c().callProc(
        QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), { G().gSectionGType, requestNum });
}

void TestFilmWindows::usedEntryPostsTheChangeOnce_data()
{
    QTest::addColumn<QString>("site");
    // The same number is expected after the second save too, which is what shows that unchanged
    // counts post nothing.
    QTest::addColumn<int>("firstLines"); // after changing two counts
    QTest::newRow("stock site") << "XEV" << 2;
    QTest::newRow("other site") << "" << 0;
}

// The demo's first X-ray request used two 14x17 films: the user makes them three and adds an
// 8x10. The stock takes the change of the two sizes, and a second Save of the same counts posts
// nothing more.
void TestFilmWindows::usedEntryPostsTheChangeOnce()
{
    QFETCH(QString, site);
    G().gSiteCode = site;
    const QString req = request(0);
    // The second pass opens a new window on the same request. It must show the stored 3 instead of
    // 2, and it types the same counts again.
    for (int pass = 0; pass < 2; ++pass) {
        const Windows::Outcome out
            = open<frmFilmsUsedEntry>(QStringLiteral("frmFilmsUsedEntry"), req, [&](frmFilmsUsedEntry &w) {
                  QCOMPARE(w.grid()->cell(5, 2), pass == 0 ? QStringLiteral("2") : QStringLiteral("3"));
                  QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblRequest"))->text(), req);
                  w.grid()->setCell(5, 2, QStringLiteral("3"));
                  w.grid()->setCell(1, 2, QStringLiteral("1"));
                  w.cmdSave()->click();
              });
        QVERIFY(out.Valid);
        QCOMPARE(out.value(QStringLiteral("Film5")).toInt(), 3);
        QCOMPARE(out.value(QStringLiteral("Film1")).toInt(), 1);
        // Two sizes change in the first pass, the fifth from 2 to 3 and the first from 0 to 1, so
        // a stock site gets two lines. The second pass finds no difference and the number stays at
        // 2.
        QTEST(stockLines(QStringLiteral("CS")), "firstLines");
    }
    const Rows used
        = c().callProc(QStringLiteral("Radiology..spRadio_FilmUsed"), { req, QStringLiteral("XR"), {}, {} });
    QCOMPARE(used.first(u"Film5"), QStringLiteral("3"));
    if (!site.isEmpty()) {
        // The quantity is the change and not the count: the fifth size is saved as 3 but posts 3 -
        // 2 = 1. ItemID is the grid row of the size.
        QCOMPARE(c().query(QStringLiteral("SELECT ItemID, CAST(Quantity AS INTEGER) AS Quantity, LocationID, "
                                          "UserID FROM INVENTORY.tbInvStockCard "
                                          "WHERE TransType = 'CS' ORDER BY ItemID"))
                     .data(),
            (QList<QVariantList> {
                { QStringLiteral("1"), 1, QStringLiteral("165"), QStringLiteral("TECH01") },
                { QStringLiteral("5"), 1, QStringLiteral("165"), QStringLiteral("TECH01") } }));
    }
    // The second save reports success as well, although it had no change to post.
    QCOMPARE(m_db->messageTexts(), (QStringList { "Data successfully saved.", "Data successfully saved." }));
}

void TestFilmWindows::countsAreWholeNumbers_data()
{
    QTest::addColumn<QString>("window");
    // Column 2 holds the used count in both windows; column 3, the spoiled count, is used only
    // with the inventory.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::newRow("used, negative") << "frmFilmsUsedEntry" << 2 << "-3";
    // A whole number, but above the upper limit of 32767 that the message names.
    QTest::newRow("used, beyond a count") << "frmFilmsUsedEntry" << 2 << "99999999";
    QTest::newRow("used, a fraction") << "frmFilmsUsedEntry" << 2 << "2.5";
    QTest::newRow("used, not a number") << "frmFilmsUsedEntry" << 2 << "two";
    QTest::newRow("per examination, used, negative") << "frmFilmInventory" << 2 << "-3";
    QTest::newRow("per examination, spoiled, negative") << "frmFilmInventory" << 3 << "-3";
    QTest::newRow("per examination, spoiled, a fraction") << "frmFilmInventory" << 3 << "2.5";
}

// A count that is not a whole number from 0 up is refused with a message; nothing is stored and
// the window stays open for the correction.
void TestFilmWindows::countsAreWholeNumbers()
{
    QFETCH(QString, window);
    QFETCH(int, column);
    QFETCH(QString, typed);
    const QString req = request(0);
    // Reads both the used and the spoiled count of the first size, because the column under test
    // may be either. Called before and after the save, it shows that neither moved.
    const auto stored = [&] {
        return QStringList { c().callProc(QStringLiteral("Radiology..spRadio_FilmUsed"),
                                    { req, QStringLiteral("XR"), {}, {} })
                                 .first(u"Film1"),
            filmRecord(req).first(u"FilmWaste1") };
    };
    const QStringList before = stored();
    bool stayed = false;
    const Windows::Outcome out = open<FilmRequestWindow>(window, req, [&](FilmRequestWindow &w) {
        // The window has to be visible before Save, or isVisible() afterwards could not tell a
        // window that stayed open from one that closed.
        w.show();
        w.grid()->setCell(1, column, typed);
        w.cmdSave()->click();
        stayed = w.isVisible();
    });
    QVERIFY(stayed);
    QVERIFY(!out.Valid);
    // One message is expected, quoting the text as typed and naming the size of row 1, "8x10".
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            QStringLiteral("Film counts are whole numbers from 0 to 32767: \"%1\" for 8x10 cannot be "
                           "saved.")
                .arg(typed) });
    QCOMPARE(stored(), before);
}

void TestFilmWindows::closeAsksBeforeTypedCountsAreLost_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Two windows with three cases each give six rows.
    for (const char *window : { "frmFilmsUsedEntry", "frmFilmsWasteEntry" }) {
        // Starts a row with its name and window and returns it, so that each call below can append
        // the remaining three columns.
        const auto row = [window](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", window, name) << QString::fromLatin1(window);
        };
        row("nothing typed: closes unasked") << false << int(Ui::No) << true;
        row("typed, kept") << true << int(Ui::No) << false;
        row("typed, abandoned") << true << int(Ui::Yes) << true;
    }
}

// Close, Escape and the close box ask before counts typed since the window opened are lost, as
// the charging windows do; nothing is stored either way.
void TestFilmWindows::closeAsksBeforeTypedCountsAreLost()
{
    QFETCH(QString, window);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    // Each message box gets the answer from the data row, so the same test covers keeping and
    // abandoning the counts.
    m_db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    const QString req = request(0);
    const Rows before = filmRecord(req);
    QList<bool> shown;
    open<FilmRequestWindow>(window, req, [&](FilmRequestWindow &w) {
        if (typed)
            w.grid()->setCell(5, 2, QStringLiteral("7"));
        // Close button, Escape key and close box are tried in turn on the same window. It is shown
        // again before each one, because the one before may have closed it; the typed 7 is still
        // there, so the question must come again.
        for (const auto &close :
            std::initializer_list<std::function<void()>> { [&] { w.cmdClose()->click(); },
                [&] { QTest::keyClick(&w, Qt::Key_Escape); }, [&] { w.close(); } }) {
            w.show();
            close();
            shown << w.isVisible();
        }
    });
    // The three ways must agree: three times visible when the counts are kept, three times hidden
    // when the window closes.
    QCOMPARE(shown, QList<bool>(3, !closed));
    // One question for each way of closing when a count was typed, and none when nothing was
    // typed.
    QCOMPARE(m_db->messageTexts(), typed ? QStringList(3, Ui::unsavedEntryQuestion()) : QStringList());
    QCOMPARE(filmRecord(req).data(), before.data());
}

// A request the department does not have gives no write keyed on it: Save stays disabled, and
// a save forced anyway is refused by the database with its message.
void TestFilmWindows::emptyRequestWritesNothing()
{
    open<frmFilmsUsedEntry>(QStringLiteral("frmFilmsUsedEntry"), QString(), [](frmFilmsUsedEntry &w) {
        QVERIFY(!w.cmdSave()->isEnabled());
        // With no request to load, the label shows "99999" instead of a request's own data.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblHospital"))->text(), QStringLiteral("99999"));
        w.grid()->setCell(1, 2, QStringLiteral("2"));
        // Calls the handler directly, since click() on the disabled Save button would do nothing.
        // This is the forced save, and the refusal must come from below the button.
        w.cmdSave_Click();
        QVERIFY(!w.Valid);
        w.cmdClose()->click();
    });
    // Looks for the typed 2 in the whole table, so a row written under an empty or other request
    // number would be found too.
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioRequestFilms WHERE Film1 = 2"))
                 .toInt(),
        0);
    // The count typed is not dropped unasked.
    QCOMPARE(m_db->messageTexts(),
        (QStringList { QStringLiteral("'' is no request number."), Ui::unsavedEntryQuestion() }));
}

// Spoiled counts typed in the waste entry are recorded on the request; its causes stay.
void TestFilmWindows::spoiledCountsAreRecorded()
{
    // Set before the window opens, so that the change in spoiled films is posted to the stock.
    G().gSiteCode = FilmGridLayout::StockSite;
    const QString req = request(0);
    const Windows::Outcome out
        = open<frmFilmsWasteEntry>(QStringLiteral("frmFilmsWasteEntry"), req, [](frmFilmsWasteEntry &w) {
              // In this window the spoiled count is column 2; in the inventory it is column 3,
              // next to the used count.
              QCOMPARE(w.grid()->grdTable()->horizontalHeaderItem(2)->text(), QStringLiteral("Wasted"));
              QCOMPARE(w.grid()->cell(5, 2), QStringLiteral("1"));
              w.grid()->setCell(5, 2, QStringLiteral("2"));
              w.grid()->setCell(8, 2, QStringLiteral("1"));
              w.cmdSave()->click();
          });
    QVERIFY(out.Valid);
    // The films-wasted window hands its counts back as "Film8", without the "Waste" prefix that
    // the inventory uses for spoiled counts.
    QCOMPARE(out.value(QStringLiteral("Film8")).toInt(), 1);
    const Rows r = filmRecord(req);
    QCOMPARE(r.first(u"FilmWaste5"), QStringLiteral("2"));
    QCOMPARE(r.first(u"FilmWaste8"), QStringLiteral("1"));
    // The window edits counts only, so the cause and location recorded earlier must come through
    // the save unchanged.
    QCOMPARE(r.first(u"WastageCause"), QStringLiteral("Patient moved during the exposure"));
    QCOMPARE(r.first(u"Location"), QStringLiteral("BR"));
    // The fifth size goes from 1 to 2 and the eighth gets 1: two sizes changed, two lines.
    QCOMPARE(stockLines(QStringLiteral("CC")), 2);
}

void TestFilmWindows::inventoryRecordsUsedAndSpoiled()
{
    const QString req = request(1);
    // Gives the request a reference number of its own, so the label check below can tell a loaded
    // value from the form's text.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RefNum = 'XR0417X' WHERE RequestNum = ?"),
        { req });
    const Windows::Outcome out = open<frmFilmInventory>(
        QStringLiteral("frmFilmInventory"), req, [](frmFilmInventory &w) {
            // The request's reference number, not the form's "99999".
            QCOMPARE(
                w.findChild<QLabel *>(QStringLiteral("lblChargeSlip"))->text(), QStringLiteral("XR0417X"));
            QTableWidget *t = w.grid()->grdTable();
            QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("Used"));
            QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Spoiled"));
            // The second request has one used film of the second size. It is not touched here and
            // must be handed back unchanged as Film2.
            QCOMPARE(w.grid()->cell(2, 2), QStringLiteral("1"));
            // The films are out on a loan: shown as borrowed, and the option says so.
            QCOMPARE(w.Location, QStringLiteral("BR"));
            QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("optLocation2"))->isChecked());
            QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtRadCode"))->text(), QStringLiteral("T0001"));
            QCOMPARE(
                w.findChild<QLabel *>(QStringLiteral("lblRadTech"))->text(), QStringLiteral("IBARRA, NOEL"));
            w.grid()->setCell(3, 3, QStringLiteral("2"));
            w.grid()->setCell(8, 3, QStringLiteral("1"));
            w.findChild<QTextEdit *>(QStringLiteral("txtRemarks"))
                ->setPlainText(QStringLiteral("Light leak"));
            // Moves the location from "BR", shown when the window opened, to "RR", which is
            // expected both in the values handed back and in the record.
            w.findChild<QRadioButton *>(QStringLiteral("optLocation1"))->click();
            // A code typed without Enter is recorded; the name label keeps what it showed.
            w.findChild<QLineEdit *>(QStringLiteral("txtRadCode"))->setText(QStringLiteral("T0002"));
            w.dtDateDone()->setDate(QDate(2024, 3, 5));
            // An afternoon time with single digits tests both formats: the caller gets "03/05/2024
            // 02:05:09 PM", the database "2024-03-05 14:05:09".
            w.dtTimeDone()->setTime(QTime(14, 5, 9));
            w.cmdSave()->click();
        });
    QVERIFY(out.Valid);
    QCOMPARE(out.value(QStringLiteral("WasteFilm3")).toInt(), 2);
    QCOMPARE(out.value(QStringLiteral("Film2")).toInt(), 1);
    QCOMPARE(out.value(QStringLiteral("Location")).toString(), QStringLiteral("RR"));
    QCOMPARE(out.value(QStringLiteral("RadTech")).toString(), QStringLiteral("T0002"));
    QCOMPARE(out.value(QStringLiteral("XrayDateTime")).toString(), QStringLiteral("03/05/2024 02:05:09 PM"));
    const Rows r = filmRecord(req);
    QCOMPARE(r.first(u"FilmWaste3"), QStringLiteral("2"));
    QCOMPARE(r.first(u"FilmWaste8"), QStringLiteral("1"));
    QCOMPARE(r.first(u"WastageCause"), QStringLiteral("Light leak"));
    QCOMPARE(r.first(u"Location"), QStringLiteral("RR"));
    QCOMPARE(r.first(u"RadTechCode"), QStringLiteral("T0002"));
    QCOMPARE(r.first(u"XrayDate"), QStringLiteral("2024-03-05 14:05:09"));
    // The inventory posts no film stock.
    QCOMPARE(stockLines(QStringLiteral("CC")) + stockLines(QStringLiteral("CS")), 0);
}

void TestFilmWindows::inventoryInCTHasOneRow()
{
    // The department is switched before the request is looked up and the window opened, since the
    // grid's rows depend on it.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    const QString req = request(0, QStringLiteral("CT"));
    const Windows::Outcome out
        = open<frmFilmInventory>(QStringLiteral("frmFilmInventory"), req, [](frmFilmInventory &w) {
              QCOMPARE(w.grid()->grdTable()->rowCount(), 1);
              QCOMPARE(w.grid()->cell(1, 1), QStringLiteral("KODAK DRYFILM"));
              QCOMPARE(w.grid()->cell(1, 2), QStringLiteral("0"));
              QCOMPARE(w.Location, QStringLiteral("BR"));
              w.grid()->setCell(1, 2, QStringLiteral("2"));
              w.cmdSave()->click();
          });
    QVERIFY(out.Valid);
    QCOMPARE(out.value(QStringLiteral("Film1")).toInt(), 2);
    // The grid has one row here, yet the other sizes are still handed back, as 0.
    QCOMPARE(out.value(QStringLiteral("Film2")).toInt(), 0);
    const Rows used
        = c().callProc(QStringLiteral("Radiology..spRadio_FilmUsed"), { req, QStringLiteral("CT"), {}, {} });
    QCOMPARE(used.first(u"Film1"), QStringLiteral("2"));
}

void TestFilmWindows::saveIsWholeOrNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("failing");
    // The data names the procedure that is made to fail, so each row stops the save at a different
    // statement.
    QTest::newRow("used, second stock line") << "frmFilmsUsedEntry"
                                             << "Radiology..sp_Inv_XRFilmStocks";
    QTest::newRow("used, the counts") << "frmFilmsUsedEntry"
                                      << "RADIOLOGY..spRadio_UpdateFilmsUsed";
    QTest::newRow("spoiled, the counts") << "frmFilmsWasteEntry"
                                         << "RADIOLOGY..spRadio_UpdateFilmsUsed_Waste";
    QTest::newRow("inventory, the spoiled") << "frmFilmInventory"
                                            << "RADIOLOGY..spRadio_UpdateFilmsUsed_Waste";
}

// A failure at any statement of a save takes back what the save wrote before it, says why and
// keeps the window open.
void TestFilmWindows::saveIsWholeOrNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, failing);
    G().gSiteCode = FilmGridLayout::StockSite;
    const QString req = request(0);
    const Rows before = filmRecord(req);
    // Chooses between the two ways of failing below: at the second call for the stock procedure,
    // at the first for the others.
    const bool failingIsStock = failing.endsWith(QLatin1String("XRFilmStocks"));
    // The stock procedure fails at its second line, having written the first; the others fail
    // at once, after the statements before them wrote.
    int calls = 0;
    // Takes the place of the real procedure until cleanup() registers it again. For the stock,
    // call 1 inserts a "CS" line and returns, and call 2 throws; for the others, call 1 inserts
    // the line and throws at once. In both cases a written line exists when the error comes, so
    // finding none afterwards proves the rollback.
    ProcRegistry::add(failing, 16, [&calls, failingIsStock](const SqlConnection &conn, const QStringList &) {
        if (++calls == 1)
            conn.execute(QStringLiteral("INSERT INTO INVENTORY.tbInvStockCard (TransType) VALUES ('CS')"));
        if (calls == 2 || !failingIsStock)
            throw DbError(QStringLiteral("The server is busy."));
        return Rows();
    });
    bool stayedOpen = false;
    open<FilmRequestWindow>(window, req, [&](FilmRequestWindow &w) {
        // Two sizes are changed so that the films-used window calls the stock procedure twice,
        // which the failure at the second call needs.
        w.grid()->setCell(5, 2, QStringLiteral("4"));
        w.grid()->setCell(1, 2, QStringLiteral("6"));
        // Only a grid with a spoiled column beside the used one has more than three columns.
        // Filling it gives the inventory a spoiled count to save as well.
        if (w.grid()->gridLayout().columns() > 3)
            w.grid()->setCell(1, 3, QStringLiteral("6"));
        w.cmdSave()->click();
        // Read before Close is clicked: a result of 0 and Valid still false mean that Save did not
        // finish the window.
        stayedOpen = w.result() == 0 && !w.Valid;
        w.cmdClose()->click();
    });
    QVERIFY(stayedOpen);
    // Closed over counts not saved, the films-used and films-wasted windows ask first.
    QStringList told { QStringLiteral("The server is busy.") };
    if (window != QLatin1String("frmFilmInventory"))
        told << Ui::unsavedEntryQuestion();
    QCOMPARE(m_db->messageTexts(), told);
    // Counts both kinds, so neither the line inserted by the failing procedure nor one posted by
    // the window itself may remain.
    QCOMPARE(stockLines(QStringLiteral("CS")) + stockLines(QStringLiteral("CC")), 0);
    QCOMPARE(filmRecord(req).data(), before.data());
}

// A request not yet released offers the user as the releasing technologist and the server's
// time; the receiver's apostrophe is stored as a back-quote.
void TestFilmWindows::releaseDefaultsToTheUser()
{
    // The date offered in the window and the release time stored below both come from this fixed
    // moment.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2025, 6, 2), QTime(9, 30)));
    const QString req = request(0);
    const Windows::Outcome out
        = open<frmFilmsReleased>(QStringLiteral("frmFilmsReleased"), req, [](frmFilmsReleased &w) {
              QCOMPARE(
                  w.findChild<QLineEdit *>(QStringLiteral("txtRadCode"))->text(), QStringLiteral("TECH01"));
              QCOMPARE(w.dtFilmsDate()->date(), QDate(2025, 6, 2));
              QVERIFY(w.dtFilmsDate()->isEnabled());
              w.findChild<QLineEdit *>(QStringLiteral("txtReceivedBy"))->setText(QStringLiteral("Ana's son"));
              w.findChild<QCheckBox *>(QStringLiteral("chkFilmResult"))->setChecked(true);
              w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
          });
    // cleanup() does not reset the clock in this class, so it is done here, before the first check
    // that could leave the test.
    SqlConnection::setFixedServerNow({});
    QVERIFY(out.Valid);
    const Rows r = filmRecord(req);
    QCOMPARE(r.first(u"FilmsReleased"), QStringLiteral("2025-06-02 09:30:00"));
    QCOMPARE(r.first(u"filmsusercode"), QStringLiteral("TECH01"));
    QCOMPARE(r.first(u"FilmsReceivedBy"), QStringLiteral("Ana`s son"));
    // The three flags are compared together: ticking the film-with-result box sets FilmResult and
    // leaves the other two at 0.
    QCOMPARE(QStringList({ r.first(u"FilmOnly"), r.first(u"ResultOnly"), r.first(u"FilmResult") }),
        QStringList({ "0", "0", "1" }));
}

// The demo's third X-ray request was released yesterday: its date and time stay as recorded.
void TestFilmWindows::releaseRecordedKeepsItsDate()
{
    const QString req = request(2);
    const QString released = filmRecord(req).first(u"FilmsReleased");
    // Without a recorded time, the comparison after the save could pass on two empty texts.
    QVERIFY(!released.isEmpty());
    open<frmFilmsReleased>(QStringLiteral("frmFilmsReleased"), req, [](frmFilmsReleased &w) {
        // Date and time are locked for a release already recorded, while the technologist's code
        // can still be changed.
        QVERIFY(!w.dtFilmsDate()->isEnabled());
        QVERIFY(!w.dtFilmsTime()->isEnabled());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtReceivedBy"))->text(),
            QStringLiteral("Patient's wife"));
        QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("chkFilmResult"))->isChecked());
        w.findChild<QLineEdit *>(QStringLiteral("txtRadCode"))->setText(QStringLiteral("T0002"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    const Rows r = filmRecord(req);
    // The save changes who released the films but not when. The name is looked up from the new
    // code, so it changes along with it.
    QCOMPARE(r.first(u"FilmsReleased"), released);
    QCOMPARE(r.first(u"filmsusercode"), QStringLiteral("T0002"));
    QCOMPARE(r.first(u"filmsuser"), QStringLiteral("JAVIER, ROSALIE"));
}

QTEST_MAIN(TestFilmWindows)
#include "tst_filmwindows.moc"
