/*
 * Tests the patient lists and searches against demo data, from the stored procedures up to the
 * windows that show and pick from their rows. A test logs in, sets a window's criteria, calls
 * Form_Load and reads the grid back as text, or lets a search class open its own list and answers
 * it through the modal responder. Tests about requests and results load extra demo rows after the
 * log-in. The department, the unified-sections switch, the search factory and the responder are
 * shared state, so a test that changes one has to see it put back.
 */
#include "WindowFixture.h"

#include "Components.h"
#include "DemoPatientLists.h"
#include "LookupsWindows.h"
#include "Pickers.h"
#include "RadioSearch.h"
#include "RadioSearchDb.h"
#include "RowsModel.h"
#include "ShownDate.h"
#include "clsOutpatientSearch.h"
#include "clsRadioSearch.h"
#include "frmAdmittedER.h"
#include "frmPatientListOPD.h"
#include "frmPatientListRad.h"
#include "frmRegisteredOPD.h"
#include "frmRequestMaster.h"
#include "frmResultMaster.h"
#include "frmResultsFile.h"
#include "frmSearchPatient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

using namespace WindowFixture;

namespace {

// Most lists here call their grid grdTable; windows with another name pass it.
QTableView *grid(QWidget &w, const QString &name = QStringLiteral("grdTable"))
{
    return child<QTableView>(w, name);
}

// Reads the displayed text of the rows the model has loaded so far. For a list filled in batches
// that can be fewer than the search found, so fetch the rest before comparing the whole.
QStringList column(QWidget &w, int c = 0, const QString &name = QStringLiteral("grdTable"))
{
    QStringList values;
    const QAbstractItemModel *m = grid(w, name)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, c).data().toString();
    return values;
}

// The same for rows straight from a procedure, without a window or its formatting in between.
QStringList firstColumn(const Rows &rows)
{
    QStringList values;
    for (int r = 0; r < rows.count(); ++r)
        values << rows.text(r, 0);
    return values;
}

// Runs on the current connection and not on one passed in, so a log-in has to come first.
Rows call(const QString &procedure, const QStringList &args)
{
    return CurrentConnection().callProc(procedure, args);
}

// Logs in with the demo patients' requests and results added.
bool logInWithRequests(TestDb &db, const QString &employee)
{
    // Stops here when the log-in fails, so a caller's QVERIFY reports that instead of an error
    // from loading the requests.
    if (!logIn(db, employee))
        return false;
    HospitalDb::loadPatientListRequests(db.connection());
    return true;
}

// Sends Return as a real key press, so the window's own handling of the key is what starts the
// search.
void pressEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TestPatientLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLookupsWindows(); }
    // The switch is turned on in the middle of admittedER. Resetting it here also covers a check
    // that fails before that test ends.
    void cleanup()
    {
        Ui::setModalResponder({});
        G().gUnifiedSections = false;
    }
    void registrationSearch_data();
    void registrationSearch();
    void outpatientSearch_data();
    void outpatientSearch();
    void registeredListBindsTextAndFillsInBatches();
    void patientListOPD_data();
    void patientListOPD();
    void listSearches_data();
    void listSearches();
    void patientListingThroughTheList();
    void admittedER();
    void requestMasterFilters_data();
    void requestMasterFilters();
    void requestMasterRadiologist();
    void resultsFileColoursAndColumns();
    void resultMaster_data();
    void resultMaster();
    void searchPatientByNumber();
};

void TestPatientLists::registrationSearch_data()
{
    // For the registration procedures the arguments are current only (1 or 0), by number (1) or by
    // name (0), and the text. The file number procedure takes the department in the first place
    // instead.
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");
    const QString opd = QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD");
    const QString ipd = QStringLiteral("RADIOLOGY..spGlobal_RegisteredIPD");
    // The beginning of a name in small letters is enough. O23-0388B also belongs to this name but
    // is closed, so it appears only in the next row, which asks for all visits.
    QTest::newRow("current visits by name")
        << opd << QStringList { "1", "0", "torr" } << QStringList { "O24-0014B" };
    QTest::newRow("all visits by name")
        << opd << QStringList { "0", "0", "TORRES" } << QStringList { "O23-0388B", "O24-0014B" };
    // The number exists, as the row after the next shows by finding it with the first argument at
    // 0; here the current-only switch keeps it out.
    QTest::newRow("closed visit by number, current only")
        << opd << QStringList { "1", "1", "O23-0410B" } << QStringList {};
    QTest::newRow("closed visit by number")
        << opd << QStringList { "0", "1", "O23-0410B" } << QStringList { "O23-0410B" };
    // O23-041 is the beginning of O23-0410B, yet finds nothing: a name may be shortened, a number
    // may not.
    QTest::newRow("a number is exact") << opd << QStringList { "0", "1", "O23-041" } << QStringList {};
    // The quote and semicolon have to arrive as plain search text. If they became part of the
    // statement, the call would fail or do something else instead of finding nobody.
    QTest::newRow("quotes searched as typed")
        << opd << QStringList { "0", "0", "O'; DROP" } << QStringList {};
    // The in-patient procedure takes the same three arguments, but its admission numbers are plain
    // digits.
    QTest::newRow("admissions in rooms")
        << ipd << QStringList { "1", "0", "BAUTISTA" } << QStringList { "240011" };
    QTest::newRow("discharged admission")
        << ipd << QStringList { "1", "0", "VILLANUEVA, C" } << QStringList {};
    // An empty text lists everybody with a file number. The lists are compared in order, and these
    // numbers are not in number order, so the sorting is tested as well.
    QTest::newRow("file numbers by name")
        << "RADIOLOGY..spGlobal_FileNumList" << QStringList { "XR", "0", "" }
        << QStringList { "X-201", "X-101", "X-203", "X-103", "X-206", "X-102" };
    QTest::newRow("file number exact")
        << "RADIOLOGY..spGlobal_FileNumList" << QStringList { "XR", "1", "X-206" } << QStringList { "X-206" };
}

void TestPatientLists::registrationSearch()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const Rows found = call(procedure, args);
    QCOMPARE(firstColumn(found), expected);
    // The order of these columns matters as well as their names, because the lists show them by
    // position. Later columns are left open.
    if (procedure.endsWith(QLatin1String("OPD")))
        QCOMPARE(found.columns().mid(0, 6),
            (QStringList { "IdNum", "LastName", "FirstName", "MiddleName", "AdmDate", "BillingDate" }));
}

void TestPatientLists::outpatientSearch_data()
{
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("pick"); // the list's pick; empty: closed
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("idNum");
    // A number that fits one registration is taken without showing a list, even when the visit is
    // closed.
    QTest::newRow("one registration, closed or not") << "O23-0410B"
                                                     << "" << false << true << "O23-0410B";
    QTest::newRow("a name opens the list") << "AQUINO"
                                           << "O24-0013B" << true << true << "O24-0013B";
    QTest::newRow("empty criterion opens the list") << ""
                                                    << "O24-0011B" << true << true << "O24-0011B";
    // Closing the list is an ordinary answer: nothing is found and the number stays empty.
    QTest::newRow("list closed") << "AQUINO"
                                 << "" << true << false << "";
}

void TestPatientLists::outpatientSearch()
{
    QFETCH(QString, criterion);
    QFETCH(QString, pick);
    QFETCH(bool, listShown);
    QFETCH(bool, found);
    QFETCH(QString, idNum);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    QStringList listed;
    QString searchText;
    bool shown = false;
    // Plays the user in the list. It also notes what the list was opened with, so the checks can
    // be made outside the lambda, where a failure ends the test.
    Ui::setModalResponder([&](QDialog *d) -> int {
        shown = true;
        auto *list = qobject_cast<frmRegisteredOPD *>(d);
        searchText = child<QLineEdit>(*d, QStringLiteral("txtSearch"))->text();
        listed = column(*d);
        // indexOf gives -1 for a pick that is not listed. The list is then closed, and the test
        // fails on the result instead of selecting a wrong row.
        const int row = int(listed.indexOf(pick));
        if (pick.isEmpty() || row < 0) {
            list->cmdClose_Click();
        } else {
            RowsView::setCurrentRow(grid(*d), row);
            list->cmdSelect_Click();
        }
        return d->result();
    });
    // The list, if one is needed, opens and is answered inside ValidatePatient, so the recorded
    // values are complete when it returns.
    clsOutpatientSearch search;
    QCOMPARE(search.ValidatePatient(criterion), found);
    QCOMPARE(shown, listShown);
    QCOMPARE(search.Idnumber, idNum);
    if (listShown) {
        QCOMPARE(searchText, criterion);
        QVERIFY(!listed.contains(QStringLiteral("O23-0410B"))); // current registrations only
    }
    // The two visits show both sides of the record: the closed one has a billing date, the open
    // one must give empty texts for discharge and billing, not some default date.
    if (idNum == QLatin1String("O23-0410B")) {
        QCOMPARE(search.HospitalNumber, QStringLiteral("0000205"));
        QCOMPARE(search.LastName, QStringLiteral("AQUINO"));
        QCOMPARE(search.AccountNum, QStringLiteral("A-23-0410"));
        QCOMPARE(search.CivilStatus, QStringLiteral("1"));
        QVERIFY(!search.BillingDate.isEmpty());
        QCOMPARE(search.AdmTime, QStringLiteral("08:30AM"));
    } else if (idNum == QLatin1String("O24-0013B")) {
        QCOMPARE(search.company, QStringLiteral("HMO-PHILCARE"));
        QCOMPARE(search.DcrDate, QString());
        QCOMPARE(search.DcrTime, QString());
        QCOMPARE(search.BillingDate, QString());
    }
}

void TestPatientLists::registeredListBindsTextAndFillsInBatches()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    // Stored with a back-quote, the form in which names are kept; the list is then searched with
    // an ordinary apostrophe.
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) "
                             "VALUES ('Q-1', 'O`NEIL', 'ROSE')"));
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum) VALUES ('Q-V1', 'Q-1')"));
    // 450 visits need more than one batch. The counter is padded to four digits, so 7 becomes
    // B-0007 and its visit VB-0007.
    for (int i = 0; i < 450; ++i) {
        const QString hospNum = QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0'));
        // The last name is the same for the whole batch and the number serves as first name, so
        // sorting by name gives number order and VB-0449 comes last.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) "
                                 "VALUES (?, 'BATCH', ?)"),
            { hospNum, hospNum });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum) VALUES (?, ?)"),
            { QStringLiteral("V") + hospNum, hospNum });
    }
    frmRegisteredOPD list;
    list.setPatientRecord(QStringLiteral("o'ne"));
    list.Form_Load();
    // The apostrophe reaches the search as a back-quote.
    QCOMPARE(column(list), QStringList { QStringLiteral("Q-V1") });
    QVERIFY(child<QPushButton>(list, QStringLiteral("cmdSelect"))->isEnabled());

    auto *search = child<QLineEdit>(list, QStringLiteral("txtSearch"));
    search->setText(QStringLiteral("BATCH"));
    pressEnter(search);
    // The pointer is used again after the next search, so the list has to refill this model and
    // not replace it.
    RowsModel *model = RowsView::model(grid(list));
    // The first batch alone is in the grid, although the search fits 450 visits.
    QCOMPARE(model->rowCount(), PickList::BatchRows);
    // A view asks for more rows as the user scrolls; the loop does the same by hand until nothing
    // is left.
    while (model->canFetchMore())
        model->fetchMore();
    QCOMPARE(model->rowCount(), 450);
    QCOMPARE(column(list).last(), QStringLiteral("VB-0449"));

    search->setText(QStringLiteral("NOBODY"));
    pressEnter(search);
    // An empty result clears the rows and disables Select, while the column headings stay in
    // place.
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!child<QPushButton>(list, QStringLiteral("cmdSelect"))->isEnabled());
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adm #"));
}

// The captions are part of the behaviour: the list caption decides whether Register is offered,
// and an empty current caption hides the current-only switch.
void TestPatientLists::patientListOPD_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("currentCaption");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("registerShown");
    QTest::addColumn<bool>("switchShown");
    QTest::addColumn<bool>("blue");
    QTest::newRow("out-patients, X-ray") << "Registered Outpatients"
                                         << "Current Registration Only"
                                         << "XR" << true << true << true;
    QTest::newRow("confined, other department") << "Confined Patients"
                                                << ""
                                                << "RI" << false << false << false;
    // Here the caption differs from the row above in its letters, and Register is shown: the
    // comparison with Confined Patients is exact.
    QTest::newRow("caption in other letters") << "CONFINED PATIENTS"
                                              << "Current"
                                              << "XR" << true << true << true;
}

void TestPatientLists::patientListOPD()
{
    QFETCH(QString, caption);
    QFETCH(QString, currentCaption);
    QFETCH(QString, department);
    QFETCH(bool, registerShown);
    QFETCH(bool, switchShown);
    QFETCH(bool, blue);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // Shared by the whole program, so it is set before the list loads and cleared at the end of
    // the test.
    gPatientListRevenueID() = department;
    frmPatientListOPD list;
    list.ListCaption = caption;
    list.CurrentCaption = currentCaption;
    list.PatientQuery = { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), QStringLiteral("#1"),
        QStringLiteral("#2"), QStringLiteral("#3") };
    list.setPatientRecord(QStringLiteral("AQUINO"));
    list.Form_Load();
    QCOMPARE(list.windowTitle(), caption);
    QCOMPARE(child<QPushButton>(list, QStringLiteral("cmdRegister"))->isVisibleTo(&list), registerShown);
    QCOMPARE(child<QCheckBox>(list, QStringLiteral("chkCurrent"))->isVisibleTo(&list), switchShown);
    // A hidden switch stays ticked: only the current visit is listed.
    QCOMPARE(column(list), QStringList { QStringLiteral("O24-0013B") });
    // The switch starts ticked, as the single current visit above shows, so one click unticks it.
    auto *current = child<QCheckBox>(list, QStringLiteral("chkCurrent"));
    if (switchShown) {
        current->click();
        // The closed visit comes first, which is why row 0 is the one whose colour is looked at.
        QCOMPARE(column(list), (QStringList { QStringLiteral("O23-0410B"), QStringLiteral("O24-0013B") }));
        // The closed visit (billed) is drawn in blue where the department marks closed visits.
        const QColor text = grid(list)->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>();
        QCOMPARE(text == QColor(Qt::blue), blue);
    }
    // The marks are replaced by the arguments as they are. The quote in X' is neither doubled nor
    // turned round here, since the arguments stay separate texts.
    QCOMPARE(list.spPatientList(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("X'")),
        (QStringList { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), QStringLiteral("1"),
            QStringLiteral("0"), QStringLiteral("X'") }));
    // A mark may occur twice in one argument, or not at all: with 0, 1 and A, #3-#3 becomes A-A,
    // #1 becomes 0, and the 1 is dropped because #2 is not used.
    list.PatientQuery = { QStringLiteral("P"), QStringLiteral("#3-#3"), QStringLiteral("#1") };
    QCOMPARE(list.spPatientList(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("A")),
        (QStringList { QStringLiteral("P"), QStringLiteral("A-A"), QStringLiteral("0") }));

    // A registration component that cannot be made.
    Components::setCreateFailure(QStringLiteral("OPDRegistration.InitDLL"), true);
    // The failure is switched on for this one call and off again before the checks, so a failed
    // check cannot leave it on.
    list.cmdRegister_Click();
    Components::setCreateFailure({}, false);
    QCOMPARE(db.messages().last().text, QStringLiteral("OPDRegistration DLL is not properly installed."));
    QVERIFY(!list.Valid);
    gPatientListRevenueID().clear();
}

// The type chooses what is searched: 201 interpretations, 202 sections, 203 employees. A code that
// fits is taken at once, a name opens the list.
void TestPatientLists::listSearches_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("pick"); // the code the list picks; empty: no list expected
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::newRow("employee by code") << 203 << "RAD01"
                                      << "" << true << "";
    // A lone quote is no code, so the list is opened and then rejected. The search must end as not
    // found and not as a database error.
    QTest::newRow("employee by name, picked") << 203 << "'"
                                              << "" << false << "";
    QTest::newRow("section by code") << 202 << "US"
                                     << "" << true << "";
    // Part of the name goes in and the code US comes out, so the record must carry the picked code
    // and not the typed text.
    QTest::newRow("section by name, picked") << 202 << "ULTRA"
                                             << "US" << true << "";
    QTest::newRow("interpretation by code") << 201 << "2"
                                            << "" << true << "";
}

void TestPatientLists::listSearches()
{
    QFETCH(int, type);
    QFETCH(QString, criterion);
    QFETCH(QString, pick);
    QFETCH(bool, found);
    QFETCH(QString, name);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // Puts the real search windows behind the search class. It has to happen before
    // Initialize_Classes, which sets the class up anew.
    installRadioSearch();
    QStringList listed;
    // The pick is written as properties by name, so one answer serves the lists of the three types
    // without knowing their classes.
    Ui::setModalResponder([&](QDialog *d) -> int {
        listed = column(*d, 1, QStringLiteral("grdDispWindow"));
        d->setProperty("ResultCode", pick);
        d->setProperty("Valid", !pick.isEmpty());
        return pick.isEmpty() ? QDialog::Rejected : QDialog::Accepted;
    });
    clsRadioSearch search;
    search.Initialize_Classes();
    search.setRevenueID(QStringLiteral("US"));
    search.setSectionID(QStringLiteral("US"));
    QCOMPARE(search.SearchListing(criterion, type, true), found);
    // With a pick, the list must really have offered that code; the answer above would hand it
    // back even if it were not listed.
    QCOMPARE(listed.contains(pick), !pick.isEmpty());
    // The three kinds of record are kept apart, so the one belonging to the searched type is the
    // one to look at.
    const RadioSearching::Record *record = type == 201 ? search.Interpretation()
        : type == 202                                  ? search.Section()
                                                       : search.Employee();
    if (found) {
        // Without a pick the code was typed in full and must come back unchanged, such as RAD01 or
        // 2.
        QCOMPARE(record->Code, pick.isEmpty() ? criterion : pick);
        QVERIFY(!record->Name.isEmpty());
    }
    Q_UNUSED(name);
    // The factory goes first and the classes are set up again after it, so they are not built with
    // the windows installed above.
    RadioSearching::setFactory({});
    search.Initialize_Classes();
}

void TestPatientLists::patientListingThroughTheList()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    installRadioSearch();
    QString title;
    QStringList listed;
    Ui::setModalResponder([&](QDialog *d) -> int {
        auto *list = qobject_cast<frmPatientListOPD *>(d);
        title = d->windowTitle();
        listed = column(*d);
        // Picks by number. Had it not been listed, the row would be -1 and the record checked
        // below would not be filled.
        RowsView::setCurrentRow(grid(*d), int(listed.indexOf(QStringLiteral("240011"))));
        list->cmdSelect_Click();
        return d->result();
    });
    // The program's one shared search, held by reference, so what is changed here would stay for
    // later tests; the last two lines put it back.
    clsRadioSearch &search = gSearchFacade();
    search.Initialize_Classes();
    search.setRevenueID(QStringLiteral("XR"));
    QVERIFY(search.PatientListing(QStringLiteral("BAUTISTA"), RadioSearching::Inpatient, true));
    // The title tells which list was opened: the in-patient type must bring the confined patients.
    QCOMPARE(title, QStringLiteral("Confined Patients"));
    QCOMPARE(listed, QStringList { QStringLiteral("240011") });
    // The list hands back an admission number, and the search completes the record from it, here
    // with the hospital number.
    QCOMPARE(search.Inpatient()->HospNum, QStringLiteral("0000201"));
    RadioSearching::setFactory({});
    search.Initialize_Classes();
}

void TestPatientLists::admittedER()
{
    TestDb db;
    QVERIFY(logInWithRequests(db, QStringLiteral("CLERK01")));
    frmAdmittedER window;
    window.Form_Load();
    auto *list = child<QTreeWidget>(window, QStringLiteral("lvwRequest"));
    // The headings are there apart from any rows, and are checked again at the end when the list
    // is empty.
    QCOMPARE(list->columnCount(), 10);
    QCOMPARE(list->headerItem()->text(5), QStringLiteral("Amount"));
    // Today's X-ray request of the emergency admission, at the ER rate.
    QCOMPARE(list->topLevelItemCount(), 1);
    // The item belongs to the tree and may go when the next search refills it, so its checks come
    // before that search.
    const QTreeWidgetItem *line = list->topLevelItem(0);
    QCOMPARE(line->text(0), QStringLiteral("GARCIA, PAOLO"));
    // One line carries both numbers of the patient: the admission and the out-patient visit it
    // came from.
    QCOMPARE(line->text(1), QStringLiteral("240013"));
    QCOMPARE(line->text(2), QStringLiteral("O24-0012B"));
    QCOMPARE(line->text(3), QStringLiteral("CHEST PA"));
    QCOMPARE(line->text(5), QStringLiteral("385.00"));
    QCOMPARE(line->text(9), QStringLiteral("Y"));
    // The request and admission dates in the form of every other list.
    const QRegularExpression shownForm(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d [AP]M)?$"));
    // Columns 4 and 7 hold the dates. A text like 03/05/2024 or 03/05/2024 08:30 AM fits; a raw
    // database date does not. The message shows the text that failed.
    for (int column : { 4, 7 })
        QVERIFY2(shownForm.match(line->text(column)).hasMatch(), qPrintable(line->text(column)));
    // The expected text is worked out from the stored date, so the check holds whatever date the
    // demo data gives the admission.
    QCOMPARE(line->text(7),
        Vb::ShownDateTime(db.connection()
                              .scalar(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA.tbPatient "
                                                     "WHERE IDNum = '240013'"))
                              .toString()));

    // Every department with unified sections; a criterion that fits nobody leaves the headings.
    G().gUnifiedSections = true;
    // The switch is read when the search runs, so the window need not be opened again to show the
    // other department's request.
    window.cmdSearch_Click();
    QCOMPARE(list->topLevelItemCount(), 2);
    auto *criteria = child<QLineEdit>(window, QStringLiteral("txtCriteria"));
    // A full stop after the name must not spoil the match: both requests are still found.
    criteria->setText(QStringLiteral("GARCIA, PAOLO."));
    pressEnter(criteria);
    QCOMPARE(list->topLevelItemCount(), 2);
    criteria->setText(QStringLiteral("O'BRIEN"));
    pressEnter(criteria);
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(list->columnCount(), 10);
}

// The numbers are compared in order, so a row tests the sorting as well as the filter. An empty
// filter means that no control is clicked.
void TestPatientLists::requestMasterFilters_data()
{
    QTest::addColumn<QString>("filter"); // the control clicked
    QTest::addColumn<QStringList>("hospNums");
    QTest::newRow("all patients") << "" << QStringList { "0000201", "0000203", "0000206", "0000202" };
    QTest::newRow("in-patients") << "rbInpatients" << QStringList { "0000201", "0000203" };
    QTest::newRow("charge patients") << "rbChargePatients" << QStringList { "0000206", "0000202" };
    QTest::newRow("verified results") << "chkVerified" << QStringList { "0000201", "0000206" };
}

void TestPatientLists::requestMasterFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, hospNums);
    TestDb db;
    QVERIFY(logInWithRequests(db, QStringLiteral("CLERK01")));
    frmRequestMaster master;
    master.SearchCriteria = QString();
    master.Form_Load();
    // Looked up as QAbstractButton, because some of the filters are radio buttons and one is a
    // check box.
    if (!filter.isEmpty())
        child<QAbstractButton>(master, filter)->click();
    QCOMPARE(column(master), hospNums);
    // The latest request of the patient comes with the row.
    RowsView::setCurrentRow(grid(master), int(column(master).indexOf(QStringLiteral("0000203"))));
    // Two of the four filters list this patient. For the others indexOf gave -1, which leaves no
    // row selected, and there is nothing to pick.
    if (column(master).contains(QStringLiteral("0000203"))) {
        master.cmdSelect_Click();
        QVERIFY(master.Valid);
        QCOMPARE(master.RecordName, QStringLiteral("GARCIA, PAOLO"));
        QVERIFY(!master.RequestCode.isEmpty());
        // No radiologist was chosen as a filter, so none may be handed back with the row.
        QCOMPARE(master.RadCode, QString());
    }
}

// The same check box acts by who is logged in: a radiologist becomes the filter, while a clerk,
// who has no radiologist code, is told to choose one.
void TestPatientLists::requestMasterRadiologist()
{
    TestDb db;
    QVERIFY(logInWithRequests(db, QStringLiteral("RAD01")));
    frmRequestMaster master;
    master.Form_Load();
    auto *all = child<QCheckBox>(master, QStringLiteral("ChkAll"));
    all->click();
    // The employee code RAD01 is not the radiologist code; the window has to look up D0001 for it.
    QCOMPARE(child<QLineEdit>(master, QStringLiteral("txtRadsCode"))->text(), QStringLiteral("D0001"));
    QVERIFY(!child<QLineEdit>(master, QStringLiteral("txtRadsName"))->text().isEmpty());
    QCOMPARE(column(master).size(), 4); // the patients with results read by D0001
    master.cmdSelect_Click();
    QCOMPARE(master.RadCode, QStringLiteral("D0001"));

    // A second database with its own log-in and its own messages, so the clerk's count starts at
    // nothing.
    TestDb other;
    QVERIFY(logInWithRequests(other, QStringLiteral("CLERK01")));
    frmRequestMaster clerk;
    clerk.Form_Load();
    auto *clerkAll = child<QCheckBox>(clerk, QStringLiteral("ChkAll"));
    clerkAll->click(); // quiet the first time
    QVERIFY(other.messages().isEmpty());
    clerkAll->click();
    // These two clicks tick and untick the box once, and just one of them may bring the message.
    clerkAll->click();
    QCOMPARE(other.messages().size(), 1);
    QCOMPARE(other.messages().first().text,
        QStringLiteral(
            "No Logged In Radiologist detected. Kindly select a Radiologist to further filter search"));
    QCOMPARE(other.messages().first().icon(), int(Ui::Information));
}

void TestPatientLists::resultsFileColoursAndColumns()
{
    TestDb db;
    QVERIFY(logInWithRequests(db, QStringLiteral("CLERK01")));
    frmResultsFile results;
    // The patient is set before loading. The test keeps using this one window for other patients,
    // so loading again must replace the rows, the colours and the hidden columns.
    results.HospNum = QStringLiteral("0000201");
    results.PatientName = QStringLiteral("BAUTISTA, ROMEO CRUZ");
    results.Form_Load();
    QTableView *view = grid(results);
    QCOMPARE(view->model()->rowCount(), 2);
    // A lower bound, since more columns may follow; the ones hidden or shown are checked by
    // position.
    QVERIFY(view->model()->columnCount() >= 13);
    QVERIFY(view->isColumnHidden(10));
    QVERIFY(!view->isColumnHidden(5));
    // Verified (3) and released (4): black with white text.
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(view->model()->index(r, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(view->model()->index(r, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    }
    results.HospNum = QStringLiteral("0000202");
    results.Form_Load();
    // This patient's result is at another stage and is drawn in orange, so the colour goes with
    // the result and is not left over from the load before.
    QCOMPARE(view->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));

    // Ultrasound hides the second reader's columns.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("US")));
    // The department was switched while the window was open, and the next load has to follow it:
    // column 5, shown for the X-ray results above, must now be hidden.
    results.HospNum = QStringLiteral("0000205");
    results.Form_Load();
    QCOMPARE(view->model()->rowCount(), 1);
    QVERIFY(view->isColumnHidden(5) && view->isColumnHidden(6));
    QVERIFY(child<QPushButton>(results, QStringLiteral("cmdSelect"))->isEnabled());
    // A patient without results: only Close is left.
    results.HospNum = QStringLiteral("0000204");
    results.Form_Load();
    QVERIFY(!child<QPushButton>(results, QStringLiteral("cmdSelect"))->isEnabled());
    // Return on an empty grid must not count as a pick, even though the key works without the
    // disabled button.
    pressEnter(view);
    QVERIFY(!results.Valid);
}

void TestPatientLists::resultMaster_data()
{
    // The position in cmbSearch: 0 admission number, 1 last name, 2 hospital number, 3 file
    // number.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name"); // RecordName of the first row
    QTest::newRow("admission number") << 0 << "240011" << 2 << "BAUTISTA, ROMEO CRUZ";
    QTest::newRow("last name") << 1 << "bautista" << 2 << "BAUTISTA, ROMEO CRUZ";
    QTest::newRow("hospital number") << 2 << "0000202" << 1 << "VILLANUEVA, CARMEN LIM";
    QTest::newRow("file number") << 3 << "X-206" << 1 << "TORRES, ELENA MAGNO";
    // An empty text under the last name gives the results of the whole demo data.
    QTest::newRow("everyone") << 1 << "" << 5 << "BAUTISTA, ROMEO CRUZ";
}

void TestPatientLists::resultMaster()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, name);
    TestDb db;
    QVERIFY(logInWithRequests(db, QStringLiteral("CLERK01")));
    frmResultMaster window;
    window.Form_Load();
    // Checked before the row's own key is set, since it is the choice the window opens with.
    QCOMPARE(
        child<QComboBox>(window, QStringLiteral("cmbSearch"))->currentText(), QStringLiteral("Last Name"));
    // The key goes first, then the text and Return, because the search reads both at the moment of
    // the key press.
    child<QComboBox>(window, QStringLiteral("cmbSearch"))->setCurrentIndex(key);
    auto *search = child<QLineEdit>(window, QStringLiteral("txtSearch"));
    search->setText(text);
    pressEnter(search);
    QCOMPARE(grid(window)->model()->rowCount(), rows);
    // A search that finds nothing keeps the rows of the one before.
    search->setText(QStringLiteral("NOBODY"));
    pressEnter(search);
    QCOMPARE(grid(window)->model()->rowCount(), rows);
    // Select still works on the rows that were kept, so the first of them is handed back although
    // the last search found nobody.
    window.cmdSelect_Click();
    QVERIFY(window.Valid);
    QCOMPARE(window.RecordName, name);
    QVERIFY(!window.ResultCode.isEmpty());
}

void TestPatientLists::searchPatientByNumber()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    frmSearchPatient window;
    window.Form_Load();
    auto *number = child<QLineEdit>(window, QStringLiteral("txtIDNum"));
    // The spaces around the number must be cut off before the search, as they are when a number is
    // pasted in.
    number->setText(QStringLiteral(" 240011 "));
    pressEnter(number);
    QCOMPARE(child<QLineEdit>(window, QStringLiteral("txtPatientName"))->text(),
        QStringLiteral("BAUTISTA, ROMEO CRUZ"));
    QCOMPARE(child<QLineEdit>(window, QStringLiteral("txtHospNum"))->text(), QStringLiteral("0000201"));
    QVERIFY(child<QPushButton>(window, QStringLiteral("cmdView"))->isEnabled());
    // The hidden duplicate box must stay empty when the number typed was found directly.
    const auto *hidden = child<QLineEdit>(window, QStringLiteral("txtIdNumDup"));
    QVERIFY(hidden->isHidden());
    QVERIFY(hidden->text().isEmpty());

    // A number that matches nobody opens the list, searching the hospital numbers for it; Exit
    // hands back the list's numbers as they were.
    QString searched;
    // Starts at -1, so a list that never opened is not mistaken for one that opened empty.
    int listed = -1;
    // Answers the list with its Exit, after noting the text it searched for and the number of rows
    // it found.
    Ui::setModalResponder([&](QDialog *d) -> int {
        auto *list = qobject_cast<frmPatientListRad *>(d);
        searched = child<QLineEdit>(*d, QStringLiteral("txtSearch"))->text();
        listed = grid(*d, QStringLiteral("flexMSHList"))->model()->rowCount();
        list->cmdCancel_Click();
        return d->result();
    });
    // The second kind of number is chosen before typing, so the entry is looked up as that kind.
    child<QComboBox>(window, QStringLiteral("cmbPatientCode"))->setCurrentIndex(1);
    number->setText(QStringLiteral("0000205"));
    pressEnter(number);
    QCOMPARE(searched, QStringLiteral("0000205"));
    QCOMPARE(listed, 2); // both visits of that hospital number
    QVERIFY(window.list()->isCancel);
    // The typed number is gone: the list was left without a pick, so its own number was empty, and
    // that is what came back.
    QCOMPARE(number->text(), QString());
}

// Builds the program's main with a QApplication, so this file runs as a test of its own.
QTEST_MAIN(TestPatientLists)
#include "tst_patientlists.moc"
