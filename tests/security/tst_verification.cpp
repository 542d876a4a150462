/*
 * Tests the dialog that asks for an employee code and password, at three levels: the check called
 * directly, the dialog shown modally and worked by key presses, and the database procedure called
 * without any dialog. Each test, and each data row, starts with a new database, CLERK01 logged in
 * and an empty VerifyName. That name is static and outlives the dialog, while OKProceed and
 * VerifyID belong to the single dialog and tell the caller how it ended.
 */
#include "TestDb.h"

#include "Globals.h"
#include "PasswordCipher.h"
#include "frmDeletePassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString Refused = QStringLiteral("User Name or Password may not be valid!");

QLineEdit *box(QWidget &w, const char *name)
{
    return w.findChild<QLineEdit *>(QLatin1String(name));
}

// Shows the dialog as the main window does: the responder types and presses keys.
void showWith(frmDeletePassword &w, const std::function<void(frmDeletePassword &)> &typing)
{
    // The responder refers to typing by reference, which is valid because ShowModal returns before
    // showWith does. It stays installed afterwards, until the next showing replaces it or cleanup
    // removes it.
    Ui::setModalResponder([&](QDialog *dialog) {
        dialog->show();
        typing(*static_cast<frmDeletePassword *>(dialog));
        return dialog->result();
    });
    // Loaded anew for every showing, also when the same dialog is shown a second time.
    w.Form_Load();
    Ui::ShowModal(&w);
}
} // namespace

class TestPasswordVerification : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadsForTheLoggedInUser();
    void check_data();
    void check();
    void acceptanceClosesWithTheCode();
    void refusalKeepsTheWindowUntilTheLimit();
    void escapeClosesRefused();
    void procedureNeverSeesThePlainPassword();

private:
    // Built in init and released in cleanup, so that no test sees accounts changed by another,
    // such as the one made inactive in the last test.
    std::unique_ptr<TestDb> m_db;
};

void TestPasswordVerification::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    // The section the verification is made for, held in a global; the direct procedure call in the
    // last test passes the same XR.
    G().gListedRevenueID = QStringLiteral("XR");
    m_db->recordMessages();
    frmDeletePassword::VerifyName.clear();
}

void TestPasswordVerification::cleanup()
{
    Ui::setModalResponder({});
    m_db.reset();
}

void TestPasswordVerification::loadsForTheLoggedInUser()
{
    frmDeletePassword w;
    // Set before the load to show that Form_Load replaces the remark with its own text.
    w.lblRemarks()->setText(QStringLiteral("User Login Information needed."));
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Password Verification"));
    QCOMPARE(box(w, "txtUserID")->text(), QStringLiteral("CLERK01"));
    QCOMPARE(box(w, "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(w.lblRemarks()->text(), QStringLiteral("Please input your Employee Code and Password."));
    QVERIFY(!w.OKProceed);
    QVERIFY(w.VerifyID.isEmpty());
    w.show();
    // No widget has the focus until the window is active. The code is already filled in, so the
    // focus belongs in the password box.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(QApplication::focusWidget(), box(w, "txtPassword"));
}

void TestPasswordVerification::check_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    const QString right = TestDb::password();
    QTest::newRow("right") << "RAD01" << right << true;
    // Blanks around the code and around the password are both ignored.
    QTest::newRow("surrounding spaces") << "  RAD01 "
                                        << "  " + right + " " << true;
    QTest::newRow("wrong password") << "RAD01"
                                    << "test-password-2" << false;
    // Needs a test password with at least one lower-case letter; otherwise its upper-case form
    // would be the right password.
    QTest::newRow("password in other case") << "RAD01" << right.toUpper() << false;
    QTest::newRow("empty password") << "RAD01"
                                    << "" << false;
    QTest::newRow("unknown code") << "NOBODY" << right << false;
    // The quotes must count as part of the code. Read as part of the SQL statement, '1'='1' would
    // be true for any row.
    QTest::newRow("injected code") << "x' OR '1'='1" << right << false;
    QTest::newRow("injected code with comment") << "RAD01' --"
                                                << "anything" << false;
}

void TestPasswordVerification::check()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    frmDeletePassword w;
    QCOMPARE(w.GetPassword(code, password), accepted);
    // After a refusal the name must still be empty, as init left it for this row.
    QCOMPARE(frmDeletePassword::VerifyName, accepted ? QStringLiteral("Reyes, Ana M.") : QString());
}

void TestPasswordVerification::acceptanceClosesWithTheCode()
{
    frmDeletePassword w;
    showWith(w, [](frmDeletePassword &d) {
        box(d, "txtUserID")->setText(QStringLiteral(" RAD01 "));
        box(d, "txtPassword")->setText(TestDb::password());
        // Return in the password box submits. The typed code " RAD01 " replaces the one filled in
        // for the logged-in user and comes back trimmed in VerifyID.
        QTest::keyClick(box(d, "txtPassword"), Qt::Key_Return);
    });
    QVERIFY(w.OKProceed);
    QCOMPARE(w.VerifyID, QStringLiteral("RAD01"));
    QVERIFY(!frmDeletePassword::VerifyName.isEmpty());
    QVERIFY(m_db->messages().isEmpty());

    // A new showing starts refused; the name stays from the last acceptance.
    const QString name = frmDeletePassword::VerifyName;
    showWith(w, [](frmDeletePassword &d) { QTest::keyClick(box(d, "txtPassword"), Qt::Key_Escape); });
    QVERIFY(!w.OKProceed);
    QVERIFY(w.VerifyID.isEmpty());
    QCOMPARE(frmDeletePassword::VerifyName, name);
}

void TestPasswordVerification::refusalKeepsTheWindowUntilTheLimit()
{
    frmDeletePassword w;
    QList<bool> openAfterEach;
    showWith(w, [&](frmDeletePassword &d) {
        // Typed once for all tries: a refusal leaves the password in the box, as the check after
        // the loop confirms.
        box(d, "txtPassword")->setText(QStringLiteral("wrong"));
        for (int i = 0; i < frmDeletePassword::MaxTries; ++i) {
            d.findChild<QPushButton *>(QStringLiteral("cmdEnter"))->click();
            openAfterEach.append(d.isVisible());
        }
        QCOMPARE(box(d, "txtPassword")->text(), QStringLiteral("wrong"));
    });
    // With a limit of three the window stays open after the first and second try and closes at the
    // third. The last try still shows its message, hence three messages.
    QCOMPARE(openAfterEach, QList<bool>({ true, true, false }));
    QVERIFY(!w.OKProceed);
    QCOMPARE(m_db->messageTexts(), QStringList(3, Refused));
    QCOMPARE(m_db->messages().first().style, int(Ui::Information));
}

void TestPasswordVerification::escapeClosesRefused()
{
    frmDeletePassword w;
    showWith(w, [](frmDeletePassword &d) {
        // Filled in first, so that Return in the code box would have a password to submit if it
        // did more than move the focus.
        box(d, "txtPassword")->setText(TestDb::password());
        QTest::keyClick(box(d, "txtUserID"), Qt::Key_Return); // moves to the password
        QTest::keyClick(box(d, "txtUserID"), Qt::Key_Escape);
    });
    QVERIFY(!w.OKProceed);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// The dialog sends the password only enciphered; the database deciphers it with its own key.
void TestPasswordVerification::procedureNeverSeesThePlainPassword()
{
    const SqlConnection &c = m_db->connection();
    const QString key = modEncryption::CipherKey(c);
    // One row back means accepted, none means refused. TECH01 and the section stay the same in all
    // four calls.
    auto call = [&](const QString &sent) {
        return c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"),
            { QStringLiteral("XR"), QStringLiteral("TECH01"), sent });
    };
    // The accepted case comes first as the measure for the others, which each change one thing:
    // the password sent plain, another key, and an inactive account.
    QCOMPARE(call(modEncryption::EncryptText(QStringLiteral("E"), key, TestDb::password())).count(), 1);
    QCOMPARE(call(TestDb::password()).count(), 0);
    QCOMPARE(
        call(modEncryption::EncryptText(QStringLiteral("E"), QStringLiteral("OTHERKEY"), TestDb::password()))
            .count(),
        0);
    // The same enciphered password that was accepted above is now refused, so the procedure looks
    // at the account's state as well as the password.
    c.execute(QStringLiteral("UPDATE PASSWORD.tbUserAccount SET Active = '0' WHERE EmployeeID = 'TECH01'"));
    QCOMPARE(call(modEncryption::EncryptText(QStringLiteral("E"), key, TestDb::password())).count(), 0);
}

QTEST_MAIN(TestPasswordVerification)
#include "tst_verification.moc"
