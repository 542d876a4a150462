// Walk-in registration and the walk-in master file, headless: a walk-in saved under the next
// number and handed to the assessment window, a refused birth date, and a walk-in corrected.
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "LookupsWindows.h"
#include "RowsModel.h"
#include "frmAssess.h"
#include "frmWalkIn.h"
#include "frmWalkInUpdate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {
// Compared letter for letter with the message the window shows, both to pick an answer and to
// check which messages appeared.
const QString UnsavedQuestion = QStringLiteral("Current entry will not be saved! Do you want to continue?");
} // namespace

// Each test opens a window through m_fx with a lambda that plays the clerk. Dialogs that the
// window opens in turn go to m_fx.answerOther, and message boxes are recorded by m_fx.db; what was
// stored is then read with c(). Both the answers and the database belong to one start() and
// stop().
class TestWalkInWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first init(). The registrations therefore serve all
    // tests, while the fixture is started anew for each one.
    void initTestCase()
    {
        registerChargingWindows();
        registerLookupsWindows();
    }
    void init();
    void cleanup();
    void registerAndHandOver();
    void invalidBirthDateWritesNothing();
    void masterFileCorrects();
    void masterFileSavesAnUntouchedWalkInUnchanged_data();
    void masterFileSavesAnUntouchedWalkInUnchanged();
    void masterFileChecksWhatIsTyped_data();
    void masterFileChecksWhatIsTyped();
    void returningWalkInFoundInThePatientList();
    void masterFileAsksBeforeDroppingAnEdit_data();
    void masterFileAsksBeforeDroppingAnEdit();

private:
    const SqlConnection &c() const { return m_fx.db->connection(); }
    ChargingWindowFixture m_fx;
};

// Runs before each test function and data row. The handler set here is a default: a test that
// expects other dialogs replaces it, and the next init() puts it back.
void TestWalkInWindow::init()
{
    QVERIFY(m_fx.start());
    // The address list: the clerk takes its first town.
    m_fx.answerOther = [](QDialog &d) {
        // A dialog with another name is left alone and its present result is returned.
        if (d.objectName() == QLatin1String("frmSearch"))
            d.findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
        return d.result();
    };
}

void TestWalkInWindow::cleanup()
{
    m_fx.stop();
}

// The walk-in the assessment window does not find is added from its patient list; saved, the new
// number comes back through the list, and the window holds the patient at once.
void TestWalkInWindow::registerAndHandOver()
{
    // Plays the clerk in the registration window. It is a separate lambda because it runs two
    // dialogs deep, inside the click on cmdAddWalkIn. The QVERIFY and QCOMPARE in it return from
    // this lambda alone, not from the test.
    const auto register_ = [](frmWalkIn &w) {
        QVERIFY(w.property("FromAssessment").toBool());
        w.box(QStringLiteral("txtSname"))->setText(QStringLiteral("DELA CRUZ"));
        w.box(QStringLiteral("txtFname"))->setText(QStringLiteral("ANA"));
        w.box(QStringLiteral("txtBirth"))->setText(QStringLiteral("01/08/1999"));
        // Called by hand, as setting the text does not press Enter. The age box must be filled
        // from the birth date afterwards.
        w.txtBirth_Enter();
        QVERIFY(!w.box(QStringLiteral("txtAge"))->text().isEmpty());
        // Read back below as Sex F.
        w.setSex(true);
        // Opens the address list, which comes back to the same answerOther and from there to the
        // handler of init(). Choosing its first town fills the town here and is stored as zip code
        // 1870.
        w.findChild<QPushButton *>(QStringLiteral("cmdAddress"))->click();
        QCOMPARE(w.box(QStringLiteral("txtTown"))->text(), QStringLiteral("ANTIPOLO, RIZAL"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    };
    // A copy, taken before the handler is replaced. The new handler passes unknown dialogs to it;
    // calling m_fx.answerOther there instead would call itself without end.
    const auto address = m_fx.answerOther; // the address list of init()
    // The dialogs nest: the search opens the patient list, its button opens the registration, and
    // that opens the address list. Each click returns only when the dialog it opened has closed,
    // so the results travel back in the reverse order.
    m_fx.answerOther = [register_, address](QDialog &d) {
        if (d.objectName() == QLatin1String("frmPatientList"))
            d.findChild<QPushButton *>(QStringLiteral("cmdAddWalkIn"))->click();
        else if (auto *walkIn = qobject_cast<frmWalkIn *>(&d))
            register_(*walkIn);
        else
            return address(d);
        return d.result();
    };
    m_fx.open<frmAssess>(QStringLiteral("frmAssess"), [](frmAssess &w) {
        // The kind is chosen first so that the search looks among walk-ins. DELA CRUZ is not among
        // them yet, which is what brings up the patient list.
        w.chooseKind(PatientKind::WalkIn);
        w.setText(QStringLiteral("txtSname"), QStringLiteral("DELA CRUZ"));
        w.cmdFind_Click();
        // The number drawn by the registration has come back through the list. The first name was
        // typed only in the registration window, so ANA here shows that the patient was loaded and
        // not just the number.
        QCOMPARE(w.hospitalNumber(), QStringLiteral("W101"));
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("W101"));
        QCOMPARE(w.text(QStringLiteral("txtSname")), QStringLiteral("DELA CRUZ"));
        QCOMPARE(w.text(QStringLiteral("txtFname")), QStringLiteral("ANA"));
        QCOMPARE(w.text(QStringLiteral("txtIDNum")), QStringLiteral("CASH"));
        // It searches for the new walk-in again whenever it is next activated.
        QVERIFY(w.searchNow());
    });
    // The whole path must run without a message box.
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
    const Rows p = c().query(QStringLiteral("SELECT HospNum, LastName, Sex, CivilStatusId, ZipCode FROM "
                                            "PATIENT_DATA.tbCashPatient WHERE LastName = 'DELA CRUZ'"));
    QCOMPARE(p.count(), 1);
    QCOMPARE(p.text(0, u"HospNum"), QStringLiteral("W101"));
    QCOMPARE(p.text(0, u"Sex"), QStringLiteral("F"));
    // The clerk picked no civil status in the registration window; the new row holds 1 all the
    // same. The master file, in contrast, leaves a missing status missing.
    QCOMPARE(p.text(0, u"CivilStatusId"), QStringLiteral("1"));
    QCOMPARE(p.text(0, u"ZipCode"), QStringLiteral("1870"));
    QCOMPARE(
        WindowFixture::auditRows(*m_fx.db, QStringLiteral("SAVE WALK-IN MASTERFILE; WALKINNUM:W101")), 1);

    // Opened from elsewhere, a saved walk-in hands no number back.
    m_fx.answerOther = address;
    // The same window opened directly, without an assessment behind it. The outcome still reports
    // a new entry, but WalkInNumber stays empty.
    const Windows::Outcome o = m_fx.show<frmWalkIn>(QStringLiteral("frmWalkIn"), [](frmWalkIn &w) {
        w.box(QStringLiteral("txtSname"))->setText(QStringLiteral("REYES"));
        w.box(QStringLiteral("txtFname"))->setText(QStringLiteral("LUIS"));
        w.box(QStringLiteral("txtBirth"))->setText(QStringLiteral("02/03/1980"));
        w.txtBirth_Enter();
        w.findChild<QPushButton *>(QStringLiteral("cmdAddress"))->click();
        w.cmdSave_Click();
    });
    QVERIFY(o.value(QStringLiteral("NewEntry")).toBool());
    QCOMPARE(o.value(QStringLiteral("WalkInNumber")).toString(), QString());
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
}

void TestWalkInWindow::invalidBirthDateWritesNothing()
{
    // Read before and after: a refused save must not use up a number.
    const QString counter
        = c().scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA.tbLastWalkInNum")).toString();
    const auto drive = [](frmWalkIn &w) {
        // There is no month 13. The name boxes are left empty too, yet the single message is about
        // the date.
        w.box(QStringLiteral("txtBirth"))->setText(QStringLiteral("13/45/99"));
        w.cmdSave_Click();
        w.cmdClose_Click();
    };
    // The window closes after the refusal without a further question, so the list of messages
    // below holds just one text.
    const Windows::Outcome o = m_fx.show<frmWalkIn>(QStringLiteral("frmWalkIn"), drive);
    QVERIFY(!o.value(QStringLiteral("NewEntry")).toBool());
    QCOMPARE(m_fx.db->messageTexts(), QStringList { QStringLiteral("Pls enter a valid date to proceed..") });
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA.tbLastWalkInNum")).toString(), counter);
}

void TestWalkInWindow::masterFileCorrects()
{
    const auto drive = [this](frmWalkInUpdate &w) {
        // Nothing is loaded yet, so there is nothing to save. The same state is expected again
        // after the save below.
        QVERIFY(!w.saveButton()->isEnabled());
        w.box(QStringLiteral("txtSearch"))->setText(QStringLiteral("RAMOS"));
        // Search, choose a row, then edit: cmdEdit_Click() loads the current row of the grid, so
        // the row has to be set first.
        w.Search();
        RowsModel *list = RowsView::model(w.grid());
        QCOMPARE(list->rowCount(), 1);
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdEdit_Click();
        // Tab 0 holds the search and tab 1 the record; a successful save goes back to tab 0 and
        // empties the boxes.
        QCOMPARE(w.tabs()->currentIndex(), 1);
        QCOMPARE(w.box(QStringLiteral("txtHospNum"))->text(), QStringLiteral("W24-0001"));
        // Shown as month, day, year, while the table holds 1999-01-08.
        QCOMPARE(w.box(QStringLiteral("dtpBirthDate"))->text(), QStringLiteral("01/08/1999"));
        QCOMPARE(w.sex()->currentText(), QStringLiteral("FEMALE"));
        QCOMPARE(w.civil()->currentIndex(), -1); // no civil status recorded
        w.box(QStringLiteral("txtFirstName"))->setText(QStringLiteral("LEAH"));
        // An age that does not agree with the birth date. AgeCheck() answers with the first of the
        // two messages, and the stored birth date is still 1999-01-08 at the end.
        w.box(QStringLiteral("txtAge"))->setText(QStringLiteral("5"));
        w.AgeCheck();
        // Index 2 is stored as CivilStatusId 2, which the data rows further down show as MARRIED.
        w.civil()->setCurrentIndex(2);
        // A zip code typed and Enter: the town of the list; one it does not know changes nothing.
        QLineEdit *zip = w.box(QStringLiteral("txtZipCode"));
        zip->setText(QStringLiteral("4026"));
        // Goes through the key event, to cover the link from Enter to the lookup; the second zip
        // code calls ZipCodePick() directly.
        QTest::keyClick(zip, Qt::Key_Return);
        QCOMPARE(w.box(QStringLiteral("txtAddress3"))->text(), QStringLiteral("SANTA ROSA, LAGUNA"));
        zip->setText(QStringLiteral("9999"));
        w.ZipCodePick(zip->text());
        QCOMPARE(w.box(QStringLiteral("txtAddress3"))->text(), QStringLiteral("SANTA ROSA, LAGUNA"));
        w.cmdSave_Click();
        QVERIFY(!w.saveButton()->isEnabled());
        QCOMPARE(w.tabs()->currentIndex(), 0);
        QCOMPARE(w.box(QStringLiteral("txtHospNum"))->text(), QString());
        w.cmdClose_Click();
    };
    m_fx.show<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), drive);
    const QStringList messages = m_fx.db->messageTexts();
    // Two messages, the age and the confirmation. Closing after a save asks nothing, as no edit is
    // pending.
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).startsWith(QLatin1String("The patient's age will be updated to ")));
    QCOMPARE(messages.at(1), QStringLiteral("Patient's information has been updated."));
    const Rows p = c().query(
        QStringLiteral("SELECT FirstName, CivilStatusId, BirthDate, ZipCode FROM PATIENT_DATA.tbCashPatient "
                       "WHERE HospNum = 'W24-0001'"));
    QCOMPARE(p.text(0, u"FirstName"), QStringLiteral("LEAH"));
    QCOMPARE(p.text(0, u"CivilStatusId"), QStringLiteral("2"));
    QCOMPARE(p.text(0, u"BirthDate").left(10), QStringLiteral("1999-01-08"));
    // The zip code is stored as typed, though the list does not know 9999 and the town box kept
    // the town of 4026.
    QCOMPARE(p.text(0, u"ZipCode"), QStringLiteral("9999"));
    QCOMPARE(
        WindowFixture::auditRows(*m_fx.db, QStringLiteral("SAVE EDITED WALK-IN DATA; WALKINNUM:W24-0001")),
        1);
}

void TestWalkInWindow::masterFileSavesAnUntouchedWalkInUnchanged_data()
{
    QTest::addColumn<QString>("hospNum");
    // A SET clause as text, because a placeholder can stand for a value but not for a column.
    // Empty means the row stays as the test database has it.
    QTest::addColumn<QString>("stored"); // written before the window opens
    QTest::addColumn<QString>("sex"); // as the window shows it
    QTest::addColumn<QString>("civil");
    QTest::newRow("W24-0001") << "W24-0001"
                              << ""
                              << "FEMALE"
                              << "";
    QTest::newRow("W24-0002") << "W24-0002"
                              << ""
                              << "MALE"
                              << "";
    QTest::newRow("W24-0003") << "W24-0003"
                              << ""
                              << "MALE"
                              << "";
    // No sex and a sex the list does not know look the same in the window, an empty box. The
    // comparison of the whole row tells them apart: NULL must stay NULL, and X must stay X.
    QTest::newRow("no sex") << "W24-0003"
                            << "Sex = NULL"
                            << ""
                            << "";
    QTest::newRow("an unknown sex") << "W24-0003"
                                    << "Sex = 'X'"
                                    << ""
                                    << "";
    QTest::newRow("married") << "W24-0003"
                             << "CivilStatusId = '2'"
                             << "MALE"
                             << "MARRIED";
    // As with the sex, a code without an entry shows as empty and has to survive both saves.
    QTest::newRow("an unknown civil status") << "W24-0003"
                                             << "CivilStatusId = '9'"
                                             << "MALE"
                                             << "";
}

// A walk-in opened and saved without a change keeps its row as it was: no civil status or sex is
// recorded that nobody gave. A value the user picks is saved.
void TestWalkInWindow::masterFileSavesAnUntouchedWalkInUnchanged()
{
    QFETCH(QString, hospNum);
    QFETCH(QString, stored);
    if (!stored.isEmpty())
        c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbCashPatient SET %1 WHERE HospNum = ?").arg(stored),
            { hospNum });
    // Takes the row as "column=value" texts, covering all columns so that a change in one the
    // window does not show is noticed too. NULL is spelled out as "null", because as plain text it
    // could not be told from an empty string.
    const auto row = [this, &hospNum] {
        const Rows r = c().query(
            QStringLiteral("SELECT * FROM PATIENT_DATA.tbCashPatient WHERE HospNum = ?"), { hospNum });
        QStringList cells;
        for (int i = 0; i < r.columns().size(); ++i)
            cells << r.columns().at(i) + QLatin1Char('=')
                    + (r.value(0, i).isNull() ? QStringLiteral("null") : r.text(0, i));
        return cells;
    };
    const QStringList before = row();
    // NULL becomes an empty string here, and is compared below with text() of the column read
    // after the second save.
    const QString civilBefore
        = c().scalar(QStringLiteral("SELECT CivilStatusId FROM PATIENT_DATA.tbCashPatient WHERE HospNum = ?"),
                 { hospNum })
              .toString();
    // Loads the walk-in by number: index 1 of cmbSearchBy is the search that takes a hospital
    // number. It is needed twice, as a save empties the window.
    const auto open = [&hospNum](frmWalkInUpdate &w) {
        w.findChild<QComboBox *>(QStringLiteral("cmbSearchBy"))->setCurrentIndex(1);
        w.box(QStringLiteral("txtSearch"))->setText(hospNum);
        w.Search();
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdEdit_Click();
    };
    m_fx.show<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate &w) {
        open(w);
        QCOMPARE(w.box(QStringLiteral("txtHospNum"))->text(), hospNum);
        QTEST(w.sex()->currentText(), "sex");
        QTEST(w.civil()->currentText(), "civil");
        w.cmdSave_Click();
        // Compared while the window is still open, so the row is seen after the untouched save and
        // before the second one.
        QCOMPARE(row(), before);

        // Picked, a sex is recorded; the civil status still is not, where it was not.
        open(w);
        // Index 1 is stored as F. For W24-0001, already FEMALE, the pick changes nothing and the
        // result is the same.
        w.sex()->setCurrentIndex(1);
        w.cmdSave_Click();
        w.cmdClose_Click();
    });
    // One confirmation per save and nothing else: an untouched record is saved with the same
    // message as a changed one.
    QCOMPARE(
        m_fx.db->messageTexts(), QStringList(2, QStringLiteral("Patient's information has been updated.")));
    const Rows p = c().query(
        QStringLiteral("SELECT Sex, CivilStatusId FROM PATIENT_DATA.tbCashPatient WHERE HospNum = ?"),
        { hospNum });
    QCOMPARE(p.text(0, u"Sex"), QStringLiteral("F"));
    QCOMPARE(p.text(0, u"CivilStatusId"), civilBefore);
}

void TestWalkInWindow::masterFileChecksWhatIsTyped_data()
{
    QTest::addColumn<QString>("box");
    // Put into the box named in the first column before the save. An empty message means the value
    // must be accepted, and the two last columns then describe the new row; with a message they
    // describe the old one.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("lastName"); // stored afterwards
    QTest::addColumn<QString>("birthDate"); // stored afterwards, first ten characters
    const QString kept = QStringLiteral("1999-01-08");
    QTest::newRow("a 500-character last name keeps 30")
        << "txtLastName" << QString(500, QLatin1Char('X')) << "" << QString(30, QLatin1Char('X')) << kept;
    // The apostrophe is replaced on the way to the table, so O'NEIL is expected back as O`NEIL.
    QTest::newRow("an apostrophe is stored as a back-quote") << "txtLastName"
                                                             << "O'NEIL"
                                                             << ""
                                                             << "O`NEIL" << kept;
    // Digits in the right places but no such day. The typed text has to appear in the message
    // unchanged.
    QTest::newRow("a day that does not exist")
        << "dtpBirthDate"
        << "02/30/2019"
        << "02/30/2019 is not a valid date. Please enter a date as mm/dd/yyyy."
        << "RAMOS" << kept;
    QTest::newRow("no date at all") << "dtpBirthDate"
                                    << "13/45/99"
                                    << "13/45/99 is not a valid date. Please enter a date as mm/dd/yyyy."
                                    << "RAMOS" << kept;
    QTest::newRow("a birth date to come") << "dtpBirthDate"
                                          << "01/01/2999"
                                          << "The birth date cannot be later than today."
                                          << "RAMOS" << kept;
    QTest::newRow("a new birth date") << "dtpBirthDate"
                                      << "03/04/1998"
                                      << ""
                                      << "RAMOS"
                                      << "1998-03-04";
    // An empty box is an accepted value and clears the stored date, in contrast to a text that is
    // no date, which is refused.
    QTest::newRow("an emptied birth date") << "dtpBirthDate"
                                           << ""
                                           << ""
                                           << "RAMOS"
                                           << "";
}

// A refused value writes nothing and keeps the record in the window; the stored birth date is
// never emptied by a date that is none.
void TestWalkInWindow::masterFileChecksWhatIsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, lastName);
    QFETCH(QString, birthDate);
    const auto drive = [&](frmWalkInUpdate &w) {
        // RAMOS finds W24-0001 alone in the test data, so row 0 is the record whose columns are
        // read at the end.
        w.box(QStringLiteral("txtSearch"))->setText(QStringLiteral("RAMOS"));
        w.Search();
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdEdit_Click();
        w.box(box)->setText(typed);
        w.cmdSave_Click();
        // Refused: the record stays for the clerk to mend.
        QCOMPARE(w.box(QStringLiteral("txtHospNum"))->text().isEmpty(), message.isEmpty());
        w.cmdClose_Click();
    };
    // Yes to the question about unsaved changes lets the window close after a refusal; No would
    // keep it open. The other messages are answered with OK.
    m_fx.db->recordMessages(
        [](const Ui::MsgBoxCall &call) { return call.text == UnsavedQuestion ? int(Ui::Yes) : int(Ui::OK); });
    m_fx.show<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), drive);
    // A refused record is still the clerk's edit: closing asks before dropping it.
    QCOMPARE(m_fx.db->messageTexts(),
        (message.isEmpty() ? QStringList { QStringLiteral("Patient's information has been updated.") }
                           : QStringList { message, UnsavedQuestion }));
    const Rows p = c().query(QStringLiteral(
        "SELECT LastName, BirthDate FROM PATIENT_DATA.tbCashPatient WHERE HospNum = 'W24-0001'"));
    QCOMPARE(p.text(0, u"LastName"), lastName);
    // Cut to the date part, as the column may be read with a time behind it. An emptied date gives
    // an empty text.
    QCOMPARE(p.text(0, u"BirthDate").left(10), birthDate);
}

// Two walk-ins answer to the typed last name: the assessment's patient list lists the walk-ins,
// and the one picked is the assessment's patient, registered once.
void TestWalkInWindow::returningWalkInFoundInThePatientList()
{
    // Shares its last name with W24-0001 but not its first name, so LEA in the window proves that
    // the right one of the two was loaded.
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, "
                               "MiddleName, Sex) VALUES ('W24-0009', 'RAMOS', 'BEN', 'CRUZ', 'M')"));
    const auto walkIns = [this] {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbCashPatient")).toInt();
    };
    // Counted after the insert, so the later comparison shows that choosing a known walk-in
    // registers nobody.
    const int before = walkIns();
    QStringList listed;
    m_fx.answerOther = [&listed](QDialog &d) {
        // The cast gives this return the same type as d.result() below; a lambda without a stated
        // return type needs both to agree.
        if (d.objectName() != QLatin1String("frmPatientList"))
            return int(QDialog::Rejected);
        auto *grid = d.findChild<QTableView *>(QStringLiteral("flexMSHList"));
        const RowsModel *rows = RowsView::model(grid);
        // Column 1 of the list holds the hospital number. The loop looks for W24-0001 instead of
        // relying on its position, and goes on to the end so that all numbers shown are collected.
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QString hospNum = rows->index(row, 1).data().toString();
            listed << hospNum;
            if (hospNum == QLatin1String("W24-0001"))
                RowsView::setCurrentRow(grid, row);
        }
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return d.result();
    };
    m_fx.open<frmAssess>(QStringLiteral("frmAssess"), [](frmAssess &w) {
        w.chooseKind(PatientKind::WalkIn);
        w.setText(QStringLiteral("txtSname"), QStringLiteral("RAMOS"));
        // Two matches, so the patient list opens here and the handler above runs before this call
        // returns.
        w.cmdFind_Click();
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("W24-0001"));
        QCOMPARE(w.text(QStringLiteral("txtFname")), QStringLiteral("LEA"));
        QCOMPARE(w.text(QStringLiteral("txtIDNum")), QStringLiteral("CASH"));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    // The order in the list is not part of the check, just which walk-ins it shows.
    listed.sort();
    QCOMPARE(listed, (QStringList { "W24-0001", "W24-0009" }));
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
    QCOMPARE(walkIns(), before);
}

void TestWalkInWindow::masterFileAsksBeforeDroppingAnEdit_data()
{
    // What the clerk does and what must follow. The answer of the first row is not used, since a
    // record without an edit closes without a question.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("escape"); // closed by Esc, else by the Close button
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("a record loaded, not edited") << false << false << int(Ui::Yes) << true;
    QTest::newRow("an edit kept by No") << true << false << int(Ui::No) << false;
    QTest::newRow("an edit dropped by Yes, on Esc") << true << true << int(Ui::Yes) << true;
}

// Closing the master file with an edited walk-in asks as the other editing windows do; No keeps
// the window with the edit, Yes closes it and writes nothing.
void TestWalkInWindow::masterFileAsksBeforeDroppingAnEdit()
{
    QFETCH(bool, edit);
    QFETCH(bool, escape);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    m_fx.db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    // Kept outside the lambda because they are compared after show() has returned, when the window
    // is not at hand.
    bool finished = false;
    QString kept;
    m_fx.show<frmWalkInUpdate>(QStringLiteral("frmWalkInUpdate"), [&](frmWalkInUpdate &w) {
        // QDialog emits finished when it is closed with a result, so the flag stays false when No
        // keeps the window open. The window is also the context object, which ends the connection
        // with it.
        connect(&w, &QDialog::finished, &w, [&finished] { finished = true; });
        w.box(QStringLiteral("txtSearch"))->setText(QStringLiteral("RAMOS"));
        w.Search();
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdEdit_Click();
        // The text of the box is the edit; it is not saved in any of the rows, so the stored name
        // must still be LEA at the end.
        if (edit)
            w.box(QStringLiteral("txtFirstName"))->setText(QStringLiteral("LEAH"));
        // Two ways out of the window that must ask the same question: Esc goes through the
        // dialog's key handling, the other through the Close button's own method.
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.cmdClose_Click();
        // Read while the window still exists. After No it must hold the clerk's LEAH, not the
        // stored LEA.
        kept = w.box(QStringLiteral("txtFirstName"))->text();
    });
    QCOMPARE(finished, closed);
    QCOMPARE(m_fx.db->messageTexts(), edit ? QStringList { UnsavedQuestion } : QStringList());
    if (!closed)
        QCOMPARE(kept, QStringLiteral("LEAH"));
    QCOMPARE(c().scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA.tbCashPatient "
                                       "WHERE HospNum = 'W24-0001'"))
                 .toString(),
        QStringLiteral("LEA"));
}

QTEST_MAIN(TestWalkInWindow)
#include "tst_walkinwindow.moc"
