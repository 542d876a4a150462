/*
 * Tests the registration of an out-patient visit from the windows that open it down to the rows it
 * writes. A test logs in to its own TestDb, installs an answer that plays the user while the modal
 * registration window is up, and calls an opener. Control comes back once the answer has clicked
 * Register or Cancel, and the test then compares the numbers held by gOPDRegistration() with the
 * tables, the messages and the audit rows. The answer has to be installed before the opener is
 * called. The answer, the failure switches and the registration object are shared by the whole
 * program, so they are put back between tests.
 */
#include "WindowFixture.h"

#include "Components.h"
#include "LookupsWindows.h"
#include "OPDRegistration.h"
#include "RowsModel.h"
#include "frmOPDRegistration.h"
#include "frmPatientListOPD.h"
#include "frmSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

// The name under which the component is created; openingFailures uses it to choose which creation
// or connection is to fail.
const QString Registered = QStringLiteral("OPDRegistration.InitDLL");

// The table name is put into the statement as text, because SQL cannot bind an identifier as a
// parameter. Pass fixed names from the tests here, not values.
int count(TestDb &db, const QString &table)
{
    return db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The registration window of the current showing; the test's answer drives it.
void answerRegistration(const std::function<void(frmOPDRegistration &)> &drive)
{
    // The answer is kept for later dialogs, so drive is copied into it. Locals that drive itself
    // captures by reference must still be alive when the window opens.
    Ui::setModalResponder([drive](QDialog *dialog) {
        auto *window = qobject_cast<frmOPDRegistration *>(dialog);
        // Another kind of dialog is turned away without running drive, so whatever drive should
        // have collected stays at its starting value and the test's later comparison shows it.
        if (!window)
            return int(QDialog::Rejected);
        drive(*window);
        // The code returned is the one the window set while it was driven, so a refused Register
        // does not pass for an accepted one.
        return dialog->result();
    });
}

// Selects the row by hospital number, not by position, so the order of the list does not matter.
// QFAIL records the failure and leaves this helper alone; the caller's next steps still run.
void pickRow(frmOPDRegistration &w, const QString &hospNum)
{
    auto *grid = child<QTableView>(w, QStringLiteral("grdPatients"));
    const RowsModel *model = RowsView::model(grid);
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->text(r, u"HospNum") == hospNum) {
            RowsView::setCurrentRow(grid, r);
            return;
        }
    }
    QFAIL("patient not listed");
}

// Values go in by position: last name, first name, middle name, birth date, town. A shorter list
// leaves the remaining boxes as they were, and values past the fifth are ignored.
void fillNewPatient(frmOPDRegistration &w, const QStringList &values)
{
    child<QRadioButton>(w, QStringLiteral("optNew"))->setChecked(true);
    const char *boxes[] = { "txtLastName", "txtFirstName", "txtMiddleName", "txtBirthDate", "txtTown" };
    for (int i = 0; i < values.size() && i < 5; ++i)
        child<QLineEdit>(w, QLatin1String(boxes[i]))->setText(values.at(i));
}

// Chooses by the item's data, not by the text shown. For a value that no item carries findData
// gives -1, which leaves the box with nothing chosen.
void setSex(frmOPDRegistration &w, const QString &sex)
{
    auto *box = child<QComboBox>(w, QStringLiteral("cmbSex"));
    box->setCurrentIndex(box->findData(sex));
}

// Goes through the button, so its enabled state and its signal are tested too; a disabled button
// would ignore the click.
void clickRegister(frmOPDRegistration &w)
{
    child<QPushButton>(w, QStringLiteral("cmdRegister"))->click();
}

} // namespace

class TestOpdRegistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLookupsWindows(); }
    // Runs after each test and after each data row, also when a check has failed half-way. Without
    // it an answer holding references to a finished test's locals, or a creation failure still
    // switched on, would reach the next test.
    void cleanup()
    {
        Ui::setModalResponder({});
        Components::setCreateFailure({}, false);
        gOPDRegistration().reset();
    }

    // From the out-patient list's Register: the patient on file the search finds is picked and
    // the visit is written with a new number, handed back by the component.
    void visitOfPatientOnFileFromTheList()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        // The counts are taken before anything is registered, so the test checks the growth and
        // does not depend on how many demo rows there are.
        const int visits = count(db, QStringLiteral("PATIENT_DATA.tbOutPatient"));
        const int patients = count(db, QStringLiteral("PATIENT_DATA.tbMaster"));
        QStringList listed;
        answerRegistration([&listed](frmOPDRegistration &w) {
            // The list handed over a search that found somebody, so the window has to open on the
            // existing patient. A failed check in here leaves the lambda, not the test.
            QVERIFY(child<QRadioButton>(w, QStringLiteral("optExisting"))->isChecked());
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtSearch"))->text(), QStringLiteral("AQUINO"));
            const RowsModel *model = RowsView::model(child<QTableView>(w, QStringLiteral("grdPatients")));
            for (int r = 0; r < model->rowCount(); ++r)
                listed << model->text(r, u"HospNum");
            pickRow(w, QStringLiteral("0000205"));
            child<QCheckBox>(w, QStringLiteral("chkER"))->setChecked(true);
            clickRegister(w);
        });
        frmPatientListOPD list;
        list.ListCaption = QStringLiteral("Registered Outpatients");
        // The procedure comes first and its arguments follow. The marks #1, #2 and #3 are filled
        // in by the list with the current-only switch, the by-number switch and the search text.
        list.PatientQuery = { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), QStringLiteral("#1"),
            QStringLiteral("#2"), QStringLiteral("#3") };
        // Typed in small letters on purpose: the answer above expects the registration window to
        // receive AQUINO.
        list.setPatientRecord(QStringLiteral("aquino"));
        list.Form_Load();
        // The registration window opens and is answered inside this call, so listed is filled by
        // the time it returns.
        list.cmdRegister_Click();
        QCOMPARE(listed, QStringList { QStringLiteral("0000205") });

        QVERIFY(gOPDRegistration());
        // A reference into the shared object, good until cleanup resets it.
        const OPDRegistrationEntry::Registered &r = gOPDRegistration()->Registered;
        // The year comes from the database server's clock, as the test expects of the number
        // itself. In a year ending in 25 the first visit is O25-0001B.
        const QString year = db.connection().serverNow().toString(QStringLiteral("yy"));
        QCOMPARE(r.idNum, QStringLiteral("O%1-0001B").arg(year));
        QCOMPARE(r.hospNum, QStringLiteral("0000205"));
        QCOMPARE(db.messages().last().text,
            QStringLiteral("Registration number %1 was given to the visit of hospital number 0000205.")
                .arg(r.idNum));
        // One visit more and no patient more: registering somebody on file must not write a second
        // master row.
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbOutPatient")), visits + 1);
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbMaster")), patients);
        const Rows row
            = db.connection().query(QStringLiteral("SELECT HospNum, OPDStatus, Parvisa, PatientClass, "
                                                   "AdmDate FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
                { r.idNum });
        QCOMPARE(row.first(u"HospNum"), QStringLiteral("0000205"));
        // ER comes from the ticked chkER; the new patient's visit further down leaves it unticked
        // and has an empty status.
        QCOMPARE(row.first(u"OPDStatus"), QStringLiteral("ER"));
        QCOMPARE(row.first(u"PatientClass"), QStringLiteral("P"));
        // The admission date handed back must be the stored one to the letter, so a caller can use
        // it without reading the row again.
        QCOMPARE(row.first(u"AdmDate"), r.admDate);
        QCOMPARE(auditRows(db, QStringLiteral("Registered out-patient visit %1 of 0000205").arg(r.idNum)), 1);
        QCOMPARE(db.connection()
                     .scalar(QStringLiteral(
                                 "SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Form = ?"),
                         { QStringLiteral("OPDRegistration") })
                     .toString(),
            QStringLiteral("CLERK01"));
        // The new visit is a current registration the lists find.
        const Rows found = db.connection().callProc(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"),
            { QStringLiteral("1"), QStringLiteral("1"), r.idNum });
        // The first 1 asks for current registrations, the second makes the last argument an exact
        // registration number, so one row is the new visit itself.
        QCOMPARE(found.count(), 1);
        // Registering a visit is not a pick from the list, so the list must not report a chosen
        // patient.
        QVERIFY(!list.Valid);
    }

    // A search that finds nobody opens on the new patient with the searched name; the patient
    // is written with the next free hospital number, names keeping apostrophes as back-quotes.
    void newPatientWithTheirFirstVisit()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        // A number already used by older data is stepped over.
        db.connection().execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) "
                                               "VALUES ('0000001', 'EARLIER')"));
        const QString year = db.connection().serverNow().toString(QStringLiteral("yy"));
        // Takes the year's first visit number as well, so both series have a number to step over:
        // the patient gets 0000002 and the visit, in a year ending in 25, O25-0002B.
        db.connection().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum) VALUES (?, "
                           "'0000001')"),
            { QStringLiteral("O%1-0001B").arg(year) });
        QString lastName;
        answerRegistration([&lastName](frmOPDRegistration &w) {
            QVERIFY(child<QRadioButton>(w, QStringLiteral("optNew"))->isChecked());
            // Has to be read before fillNewPatient writes over the box, since the proposed name is
            // what is being tested.
            lastName = child<QLineEdit>(w, QStringLiteral("txtLastName"))->text();
            // The middle name is left empty here to see below that it is stored as NULL and not as
            // an empty text.
            fillNewPatient(w,
                { QStringLiteral("O'HARA"), QStringLiteral("MAUREEN"), QString(),
                    QStringLiteral("08/17/1990"), QStringLiteral("Pasig") });
            setSex(w, QStringLiteral("F"));
            clickRegister(w);
        });
        // The search is split at the comma: O'HARA is proposed as the last name, while MAU is no
        // part of it.
        QVERIFY(ModFunc::OpenOPDRegistration(QStringLiteral("O'HARA, MAU"), nullptr, Ui::OKOnly));
        QCOMPARE(lastName, QStringLiteral("O'HARA"));
        // A copy, not a reference, because a second registration follows in this test and these
        // values belong to the first.
        const OPDRegistrationEntry::Registered r = gOPDRegistration()->Registered;
        QCOMPARE(r.hospNum, QStringLiteral("0000002"));
        QCOMPARE(r.idNum, QStringLiteral("O%1-0002B").arg(year));
        const Rows patient = db.connection().query(
            QStringLiteral(
                "SELECT LastName, FirstName, MiddleName, Sex, BirthDate, Town FROM PATIENT_DATA.tbMaster "
                "WHERE HospNum = ?"),
            { r.hospNum });
        QCOMPARE(patient.first(u"LastName"), QStringLiteral("O`HARA"));
        QCOMPARE(patient.first(u"FirstName"), QStringLiteral("MAUREEN"));
        // Asks for NULL itself; comparing the text would not tell NULL from an empty string.
        QVERIFY(patient.isNull(0, u"MiddleName"));
        QCOMPARE(patient.first(u"Sex"), QStringLiteral("F"));
        // The entry 08/17/1990 is read month first and stored as a date and time at midnight.
        QCOMPARE(patient.first(u"BirthDate"), QStringLiteral("1990-08-17 00:00:00"));
        QCOMPARE(patient.first(u"Town"), QStringLiteral("Pasig"));
        QCOMPARE(
            db.connection()
                .scalar(QStringLiteral("SELECT OPDStatus FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
                    { r.idNum })
                .toString(),
            QString());

        // The next registration takes the next numbers.
        answerRegistration([](frmOPDRegistration &w) {
            // Four values, so the town box is not touched; the registration must go through
            // without a town being typed.
            fillNewPatient(
                w, { QStringLiteral("LIM"), QStringLiteral("ROY"), QString(), QStringLiteral("01/02/2003") });
            setSex(w, QStringLiteral("M"));
            clickRegister(w);
        });
        QVERIFY(ModFunc::OpenOPDRegistration(QStringLiteral("LIM"), nullptr, Ui::OKOnly));
        // The patient number goes from 0000002 to 0000003 and the visit number from 0002 to 0003:
        // both series move on by one for a new patient.
        QCOMPARE(gOPDRegistration()->Registered.hospNum, QStringLiteral("0000003"));
        QCOMPARE(gOPDRegistration()->Registered.idNum, QStringLiteral("O%1-0003B").arg(year));
    }

    // A row names the entries, the one message expected and the control that must hold the focus
    // afterwards. Some rows lack more than one entry and so fix the order of the checks: without a
    // last name and a birth date, the last name is asked for first.
    void badInputIsRefused_data()
    {
        QTest::addColumn<bool>("newPatient");
        QTest::addColumn<QStringList>("entries"); // last, first, middle, birth date
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Complete and valid as it stands. The date rows take the first three values with mid(0,
        // 3), which makes a copy, and append their own fourth, so full stays unchanged for the
        // rows after them.
        const QStringList full { QStringLiteral("REYES"), QStringLiteral("ANA"), QString(),
            QStringLiteral("03/05/1980") };
        QTest::newRow("nobody picked") << false << QStringList() << ""
                                       << "Please pick the patient from the list, or register a new patient."
                                       << "txtSearch";
        QTest::newRow("no last name") << true << QStringList { QString(), QStringLiteral("ANA") } << "F"
                                      << "Please enter the patient's last name."
                                      << "txtLastName";
        // Two spaces count as no name.
        QTest::newRow("blank first name")
            << true << QStringList { QStringLiteral("REYES"), QStringLiteral("  ") } << "F"
            << "Please enter the patient's first name."
            << "txtFirstName";
        QTest::newRow("no sex") << true << full << ""
                                << "Please choose the patient's sex."
                                << "cmbSex";
        QTest::newRow("no birth date") << true << full.mid(0, 3) << "F"
                                       << "Please enter the patient's birth date (MM/DD/YYYY)."
                                       << "txtBirthDate";
        // The form is right but February has no 30th, so the check has to go by the calendar and
        // not just by the pattern.
        QTest::newRow("no such day") << true << (full.mid(0, 3) << QStringLiteral("02/30/1980")) << "F"
                                     << "The birth date \"02/30/1980\" is not a date (MM/DD/YYYY)."
                                     << "txtBirthDate";
        // A real day, written year first: it is refused for its form, not for its value.
        QTest::newRow("day first") << true << (full.mid(0, 3) << QStringLiteral("1980-03-05")) << "F"
                                   << "The birth date \"1980-03-05\" is not a date (MM/DD/YYYY)."
                                   << "txtBirthDate";
        // Far enough ahead to be in the future whenever the tests are run.
        QTest::newRow("not born yet") << true << (full.mid(0, 3) << QStringLiteral("01/01/2999")) << "F"
                                      << "The birth date cannot be later than today."
                                      << "txtBirthDate";
    }

    // Bad input gets its message, the window stays open on the entry to mend and nothing is
    // written.
    void badInputIsRefused()
    {
        QFETCH(bool, newPatient);
        QFETCH(QStringList, entries);
        QFETCH(QString, sex);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        const int visits = count(db, QStringLiteral("PATIENT_DATA.tbOutPatient"));
        const int patients = count(db, QStringLiteral("PATIENT_DATA.tbMaster"));
        // Built and loaded directly instead of through an opener, so the window outlives the
        // refused click and can be looked at.
        frmOPDRegistration w(db.connection());
        w.SearchCriteria = QStringLiteral("VILLANUEVA");
        w.UserID = QStringLiteral("CLERK01");
        w.Form_Load();
        w.show();
        // Qt gives the keyboard focus to a widget of a shown window, so the focus check below
        // needs the window on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (newPatient) {
            fillNewPatient(w, entries);
            setSex(w, sex);
        } else {
            // VILLANUEVA may have left a row selected. Clearing it and loading a search that fits
            // nobody leaves Register without a patient to take.
            RowsView::setCurrentRow(child<QTableView>(w, QStringLiteral("grdPatients")), -1);
            child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("NOBODY BY THIS NAME"));
            w.LoadList();
        }
        clickRegister(w);
        // Exactly one message: the checks stop at the first fault instead of reporting them one
        // after another.
        QCOMPARE(db.messages().size(), 1);
        QCOMPARE(db.messages().last().text, message);
        QCOMPARE(db.messages().last().icon(), int(Ui::Exclamation));
        QVERIFY(!w.Valid);
        QVERIFY(w.isVisible());
        // focusWidget() is null when nothing has the focus; the empty name then fails the
        // comparison instead of crashing the test.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbOutPatient")), visits);
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbMaster")), patients);
    }

    // A save the database refuses part-way leaves nothing behind, numbers included, and the
    // user may register again once it is mended.
    void failedSaveLeavesNothing()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        const int patients = count(db, QStringLiteral("PATIENT_DATA.tbMaster"));
        // Registering also writes to this table, so moving it aside makes the save fail in the
        // database although the entries are good.
        db.connection().execute(
            QStringLiteral("ALTER TABLE BUILD_FILE.tbBuildUserUpdateLog RENAME TO tbAside"));
        frmOPDRegistration w(db.connection());
        w.SearchCriteria = QStringLiteral("ZAMORA");
        w.Form_Load();
        fillNewPatient(
            w, { QStringLiteral("ZAMORA"), QStringLiteral("LUZ"), QString(), QStringLiteral("12/31/1970") });
        setSex(w, QStringLiteral("F"));
        clickRegister(w);
        QVERIFY(!w.Valid);
        // Just the beginning is compared, because the rest of the message is the database's own
        // wording.
        QVERIFY(db.messages().last().text.startsWith(QStringLiteral("The visit was not registered: ")));
        QCOMPARE(db.messages().last().icon(), int(Ui::Critical));
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbMaster")), patients);
        // The number series must be empty again too. If it kept its row, the second attempt would
        // leave a gap.
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbOPDNumberSeries")), 0);

        db.connection().execute(
            QStringLiteral("ALTER TABLE BUILD_FILE.tbAside RENAME TO tbBuildUserUpdateLog"));
        // The same window with the same entries: a failed save must leave the form ready for
        // another click without typing anything again.
        clickRegister(w);
        QVERIFY(w.Valid);
        // The first number, so the failed attempt used none up.
        QCOMPARE(w.hospNum(), QStringLiteral("0000001"));
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbMaster")), patients + 1);
    }

    // The procedure keeps its own guard: a patient not on file is refused.
    void unknownPatientIsRefusedByTheDatabase()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        // Calls the save directly and so passes by the window's own checks, with a hospital number
        // the demo data does not hold.
        OPDRegistrationEntry::Visit v;
        v.hospNum = QStringLiteral("9999999");
        QVERIFY_THROWS_EXCEPTION(
            RadError, OPDRegistrationEntry::save(db.connection(), v, QStringLiteral("CLERK01")));
        // The refusal must come before a number is drawn, or must give it back.
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbOPDNumberSeries")), 0);
    }

    void openingFailures_data()
    {
        QTest::addColumn<int>(
            "failure"); // 0 creation, 1 connection refused, 2 connection raises, 3 list fails
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        // An empty message means that the text is not compared, and style is the icon expected
        // from the generic pick list; 0 stands for no icon.
        QTest::newRow("not created") << 0 << "OPDRegistration DLL is not properly installed." << 0;
        QTest::newRow("connection refused") << 1 << "OPDRegistration DLL is not properly installed." << 0;
        QTest::newRow("connection raises") << 2 << "OPDRegistration DLL is not properly installed." << 0;
        QTest::newRow("window cannot load") << 3 << "" << int(Ui::Critical);
    }

    // Each opener says why the registration did not open and stays open itself; the generic
    // pick list shows a later failure with the critical icon, the out-patient list without one.
    void openingFailures()
    {
        QFETCH(int, failure);
        QFETCH(QString, message);
        QFETCH(int, style);
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        // The failure is set after the log-in, which itself needs a working database, and before
        // the openers are called.
        if (failure == 0)
            Components::setCreateFailure(Registered, true);
        else if (failure < 3)
            Components::setInitResult(Registered, failure == 1 ? 0 : 2);
        else
            db.connection().execute(QStringLiteral("ALTER TABLE PATIENT_DATA.tbMaster RENAME TO tbAside"));
        // Set by any dialog that appears. It must still be false at the end, because neither
        // opener may show a registration window that could not be made ready.
        bool shown = false;
        Ui::setModalResponder([&shown](QDialog *) {
            shown = true;
            return int(QDialog::Rejected);
        });

        frmSearch search;
        search.SearchCaption = QStringLiteral("Patients");
        search.Criteria = QStringLiteral("AQUINO");
        search.Form_Load();
        auto *hidden = child<QPushButton>(search, QStringLiteral("cmdRegister"));
        // The generic list hides its Register button by default, so the handler is called directly
        // below instead of clicking.
        QVERIFY(!hidden->isVisibleTo(&search));
        search.cmdRegister_Click();
        QCOMPARE(db.messages().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(db.messages().last().text, message);
        QCOMPARE(db.messages().last().icon(), style);

        // The failure is still in force, so the second opener meets the same one and must give the
        // same text.
        frmPatientListOPD list;
        list.setPatientRecord(QStringLiteral("AQUINO"));
        list.Form_Load();
        list.cmdRegister_Click();
        QCOMPARE(db.messages().size(), 2);
        QCOMPARE(db.messages().last().text, db.messages().first().text);
        // No icon here even for the load failure, for which the generic list has just shown the
        // critical one.
        QCOMPARE(db.messages().last().icon(), 0);
        QVERIFY(!shown);
    }

    void listNamesItselfAndShowsNumbersWhole_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("out-patients") << "Registered Outpatients"
                                      << "RADIOLOGY..spGlobal_RegisteredOPD";
        QTest::newRow("in-patients") << "Confined Patients"
                                     << "RADIOLOGY..spGlobal_RegisteredIPD";
    }

    // The band names the list the window shows; the registration numbers show whole.
    void listNamesItselfAndShowsNumbersWhole()
    {
        QFETCH(QString, caption);
        QFETCH(QString, procedure);
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        frmPatientListOPD list;
        list.ListCaption = caption;
        list.CurrentCaption = QStringLiteral("Current Registration Only");
        list.PatientQuery = { procedure, QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3") };
        // The captions and the query are set first, because loading is what applies them to the
        // title, the band and the grid.
        list.Form_Load();
        QCOMPARE(list.windowTitle(), caption);
        QCOMPARE(child<QLabel>(list, QStringLiteral("Label6"))->text(), caption);
        auto *grid = child<QTableView>(list, QStringLiteral("grdTable"));
        // The width check means something only with rows in the grid.
        QVERIFY(grid->model()->rowCount() > 0);
        // The cast is needed because QTableView declares sizeHintForColumn protected, while its
        // base class has it public. The hint is the width the contents ask for, so a narrower
        // column would cut a number off.
        QVERIFY(grid->columnWidth(0) >= static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(0));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Admission #"));
    }

    // Cancel registers nothing and hands nothing back. A searched number finds the patient by
    // the hospital number; one that finds nobody is no new patient's name.
    void cancelRegistersNothing()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("CLERK01")));
        const int visits = count(db, QStringLiteral("PATIENT_DATA.tbOutPatient"));
        // The search O24-0099B finds nobody, so the window opens on a new patient, but a
        // registration number must not be proposed as a last name.
        answerRegistration([](frmOPDRegistration &w) {
            QVERIFY(child<QRadioButton>(w, QStringLiteral("optNew"))->isChecked());
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtLastName"))->text(), QString());
            w.cmdCancel_Click();
        });
        QVERIFY(!ModFunc::OpenOPDRegistration(QStringLiteral("O24-0099B"), nullptr, Ui::OKOnly));
        // Replaces the first answer. This time a patient is picked before Cancel, to show that the
        // pick alone hands nothing back.
        answerRegistration([](frmOPDRegistration &w) {
            pickRow(w, QStringLiteral("0000205"));
            child<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
        });
        QVERIFY(!ModFunc::OpenOPDRegistration(QStringLiteral("0000205"), nullptr, Ui::OKOnly));
        // The shared object exists after a cancelled showing, so callers have to look at the
        // number or the returned value, not at the pointer.
        QVERIFY(gOPDRegistration()->Registered.idNum.isEmpty());
        QCOMPARE(count(db, QStringLiteral("PATIENT_DATA.tbOutPatient")), visits);
        QVERIFY(db.messages().isEmpty());
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc include after it
// belongs to a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestOpdRegistration)
#include "tst_opdregistration.moc"
