/*
 * Opens the file-number window over a new test database and compares its last-number label and the
 * FileNum column of its grid with expected lists. A test first changes patients' numbers or the
 * department's counter by SQL, then hands `open` a callback that works the window, copies what it
 * shows into locals and answers Rejected. The comparisons stand after `open`, because QCOMPARE and
 * QVERIFY leave with a bare `return`, which a callback returning int cannot contain. The database
 * and login come from `init`, which runs before each test and each data row, so rows do not see
 * one another's numbers.
 */
#include "AccountsFixture.h"

#include "RowsModel.h"
#include "frmFileNumbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace WindowFixture;
using namespace AccountsFixture;

// The file-number enquiry: the department's last number and its four lists.
class TestFileNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAccountsWindows(); }
    void init();
    void cleanup();
    void lastNumberAndRecentIssues();
    void departmentWithoutNumbers();
    void recentIssuesBeginWithTheLastNumber_data();
    void recentIssuesBeginWithTheLastNumber();
    void listsByTheNumber_data();
    void listsByTheNumber();
    void displayTypes_data();
    void displayTypes();

private:
    // Dereferences m_db, so it may be called only between `init` and `cleanup`.
    const SqlConnection &c() const { return m_db->connection(); }
    // Reads the model behind the grid from top to bottom, so comparing the returned lists checks
    // the order of the rows as well as their content.
    static QStringList numbers(frmFileNumbers &w)
    {
        QStringList shown;
        RowsModel *model = RowsView::model(w.grdTable());
        for (int i = 0; i < model->rowCount(); ++i)
            shown << model->text(i, u"FileNum");
        return shown;
    }
    // Gives the three patients of the fixture the X-ray numbers `held`.
    void hold(const QStringList &held) const
    {
        const char *const patients[] = { "0000201", "0000203", "0000206" };
        // `held` must have at least three entries, since at() does not allow an index past the
        // end. The patients are the three that `init` numbers, so its values are overwritten and
        // no fourth number is added.
        for (int i = 0; i < 3; ++i)
            c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET XRayNum = ? WHERE HospNum = ?"),
                { held.at(i), QLatin1String(patients[i]) });
    }
    std::unique_ptr<TestDb> m_db;
};

void TestFileNumbers::init()
{
    m_db = std::make_unique<TestDb>();
    // When this check fails, QtTest skips the test function, so no test body runs without a login.
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // Three X-ray numbers given by the counter, the last one 000125; nobody else holds one.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET XRayNum = NULL"));
    // Each pair is hospital number, then X-ray number. The UPDATE binds them the other way round,
    // hence g[1] before g[0].
    const char *const given[][2]
        = { { "0000201", "X-000123" }, { "0000203", "X-000124" }, { "0000206", "X-000125" } };
    for (const auto &g : given)
        c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET XRayNum = ? WHERE HospNum = ?"),
            { QLatin1String(g[1]), QLatin1String(g[0]) });
    // Prefix and number joined read X-000125, the number patient 0000206 holds, so counter and
    // records agree at the start of each test.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = '125', FileNoPrefix = 'X-000' "
                               "WHERE RevenueID = 'XR'"));
}

void TestFileNumbers::cleanup()
{
    // QtTest calls this after a failed test too. A responder left in place could hold references
    // to locals of a test that has already returned.
    Ui::setModalResponder({});
    m_db.reset();
}

void TestFileNumbers::lastNumberAndRecentIssues()
{
    QString last;
    QStringList recent;
    // Starts as true so that the check for a disabled search box fails if the callback is never
    // reached.
    bool searchEnabled = true;
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmFileNumbers *>(d);
        last = w->lblLastNumber()->text();
        recent = numbers(*w);
        searchEnabled = w->txtSearch()->isEnabled();
        return int(QDialog::Rejected);
    });
    QCOMPARE(last, QStringLiteral("X-000125"));
    // Only the first three rows are compared, newest number first.
    QCOMPARE(recent.mid(0, 3), (QStringList { "X-000125", "X-000124", "X-000123" }));
    QVERIFY(!searchEnabled);

    // Numbers typed by hand while the counter stood still: the last one given is still the
    // first of the recent issues, not the counter's own number.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = '1', FileNoPrefix = 'X' "
                               "WHERE RevenueID = 'XR'"));
    // The window is opened again to read the changed counter. Its prefix and number now join to
    // X1, while the highest number held by a patient is still X-000125.
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        last = qobject_cast<frmFileNumbers *>(d)->lblLastNumber()->text();
        return int(QDialog::Rejected);
    });
    QCOMPARE(last, QStringLiteral("X-000125"));
}

void TestFileNumbers::departmentWithoutNumbers()
{
    // The counter is set to zero and the patients' CT numbers are cleared, so neither source can
    // supply a last number.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = '0' WHERE RevenueID = 'CT'"));
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET CTNum = NULL"));
    QVERIFY(logIn(*m_db, QStringLiteral("TECH01")));
    // Switching comes after the second login and before the window opens, so the enquiry is made
    // for CT and not for the X-ray department.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    // The label is expected to be empty, so the start value must not be; otherwise a callback that
    // never ran would look like a pass.
    QString last = QStringLiteral("unchanged");
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        last = qobject_cast<frmFileNumbers *>(d)->lblLastNumber()->text();
        return int(QDialog::Rejected);
    });
    QCOMPARE(last, QString());
}

void TestFileNumbers::recentIssuesBeginWithTheLastNumber_data()
{
    QTest::addColumn<QStringList>("held"); // by three patients
    QTest::addColumn<QStringList>("recent"); // the first is the last number used
    // The numbers are held in neither rising nor falling order, so a list in patient order would
    // not match.
    QTest::newRow("plain numbers") << QStringList { "0000124", "0000125", "0000123" }
                                   << QStringList { "0000125", "0000124", "0000123" };
    QTest::newRow("past 999 the counter gives a digit more")
        << QStringList { "X-998", "X-999", "X-1000" } << QStringList { "X-1000", "X-999", "X-998" };
    QTest::newRow("a suffix is no part of the number")
        << QStringList { "X-1000H", "X-1001", "X-999" } << QStringList { "X-1001", "X-1000H", "X-999" };
    // 0099 counts as 99 and so falls between 100 and 98. Compared as text, X-98 would come first.
    QTest::newRow("zeros in front") << QStringList { "X-0099", "X-100", "X-98" }
                                    << QStringList { "X-100", "X-0099", "X-98" };
    // XR-42H and XR-100 both have six characters, so length cannot separate them, and text order
    // would put 42H above 100. By number the order is 101, 100, 42.
    QTest::newRow("a suffixed number as long as later plain ones")
        << QStringList { "XR-42H", "XR-100", "XR-101" } << QStringList { "XR-101", "XR-100", "XR-42H" };
    // As text, CX207 would fall below X205 because C sorts before X; 207 puts it first.
    QTest::newRow("the cash patients' lead before the number")
        << QStringList { "X205", "X206", "CX207" } << QStringList { "CX207", "X206", "X205" };
    // 207 occurs twice, so the number alone does not settle the order: X207 is expected ahead of
    // CX207, although CX207 belongs to the earlier patient.
    QTest::newRow("the same number under two leads")
        << QStringList { "X206", "CX207", "X207" } << QStringList { "X207", "CX207", "X206" };
    QTest::newRow("a number typed by hand in small letters")
        << QStringList { "xr-200", "XR-300", "XR-301" } << QStringList { "XR-301", "XR-300", "xr-200" };
    // Text order would lift XR-298 to the top, since R sorts after the hyphen. The numbers give
    // 300, 299, 298.
    QTest::newRow("a suffix after a lower number")
        << QStringList { "X-300", "X-299H", "XR-298" } << QStringList { "X-300", "X-299H", "XR-298" };
    QTest::newRow("the suffixed number given last")
        << QStringList { "X-300", "X-301H", "CX-299" } << QStringList { "X-301H", "X-300", "CX-299" };
    QTest::newRow("letter case") << QStringList { "x-402", "X-401", "xr-400" }
                                 << QStringList { "x-402", "X-401", "xr-400" };
}

// The last number used is the highest by its number, not by its text, whatever stands before or
// after the number and in whichever case; the recent issues the window opens with begin with it
// and go down in the same order.
void TestFileNumbers::recentIssuesBeginWithTheLastNumber()
{
    QFETCH(QStringList, held);
    QFETCH(QStringList, recent);
    hold(held);
    QString last;
    QStringList shown;
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmFileNumbers *>(d);
        last = w->lblLastNumber()->text();
        shown = numbers(*w);
        return int(QDialog::Rejected);
    });
    // value(0) yields an empty string for an empty list where at(0) would stop the program. The
    // next comparison then reports the missing rows.
    QCOMPARE(shown.value(0), last);
    // The whole list is compared here, so a fourth patient holding a number would fail the test;
    // `init` clears the column for that reason.
    QCOMPARE(shown, recent);
}

void TestFileNumbers::listsByTheNumber_data()
{
    QTest::addColumn<QStringList>("held"); // by three patients
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("past 999 the counter gives a digit more")
        << QStringList { "X-1000", "X-999", "X-998" } << QStringList { "X-998", "X-999", "X-1000" };
    QTest::newRow("a suffixed number as long as a later plain one")
        << QStringList { "X-1000", "X-999H", "X-998" } << QStringList { "X-998", "X-999H", "X-1000" };
    // Both numbers are 42: the plain one comes first when rising, and the suffixed one first in
    // the recent issues.
    QTest::newRow("a suffix after the same number")
        << QStringList { "XR-42H", "XR-42", "XR-101" } << QStringList { "XR-42", "XR-42H", "XR-101" };
}

// The sorted list rises by the number; where the numbers share their prefix, the recent issues
// are the same list the other way round.
void TestFileNumbers::listsByTheNumber()
{
    QFETCH(QStringList, held);
    QFETCH(QStringList, sorted);
    hold(held);
    QStringList recentShown;
    QStringList sortedShown;
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmFileNumbers *>(d);
        // Has to be read before the display type changes, because the same grid is filled again
        // for the sorted list.
        recentShown = numbers(*w);
        w->cmbDisplay()->setCurrentIndex(1);
        w->cmbDisplay_Click();
        sortedShown = numbers(*w);
        return int(QDialog::Rejected);
    });
    QCOMPARE(sortedShown, sorted);
    // Reverses `sorted` in place, so the sorted list must be compared before this step. X-998,
    // X-999, X-1000 becomes X-1000, X-999, X-998.
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(recentShown, sorted);
}

void TestFileNumbers::displayTypes_data()
{
    // `type` is the index in the display box: 1 sorts by number, 2 searches by number, 3 searches
    // by patient.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("sorted by number") << 1 << "" << QStringList { "X-000123", "X-000124", "X-000125" };
    QTest::newRow("by number, typed in lower case") << 2 << "x-000124" << QStringList { "X-000124" };
    QTest::newRow("by patient") << 3 << "bautista" << QStringList { "X-000123" };
    // The apostrophe must reach the search as data. No patient matches, so an empty list is
    // expected and not an error.
    QTest::newRow("an apostrophe is only a character") << 3 << "o'brien" << QStringList {};
}

void TestFileNumbers::displayTypes()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QStringList beforeEnter;
    QStringList shown;
    QString box;
    open(QStringLiteral("frmFileNumbers"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmFileNumbers *>(d);
        w->cmbDisplay()->setCurrentIndex(type);
        w->cmbDisplay_Click();
        beforeEnter = numbers(*w);
        // The first row types nothing, so the Enter that follows must leave the sorted list as it
        // was.
        QTest::keyClicks(w->txtSearch(), typed);
        box = w->txtSearch()->text();
        QTest::keyClick(w->txtSearch(), Qt::Key_Return);
        shown = numbers(*w);
        return int(QDialog::Rejected);
    });
    // The box turns letters into capitals while they are typed: x-000124 reads X-000124 before
    // Enter is pressed.
    QCOMPARE(box, typed.toUpper());
    // Type 1 fills the grid at once, whereas types 2 and 3 go on showing the recent issues until
    // there is something to search for.
    if (type >= 2)
        QCOMPARE(
            beforeEnter.mid(0, 3), (QStringList { "X-000125", "X-000124", "X-000123" })); // kept until Enter
    QCOMPARE(shown.mid(0, 3), listed);
}

// The class uses Q_OBJECT inside a source file, so moc's output is included below; without it the
// program would not link.
QTEST_MAIN(TestFileNumbers)
#include "tst_filenumbers.moc"
