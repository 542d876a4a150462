/*
 * Tests the administrator prompt that guards an action and the employee named in the audit log
 * afterwards. A responder installed through Ui::setModalResponder acts for the person at the
 * keyboard: it notes how each dialog looked, fills in the boxes and returns the dialog result.
 * ModFunc::AdminAuthorize checks the answer and, on success, leaves the code in
 * gVerifiedEmployeeCode. ActivityLog::ActingEmployee picks between that code and the logged-in
 * user according to gLoginIDRequired. Both depend on the shared G() state, so the log-in and the
 * flags have to come before the calls.
 */
#include "TestDb.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "Components.h"
#include "Globals.h"
#include "Passwords.h"
#include "SqlConnection.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace {

// What one dialog looked like when it opened; the list's length also tells how often the user was
// asked.
struct Shown
{
    QString objectName;
    QString title;
    bool passwordMasked = false;
};

// Answers the administrator's log-in dialog with a code and a password, or cancels it.
void answerDialog(QList<Shown> &shown, const QString &code, const QString &password, bool accept)
{
    // The list is captured by reference and must outlive the responder's last call; code and
    // password are copied. The responder stays in place until another is set, so one installation
    // can answer several dialogs.
    Ui::setModalResponder([&shown, code, password, accept](QDialog *dialog) {
        auto *passwordBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        // Noted before the accept test, so a cancelled dialog counts too.
        shown.append({ dialog->objectName(), dialog->windowTitle(),
            passwordBox && passwordBox->echoMode() == QLineEdit::Password });
        if (!accept)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(code);
        passwordBox->setText(password);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestAuthorisation : public QObject
{
    Q_OBJECT

private slots:
    void administratorDialog_data();
    void administratorDialog();
    void everyActionAsksAgain();
    void actingEmployee();
};

void TestAuthorisation::administratorDialog_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<bool>("authorised");
    QTest::newRow("administrator") << "ADMIN01" << TestDb::password() << true << "" << true;
    // The surrounding blanks must be trimmed: the code kept afterwards is compared with plain
    // ADMIN01.
    QTest::newRow("code typed with blanks") << " ADMIN01 " << TestDb::password() << true << "" << true;
    QTest::newRow("wrong password") << "ADMIN01"
                                    << "not-the-password" << true << "" << false;
    QTest::newRow("cancelled") << "ADMIN01" << TestDb::password() << false << "" << false;
    QTest::newRow("not an administrator") << "TECH01" << TestDb::password() << true << "" << false;
    QTest::newRow("unknown code") << "NOBODY" << TestDb::password() << true << "" << false;
    QTest::newRow("inactive administrator")
        << "ADMIN01" << TestDb::password() << true
        << "UPDATE PASSWORD.tbUserAccount SET Active = '0' WHERE EmployeeID = 'ADMIN01'" << false;
}

void TestAuthorisation::administratorDialog()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(bool, accept);
    QFETCH(QString, prepare);
    QFETCH(bool, authorised);

    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // Runs after the log-in and before the dialog, so the account is already inactive when it is
    // checked.
    if (!prepare.isEmpty())
        db.connection().execute(prepare);
    db.recordMessages();
    QList<Shown> shown;
    answerDialog(shown, code, password, accept);
    // A marker value: a refusal must leave it as it is, and a success must replace it.
    G().gVerifiedEmployeeCode = QStringLiteral("EARLIER");
    // The counter is a running total, so only the difference across the call is compared.
    const quint64 verifiedBefore = Passwords::verifications();

    QCOMPARE(ModFunc::AdminAuthorize(), authorised);

    // One password verification for every answer given, whatever the refusal's reason, so the
    // time of a refusal does not tell whether the code exists or is an administrator's.
    QCOMPARE(Passwords::verifications() - verifiedBefore, quint64(accept ? 1 : 0));

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().objectName, QStringLiteral("frmAdminLogin"));
    QCOMPARE(shown.first().title, QStringLiteral("Administrator Rights Only"));
    QVERIFY(shown.first().passwordMasked);
    // Checked before the outcomes part, so these codes must be set even when the dialog is
    // cancelled.
    const UserCheck &check = *G().gUserCheck;
    QCOMPARE(check.PasswordDeptCode, QStringLiteral("00"));
    QCOMPARE(check.PasswordRightCode, QStringLiteral("1"));
    QCOMPARE(check.employeerightcode, QStringLiteral("30"));
    QCOMPARE(check.Valid(), authorised);
    if (authorised) {
        QVERIFY(db.messages().isEmpty());
        QCOMPARE(G().gVerifiedEmployeeCode, QStringLiteral("ADMIN01"));
        return;
    }
    // A cancel, a wrong password and an unknown code all give this same single message, which does
    // not tell the reasons apart.
    QCOMPARE(db.messages().size(), 1);
    QCOMPARE(db.messages().first().text, QStringLiteral("Access denied!"));
    QCOMPARE(db.messages().first().title, QStringLiteral("Unauthorized user"));
    QCOMPARE(db.messages().first().style, int(Ui::Information) | int(Ui::OKOnly));
    QCOMPARE(G().gVerifiedEmployeeCode, QStringLiteral("EARLIER"));
}

void TestAuthorisation::everyActionAsksAgain()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    db.recordMessages();
    QList<Shown> shown;
    answerDialog(shown, QStringLiteral("ADMIN01"), TestDb::password(), false);
    QVERIFY(!ModFunc::AdminAuthorize());
    answerDialog(shown, QStringLiteral("ADMIN01"), TestDb::password(), true);
    QVERIFY(ModFunc::AdminAuthorize());
    // A success is not remembered: this call opens the dialog again, which makes three with the
    // cancelled one and the first success.
    QVERIFY(ModFunc::AdminAuthorize());
    QCOMPARE(shown.size(), 3);
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Access denied!") });
    QCOMPARE(G().gVerifiedEmployeeCode, QStringLiteral("ADMIN01"));
}

// The audit row names the administrator who authorised the action while the department asks
// for one; the trail stays under the logged-in user.
void TestAuthorisation::actingEmployee()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    Globals &g = G();
    g.gLogUserCode = QStringLiteral("CLERK01");
    g.gSectionForm = QStringLiteral("XRAY");
    // Creates the log-in row that Update_LogFile appends to further down.
    db.connection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { QString(), g.gLogUserCode, QStringLiteral("LogIn:"), QString(), QString() });
    QList<Shown> shown;
    answerDialog(shown, QStringLiteral("ADMIN01"), TestDb::password(), true);

    g.gLoginIDRequired = false;
    ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), g.gSectionForm, QStringLiteral("SAVE FILM"));
    g.gLoginIDRequired = true;
    QVERIFY(ModFunc::AdminAuthorize());
    // The apostrophe in the text must reach the table unchanged, and the employee code now comes
    // from the dialog just accepted.
    ActivityLog::LogUserUpdate(ActivityLog::ActingEmployee(), g.gSectionForm,
        QStringLiteral("SAVE OPD REQUEST; HOSPNUM:O'Neil; IDNUM:123B"));
    clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Click Save; "));

    const Rows audit = db.connection().query(QStringLiteral(
        "SELECT EmployeeID, Form, Activity FROM BUILD_FILE.tbBuildUserUpdateLog ORDER BY LogID"));
    QCOMPARE(audit.count(), 2);
    QCOMPARE(audit.text(0, u"EmployeeID"), QStringLiteral("CLERK01"));
    QCOMPARE(audit.text(0, u"Activity"), QStringLiteral("SAVE FILM"));
    QCOMPARE(audit.text(1, u"EmployeeID"), QStringLiteral("ADMIN01"));
    QCOMPARE(audit.text(1, u"Form"), QStringLiteral("XRAY"));
    QCOMPARE(audit.text(1, u"Activity"), QStringLiteral("SAVE OPD REQUEST; HOSPNUM:O'Neil; IDNUM:123B"));
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin "
                                        "WHERE EmployeeID = 'CLERK01'"))
                 .toString(),
        QStringLiteral("LogIn:Click Save; "));
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin "
                                        "WHERE EmployeeID = 'ADMIN01'"))
                 .toInt(),
        0);

    // Switching to a department that does not ask records the logged-in user again.
    g.gLoginIDRequired = false;
    // Nothing in this test has cleared gVerifiedEmployeeCode, so the flag alone decides the
    // answer.
    QCOMPARE(ActivityLog::ActingEmployee(), QStringLiteral("CLERK01"));
}

// The prompts are widgets and need the QApplication that QTEST_MAIN creates when the widgets
// module is in use.
QTEST_MAIN(TestAuthorisation)
#include "tst_authorisation.moc"
