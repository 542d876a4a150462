/*
 * Checks the database's search and list procedures against plain queries over the same rows, and
 * checks how the engines plan the statements behind them. The helpers in the unnamed namespace
 * fill a database with patients of awkward names, run the plain queries and turn rows into
 * strings, so one comparison covers content and order. One database, filled by initTestCase, is
 * shared by tests that only read it; tests that add rows open their own, and the billed-patient
 * test keeps its own across data rows. Lists are also read in batches, which joined must equal the
 * whole list.
 */
#include "HospitalDb.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "TestDb.h"
#include "procs/LookupQueries.h"
#include "schema/SchemaSteps.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Patients whose names test the name searches: case, apostrophes and back-quotes, a "%" and
// an "_" in the name itself, empty and missing names, names past ASCII.
void addSearchPatients(const SqlConnection &c)
{
    // A null pointer in `last` or `first` is stored as SQL NULL and "" as an empty string, so H009
    // and H010 differ in the table although both read as "no last name".
    struct Patient
    {
        const char *hospNum;
        const char *last;
        const char *first;
    };
    // Counts further down rest on these sixteen rows: seven last names start with SMITH in any
    // case (H001, H002, H003, H012, H0013, H014, H015), an eighth with S (H008), and one patient
    // has no X-ray request (H006). Adding or renaming a patient changes the expected 16, 15, 33
    // and 17 of the batch tests. SMITH1 is a hospital number that looks like a name, so a search
    // for it must go by the number.
    const Patient patients[] = {
        { "H001", "SMITH", "JOHN" },
        { "H002", "Smith", "Jane" },
        { "H003", "smithers", "wayland" },
        { "H004", "O'BRIEN", "PAT" },
        { "H005", "O`BRIEN", "SEAN" },
        { "H006", "DELA CRUZ", "JUAN" },
        { "H007", "100% PURE", "ANA" },
        { "H008", "S_ITH", "BEN" },
        { "H009", "", "NONAME" },
        { "H010", nullptr, nullptr },
        { "h011", "ÉLAN", "éMILE" },
        { "H012", "SMITH", "" },
        { "SMITH1", "ZED", "ZOE" },
        { "H0013", "Smith", "J" },
        { "H014", "SMITH,JR", "ALAN" },
        { "H015", "SMITH", "jo" },
    };
    for (const Patient &p : patients) {
        // The names are bound as QVariant so that a missing one becomes NULL; QString::fromUtf8 on
        // a null pointer would give a string and lose the choice between the two.
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
            { QString::fromUtf8(p.hospNum), p.last ? QVariant(QString::fromUtf8(p.last)) : QVariant(),
                p.first ? QVariant(QString::fromUtf8(p.first)) : QVariant() });
        // Every patient is in and out, with requests in X-ray; H006 also in CT only.
        const QString number = QString::fromUtf8(p.hospNum);
        // Admissions get ids such as IP-H001 and outpatient visits ids such as op-H001, in
        // different case, so searches by registration number meet both capitals and small letters.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum) VALUES (?, ?)"),
            { QStringLiteral("IP-") + number, number });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum) VALUES (?, ?)"),
            { QStringLiteral("op-") + number, number });
        // Each with a result and an X-ray file number.
        const QString revenueId
            = number == QLatin1String("H006") ? QStringLiteral("CT") : QStringLiteral("XR");
        // Two requests for each patient, one for the admission and one for the visit. The
        // request's RefNum is "C-" before the registration, for example C-IP-H004, which the
        // charge slip test looks up.
        for (const QString &id : { QStringLiteral("IP-") + number, QStringLiteral("op-") + number }) {
            c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, HospNum, IdNum, "
                                     "RevenueID, TransDate) VALUES (?, ?, ?, ?, '2024-03-05 10:00:00')"),
                { QStringLiteral("C-") + id, number, id, revenueId });
            // MAX(RequestNum) stands for the request inserted just above, which holds as long as
            // new requests take the highest number so far. The result repeats the request's
            // department, because the lists join results to requests on number and department
            // together.
            c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID) "
                                     "SELECT MAX(RequestNum), ? FROM RADIOLOGY.tbRadiologyRequests"),
                { revenueId });
        }
        // The file number is made from the hospital number, so H001 has X-H001; the plan test of
        // results by file number searches for exactly that.
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET XRayNum = ? WHERE HospNum = ?"),
            { QStringLiteral("X-") + number, number });
    }
}

// Turns each row into one string with its cells joined by "|", so two lists can be compared with a
// single QCOMPARE that also fails on a different order or number of columns. No column names are
// compared.
QStringList lines(const Rows &rows)
{
    QStringList out;
    for (int i = 0; i < rows.count(); ++i) {
        QStringList cells;
        // NULL is written as "<null>" so that it does not compare equal to an empty string: names
        // of H010 give "H010|<null>|<null>", while H009 gives "H009||NONAME".
        for (int col = 0; col < rows.columns().size(); ++col)
            cells.append(rows.value(i, col).isNull() ? QStringLiteral("<null>") : rows.text(i, col));
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

// The searches as they were written before they were split into keyed branches: one condition
// ORed over every row. The procedures must answer exactly what these find.
Rows masterByFullScan(const SqlConnection &c, const QString &text)
{
    // Blanks around the search are dropped first, so " smith " searches as "smith" and "   "
    // becomes the empty search, whose pattern "%" matches everyone.
    const QString search = text.trimmed();
    // The hospital number is compared as typed, the name in capitals on both sides. COALESCE makes
    // a patient without names read as ", ", so H010 still matches an empty search instead of
    // dropping out through NULL. HospNum closes the ORDER BY, so patients of the same name have a
    // fixed order and the comparison cannot vary between runs.
    return c.query(
        QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA.tbMaster "
                       "WHERE HospNum = ? OR UPPER(COALESCE(LastName, '') || ', ' || "
                       "COALESCE(FirstName, '')) LIKE ? ORDER BY LastName, FirstName, HospNum LIMIT 500"),
        { search, SqlText::likeLiteral(search.toUpper()) + QLatin1Char('%') });
}

// Assembles the query from two choices: `inPatient` picks the registration table and `exact` picks
// equality or a match by prefix. Unlike masterByFullScan it applies no UPPER to the name, so case
// is left to the LIKE itself.
Rows previousByFullScan(
    const SqlConnection &c, const QString &revenueId, bool inPatient, bool exact, const QString &text)
{
    const QString search = text.trimmed();
    // Both tables are brought to the same four column names, with an empty room for outpatients,
    // so the outer query can be the same for either of them.
    const QString registrations = inPatient
        ? QStringLiteral(
            "SELECT IDNum, HospNum, RoomID, AttendingDR1 AS DoctorID FROM PATIENT_DATA.tbPatient")
        : QStringLiteral(
            "SELECT IDNum, HospNum, '' AS RoomID, DoctorID1 AS DoctorID FROM PATIENT_DATA.tbOutPatient");
    // The exact form looks at the two numbers only; the prefix form adds the name, which is why it
    // needs one more bound value.
    const QString match = exact
        ? QStringLiteral("(p.HospNum = ? OR p.IDNum = ?)")
        : QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR "
                         "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') LIKE ?)");
    const QString prefix = SqlText::likeLiteral(search) + QLatin1Char('%');
    // The values must follow the order of the question marks in the finished text: the department
    // stands in the EXISTS, ahead of %2, so it comes first, followed by two copies of the search
    // or three of the prefix.
    const QVariantList binds = exact ? QVariantList { revenueId, search, search }
                                     : QVariantList { revenueId, prefix, prefix, prefix };
    // EXISTS keeps a registration to one row however many requests it has in the department; a
    // join would repeat it. Both placeholders are filled by one arg() call, and the search text
    // reaches the server as a bound value, so a "%" typed by the user is never taken for a
    // placeholder.
    return c.query(QStringLiteral("SELECT p.HospNum, p.IDNum AS IdNum FROM (%1) p "
                                  "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
                                  "WHERE EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRequests r "
                                  "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?) AND %2 "
                                  "ORDER BY m.LastName, m.FirstName, p.HospNum, p.IDNum LIMIT 500")
                       .arg(registrations, match),
        binds);
}

// The registration, request, result and file-number lists as they were written before they read
// the names in list order: one name condition over every row.
Rows listsByFullScan(const SqlConnection &c, const QString &list, const QString &text)
{
    // `list` is one of the strings in Lists; a value that matches none of the three conditions
    // below gets the file-number query. Each branch selects its two compared columns under the
    // names its procedure uses, since the caller looks them up by those names.
    const QString search = text.trimmed();
    const QString name
        = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') LIKE ?");
    const QString pattern = SqlText::likeLiteral(search) + QLatin1Char('%');
    if (list == QLatin1String("registrations"))
        return c.query(
            QStringLiteral("SELECT p.IDNum AS IdNum, m.HospNum FROM PATIENT_DATA.tbOutPatient p JOIN "
                           "PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum WHERE %1 "
                           "ORDER BY m.LastName, m.FirstName, m.HospNum, p.IDNum LIMIT 500")
                .arg(name),
            { pattern });
    // The only list here that also accepts a hospital number. The inner query finds the highest
    // X-ray request of each matching patient, and the outer one drops patients for whom that is
    // NULL, such as H006 with requests in CT only. The nesting lets the outer WHERE use the
    // computed RequestNum by name.
    if (list == QLatin1String("requests"))
        return c.query(
            QStringLiteral("SELECT HospNum, RequestNum FROM (SELECT m.HospNum, m.LastName, m.FirstName, "
                           "(SELECT MAX(r.RequestNum) FROM RADIOLOGY.tbRadiologyRequests r WHERE "
                           "r.HospNum = m.HospNum AND r.RevenueID = 'XR') AS RequestNum FROM "
                           "PATIENT_DATA.tbMaster m WHERE m.HospNum = ? OR %1) found WHERE RequestNum "
                           "IS NOT NULL ORDER BY LastName, FirstName, HospNum LIMIT 500")
                .arg(name),
            { search, pattern });
    // A result is tied to its request by number and department together. Within a patient the
    // latest date comes first, and RequestNum decides between requests of one moment.
    if (list == QLatin1String("results"))
        return c.query(
            QStringLiteral("SELECT q.RequestNum, m.HospNum FROM RADIOLOGY.tbRadiologyResults s JOIN "
                           "RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = s.RequestNum AND "
                           "q.RevenueID = s.RevenueID JOIN PATIENT_DATA.tbMaster m ON m.HospNum = "
                           "q.HospNum WHERE s.RevenueID = 'XR' AND %1 ORDER BY m.LastName, m.FirstName, "
                           "m.HospNum, q.TransDate DESC, q.RequestNum DESC LIMIT 500")
                .arg(name),
            { pattern });
    // Reached for "file numbers". Patients whose file number is NULL or empty are left out, which
    // COALESCE settles in one comparison.
    return c.query(QStringLiteral("SELECT m.XRayNum AS FileNum, m.HospNum FROM PATIENT_DATA.tbMaster m WHERE "
                                  "COALESCE(m.XRayNum, '') <> '' AND %1 ORDER BY m.LastName, m.FirstName, "
                                  "m.HospNum LIMIT 500")
                       .arg(name),
        { pattern });
}

// The request search by last name as it was written before it read the index of names: the
// pattern over every request of the department.
Rows requestSearchByFullScan(const SqlConnection &c, const QString &text, bool cancellable)
{
    // Backslashes must be doubled before "%" and "_" are escaped. "100%" becomes "100\%" and
    // matches a real percent sign; with the steps the other way round the added backslash would
    // itself be doubled, and "100\\%" would mean a backslash followed by anything.
    QString pattern = text.trimmed().toUpper();
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // The two status filters differ in more than one value. A cancellable request has no status or
    // an X; the ordinary search takes whatever is not C. So the request IP-H015, with status R, is
    // found by the ordinary search but not by the cancel search, and op-H015, with status C, by
    // neither. A NULL status counts as empty in both.
    return c.query(
        QStringLiteral("SELECT RequestNum AS Requestnum, Status FROM RADIOLOGY.tbRadiologyRequests q "
                       "WHERE q.RevenueID = 'XR' AND UPPER(COALESCE(q.LastName, '')) LIKE ? ESCAPE "
                       "'\\' AND %1 ORDER BY UPPER(COALESCE(q.LastName, '')), q.RequestNum DESC LIMIT 1000")
            .arg(cancellable ? QStringLiteral("COALESCE(TRIM(q.Status), '') IN ('', 'X')")
                             : QStringLiteral("COALESCE(TRIM(q.Status), '') <> 'C'")),
        { pattern + QLatin1Char('%') });
}

// The list procedure of `listsByFullScan`'s list, with its search arguments.
std::pair<QString, QStringList> listProcedure(const QString &list, const QString &search)
{
    // Callers append a batch's size and offset to these arguments, so each list must be filled up
    // to the place where the batch belongs. That is why the requests entry carries three more
    // values after the search, while the others end with it.
    if (list == QLatin1String("registrations"))
        return { QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"),
            { QStringLiteral("0"), QStringLiteral("0"), search } };
    if (list == QLatin1String("requests"))
        return { QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
            { QStringLiteral("XR"), search, QString(), QStringLiteral("0"), QString() } };
    if (list == QLatin1String("results"))
        return { QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            { QStringLiteral("1"), QStringLiteral("XR"), search } };
    return { QStringLiteral("RADIOLOGY..spGlobal_FileNumList"),
        { QStringLiteral("XR"), QStringLiteral("0"), search } };
}

// The first three strings are compared literally in listsByFullScan and listProcedure; "file
// numbers" is matched by neither and falls through to the last return of both. A new entry needs
// its own branch in each function, or it would silently test the file numbers again.
const QStringList Lists { QStringLiteral("registrations"), QStringLiteral("requests"),
    QStringLiteral("results"), QStringLiteral("file numbers") };

// Compares rows by two named columns, so a procedure may return more columns, or the same ones in
// another place, and still be held to the plain query's rows and order.
QStringList column(const Rows &rows, const QString &name, const QString &other)
{
    // Separate from lines(): there is no mark for NULL here, so this suits columns where the
    // difference between NULL and empty is not under test.
    QStringList out;
    for (int i = 0; i < rows.count(); ++i)
        out.append(rows.text(i, name) + QLatin1Char('|') + rows.text(i, other));
    return out;
}

// A list read `size` rows at a time by `read` (given the batch's size and offset), up to a
// batch past its `rows`.
QStringList readInBatches(
    int size, qsizetype rows, const std::function<QStringList(const QStringList &)> &read)
{
    QStringList out;
    // The loop runs one step beyond the last row, so a list that goes on after its end is noticed.
    // With 16 rows and size 4 the offsets are 0, 4, 8, 12 and 16, and the batch at 16 must be
    // empty. With 5 rows and size 2 they are 0, 2, 4 and 6. For an empty list there is one read,
    // at offset 0.
    for (int offset = 0; offset < rows + size; offset += size)
        out += read({ QString::number(size), QString::number(offset) });
    return out;
}

// Cash assessments of the search patients, named "LAST, FIRST" as the assessment writes them:
// each patient has two lines of one assessment in X-ray and one in the second X-ray department
// (the same kind); a CT one, a charged one and one without a number are never listed.
void addCashAssessments(const SqlConnection &c)
{
    // XR and X2 share kind 1 and CT has kind 2, so a list asked for by kind must merge two
    // departments and leave out the third.
    for (const auto &[department, kind] : { std::pair { "XR", "1" }, { "X2", "1" }, { "CT", "2" } })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Gtype) VALUES (?, ?)"),
            { QLatin1String(department), QLatin1String(kind) });
    const Rows patients
        = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName FROM PATIENT_DATA.tbMaster"));
    for (int i = 0; i < patients.count(); ++i) {
        const QString hospNum = patients.text(i, 0);
        // A missing last name makes the whole assessment name NULL. Such a name matches no LIKE
        // pattern, not even "%", so H010's assessments stay out of the list for an empty search
        // too. An empty first name still leaves the comma: H012 is "SMITH, ".
        const QVariant name = patients.value(i, 1).isNull()
            ? QVariant()
            : QVariant(patients.text(i, 1) + QStringLiteral(", ") + patients.text(i, 2));
        // Inserts one line of an assessment for the current patient; lines with the same number,
        // name and patient come out as one row of the list.
        const auto assess
            = [&](const QString &orNumber, const char *department, const char *day, const QVariant &charged) {
                  c.execute(QStringLiteral(
                                "INSERT INTO BILLING.tbCashAssessment (HospNum, Name, TransDate, RevenueID, "
                                "ItemID, ORNumber, ChargedDate) VALUES (?, ?, ?, ?, 'X1', ?, ?)"),
                      { hospNum, name, QLatin1String(day), QLatin1String(department), orNumber, charged });
              };
        // The later day goes in first on purpose of the check on dates: the list must show
        // 2024-03-05 for this number, the lowest date of the two lines and not that of the line
        // stored first.
        assess(QStringLiteral("OR-") + hospNum, "XR", "2024-03-06", {});
        assess(QStringLiteral("OR-") + hospNum, "XR", "2024-03-05", {});
        // Of the six lines only those numbered OR- and OS- can be listed, which makes two rows for
        // a patient with a name. The next three each break one condition: the kind, the charged
        // date and the number. With fifteen named patients the empty search therefore gives 30
        // rows.
        assess(QStringLiteral("OS-") + hospNum, "X2", "2024-03-07", {});
        assess(QStringLiteral("OT-") + hospNum, "CT", "2024-03-07", {});
        assess(QStringLiteral("OU-") + hospNum, "XR", "2024-03-07", QStringLiteral("2024-03-08"));
        assess(QString(), "XR", "2024-03-07", {});
    }
}

// The cash list as it was written before it read the index of uncharged lines in list order.
Rows cashListByFullScan(const SqlConnection &c, const QString &text)
{
    // The search text is used as given, neither trimmed nor put in capitals, unlike in the other
    // plain queries. Grouping by number, name and patient folds an assessment's lines into one
    // row, and the same three columns in the ORDER BY leave no ties.
    return c.query(
        QStringLiteral(
            "SELECT a.ORNumber AS AssessNum, a.Name AS PatientName, a.HospNum, MIN(a.TransDate) AS TransDate "
            "FROM BILLING.tbCashAssessment a JOIN RADIOLOGY.tbRadiologyRevenues r ON r.RevenueID = "
            "a.RevenueID "
            "WHERE r.Gtype = '1' AND a.ChargedDate IS NULL AND COALESCE(a.ORNumber, '') <> '' AND a.Name "
            "LIKE ? "
            "GROUP BY a.ORNumber, a.Name, a.HospNum ORDER BY a.Name, a.ORNumber, a.HospNum"),
        { SqlText::likeLiteral(text) + QLatin1Char('%') });
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase before the rest,
// and calls a slot once for each row that the slot of the same name ending in _data adds. A new
// test is only run if it is declared under `private slots`.
class TestSearches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAndNumbersFindWhatTheFullConditionFinds_data();
    void namesAndNumbersFindWhatTheFullConditionFinds();
    void everyoneComesInBatches();
    void waitingAndDayListsComeInBatches_data();
    void waitingAndDayListsComeInBatches();
    void aPatientsManyResultsComeNewestFirst_data();
    void aPatientsManyResultsComeNewestFirst();
    void cashListFindsWhatTheFullConditionFinds_data();
    void cashListFindsWhatTheFullConditionFinds();
    void waitingSlipsAreThoseStillWaitingAndTheWeeksPrinted();
    void namesFirstFindsWhatTheWalkFinds();
    void nameSearchesArePlannedForEachName_data();
    void nameSearchesArePlannedForEachName();
    void onePlanForEveryValueIsKeptAndFits_data();
    void onePlanForEveryValueIsKeptAndFits();
    void billedPatientsFindWhatTheFullConditionFinds_data();
    void billedPatientsFindWhatTheFullConditionFinds();
    void badBatchIsRefused();
    void chargeSlipAnswersForTheNumberAsked();
    void lookupsUseTheirIndexes_data();
    void lookupsUseTheirIndexes();
    void lookupIndexesStepRunsOverItsOwnIndexes();
    void everyVerifierRefusalHashes_data();
    void everyVerifierRefusalHashes();

private:
    // Filled by initTestCase and afterwards only searched, so the tests that use it do not depend
    // on their order. A test that needs to insert or update rows has to open its own TestDb, or
    // the fixed counts elsewhere would shift.
    std::unique_ptr<TestDb> m_db;
    // Stays null until the first data row of the billed-patient test fills it; later rows reuse it
    // rather than insert its 520 extra visits again.
    std::unique_ptr<TestDb> m_billed;
};

// Prepares the shared database. If an assertion or an exception fails here, Qt Test does not go on
// to the other slots, so they may rely on m_db being set.
void TestSearches::initTestCase()
{
    m_db = std::make_unique<TestDb>(TestDb::Empty);
    const SqlConnection c = m_db->open();
    addSearchPatients(c);
    // The requests carry their patient's name, as request entry writes it; one is cancelled and
    // one has its result.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET LastName = (SELECT m.LastName FROM "
                       "PATIENT_DATA.tbMaster m WHERE m.HospNum = RADIOLOGY.tbRadiologyRequests.HospNum)"));
    // One request of H015 is cancelled and the other given a result, so the two request searches
    // must give different answers for the same name: S finds 15 requests to read and 14 to cancel.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET Status = 'C' WHERE IdNum = 'op-H015'"));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET Status = 'R' WHERE IdNum = 'IP-H015'"));
}

void TestSearches::namesAndNumbersFindWhatTheFullConditionFinds_data()
{
    QTest::addColumn<QString>("search");
    // Each text tries one edge. "S_ITH", "S%" and "%MITH" must be taken literally, so "S_ITH"
    // finds H008 and not the SMITHs. "SMITH,J" finds H014, whose last name contains the comma,
    // while "SMITH, J" needs the blank that separates last and first name. "SMITH1" is a hospital
    // number, "~" sorts after the letters, and "   " trims to nothing. The raw text also serves as
    // the row's name in the test report.
    for (const char *search : { "SMITH", "smith", "Smi", "SMITH, J", "smith,", "O'B", "O`BRIEN", "100%",
             "%MITH", "S_ITH", "S%", "", "   ", " smith ", "H00", "h00", "H001", "SMITH1", "IP-H00", "op-h0",
             "Él", "él", "DELA CRUZ, JUAN", ", ", "\\", "ZZZ", "~", "SMITH,", "SMITH,J", "SMITH, JO",
             "smith, j", "Smith, Jane", "O'BRIEN, P" })
        QTest::newRow(search) << QString::fromUtf8(search);
}

void TestSearches::namesAndNumbersFindWhatTheFullConditionFinds()
{
    QFETCH(QString, search);
    // A connection per data row, all to the same filled database.
    const SqlConnection c = m_db->open();
    // Whole rows are compared here, so the procedure must return the same four columns in the same
    // order, with NULL where the plain query has NULL.
    QCOMPARE(lines(c.callProc(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { search })),
        lines(masterByFullScan(c, search)));
    // Four runs: admissions or visits, exact or by prefix. The procedure takes these as "I" or "O"
    // and "2" or "1", and the flags for the plain query must be kept in step with them.
    for (const bool inPatient : { true, false }) {
        for (const bool exact : { true, false }) {
            const Rows found = c.callProc(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
                { QStringLiteral("XR"), inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                    exact ? QStringLiteral("2") : QStringLiteral("1"), search });
            QCOMPARE(column(found, QStringLiteral("HospNum"), QStringLiteral("IdNum")),
                column(previousByFullScan(c, QStringLiteral("XR"), inPatient, exact, search),
                    QStringLiteral("HospNum"), QStringLiteral("IdNum")));
        }
    }
    // The same search through both request procedures, which differ in the statuses they accept.
    for (const bool cancellable : { false, true }) {
        const Rows found = c.callProc(cancellable ? QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel")
                                                  : QStringLiteral("RADIOLOGY..spRadio_SearchRequest"),
            { QStringLiteral("1"), QStringLiteral("XR"), search });
        QCOMPARE(column(found, QStringLiteral("Requestnum"), QStringLiteral("Status")),
            column(requestSearchByFullScan(c, search, cancellable), QStringLiteral("Requestnum"),
                QStringLiteral("Status")));
    }
    // The plain query's own column names tell which two columns of the procedure to compare, so
    // each list is checked without naming its columns again here.
    for (const QString &list : Lists) {
        const Rows expected = listsByFullScan(c, list, search);
        const auto [procedure, arguments] = listProcedure(list, search);
        QCOMPARE(column(c.callProc(procedure, arguments), expected.columns().at(0), expected.columns().at(1)),
            column(expected, expected.columns().at(0), expected.columns().at(1)));
    }
}

// An empty search lists everyone; in batches the rows are the same, in the same order.
void TestSearches::everyoneComesInBatches()
{
    const SqlConnection c = m_db->open();
    const QStringList all
        = lines(c.callProc(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { QString() }));
    // Everyone means also H009 and H010, who have an empty and a missing last name; a search that
    // lost them through NULL would give 15 or fewer. The fixed number also keeps the batch
    // comparison from passing on two empty lists.
    QCOMPARE(all.size(), 16);
    QCOMPARE(readInBatches(4, all.size(),
                 [&c](const QStringList &batch) {
                     return lines(c.callProc(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"),
                         QStringList { QString() } + batch));
                 }),
        all);

    // Empty strings for size and offset ask for the whole list, so the same call serves with and
    // without a batch.
    auto previous = [&c](const QString &size, const QString &offset) {
        return lines(c.callProc(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
            { QStringLiteral("XR"), QStringLiteral("O"), QStringLiteral("1"), QString(), size, offset }));
    };
    const QStringList registrations = previous({}, {});
    // Sixteen visits less that of H006, whose requests are in CT. The three batches of five below
    // cover these 15 rows exactly.
    QCOMPARE(registrations.size(), 15);
    QCOMPARE(previous(QStringLiteral("5"), QStringLiteral("0"))
            + previous(QStringLiteral("5"), QStringLiteral("5"))
            + previous(QStringLiteral("5"), QStringLiteral("10")),
        registrations);

    // The lists, by name and whole, and a patient's requests and results.
    for (const QString &list : Lists) {
        // Once by a name and once for everybody, as the two can be read in different ways by the
        // procedure.
        for (const QString &name : { QStringLiteral("SMITH"), QString() }) {
            const auto [procedure, arguments] = listProcedure(list, name);
            const QStringList whole = lines(c.callProc(procedure, arguments));
            // More than four rows make at least three batches of two, so there is a batch that
            // neither starts nor ends the list.
            QVERIFY(whole.size() > 4);
            QCOMPARE(readInBatches(2, whole.size(),
                         [&](const QStringList &batch) {
                             return lines(c.callProc(procedure, arguments + batch));
                         }),
                whole);
        }
    }
    for (const QString &procedure : { QStringLiteral("RADIOLOGY..spRadio_RequestFile"),
             QStringLiteral("RADIOLOGY..spRadio_ResultFile") }) {
        // The result folder takes one more argument than the request folder. It must be given,
        // even empty, or the batch appended after it would land one place too early.
        QStringList arguments { QStringLiteral("H001"), QStringLiteral("XR") };
        if (procedure.endsWith(QLatin1String("ResultFile")))
            arguments << QString();
        const QStringList whole = lines(c.callProc(procedure, arguments));
        // H001 has one request for the admission and one for the visit, each with a result, so
        // both folders hold two rows and batches of one split them in the middle.
        QCOMPARE(whole.size(), 2);
        QCOMPARE(
            lines(c.callProc(procedure, arguments + QStringList { QStringLiteral("1"), QStringLiteral("0") }))
                + lines(c.callProc(
                    procedure, arguments + QStringList { QStringLiteral("1"), QStringLiteral("1") })),
            whole);
    }

    // The request searches by name, as the pick list reads them.
    for (const QString &procedure : { QStringLiteral("RADIOLOGY..spRadio_SearchRequest"),
             QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel") }) {
        // Names starting with S belong to eight patients with two requests each. Of these 16 the
        // cancelled one is missing from the first search, leaving 15, and the one with a result is
        // missing from the second as well, leaving 14.
        const QStringList criteria { QStringLiteral("1"), QStringLiteral("XR"), QStringLiteral("S") };
        const QStringList whole = lines(c.callProc(procedure, criteria));
        QVERIFY(whole.size() > 4);
        QCOMPARE(
            readInBatches(2, whole.size(),
                [&](const QStringList &batch) { return lines(c.callProc(procedure, criteria + batch)); }),
            whole);
    }

    // A name search in batches: each keyed branch keeps the rows up to the batch's end.
    for (const QString &procedure : { QStringLiteral("RADIOLOGY..spRadio_RequestMaster"),
             QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient") }) {
        // The two procedures take different criteria before the batch, three more for the previous
        // patients than the single name of the request master.
        const bool master = procedure.contains(QLatin1String("RequestMaster"));
        const auto search = [&](const QString &size, const QString &offset) {
            const QStringList criteria = master ? QStringList { QStringLiteral("smith") }
                                                : QStringList { QStringLiteral("XR"), QStringLiteral("I"),
                                                      QStringLiteral("1"), QStringLiteral("SMITH") };
            // The size and offset are passed in both uses; empty ones, as for `whole`, mean no
            // batch.
            return lines(c.callProc(procedure, criteria + QStringList { size, offset }));
        };
        // A branch cannot apply the offset by itself, because it does not know how many rows of
        // the others come before its own. For the batch of 2 at offset 4 it must offer up to 6
        // rows, since the first six of the merged list might all be its own.
        const QStringList whole = search({}, {});
        QVERIFY(whole.size() > 4);
        QCOMPARE(readInBatches(2, whole.size(),
                     [&](const QStringList &batch) { return search(batch.at(0), batch.at(1)); }),
            whole);
    }
}

void TestSearches::waitingAndDayListsComeInBatches_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("arguments");
    // Written out as fixed numbers, so that a wrong filter is caught even when the whole list and
    // its batches agree with each other.
    QTest::addColumn<int>("rows");
    const QString inbox = QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs");
    const QString status = QStringLiteral("RADIOLOGY..spRadio_RequestStatus");
    // Of the eight ward lines the test inserts, one is in CT and one has status D, which leaves
    // six waiting in X-ray.
    QTest::newRow("ward inbox") << inbox << QStringList { "0", "XR", "" } << 6;
    // H001, H002, H003 and H012: the lower-case search finds "Smith" and "smithers" as well as
    // "SMITH".
    QTest::newRow("ward inbox by name") << inbox << QStringList { "0", "XR", "smith" } << 4;
    // Kind 2 holds CT alone, with the admission and the visit of H006. The days are given as
    // month/day/year, while the table stores them as 2024-03-05.
    QTest::newRow("status, one department")
        << status << QStringList { "2", "03/05/2024", "03/05/2024", "" } << 2;
    // X-ray's kind holds a second department, whose requests come between X-ray's.
    QTest::newRow("status, two departments")
        << status << QStringList { "1", "03/05/2024", "03/06/2024", "" } << 33;
    // The 33 rows of the case above are the X-ray requests of 15 patients, two each, and three in
    // X2, including one at 08:00 on the last day, so the end day itself counts. Here seven
    // patients whose last names start with SMITH give 14, and the three X2 requests, entered under
    // SMITH, make 17.
    QTest::newRow("status by name") << status << QStringList { "1", "03/05/2024", "03/06/2024", "SMITH" }
                                    << 17;
}

// The inbox's waiting lines and the status list's requests of days: in batches the rows are the
// whole list's, in its order, also where lines share their date.
void TestSearches::waitingAndDayListsComeInBatches()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, arguments);
    QFETCH(int, rows);
    // Its own database for each data row, because ward lines and a second department are added,
    // which would disturb the counts of the shared one.
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addSearchPatients(c);
    // The status list is also searched by name, and the requests inserted by addSearchPatients
    // carry none until it is copied from the patient.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET LastName = (SELECT m.LastName FROM "
                       "PATIENT_DATA.tbMaster m WHERE m.HospNum = RADIOLOGY.tbRadiologyRequests.HospNum)"));
    // The status list is asked by kind, so the departments must be given theirs; XR and X2 share
    // kind 1.
    for (const auto &[department, kind] : { std::pair { "XR", "1" }, { "X2", "1" }, { "CT", "2" } })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Gtype) VALUES (?, ?)"),
            { QLatin1String(department), QLatin1String(kind) });
    // These fall before, at the same moment as and after X-ray's requests at 10:00, so the two
    // departments must be truly merged by date and cannot simply follow each other.
    for (const char *when : { "2024-03-05 09:00:00", "2024-03-05 10:00:00", "2024-03-06 08:00:00" })
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (HospNum, RevenueID, LastName, "
                                 "TransDate) VALUES ('H001', 'X2', 'SMITH', ?)"),
            { QLatin1String(when) });
    // A null `status` is stored as NULL, which counts as waiting just as P does.
    struct Line
    {
        const char *hospNum;
        const char *department;
        const char *date;
        const char *status;
    };
    // Waiting: no status or printed; one moment holds several lines.
    const Line wardLines[] = { { "H001", "XR", "2024-03-05 10:00:00", nullptr },
        { "H002", "XR", "2024-03-05 10:00:00", "P" }, { "H004", "XR", "2024-03-05 10:00:00", "D" },
        { "H012", "XR", "2024-03-05 10:00:00", nullptr }, { "H006", "CT", "2024-03-05 10:00:00", nullptr },
        { "H007", "XR", "2024-03-04 08:00:00", "P" }, { "H003", "XR", "2024-03-06 08:00:00", nullptr },
        { "H008", "XR", "2024-03-05 10:00:00", nullptr } };
    // Five of these lines fall on 2024-03-05 10:00 in X-ray, four of them waiting. They are more
    // than a batch of two holds, so a batch must end between lines that share their date, and the
    // order among them must be the same at each read.
    for (const Line &l : wardLines)
        c.execute(QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (HospNum, IdNum, RevenueID, "
                                 "RequestDate, Status, ItemID) VALUES (?, ?, ?, ?, ?, 'XR001')"),
            { QLatin1String(l.hospNum), QStringLiteral("IP-") + QLatin1String(l.hospNum),
                QLatin1String(l.department), QLatin1String(l.date),
                l.status ? QVariant(QLatin1String(l.status)) : QVariant() });

    // The list read without a batch is both what the count is checked on and what the joined
    // batches are compared with.
    const QStringList whole = lines(c.callProc(procedure, arguments));
    QCOMPARE(whole.size(), rows);
    QCOMPARE(readInBatches(2, whole.size(),
                 [&](const QStringList &batch) { return lines(c.callProc(procedure, arguments + batch)); }),
        whole);
}

// `key` is the search kind the result procedure takes: 1 for the name, 2 for the hospital number,
// 3 for the file number. `condition` is the same choice as SQL text, put into the expected query,
// so the two columns must be changed together.
void TestSearches::aPatientsManyResultsComeNewestFirst_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("condition");
    QTest::newRow("hospital number") << "2"
                                     << "B001"
                                     << "m.HospNum = 'B001'";
    // B001 and B002 both hold X-B, so one file number leads to the results of two patients, listed
    // one patient after the other.
    QTest::newRow("file number shared by two") << "3"
                                               << "X-B"
                                               << "m.XRayNum = 'X-B'";
    QTest::newRow("name") << "1"
                          << "busy"
                          << "UPPER(m.LastName) LIKE 'BUSY%'";
    // No search text means everybody; a condition that is true for each row says the same in the
    // expected query.
    QTest::newRow("everyone") << "1" << QString() << "1 = 1";
}

// A patient's results, more than a batch, read a batch at a time: the rows and their order are
// the whole list's, also where requests share their moment, lack a result or have no date.
void TestSearches::aPatientsManyResultsComeNewestFirst()
{
    QFETCH(QString, key);
    QFETCH(QString, search);
    QFETCH(QString, condition);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // The three share their last name and have their number as first name, so the order by name is
    // also B001, B002, B003. B003 alone has another file number.
    for (const char *patient : { "B001", "B002", "B003" })
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, XRayNum) "
                                 "VALUES (?, 'BUSY', ?, ?)"),
            { QLatin1String(patient), QLatin1String(patient),
                QLatin1String(patient) == QLatin1String("B003") ? QStringLiteral("X-C")
                                                                : QStringLiteral("X-B") });
    // Four entries share one moment and two share another, two are NULL and one is an empty
    // string. Engines differ in where a descending order puts NULL; the expected list comes from
    // the same engine, so the procedure has to put them in the same place.
    const QVariant dates[] = { QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("2024-03-05 10:00:00"),
        QStringLiteral("2024-03-07 08:00:00"), QVariant(), QStringLiteral("2024-03-05 10:00:00"),
        QStringLiteral("2024-03-01 09:00:00"), QStringLiteral(""), QStringLiteral("2024-03-07 08:00:00"),
        QVariant(), QStringLiteral("2024-03-09 11:00:00"), QStringLiteral("2024-03-05 10:00:00") };
    // Counts on through all three patients, from 1 to 33, so the gaps made below fall on other
    // dates for each of them.
    int n = 0;
    for (const char *patient : { "B001", "B002", "B003" }) {
        for (const QVariant &date : dates) {
            // Requests 9, 18 and 27 go to CT. `n` is raised here, inside the bound values, and the
            // test for a result below relies on the raised number.
            c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (HospNum, IdNum, RevenueID, "
                                     "TransDate) VALUES (?, ?, ?, ?)"),
                { QLatin1String(patient), QStringLiteral("IP-") + QLatin1String(patient),
                    ++n % 9 == 0 ? QStringLiteral("CT") : QStringLiteral("XR"), date });
            // Requests 4, 8 and so on up to 32 stay without a result. Together with the three in
            // CT that leaves 22 of the 33: 8 for B001 and 7 each for B002 and B003.
            if (n % 4 != 0)
                c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID) "
                                         "SELECT RequestNum, RevenueID FROM RADIOLOGY.tbRadiologyRequests "
                                         "WHERE RequestNum = (SELECT MAX(RequestNum) FROM "
                                         "RADIOLOGY.tbRadiologyRequests)"));
        }
    }
    const QStringList expected = lines(c.query(QStringLiteral(
        "SELECT q.RequestNum, m.HospNum FROM RADIOLOGY.tbRadiologyResults s JOIN "
        "RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = s.RequestNum AND q.RevenueID = "
        "s.RevenueID JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum WHERE s.RevenueID = "
        "'XR' AND %1 ORDER BY m.LastName, m.FirstName, m.HospNum, q.TransDate DESC, "
        "q.RequestNum DESC")
                                                   .arg(condition)));
    // The shortest case is the one by hospital number, with 8 rows, so each case is longer than
    // the largest batch tried below.
    QVERIFY(expected.size() > 6);
    // An empty list in place of a batch reads everything, so the same lambda gives the whole list
    // and its parts.
    const auto results = [&](const QStringList &batch) {
        const Rows found = c.callProc(QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { key, QStringLiteral("XR"), search } + batch);
        return column(found, QStringLiteral("RequestNum"), QStringLiteral("HospNum"));
    };
    QCOMPARE(results({}), expected);
    // With a size of 1 there is a batch boundary between any two rows, also between those of one
    // moment; 3 and 5 put several rows of one moment into a batch and cut others off.
    for (const int size : { 1, 3, 5 })
        QCOMPARE(readInBatches(size, expected.size(), results), expected);
}

void TestSearches::cashListFindsWhatTheFullConditionFinds_data()
{
    QTest::addColumn<QString>("search");
    // The wildcard signs are again meant literally, and names are tried in capitals and in small
    // letters, because the list merges those two groups.
    for (const char *search : { "", "SMITH", "smith", "Smi", "SMITH, J", "SMITH,", "S%", "S_ITH", "100%",
             "%MITH", "O'B", "É", "ZZZ", "~" })
        QTest::newRow(search) << QString::fromUtf8(search);
}

// The cash list by a name's start, whole and in batches, holds what the name's pattern finds
// over every assessment of the kind, in the same order: names in capitals and the others merged,
// an assessment's lines one row with its first date.
void TestSearches::cashListFindsWhatTheFullConditionFinds()
{
    QFETCH(QString, search);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addSearchPatients(c);
    addCashAssessments(c);
    // The first argument is the kind, not a department: kind 1 covers XR and X2, so a patient's
    // OR- and OS- assessments both appear.
    const QString list = QStringLiteral("RADIOLOGY..spRadio_CashList2");
    const QStringList whole = lines(c.callProc(list, { QStringLiteral("1"), search }));
    QCOMPARE(whole, lines(cashListByFullScan(c, search)));
    // For a search that finds nothing, such as "ZZZ", this still reads one batch at offset 0,
    // which must be empty.
    QCOMPARE(readInBatches(3, whole.size(),
                 [&](const QStringList &batch) {
                     return lines(c.callProc(list, QStringList { QStringLiteral("1"), search } + batch));
                 }),
        whole);
}

// The slips waiting for printing are the department's slips not printed, of any day, and those
// printed in the last seven days, oldest first; prepaid requests and other departments' slips
// are never listed.
void TestSearches::waitingSlipsAreThoseStillWaitingAndTheWeeksPrinted()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addSearchPatients(c);
    // The day is the database server's and not the test machine's, since the seven days are
    // counted there and the two clocks may be on different dates.
    const QDate today = c.serverNow().date();
    // `daysAgo` counts back from the server's day. Null in `printed` or `prepaid` is stored as
    // NULL, which has to count as not printed and not prepaid.
    struct Slip
    {
        const char *hospNum;
        const char *department;
        int daysAgo;
        const char *printed;
        const char *prepaid;
    };
    // Four slips must stay out, each for one reason: H002 and H008 were printed more than seven
    // days ago, H006 is prepaid and H007 is in CT. H001 stays in after 400 days because it was not
    // printed, and an N, as in H004, means the same as a missing mark.
    const Slip slips[] = { { "H001", "XR", 400, nullptr, nullptr }, { "H002", "XR", 400, "Y", nullptr },
        { "H003", "XR", 3, "Y", nullptr }, { "H004", "XR", 30, "N", "N" }, { "H006", "XR", 2, nullptr, "Y" },
        { "H007", "CT", 2, nullptr, nullptr }, { "H008", "XR", 8, "Y", nullptr },
        { "H012", "XR", 0, nullptr, nullptr }, { "H0013", "XR", 3, "Y", nullptr } };
    for (const Slip &s : slips)
        c.execute(
            QStringLiteral(
                "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (HospNum, IdNum, RevenueID, "
                "ItemID, RequestDate, Printed, Prepaid, RequestNum) VALUES (?, ?, ?, 'X1', ?, ?, ?, ?)"),
            { QLatin1String(s.hospNum), QStringLiteral("op-") + QLatin1String(s.hospNum),
                QLatin1String(s.department),
                today.addDays(-s.daysAgo).toString(Qt::ISODate) + QStringLiteral(" 09:00:00"),
                s.printed ? QVariant(QLatin1String(s.printed)) : QVariant(),
                s.prepaid ? QVariant(QLatin1String(s.prepaid)) : QVariant(), QString::number(s.daysAgo) });
    const Rows found = c.callProc(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"),
        { QStringLiteral("0"), QStringLiteral("XR"), QString() });
    // From the oldest to today's. H003 and H0013 share their moment and come in the order they
    // were inserted; by hospital number H0013 would come first.
    QCOMPARE(column(found, QStringLiteral("Hosp. No."), QStringLiteral("Printed")),
        QStringList({ "H001|", "H004|N", "H003|Y", "H0013|Y", "H012|" }));
}

// The inbox and the slip list searched by a name read the name's patients first or walk the
// department's lines, alone or against the name's patients: every way the same lines
// in the same order, whole or in batches, of the department asked for only.
void TestSearches::namesFirstFindsWhatTheWalkFinds()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addSearchPatients(c);
    // Sorted so that the position `i`, from which the departments and dates below are worked out,
    // belongs to the same patient at each run.
    const Rows patients
        = c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY HospNum"));
    for (int i = 0; i < patients.count(); ++i) {
        const QString number = patients.text(i, 0);
        // Every fourth patient goes to CT, four of the sixteen, so a route that starts from the
        // patients must still check the department.
        const QString department = i % 4 == 3 ? QStringLiteral("CT") : QStringLiteral("XR");
        // The empty text is stored as NULL. Each patient thus has three lines at one moment, two
        // of them waiting and the one with D not.
        for (const char *status : { "", "P", "D" }) {
            // The day runs from 10 to 18 and so has two digits. It does not grow with the patient:
            // i = 1 gives the 17th and i = 2 the 15th, so a list left in the order of its patients
            // would fail the comparison.
            c.execute(
                QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (HospNum, IdNum, RevenueID, "
                               "RequestDate, Status, ItemID) VALUES (?, ?, ?, ?, ?, 'XR001')"),
                { number, QStringLiteral("IP-") + number, department,
                    QStringLiteral("2024-03-%1 10:00:00").arg(10 + (i * 7) % 9),
                    *status ? QVariant(QLatin1String(status)) : QVariant() });
        }
        // Slips of one moment, prepaid ones (never listed) and printed ones.
        for (int slip = 0; slip < 3; ++slip)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (HospNum, IdNum, "
                                     "RevenueID, ItemID, RequestDate, Printed, Prepaid, RequestNum) "
                                     "VALUES (?, ?, ?, 'X1', ?, ?, ?, ?)"),
                { number, QStringLiteral("op-") + number, department,
                    QStringLiteral("2024-03-%1 09:00:00").arg(10 + (i * 5 + slip) % 7),
                    slip == 1 ? QVariant(QStringLiteral("Y")) : QVariant(),
                    slip == 2 && i % 3 == 0 ? QVariant(QStringLiteral("Y")) : QVariant(),
                    QString::number(i * 10 + slip) });
    }
    // Includes a text with a first name alone, ", JOHN", the empty text and a lone backslash,
    // besides names in other case and wildcard signs meant literally.
    for (const char *search : { "SMITH", "smith", "Smi", "SMITH, J", "SMITH,", "S_ITH", "S%", "100%", "O'B",
             "É", ", JOHN", "ZZZ", "", "\\" }) {
        const QString text = QString::fromUtf8(search);
        for (const QString &department : { QStringLiteral("XR"), QStringLiteral("CT") }) {
            using HospitalDb::Procs::NameRoute;
            // Calls the query builder directly rather than the procedure, because a route can be
            // named only there. The rows are reduced to patient and request for the comparison.
            const auto inbox = [&](NameRoute route, const std::optional<HospitalDb::Procs::Batch> &batch) {
                const HospitalDb::Procs::Query q = HospitalDb::Procs::wardInboxQuery(
                    c.engine(), department, QString(), text, batch, route);
                return column(
                    c.query(q.sql, q.binds), QStringLiteral("HospNum"), QStringLiteral("RequestNum"));
            };
            // The slip list by name, with the route given in the same way; the columns bear the
            // list's headings, hence their blanks.
            const auto slips = [&](NameRoute route, const std::optional<HospitalDb::Procs::Batch> &batch) {
                const HospitalDb::Procs::Query q = HospitalDb::Procs::requestSlipsQuery(
                    c.engine(), QStringLiteral("1"), department, text, QString(), batch, route);
                return column(
                    c.query(q.sql, q.binds), QStringLiteral("Hosp. No."), QStringLiteral("Request Num"));
            };
            // Each list as its filter states it: the start of the name, over every line.
            const QString last = text.section(QLatin1Char(','), 0, 0).trimmed();
            // The part after the first comma: "SMITH, J" gives the last name SMITH and the first
            // name J, and ", JOHN" gives an empty last name, whose pattern "%" then matches any
            // last name that is not NULL.
            const QString first = text.section(QLatin1Char(','), 1, 1).trimmed();
            const auto like = [](const QString &start) {
                return SqlText::likeLiteral(start.toUpper()) + QLatin1Char('%');
            };
            // The search text is bound a second time just to tell whether there is one. With none,
            // the lines of patients without a name are listed too; with one, a NULL last name
            // fails the LIKE. The five values must keep the order of the question marks.
            const QStringList plainInbox = column(
                c.query(
                    QStringLiteral("SELECT n.HospNum, n.RequestNum FROM STATION.tbNurseCommunicationFile n "
                                   "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = n.HospNum WHERE "
                                   "n.RevenueID = ? AND (n.Status IS NULL OR n.Status = 'P') AND (? = '' OR "
                                   "(UPPER(m.LastName) LIKE ? AND (? = '' OR UPPER(m.FirstName) LIKE ?))) "
                                   "ORDER BY n.RequestDate, n.RequestNum"),
                    { department, text.trimmed(), like(last), first, like(first) }),
                QStringLiteral("HospNum"), QStringLiteral("RequestNum"));
            // Here the whole text is matched against the last name, without a split at the comma.
            // "SMITH," therefore finds H014, whose last name is "SMITH,JR", and "SMITH, J" finds
            // nobody.
            const QStringList plainSlips = column(
                c.query(QStringLiteral(
                            "SELECT o.HospNum, o.RequestNum FROM PATIENT_DATA.tbOPDCommunicationFile o "
                            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum WHERE "
                            "o.RevenueID = ? AND COALESCE(o.Prepaid, '') <> 'Y' AND "
                            "UPPER(COALESCE(m.LastName, '')) LIKE UPPER(?) ESCAPE '\\' "
                            "ORDER BY o.RequestDate, o.CommID"),
                    { department, SqlText::likeLiteral(text) + QLatin1Char('%') }),
                QStringLiteral("HospNum"), QStringLiteral("RequestNum"));
            // The walk is held to the plain queries first, so it can serve as the measure for the
            // other routes below.
            QCOMPARE(inbox(NameRoute::Walk, std::nullopt), plainInbox);
            QCOMPARE(slips(NameRoute::Walk, std::nullopt), plainSlips);
            // Pairs each list with the routes to compare. The inbox names the walk as well, so
            // that its batches are joined and checked too.
            const std::pair<
                std::function<QStringList(NameRoute, const std::optional<HospitalDb::Procs::Batch> &)>,
                QList<NameRoute>>
                lists[] = { { inbox, { NameRoute::Walk, NameRoute::PatientsFirst, NameRoute::PatientSet } },
                    { slips, { NameRoute::PatientsFirst, NameRoute::PatientSet } } };
            for (const auto &[list, routes] : lists) {
                // Read whole and by the walk, once for each list, and used for all its routes.
                const QStringList walked = list(NameRoute::Walk, std::nullopt);
                for (const NameRoute route : routes) {
                    QCOMPARE(list(route, std::nullopt), walked);
                    QStringList batches;
                    // Goes on while the offset is not past the length: 8 rows are read at 0, 4 and
                    // 8, the last of which must be empty, and 5 rows at 0 and 4.
                    for (int offset = 0; offset <= walked.size(); offset += 4)
                        batches += list(route, HospitalDb::Procs::Batch { 4, offset });
                    QCOMPARE(batches, walked);
                }
            }
            // The procedure, whichever way it chooses.
            QCOMPARE(column(c.callProc(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"),
                                { QStringLiteral("1"), department, text }),
                         QStringLiteral("Hosp. No."), QStringLiteral("Request Num")),
                slips(NameRoute::Walk, std::nullopt));
        }
    }
}

// The billed-patient search as it was written before it read the names in list order: each of
// its three conditions over every billed registration, the rows of each after those before.
QStringList billedByFullScan(const SqlConnection &c, const QString &text)
{
    // Put in capitals once for the three conditions. The hospital number is compared as stored, so
    // "h001" finds H001; the registration number is stored in mixed case and is therefore raised
    // in the query as well.
    const QString search = text.trimmed().toUpper();
    QStringList found;
    // An empty search finds nobody here, whereas in the other lists it stands for everyone.
    if (search.isEmpty())
        return found;
    // The order matters: patients found by hospital number come first, then those by registration
    // number, then those by name, and the order by name holds only within a condition.
    const QStringList conditions { QStringLiteral("m.HospNum = ?"), QStringLiteral("UPPER(p.IDNum) = ?"),
        QStringLiteral("UPPER(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')) LIKE ?") };
    for (const QString &condition : conditions) {
        const Rows rows = c.query(
            QStringLiteral(
                "SELECT m.HospNum, p.IDNum FROM PATIENT_DATA.tbMaster m JOIN (SELECT HospNum, IDNum, "
                "BillingDate FROM PATIENT_DATA.tbPatient UNION ALL SELECT HospNum, IDNum, BillingDate "
                "FROM PATIENT_DATA.tbOutPatient) p ON p.HospNum = m.HospNum WHERE %1 AND "
                "COALESCE(p.BillingDate, '') <> '' ORDER BY m.LastName, m.FirstName, p.IDNum LIMIT 500")
                .arg(condition),
            { condition.contains(QLatin1String("LIKE")) ? SqlText::likeLiteral(search) + QLatin1Char('%')
                                                        : search });
        // A registration that an earlier condition has found is not listed again. The part after
        // the bar is its number: "H001|IP-H001" gives IP-H001.
        for (const QString &row : column(rows, QStringLiteral("HospNum"), QStringLiteral("IDNum"))) {
            const QString idNum = row.section(QLatin1Char('|'), 1);
            const bool listed = std::any_of(found.cbegin(), found.cend(),
                [&idNum](const QString &f) { return f.section(QLatin1Char('|'), 1) == idNum; });
            // Each query is limited to 500 rows by itself; this keeps the three together to 500,
            // dropping rows of the later conditions first.
            if (!listed && found.size() < 500)
                found.append(row);
        }
    }
    return found;
}

void TestSearches::nameSearchesArePlannedForEachName_data()
{
    // `previousPatients` picks the query builder: true for the earlier patients of a department,
    // false for the request slips read by the walk.
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("previousPatients");
    QTest::newRow("request slips by the walk, a common name's pattern") << QStringLiteral("SMI_H") << false;
    QTest::newRow("request slips by the walk, a pattern nobody's name fits")
        << QStringLiteral("ZZ_Z") << false;
    QTest::newRow("previous patients, a pattern with no start") << QStringLiteral("%MITH") << true;
}

// A search whose best plan depends on the name is kept prepared and still planned for the name at
// every run, past the fifth, after which the server would otherwise settle on one plan for any
// name (as it does with the same statement left to its judgement).
void TestSearches::nameSearchesArePlannedForEachName()
{
    QFETCH(QString, search);
    QFETCH(bool, previousPatients);
    // The test reads PostgreSQL's own view of prepared statements, so it has nothing to ask on
    // another engine.
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("Only the server keeps one plan for every value of a statement.");
    TestDb db(TestDb::Empty);
    const SqlConnection setup = db.open();
    addSearchPatients(setup);
    const Rows patients
        = setup.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY HospNum"));
    // One slip for each patient, on days 10 to 18, so the walk has rows to read.
    for (int i = 0; i < patients.count(); ++i)
        setup.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (HospNum, IdNum, RevenueID, "
                           "ItemID, RequestDate, RequestNum) VALUES (?, ?, 'XR', 'X1', ?, ?)"),
            { patients.text(i, 0), QStringLiteral("op-") + patients.text(i, 0),
                QStringLiteral("2024-03-%1 09:00:00").arg(10 + i % 9), QString::number(i) });
    // Collects statistics on the rows just inserted. Without it the planner would weigh its plans
    // on default guesses, and the comparison of plan costs would mean little.
    setup.execute(QStringLiteral("ANALYZE"));
    // The builders return the SQL, its values and the way it wants to be planned, all of which the
    // runs below use.
    const HospitalDb::Procs::Query q = previousPatients
        ? HospitalDb::Procs::previousPatientQuery(QStringLiteral("XR"), false, false, search, { 100, 0 })
        : HospitalDb::Procs::requestSlipsQuery(SqlConnection::Engine::PostgreSQL, QStringLiteral("1"),
            QStringLiteral("XR"), search, QString(), HospitalDb::Procs::Batch { 100, 0 },
            HospitalDb::Procs::NameRoute::Walk);
    QCOMPARE(q.plan, SqlConnection::Plan::EachRun);
    // The plans the server made for the one statement that ran eight times on a fresh connection.
    const auto plansAfterEightRuns = [&](SqlConnection::Plan plan) -> std::pair<int, int> {
        // Prepared statements belong to a session, so a fresh connection shows none from the setup
        // or from an earlier call of this lambda.
        const SqlConnection c = db.open();
        for (int run = 0; run < 8; ++run)
            c.query(q.sql, q.binds, plan);
        // The statement is recognised by its total of eight runs. This query itself has not
        // reached that number, so it does not count itself.
        const Rows counts
            = c.query(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                                     "WHERE generic_plans + custom_plans = 8"));
        // Anything but one match gives a pair that satisfies neither check below, so a statement
        // that was not kept prepared fails the test.
        if (counts.count() != 1)
            return { -1, -1 };
        return { counts.text(0, 0).toInt(), counts.text(0, 1).toInt() };
    };
    // The pair is generic plans, then plans made for the values. PostgreSQL by itself makes the
    // first five for the values and may then change over, so with eight runs up to three could be
    // generic; zero and eight show that it was told not to.
    QCOMPARE(plansAfterEightRuns(q.plan), (std::pair { 0, 8 }));
    // The fault this guards against: left to the server, the same statement gets one plan for
    // any name after its fifth run.
    QVERIFY(plansAfterEightRuns(SqlConnection::Plan::Kept).first > 0);
}

// `inPlan` and `notInPlan` are pieces of the text PostgreSQL prints for a plan, compared as plain
// substrings, so they follow its wording and its lower-case names.
void TestSearches::onePlanForEveryValueIsKeptAndFits_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("inPlan");
    QTest::addColumn<QStringList>("notInPlan");
    // As substrings these cover a whole family: "Hash" also catches a hash join or a hashed
    // aggregate, and "Sort" an incremental sort.
    const QStringList noSortNorHash { QStringLiteral("Sort"), QStringLiteral("Hash") };
    // Only the start of the index name is given, so any index of the slips table that follows this
    // naming will do, as long as the slips come from an index scan.
    QTest::newRow("slips walked, a common name")
        << "slips walked"
        << "SMITH" << QStringList { QStringLiteral("Index Scan using ix_tbopdcommunicationfile_") }
        << noSortNorHash;
    // The same plan is expected for a name that finds nothing. Such a search must read through the
    // department's slips, and the single plan must not have been chosen for one value.
    QTest::newRow("slips walked, a name nobody bears")
        << "slips walked"
        << "ZZZ" << QStringList { QStringLiteral("Index Scan using ix_tbopdcommunicationfile_") }
        << noSortNorHash;
    // Each patient's slips looked up apart, never a join of the patients with every slip.
    QTest::newRow("slips of the name's patients first")
        << "slips of the patients"
        << "SMITH"
        << QStringList { QStringLiteral("CTE Scan on k"),
               QStringLiteral("Index Cond: ((hospnum = k.hospnum)") }
        << QStringList { QStringLiteral("Hash Cond: (o_1.hospnum"), QStringLiteral("Hash Cond: (k.hospnum") };
    // The batch's bound is read once for each patient, in the patients' read, before their requests.
    QTest::newRow("results by hospital number")
        << "results by number"
        << "H001" << QStringList { QStringLiteral("CTE b"), QStringLiteral("SubPlan") } << QStringList {};
    QTest::newRow("results by file number")
        << "results by file number"
        << "X-H001" << QStringList { QStringLiteral("CTE b"), QStringLiteral("SubPlan") } << QStringList {};
    // No words of the plan are prescribed here; this case checks that one plan is kept and that
    // its runs find rows.
    QTest::newRow("previous patients, every registration")
        << "previous patients" << QString() << QStringList {} << QStringList {};
}

// The server's lists whose best plan is the same for every value keep one plan, made at their first
// run: the slips walked by a whole last name (the department's slips in the list's order, each one's
// patient looked up, never the slips of the name's patients sorted or every slip hashed); the slips
// of a name's patients read first (each patient's slips looked up apart); a patient's results by
// number (each patient's bound read once, however many requests they have); every earlier patient
// of a department (its registrations walked in the list's order, whatever the department).
void TestSearches::onePlanForEveryValueIsKeptAndFits()
{
    QFETCH(QString, list);
    QFETCH(QString, search);
    QFETCH(QStringList, inPlan);
    QFETCH(QStringList, notInPlan);
    // PostgreSQL's prepared statement view and its EXPLAIN text are what this test reads.
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine plans each run of a statement.");
    TestDb db(TestDb::Empty);
    const SqlConnection setup = db.open();
    addSearchPatients(setup);
    // 200 slips for each of the 16 patients, 3200 in all, in one department and at one moment, so
    // that reading or sorting them whole costs clearly more than taking a batch of 100 from an
    // index.
    setup.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (HospNum, IdNum, RevenueID, ItemID, "
        "RequestDate, RequestNum) SELECT m.HospNum, 'op-' || m.HospNum, 'XR', 'X1', "
        "'2024-03-10 09:00:00', m.HospNum || '-' || CAST(g AS TEXT) FROM PATIENT_DATA.tbMaster "
        "m CROSS JOIN generate_series(1, 200) g"));
    // The planner needs statistics that know of these slips before the one plan is made.
    setup.execute(QStringLiteral("ANALYZE"));
    using namespace HospitalDb::Procs;
    const Batch batch { 100, 0 };
    // Chooses the builder by the list's name; what matches none of the first three is a result
    // list, by hospital number with key 2 and by file number with key 3.
    const Query q = list == QLatin1String("slips walked")
        ? requestSlipsQuery(SqlConnection::Engine::PostgreSQL, QStringLiteral("1"), QStringLiteral("XR"),
            search, QString(), batch, NameRoute::Walk)
        : list == QLatin1String("slips of the patients")
        ? requestSlipsQuery(SqlConnection::Engine::PostgreSQL, QStringLiteral("1"), QStringLiteral("XR"),
            search, QString(), batch, NameRoute::PatientsFirst)
        : list == QLatin1String("previous patients")
        ? previousPatientQuery(QStringLiteral("XR"), false, false, search, batch)
        : resultListQuery(
            list == QLatin1String("results by number") ? QStringLiteral("2") : QStringLiteral("3"),
            QStringLiteral("XR"), QStringLiteral("XRayNum"), search, batch);
    QCOMPARE(q.plan, SqlConnection::Plan::OnePlan);
    const SqlConnection c = db.open();
    // Eight runs go past the five after which PostgreSQL would by itself consider a generic plan.
    // Each must find rows, except for ZZZ, which nobody bears.
    for (int run = 0; run < 8; ++run)
        QVERIFY(c.query(q.sql, q.binds, q.plan).count() > 0 || search == QLatin1String("ZZZ"));
    const Rows kept
        = c.query(QStringLiteral("SELECT name, generic_plans, custom_plans FROM pg_prepared_statements WHERE "
                                 "generic_plans + custom_plans = 8"));
    // Exactly one statement may have run eight times, because its name is used below to ask for
    // its plan.
    QCOMPARE(kept.count(), 1);
    // Generic plans before the stroke, plans made for the values after it. 8/0 means the first run
    // already used the general plan; left to itself the server would show at least five on the
    // right.
    QCOMPARE(kept.text(0, 1) + QLatin1Char('/') + kept.text(0, 2), QStringLiteral("8/0"));
    // The plan kept, shown with this run's values written out (the values are plain letters and
    // numbers).
    QStringList values;
    // EXECUTE takes its arguments as literals in the text, so the values are quoted by hand. A new
    // case whose value holds an apostrophe would break this statement.
    for (const QVariant &value : q.binds)
        values << QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    // Without this setting the EXPLAIN below could show a plan made for the written values in
    // place of the general one that the runs used.
    c.execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    const Rows plan = c.query(
        QStringLiteral("EXPLAIN EXECUTE %1(%2)").arg(kept.text(0, 0), values.join(QStringLiteral(", "))));
    // PostgreSQL returns the plan one text line per row; joined, it can be searched and printed
    // whole when a check fails.
    QString whole;
    for (int i = 0; i < plan.count(); ++i)
        whole += plan.text(i, 0) + QLatin1Char('\n');
    for (const QString &shown : inPlan)
        QVERIFY2(whole.contains(shown), qPrintable(whole));
    for (const QString &absent : notInPlan)
        QVERIFY2(!whole.contains(absent), qPrintable(whole));
    // The plan prints what belongs to the common table `b` before the scan that reads it. The
    // bound's SubPlan standing ahead of "CTE Scan on b" therefore shows that it is worked out with
    // the patients and not once for each request.
    if (list.startsWith(QLatin1String("results")))
        QVERIFY2(whole.indexOf(QLatin1String("SubPlan")) < whole.indexOf(QLatin1String("CTE Scan on b")),
            qPrintable(whole));
}

void TestSearches::billedPatientsFindWhatTheFullConditionFinds_data()
{
    QTest::addColumn<QString>("search");
    // Registration numbers are typed in the other case than stored, as OP-H001 for op-H001, and
    // IP-A16 belongs to a patient added by this test. The last two searches are empty and must
    // find nothing.
    for (const char *search : { "SMITH", "smith", "Smi", "SMITH, J", "SMITH, JOHN", "SMITH,", "smith, j",
             "S_ITH", "S%", "%MITH", "100%", "O'B", "É", "é", "H001", "h001", "OP-H001", "op-h0013", "IP-A16",
             "SMITH1", "ZZZ", "\\", "", "  " })
        QTest::newRow(search) << QString::fromUtf8(search);
}

// The billed registrations by hospital number, registration number in any case, or the start of
// "LAST, FIRST": what the plain conditions find, in the list's order, the first 500, whole or in
// batches.
void TestSearches::billedPatientsFindWhatTheFullConditionFinds()
{
    QFETCH(QString, search);
    // Built at the first data row and kept, since the rows of this test only read it.
    if (!m_billed) {
        m_billed = std::make_unique<TestDb>(TestDb::Empty);
        const SqlConnection c = m_billed->open();
        addSearchPatients(c);
        // A second JOHN SMITH, whose admission comes first among the two's; some registrations
        // without a bill (no date, or an empty one); and more billed visits than the list holds.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
                                 "('H016', 'SMITH', 'JOHN')"));
        // The list is ordered by name and then by registration number, not by hospital number.
        // IP-A16 therefore comes before IP-H001, although H016 follows H001.
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum) VALUES ('IP-A16', 'H016')"));
        // The admission of H004 keeps a NULL billing date, and must not be found, while the visit
        // of the same patient is billed.
        c.execute(QStringLiteral(
            "UPDATE PATIENT_DATA.tbPatient SET BillingDate = '2024-03-06' WHERE HospNum <> 'H004'"));
        // H003 gets an empty date and H002 none at all; both visits must be left out.
        c.execute(
            QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET BillingDate = CASE WHEN HospNum = 'H003' "
                           "THEN '' ELSE '2024-03-07' END WHERE HospNum <> 'H002'"));
        // The number is padded to three digits, OPX-000 to OPX-519, so the order as text is also
        // the order by number. With an admission and a visit H012 then has 522 billed
        // registrations, more than the 500 the list gives.
        for (int i = 0; i < 520; ++i)
            c.execute(
                QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, BillingDate) VALUES "
                               "(?, 'H012', '2024-03-08')"),
                { QStringLiteral("OPX-%1").arg(i, 3, 10, QLatin1Char('0')) });
    }
    const SqlConnection c = m_billed->open();
    const auto billed = [&c, &search](const QStringList &batch) {
        return column(
            c.callProc(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), QStringList { search } + batch),
            QStringLiteral("HospNum"), QStringLiteral("IdNum"));
    };
    // For a search such as SMITH this holds exactly 500 rows, so the batches below also run into
    // the list's limit.
    const QStringList found = billedByFullScan(c, search);
    QCOMPARE(billed({}), found);
    // Read in batches as the list reads it: the same rows, still no more than the list's 500.
    QCOMPARE(readInBatches(7, found.size(), billed), found);
    // At 500 rows these batches end exactly on the limit and one more is read at offset 500, which
    // must be empty although further registrations match. In batches of 7 the one at 497 gives the
    // last three rows and the one at 504 none.
    QCOMPARE(readInBatches(100, found.size(), billed), found);
}

void TestSearches::badBatchIsRefused()
{
    const SqlConnection c = m_db->open();
    // A size that is not a number, a zero size with an empty offset, and a negative offset. Each
    // must throw a DbError instead of giving a list that looks complete.
    for (const QStringList &batch :
        { QStringList { "x", "0" }, QStringList { "0", "" }, QStringList { "5", "-1" } })
        QVERIFY_THROWS_EXCEPTION(DbError,
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), QStringList { "SMITH" } + batch));
}

void TestSearches::chargeSlipAnswersForTheNumberAsked()
{
    const SqlConnection c = m_db->open();
    // The number was built by addSearchPatients from "C-" and the registration IP-H004, so exactly
    // one request bears it.
    const Rows used
        = c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { QStringLiteral("C-IP-H004") });
    QCOMPARE(used.count(), 1);
    QCOMPARE(used.first(u"RefNum"), QStringLiteral("C-IP-H004"));
    QCOMPARE(
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { QStringLiteral("C-IP-H999") }).count(),
        0);
    // An empty number must not answer as if a slip had been found.
    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { QString() }).count(), 0);
}

// Each statement holds two question marks, because the test binds two values to whatever it is
// given. Where a lookup needs one value, a condition such as `? <> ''` takes up the other without
// touching the table. A new row must keep to two.
void TestSearches::lookupsUseTheirIndexes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    // The index ends with TransDate, so once patient and department are fixed the newest first is
    // the index read backwards, with no sort.
    QTest::newRow("a patient's requests in a department")
        << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ? "
           "ORDER BY TransDate DESC"
        << "ix_tbRadiologyRequests_HospNum_RevenueID_TransDate";
    QTest::newRow("a registration's requests in a department")
        << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? AND RevenueID = ?"
        << "ix_tbRadiologyRequests_IdNum_RevenueID_ItemID_TransDate";
    // The expression comes from the constant the searches use. SQLite takes an index on an
    // expression only where the query states the same expression, so a copy written out here could
    // drift away from the real one.
    QTest::newRow("a name's start") << QStringLiteral(
        "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 >= ? AND %1 < ?")
                                           .arg(HospitalDb::Procs::UpperPatientName)
                                    << "ix_tbMaster_UpperName";
    QTest::newRow("a name not stored in capitals")
        << QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 AND %2 >= ? AND %2 < ?")
               .arg(HospitalDb::Procs::nameNotInCapitals(QString()), HospitalDb::Procs::UpperPatientName)
        << "ix_tbMaster_NameNotInCapitals";
    QTest::newRow("a file number")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE XRayNum = ? AND ? <> ''"
        << "ix_tbMaster_XRayNum";
    // Just the SQL text of the builder is used; the batch given to it serves to make a complete
    // query.
    QTest::newRow("a department's file numbers by their parts")
        << HospitalDb::Procs::fileNumbersByNumberQuery(QStringLiteral("XRayNum"), { 500, 0 }).sql
        << "ix_tbMaster_XRayNumByParts";
    QTest::newRow("a department's file numbers as given, the last first")
        << HospitalDb::Procs::fileNumbersIssuedQuery(QStringLiteral("XRayNum"), { 500, 0 }).sql
        << "ix_tbMaster_XRayNumByDigits";
    QTest::newRow("an employee's last name")
        << "SELECT EmployeeID FROM PASSWORD.tbPasswordMain WHERE UPPER(LastName) >= ? AND UPPER(LastName) < ?"
        << "ix_tbPasswordMain_UpperLastName";
    QTest::newRow("a department's requests by last name")
        << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND "
           "UPPER(COALESCE(LastName, '')) >= ?"
        << "ix_tbRadiologyRequests_NameNewest";
    // States the status condition and the order in full as the cancel search does, since both
    // decide whether an index already holds the rows in the order asked for.
    QTest::newRow("a department's cancellable requests by last name")
        << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND "
           "UPPER(COALESCE(LastName, '')) >= ? AND COALESCE(TRIM(Status), '') IN ('', 'X') "
           "ORDER BY UPPER(COALESCE(LastName, '')), RequestNum DESC"
        << "ix_tbRadiologyRequests_CancellableNameNewest";
    // The number is trimmed and NULL read as empty inside the comparison, so the index has to be
    // on that whole expression and not on the bare column.
    QTest::newRow("a charge slip as typed") << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                               "TRIM(COALESCE(RefNum, '')) = ? AND ? <> ''"
                                            << "ix_tbRadiologyRequests_TrimmedRefNum";
    QTest::newRow("the requests of days") << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests "
                                             "WHERE TransDate >= ? AND TransDate < ?"
                                          << "ix_tbRadiologyRequests_TransDate";
    QTest::newRow("a department's waiting ward lines in order")
        << "SELECT n.RequestNum FROM STATION.tbNurseCommunicationFile n WHERE n.RevenueID = ? AND "
           "(n.Status IS NULL OR n.Status = 'P') AND ? <> '' ORDER BY n.RequestDate, n.RequestNum"
        << "ix_tbNurseCommunicationFile_WaitingByDate";
    QTest::newRow("a department's requests of days in order")
        << "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND TransDate >= ? "
           "ORDER BY TransDate, RequestNum"
        << "ix_tbRadiologyRequests_RevenueID_TransDate_RequestNum";
    // Admissions and visits are separate tables with an index each, named after the table:
    // ix_tbPatient_Billed and ix_tbOutPatient_Billed.
    for (const char *table : { "tbPatient", "tbOutPatient" })
        QTest::addRow("the billed registrations of %s", table)
            << QStringLiteral("SELECT p.HospNum, p.IDNum, p.AdmDate FROM PATIENT_DATA.%1 p WHERE "
                              "p.BillingDate IS NOT NULL AND p.BillingDate <> '' AND ? <> ? ")
                   .arg(QLatin1String(table))
            << QStringLiteral("ix_%1_Billed").arg(QLatin1String(table));
    // In SQLite a CROSS JOIN keeps the left table as the outer loop. The assessments are thus read
    // first, in the order of their index, which gives both the grouping and the ORDER BY without a
    // sort; with a plain join the planner could start from the departments.
    QTest::newRow("the uncharged cash assessments in list order")
        << "SELECT a.ORNumber, a.Name, a.HospNum, MIN(a.TransDate) FROM BILLING.tbCashAssessment a CROSS "
           "JOIN "
           "RADIOLOGY.tbRadiologyRevenues r WHERE r.RevenueID = a.RevenueID AND r.Gtype = ? AND "
           "a.ChargedDate "
           "IS NULL AND a.Name LIKE ? GROUP BY a.Name, a.ORNumber, a.HospNum ORDER BY a.Name, a.ORNumber, "
           "a.HospNum"
        << "ix_tbCashAssessment_Uncharged";
    // `ChargedDate || ''` is NULL exactly when ChargedDate is, so the condition means the same,
    // but it no longer names the bare column. An index keyed on that column is then not drawn in
    // by it, and the range on the capitalised name decides.
    QTest::newRow("the uncharged cash assessments not named in capitals")
        << "SELECT a.ORNumber FROM BILLING.tbCashAssessment a WHERE (a.ChargedDate || '') IS NULL AND a.Name "
           "<> "
           "UPPER(a.Name) AND UPPER(a.Name) >= ? AND UPPER(a.Name) < ?"
        << "ix_tbCashAssessment_NameNotInCapitals";
    QTest::newRow("a department's prepaid requests waiting in order")
        << "SELECT o.IdNum FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE o.RevenueID = ? AND o.Prepaid = "
           "'Y' AND (o.Processed IS NULL OR o.Processed <> 'Y') AND ? <> '' ORDER BY o.RequestDate, o.CommID"
        << "ix_tbOPDCommunicationFile_PrepaidWaiting";
    QTest::newRow("a department's unprinted slips in order")
        << "SELECT o.IdNum FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE o.RevenueID = ? AND "
           "COALESCE(o.Prepaid, '') <> 'Y' AND COALESCE(o.Printed, '') <> 'Y' AND ? <> '' ORDER BY "
           "o.RequestDate, o.CommID"
        << "ix_tbOPDCommunicationFile_Unprinted";
    QTest::newRow("a department's slips of days in order")
        << "SELECT o.IdNum FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE o.RevenueID = ? AND "
           "o.RequestDate >= ? ORDER BY o.RequestDate, o.CommID"
        << "ix_tbOPDCommunicationFile_RevenueID_RequestDate_CommID";
    // Both columns descend together, so one pass through the index in a single direction gives the
    // order.
    QTest::newRow("a department's film loans newest first")
        << "SELECT b.LoanID FROM RADIOLOGY.tbRadioBorrowedFilms b WHERE b.RevenueID = ? AND ? <> '' ORDER BY "
           "b.BorrowedDate DESC, b.LoanID DESC"
        << "ix_tbRadioBorrowedFilms_NewestFirst";
    // The department is written out here, which leaves the two question marks for the ends of the
    // range of names.
    QTest::newRow("a department's film loans by the patient's name")
        << "SELECT w.LoanID FROM RADIOLOGY.tbRadioBorrowedFilms w WHERE w.RevenueID = 'XR' AND "
           "UPPER(COALESCE(w.LastName, '')) >= ? AND UPPER(COALESCE(w.LastName, '')) < ?"
        << "ix_tbRadioBorrowedFilms_UpperLastName";
    // Like the first case, but ordered by request number, which a date-ordered index could give
    // only with a sort; hence an index of its own.
    QTest::newRow("a patient's folder in a department newest first")
        << "SELECT q.RequestNum FROM RADIOLOGY.tbRadiologyRequests q WHERE q.HospNum = ? AND q.RevenueID = ? "
           "ORDER BY q.RequestNum DESC"
        << "ix_tbRadiologyRequests_HospNum_RevenueID_RequestNum";
    // The builder returns a subquery, with the department's place passed in as a question mark, so
    // it is wrapped in a SELECT to stand alone.
    QTest::newRow("a department's highest control number")
        << QStringLiteral("SELECT (%1) WHERE ? <> ''")
               .arg(HospitalDb::Procs::highestControlNumberSql(QStringLiteral("?")))
        << "ix_tbRadiologyResults_RevenueID_ControlNum";
    QTest::newRow("a patient's slips of a department in order")
        << "SELECT o.CommID FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE o.HospNum = ? AND o.RevenueID = "
           "? AND COALESCE(o.Prepaid, '') <> 'Y' ORDER BY o.RequestDate, o.CommID"
        << "ix_tbOPDCommunicationFile_NotPrepaidByPatient";
    QTest::newRow("a department's appointments by name")
        << "SELECT AppointmentID FROM RADIOLOGY.tbUltraAppointment WHERE RevenueID = ? AND "
           "UPPER(PatientName) >= ?"
        << "ix_tbUltraAppointment_NameBook";
    QTest::newRow("a patient's visits with their doctors")
        << "SELECT IDNum, DoctorID1 FROM PATIENT_DATA.tbOutPatient WHERE HospNum = ? AND ? <> ''"
        << "ix_tbOutPatient_HospNum_IDNum_DoctorID1";
    QTest::newRow("a patient's admissions with their rooms and doctors")
        << "SELECT IDNum, RoomID, AttendingDR1 FROM PATIENT_DATA.tbPatient WHERE HospNum = ? AND ? <> ''"
        << "ix_tbPatient_HospNum_IDNum_RoomID_AttendingDR1";
}

// The planner of the embedded engine picks the index each lookup was given, even without
// statistics; an ordered list is read in the index's order.
void TestSearches::lookupsUseTheirIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    // The engine is named, so this runs on SQLite whichever engine the other tests use; the
    // expected words are SQLite's.
    TestDb db(TestDb::Empty, SqlConnection::Engine::SQLite);
    // EXPLAIN QUERY PLAN describes the statement without running it, so the tables may be empty
    // and the two values can be any text.
    const Rows plan = db.open().query(
        QStringLiteral("EXPLAIN QUERY PLAN ") + sql, { QStringLiteral("A"), QStringLiteral("B") });
    // SQLite gives one row for each step. Its `detail` names the index a table is read by, and
    // says "USE TEMP B-TREE" where rows must be gathered and sorted, which the last check looks
    // for.
    QStringList steps;
    for (int i = 0; i < plan.count(); ++i)
        steps.append(plan.text(i, u"detail"));
    QVERIFY2(steps.join(QLatin1Char('\n')).contains(index), qPrintable(steps.join(QLatin1Char('\n'))));
    // A list read in batches comes in the index's order, never sorted whole first.
    if (sql.contains(QLatin1String("ORDER BY")))
        QVERIFY2(!steps.join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE")),
            qPrintable(steps.join(QLatin1Char('\n'))));
}

// The step that gives the lookups their indexes runs over a database that holds them already
// (one tuned by hand before its upgrade): it keeps them and the searches work.
void TestSearches::lookupIndexesStepRunsOverItsOwnIndexes()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // The step is found by its name, as qstrcmp gives 0 for equal texts.
    const auto step
        = std::find_if(HospitalDb::SchemaSteps::all().cbegin(), HospitalDb::SchemaSteps::all().cend(),
            [](const HospitalDb::SchemaSteps::Step &s) { return qstrcmp(s.name, "lookupindexes") == 0; });
    // If the step is renamed the test stops here, before an iterator past the end would be used.
    QVERIFY(step != HospitalDb::SchemaSteps::all().cend());
    // The new database has its indexes already, so this is a second run over them, and any error
    // raised for an index that exists would fail the test.
    step->run(c);
    // There are no patients in this database, so no row is expected; the point is that the search
    // still runs after the step.
    QCOMPARE(c.callProc(QStringLiteral("RADIOLOGY..spRadio_SearchRequest"),
                  { QStringLiteral("1"), QStringLiteral("XR"), QStringLiteral("SMITH") })
                 .count(),
        0);
}

void TestSearches::everyVerifierRefusalHashes_data()
{
    // The passwords hardly matter, because the check put in by the test refuses whatever it is
    // given. The rows differ in the account found: none, an inactive one, an active one, and none
    // with an empty password.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::newRow("unknown code") << "NOBODY"
                                  << "secret";
    QTest::newRow("inactive code") << "INACTIVE"
                                   << "secret";
    QTest::newRow("wrong password") << "TECH01"
                                    << "secret";
    QTest::newRow("no password") << "NOBODY"
                                 << "";
}

// Whatever the reason of a refusal, the check hashes once with a real hash, so its time does
// not tell whether the code exists.
void TestSearches::everyVerifierRefusalHashes()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    // Opened with the default contents and not empty, because the account TECH01 must be there to
    // copy from.
    TestDb db;
    const SqlConnection c = db.open();
    // The inactive account takes over TECH01's stored hash, so it differs from a working one in
    // its Active mark alone.
    c.execute(QStringLiteral("INSERT INTO PASSWORD.tbUserAccount (EmployeeID, PasswordHash, Active) "
                             "SELECT 'INACTIVE', PasswordHash, '0' FROM PASSWORD.tbUserAccount "
                             "WHERE EmployeeID = 'TECH01'"));
    QStringList hashes;
    // Replaces the password check with one that notes the hash it was given and refuses. What is
    // counted is thus how often a hash is checked, which does not depend on measuring time.
    HospitalDb::Procs::setPasswordCheck([&hashes](const QString &hash, const QString &) {
        hashes.append(hash);
        return false;
    });
    const Rows accepted = c.callProc(
        QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"), { QStringLiteral("XR"), code, password });
    // Taken out again before the first QCOMPARE. A failing QCOMPARE returns from the function at
    // once, and the check would then stay in place with a reference to `hashes`, which no longer
    // exists.
    HospitalDb::Procs::setPasswordCheck({});
    QCOMPARE(accepted.count(), 0);
    // One check and no more, also for a code with no account. This must hold before first() is
    // called below, which needs an element.
    QCOMPARE(hashes.size(), 1);
    // The prefix marks an encoded Argon2id hash, so the unknown code too was checked against
    // something that costs the full computation and not against an empty string.
    QVERIFY2(hashes.first().startsWith(QLatin1String("$argon2id$")), qPrintable(hashes.first()));
}

// Supplies main() with a QCoreApplication, so the tests need no display. The include after it is
// required because a class with Q_OBJECT is defined in a .cpp file, and its generated code has to
// be compiled together with it.
QTEST_GUILESS_MAIN(TestSearches)
#include "tst_searches.moc"
