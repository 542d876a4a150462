/*
 * Drives the user rights window against a test database and checks what each action leaves behind:
 * stored rights and sections, audit rows, messages and the window's result. A typical test logs
 * in, loads the window, searches an employee, changes the two list selections and saves, then
 * reads the tables directly so that the window's own view is not trusted. Login must come before
 * Form_Load, and a pick before the save. Two things outlive a single test, the counter of applied
 * rights and the modal responder, so both are reset after each one.
 */
#include "WindowFixture.h"

#include "RadError.h"
#include "Rows.h"
#include "SecurityWindows.h"
#include "UserRights.h"
#include "frmUserRights.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

QListWidget *rightsList(frmUserRights &w)
{
    return child<QListWidget>(w, QStringLiteral("lstRights"));
}
QListWidget *sectionList(frmUserRights &w)
{
    return child<QListWidget>(w, QStringLiteral("lstSection"));
}
QLineEdit *codeBox(frmUserRights &w)
{
    return child<QLineEdit>(w, QStringLiteral("txtEmployeeID"));
}

// Calls the handler directly, so the window need not be shown. One match is picked at once; an
// empty text finds several employees and leaves the pick to grdUsers_Pick.
void search(frmUserRights &w, const QString &text)
{
    codeBox(w)->setText(text);
    w.cmdSearch_Click();
}

// The keys of the selected entries, top to bottom.
QStringList selected(QListWidget *list)
{
    QStringList keys;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            keys.append(list->item(i)->data(Qt::UserRole).toString());
    }
    return keys;
}

// Sets the state of every entry, so the given keys replace the earlier selection instead of adding
// to it. The order of the keys has no effect, and a key that is not in the list is passed over.
void select(QListWidget *list, const QStringList &keys)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(keys.contains(list->item(i)->data(Qt::UserRole).toString()));
}

// Reads the table past the window. Both columns hold keys in one text with a bar before each, such
// as "|MR|XR"; an employee without a row gives an empty result.
Rows stored(TestDb &db, const QString &employee)
{
    return db.connection().query(
        QStringLiteral("SELECT EmployeeRights, RadioSectionID FROM RADIOLOGY.tbRadioUserRights "
                       "WHERE EmployeeID = ?"),
        { employee });
}

} // namespace

class TestUserRights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void storedTexts_data();
    void storedTexts();
    void savedRightsAreReadBack();
    void pickingAnotherEmployeeShowsOnlyTheirs();
    void changingTheCodeWithdrawsThePick();
    void loginIdOnAsksForAnAdministrator_data();
    void loginIdOnAsksForAnAdministrator();
    void dumpRowsFollowTheStoredRights();
    void rightsAreReadWithoutWriting_data();
    void rightsAreReadWithoutWriting();
    void functionKeysOpenTheirWindows_data();
    void functionKeysOpenTheirWindows();
    void f3NeedsAnEmployeeCode();
    void failedAuditRowUndoesTheSave();
    void refusedOnceNoLongerAnAdministrator_data();
    void refusedOnceNoLongerAnAdministrator();

private:
    // Its address goes to logIn in the tests that check whether rights were applied anew: 1 after
    // a save that went through, 0 after one that was refused or undone.
    int m_rightsApplied = 0;
};

void TestUserRights::initTestCase()
{
    registerSecurityWindows();
    // The setup and form-format windows belong to another library; stand-ins of the same names
    // show that F2 and F10 open them by name.
    for (const QString &name : { QStringLiteral("frmSetup"), QStringLiteral("frmBuildFormFormats") })
        Windows::add(name, { [name](QWidget *parent) {
            auto *stand = new QDialog(parent);
            stand->setObjectName(name);
            return static_cast<QWidget *>(stand);
        } });
}

void TestUserRights::cleanup()
{
    // The responders set by the tests capture a local list by reference. One left in place would
    // write to a list that no longer exists, so it is removed here, after failed tests too.
    WindowFixture::countRightsApplied(nullptr);
    Ui::setModalResponder({});
    m_rightsApplied = 0;
}

void TestUserRights::storedTexts_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("three") << QStringList { "6", "12", "43" } << QStringLiteral("|6|12|43");
    // No keys give an empty text and not a lone bar, and the empty text splits into no keys and
    // not into one empty key.
    QTest::newRow("none") << QStringList {} << QString();
    QTest::newRow("one-character section") << QStringList { "A" } << QStringLiteral("|A");
}

void TestUserRights::storedTexts()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QCOMPARE(UserRightsText::join(keys), text);
    QCOMPARE(UserRightsText::split(text), keys);
    // A stored text without the leading bar loses the piece before the first bar.
    QCOMPARE(UserRightsText::split(QStringLiteral("6|12|43")), (QStringList { "12", "43" }));
}

void TestUserRights::savedRightsAreReadBack()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01"), &m_rightsApplied));
    {
        // The inner block destroys this window before the second one is built, so the later checks
        // rest on what was stored and not on a window still open.
        frmUserRights w;
        w.Form_Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Add/ Edit User Rights "));
        // There is nobody to save for until an employee is picked.
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdSave"))->isEnabled());
        search(w, QStringLiteral("TECH01"));
        // One employee found: picked at once, the results frame hidden again.
        QCOMPARE(w.pickedEmployee(), QStringLiteral("TECH01"));
        QVERIFY(child<QGroupBox>(w, QStringLiteral("fmeUsers"))->isHidden());
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtEmployee"))->text(),
            QStringLiteral("Dela Cruz, Tomas B."));
        QCOMPARE(selected(sectionList(w)), (QStringList { "CT", "US", "XR" }));

        // The keys are given out of list order. Saving walks the list from top to bottom, so XR,
        // MR is stored as "|MR|XR".
        select(rightsList(w), { "43", "6", "12" });
        select(sectionList(w), { "XR", "MR" });
        w.cmdSave_Click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("User Rights Updated") });
    QCOMPARE(db.messages().first().title, QStringLiteral("Message"));
    QCOMPARE(m_rightsApplied, 1);
    const Rows row = stored(db, QStringLiteral("TECH01"));
    const QStringList rights = UserRightsText::split(row.first(u"EmployeeRights"));
    // Compared as sets, because the list is sorted by description and the order of the numbers
    // depends on those texts. The order itself is checked below, against the reopened window.
    QCOMPARE(QSet<QString>(rights.begin(), rights.end()), (QSet<QString> { "6", "12", "43" }));
    QCOMPARE(row.first(u"RadioSectionID"), QStringLiteral("|MR|XR"));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:TECH01")), 1);

    frmUserRights again;
    again.Form_Load();
    search(again, QStringLiteral("TECH01"));
    // The stored order is the list's (by description), not the order of clicking.
    QCOMPARE(selected(rightsList(again)), rights);
    QCOMPARE(selected(sectionList(again)), (QStringList { "MR", "XR" }));

    // Nothing selected stores two empty texts.
    rightsList(again)->clearSelection();
    sectionList(again)->clearSelection();
    again.cmdSave_Click();
    // An empty text and a null QString compare equal, so this holds whichever of the two the
    // database gives back.
    QCOMPARE(stored(db, QStringLiteral("TECH01")).first(u"EmployeeRights"), QString());
    QCOMPARE(stored(db, QStringLiteral("TECH01")).first(u"RadioSectionID"), QString());
}

void TestUserRights::pickingAnotherEmployeeShowsOnlyTheirs()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    frmUserRights w;
    w.Form_Load();
    search(w, QStringLiteral("RAD01"));
    // Seven sections here against two for the next employee: any selection left over from RAD01
    // would show up in the following comparison.
    QCOMPARE(selected(sectionList(w)).size(), 7);
    search(w, QStringLiteral("CLERK01"));
    QCOMPARE(w.pickedEmployee(), QStringLiteral("CLERK01"));
    QCOMPARE(selected(sectionList(w)), (QStringList { "US", "XR" }));
    const QStringList clerkRights { "1", "2", "3", "7", "15", "18", "19", "20", "21", "22", "25", "26", "27",
        "28", "29", "30", "32", "37", "40", "42" };
    // Both sides are sorted as text, since the window shows the rights by description and the
    // expected list is by number.
    QStringList shown = selected(rightsList(w));
    shown.sort();
    QStringList expected = clerkRights;
    expected.sort();
    QCOMPARE(shown, expected);

    // A search finding several employees waits for the pick.
    search(w, QString());
    const QAbstractItemModel *grid = child<QTableView>(w, QStringLiteral("grdUsers"))->model();
    QVERIFY(grid->rowCount() >= 4);
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Employee Code"));
    QVERIFY(!child<QGroupBox>(w, QStringLiteral("fmeUsers"))->isHidden());
    // The grid's order is not taken for granted, so the row is found by the employee code in its
    // first column.
    int tech = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->index(r, 0).data().toString() == QLatin1String("TECH01"))
            tech = r;
    }
    w.grdUsers_Pick(tech);
    QCOMPARE(selected(sectionList(w)), (QStringList { "CT", "US", "XR" }));
    // 42 is among CLERK01's rights shown earlier, so finding it here would mean that a selection
    // was carried over to TECH01.
    QVERIFY(!selected(rightsList(w)).contains(QStringLiteral("42")));
}

void TestUserRights::changingTheCodeWithdrawsThePick()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    const Rows before = stored(db, QStringLiteral("CLERK01"));
    frmUserRights w;
    w.Form_Load();
    w.show();
    search(w, QStringLiteral("TECH01"));
    // Selecting everything gives the withdrawal something to clear; the list must be empty again
    // after the typing.
    rightsList(w)->selectAll();
    QLineEdit *code = codeBox(w);
    code->setFocus();
    code->selectAll();
    // Typing replaces the selected text without a new search. The box then names CLERK01 while the
    // lists still belong to TECH01, so the pick has to go, or one employee's rights could be saved
    // under the other's code.
    QTest::keyClicks(code, QStringLiteral("CLERK01"));
    QVERIFY(w.pickedEmployee().isEmpty());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdSave"))->isEnabled());
    QVERIFY(selected(rightsList(w)).isEmpty());
    // A click on the disabled button would do nothing, so the handler is called directly: without
    // a pick it must itself store nothing, and do so without a message.
    w.cmdSave_Click();
    QCOMPARE(stored(db, QStringLiteral("CLERK01")).first(u"EmployeeRights"), before.first(u"EmployeeRights"));
    QVERIFY(db.messageTexts().isEmpty());
}

void TestUserRights::loginIdOnAsksForAnAdministrator_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("authorised") << true;
    QTest::newRow("refused") << false;
}

void TestUserRights::loginIdOnAsksForAnAdministrator()
{
    QFETCH(bool, authorised);
    TestDb db;
    // The user at the keyboard may change system settings; the save asks an administrator besides.
    db.open().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET SystemSettings = '1' WHERE EmployeeID = 'TECH01'"));
    QVERIFY(logIn(db, QStringLiteral("TECH01"), &m_rightsApplied));
    requireAdministrator(db, authorised);
    frmUserRights w;
    w.Form_Load();
    search(w, QStringLiteral("CLERK01"));
    // CLERK01 has stored rights, so clearing the selection makes the outcome readable: an empty
    // text afterwards means the save went through, a filled one that it did not.
    rightsList(w)->clearSelection();
    w.cmdSave_Click();
    // The pattern leaves out the employee code, so in the refused case an audit row for anybody at
    // all would fail the test.
    const Rows audit
        = db.connection().query(QStringLiteral("SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE "
                                               "Activity LIKE 'SAVE/EDIT USER RIGHTS%'"));
    if (!authorised) {
        QVERIFY(!stored(db, QStringLiteral("CLERK01")).first(u"EmployeeRights").isEmpty());
        QVERIFY(audit.isEmpty());
        QCOMPARE(m_rightsApplied, 0);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        return;
    }
    QCOMPARE(stored(db, QStringLiteral("CLERK01")).first(u"EmployeeRights"), QString());
    // The audit row names the administrator who authorised the save, not TECH01, who is logged in.
    QCOMPARE(audit.first(u"EmployeeID"), QStringLiteral("ADMIN01"));
}

// Works on the stored procedures alone, without a window or a login.
void TestUserRights::dumpRowsFollowTheStoredRights()
{
    TestDb db;
    const SqlConnection &c = db.open();
    // The code is passed with a trailing blank, yet the rows are found under 'CLERK01' below.
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveUserRights"),
        { QStringLiteral("CLERK01 "), QStringLiteral("|5|9"), QStringLiteral("|XR"),
            QStringLiteral("ADMIN01") });
    // The procedure writes one row for each right. Running it twice must still leave two rows and
    // not four, so a run has to replace the rows of the one before.
    for (int round = 0; round < 2; ++round)
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights"), { QStringLiteral("CLERK01") });
    const Rows dump = c.query(QStringLiteral("SELECT RightsID FROM RADIOLOGY.tbRadioDumpUserRights "
                                             "WHERE EmployeeID = 'CLERK01' ORDER BY RightsID"));
    QCOMPARE(dump.count(), 2);
    QCOMPARE(dump.text(0, 0), QStringLiteral("5"));
    QCOMPARE(dump.text(1, 0), QStringLiteral("9"));
    // A blank employee code is an error raised by the procedure, not a save that quietly does
    // nothing.
    QVERIFY_THROWS_EXCEPTION(DbError,
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveUserRights"),
            { QStringLiteral(" "), QString(), QString(), QString() }));
}

void TestUserRights::rightsAreReadWithoutWriting_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("rights");
    // The rights come back as 9, 5, 43, in the order of the text and not sorted.
    QTest::newRow("rights in the order stored") << true << "|9|5|43" << QStringList { "9", "5", "43" };
    // Splitting at the bars gives " ", " 6 ", "", "12 " and "". Each piece is trimmed and the
    // empty ones are dropped, which leaves 6 and 12.
    QTest::newRow("blanks and empty pieces") << true << " | 6 ||12 |" << QStringList { "6", "12" };
    // Pieces are kept as text: "06" does not become "6", and "6a" is not rejected.
    QTest::newRow("pieces that are not plain numbers") << true << "|06|6a" << QStringList { "06", "6a" };
    QTest::newRow("nothing stored") << true << "" << QStringList {};
    // A missing row reads the same as an empty text: no rights and no error.
    QTest::newRow("no row") << false << "" << QStringList {};
}

// The rights are read from the stored text as the expanded-rights procedure expands it, and the
// reading writes nothing: the procedure's scratch rows stay as they were.
void TestUserRights::rightsAreReadWithoutWriting()
{
    QFETCH(bool, row);
    QFETCH(QString, stored);
    QFETCH(QStringList, rights);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    if (row)
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = "
                           "'CLERK01'"),
            { stored });
    else
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioUserRights WHERE EmployeeID = 'CLERK01'"));
    // Blank ids are left out, so a scratch row without a right counts as no right. The query has
    // no ORDER BY, hence the sorting before any comparison.
    const auto scratch = [&c] {
        const Rows r = c.query(QStringLiteral(
            "SELECT RightsID FROM RADIOLOGY.tbRadioDumpUserRights WHERE EmployeeID = 'CLERK01'"));
        QStringList ids;
        for (int i = 0; i < r.count(); ++i)
            if (!r.text(i, 0).trimmed().isEmpty())
                ids << r.text(i, 0).trimmed();
        ids.sort();
        return ids;
    };
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioDumpUserRights WHERE EmployeeID = 'CLERK01'"));
    // 99 occurs in none of the data rows. If the reading ran the procedure, this marker would be
    // replaced or joined by other ids.
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadioDumpUserRights (EmployeeID, RightsID) VALUES ('CLERK01', '99')"));

    // The blanks around the code must not keep the employee from being found.
    QCOMPARE(ModFunc::SavedUserRights(QStringLiteral(" CLERK01 ")), rights);
    QCOMPARE(scratch(), QStringList { QStringLiteral("99") });

    // The marker goes first, so that what the procedure writes is all there is to compare. This
    // ties both ways of reading the same text to one expected list.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioDumpUserRights WHERE EmployeeID = 'CLERK01'"));
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights"), { QStringLiteral("CLERK01") });
    QStringList expanded = rights;
    // scratch() sorts as text, so the expected ids must be sorted the same way: 9, 5, 43 becomes
    // 43, 5, 9.
    expanded.sort();
    QCOMPARE(scratch(), expanded);
}

void TestUserRights::functionKeysOpenTheirWindows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("window");
    QTest::newRow("F2 setup") << int(Qt::Key_F2) << ""
                              << "frmSetup";
    QTest::newRow("F12 access settings") << int(Qt::Key_F12) << ""
                                         << "frmProgSettings";
    QTest::newRow("F10 result form formats") << int(Qt::Key_F10) << ""
                                             << "frmBuildFormFormats";
    // The one key here that needs an employee code; f3NeedsAnEmployeeCode covers the empty box.
    QTest::newRow("F3 fingerprints") << int(Qt::Key_F3) << "RAD01"
                                     << "frmRegFingerPrint";
}

void TestUserRights::functionKeysOpenTheirWindows()
{
    QFETCH(int, key);
    QFETCH(QString, code);
    QFETCH(QString, window);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    QStringList opened;
    // Takes the place of the user: it notes which dialog was to be shown and returns at once, so
    // that the test does not wait in a modal loop.
    Ui::setModalResponder([&opened](QDialog *dialog) {
        opened.append(dialog->objectName());
        return int(QDialog::Rejected);
    });
    frmUserRights w;
    w.Form_Load();
    w.show();
    codeBox(w)->setFocus();
    codeBox(w)->setText(code);
    // The key goes to the code box, where the focus normally is, so it has to take effect from
    // there and not just on the window itself.
    QTest::keyClick(codeBox(w), Qt::Key(key));
    QCOMPARE(opened, QStringList { window });
    // Opening another window by function key also closes this one, with the result of a cancelled
    // dialog.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// The counterpart to the F3 row above: with the code box empty the key opens nothing, shows one
// message and leaves the window open for the code to be typed.
void TestUserRights::f3NeedsAnEmployeeCode()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    db.recordMessages();
    QStringList opened;
    Ui::setModalResponder([&opened](QDialog *dialog) {
        opened.append(dialog->objectName());
        return int(QDialog::Rejected);
    });
    frmUserRights w;
    w.Form_Load();
    w.show();
    codeBox(w)->setFocus();
    QTest::keyClick(codeBox(w), Qt::Key_F3);
    QVERIFY(opened.isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Please enter employee ID.") });
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Information));
}

// Without its audit row the change is not kept: the save is undone and the user told.
void TestUserRights::failedAuditRowUndoesTheSave()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01"), &m_rightsApplied));
    const Rows before = stored(db, QStringLiteral("TECH01"));
    // With the table gone the audit insert fails, while the update of the rights could still
    // succeed. That makes it visible whether the two stand or fall together.
    db.connection().execute(QStringLiteral("DROP TABLE BUILD_FILE.tbBuildUserUpdateLog"));
    frmUserRights w;
    w.Form_Load();
    search(w, QStringLiteral("TECH01"));
    select(rightsList(w), { "43" });
    // TECH01 starts with CT, US and XR, so a save that was not undone would show as a different
    // text in the comparison at the end.
    select(sectionList(w), { "MR" });
    w.cmdSave_Click();
    QCOMPARE(db.messages().size(), 1);
    // Only the fixed beginning is compared; the rest of the message is left open and printed if
    // the check fails.
    QVERIFY2(db.messageTexts().first().startsWith(QStringLiteral("The user rights were not saved. ")),
        qPrintable(db.messageTexts().first()));
    QVERIFY(w.result() != int(QDialog::Accepted));
    QCOMPARE(m_rightsApplied, 0);
    const Rows after = stored(db, QStringLiteral("TECH01"));
    QCOMPARE(after.first(u"EmployeeRights"), before.first(u"EmployeeRights"));
    QCOMPARE(after.first(u"RadioSectionID"), before.first(u"RadioSectionID"));
}

void TestUserRights::refusedOnceNoLongerAnAdministrator_data()
{
    // The first column is the SET part of an UPDATE on the administrator's account, the second the
    // message that both the save and the function key must then show.
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("flag withdrawn") << "SystemSettings = '0'"
                                    << "Access Denied!";
    QTest::newRow("account made inactive") << "Active = '0'" << ModFunc::InactiveAccountText();
}

// The administrator's flag and account are read again at the save and at the function keys:
// changed from another workstation while the window is open, the save stores nothing and the
// keys open nothing.
void TestUserRights::refusedOnceNoLongerAnAdministrator()
{
    QFETCH(QString, withdrawal);
    QFETCH(QString, refusal);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01"), &m_rightsApplied));
    QStringList opened;
    Ui::setModalResponder([&opened](QDialog *dialog) {
        opened.append(dialog->objectName());
        return int(QDialog::Rejected);
    });
    const Rows before = stored(db, QStringLiteral("TECH01"));
    frmUserRights w;
    w.Form_Load();
    w.show();
    search(w, QStringLiteral("TECH01"));
    select(rightsList(w), { "43" });
    // Changed in the table after the window was loaded and the employee picked, so anything
    // remembered from the login is out of date by now.
    db.open().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET %1 WHERE EmployeeID = 'ADMIN01'").arg(withdrawal));

    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { refusal });
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Exclamation));
    // A refused save leaves the window open, which also lets the same window be tried with a
    // function key next.
    QVERIFY(w.isVisible());
    QCOMPARE(m_rightsApplied, 0);
    QCOMPARE(stored(db, QStringLiteral("TECH01")).first(u"EmployeeRights"), before.first(u"EmployeeRights"));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:TECH01")), 0);

    codeBox(w)->setFocus();
    QTest::keyClick(codeBox(w), Qt::Key_F2);
    // The second, equal message comes from F2, so the key makes its own check and does not rely on
    // the one made at the save.
    QCOMPARE(db.messageTexts(), (QStringList { refusal, refusal }));
    QCOMPARE(opened, QStringList {});
    QVERIFY(w.isVisible());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included below.
QTEST_MAIN(TestUserRights)
#include "tst_userrights.moc"
