/*
 * Tests how a log-in row's activity trail grows: which open row takes an entry, that the text is
 * joined unchanged, and that a failed write stays silent. Rows are planted and read back with
 * plain SQL, so the checks see the stored column and not what the logger reports. Each test builds
 * its own TestDb and logs a user in first; one of them calls the log-out procedure between
 * entries, which moves the target to another row.
 */
#include "TestDb.h"

#include "ActivityLog.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "SqlConnection.h"

#include <QtTest>

namespace {

// Leaves LogOutDate unset, so the row counts as open. Every row gets the same LogInDate, so only
// LogSequence tells a newer row from an older one.
void openRow(const SqlConnection &c, const QString &employee, const QVariant &remarks)
{
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, Remarks) "
                             "VALUES (?, '2024-03-05 08:00:00', ?)"),
        { employee, remarks });
}

// Writes a null column as <null>, so a test can tell it from an empty trail.
QStringList remarksOf(const SqlConnection &c, const QString &employee)
{
    const Rows rows = c.query(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin "
                                             "WHERE EmployeeID = ? ORDER BY LogSequence"),
        { employee });
    QStringList remarks;
    for (int i = 0; i < rows.count(); ++i)
        remarks.append(rows.isNull(i, u"Remarks") ? QStringLiteral("<null>") : rows.text(i, u"Remarks"));
    return remarks;
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

private slots:
    void remarksAreAppended_data();
    void remarksAreAppended();
    void closedRowsAreLeftAlone();
    void failureKeepsTheTrailAndReachesNoCaller();
};

void TestActivityLog::remarksAreAppended_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("trail");
    // Null joined to text is null in SQL, so this entry survives only if a null trail is treated
    // as empty.
    QTest::newRow("null remarks") << QVariant() << QStringList { "Open User Rights Form; " }
                                  << "Open User Rights Form; ";
    QTest::newRow("no separator added") << QVariant("LogIn:") << QStringList { "Open User Logs;", " Cancel;" }
                                        << "LogIn:Open User Logs; Cancel;";
    QTest::newRow("texts kept as they are")
        << QVariant("LogIn:") << QStringList { "Click Save Cancelled exam of O'Brien  ; ", "Exit REprogram;" }
        << "LogIn:Click Save Cancelled exam of O'Brien  ; Exit REprogram;";
}

void TestActivityLog::remarksAreAppended()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, entries);
    QFETCH(QString, trail);
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    openRow(db.connection(), QStringLiteral("CLERK01"), stored);
    // A second user's open row shows that the update is limited to the given employee.
    openRow(db.connection(), QStringLiteral("TECH01"), QStringLiteral("LogIn:"));
    for (const QString &entry : entries)
        clsFunction::Update_LogFile(QStringLiteral("CLERK01"), entry);
    QCOMPARE(remarksOf(db.connection(), QStringLiteral("CLERK01")), QStringList { trail });
    QCOMPARE(remarksOf(db.connection(), QStringLiteral("TECH01")), QStringList { "LogIn:" });
}

void TestActivityLog::closedRowsAreLeftAlone()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    openRow(c, QStringLiteral("CLERK01"), QStringLiteral("LogIn:Exit REprogram;"));
    c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), { QStringLiteral("CLERK01") });
    // The only row is closed, so the entry is dropped: no row is reopened and none is added.
    clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Click Save; "));
    QCOMPARE(remarksOf(c, QStringLiteral("CLERK01")), QStringList { "LogIn:Exit REprogram;" });

    // A row an earlier session left open keeps its trail: the entry goes to the newest session's
    // row, and so does the log-out.
    openRow(c, QStringLiteral("CLERK01"), QStringLiteral("LogIn:"));
    openRow(c, QStringLiteral("CLERK01"), QStringLiteral("LogIn:Open User Logs;"));
    clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Click Save; "));
    QCOMPARE(remarksOf(c, QStringLiteral("CLERK01")),
        QStringList({ "LogIn:Exit REprogram;", "LogIn:", "LogIn:Open User Logs;Click Save; " }));
    // Closes only the newer of the two open rows, which is why one without a log-out date remains
    // and takes the next entry.
    c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), { QStringLiteral("CLERK01") });
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin "
                                     "WHERE EmployeeID = 'CLERK01' AND LogOutDate IS NULL"))
                 .toInt(),
        1);
    clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Later; "));
    QCOMPARE(remarksOf(c, QStringLiteral("CLERK01")),
        QStringList({ "LogIn:Exit REprogram;", "LogIn:Later; ", "LogIn:Open User Logs;Click Save; " }));
}

void TestActivityLog::failureKeepsTheTrailAndReachesNoCaller()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    openRow(db.connection(), QStringLiteral("CLERK01"), QStringLiteral("LogIn:Open User Logs;"));

    // A closed connection and then a missing current user: both calls must return normally, since
    // an exception leaving them would fail the test.
    db.connection().Close();
    clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Lost; "));
    G().gCurrentUser.reset();
    clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Lost; "));

    // The closed connection cannot be read, so db.open() supplies one for the check.
    QCOMPARE(remarksOf(db.open(), QStringLiteral("CLERK01")), QStringList { "LogIn:Open User Logs;" });
}

QTEST_GUILESS_MAIN(TestActivityLog)
#include "tst_activitylog.moc"
