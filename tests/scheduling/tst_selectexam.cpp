/*
 * Checks the window that lists the exams requested together with a given request and returns the
 * numbers of the ticked ones joined by "|". Every test starts with a new database holding a batch
 * of three requests, plus three near misses that must stay off the list. openList opens the window
 * by name and runs a test's actions inside it. What the window hands back is then read from the
 * returned outcome, where an empty text stands for no choice.
 */
#include "WindowFixture.h"

#include "SchedulingWindows.h"
#include "frmSelectExam.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

using namespace WindowFixture;

// The pick list of a request batch's exams: the ticked exams' request numbers come back as one
// text.
class TestSelectExam : public QObject
{
    Q_OBJECT

private slots:
    // The window is opened by name, so it has to be registered before the first test.
    void initTestCase() { registerSchedulingWindows(); }
    void init();
    void cleanup();
    void listsTheRequestsBatch();
    void handsBackTheTickedRequests_data();
    void handsBackTheTickedRequests();
    void closingWithoutSelectHandsBackNothing();
    void aFailingListIsAMessage();

private:
    // Valid only while m_db is set, from init to cleanup.
    const SqlConnection &c() const { return m_db->connection(); }
    // Stores one request and returns its number. By default it is an XR request without a status.
    QString addRequest(const QString &when, const QString &exam,
        const QString &revenueId = QStringLiteral("XR"), const QString &status = {}) const;
    // Opens the window for a request, runs act on it while it is open and returns what it handed
    // back.
    Windows::Outcome openList(const QString &request, const std::function<void(frmSelectExam &)> &act) const;
    std::unique_ptr<TestDb> m_db;
    QStringList m_batch; // the batch's request numbers, in request order
};

void TestSelectExam::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("ADMIN01")));
    // The entries of a braced list are evaluated from left to right, so the requests are stored in
    // this order and row n of the list can be compared with m_batch.at(n).
    m_batch = { addRequest(QStringLiteral("2026-03-02 08:15:00"), QStringLiteral("CHEST PA")),
        addRequest(QStringLiteral("2026-03-02 08:20:00"), QStringLiteral("SKULL AP/LAT")),
        addRequest(QStringLiteral("2026-03-02 16:40:00"), QStringLiteral("KNEE AP/LAT")) };
    // Not of the batch: cancelled, another day, another department.
    addRequest(QStringLiteral("2026-03-02 09:00:00"), QStringLiteral("PELVIS AP"), QStringLiteral("XR"),
        QStringLiteral("C"));
    // All requests here belong to the same patient. Each of the three extra ones differs from the
    // batch in just one deciding value, so each tests one condition of the list.
    addRequest(QStringLiteral("2026-03-03 08:15:00"), QStringLiteral("HAND PA"));
    addRequest(QStringLiteral("2026-03-02 08:30:00"), QStringLiteral("CT BRAIN"), QStringLiteral("CT"));
}

void TestSelectExam::cleanup()
{
    // Removes the responder, which refers to variables of the finished test.
    Ui::setModalResponder({});
    m_db.reset();
}

QString TestSelectExam::addRequest(
    const QString &when, const QString &exam, const QString &revenueId, const QString &status) const
{
    // The item code is simply the start of the name, "CHES" for "CHEST PA". An empty status is
    // stored as NULL, which is how a request that is not cancelled looks.
    c().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (TransDate, ItemID, Description, "
                               "RevenueID, HospNum, IdNum, LastName, FirstName, Status) "
                               "VALUES (?, ?, ?, ?, 'BATCH01', 'B1', 'BATCH', 'PATIENT', ?)"),
        { when, exam.left(4), exam, revenueId, status.isEmpty() ? QVariant() : QVariant(status) });
    // The highest number is that of the row just inserted, as long as numbers rise with each
    // insert.
    return c().scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests")).toString();
}

Windows::Outcome TestSelectExam::openList(
    const QString &request, const std::function<void(frmSelectExam &)> &act) const
{
    // Holds act by reference, so it is meant for the window opened in this call. The next openList
    // or cleanup replaces it.
    Ui::setModalResponder([&](QDialog *d) {
        act(*qobject_cast<frmSelectExam *>(d));
        // Returns whatever result the actions left: accepted after Select, rejected after
        // reject().
        return d->result();
    });
    // The date is month-first text for the batch's day, 2026-03-02. The property names must be
    // spelled exactly as they are here.
    return Windows::showModal(QStringLiteral("frmSelectExam"),
        { { QStringLiteral("Requestnum"), request },
            { QStringLiteral("TransDate"), QStringLiteral("03/02/2026") } });
}

void TestSelectExam::listsTheRequestsBatch()
{
    // Asks with the last request of the batch and with blanks around its number. The list must
    // still start with the first request, so the whole batch is found from any member.
    openList(QLatin1Char(' ') + m_batch.at(2) + QLatin1Char(' '), [&](frmSelectExam &w) {
        QTableWidget *grid = w.grdExams();
        QCOMPARE(grid->rowCount(), 3);
        // Column 1 carries the request number that is handed back. It is hidden from the user but
        // has to be filled.
        QVERIFY(grid->isColumnHidden(1));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(grid->item(row, 1)->text(), m_batch.at(row));
            QCOMPARE(grid->item(row, frmSelectExam::TickColumn)->text(), QString());
        }
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("SKULL AP/LAT"));
        // The request stored at 16:40 is shown with a 12-hour clock.
        QCOMPARE(grid->item(2, 4)->text(), QStringLiteral("04:40 PM"));
    });
    // An unknown number gives an empty list and an empty choice, but no message, as the last check
    // confirms.
    openList(QStringLiteral("99999"), [](frmSelectExam &w) {
        QCOMPARE(w.grdExams()->rowCount(), 0);
        child<QPushButton>(w, QStringLiteral("cmdSelect"))->click();
        QCOMPARE(w.RequestNumbers, QString());
    });
    QVERIFY(m_db->messages().isEmpty());
}

void TestSelectExam::handsBackTheTickedRequests_data()
{
    // Actions: a row number clicks that row, "all" clicks Select All, "Y@n" writes " Y" into
    // row n's tick column as a list procedure may return it. Chosen: the rows handed back.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("chosen");
    // Rows are clicked as 2, 0, 1 but come back as 0, 1, 2: the order of the list counts, not that
    // of the clicks.
    QTest::newRow("three ticked, in list order") << QStringList { "2", "0", "1" } << QList<int> { 0, 1, 2 };
    // The second click on row 1 clears it again, which leaves row 2.
    QTest::newRow("ticked and cleared again") << QStringList { "1", "2", "1" } << QList<int> { 2 };
    QTest::newRow("nothing ticked") << QStringList() << QList<int>();
    QTest::newRow("select all, one cleared") << QStringList { "all", "0" } << QList<int> { 1, 2 };
    // Row 1 is ticked, then Select All ticks every row and its second click clears every row,
    // including the one ticked by hand.
    QTest::newRow("clearing select all clears single ticks")
        << QStringList { "1", "all", "all" } << QList<int>();
    QTest::newRow("a tick with a blank counts") << QStringList { "Y@0" } << QList<int> { 0 };
    // Select counts " Y" as a tick, but a click on it sets a tick where it would clear a plain
    // one. Row 0 therefore stays chosen.
    QTest::newRow("a click ticks a tick with a blank again")
        << QStringList { "Y@0", "0" } << QList<int> { 0 };
}

void TestSelectExam::handsBackTheTickedRequests()
{
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, chosen);
    const Windows::Outcome outcome = openList(m_batch.at(0), [&](frmSelectExam &w) {
        auto *all = child<QCheckBox>(w, QStringLiteral("chkAll"));
        // Carries out the actions in the order given, since later ones build on the ticks left by
        // earlier ones.
        for (const QString &action : actions) {
            if (action == QLatin1String("all"))
                all->click();
            else if (action.startsWith(QLatin1String("Y@")))
                w.grdExams()
                    ->item(action.mid(2).toInt(), frmSelectExam::TickColumn)
                    ->setText(QStringLiteral(" Y"));
            else
                w.grdExams_Click(action.toInt());
        }
        child<QPushButton>(w, QStringLiteral("cmdSelect"))->click();
    });
    QStringList expected;
    for (int row : chosen)
        expected << m_batch.at(row);
    // Select accepts the window even with nothing ticked. Only the empty text tells the caller
    // that no exam was chosen.
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QCOMPARE(outcome.value(QStringLiteral("RequestNumbers")).toString(), expected.join(QLatin1Char('|')));
}

void TestSelectExam::closingWithoutSelectHandsBackNothing()
{
    const Windows::Outcome outcome = openList(m_batch.at(0), [](frmSelectExam &w) {
        // Everything is ticked first, so an empty result shows that ticks alone hand nothing back
        // without Select.
        child<QCheckBox>(w, QStringLiteral("chkAll"))->click();
        w.reject();
    });
    QCOMPARE(outcome.value(QStringLiteral("RequestNumbers")).toString(), QString());
    // A property that was passed in comes back unchanged, so the empty request numbers are not
    // caused by a lost outcome.
    QCOMPARE(outcome.value(QStringLiteral("TransDate")).toString(), QStringLiteral("03/02/2026"));
}

void TestSelectExam::aFailingListIsAMessage()
{
    // With the table renamed, the query behind the list fails. It needs no renaming back, since
    // the next test gets a new database.
    c().execute(QStringLiteral("ALTER TABLE RADIOLOGY.tbRadiologyRequests RENAME TO tbAside"));
    const Windows::Outcome outcome = openList(m_batch.at(0), [](frmSelectExam &w) {
        QCOMPARE(w.grdExams()->rowCount(), 0);
        // Select is pressed on the empty list as well, and must not add a second message to the
        // one about the failure.
        child<QPushButton>(w, QStringLiteral("cmdSelect"))->click();
    });
    // The window opens in spite of the failed list, so the user sees the message and an empty
    // grid.
    QVERIFY(outcome.shown);
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().first().icon(), int(Ui::Critical));
    QCOMPARE(outcome.value(QStringLiteral("RequestNumbers")).toString(), QString());
}

QTEST_MAIN(TestSelectExam)
#include "tst_selectexam.moc"
