/*
 * Drives the password gate and the access settings window through their named child widgets and
 * click methods, against a database that init() builds anew before each run. init() signs in
 * ADMIN01 and gives that user an open log-in row, because the activity trail is kept in the
 * Remarks of that row and trail() reads it back from there. gate() shows the gate modally while a
 * responder plays the user, then reports what the gate decided. cleanup() takes the responder away
 * before the database goes.
 */
#include "TestDb.h"

#include "Globals.h"
#include "frmAccess.h"
#include "frmProgSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The two flags are kept apart because a refused password closes the gate too: `closed` alone says
// nothing about whether access was given.
struct GateOutcome
{
    bool closed = false;
    bool canAccess = false;
};

// Shows the gate and types `typed`, then Enter; `closeBox` closes it instead of Enter.
GateOutcome gate(const QString &typed, bool closeBox = false)
{
    frmAccess w;
    GateOutcome outcome;
    // The responder refers to locals of this call, so it is good only for the ShowModal() below.
    // The next call installs a new one and cleanup() clears the last.
    Ui::setModalResponder([&](QDialog *dialog) {
        dialog->show();
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        QTest::keyClicks(box, typed);
        if (closeBox)
            dialog->close();
        else
            QTest::keyClick(box, Qt::Key_Return);
        // Sampled inside the responder, straight after the key or the close, so that it shows what
        // the gate did by itself and not what ShowModal() does afterwards.
        outcome.closed = !dialog->isVisible();
        return dialog->result();
    });
    Ui::ShowModal(&w);
    outcome.canAccess = w.CanAccess();
    return outcome;
}

QStringList gridRow(const QAbstractItemModel *grid, int row)
{
    QStringList cells;
    // Column 0 is left out. A settings row therefore gives three texts: code, description and
    // status letter.
    for (int col = 1; col < grid->columnCount(); ++col)
        cells.append(grid->index(row, col).data().toString());
    return cells;
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gateAcceptsOnlyTheAccessPassword_data();
    void gateAcceptsOnlyTheAccessPassword();
    void gateIsMaskedAndForgetsEarlierShowings();
    void gateWithoutInstitution();
    void addAndEditSettings();
    void saveAsksForAnAdministrator();
    void statusColumnSetsTheCheckBox();
    void closingLogsTheExits();

private:
    QStringList trail() const;
    std::unique_ptr<TestDb> m_db;
};

void TestAccess::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("ADMIN01")));
    G().gLogUserCode = QStringLiteral("ADMIN01");
    // The row gets no LogOutDate, which is how trail() finds it, and its Remarks start with the
    // prefix that trail() cuts off.
    m_db->connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, "
                       "Remarks) VALUES ('ADMIN01', '2026-01-05 08:00:00', 'LogIn:')"));
    // Emptied so that the row counts and row numbers in the tests cover just what a test adds.
    m_db->connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioProgramAccess"));
    m_db->recordMessages();
}

void TestAccess::cleanup()
{
    Ui::setModalResponder({});
    m_db.reset();
}

QStringList TestAccess::trail() const
{
    const QString remarks = m_db->connection()
                                .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin "
                                                       "WHERE EmployeeID = 'ADMIN01' AND LogOutDate IS NULL"))
                                .toString();
    // Cuts the six characters of the prefix, then splits. "LogIn:Click Edit; Click Save; " gives
    // two entries, as the empty piece after the last separator is skipped.
    return remarks.mid(int(qstrlen("LogIn:"))).split(QStringLiteral("; "), Qt::SkipEmptyParts);
}

void TestAccess::gateAcceptsOnlyTheAccessPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("canAccess");
    QTest::newRow("right") << TestDb::password() << true;
    // This row makes sense only while the test password holds a lower-case letter; otherwise
    // toUpper() would give the right password back.
    QTest::newRow("other case") << TestDb::password().toUpper() << false;
    QTest::newRow("with a space") << TestDb::password() + " " << false;
    QTest::newRow("wrong") << "test-password-2" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAccess::gateAcceptsOnlyTheAccessPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, canAccess);
    const GateOutcome outcome = gate(typed);
    QVERIFY(outcome.closed);
    QCOMPARE(outcome.canAccess, canAccess);
}

void TestAccess::gateIsMaskedAndForgetsEarlierShowings()
{
    frmAccess w;
    QCOMPARE(w.windowTitle(), QStringLiteral("ENTER PASSWORD :"));
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
    QVERIFY(gate(TestDb::password()).canAccess);
    // The right password is typed but the gate is closed without Enter. Another showing was
    // granted access just before, so a grant that outlived its window would turn up here.
    const GateOutcome closed = gate(TestDb::password(), true);
    QVERIFY(closed.closed);
    QVERIFY(!closed.canAccess);
}

void TestAccess::gateWithoutInstitution()
{
    m_db->connection().execute(QStringLiteral("DELETE FROM PATIENT_DATA.tbHospitalInfo"));
    QVERIFY(!gate(TestDb::password()).canAccess);
    // The new row fills in nothing but Company. An empty entry must be refused here as well, and
    // not pass as equal to a password that was never set.
    m_db->connection().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbHospitalInfo (Company) VALUES ('H')"));
    QVERIFY(!gate(QString()).canAccess);
}

void TestAccess::addAndEditSettings()
{
    frmProgSettings w;
    w.Form_Load();
    auto *save = w.findChild<QPushButton *>(QStringLiteral("cmdSave"));
    auto *frame = w.findChild<QGroupBox *>(QStringLiteral("fmeProperties"));
    auto *code = w.findChild<QLineEdit *>(QStringLiteral("txtCode"));
    auto *description = w.findChild<QLineEdit *>(QStringLiteral("txtDescription"));
    auto *status = w.findChild<QCheckBox *>(QStringLiteral("chkStatus"));
    const QAbstractItemModel *grid = w.findChild<QTableView *>(QStringLiteral("grdAccess"))->model();
    QVERIFY(!save->isEnabled());
    QVERIFY(!frame->isEnabled());

    w.cmdAdd_Click();
    QCOMPARE(code->text(), QStringLiteral("(NEW)"));
    QVERIFY(status->isChecked());
    QVERIFY(save->isEnabled());
    // The apostrophe would end a string literal in SQL pieced together from text, so this value
    // shows that the description is stored and read back whole.
    description->setText(QStringLiteral("Turn-around targets, Dr. O'Neil"));
    w.cmdSave_Click();
    w.cmdAdd_Click();
    description->setText(QStringLiteral("Result cancellation"));
    status->setChecked(false);
    w.cmdSave_Click();
    QCOMPARE(grid->rowCount(), 2);
    // The box showed "(NEW)" while adding, so the code given on saving is taken from the grid for
    // the later comparisons.
    const QString firstCode = grid->index(0, 1).data().toString();
    QCOMPARE(gridRow(grid, 0),
        QStringList({ firstCode, QStringLiteral("Turn-around targets, Dr. O'Neil"), QStringLiteral("A") }));
    QCOMPARE(
        gridRow(grid, 1).mid(1), QStringList({ QStringLiteral("Result cancellation"), QStringLiteral("I") }));
    QVERIFY(!save->isEnabled());
    QVERIFY(frame->isEnabled());

    // The click loads the row into the boxes before Edit. The save must then change that same
    // record: still two rows, and the first keeps its code.
    w.grdAccess_Click(0);
    QCOMPARE(code->text(), firstCode);
    w.cmdEdit_Click();
    description->setText(QStringLiteral("Turn-around targets"));
    w.cmdSave_Click();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(gridRow(grid, 0),
        QStringList({ firstCode, QStringLiteral("Turn-around targets"), QStringLiteral("A") }));
    // Two additions and one edit give the same text three times, since an edit has no wording of
    // its own.
    QCOMPARE(m_db->messageTexts(), QStringList(3, QStringLiteral("Record Successfully Added")));

    // The blanks around the word are ignored and it may stand anywhere: " cancel " finds "Result
    // cancellation", where no blank follows "cancel".
    w.findChild<QLineEdit *>(QStringLiteral("txtSearchText"))->setText(QStringLiteral(" cancel "));
    w.cmdSearch_Click();
    QCOMPARE(grid->rowCount(), 1);
    // A search that finds nothing leaves the list as it was.
    w.findChild<QLineEdit *>(QStringLiteral("txtSearchText"))->setText(QStringLiteral("nothing like it"));
    w.cmdSearch_Click();
    QCOMPARE(grid->rowCount(), 1);
    // Adding, clicking a row and searching leave no entry; opening, saving and editing do.
    QCOMPARE(trail(),
        QStringList({ QStringLiteral("Open Access Settings Form"), QStringLiteral("Click Save"),
            QStringLiteral("Click Save"), QStringLiteral("Click Edit"), QStringLiteral("Click Save") }));
}

void TestAccess::saveAsksForAnAdministrator()
{
    // With this flag set, saving asks through a modal dialog. The responder rejects it, so no
    // record may be written, and the count stays at the zero that init() left.
    G().gLoginIDRequired = true;
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    frmProgSettings w;
    w.Form_Load();
    w.cmdAdd_Click();
    w.findChild<QLineEdit *>(QStringLiteral("txtDescription"))->setText(QStringLiteral("Refused"));
    w.cmdSave_Click();
    QCOMPARE(m_db->connection()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioProgramAccess"))
                 .toInt(),
        0);
}

void TestAccess::statusColumnSetsTheCheckBox()
{
    const SqlConnection &c = m_db->connection();
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES ('On', 'A')"));
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES ('Off', 'I')"));
    frmProgSettings w;
    w.Form_Load();
    auto *status = w.findChild<QCheckBox *>(QStringLiteral("chkStatus"));
    // The inactive row is clicked first and the active one second, so a check box stuck in one
    // state fails one of the two checks.
    w.grdAccess_Click(1);
    QVERIFY(!status->isChecked());
    w.grdAccess_Click(0);
    QVERIFY(status->isChecked());
}

void TestAccess::closingLogsTheExits()
{
    {
        frmProgSettings w;
        w.Form_Load();
        // The button leaves two entries, its own and then the plain exit, while close() on the
        // window leaves just the plain one. The separate blocks destroy the first window before
        // the second opens.
        w.cmdClose_Click();
    }
    {
        frmProgSettings w;
        w.Form_Load();
        w.show();
        w.close();
    }
    QCOMPARE(trail(),
        QStringList({ QStringLiteral("Open Access Settings Form"),
            QStringLiteral("Exit RADIOLOGY: Access Settings Form"),
            QStringLiteral("Exit Access Settings Form"), QStringLiteral("Open Access Settings Form"),
            QStringLiteral("Exit Access Settings Form") }));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
