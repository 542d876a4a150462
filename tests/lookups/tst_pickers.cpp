/*
 * Plays the user in the lookup windows for radiology requests and results, and checks what they
 * list and hand back. The two pick tests install a responder that receives each dialog, reads its
 * grid, calls its button slots and returns its result. Other tests create a window themselves, set
 * its criteria and then call Form_Load, which runs the search. Helpers fill the test database and
 * find rows by the text in the first column. Two tests need no window: one covers the questions
 * about a repeated ward order, the other the reading of a long list in batches.
 */
#include "WindowFixture.h"

#include "Pickers.h"
#include "RadError.h"
#include "Rows.h"
#include "Ui.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultsFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace WindowFixture;

namespace {

// The insert does not supply RequestNum, so it is read back through RefNum. Callers must therefore
// pass a RefNum not used before in this database, as PK-1 to PK-4 are.
QString addRequest(TestDb &db, const QString &refnum, const QString &hospNum, const QString &revenueID,
    const QString &transDate)
{
    const SqlConnection &c = db.connection();
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, HospNum, RevenueID, TransDate, "
                       "Description) VALUES (?, ?, ?, ?, ?)"),
        { refnum, hospNum, revenueID, transDate, QStringLiteral("Exam ") + refnum });
    return c
        .scalar(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
            { refnum })
        .toString();
}

// RevenueID is fixed to XR, so this suits X-ray requests only. The request number arrives as text
// and is converted; text that is not a number would be stored as 0.
void addResult(TestDb &db, const QString &requestNum, const QString &radCode)
{
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, RadCode) "
                       "VALUES (?, 'XR', ?)"),
        { requestNum.toLongLong(), radCode });
}

// Two patients; the first has two X-ray requests (one read by R1, one by R2) and an
// ultrasound request, the second has none.
struct Patients
{
    // RequestNum values as text, so they compare directly with what the grids display.
    QString xr1, xr2, us;
};

// MARIO (P-9002) gets an X-ray request too, PK-4, with a result by R2; its number is not returned.
// Both patients therefore appear in a search for their shared last name and in the list of R2,
// which pickResultFile relies on. The request dates rise from PK-1 to PK-4, so a list with the
// latest first shows xr2 before xr1.
Patients addPatients(TestDb &db)
{
    const SqlConnection &c = db.connection();
    const QString sql = QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)");
    c.execute(sql,
        { QStringLiteral("P-9001"), QStringLiteral("REYES"), QStringLiteral("MARIA"),
            QStringLiteral("LUZ") });
    c.execute(
        sql, { QStringLiteral("P-9002"), QStringLiteral("REYES"), QStringLiteral("MARIO"), QVariant() });
    Patients p;
    p.xr1 = addRequest(db, QStringLiteral("PK-1"), QStringLiteral("P-9001"), QStringLiteral("XR"),
        QStringLiteral("2026-11-01 08:00:00"));
    p.xr2 = addRequest(db, QStringLiteral("PK-2"), QStringLiteral("P-9001"), QStringLiteral("XR"),
        QStringLiteral("2026-11-02 08:00:00"));
    p.us = addRequest(db, QStringLiteral("PK-3"), QStringLiteral("P-9001"), QStringLiteral("US"),
        QStringLiteral("2026-11-03 08:00:00"));
    addResult(db, p.xr1, QStringLiteral("R1"));
    addResult(db, p.xr2, QStringLiteral("R2"));
    addResult(db,
        addRequest(db, QStringLiteral("PK-4"), QStringLiteral("P-9002"), QStringLiteral("XR"),
            QStringLiteral("2026-11-04 08:00:00")),
        QStringLiteral("R2"));
    return p;
}

// Works for the master, request and results windows alike, because their grids share this object
// name.
QTableView *grid(QDialog *d)
{
    return child<QTableView>(*d, QStringLiteral("grdTable"));
}

int rowCount(QDialog *d)
{
    return grid(d)->model()->rowCount();
}

// Reads the display text from the model, so rows scrolled out of sight are included.
QStringList firstColumn(QDialog *d)
{
    QStringList values;
    for (int r = 0; r < rowCount(d); ++r)
        values << grid(d)->model()->index(r, 0).data().toString();
    return values;
}

// Makes the first row with this code the current one, for a following Select. When the code is not
// listed, the current row stays as it was and the caller gets false.
bool chooseRow(QDialog *d, const QString &code)
{
    const int row = int(firstColumn(d).indexOf(code));
    if (row < 0)
        return false;
    grid(d)->setCurrentIndex(grid(d)->model()->index(row, 0));
    return true;
}

// Answers the master list: searches for `search` (when set), narrows it to the radiologist code
// (when set) and picks `hospNum`, or closes it when `hospNum` is empty.
void answerMaster(frmRequestMaster *m, const QString &search, const QString &radCode, const QString &hospNum)
{
    // Null and empty differ here: a null search leaves the window's own text and rows alone, while
    // an empty one would still be typed in and reload the list.
    if (!search.isNull()) {
        child<QLineEdit>(*m, QStringLiteral("txtSearch"))->setText(search);
        m->LoadList();
    }
    if (!radCode.isEmpty()) {
        auto *all = child<QCheckBox>(*m, QStringLiteral("ChkAll"));
        // A click toggles the box, so it is sent only while the box is checked; pickResultFile
        // calls this function twice on one window, and an unconditional second click would check
        // it again. Unlike setChecked, click() also emits clicked().
        if (all->isChecked())
            all->click();
        child<QLineEdit>(*m, QStringLiteral("txtRadsCode"))->setText(radCode);
    }
    // A patient who is not listed ends in Close as well, so a search that finds too little shows
    // up as an empty pick.
    if (hospNum.isEmpty() || !chooseRow(m, hospNum))
        m->cmdClose_Click();
    else
        m->cmdSelect_Click();
}

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot ending in _data
// supplies the rows for the slot of the same name, which then runs once per row; cleanup() follows
// every such run.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    // The responders capture local variables of the test by reference, so none may outlive it.
    // This also runs when a failed check has returned from the test early.
    void cleanup() { Ui::setModalResponder({}); }
    void pickRequest_data();
    void pickRequest();
    void pickResultFile();
    void resultListWithoutResultsOffersNoSelect();
    void masterListKeepsItsPlacement();
    void repeatedWardOrder_data();
    void repeatedWardOrder();
    void gridOfItemsReadsInBatches_data();
    void gridOfItemsReadsInBatches();
};

// With the master list closed, the request list must not open at all: one window is counted, and
// the "first" given as request pick in that row goes unused.
void TestPickers::pickRequest_data()
{
    QTest::addColumn<QString>("masterPick");
    QTest::addColumn<QString>("requestPick"); // "first", "second" or empty for Close
    QTest::addColumn<QString>("expected"); // "first", "second" or empty
    QTest::addColumn<int>("windowsShown");
    QTest::newRow("request picked") << "P-9001"
                                    << "first"
                                    << "first" << 2;
    QTest::newRow("other request picked") << "P-9001"
                                          << "second"
                                          << "second" << 2;
    QTest::newRow("master list closed") << ""
                                        << "first"
                                        << "" << 1;
    QTest::newRow("request list closed") << "P-9001"
                                         << ""
                                         << "" << 2;
}

void TestPickers::pickRequest()
{
    QFETCH(QString, masterPick);
    QFETCH(QString, requestPick);
    QFETCH(QString, expected);
    QFETCH(int, windowsShown);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const Patients p = addPatients(db);
    // The data rows can only say "first" or "second", since the request numbers exist once the
    // test has filled its database. Any other word gives an empty string, which is also the
    // expected result of closing a list.
    const auto code = [&p](const QString &which) {
        return which == QLatin1String("first") ? p.xr1 : which == QLatin1String("second") ? p.xr2 : QString();
    };

    QStringList shown;
    QStringList listed;
    QString name;
    bool searchedOnLoad = false;
    Ui::setModalResponder([&](QDialog *d) -> int {
        shown << d->objectName();
        if (auto *m = qobject_cast<frmRequestMaster *>(d)) {
            // Has to be read before answerMaster() types its own search; afterwards the rows would
            // no longer show what the window loaded by itself.
            searchedOnLoad = !firstColumn(m).isEmpty();
            answerMaster(m, QStringLiteral("reyes"), {}, masterPick);
        } else if (auto *r = qobject_cast<frmRequestFile *>(d)) {
            listed = firstColumn(r);
            name = child<QLabel>(*r, QStringLiteral("lblName"))->text();
            if (requestPick.isEmpty() || !chooseRow(r, code(requestPick)))
                r->cmdClose_Click();
            else
                r->cmdSelect_Click();
        }
        // The button slot called above has left its outcome in the dialog; passing it on lets the
        // code that opened the window go on as after a real click.
        return d->result();
    });

    QCOMPARE(ModFunc::PickRequest(), code(expected));
    // Opened without criteria, it lists every patient with requests in the department.
    QVERIFY(searchedOnLoad);
    QCOMPARE(shown.size(), windowsShown);
    QCOMPARE(shown.first(), QStringLiteral("frmRequestMaster"));
    // The name and the rows are captured only when the request list opens, so they are compared
    // only then.
    if (windowsShown == 2) {
        QCOMPARE(shown.last(), QStringLiteral("frmRequestFile"));
        QCOMPARE(name, QStringLiteral("REYES, MARIA LUZ"));
        // Only the department's requests, the latest first.
        QCOMPARE(listed, (QStringList { p.xr2, p.xr1 }));
    }
}

void TestPickers::pickResultFile()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const Patients p = addPatients(db);

    QStringList masterRows;
    QStringList results;
    QString name, title, search, otherName;
    Ui::setModalResponder([&](QDialog *d) -> int {
        if (auto *m = qobject_cast<frmRequestMaster *>(d)) {
            title = m->windowTitle();
            search = child<QLineEdit>(*m, QStringLiteral("txtSearch"))->text();
            // Taken before the list is narrowed to R2, so it shows the result of the opening
            // search alone.
            masterRows = firstColumn(m);
            // Select is pressed twice on the same window. The first choice, P-9002, serves only to
            // read the name built for a patient without a middle name; the second, P-9001,
            // replaces it and decides whose results are listed next.
            answerMaster(m, QString(), QStringLiteral("R2"), QStringLiteral("P-9002"));
            otherName = m->RecordName;
            answerMaster(m, QString(), QStringLiteral("R2"), QStringLiteral("P-9001"));
        } else if (auto *r = qobject_cast<frmResultsFile *>(d)) {
            results = firstColumn(r);
            name = child<QLabel>(*r, QStringLiteral("lblName"))->text();
            // No row is chosen by the test here: Return has to pick the single listed result by
            // itself.
            QTest::keyClick(grid(r), Qt::Key_Return);
        }
        return d->result();
    });

    // "Reyes, Mari" is the start of both REYES, MARIA and REYES, MARIO, so the master list must
    // hold two patients, and letter case must not matter. Of MARIA's two results only xr2 was read
    // by R2, so that number comes back.
    QCOMPARE(ModFunc::PickResultFile(QStringLiteral("Reyes, Mari")), p.xr2);
    QCOMPARE(title, QString());
    QCOMPARE(search, QStringLiteral("Reyes, Mari"));
    // The second patient has no middle name: no trailing blank.
    QCOMPARE(otherName, QStringLiteral("REYES, MARIO"));
    // The search ran as the list loaded, on the name's start: the patients with requests.
    QCOMPARE(masterRows, (QStringList { QStringLiteral("P-9001"), QStringLiteral("P-9002") }));
    QCOMPARE(name, QStringLiteral("REYES, MARIA LUZ"));
    QCOMPARE(results, QStringList { p.xr2 }); // only the radiologist's own result

    // A hospital number finds the patient too, and a double-click chooses.
    frmRequestMaster master;
    // The criteria must be in place before Form_Load, because the search runs during loading.
    master.SearchCriteria = QStringLiteral("P-9002");
    master.Form_Load();
    QCOMPARE(firstColumn(&master), QStringList { QStringLiteral("P-9002") });
    // The signal is emitted directly, so the test needs neither a visible window nor a mouse
    // position.
    emit grid(&master)->doubleClicked(grid(&master)->model()->index(0, 0));
    QVERIFY(master.Valid);
    QCOMPARE(master.ResultCode, QStringLiteral("P-9002"));
}

void TestPickers::resultListWithoutResultsOffersNoSelect()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addPatients(db);
    frmResultsFile results;
    results.HospNum = QStringLiteral("P-9001");
    // P-9001 has results by R1 and R2 but none by R9, so the list is empty because of the
    // radiologist and not the patient.
    results.RadCode = QStringLiteral("R9");
    results.Form_Load();
    QCOMPARE(rowCount(&results), 0);
    // The empty list keeps its headings.
    QVERIFY(grid(&results)->model()->columnCount() > 0);
    QCOMPARE(grid(&results)->model()->headerData(0, Qt::Horizontal).toString().isEmpty(), false);
    QVERIFY(!child<QPushButton>(results, QStringLiteral("cmdSelect"))->isEnabled());
    // Both ways round the disabled button are tried: the Return key in the grid and a direct call
    // of the slot. Neither may mark the window as valid or leave a code behind.
    QTest::keyClick(grid(&results), Qt::Key_Return);
    results.cmdSelect_Click();
    QVERIFY(!results.Valid);
    QVERIFY(results.ResultCode.isEmpty());
}

void TestPickers::masterListKeepsItsPlacement()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    {
        // The inner block destroys this window before the next one is created, so the size must be
        // kept outside the object. Resizing comes after Form_Load, as loading sets the size that
        // was kept. Closing without a choice must keep it too.
        frmRequestMaster master;
        master.Form_Load();
        master.resize(700, 500);
        master.cmdClose_Click();
        QVERIFY(!master.Valid);
    }
    frmRequestMaster again;
    again.Form_Load();
    QCOMPARE(again.size(), QSize(700, 500));
}

void TestPickers::repeatedWardOrder_data()
{
    QTest::addColumn<QString>("pending"); // request date of an unprocessed order, or empty
    QTest::addColumn<bool>("postedToday");
    QTest::addColumn<int>("requestedAnswer");
    QTest::addColumn<int>("postedAnswer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("added");
    QTest::newRow("nothing earlier") << "" << false << 0 << 0 << 0 << true;
    // The order was also posted today, yet one question is expected: Cancel on the first ends the
    // matter. With OK, the row named "requested, OK, posted, No" goes on to the second question
    // and counts two. An answer of 0 stands for a question that is not asked.
    QTest::newRow("requested, Cancel") << "2026-12-01 09:05:00" << true << int(Ui::Cancel) << 0 << 1 << false;
    QTest::newRow("requested, OK") << "2026-12-01 09:05:00" << false << int(Ui::OK) << 0 << 1 << true;
    QTest::newRow("requested, OK, posted, No")
        << "2026-12-01 09:05:00" << true << int(Ui::OK) << int(Ui::No) << 2 << false;
    QTest::newRow("posted, No") << "" << true << 0 << int(Ui::No) << 1 << false;
    QTest::newRow("posted, Yes") << "" << true << 0 << int(Ui::Yes) << 1 << true;
}

// As the order windows combine the two questions.
void TestPickers::repeatedWardOrder()
{
    QFETCH(QString, pending);
    QFETCH(bool, postedToday);
    QFETCH(int, requestedAnswer);
    QFETCH(int, postedAnswer);
    QFETCH(int, questions);
    QFETCH(bool, added);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    const QString insert
        = QStringLiteral("INSERT INTO STATION.tbNurseRequestItems (IdNum, ItemID, DepartmentID, "
                         "RequestDate, ProcessDate) VALUES (?, ?, ?, ?, ?)");
    // Today comes from the database server's clock, and both the stored dates and the expected
    // text are built from it, so they agree whatever the local clock says. The row processed
    // yesterday at 23:59:59 lies one second outside this day.
    const QDate today = c.serverNow().date();
    const QString processed = today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:30:00");
    // The null ProcessDate is what makes this order unprocessed.
    if (!pending.isEmpty())
        c.execute(insert,
            { QStringLiteral("ADM-1"), QStringLiteral("MED-7"), QStringLiteral("PH"), pending, QVariant() });
    if (postedToday)
        c.execute(insert,
            { QStringLiteral("ADM-1"), QStringLiteral("MED-7"), QStringLiteral("PH"), processed, processed });
    // None of these concern the order: processed yesterday, another item, another department,
    // another patient.
    c.execute(insert,
        { QStringLiteral("ADM-1"), QStringLiteral("MED-7"), QStringLiteral("PH"),
            QStringLiteral("2020-01-01 08:00:00"),
            today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59") });
    // Its ProcessDate is null as well, so only the item keeps it apart from a pending MED-7 order.
    c.execute(insert,
        { QStringLiteral("ADM-1"), QStringLiteral("MED-8"), QStringLiteral("PH"), pending, QVariant() });
    c.execute(insert,
        { QStringLiteral("ADM-1"), QStringLiteral("MED-7"), QStringLiteral("CS"), processed, processed });
    c.execute(insert,
        { QStringLiteral("ADM-2"), QStringLiteral("MED-7"), QStringLiteral("PH"), pending, QVariant() });

    // The stored 2026-12-01 09:05:00 must appear as 12/1/2026 9:05:00 AM, without leading zeros.
    // Blanks and spelling count in both texts, as they are compared whole.
    const QString requestedText
        = QStringLiteral(" The Item is already requested at 12/1/2026 9:05:00 AM. Do you want to proceed? ");
    const QString postedText = QStringLiteral("This Request has been PROCCESSED TODAY AT ")
        + QStringLiteral("%1/%2/%3 8:30:00 AM").arg(today.month()).arg(today.day()).arg(today.year())
        + QStringLiteral("! Do you wish to REPEAT it ?");
    // Any text other than the first question gets the posted answer, even an unexpected one; the
    // loop over the recorded messages then catches the wrong wording.
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        return call.text == requestedText ? requestedAnswer : postedAnswer;
    });

    // The stored values have no blanks around them, so the orders are found only if the functions
    // disregard the blanks given here.
    const QString reg = QStringLiteral(" ADM-1 "), item = QStringLiteral(" MED-7"),
                  dept = QStringLiteral("PH ");
    // Both functions return true to stop the order, not to confirm it: Cancel or No gives true.
    // The && skips the second call once the first has stopped the order, which keeps the count of
    // questions at one.
    const bool isAdded = !ModFunc::ConfirmRepeatNurseExam(reg, item, dept)
        && !ModFunc::ConfirmRepeatPostedExam(reg, item, dept);
    QCOMPARE(isAdded, added);
    QCOMPARE(db.messages().size(), questions);
    for (const Ui::MsgBoxCall &call : db.messages()) {
        QCOMPARE(call.title, QStringLiteral("Message "));
        if (call.text == requestedText)
            QCOMPARE(call.style, int(Ui::OKCancel));
        else {
            QCOMPARE(call.text, postedText);
            QCOMPARE(call.style, int(Ui::YesNo | Ui::Critical));
        }
    }
    if (!pending.isEmpty())
        QCOMPARE(db.messages().first().text, requestedText);
}

// The macro needs only the class declaration, so the slots defined below it run as well.
QTEST_MAIN(TestPickers)
void TestPickers::gridOfItemsReadsInBatches_data()
{
    QTest::addColumn<int>("total"); // rows of the whole list
    QTest::addColumn<int>("failAt"); // the offset whose batch fails; -1: none
    QTest::addColumn<bool>("cleared"); // the grid is cleared for another list before the scrolls
    QTest::addColumn<int>("scrolls"); // to the grid's end
    QTest::addColumn<bool>("readAll");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("offsets"); // of the batches read
    const int b = PickList::BatchRows;
    // With batches of 100 rows, for example, this makes 225 rows, read at offsets 0, 100 and 200,
    // the last read giving 25.
    const int whole = 2 * b + b / 4; // the last batch short
    QTest::newRow("first batch at once") << whole << -1 << false << 0 << false << b << QList<int> { 0 };
    QTest::newRow("scrolling reads the next")
        << whole << -1 << false << 1 << false << 2 * b << QList<int> { 0, b };
    // Four scrolls but three reads: the second scroll brings the short batch, and the others must
    // not ask again.
    QTest::newRow("a short batch is the last")
        << whole << -1 << false << 4 << false << whole << QList<int> { 0, b, 2 * b };
    // The total is an exact multiple of the batch size, so the second batch is full and does not
    // reveal the end. One more read, at 2 * b, comes back empty and settles it.
    QTest::newRow("an empty batch is the last")
        << 2 * b << -1 << false << 4 << false << 2 * b << QList<int> { 0, b, 2 * b };
    QTest::newRow("a short first batch is all")
        << b * 3 / 4 << -1 << false << 2 << false << b * 3 / 4 << QList<int> { 0 };
    QTest::newRow("every row for a sort")
        << whole << -1 << false << 0 << true << whole << QList<int> { 0, b, 2 * b };
    // The failing offset is listed because the read was attempted. Neither the later scrolls nor
    // the request for all rows may try it again.
    QTest::newRow("an error ends the list") << whole << b << false << 3 << true << b << QList<int> { 0, b };
    QTest::newRow("another list ends the reading")
        << whole << -1 << true << 2 << true << 0 << QList<int> { 0 };
}

// A grid of items shows the first batch and appends the next ones as the user scrolls to its end,
// or all of them for what needs every row; a database error ends the list with its message.
void TestPickers::gridOfItemsReadsInBatches()
{
    QFETCH(int, total);
    QFETCH(int, failAt);
    QFETCH(bool, cleared);
    QFETCH(int, scrolls);
    QFETCH(bool, readAll);
    QFETCH(int, rows);
    QFETCH(QList<int>, offsets);
    QList<int> read;
    const auto batch = [&](int offset) {
        // Noted before the failure is thrown, so that failed reads are counted too.
        read << offset;
        if (offset == failAt)
            throw RadError(QStringLiteral("The server went away."));
        Rows r(QStringList { QStringLiteral("Line") });
        // Each row holds its own position in the whole list, so a gap, a repeat or a wrong order
        // shows in the final check. At an offset equal to the total the loop does not run and the
        // batch is empty.
        for (int i = offset; i < std::min(total, offset + PickList::BatchRows); ++i)
            r.append({ i });
        return r;
    };
    QStringList messages;
    Ui::setMsgBoxResponder([&](const Ui::MsgBoxCall &call) {
        messages << call.text;
        return int(Ui::OK);
    });
    // Shown at a fixed, small size and waited for, so that the grid has a real layout and
    // scrolling to the end moves its scroll bar.
    QTableWidget grid(0, 1);
    grid.resize(200, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const auto append = [&grid](const Rows &lines) {
        // The old row count must be taken before the grid grows, as it is where the new lines
        // start. The table takes ownership of the items.
        const int first = grid.rowCount();
        grid.setRowCount(first + int(lines.count()));
        for (int r = 0; r < lines.count(); ++r)
            grid.setItem(first + r, 0, new QTableWidgetItem(lines.text(r, 0)));
    };
    // The first batch is read right here, as an argument, which accounts for offset 0 in every
    // expected list; the function itself is passed for the later ones.
    PickList::appendInBatches(&grid, batch, append, batch(0));
    if (cleared) {
        grid.setRowCount(0);
        grid.scrollToTop();
    }
    for (int i = 0; i < scrolls; ++i)
        grid.scrollToBottom();
    if (readAll)
        PickList::readRemainingBatches(&grid);
    // Reset before the comparisons, because a failing one returns at once and cleanup() resets
    // only the modal responder, while this one refers to local variables.
    Ui::setMsgBoxResponder({});
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(read, offsets);
    for (int r = 0; r < grid.rowCount(); ++r)
        QCOMPARE(grid.item(r, 0)->text(), QString::number(r));
    // The message must come exactly once, although three scrolls and a request for all rows reach
    // the failing batch.
    QCOMPARE(messages, failAt < 0 ? QStringList() : QStringList { QStringLiteral("The server went away.") });
}

#include "tst_pickers.moc"
