/*
 * Tests frmVerifySlip without ever showing it: each test builds the window, calls Form_Load() and
 * works its boxes and buttons directly. The test database is rebuilt for every test and given two
 * charge slips, one of two lines and one of a single line. Results are read from the grid, from
 * the recorded messages and from the global department settings, which outlive a window and so
 * have to be put back.
 */
#include "WindowFixture.h"

#include "AccountsWindows.h"
#include "frmVerifySlip.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

// The slip look-up: the number exactly as typed, the lines of every department, a number not on
// file clearing the grid, and the department options.
class TestVerifySlip : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_seen = 0;
        QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
        // C900X has two lines, one of them without a description, and C901X has one line with
        // another status. The look-up has to find all of them, so lookUp() expects 2 rows and then
        // 1.
        c().execute(QStringLiteral(
            "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, ItemID, Description, RevenueID, "
            "Quantity, Amount, Status) VALUES ('C900X', 'XR-CHEST', 'CHEST PA', 'XR', 1, 450, "
            "'X'), ('C900X', 'D0003', NULL, 'XR', 1, 350, 'X'), ('C901X', 'XR-SKULL', 'SKULL', "
            "'XR', 1, 500, 'C')"));
    }
    void cleanup() { m_db.reset(); }
    void lookUp();
    void departmentOptions();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // The message boxes since the last forget().
    QStringList said() const { return m_db->messageTexts().mid(m_seen); }
    // Remembers how many messages there are so far. said() skips that many, so each number typed
    // in a loop is checked against its own message alone.
    void forget() { m_seen = int(m_db->messageTexts().size()); }
    std::unique_ptr<TestDb> m_db;
    int m_seen = 0;
};

void TestVerifySlip::lookUp()
{
    frmVerifySlip w;
    w.Form_Load();
    auto *number = WindowFixture::child<QLineEdit>(w, QStringLiteral("txtRefNum"));
    auto *grid = WindowFixture::child<QTableWidget>(w, QStringLiteral("grdSlip"));
    // Enter in an empty box does nothing.
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(said(), QStringList());

    number->setText(QStringLiteral("C900X"));
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Code"));
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("D0003"));

    // As typed: a blank or an apostrophe is part of the number, never of the statement.
    for (const char *typed : { "C900X ", "C900X' OR '1'='1" }) {
        forget();
        number->setText(QLatin1String(typed));
        w.cmdSearch_Click();
        QCOMPARE(said(),
            QStringList { QStringLiteral("Charge Slip # ") + QLatin1String(typed)
                + QStringLiteral(" does not exists.") });
        // The grid held the 2 lines of C900X before the first of these look-ups, so 0 rows shows
        // that a failed one clears it.
        QCOMPARE(grid->rowCount(), 0);
    }

    number->setText(QStringLiteral("C901X"));
    w.cmdSearch_Click();
    QCOMPARE(grid->rowCount(), 1);
    w.cmdReset_Click();
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(number->text(), QString());
}

void TestVerifySlip::departmentOptions()
{
    // The setting has to be in place before the window is loaded, as each pass builds a new window
    // to see its effect.
    for (const bool unified : { false, true }) {
        G().gUnifiedSections = unified;
        QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
        frmVerifySlip w;
        w.Form_Load();
        const QList<QRadioButton *> options = w.findChildren<QRadioButton *>();
        int shown = 0;
        for (QRadioButton *o : options)
            shown += o->isVisibleTo(&w) ? 1 : 0;
        QCOMPARE(shown > 0, unified);
        QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
        if (!unified)
            continue;
        for (QRadioButton *o : options) {
            if (o->isVisibleTo(&w) && o->text() == QLatin1String("CT")) {
                o->click();
                QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
            }
        }
    }
    // The setting is global and would otherwise stay on for whatever runs next in this program.
    G().gUnifiedSections = false;
}

QTEST_MAIN(TestVerifySlip)
#include "tst_verifyslip.moc"
