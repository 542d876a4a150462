/*
 * Posts OR numbers to cash assessments through the back-log window and reads the outcome back from
 * the database. Each test logs CLERK01 in and inserts assessment A-100 without an OR number, then
 * fills the boxes and calls the window's handlers directly. What counts is the stored number
 * together with its traces: the messages, the audit row, the remarks of the log-in and whether
 * Save is still offered. The log-in has to come first, because the title and the audit row name a
 * user.
 */
#include "WindowFixture.h"

#include "ColumnLengths.h"
#include "CurrentUser.h"
#include "Rows.h"
#include "frmBackLog.h"

#include <QPushButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

QLineEdit *box(frmBackLog &w, const char *name)
{
    return child<QLineEdit>(w, QLatin1String(name));
}
QPushButton *saveButton(frmBackLog &w)
{
    return child<QPushButton>(w, QStringLiteral("cmdSave"));
}

// A null orNumber is stored as SQL NULL, an assessment not yet posted, while an empty but non-null
// string would be stored as empty text. The tests leave it out and so start unposted.
void addAssessment(TestDb &db, const QString &refnum, const QString &orNumber = {})
{
    db.connection().execute(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, "
                       "DepartmentID, RevenueID, ORNumber) VALUES (?, 'H0001', 'Cruz, Ana', "
                       "'2026-12-01 09:00:00', 'XR', 'XR', ?)"),
        { refnum, orNumber.isNull() ? QVariant() : QVariant(orNumber) });
}

// An unposted assessment comes back as an empty string, which the isEmpty() checks rely on.
QString orNumberOf(TestDb &db, const QString &refnum)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT ORNumber FROM BILLING.tbCashAssessment WHERE refnum = ?"), { refnum })
        .toString();
}

// Setting the text from code does not move the focus out of the box, so the validation is called
// by hand.
void lookUp(frmBackLog &w, const QString &refnum)
{
    box(w, "txtChargeSlip")->setText(refnum);
    w.txtChargeSlip_Validate();
}

// A posting leaves its reference in the remarks of the clerk's log-in row, a second trace beside
// the audit log.
QString remarks(TestDb &db)
{
    return db.connection()
        .scalar(QStringLiteral(
            "SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'CLERK01'"))
        .toString();
}

} // namespace

class TestBackLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Ui::setModalResponder({}); }
    void postsTheOrNumberOnce();
    void refusals_data();
    void refusals();
    void changedReferenceIsCheckedAgainAtSave();
    void loginIdOnAsksForAnAdministrator_data();
    void loginIdOnAsksForAnAdministrator();
    void failedAuditRowUndoesThePosting();
    void boxesTakeAtMostTheirColumnsLength();
};

void TestBackLog::postsTheOrNumberOnce()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addAssessment(db, QStringLiteral("A-100"));
    frmBackLog w;
    w.Form_Load();
    QCOMPARE(w.windowTitle(),
        QStringLiteral("Cash Assessment Back Log Entry - ") + G().gCurrentUser->employeename());
    // Save is offered only after a reference has been found.
    QVERIFY(!saveButton(w)->isEnabled());

    // Leaving the box blank is no error at this point; only a save complains of a blank reference.
    lookUp(w, QStringLiteral("  "));
    QVERIFY(db.messages().isEmpty());
    // The blanks around the reference are trimmed before the search, and the audit text below
    // carries the trimmed form.
    lookUp(w, QStringLiteral(" A-100 "));
    QVERIFY(saveButton(w)->isEnabled());
    const QAbstractItemModel *grid = child<QTableView>(w, QStringLiteral("grdDetails"))->model();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Patient Name"));
    QCOMPARE(grid->index(0, 2).data().toString(), QStringLiteral("Cruz, Ana"));

    // The OR number is trimmed too: " OR-555 " is stored as "OR-555".
    box(w, "txtORNum")->setText(QStringLiteral(" OR-555 "));
    w.cmdSave_Click();
    QVERIFY2(db.messages().isEmpty(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(orNumberOf(db, QStringLiteral("A-100")), QStringLiteral("OR-555"));
    QCOMPARE(auditRows(db, QStringLiteral("Back Log entry. Chargeslip : A-100")), 1);
    // The note is appended, so it stands at the end of whatever the remarks held before.
    QVERIFY(remarks(db).endsWith(QLatin1String("Chargeslipnumber A-100; ")));
    // Posted: Save is withdrawn, so the same pair is not posted twice.
    QVERIFY(!saveButton(w)->isEnabled());

    // The database refuses another OR number for an assessment already posted.
    frmBackLog other;
    // A posted assessment is still found and Save is offered for it; the refusal comes only with
    // the save.
    lookUp(other, QStringLiteral("A-100"));
    box(other, "txtORNum")->setText(QStringLiteral("OR-999"));
    other.cmdSave_Click();
    QCOMPARE(db.messages().size(), 1);
    QVERIFY(db.messages().first().text.contains(QLatin1String("already posted")));
    QCOMPARE(orNumberOf(db, QStringLiteral("A-100")), QStringLiteral("OR-555"));
    // After a refusal the user may correct the entry and try again, so Save is not withdrawn.
    QVERIFY(saveButton(other)->isEnabled());
}

void TestBackLog::refusals_data()
{
    QTest::addColumn<QString>("refnum");
    QTest::addColumn<QString>("orNumber");
    QTest::addColumn<QString>("message");
    QTest::newRow("no OR number") << "A-100"
                                  << ""
                                  << "OR Number is required!";
    QTest::newRow("OR number of blanks") << "A-100"
                                         << "   "
                                         << "OR Number is required!";
    QTest::newRow("reference of blanks") << "  "
                                         << "OR-1"
                                         << "Charge slip number is required!";
    // An apostrophe would end a quoted SQL literal. The ordinary not-found message, with A'1
    // intact, shows that the text was searched for as a value.
    QTest::newRow("apostrophe") << "A'1"
                                << "OR-1"
                                << "Reference Number A'1 was not found in cash assessment file.";
}

void TestBackLog::refusals()
{
    QFETCH(QString, refnum);
    QFETCH(QString, orNumber);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addAssessment(db, QStringLiteral("A-100"));
    frmBackLog w;
    box(w, "txtChargeSlip")->setText(refnum);
    box(w, "txtORNum")->setText(orNumber);
    // No look-up has gone before, so Save is pressed through its handler, which must make every
    // check itself.
    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { message });
    // A-100 is in the table in each row of the data, so a refused save must leave it unposted even
    // where the reference was right.
    QVERIFY(orNumberOf(db, QStringLiteral("A-100")).isEmpty());
    QCOMPARE(auditRows(db, QStringLiteral("Back Log entry. Chargeslip : ") + refnum.trimmed()), 0);
}

// A look-up that fails also cancels the one before it. With A-100 found and then A-404 not found,
// the grid empties and Save goes, so no OR number can be posted on the strength of the earlier
// result.
void TestBackLog::changedReferenceIsCheckedAgainAtSave()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addAssessment(db, QStringLiteral("A-100"));
    frmBackLog w;
    lookUp(w, QStringLiteral("A-100"));
    QVERIFY(saveButton(w)->isEnabled());
    lookUp(w, QStringLiteral("A-404"));
    QCOMPARE(db.messageTexts(),
        QStringList { QStringLiteral("Reference Number A-404 was not found in cash assessment file.") });
    // The whole style is compared, so the box carries no icon or extra button.
    QCOMPARE(db.messages().first().style, int(Ui::OKOnly));
    QVERIFY(!saveButton(w)->isEnabled());
    const QAbstractItemModel *grid = child<QTableView>(w, QStringLiteral("grdDetails"))->model();
    QCOMPARE(grid->rowCount(), 0);
    // The empty grid keeps its headings.
    QCOMPARE(grid->columnCount(), 5);
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Patient Name"));
}

void TestBackLog::loginIdOnAsksForAnAdministrator_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("authorised") << true;
    QTest::newRow("refused") << false;
}

void TestBackLog::loginIdOnAsksForAnAdministrator()
{
    QFETCH(bool, authorised);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // From here a save needs an administrator's consent, which is given or refused as the data row
    // says.
    requireAdministrator(db, authorised);
    addAssessment(db, QStringLiteral("A-100"));
    frmBackLog w;
    lookUp(w, QStringLiteral("A-100"));
    box(w, "txtORNum")->setText(QStringLiteral("OR-7"));
    w.cmdSave_Click();
    const Rows audit = db.connection().query(QStringLiteral(
        "SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE 'Back Log entry%'"));
    // A refusal leaves no trace in the database, and the entry can be saved again.
    if (!authorised) {
        QVERIFY(orNumberOf(db, QStringLiteral("A-100")).isEmpty());
        QVERIFY(audit.isEmpty());
        QVERIFY(saveButton(w)->isEnabled());
        return;
    }
    QCOMPARE(orNumberOf(db, QStringLiteral("A-100")), QStringLiteral("OR-7"));
    // The audit row names the administrator who consented, not the clerk who is logged in.
    QCOMPARE(audit.first(u"EmployeeID"), QStringLiteral("ADMIN01"));
}

// Without its audit row the posting is not kept: the OR number stays unposted, Save stays
// offered and the user is told.
void TestBackLog::failedAuditRowUndoesThePosting()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addAssessment(db, QStringLiteral("A-100"));
    // Dropped only after the log-in, so that the failure falls within the save.
    db.connection().execute(QStringLiteral("DROP TABLE BUILD_FILE.tbBuildUserUpdateLog"));
    frmBackLog w;
    lookUp(w, QStringLiteral("A-100"));
    box(w, "txtORNum")->setText(QStringLiteral("OR-555"));
    w.cmdSave_Click();
    QCOMPARE(db.messages().size(), 1);
    // Only the fixed opening is compared; the text after it may vary with the error.
    QVERIFY2(db.messageTexts().first().startsWith(QStringLiteral("The back-log entry was not saved. ")),
        qPrintable(db.messageTexts().first()));
    QVERIFY(orNumberOf(db, QStringLiteral("A-100")).isEmpty());
    QVERIFY(saveButton(w)->isEnabled());
    // The remark has to be undone with the posting, or the log-in would claim a slip that was
    // never posted.
    QVERIFY(!remarks(db).contains(QLatin1String("Chargeslipnumber A-100")));
}

// A pasted text longer than its column is cut to the column's length before it is stored.
void TestBackLog::boxesTakeAtMostTheirColumnsLength()
{
    const int orLength
        = ColumnLengths::of(QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("ORNumber"));
    // With a length of 0 the comparisons at the end would pass on an empty number.
    QVERIFY(orLength > 0);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addAssessment(db, QStringLiteral("A-100"));
    frmBackLog w;
    box(w, "txtChargeSlip")->setText(QString(10000, QLatin1Char('A')));
    QVERIFY(box(w, "txtChargeSlip")->text().size() <= orLength);
    lookUp(w, QStringLiteral("A-100"));
    // 10003 characters are offered. With a column of 10, for example, "OR-7777777" would be
    // stored.
    box(w, "txtORNum")->setText(QStringLiteral("OR-") + QString(10000, QLatin1Char('7')));
    w.cmdSave_Click();
    // The cut is silent: the user gets no message and the save goes through.
    QVERIFY2(db.messages().isEmpty(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    const QString stored = orNumberOf(db, QStringLiteral("A-100"));
    QCOMPARE(stored.size(), orLength);
    // The beginning of the text is kept and the end is lost.
    QCOMPARE(stored, (QStringLiteral("OR-") + QString(10000, QLatin1Char('7'))).left(orLength));
}

QTEST_MAIN(TestBackLog)
#include "tst_backlog.moc"
