/*
 * Runs Qt tests of patient lookup from the stored rows up to the pick list window. Each test opens
 * its own TestDb, logs in as CLERK01 and calls addLookupPatients before it asks for anything,
 * because the expected values are the numbers inserted there. The lower tests query clsPatientInfo
 * and the shared gAssessInfo() object directly. The window tests mostly go through
 * Windows::showModal, with a responder set by Ui::setModalResponder playing the user while the
 * dialog is up. G(), the saved settings and the values the window hands back are shared between
 * showings, so they are set before a window opens.
 */
#include "WindowFixture.h"

#include "LookupsWindows.h"
#include "Settings.h"
#include "clsAssessInfo.h"
#include "clsPatientInfo.h"
#include "frmPatientList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

// REYES MARIA (P-1): admitted now as ADM-1 (room 301, X-ray charges go to the bill), seen as
// OPD-1 (closed). REYNA ANA (P-2): discharged admission ADM-2, current visit OPD-2. O`BRIEN
// (P-3, stored with a back-quote): current visit OPD-3. Walk-in patients W-1 REYES JOSE and W-2 SANTOS.
void addLookupPatients(TestDb &db)
{
    const SqlConnection &c = db.connection();
    // The values are bound by position, so each list must keep the column order. An empty QVariant
    // stores NULL, which patientRecord relies on. Town and province are stored in mixed case on
    // purpose of the checks: one reader returns them in capitals, another as stored.
    const QString master = QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, "
                                          "MiddleName, Town, Province, BirthDate, XRayNum, CTNum) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.execute(master,
        { "P-1", "REYES", "MARIA", "LUZ", "Quezon City", "metro Manila", "1980-06-15 00:00:00", "X-1",
            QVariant() });
    c.execute(
        master, { "P-2", "REYNA", "ANA", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "C-2" });
    c.execute(master,
        { "P-3", "O`BRIEN", "PAT", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() });
    const QString admission = QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, AttendingDR1) VALUES (?, ?, ?, ?)");
    // ADM-1 has a room, while ADM-2 has neither a room nor a tbPatient2 row. The cases for current
    // admissions expect ADM-1 alone.
    c.execute(admission, { "ADM-1", "P-1", "301", "DR-7" });
    c.execute(admission, { "ADM-2", "P-2", QVariant(), "DR-7" });
    // The two flags differ so that one admission covers both outcomes: picking ADM-1 is refused in
    // the XRAY section (-1) and accepted in CTSCAN (0).
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyXray, OkeyCT) VALUES (?, ?, ?)"),
        { "ADM-1", "-1", "0" });
    const QString visit = QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, DoctorID1, OPDStatus) VALUES (?, ?, ?, ?)");
    // Status "C" keeps OPD-1 out of the current visits. A null status, as in OPD-2, still counts
    // as current.
    c.execute(visit, { "OPD-1", "P-1", "DR-9", "C" });
    c.execute(visit, { "OPD-2", "P-2", "DR-9", QVariant() });
    c.execute(visit, { "OPD-3", "P-3", QVariant(), "ER" });
    c.execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
        { "DR-7", "SANTOS", "JOSE" });
    const QString walkIn = QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName) VALUES (?, ?, ?)");
    // REYES is also the last name of P-1, so a search by name shows whether walk-ins and
    // registered patients are kept apart.
    c.execute(walkIn, { "W-1", "REYES", "JOSE" });
    c.execute(walkIn, { "W-2", "SANTOS", "LINA" });
}

// "registration/hospital number" of each row.
QStringList numbers(const Rows &rows)
{
    QStringList found;
    for (int i = 0; i < rows.count(); ++i)
        found << rows.text(i, 0) + QLatin1Char('/') + rows.text(i, 1);
    return found;
}

// Gives the grid's first two columns in the same "registration/hospital number" form as numbers(),
// in model order. A grid without rows gives an empty list.
QStringList gridNumbers(QTableView *grid)
{
    QStringList found;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        found << grid->model()->index(r, 0).data().toString() + QLatin1Char('/')
                + grid->model()->index(r, 1).data().toString();
    return found;
}

// Plays the user choosing a row and pressing OK. With no matching row the current selection stays
// as it was and OK is still pressed; with several, the last one wins. The dialog must really be a
// frmPatientList, since the cast is unchecked.
void pickRow(QDialog &list, const QString &registration)
{
    auto *grid = child<QTableView>(list, QStringLiteral("flexMSHList"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == registration)
            grid->setCurrentIndex(grid->model()->index(r, 0));
    static_cast<frmPatientList &>(list).cmdOK_Click();
}

} // namespace

// Qt Test runs each private slot as a test and calls a test once per row of the slot with the same
// name plus "_data". A new pair therefore has to keep that naming.
class TestPatientLookups : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, since the window tests open frmPatientList by its name.
    void initTestCase() { registerLookupsWindows(); }
    // Runs after each test and each data row, even when a check has ended the test early. The
    // responders capture local variables by reference, so none may stay installed once its test
    // has returned.
    void cleanup() { Ui::setModalResponder({}); }
    void patientRecord();
    void hospitalNumberOfRegistration();
    void finderMatches_data();
    void finderMatches();
    void informationFoundOnlyForOneMatch();
    void pickListHandsBack_data();
    void pickListHandsBack();
    void pickListRemembersAndOpens();
    void pickListWithoutAMatch_data();
    void pickListWithoutAMatch();
};

void TestPatientLookups::patientRecord()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    clsPatientInfo info;
    QVERIFY(info.Search(QStringLiteral("P-1")));
    QCOMPARE(info.LastName(), QStringLiteral("REYES"));
    // The row holds "Quezon City" and "metro Manila"; this class returns both in capitals.
    QCOMPARE(info.Town(), QStringLiteral("QUEZON CITY"));
    QCOMPARE(info.Province(), QStringLiteral("METRO MANILA"));
    // The file number depends on the section: XRAY gives the stored X-1, CTSCAN meets a null
    // CTNum, and CARDIO has no number for this patient. The last two both read as empty text.
    QCOMPARE(info.FileNumber(QStringLiteral("XRAY")), QStringLiteral("X-1"));
    QCOMPARE(info.FileNumber(QStringLiteral("CTSCAN")), QString());
    QCOMPARE(info.FileNumber(QStringLiteral("CARDIO")), QString());
    // The age moves with today's date, so the test asks just for some text and not for a fixed
    // value.
    QVERIFY(!info.Age().isEmpty());
    // A number without a row leaves the first patient in place; nulls read as empty text.
    QVERIFY(!info.Search(QStringLiteral("P-1' OR '1'='1")));
    // The text with its quotes is looked up as one literal number, so it matches no row and Search
    // returns false.
    QCOMPARE(info.HospNum(), QStringLiteral("P-1"));
    QVERIFY(info.Search(QStringLiteral("P-2")));
    QCOMPARE(info.MiddleName(), QString());
    QCOMPARE(info.CTNum(), QStringLiteral("C-2"));
}

// The hospital number is found without a Search first, from an admission (ADM-2) or a visit
// (OPD-3). W-1 is a walk-in's own number and not a registration, so it gives "CASH", as does an
// empty number.
void TestPatientLookups::hospitalNumberOfRegistration()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    const clsPatientInfo info;
    QCOMPARE(info.getHospNum(QStringLiteral("ADM-2")), QStringLiteral("P-2"));
    QCOMPARE(info.getHospNum(QStringLiteral("OPD-3")), QStringLiteral("P-3"));
    QCOMPARE(info.getHospNum(QStringLiteral("W-1")), QStringLiteral("CASH"));
    QCOMPARE(info.getHospNum(QString()), QStringLiteral("CASH"));
}

// Group selects whose rows are searched: 1 walk-ins, 3 current admissions, 4 current visits, 5 all
// visits, 6 all admissions, 7 the current registration. Field 1 is the hospital number, 2 the
// registration number (for walk-ins, their own number) and 3 the name. The expected lists are
// compared in order, so sorting is tested too.
void TestPatientLookups::finderMatches_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("walk-ins by name") << 1 << 3 << "REY" << QStringList { "CASH/W-1" };
    QTest::newRow("walk-in by number") << 1 << 2 << "W-2" << QStringList { "CASH/W-2" };
    // The three W24 numbers are not added by addLookupPatients; they are already in the test
    // database. A change to that base data changes this expected list.
    QTest::newRow("walk-ins, empty text lists all")
        << 1 << 3 << ""
        << QStringList { "CASH/W24-0002", "CASH/W24-0003", "CASH/W24-0001", "CASH/W-1", "CASH/W-2" };
    // "REY" begins both REYES and REYNA, so ADM-2 is missing here because it is discharged, not
    // because of its name. The next case finds both.
    QTest::newRow("current admissions only") << 3 << 3 << "REY" << QStringList { "ADM-1/P-1" };
    QTest::newRow("all admissions") << 6 << 3 << "REY" << QStringList { "ADM-1/P-1", "ADM-2/P-2" };
    // "RE" fits P-1 and P-2 alike; OPD-1 drops out because it is closed.
    QTest::newRow("current visits only") << 4 << 3 << "RE" << QStringList { "OPD-2/P-2" };
    QTest::newRow("all visits by hospital number") << 5 << 1 << "P-1" << QStringList { "OPD-1/P-1" };
    // "OPD" begins all three visit numbers, yet finds none, because numbers must match in full
    // while names match by their beginning.
    QTest::newRow("number is exact") << 5 << 2 << "OPD" << QStringList();
    QTest::newRow("registration number") << 6 << 2 << "ADM-2" << QStringList { "ADM-2/P-2" };
    // P-1 also has the visit OPD-1, but that is closed, so the admission is the single current
    // registration.
    QTest::newRow("current registration of a patient") << 7 << 1 << "P-1" << QStringList { "ADM-1/P-1" };
    QTest::newRow("apostrophe finds the back-quote") << 5 << 3 << "O'BRIEN" << QStringList { "OPD-3/P-3" };
    // As a LIKE wildcard the underscore would stand for the N and find REYNA. Taken as a plain
    // character it matches nobody.
    QTest::newRow("underscore is a character") << 6 << 3 << "REY_A" << QStringList();
    // A leading percent sign treated as a wildcard would also find REYNA.
    QTest::newRow("percent is a character") << 6 << 3 << "%YNA" << QStringList();
    QTest::newRow("long text") << 6 << 3 << QString(5000, QLatin1Char('R')) << QStringList();
    // Empty text lists everyone in group 1, so the empty result here comes from the group number
    // and not from the text.
    QTest::newRow("unknown group") << 2 << 3 << "" << QStringList();
}

void TestPatientLookups::finderMatches()
{
    QFETCH(int, group);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    const std::optional<Rows> rows = gAssessInfo().PatientList(group, field, text);
    QCOMPARE(rows ? numbers(*rows) : QStringList(), found);
    // No match must come back as an empty optional. A present but empty Rows would pass the
    // comparison above and fail here.
    QCOMPARE(rows.has_value(), !found.isEmpty());
    // Finding nobody is a normal result: no message may be shown, even for the 5000-character
    // text.
    QCOMPARE(db.messageTexts(), QStringList());
}

void TestPatientLookups::informationFoundOnlyForOneMatch()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    clsAssessInfo &info = gAssessInfo();
    // Group 3 holds ADM-1 as the one current admission named REYES; the walk-in REYES JOSE belongs
    // to another group. A single match fills the fields of the shared object.
    QVERIFY(info.PatientInformationFound(3, 3, QStringLiteral("REYES")));
    QCOMPARE(info.Idnumber, QStringLiteral("ADM-1"));
    QCOMPARE(info.HospNumber, QStringLiteral("P-1"));
    QCOMPARE(info.ReqDocID, QStringLiteral("DR-7"));
    // The name is put together from the tbCoDoctor row of the admission's AttendingDR1, as last
    // name, comma, first name.
    QCOMPARE(info.ReqDocName, QStringLiteral("SANTOS, JOSE"));
    // Here town and province are joined by a comma and keep their stored case, unlike Town() and
    // Province() of clsPatientInfo.
    QCOMPARE(info.Barangay, QStringLiteral("Quezon City, metro Manila"));
    // Two matches and no match both leave the last patient in place.
    QVERIFY(!info.PatientInformationFound(6, 3, QStringLiteral("REY")));
    // "REY" in group 6 found both ADM-1 and ADM-2, and "NONE" finds no row. Either way the call
    // returns false.
    QVERIFY(!info.PatientInformationFound(6, 2, QStringLiteral("NONE")));
    QCOMPARE(info.Idnumber, QStringLiteral("ADM-1"));
    // A walk-in patient: "CASH" and the walk-in number.
    QVERIFY(info.PatientInformationFound(1, 2, QStringLiteral("W-1")));
    QCOMPARE(info.Idnumber, QStringLiteral("CASH"));
    QCOMPARE(info.HospNumber, QStringLiteral("W-1"));
    QCOMPARE(info.HouseStreet, QString());
    QCOMPARE(info.Address, QString());
}

// "current" is the saved state of the current-registrations check box, "pick" the registration
// chosen, and "closed" whether OK is accepted. The last three columns are what the window must
// hand back.
void TestPatientLookups::pickListHandsBack_data()
{
    QTest::addColumn<int>("listOption");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("hospNumber");
    QTest::addColumn<QString>("idNumber");
    QTest::addColumn<QString>("option");
    // Option 4 with the setting off becomes 5, all visits. That is why the closed OPD-1 can be
    // picked at all.
    QTest::newRow("out-patient visit (flags 1)") << 4 << false << "XRAY"
                                                 << "OPD-1" << true << "P-1"
                                                 << "OPD-1"
                                                 << "5";
    // A refused pick hands back nothing new: the numbers stay those of the earlier showing and the
    // option stays blank.
    QTest::newRow("admission charged to the bill") << 3 << true << "XRAY"
                                                   << "ADM-1" << false << "old-h"
                                                   << "old-i"
                                                   << "";
    QTest::newRow("admission under cash in CT") << 3 << true << "CTSCAN"
                                                << "ADM-1" << true << "P-1"
                                                << "ADM-1"
                                                << "3";
    // The admission has flags for X-ray and CT but none for this section, so the pick is accepted.
    QTest::newRow("section without a flag") << 3 << true << "CARDIO"
                                            << "ADM-1" << true << "P-1"
                                            << "ADM-1"
                                            << "3";
    QTest::newRow("discharged admission without flags") << 6 << false << "XRAY"
                                                        << "ADM-2" << true << "old-h"
                                                        << "old-i"
                                                        << "6";
}

void TestPatientLookups::pickListHandsBack()
{
    QFETCH(int, listOption);
    QFETCH(bool, current);
    QFETCH(QString, section);
    QFETCH(QString, pick);
    QFETCH(bool, closed);
    QFETCH(QString, hospNumber);
    QFETCH(QString, idNumber);
    QFETCH(QString, option);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    // Section and setting must be in place before the window opens, as they decide the listed rows
    // and whether the pick is accepted.
    G().gSectionForm = section;
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("CURRENTREGSETTINGS"),
        QStringLiteral("ISENABLED"), QLatin1String(current ? "1" : "0"));
    {
        // Leaves "old-h" and "old-i" as the numbers of an earlier pick.
        Ui::setModalResponder([](QDialog *d) -> int {
            static_cast<frmPatientList *>(d)->cmdCancel_Click();
            return d->result();
        });
        // The window's values last from one showing to the next. The second showing passes neither
        // number, so "old-h" and "old-i" can reach its outcome just from here.
        Windows::showModal(QStringLiteral("frmPatientList"),
            { { QStringLiteral("HospNumber"), QStringLiteral("old-h") },
                { QStringLiteral("Idnumber"), QStringLiteral("old-i") },
                { QStringLiteral("SearchOption1"), "" }, { QStringLiteral("SearchNow"), false } });
    }
    int shown = 0;
    Ui::setModalResponder([&](QDialog *d) -> int {
        ++shown;
        // The responder gets any modal dialog, so the name is checked before pickRow casts it.
        // Another dialog is rejected but still counted, and the count of one then fails.
        if (d->objectName() != QLatin1String("frmPatientList"))
            return QDialog::Rejected;
        pickRow(*d, pick);
        if (d->isVisible() || d->result() == QDialog::Accepted)
            return d->result();
        // Refused: the window stays open; the user closes it.
        static_cast<frmPatientList *>(d)->cmdCancel_Click();
        return d->result();
    });
    const Windows::Outcome out = Windows::showModal(QStringLiteral("frmPatientList"),
        { { QStringLiteral("ListOption"), listOption }, { QStringLiteral("SearchField"), 3 },
            { QStringLiteral("SearchString"), QString() } });
    QCOMPARE(shown, 1);
    // SearchNow and isCancel are opposites: an accepted pick sets the first, a refusal followed by
    // Cancel the second.
    QCOMPARE(out.value(QStringLiteral("SearchNow")).toBool(), closed);
    QCOMPARE(out.value(QStringLiteral("isCancel")).toBool(), !closed);
    QCOMPARE(out.value(QStringLiteral("HospNumber")).toString(), hospNumber);
    QCOMPARE(out.value(QStringLiteral("Idnumber")).toString(), idNumber);
    QCOMPARE(out.value(QStringLiteral("SearchOption1")).toString(), option);
    QCOMPARE(db.messageTexts(),
        closed ? QStringList()
               : QStringList { QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option.") });
}

void TestPatientLookups::pickListRemembersAndOpens()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    // This stays true for the second showing as well, where cmdAddWalkIn is expected to be
    // disabled with ListOption 3. The flag alone does not enable the button.
    G().gWalkIn = true;
    const QString app = QStringLiteral("KORVANRADIOLOGY");
    Settings::SaveSetting(app, QStringLiteral("CURRENTREGSETTINGS"), QStringLiteral("ISENABLED"), "1");
    Settings::SaveSetting(app, QStringLiteral("AUTOSEARCHING"), QStringLiteral("ISENABLED"), "1");
    QStringList listed;
    bool walkInEnabled = false;
    QString heading;
    Ui::setModalResponder([&](QDialog *d) -> int {
        // List, button and heading are read first, because the steps below change the window from
        // the state it opened in.
        listed = gridNumbers(child<QTableView>(*d, QStringLiteral("flexMSHList")));
        walkInEnabled = child<QPushButton>(*d, QStringLiteral("cmdAddWalkIn"))->isEnabled();
        heading = child<QLabel>(*d, QStringLiteral("Label6"))->text();
        // The check box is remembered for the next showing; the walk-in pick hands back its number.
        child<QCheckBox>(*d, QStringLiteral("chkCurrentt"))->setChecked(false);
        // Choosing the other patient type and searching again replaces the walk-ins with visits.
        // With the check box off these are all visits, so picking OPD-2 hands back option "5" and
        // not "4".
        child<QComboBox>(*d, QStringLiteral("cmbPatientCode"))->setCurrentIndex(1);
        static_cast<frmPatientList *>(d)->cmdSearch_Click();
        pickRow(*d, QStringLiteral("OPD-2"));
        return d->result();
    });
    // A walk-in opener lists the walk-ins, until the user chooses another patient type.
    Windows::Outcome out = Windows::showModal(QStringLiteral("frmPatientList"),
        { { QStringLiteral("ListOption"), 1 }, { QStringLiteral("SearchField"), 7 },
            { QStringLiteral("SearchString"), QStringLiteral("REY") },
            { QStringLiteral("ComboBoxEnable"), true } });
    // The search ran on opening because AUTOSEARCHING is "1". "REY" fits W-1 REYES but not W-2
    // SANTOS.
    QCOMPARE(listed, QStringList { "CASH/W-1" });
    QVERIFY(walkInEnabled);
    QCOMPARE(heading, QStringLiteral("Walk-in Patient List"));
    QCOMPARE(out.value(QStringLiteral("Idnumber")).toString(), QStringLiteral("OPD-2"));
    QCOMPARE(out.value(QStringLiteral("SearchOption1")).toString(), QStringLiteral("5"));
    // Unticking the check box wrote "0" over the "1" saved above; the second showing must then
    // open with it unticked.
    QCOMPARE(Settings::GetSetting(app, QStringLiteral("CURRENTREGSETTINGS"), QStringLiteral("ISENABLED")),
        QStringLiteral("0"));

    // Auto searching off: nothing is listed; a cancel keeps the last pick's numbers.
    Settings::SaveSetting(app, QStringLiteral("AUTOSEARCHING"), QStringLiteral("ISENABLED"), "0");
    // Starts as true so that the expected false has to come from the window.
    bool checked = true;
    Ui::setModalResponder([&](QDialog *d) -> int {
        listed = gridNumbers(child<QTableView>(*d, QStringLiteral("flexMSHList")));
        walkInEnabled = child<QPushButton>(*d, QStringLiteral("cmdAddWalkIn"))->isEnabled();
        checked = child<QCheckBox>(*d, QStringLiteral("chkCurrentt"))->isChecked();
        static_cast<frmPatientList *>(d)->cmdCancel_Click();
        return d->result();
    });
    out = Windows::showModal(QStringLiteral("frmPatientList"), { { QStringLiteral("ListOption"), 3 } });
    QCOMPARE(listed, QStringList());
    QVERIFY(!walkInEnabled);
    QVERIFY(!checked);
    QVERIFY(out.value(QStringLiteral("isCancel")).toBool());
    QCOMPARE(out.value(QStringLiteral("Idnumber")).toString(), QStringLiteral("OPD-2"));
    // G() outlives this test, so the flag is put back for the tests that follow.
    G().gWalkIn = false;
}

// The headings differ with the result, and their trailing spaces are part of the expected text.
// Only as many leading columns are compared as are listed here.
void TestPatientLookups::pickListWithoutAMatch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("notFound"); // empty: not shown
    QTest::newRow("no match") << "NOBODY"
                              << QStringList { "Admission No. ", "Hospital No. ", "Last Name ", "First Name ",
                                     "Middle Name " }
                              << "No patient found for \"NOBODY\".";
    QTest::newRow("a match") << "REYNA" << QStringList { "Admission #", "Hospital #", "Last Name" } << "";
}

// Opened by the assessment window before it is first shown: the list shows its columns under
// their headings, and says when nothing matched.
void TestPatientLookups::pickListWithoutAMatch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, headings);
    QFETCH(QString, notFound);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addLookupPatients(db);
    // The window is built directly and never shown, so the test itself sets the search values,
    // loads the form and then searches, in that order.
    frmPatientList list;
    list.ListOption = 4;
    list.SearchString = search;
    list.SearchField = 3;
    list.Form_Load();
    list.cmdSearch_Click();
    auto *grid = child<QTableView>(list, QStringLiteral("flexMSHList"));
    QStringList shown;
    // Stops after the expected headings, so later columns may be hidden or named freely. Too few
    // columns leave a shorter list, which the comparison below catches.
    for (int c = 0; c < grid->model()->columnCount() && shown.size() < headings.size(); ++c) {
        QVERIFY2(!grid->isColumnHidden(c), qPrintable(QString::number(c)));
        shown << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(shown, headings);
    auto *label = child<QLabel>(list, QStringLiteral("lblNotFound"));
    // isHidden() reads the label's own state. isVisible() would be false in both cases, because
    // the window around the label is never shown.
    QCOMPARE(!label->isHidden(), !notFound.isEmpty());
    if (!notFound.isEmpty())
        QCOMPARE(label->text(), notFound);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPatientLookups)
#include "tst_patientlookups.moc"
