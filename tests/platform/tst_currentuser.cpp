/*
 * Checks how a user logs in, proves identity again and is given rights, and how the place of the
 * database is read from the settings. The accounts live in a real embedded database made once and
 * then shared, so a change one test leaves in an account is seen by those after it. Before each
 * test, and each row of its data, the settings, the environment variable and the recorded message
 * boxes start afresh. Dialogs and boxes go to responders set in Ui instead of waiting for a
 * person; a DialogScript types into the log-in dialog and notes what it looked like.
 */
#include "CurrentUser.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "Settings.h"
#include "Ui.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// Active, with the right letters A and S and the system settings flag at 1.
// datedHashIsMadeAgainAtLogIn rewrites this account's hash, so its rows must leave one that still
// proves kChiefPassword.
const QString kChief = QStringLiteral("1001");
const QString kChiefPassword = QStringLiteral("chief-pass-7");
// Active, but with no right letters and the system settings flag at 0: the counterpart that shows
// rights come from the account and not from being logged in.
const QString kClerk = QStringLiteral("1002");
const QString kClerkPassword = QStringLiteral("clerk-pass-8");
const QString kRetired = QStringLiteral("1003");
const QString kRetiredPassword = QStringLiteral("retired-pass-9");
// One text for a wrong password, an unknown code and an inactive account, so the answer does not
// tell which of them it was.
const QString kInvalid = QStringLiteral("Invalid employee code or password.");

// One log-in attempt in the dialog, as a person would type it.
struct Attempt
{
    QString code; // empty: leave the code box as it is
    QString password;
};

// Answers the log-in dialog: types each attempt and presses OK, then Cancel when the dialog is
// still open. Records what the dialog looked like.
struct DialogScript
{
    QList<Attempt> attempts;
    QString title;
    QString codeShown;
    bool codeReadOnly = false;
    bool passwordMasked = false;
    // One entry for each press of OK, taken just after it, so a test can see that the password box
    // was emptied each time.
    QStringList passwordAfterOk;
    QWidget *parent = nullptr;

    // Called as the modal responder in place of showing the dialog; its return value stands for
    // the dialog's result. A missing widget gives Rejected before anything is recorded, so the
    // fields keep their defaults and the test's later comparisons fail.
    int operator()(QDialog *dialog)
    {
        // The widgets are found by object name, so renaming one in the dialog breaks the tests
        // that use this script.
        auto *code = dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"));
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        if (!code || !password || !ok || !cancel)
            return QDialog::Rejected;
        title = dialog->windowTitle();
        codeShown = code->text();
        codeReadOnly = code->isReadOnly();
        passwordMasked = password->echoMode() == QLineEdit::Password;
        parent = dialog->parentWidget();
        // Start from a known result, so that Accepted after a click can come from that click
        // alone.
        dialog->setResult(QDialog::Rejected);
        for (const Attempt &a : attempts) {
            // The test is for null, not for empty: QStringLiteral("") is empty but not null, so it
            // is typed and clears the box, while QString() leaves the code that the dialog put
            // there.
            if (!a.code.isNull())
                code->setText(a.code);
            password->setText(a.password);
            // click() runs the dialog's handler before it returns, message box included, so the
            // password box and the result can be read on the next lines.
            ok->click();
            passwordAfterOk.append(password->text());
            if (dialog->result() == QDialog::Accepted)
                return QDialog::Accepted;
        }
        // Reached when no attempt was accepted, also when the list of attempts is empty.
        cancel->click();
        return dialog->result();
    }
};
} // namespace

// Qt Test calls the slots in the order they are declared, with initTestCase once at the start and
// init and cleanup around every row of data. A function whose name ends in _data fills the table
// for the test of the same name.
class TestCurrentUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logIn_data();
    void logIn();
    void logInWithoutDatabase_data();
    void logInWithoutDatabase();
    void decoyCostsWhatAHashCosts();
    void workWhileCheckingRunsOnceAnAttempt_data();
    void workWhileCheckingRunsOnceAnAttempt();
    void datedHashIsMadeAgainAtLogIn_data();
    void datedHashIsMadeAgainAtLogIn();
    void rights_data();
    void rights();
    void showMainRetriesUntilAccepted();
    void showMainCancelled();
    void validateUserID_data();
    void validateUserID();
    void location_data();
    void location();

private:
    DatabaseLocation embedded() const;
    // Logs in at the shared database. A refusal is printed and not counted as a failure, so the
    // caller has to check Connected itself.
    std::unique_ptr<CurrentUser> loggedIn(const QString &code, const QString &password);

    // Holds the shared database for the whole run and removes it when the test object goes.
    QTemporaryDir m_db;
    QTemporaryDir m_work;
    // The boxes asked for since init, in order; the responder set there appends to it.
    QList<Ui::MsgBoxCall> m_boxes;
};

void TestCurrentUser::initTestCase()
{
    QVERIFY(m_db.isValid());
    // Create is asked for here because the folder is still empty; the later calls to openEmbedded
    // leave it out and expect the files to exist.
    SqlConnection c = SqlConnection::openEmbedded(m_db.path(), SqlConnection::Missing::Create);
    // The flags are kept as text, so an account is active with '1' and inactive with '0'.
    c.execute(QStringLiteral(
        "CREATE TABLE PASSWORD.tbUserAccount (EmployeeID TEXT PRIMARY KEY, PasswordHash TEXT, "
        "EmployeeName TEXT, Initial TEXT, SystemSettings TEXT, RightLetters TEXT, Active TEXT)"));
    const QString insert = QStringLiteral("INSERT INTO PASSWORD.tbUserAccount VALUES (?, ?, ?, ?, ?, ?, ?)");
    c.execute(insert,
        { kChief, Passwords::hash(kChiefPassword), QStringLiteral("Reyes, Ana"), QStringLiteral("AR"),
            QStringLiteral("1"), QStringLiteral("AS"), QStringLiteral("1") });
    c.execute(insert,
        { kClerk, Passwords::hash(kClerkPassword), QStringLiteral("Cruz, Ben"), QStringLiteral("BC"),
            QStringLiteral("0"), QString(), QStringLiteral("1") });
    // The password is right and the account has rights and settings, so the Active flag of 0 is
    // the one thing that can make the log-in refuse it.
    c.execute(insert,
        { kRetired, Passwords::hash(kRetiredPassword), QStringLiteral("Lim, Carl"), QStringLiteral("CL"),
            QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("0") });
}

void TestCurrentUser::init()
{
    // The settings live in a folder of the test's own, which cleanup deletes. Without that, the
    // User=radiology saved by the "server" row of location would still be there for the next row,
    // which expects no user.
    Settings::setStoreFolder(QDir(m_work.path()).filePath(QStringLiteral("settings")));
    // A value set in the shell that starts the tests would win over the settings and change the
    // results of location.
    qunsetenv("RIS_DATABASE_FOLDER");
    m_boxes.clear();
    // Answers every box with OK at once and keeps the call, so that tests can check how many boxes
    // came and what they said.
    Ui::setMsgBoxResponder([this](const Ui::MsgBoxCall &call) {
        m_boxes.append(call);
        return int(Ui::OK);
    });
}

void TestCurrentUser::cleanup()
{
    Ui::setMsgBoxResponder({});
    // The modal responders set by the tests hold references to local variables of the test
    // function, which are gone by now; they must not stay set for the next test.
    Ui::setModalResponder({});
    qunsetenv("RIS_DATABASE_FOLDER");
    QDir(QDir(m_work.path()).filePath(QStringLiteral("settings"))).removeRecursively();
}

DatabaseLocation TestCurrentUser::embedded() const
{
    // Only the folder is filled in; the other fields keep their defaults, with which the log-in
    // opens the embedded database.
    DatabaseLocation l;
    l.folder = m_db.path();
    return l;
}

std::unique_ptr<CurrentUser> TestCurrentUser::loggedIn(const QString &code, const QString &password)
{
    auto user = std::make_unique<CurrentUser>();
    user->setLocation(embedded());
    const QString message = user->LogIn(code, password);
    if (!message.isEmpty())
        qWarning() << message;
    return user;
}

void TestCurrentUser::logIn_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    // An empty message is the sign of success, and logIn derives from it everything else it
    // expects.
    QTest::addColumn<QString>("message");

    QTest::newRow("accepted") << kChief << kChiefPassword << QString();
    // The blanks are dropped: " 1001 " logs in, and employeecode() then gives "1001".
    QTest::newRow("code typed with blanks") << QStringLiteral(" 1001 ") << kChiefPassword << QString();
    // The password is a valid one, but of another account; it has to match the account of the
    // code.
    QTest::newRow("wrong password") << kChief << kClerkPassword << kInvalid;
    QTest::newRow("password in another case") << kChief << kChiefPassword.toUpper() << kInvalid;
    QTest::newRow("empty password") << kChief << QString() << kInvalid;
    QTest::newRow("unknown code") << QStringLiteral("9999") << kChiefPassword << kInvalid;
    QTest::newRow("empty code") << QString() << kChiefPassword << kInvalid;
    QTest::newRow("inactive account") << kRetired << kRetiredPassword << kInvalid;
    // The code is looked up as a plain value. No account has this text as its EmployeeID, so it is
    // answered like any unknown code.
    QTest::newRow("code that is SQL") << QStringLiteral("' OR '1'='1") << kChiefPassword << kInvalid;
}

void TestCurrentUser::logIn()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, message);

    CurrentUser user;
    user.setLocation(embedded());
    QCOMPARE(user.LogIn(code, password), message);

    // A refused log-in must leave nothing behind: no open connection, no code, name or initials,
    // and no rights. An accepted one fills them all from the account's row.
    const bool accepted = message.isEmpty();
    QCOMPARE(user.Connected, accepted);
    QCOMPARE(user.SQLConnection().isOpen(), accepted);
    QCOMPARE(user.SQLConnection().State(), accepted ? 1 : 0);
    QCOMPARE(user.employeecode(), accepted ? kChief : QString());
    QCOMPARE(user.employeename(), accepted ? QStringLiteral("Reyes, Ana") : QString());
    QCOMPARE(user.Initial(), accepted ? QStringLiteral("AR") : QString());
    QCOMPARE(user.CheckUserSettings(), accepted);
    QCOMPARE(user.HAVE_RIGHTS(QStringLiteral("A")), accepted);
    // Proves that the connection can be used and reaches the right database: the count is 3 for
    // the accounts that initTestCase inserted.
    if (accepted)
        QCOMPARE(user.SQLConnection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD.tbUserAccount"))
                     .toInt(),
            3);
}

// An unknown code is verified against the decoy: one verification of the same kind and cost as
// a stored hash, and it never matches.
void TestCurrentUser::decoyCostsWhatAHashCosts()
{
    // The counter runs for the whole program, so the tests compare it before and after and do not
    // rely on its value.
    const quint64 before = Passwords::verifications();
    QVERIFY(!Passwords::verify(Passwords::decoyHash(), kChiefPassword));
    QCOMPARE(Passwords::verifications(), before + 1);
    // Fields 0 to 3 between the dollar signs are the empty start, the kind, the version and the
    // costs, as in "$argon2id$v=19$m=65536,t=2,p=1". The salt and the digest come after them and
    // are left out, since they differ between hashes.
    QCOMPARE(Passwords::decoyHash().section(QLatin1Char('$'), 0, 3),
        Passwords::hash(kChiefPassword).section(QLatin1Char('$'), 0, 3));
}

void TestCurrentUser::workWhileCheckingRunsOnceAnAttempt_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    QTest::newRow("accepted") << kChief << kChiefPassword << QString();
    QTest::newRow("wrong password") << kChief << kClerkPassword << kInvalid;
    QTest::newRow("unknown code") << QStringLiteral("9999") << kChiefPassword << kInvalid;
}

// The program's work given for the time the password's check takes runs once an attempt, on the
// program's own thread, whatever the answer; the answer and the check's cost are as without it.
void TestCurrentUser::workWhileCheckingRunsOnceAnAttempt()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, message);

    CurrentUser user;
    user.setLocation(embedded());
    QList<QThread *> ranOn;
    // Must be set before LogIn, which runs it. Each run adds the thread it ran on.
    user.setWhileChecking([&ranOn] { ranOn.append(QThread::currentThread()); });
    const quint64 before = Passwords::verifications();
    QCOMPARE(user.LogIn(code, password), message);
    // One comparison checks both rules: a list with no entry or with two would fail as surely as
    // one with another thread. thread() is the thread the test object lives in.
    QCOMPARE(ranOn, QList<QThread *> { thread() });
    // Holds for the unknown code too, which has no stored hash and is checked against the decoy.
    QCOMPARE(Passwords::verifications(), before + 1);
    QCOMPARE(user.Connected, message.isEmpty());
}

void TestCurrentUser::datedHashIsMadeAgainAtLogIn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("madeAgain");
    QTest::newRow("lowest cost") << QStringLiteral(
        "$argon2id$v=19$m=8,t=1,p=1$Yzx1PAMcUEIIY5cBTf+vbw$LA6Peqdon7Whu6qQi2x5Pn1MQueBKygp88sQjUnMr5A")
                                 << true;
    // A cost above today's is replaced as well: what counts is that the costs differ, not that
    // they are lower.
    QTest::newRow("older, dearer cost") << QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$4EkuRNLR7JFmtx7vlruvCw$yTCxJFCVxY62N4HWkYph8sZV1yS1n/gEujPptEHccFk")
                                        << true;
    // Made when the table is filled, so it follows the current costs if they are changed.
    QTest::newRow("today's cost") << Passwords::hash(kChiefPassword) << false;
}

// A hash made with other costs than today's still proves the password, and is replaced by one
// of today's cost at that log-in; a current one is left alone.
void TestCurrentUser::datedHashIsMadeAgainAtLogIn()
{
    QFETCH(QString, stored);
    QFETCH(bool, madeAgain);
    const QString update
        = QStringLiteral("UPDATE PASSWORD.tbUserAccount SET PasswordHash = ? WHERE EmployeeID = ?");
    // The connection is a temporary and is destroyed at the end of the statement, before the
    // log-in opens its own.
    SqlConnection::openEmbedded(m_db.path()).execute(update, { stored, kChief });
    {
        // The inner block ends the logged-in user before the hash is read back, so the reading
        // below sees what the log-in left in the database.
        const auto user = loggedIn(kChief, kChiefPassword);
        QVERIFY(user->Connected);
    }
    const QString now
        = SqlConnection::openEmbedded(m_db.path())
              .scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"),
                  { kChief })
              .toString();
    // Comparing the text is enough to tell: a new hash has other costs in it, while one left alone
    // is the same string.
    QCOMPARE(now != stored, madeAgain);
    QVERIFY(Passwords::verify(now, kChiefPassword));
    QVERIFY(!Passwords::needsRehash(now));
}

void TestCurrentUser::logInWithoutDatabase_data()
{
    QTest::addColumn<QStringList>("files"); // the files the folder holds, each empty
    QTest::addColumn<QString>("told"); // %1: the folder

    // One file name for each database the program uses, in the order of databaseNames().
    QStringList nine;
    for (const QString &name : SqlConnection::databaseNames())
        nine.append(name + QStringLiteral(".sqlite"));
    QTest::newRow("empty folder")
        << QStringList()
        << "No database was found in the folder %1. Create one there with "
           "hospitaldb-create %1, or point the program at the folder that holds the "
           "database (the environment variable RIS_DATABASE_FOLDER, or Folder in "
           "section [DATABASE] of the settings).";
    // mid(0, 7) takes the first seven of the nine names, so the last two, INVENTORY and CARDIO,
    // are missing and must be named in that order.
    QTest::newRow("two files missing") << nine.mid(0, 7)
                                       << "The database in the folder %1 is incomplete: INVENTORY.sqlite, "
                                          "CARDIO.sqlite are missing. Put back "
                                          "the missing files from a copy of the database; hospitaldb-create "
                                          "makes a new, empty database in an "
                                          "empty folder.";
    // All the files are present but hold nothing, so a check of the names alone would pass; the
    // refusal has to come from looking inside.
    QTest::newRow("nine empty files")
        << nine << "The folder %1 holds no hospital database. Create one there with hospitaldb-create %1.";
}

// A folder without the whole database is refused in words that say where the program looked and
// how to make one; the log-in makes no file there.
void TestCurrentUser::logInWithoutDatabase()
{
    QFETCH(QStringList, files);
    QFETCH(QString, told);
    QTemporaryDir empty;
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // once.
    for (const QString &file : files)
        QVERIFY(QFile(empty.filePath(file)).open(QIODevice::WriteOnly));
    DatabaseLocation l;
    l.folder = empty.path();
    CurrentUser user;
    user.setLocation(l);

    // arg() replaces every %1 in the sentence, so the folder appears at both places where a row
    // uses it twice. The path is expected absolute and with the platform's separators.
    QCOMPARE(user.LogIn(kChief, kChiefPassword),
        told.arg(QDir::toNativeSeparators(QDir(empty.path()).absolutePath())));
    QVERIFY(!user.Connected);
    QVERIFY(!user.SQLConnection().isOpen());
    // Sorted to match the order by name of entryList. Equal lists mean that the refused log-in
    // neither added nor removed a file.
    files.sort();
    QCOMPARE(QDir(empty.path()).entryList(QDir::Files), files);
}

void TestCurrentUser::rights_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("held");

    QTest::newRow("A held") << kChief << kChiefPassword << QStringLiteral("A") << true;
    QTest::newRow("S held") << kChief << kChiefPassword << QStringLiteral("S") << true;
    QTest::newRow("lower case") << kChief << kChiefPassword << QStringLiteral("s") << true;
    QTest::newRow("not held") << kChief << kChiefPassword << QStringLiteral("X") << false;
    // An empty letter is no right, although a plain search for an empty string in "AS" would
    // succeed.
    QTest::newRow("empty letter") << kChief << kChiefPassword << QString() << false;
    // The question is about one letter: "AS" is refused even though both letters are held and the
    // account stores exactly that text.
    QTest::newRow("two letters") << kChief << kChiefPassword << QStringLiteral("AS") << false;
    QTest::newRow("no rights at all") << kClerk << kClerkPassword << QStringLiteral("A") << false;
}

void TestCurrentUser::rights()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, letter);
    QFETCH(bool, held);

    const auto user = loggedIn(code, password);
    QVERIFY(user->Connected);
    QCOMPARE(user->HAVE_RIGHTS(letter), held);
    // The settings flag is separate from the right letters: it is 1 for kChief and 0 for kClerk.
    QCOMPARE(user->CheckUserSettings(), code == kChief);
}

void TestCurrentUser::showMainRetriesUntilAccepted()
{
    QWidget owner;
    CurrentUser user;
    user.setLocation(embedded());
    user.hwndParentForm = &owner;

    DialogScript script;
    // Four attempts in one dialog: an empty code, a wrong password, an unknown code and at last
    // the right pair. The first three bring one box each.
    script.attempts = { { QStringLiteral(""), kChiefPassword }, { kChief, QStringLiteral("guess") },
        { QStringLiteral("9999"), kChiefPassword }, { kChief, kChiefPassword } };
    int shown = 0;
    Ui::setModalResponder([&](QDialog *d) {
        ++shown;
        return script(d);
    });
    user.ShowMain();

    // The dialog stays open after a refusal and is not shown anew, so four attempts still count as
    // one showing.
    QCOMPARE(shown, 1);
    QCOMPARE(script.title, QStringLiteral("Log-in"));
    QVERIFY(script.passwordMasked);
    QVERIFY(!script.codeReadOnly);
    QCOMPARE(script.parent, &owner);
    QCOMPARE(script.passwordAfterOk, QStringList({ QString(), QString(), QString(), QString() }));

    // An empty form asks for the code; a wrong code or password says so.
    QCOMPARE(m_boxes.size(), 3);
    // The address tells the first box, the one about the missing code, from the two others. This
    // works because the loop and first() refer to elements of the same list.
    for (const Ui::MsgBoxCall &box : std::as_const(m_boxes)) {
        QCOMPARE(box.text,
            &box == &m_boxes.first() ? QStringLiteral("Please enter your employee code.") : kInvalid);
        QCOMPARE(box.icon(), int(Ui::Exclamation));
        QCOMPARE(box.buttons(), int(Ui::OKOnly));
        QCOMPARE(box.title, Ui::appTitle());
    }
    QVERIFY(user.Connected);
    QVERIFY(user.SQLConnection().isOpen());
    QCOMPARE(user.employeecode(), kChief);
}

void TestCurrentUser::showMainCancelled()
{
    CurrentUser user;
    user.setLocation(embedded());
    DialogScript script;
    script.attempts = { { kChief, QStringLiteral("guess") } };
    Ui::setModalResponder([&](QDialog *d) { return script(d); });
    user.ShowMain();

    // The one box comes from the wrong password; Cancel itself brings none.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(!user.Connected);
    QVERIFY(!user.SQLConnection().isOpen());
    QVERIFY(user.employeecode().isEmpty());
}

void TestCurrentUser::validateUserID_data()
{
    QTest::addColumn<QString>("typedCode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("boxes");

    QTest::newRow("same user") << QString() << kChiefPassword << kChief << 0;
    QTest::newRow("another person's password") << QString() << kClerkPassword << QString() << 1;
    // The script can set the text of a read-only box, which a person cannot. Even so, the valid
    // log-in of someone else must not pass for the current user.
    QTest::newRow("another person's code and password") << kClerk << kClerkPassword << QString() << 1;
    // The code box already shows the current user's code, so an empty password gets the text for a
    // wrong one and not the request for a code.
    QTest::newRow("nothing typed") << QString() << QString() << QString() << 1;
}

void TestCurrentUser::validateUserID()
{
    QFETCH(QString, typedCode);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QFETCH(int, boxes);

    const auto user = loggedIn(kChief, kChiefPassword);
    QVERIFY(user->Connected);
    // Kept to show afterwards that the connection is still the same one and not a new one opened
    // for the check.
    const QString connectionName = user->SQLConnection().connectionName();

    DialogScript script;
    // An empty typedCode is turned into a null string, so that the script leaves the code shown by
    // the dialog in place.
    script.attempts = { { typedCode.isEmpty() ? QString() : typedCode, password } };
    Ui::setModalResponder([&](QDialog *d) { return script(d); });

    QCOMPARE(user->ValidateUserID(kChief), expected);
    QCOMPARE(script.codeShown, kChief);
    QVERIFY(script.codeReadOnly);
    QVERIFY(script.passwordMasked);
    QCOMPARE(m_boxes.size(), boxes);
    if (boxes)
        QCOMPARE(m_boxes.first().text, kInvalid);

    // Proving identity again never changes who is logged in nor the connection.
    QVERIFY(user->Connected);
    QCOMPARE(user->employeecode(), kChief);
    QCOMPARE(user->Initial(), QStringLiteral("AR"));
    QVERIFY(user->HAVE_RIGHTS(QStringLiteral("S")));
    QCOMPARE(user->SQLConnection().connectionName(), connectionName);
    QVERIFY(user->SQLConnection().isOpen());
}

void TestCurrentUser::location_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QStringList>("settings"); // key=value under KORVANRADIOLOGY/DATABASE
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("folder"); // "<default>" for the default folder
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // What Database() should return: the folder for the embedded engine, the name of the database
    // for a server.
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");

    QTest::newRow("nothing set") << QString() << QStringList() << false << QStringLiteral("<default>")
                                 << QString() << 5432 << QStringLiteral("<default>") << QString();
    QTest::newRow("folder setting") << QString() << QStringList { QStringLiteral("Folder=/srv/ris") } << false
                                    << QStringLiteral("/srv/ris") << QString() << 5432
                                    << QStringLiteral("/srv/ris") << QString();
    QTest::newRow("environment wins")
        << QStringLiteral("/tmp/risdb") << QStringList { QStringLiteral("Folder=/srv/ris") } << false
        << QStringLiteral("/tmp/risdb") << QString() << 5432 << QStringLiteral("/tmp/risdb") << QString();
    // Together with the next row, which writes "server" in lower case, this shows that the case of
    // the Engine value does not matter.
    QTest::newRow("server") << QString()
                            << QStringList { QStringLiteral("Engine=Server"), QStringLiteral("Host=db.ward"),
                                   QStringLiteral("Port=6543"), QStringLiteral("Name=hospital"),
                                   QStringLiteral("User=radiology") }
                            << true << QStringLiteral("<default>") << QStringLiteral("db.ward") << 6543
                            << QStringLiteral("hospital") << QStringLiteral("radiology");
    // "abc" cannot be read as a port, so 5432, the port used when none is set, takes its place. No
    // User is saved, so the user stays empty.
    QTest::newRow("server, port not a number")
        << QString()
        << QStringList { QStringLiteral("Engine=server"), QStringLiteral("Host=db.ward"),
               QStringLiteral("Port=abc"), QStringLiteral("Name=hospital") }
        << true << QStringLiteral("<default>") << QStringLiteral("db.ward") << 5432
        << QStringLiteral("hospital") << QString();
}

void TestCurrentUser::location()
{
    QFETCH(QString, environment);
    QFETCH(QStringList, settings);
    QFETCH(bool, server);
    QFETCH(QString, folder);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, user);

    if (!environment.isEmpty())
        qputenv("RIS_DATABASE_FOLDER", environment.toUtf8());
    // Splits at the first equals sign: "Folder=/srv/ris" gives the key "Folder" and the value
    // "/srv/ris". A value may itself hold an equals sign, since the second part runs to the end.
    for (const QString &s : std::as_const(settings))
        Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("DATABASE"),
            s.section(QLatin1Char('='), 0, 0), s.section(QLatin1Char('='), 1));
    const QString defaultFolder = DatabaseLocation::defaultFolder();
    QVERIFY(defaultFolder.endsWith(QStringLiteral("/RadiologyIS/database")));
    // The default folder depends on the machine, so the rows hold a marker that is replaced here;
    // text without the marker is left as it is.
    folder.replace(QStringLiteral("<default>"), defaultFolder);
    database.replace(QStringLiteral("<default>"), defaultFolder);

    const DatabaseLocation l = DatabaseLocation::fromSettings();
    QCOMPARE(l.server, server);
    QCOMPARE(l.folder, folder);
    QCOMPARE(l.settings.host, host);
    QCOMPARE(l.settings.port, port);
    QCOMPARE(l.settings.user, user);
    QVERIFY(l.settings.password.isEmpty());

    CurrentUser component; // takes its location from the same place
    QCOMPARE(component.location().server, server);
    QCOMPARE(component.Database(), database);
}

QTEST_MAIN(TestCurrentUser)
#include "tst_currentuser.moc"
