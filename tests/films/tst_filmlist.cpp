/*
 * Tests the film list window, the code it proposes for a new film and what it saves, with a new
 * TestDb and ADMIN01 logged in for each run. The window is modal, so a test hands its steps to
 * openList, which installs them as the modal responder and then shows the window; the steps run
 * inside that call. Once it returns, the test compares the recorded message boxes and reads the
 * tables over the same connection.
 */
#include "WindowFixture.h"

#include "FilmCounts.h"
#include "FilmList.h"
#include "FilmsWindows.h"
#include "frmBuildFilms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace WindowFixture;

class TestFilmList : public QObject
{
    Q_OBJECT

private slots:
    // Done once for the class, before the first init(), because openList asks for the window by
    // its name alone.
    void initTestCase() { registerFilmsWindows(); }
    void init();
    void cleanup();
    void proposesTheNextCode_data();
    void proposesTheNextCode();
    void refusesWhatCannotBeAdded_data();
    void refusesWhatCannotBeAdded();
    void addedFilmsReachTheFilmsDialog();
    void escAsksBeforeDroppingATypedFilm();
    void updateChangesTheFilmWithItsAuditRow();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // Empties group 1 only; films of other groups stay, which proposesTheNextCode relies on.
    void clearGroup() const
    {
        c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbBuildFilms WHERE GType = '1'"));
    }
    void addFilm(const QString &code) const;
    static void openList(const std::function<void(frmBuildFilms &)> &act);
    std::unique_ptr<TestDb> m_db;
};

// Qt Test calls this before each data row too, so films added or deleted by one row do not reach
// the next. logIn also starts the recording that messageTexts() reads.
void TestFilmList::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("ADMIN01")));
}

void TestFilmList::cleanup()
{
    // The responder refers to locals of the finished test, so it goes before another dialog could
    // call it.
    Ui::setModalResponder({});
    m_db.reset();
}

// Whatever modal dialog opens meanwhile is taken for a frmBuildFilms, so `act` must not open one
// of another kind. A QVERIFY or QCOMPARE that fails inside `act` leaves only the lambda: the
// checks after openList still run.
void TestFilmList::openList(const std::function<void(frmBuildFilms &)> &act)
{
    Ui::setModalResponder([&](QDialog *d) {
        act(*qobject_cast<frmBuildFilms *>(d));
        return 0;
    });
    Windows::showModal(QStringLiteral("frmBuildFilms"));
}

void TestFilmList::addFilm(const QString &code) const
{
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, revenue) "
                       "VALUES ('1', ?, 'FILM', '1', 'XR')"),
        { code });
}

void TestFilmList::proposesTheNextCode_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("empty group") << QStringList() << "1";
    // As text "2" sorts after "10" and would lead to 3; compared as numbers the highest is 10, so
    // 11 is next.
    QTest::newRow("numbers, not text order") << QStringList { "1", "2", "10" } << "11";
    // "4A" does not count as 4, or the proposal would be 5.
    QTest::newRow("codes that are no number") << QStringList { "3", "DRY", "4A" } << "4";
    QTest::newRow("only codes that are no number") << QStringList { "CD" } << "1";
}

void TestFilmList::proposesTheNextCode()
{
    QFETCH(QStringList, codes);
    clearGroup();
    for (const QString &code : codes)
        addFilm(code);
    // Another group's codes do not count.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBuildFilms SET Code = '99' WHERE GType = '2' AND Code = '1'"));
    // Had the 99 in group 2 counted, the proposal would be 100.
    QTEST(FilmList::proposeCode(c(), QStringLiteral("1")), "proposed");
}

void TestFilmList::refusesWhatCannotBeAdded_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("message");
    QTest::newRow("taken code") << "3"
                                << "NEW" << QStringList { "Format Already Exist." };
    // The code is compared without its blanks, so this is the taken code 3 again.
    QTest::newRow("taken code with blanks") << " 3 "
                                            << "NEW" << QStringList { "Format Already Exist." };
    QTest::newRow("empty code") << "  "
                                << "NEW" << QStringList { "Enter the film's code." };
    // Code 20 is there so that only the blank description is left to refuse.
    QTest::newRow("empty description") << "20"
                                       << " " << QStringList { "Enter the film's description." };
}

void TestFilmList::refusesWhatCannotBeAdded()
{
    QFETCH(QString, code);
    QFETCH(QString, description);
    // Counted over all groups, so a refused film that landed in another group would show as well.
    const int before = c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBuildFilms")).toInt();
    openList([&](frmBuildFilms &w) {
        child<QPushButton>(w, QStringLiteral("cmdAdd"))->click();
        child<QLineEdit>(w, QStringLiteral("txtCode"))->setText(code);
        child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(description);
        w.cmdSave_Click();
        // Save stays enabled after a refusal, so the entry is still open to be corrected.
        QVERIFY(child<QPushButton>(w, QStringLiteral("cmdSave"))->isEnabled());
    });
    QTEST(m_db->messageTexts(), "message");
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBuildFilms")).toInt(), before);
}

// A film added in the list belongs to the department it was added in, after its other films,
// so the charging windows' films dialog lists it.
void TestFilmList::addedFilmsReachTheFilmsDialog()
{
    // With only code 1 left, the proposed code is known to be 2 and the new film is the second
    // row, index 1.
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbBuildFilms WHERE GType = '1' AND Code <> '1'"));
    openList([&](frmBuildFilms &w) {
        QCOMPARE(w.grdFilms()->rowCount(), 1);
        child<QPushButton>(w, QStringLiteral("cmdAdd"))->click();
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtCode"))->text(), QStringLiteral("2"));
        child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(QStringLiteral(" 35X43 CASSETTE "));
        child<QCheckBox>(w, QStringLiteral("chkActive"))->setChecked(true);
        w.cmdSave_Click();
    });
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Data Successfully Added.") });
    const Rows listed = FilmCounts::departmentFilms(c(), QStringLiteral("XR"), 7);
    QCOMPARE(listed.count(), 2);
    QCOMPARE(listed.text(1, u"Code"), QStringLiteral("2"));
    QCOMPARE(listed.text(1, u"Description"), QStringLiteral("35X43 CASSETTE"));
    QCOMPARE(FilmList::films(c(), QStringLiteral("1")).text(1, u"Active"), QStringLiteral("1"));
}

void TestFilmList::updateChangesTheFilmWithItsAuditRow()
{
    openList([&](frmBuildFilms &w) {
        // Rows count from 0 here, so this picks the second film, code 2. Its code field is locked,
        // leaving the description and the active mark to change.
        w.grdFilms_Click(1);
        QVERIFY(!child<QLineEdit>(w, QStringLiteral("txtCode"))->isEnabled());
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtCode"))->text(), QStringLiteral("2"));
        child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(QStringLiteral("10X12 BLUE"));
        child<QCheckBox>(w, QStringLiteral("chkActive"))->setChecked(false);
        w.cmdUpdate_Click();
        // Read before the window closes: the grid itself must show the saved values, not just the
        // table.
        QCOMPARE(w.grdFilms()->item(1, 2)->text(), QStringLiteral("10X12 BLUE"));
        QCOMPARE(w.grdFilms()->item(1, 3)->text(), QStringLiteral("0"));
    });
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Data successfully saved.") });
    QCOMPARE(auditRows(*m_db, QStringLiteral("SAVE FILM")), 1);
}

// Esc with a new film typed and not added asks first: No keeps the window and the entry, Yes
// closes it; once the film is added Esc closes without a question.
void TestFilmList::escAsksBeforeDroppingATypedFilm()
{
    clearGroup();
    // Taken in order, one for each "Abandon" question; other messages, and questions after these
    // two, get OK.
    QList<int> answers { Ui::No, Ui::Yes };
    m_db->recordMessages([&answers](const Ui::MsgBoxCall &call) {
        return call.text.startsWith(QLatin1String("Abandon")) && !answers.isEmpty() ? answers.takeFirst()
                                                                                    : int(Ui::OK);
    });
    QStringList open;
    openList([&](frmBuildFilms &w) {
        // The responder runs in place of the user's session, so the window is shown by hand;
        // otherwise isVisible() would say nothing about what Esc did.
        w.show();
        child<QPushButton>(w, QStringLiteral("cmdAdd"))->click();
        child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(QStringLiteral("DRY FILM 8X10"));
        QTest::keyClick(&w, Qt::Key_Escape);
        open << QString::number(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        open << QString::number(w.isVisible());
    });
    QCOMPARE(open, (QStringList { "1", "0" }));
    // The second question proves that No kept the typed entry; without it the second Esc would
    // have closed the window unasked.
    QCOMPARE(m_db->messageTexts(), (QStringList { "Abandon current entry?", "Abandon current entry?" }));
    openList([&](frmBuildFilms &w) {
        w.show();
        child<QPushButton>(w, QStringLiteral("cmdAdd"))->click();
        child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(QStringLiteral("DRY FILM 8X10"));
        w.cmdSave_Click();
        QTest::keyClick(&w, Qt::Key_Escape);
        open << QString::number(w.isVisible());
    });
    QCOMPARE(open.last(), QStringLiteral("0"));
    // Two questions from the first window and one message from the save. A question at the last
    // Esc would be a fourth.
    QCOMPARE(m_db->messageTexts().size(), 3);
}

QTEST_MAIN(TestFilmList)
#include "tst_filmlist.moc"
