/*
 * Checks how a patient is found from typed text, through clsFunction::GetPatient and the list
 * window frmListPrevPatients. An exact registration or hospital number loads the patient's
 * properties without a window; other text opens the list, where a responder chooses or cancels.
 * The remaining tests drive the window directly, setting its type and search text before
 * Form_Load, which uses them. The window hands its choice back in Idnumber, and Cancel also
 * empties part of the shared object returned by gPatientHolder().
 */
#include "WindowFixture.h"

#include "LookupsWindows.h"
#include "Pickers.h"
#include "RowsModel.h"
#include "SharedFunctions.h"
#include "frmListPrevPatients.h"

#include <QTableView>

using namespace WindowFixture;

namespace {

// REYES, MARIA LUZ (P-1): admitted as ADM-1 with an X-ray request, seen as OPD-1 with an X-ray
// request. CRUZ, JUAN (P-2): admitted as ADM-2 with an ultrasound request only.
void addPreviousPatients(TestDb &db)
{
    const SqlConnection &c = db.connection();
    const QString master = QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, "
                                          "MiddleName, BirthDate) VALUES (?, ?, ?, ?, ?)");
    c.execute(master,
        { QStringLiteral("P-1"), QStringLiteral("REYES"), QStringLiteral("MARIA"), QStringLiteral("LUZ"),
            QStringLiteral("1980-06-15 00:00:00") });
    // The null middle name and birth date leave JUAN with a bare record; no test loads his
    // properties.
    c.execute(master,
        { QStringLiteral("P-2"), QStringLiteral("CRUZ"), QStringLiteral("JUAN"), QVariant(), QVariant() });
    const QString admission = QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, AttendingDR1) VALUES (?, ?, ?, ?)");
    c.execute(admission,
        { QStringLiteral("ADM-1"), QStringLiteral("P-1"), QStringLiteral("301"), QStringLiteral("DR-7") });
    c.execute(admission,
        { QStringLiteral("ADM-2"), QStringLiteral("P-2"), QStringLiteral("302"), QStringLiteral("DR-8") });
    // Out-patients keep their doctor in DoctorID1, in-patients in AttendingDR1. Both are expected
    // in the same property, RequestDoctor: DR-9 for OPD-1 and DR-7 for ADM-1.
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, DoctorID1) VALUES (?, ?, ?)"),
        { QStringLiteral("OPD-1"), QStringLiteral("P-1"), QStringLiteral("DR-9") });
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum) VALUES (?, ?)"),
        { QStringLiteral("ADM-1"), QStringLiteral("ACC-55") });
    const QString request = QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, HospNum, IdNum, RevenueID) VALUES (?, ?, ?, ?)");
    c.execute(request,
        { QStringLiteral("R-1"), QStringLiteral("P-1"), QStringLiteral("ADM-1"), QStringLiteral("XR") });
    c.execute(request,
        { QStringLiteral("R-2"), QStringLiteral("P-1"), QStringLiteral("OPD-1"), QStringLiteral("XR") });
    // The department US is what keeps CRUZ out of the lists shown to CLERK01, though his admission
    // is as complete as that of REYES apart from the account.
    c.execute(request,
        { QStringLiteral("R-3"), QStringLiteral("P-2"), QStringLiteral("ADM-2"), QStringLiteral("US") });
}

// The order matters: expected lists are compared by position, and foundAtOnce() relies on the age
// being last.
QStringList properties(const clsFunction &f)
{
    return { f.HospNum, f.IdNum, f.RoomID, f.AccountNum, f.FullName, f.LastName, f.FirstName, f.MiddleName,
        f.RequestDoctor, f.Age };
}

// Computes the age from the birth date given to REYES, 15 June 1980, taking one year off before
// the birthday. On 14 June 2026 this gives 2026 - 1980 - 1 = 45, and a day later 46. The date is
// the server's, not the local one.
QString expectedAge(TestDb &db)
{
    const QDate today = db.connection().serverNow().date();
    return QString::number(today.year() - 1980 - (today < QDate(today.year(), 6, 15) ? 1 : 0));
}

QStringList column(QTableView *grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, c).data().toString();
    return values;
}

} // namespace

// Every test logs in on a database of its own, so the rows added by one are not seen by the next.
class TestPrevPatients : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { registerLookupsWindows(); }
    // The responders refer to local variables of the finished test, so they are removed after each
    // run, failed ones included.
    void cleanup() { Ui::setModalResponder({}); }
    void foundAtOnce_data();
    void foundAtOnce();
    void notFoundPicksAndLoads_data();
    void notFoundPicksAndLoads();
    void cancelledLeavesProperties();
    void cancelEmptiesHolder();
    void selectOnEmptyListCloses();
    void titleAndKeptRows_data();
    void titleAndKeptRows();
    void longListComesInBatches();
};

void TestPrevPatients::foundAtOnce_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("loaded");
    // The word "age" holds the last place until the test puts in the real value, which depends on
    // the server's date and so needs a database.
    const QStringList admitted { "P-1", "ADM-1", "301", "ACC-55", "REYES, MARIA LUZ", "REYES", "MARIA", "LUZ",
        "DR-7", "age" };
    // Room and account are empty because the out-patient record is stored without a room and only
    // ADM-1 has an account row.
    const QStringList seen { "P-1", "OPD-1", "", "", "REYES, MARIA LUZ", "REYES", "MARIA", "LUZ", "DR-9",
        "age" };
    QTest::newRow("in-patient by registration") << "I"
                                                << "ADM-1" << admitted;
    QTest::newRow("in-patient by hospital number") << "I"
                                                   << "P-1" << admitted;
    QTest::newRow("out-patient by registration") << "O"
                                                 << "OPD-1" << seen;
}

void TestPrevPatients::foundAtOnce()
{
    QFETCH(QString, type);
    QFETCH(QString, search);
    QFETCH(QStringList, loaded);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addPreviousPatients(db);
    // Must come after the database is open, since the age is worked out from its clock.
    loaded.last() = expectedAge(db);
    int shown = 0;
    // Any window at all is counted and turned away; an exact match must open none.
    Ui::setModalResponder([&](QDialog *) -> int {
        ++shown;
        return QDialog::Rejected;
    });

    clsFunction f;
    // A copy is needed because GetPatient can change the text it is given. After an exact match it
    // must stay as typed: P-1 remains P-1 although ADM-1 was loaded.
    QString text = search;
    QVERIFY(f.GetPatient(type, text));
    QCOMPARE(shown, 0);
    QCOMPARE(text, search);
    QCOMPARE(properties(f), loaded);
}

void TestPrevPatients::notFoundPicksAndLoads_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("doctor");
    // The name's start finds the patient; the other patient's requests are in another department.
    QTest::newRow("in-patient by name") << "I"
                                        << "rey" << QStringList { "ADM-1" } << "DR-7";
    QTest::newRow("out-patient by name") << "O"
                                         << "REYES, MA" << QStringList { "OPD-1" } << "DR-9";
    // Both ADM-1 and ADM-2 start with ADM, but the only request of ADM-2 is an ultrasound, so one
    // row is left.
    QTest::newRow("in-patient by number start") << "I"
                                                << "ADM" << QStringList { "ADM-1" } << "DR-7";
}

void TestPrevPatients::notFoundPicksAndLoads()
{
    QFETCH(QString, type);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    QFETCH(QString, doctor);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addPreviousPatients(db);
    QStringList shownRows;
    QString shownSearch;
    int shown = 0;
    Ui::setModalResponder([&](QDialog *d) -> int {
        ++shown;
        // The cast gives null for any other window, which is then rejected; the check that
        // GetPatient succeeded would fail in that case.
        auto *list = qobject_cast<frmListPrevPatients *>(d);
        if (!list)
            return QDialog::Rejected;
        shownSearch = child<QLineEdit>(*list, QStringLiteral("txtTextSearch"))->text();
        auto *grid = child<QTableView>(*list, QStringLiteral("gridList"));
        shownRows = column(grid, 1);
        // The row is made current before Select is called, since Select takes the patient from the
        // current row.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        list->cmdSelect_Click();
        return d->result();
    });

    clsFunction f;
    QString text = search;
    QVERIFY(f.GetPatient(type, text));
    QCOMPARE(shown, 1);
    QCOMPARE(shownSearch, search);
    QCOMPARE(shownRows, listed);
    // The typed text has been replaced by the registration number picked: "rey" becomes ADM-1.
    QCOMPARE(text, listed.first());
    QCOMPARE(f.IdNum, listed.first());
    QCOMPARE(f.HospNum, QStringLiteral("P-1"));
    QCOMPARE(f.RequestDoctor, doctor);
}

void TestPrevPatients::cancelledLeavesProperties()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addPreviousPatients(db);
    // Starts with a value that no list contains, so the later comparison with an empty list also
    // proves that the window was opened.
    QStringList shownRows { QStringLiteral("not shown") };
    Ui::setModalResponder([&](QDialog *d) -> int {
        auto *list = qobject_cast<frmListPrevPatients *>(d);
        shownRows = column(child<QTableView>(*list, QStringLiteral("gridList")), 1);
        list->cmdCancel_Click();
        return d->result();
    });

    clsFunction f;
    f.HospNum = QStringLiteral("OLD-H");
    f.IdNum = QStringLiteral("OLD-I");
    f.FullName = QStringLiteral("OLD NAME");
    // Seven of the ten properties are still at their initial values; the snapshot covers those
    // too, so a partial load would be noticed.
    const QStringList before = properties(f);
    // CRUZ's only request is in another department.
    QString text = QStringLiteral("CRUZ");
    QVERIFY(!f.GetPatient(QStringLiteral("I"), text));
    QCOMPARE(shownRows, QStringList());
    QCOMPARE(text, QStringLiteral("CRUZ"));
    QCOMPARE(properties(f), before);
}

// Gives each property a different value and expects Cancel to empty the first five, from HospNum
// to FullName, while the names in parts, the doctor and the age stay. This concerns the shared
// object; a caller's own clsFunction keeps everything, as cancelledLeavesProperties() shows.
void TestPrevPatients::cancelEmptiesHolder()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // Has to be a reference: in a copy, the changes made by the window would not be seen.
    clsFunction &holder = gPatientHolder();
    const QStringList filled { "H", "I", "R", "A", "F", "L", "FN", "M", "D", "40" };
    holder.HospNum = filled.at(0);
    holder.IdNum = filled.at(1);
    holder.RoomID = filled.at(2);
    holder.AccountNum = filled.at(3);
    holder.FullName = filled.at(4);
    holder.LastName = filled.at(5);
    holder.FirstName = filled.at(6);
    holder.MiddleName = filled.at(7);
    holder.RequestDoctor = filled.at(8);
    holder.Age = filled.at(9);

    frmListPrevPatients list;
    list.Patient_Type = QStringLiteral("I");
    list.Form_Load();
    list.cmdCancel_Click();
    QVERIFY(list.Idnumber.isEmpty());
    QCOMPARE(properties(holder), (QStringList { "", "", "", "", "", "L", "FN", "M", "D", "40" }));
}

void TestPrevPatients::selectOnEmptyListCloses()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    frmListPrevPatients list;
    list.Patient_Type = QStringLiteral("I");
    list.SearchString = QStringLiteral("NOBODY");
    list.Form_Load();
    // Set after loading, so that only Select can have removed it. The window still ends as
    // accepted, so that result alone does not mean a patient was picked; an empty Idnumber tells.
    list.Idnumber = QStringLiteral("STALE");
    list.cmdSelect_Click();
    QVERIFY(list.Idnumber.isEmpty());
    QCOMPARE(list.result(), int(QDialog::Accepted));
}

void TestPrevPatients::titleAndKeptRows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("in-patients") << "I"
                                 << "Inpatient List";
    QTest::newRow("out-patients") << "O"
                                  << "OutPatient/CashPatient List";
    // An empty type gets the same title as O.
    QTest::newRow("no type") << ""
                             << "OutPatient/CashPatient List";
}

void TestPrevPatients::titleAndKeptRows()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    addPreviousPatients(db);
    frmListPrevPatients list;
    list.Patient_Type = type;
    list.SearchString = QStringLiteral("REY");
    list.Form_Load();
    QCOMPARE(list.windowTitle(), title);
    auto *grid = child<QTableView>(list, QStringLiteral("gridList"));
    const QStringList first = column(grid, 1);
    // REYES has both an admission and an out-patient visit with an X-ray request, so a single row
    // shows that the two kinds are not mixed.
    QCOMPARE(first.size(), 1);
    // Nothing found: the earlier rows stay to be picked.
    child<QLineEdit>(list, QStringLiteral("txtTextSearch"))->setText(QStringLiteral("NOBODY"));
    // The slot is called directly, as setting the text alone is not taken to start a search. The
    // row picked afterwards comes from the earlier search, not from the text now in the box.
    list.tlbbtnSearch_Click();
    QCOMPARE(column(grid, 1), first);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    list.cmdSelect_Click();
    QCOMPARE(list.Idnumber, first.first());
}

// A long list shows its first batch at once; the rest comes as the list is scrolled, in the
// order of the whole list.
void TestPrevPatients::longListComesInBatches()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    QStringList registrations;
    // Two full batches and a short one of five rows.
    for (int i = 0; i < 2 * PickList::BatchRows + 5; ++i) {
        // Padding to three digits makes text order equal number order: 002 sorts before 010, where
        // 2 would sort after 10. This holds for up to 1000 rows.
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
            { QStringLiteral("B-") + n, QStringLiteral("BATCH"), QStringLiteral("P") + n });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum) VALUES (?, ?)"),
            { QStringLiteral("OB-") + n, QStringLiteral("B-") + n });
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, HospNum, IdNum, RevenueID) "
                           "VALUES (?, ?, ?, ?)"),
            { QStringLiteral("RB-") + n, QStringLiteral("B-") + n, QStringLiteral("OB-") + n,
                QStringLiteral("XR") });
        // Collected in the order of insertion, which the padding makes the sorted order too, so it
        // serves as the expected list.
        registrations << QStringLiteral("OB-") + n;
    }
    frmListPrevPatients list;
    list.Patient_Type = QStringLiteral("O");
    list.SearchString = QStringLiteral("BATCH");
    list.Form_Load();
    RowsModel *model = RowsView::model(child<QTableView>(list, QStringLiteral("gridList")));
    QCOMPARE(model->rowCount(), PickList::BatchRows);
    QVERIFY(model->canFetchMore());
    // Asks the model for more directly, in place of scrolling. The loop ends only if the model
    // reports that nothing is left once the short batch is in.
    while (model->canFetchMore())
        model->fetchMore();
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->text(r, u"IdNum");
    // Compares the full sequence, so a row lost, repeated or moved where two batches meet would
    // fail.
    QCOMPARE(shown, registrations);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TestPrevPatients)
#include "tst_prevpatients.moc"
