/*
 * Runs report templates against a known PostgreSQL data set and compares the printed page text
 * with stored files. Plans from ReportCodes and DailyReports, plus a few cases written by hand,
 * are turned into one Case form that says which template to open, which values to bind and how.
 * The fixture is loaded once, before the first row, and the rows then share that connection, a
 * fixed clock and the program folder setting. Each row resolves its template, checks the declared
 * parameters, points the tables at a database, binds the values and renders. The resulting text is
 * either written as the new expected file or compared with the existing one.
 */
#include "Clock.h"
#include "DailyReports.h"
#include "RadError.h"
#include "Report.h"
#include "ReportCodes.h"
#include "ReportDispatch.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

// Every template the period, daily and census reports open, printed from a fixed database over a
// fixed period and compared with its expected page text in tests/reports/golden. Set
// RIS_UPDATE_GOLDEN=1 to write the texts anew, then review them in the diff.
namespace {

// Used both for reading and for writing the expected texts. It is initialised before main runs, so
// SourcePaths::file has to work without an application object.
const QString GoldenFolder = SourcePaths::file(QStringLiteral("tests/reports/golden"));

// How the caller hands the values over.
enum class Binding { Positional, PositionalAsDates, ByExactName, ByAnyCaseName };

// Filled by position in braces below, so the order of the members matters: a new one placed before
// fieldsExpected shifts the later values in those initialisers. fieldsExpected stays last because
// no initialiser gives it; allCases sets it once the whole list is known.
struct Case
{
    QString templateName;
    QString database;
    // With names present this decides only whether letter case counts; with names empty it decides
    // whether the values are bound as dates.
    Binding binding = Binding::Positional;
    QVariantList values;
    // Pairs with values by index. An empty list means the values go to the fields by position,
    // whatever the binding says.
    QStringList names;
    QList<ReportCodes::Subreport> subreports;
    // The most values any caller hands this template: a template shared by callers that hand
    // over more or fewer values declares as many fields as the longest list.
    int fieldsExpected = 0;
};

// One full set of inputs for the period reports, covering 1 to 31 March 2026. The texts match the
// fixture: section XR, user RAD01 and radiologist R200 exist there. Site and selectedCode are left
// unset, since allCases varies them. Changing a value here can change many expected texts at once.
ReportCodes::Inputs periodInputs()
{
    ReportCodes::Inputs in;
    in.start = QStringLiteral("03/01/2026");
    in.end = QStringLiteral("03/31/2026");
    in.company = QStringLiteral("General Hospital");
    in.address = QStringLiteral("1 Main Street");
    in.revenue = QStringLiteral("XR");
    in.section = QStringLiteral("X-RAY");
    in.form = QStringLiteral("XRAY");
    in.user = QStringLiteral("RAD01");
    in.userName = QStringLiteral("Reyes, Ana");
    in.subCode = QStringLiteral("1");
    in.patientType = QStringLiteral("A");
    in.revid = QStringLiteral("XR");
    in.radiologistId = QStringLiteral("R200");
    in.previousTitle = QStringLiteral("Earlier Title");
    return in;
}

// The day is 10 March 2026 because the fixture puts its busiest day there: three exams, a cash
// payment, a discharge and a discharge notice. Another date would leave many daily reports with
// little to print.
DailyReports::Inputs dailyInputs()
{
    DailyReports::Inputs in;
    in.typed = QStringLiteral("03/10/2026");
    in.day = QStringLiteral("03/10/2026");
    in.gType = QStringLiteral("X");
    in.revenue = QStringLiteral("XR");
    in.user = QStringLiteral("RAD01");
    in.userName = QStringLiteral("Reyes, Ana");
    in.company = QStringLiteral("General Hospital");
    in.address = QStringLiteral("1 Main Street");
    in.accountLetter = QStringLiteral("A");
    return in;
}

// Carries the caller's way of opening a report over to a way of binding. A way not named here
// keeps Positional, so a new way that hands values over differently needs its own branch.
Case fromPlan(const ReportCodes::Plan &p)
{
    Case c { p.templateName, p.database, Binding::Positional, p.parameters, p.parameterNames, p.subreports };
    if (p.way == ReportCodes::Way::OpenAndPreview)
        c.binding = Binding::PositionalAsDates;
    else if (p.way == ReportCodes::Way::NamedModeless)
        c.binding = Binding::ByExactName;
    return c;
}

// Daily plans bring no subreports, so that list is empty. Their named route ignores letter case,
// unlike the named way of the period reports, which needs exact names.
Case fromDaily(const DailyReports::Plan &p)
{
    Case c { p.templateName, p.database, Binding::Positional, p.parameters, p.parameterNames, {} };
    if (p.route == DailyReports::Route::OpenAndPreview)
        c.binding = Binding::PositionalAsDates;
    else if (p.route == DailyReports::Route::ByName)
        c.binding = Binding::ByAnyCaseName;
    return c;
}

// Every report the program can open from the date-range window, the daily window, the census
// window and the report browser's list of exams, by the name of its golden file.
QList<std::pair<QString, Case>> allCases()
{
    // The order must come out the same on each call: the test hands over only an index from the
    // data function and builds this list again to look it up.
    QList<std::pair<QString, Case>> cases;
    const ReportCodes::Inputs in = periodInputs();
    for (const QString &code : ReportCodes::codes()) {
        // The empty site comes first and gives the plain row, named by the code alone. A site's
        // row adds the site after an @, so a code ABC would give ABC and, where it differs,
        // ABC@BQA.
        for (const QString &site : { QString(), QStringLiteral("ZIRBEK"), QStringLiteral("BQA") }) {
            ReportCodes::Inputs at = in;
            at.site = site;
            const std::optional<ReportCodes::Plan> p = ReportCodes::plan(code, at);
            // A code may have no plan for a site, and a RolePanel plan is not turned into a row
            // here.
            if (!p || p->way == ReportCodes::Way::RolePanel)
                continue;
            const QString name = code + (site.isEmpty() ? QString() : QLatin1Char('@') + site);
            // A site's own row only; the other sites print as every site does.
            const ReportCodes::Plan plain = *ReportCodes::plan(code, in);
            // Only the template name and the parameter values count as a difference. A site whose
            // plan differs in database, names or subreports alone adds no row.
            if (site.isEmpty() || plain.templateName != p->templateName || plain.parameters != p->parameters)
                cases.append({ name, fromPlan(*p) });
        }
    }
    // The role letter goes in as selectedCode and also ends the row's name, which keeps the three
    // expected files apart.
    for (const char *role : { "A", "D", "F" }) {
        ReportCodes::Inputs at = in;
        at.selectedCode = QLatin1String(role);
        cases.append({ QStringLiteral("STATISTICALPERUSER-") + QLatin1String(role),
            fromPlan(ReportCodes::statisticalPerUser(at)) });
    }
    // By month (sub-code 2), over February and March: each month named as month/year, in order.
    ReportCodes::Inputs byMonth = in;
    // Only the start moves; the end stays 31 March, so the range takes in the fixture's request of
    // 27 February.
    byMonth.subCode = QStringLiteral("2");
    byMonth.start = QStringLiteral("02/01/2026");
    cases.append({ QStringLiteral("OTHERSTATISCALREPORTS-MONTH"),
        fromPlan(*ReportCodes::plan(QStringLiteral("OTHERSTATISCALREPORTS"), byMonth)) });
    for (const char *kind :
        { "IN", "OUT", "XRAY-FILM", "XRAY-WASTE", "DIPS-REPORT", "24HOURS", "DailySummaryPatientType",
            "DAILYPROFFEES", "DAILYDISCHARGEPF", "DAILYDISCHARGE", "DISCHARGENOTICE" })
        cases.append({ QStringLiteral("DAILY-") + QLatin1String(kind),
            fromDaily(DailyReports::plan(QLatin1String(kind), dailyInputs())) });
    // Census cases have no plan to convert, so they are written out here. Their single value is
    // the date as year/month/day, bound as a date.
    for (const char *census : { "GrandCensus_GYF.RPT", "CensusStation.RPT" })
        cases.append({ QStringLiteral("CENSUS-") + QLatin1String(census),
            Case { QLatin1String(census), QStringLiteral("patient_data"), Binding::PositionalAsDates,
                { QStringLiteral("2026/03/10") }, {}, {} } });
    cases.append({ QStringLiteral("LISTEXAMS"),
        Case { QStringLiteral("ListExams.rpt"), QStringLiteral("BUILD_FILE"), Binding::Positional,
            { in.section, in.address, in.revenue, QStringLiteral("0"), in.company }, {}, {} } });
    // Two passes are needed, as the longest list for a template is known only after the last case
    // is added. If one caller hands over 5 values and another 7 for the same template, both cases
    // expect 7 fields. The key is in lower case so that spellings such as .RPT and .rpt count as
    // one template.
    QHash<QString, int> longest;
    for (const auto &[name, c] : cases)
        longest[c.templateName.toLower()]
            = qMax(longest.value(c.templateName.toLower()), int(c.values.size()));
    for (auto &[name, c] : cases)
        c.fieldsExpected = longest.value(c.templateName.toLower());
    return cases;
}

// Expects exactly 21 strings in a fixed order, read by index without a check. They fill 23
// columns: v[1] serves as both IdNum and RefNum, and UserID is always CLERK01. An empty v[9]
// becomes a NULL VerifyDate, while the other empty texts are stored as empty strings. Returns the
// new RequestNum as text, for the rows that refer to it.
QString insertRequest(const SqlConnection &c, const QStringList &v)
{
    return c
        .scalar(QStringLiteral(
                    "INSERT INTO RADIOLOGY.tbRadiologyRequests (RevenueID, IdNum, HospNum, LastName, "
                    "FirstName, Sex, ItemID, Description, TransDate, VerifyDate, Status, isReleased, "
                    "verifiedby, Amount, RequestDoctorCode, RequestDoctorName, RefNum, Classification, "
                    "GType, CancelReason, RoomID, UserID, Reader) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                    "RETURNING RequestNum"),
            { v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                v[9].isEmpty() ? QVariant() : QVariant(v[9]), v[10], v[11], v[12], v[13].toDouble(), v[14],
                v[15], v[1], v[16], v[17], v[18], v[19], QStringLiteral("CLERK01"), v[20] })
        .toString();
}

// A small department: two sections, three patients (two admitted, one out-patient with an HMO),
// five requests in March 2026 (verified on time and late, pending, cancelled, one ultrasound) and
// one in February, with results, films, targets, fees, cash assessments, supplies and a notice.
void loadFixture(const SqlConnection &c)
{
    const auto run
        = [&c](const char *sql, const QVariantList &values = {}) { c.execute(QLatin1String(sql), values); };
    // Rows with these keys may already be in the database; ON CONFLICT keeps the existing row as
    // it is. The later inserts have no such clause, so they count on their keys being free.
    run("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Form, Gtype, SectionName, Active, DeptNum) "
        "VALUES ('XR', 'XRAY', 'X', 'X-RAY', '1', 1), ('US', 'ULTRA', 'U', 'ULTRASOUND', '1', 3) "
        "ON CONFLICT (RevenueID) DO NOTHING");
    run("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, Radiologist) VALUES "
        "('D100', 'Santos', 'Maria', '0'), ('R200', 'Cruz', 'Jose', '1') ON CONFLICT (DoctorID) DO NOTHING");
    run("INSERT INTO PASSWORD.tbUserAccount (EmployeeID, EmployeeName) VALUES ('RAD01', 'Reyes, Ana') "
        "ON CONFLICT (EmployeeID) DO NOTHING");
    run("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES "
        "('H001', 'Garcia', 'Juan', 'Cruz', 'M'), ('H002', 'Lopez', 'Ana', 'Diaz', 'F'), "
        "('H003', 'Ramos', 'Luis', 'Reyes', 'M')");
    // The first patient leaves on 10 March at 15:00; the second has no discharge date and is
    // therefore still admitted throughout the period.
    run("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, AttendingDR1, RoomID, StationID, PatientClass, "
        "AdmDate, DcrDate) VALUES ('260001', 'H001', 'D100', '201', 'NS2', 'P', '2026-03-08 10:00:00', "
        "'2026-03-10 15:00:00'), ('260002', 'H003', 'D100', '305', 'NS3', 'C', '2026-03-01 09:00:00', NULL)");
    run("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, CompanyClassID, Parvisa) VALUES "
        "('O26-0001B', 'H002', 'HMO1', '1')");
    run("INSERT INTO BILLING.tbCoCompany (CompanyID, Company, HMO) VALUES ('HMO1', 'Health Plan Inc', '1')");
    run("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES ('201', 'WARD'), ('305', 'PRIVATE')");
    run("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, ReaderFeeA) VALUES "
        "('XR', 'XR-CHEST', 'CHEST PA', 100), ('XR', 'XR-SKULL', 'SKULL AP/LAT', 150), "
        "('US', 'US-ABD', 'WHOLE ABDOMEN', 300)");
    // Targets for the turnaround figures: two hours for a chest, one for a skull. The chest below
    // takes 08:30 to 10:00, 90 minutes, and keeps its target; the skull takes 18:15 to 09:15 the
    // next day, 15 hours, and misses it. The ultrasound has no target row.
    run("INSERT INTO RADIOLOGY.tbBuildTAT (revenueid, itemid, InHours, InMinutes, OutHours, OutMinutes, "
        "Active) "
        "VALUES ('XR', 'XR-CHEST', '2', '0', '2', '0', '1'), ('XR', 'XR-SKULL', '1', '0', '1', '0', '1')");
    run("INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, revenue, Position) VALUES "
        "('X', 'F1', '8X10', '1', 'XR', 1), ('X', 'F2', '14X17', '1', 'XR', 2)");

    // The number is kept because the result and film rows below refer to this request.
    const QString chest = insertRequest(c,
        { "XR", "260001", "H001", "Garcia", "Juan", "M", "XR-CHEST", "CHEST PA", "2026-03-10 08:30:00",
            "2026-03-10 10:00:00", "V", "1", "RAD01", "500", "D100", "", "Normal", "X", "", "201", "R200" });
    // Verified on the day after it was requested, so the request date and the verify date put it
    // on different days.
    const QString skull = insertRequest(c,
        { "XR", "O26-0001B", "H002", "Lopez", "Ana", "F", "XR-SKULL", "SKULL AP/LAT", "2026-03-10 18:15:00",
            "2026-03-11 09:15:00", "V", "2", "RAD01", "800", "D100", "", "Abnormal", "X", "", "", "R200" });
    // No verify date, and the doctor is given by name with an empty code, so there is no doctor
    // row to join to.
    insertRequest(c,
        { "XR", "O26-0001B", "H002", "Lopez", "Ana", "F", "XR-CHEST", "CHEST PA", "2026-03-12 09:00:00", "",
            "X", "", "", "500", "", "Dr. Walk In", "", "X", "", "", "R200" });
    insertRequest(c,
        { "XR", "260002", "H003", "Ramos", "Luis", "M", "XR-CHEST", "CHEST PA", "2026-03-15 11:00:00", "",
            "C", "", "", "500", "D100", "", "", "X", "Wrong exam", "305", "" });
    // Shares its day with the chest and the skull but belongs to section US, so a report that
    // failed to filter by section would print a different text.
    const QString abdomen = insertRequest(c,
        { "US", "260002", "H003", "Ramos", "Luis", "M", "US-ABD", "WHOLE ABDOMEN", "2026-03-10 13:00:00",
            "2026-03-10 14:00:00", "V", "1", "RAD01", "1500", "D100", "", "Normal", "U", "", "305", "R200" });
    // Lies before the usual March range; only the by-month case asks for a range that includes it.
    insertRequest(c,
        { "XR", "260002", "H003", "Ramos", "Luis", "M", "XR-CHEST", "CHEST PA", "2026-02-27 10:00:00",
            "2026-02-27 11:00:00", "V", "1", "RAD01", "500", "D100", "", "Normal", "X", "", "305", "" });
    // A doctor's fee and a supply charged on the chest's slip: lines beside the exams, not exams.
    run("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RevenueID, DepartmentID, IdNum, HospNum, "
        "LastName, FirstName, Sex, ItemID, TransDate, Status, Quantity, Amount, RefNum, RoomID, UserID) "
        "VALUES ('R', 'XR', 'MD', '260001', 'H001', 'Garcia', 'Juan', 'M', 'D100', '2026-03-10 08:31:00', "
        "'X', 1, 250, '260001', '201', 'CLERK01'), ('R', 'XR', 'CS', '260001', 'H001', 'Garcia', 'Juan', "
        "'M', 'MED1', '2026-03-10 08:32:00', 'X', 2, 120, '260001', '201', 'CLERK01')");
    // Only the three requests verified in March get a result row. The pending, cancelled and
    // February requests have none.
    for (const auto &[request, revenue] : { std::pair { chest, "XR" }, { skull, "XR" }, { abdomen, "US" } })
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, RadCode, "
                                 "RadTechID) VALUES (?, ?, 'R200', 'TECH01')"),
            { request.toLongLong(), QLatin1String(revenue) });
    // The two film rows fill different columns: the chest uses two of Film1 with one wasted, the
    // skull one of Film2. The columns not named are left to their defaults.
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRequestFilms (RevenueID, RequestNum, Film1, FilmWaste1) "
                       "VALUES ('XR', ?, 2, 1)"),
        { chest.toLongLong() });
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRequestFilms (RevenueID, RequestNum, Film2) "
                             "VALUES ('XR', ?, 1)"),
        { skull.toLongLong() });
    // Both rows belong to the out-patient and repeat the amounts of the skull and pending chest
    // requests. The first has a receipt number, the second has NULL there.
    run("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, RevenueID, ItemID, "
        "ORNumber, "
        "Amount, DoctorName) VALUES ('O26-0001B', 'H002', 'LOPEZ, ANA', '2026-03-10 17:00:00', 'XR', "
        "'XR-SKULL', "
        "'OR-5001', 800, 'Dr. Santos'), ('O26-0001B', 'H002', 'LOPEZ, ANA', '2026-03-12 08:45:00', 'XR', "
        "'XR-CHEST', NULL, 500, 'Dr. Walk In')");
    run("INSERT INTO INVENTORY.tbInvMaster (ItemID, LocationID, ItemName) VALUES ('MED1', 'RAD', 'Contrast "
        "50 mL')");
    // Quantity 2 and amount 120 repeat the MED1 supply line on the chest's slip, so the two
    // sources agree.
    run("INSERT INTO INVENTORY.tbInvStockCard (ItemID, LocationID, TransDate, RevenueID, Quantity, Amount) "
        "VALUES ('MED1', 'RAD', '2026-03-10 09:00:00', 'XR', 2, 120)");
    run("INSERT INTO STATION.tbNurseDischargeNotice (IdNum, RevenueID, NoticeDate, Cleared) "
        "VALUES ('260001', 'XR', '2026-03-10 09:00:00', '0')");
}

// Whether the template's parameter fields take the values the caller hands over: as many, in
// order, or every name the caller sets.
QString parameterMismatch(
    const Report &report, int fieldsExpected, const QStringList &names, Qt::CaseSensitivity sensitivity)
{
    // An empty result means the fields fit; otherwise the text is the failure message.
    const QList<ReportParameter> &fields = report.ParameterFields();
    // By position only the number of fields can be checked, as the values carry no names.
    if (names.isEmpty()) {
        if (fields.size() != fieldsExpected)
            return QStringLiteral("%1 declares %2 parameters, its callers hand over %3")
                .arg(report.fileName())
                .arg(fields.size())
                .arg(fieldsExpected);
        return {};
    }
    // By name only the names handed over are looked for. Further fields that the template declares
    // are not reported.
    for (const QString &name : names) {
        const bool declared = std::any_of(fields.begin(), fields.end(),
            [&](const ReportParameter &p) { return p.Name().compare(name, sensitivity) == 0; });
        if (!declared)
            return QStringLiteral("%1 has no parameter %2").arg(report.fileName(), name);
    }
    return {};
}

// Stops at the shorter of the two lists. When a template expects 7 values for another caller and
// this one hands over 5, the last two fields get no value.
void bindPositional(Report &report, const QVariantList &values, bool asDates)
{
    for (int i = 0; i < report.ParameterFields().size() && i < values.size(); ++i) {
        if (asDates)
            report.ParameterFields()[i].AddCurrentValueAsDate(values.at(i));
        else
            report.ParameterFields()[i].AddCurrentValue(values.at(i));
    }
}

QString pagesOf(const ReportDocument &doc)
{
    QString text;
    // Pages are numbered from 1 in the text but from 0 in the document. Trimming drops blank space
    // at the start and end of a page, so changes there don't fail a comparison, while spacing
    // inside the page still counts.
    for (int i = 0; i < doc.pageCount(); ++i)
        text
            += QStringLiteral("=== page %1 ===\n").arg(i + 1) + doc.pageText(i).trimmed() + QLatin1Char('\n');
    return text;
}

} // namespace

// Qt Test calls the private slots by name: initTestCase once first, the _data slot to make the
// rows, the test once per row, and cleanupTestCase last.
class TestReportGolden : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTemplatePrintsItsPeriod_data();
    void everyTemplatePrintsItsPeriod();
    void cleanupTestCase();

private:
    // Declared before the connection, so that member destruction, which runs in reverse order,
    // also lets go of the connection first.
    std::unique_ptr<TestDb> m_db;
    SqlConnection m_c;
};

void TestReportGolden::initTestCase()
{
    m_db = std::make_unique<TestDb>(TestDb::Empty);
    m_c = m_db->open();
    loadFixture(m_c);
    Settings::setProgramFolder(SourcePaths::file({}));
    // Fixes the time at 1 April 2026, 09:00, just after the period, so a printed date or time
    // taken from Clock doesn't change from run to run.
    Clock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    QDir().mkpath(GoldenFolder);
}

void TestReportGolden::cleanupTestCase()
{
    // Clock and Settings are global to the process, so what initTestCase set is replaced with
    // empty values. The connection is closed before the database object is destroyed.
    Clock::setFixed({});
    Settings::setProgramFolder(QString());
    m_c.Close();
    m_db.reset();
}

void TestReportGolden::everyTemplatePrintsItsPeriod_data()
{
    QTest::addColumn<QString>("golden");
    // The row carries an index rather than the Case itself, which would have to be registered as a
    // Qt metatype to be a column.
    QTest::addColumn<int>("index");
    const QList<std::pair<QString, Case>> cases = allCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).first)) << cases.at(i).first << i;
}

void TestReportGolden::everyTemplatePrintsItsPeriod()
{
    QFETCH(QString, golden);
    QFETCH(int, index);
    const Case c = allCases().at(index).second;
    const QString file = ReportFiles::resolve(c.templateName);
    // The check macros return from the function when they fail, so the code below can rely on
    // having a file and, later, an opened report.
    QVERIFY2(!file.isEmpty(), qPrintable(c.templateName + QStringLiteral(" is missing")));

    std::unique_ptr<Report> report;
    try {
        report = Report::open(file);
    } catch (const RadError &e) {
        QFAIL(qPrintable(e.description()));
    }
    // The same setting serves the check and the binding by name, so a name accepted by the one is
    // also matched by the other.
    const Qt::CaseSensitivity sensitivity
        = c.binding == Binding::ByAnyCaseName ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString mismatch = parameterMismatch(*report, c.fieldsExpected, c.names, sensitivity);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    for (const ReportCodes::Subreport &sub : c.subreports) {
        Report &opened = report->OpenSubreport(sub.name);
        // A subreport must declare exactly as many fields as its own list has values; the
        // longest-list rule applies to the main template only.
        const QString subMismatch
            = parameterMismatch(opened, int(sub.parameters.size()), {}, Qt::CaseSensitive);
        QVERIFY2(subMismatch.isEmpty(), qPrintable(subMismatch));
        // Subreport tables go to RADIOLOGY whatever database the main report uses.
        for (ReportTable &table : opened.Tables())
            ModFunc::RepointReportTable(table, QStringLiteral("RADIOLOGY"));
        bindPositional(opened, sub.parameters, false);
    }

    for (ReportTable &table : report->Tables())
        ModFunc::RepointReportTable(table, c.database);
    // The presence of names decides the route here, not the binding.
    if (c.names.isEmpty()) {
        bindPositional(*report, c.values, c.binding == Binding::PositionalAsDates);
    } else {
        // Goes through the fields and looks up each one's value, so the order of the names need
        // not follow the template. A field that no name matches stays unset, and a name without a
        // value at its index is passed over.
        for (ReportParameter &field : report->ParameterFields()) {
            for (int i = 0; i < c.names.size() && i < c.values.size(); ++i) {
                if (field.Name().compare(c.names.at(i), sensitivity) == 0)
                    field.AddCurrentValue(c.values.at(i));
            }
        }
    }
    // These callers pass no hospital name or address among the values bound as dates, so the two
    // headings are set directly, with the same texts as the inputs above. This has to come before
    // rendering.
    if (c.binding == Binding::PositionalAsDates) {
        report->setHeading(0, QStringLiteral("General Hospital"));
        report->setHeading(1, QStringLiteral("1 Main Street"));
    }

    QString text;
    try {
        text = pagesOf(report->render(m_c));
    } catch (const RadError &e) {
        QFAIL(qPrintable(e.description()));
    }
    QString fileName = golden;
    // Turns each run of other characters into one underscore, so "A / B" becomes "A_B". The @ is
    // kept for the site rows. Row names that differ only in replaced characters would share one
    // file, so they must differ elsewhere.
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]+")), QStringLiteral("_"));
    const QString path = QDir(GoldenFolder).filePath(fileName + QStringLiteral(".txt"));
    QFile expected(path);
    // Only the value 1 switches to writing. The row then returns without comparing, so a pass in
    // this mode says nothing about the text. The file is flushed when expected goes out of scope.
    if (qEnvironmentVariableIntValue("RIS_UPDATE_GOLDEN") == 1) {
        QVERIFY(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expected.write(text.toUtf8());
        return;
    }
    // A missing file fails the row instead of being created, so a new case can't pass before its
    // text exists.
    QVERIFY2(expected.open(QIODevice::ReadOnly),
        qPrintable(path + QStringLiteral(" is missing; run with RIS_UPDATE_GOLDEN=1 and review it")));
    // Both modes use UTF-8 and open the file without QIODevice::Text, so line ends are compared as
    // stored. The page breaks above use a plain newline, and a file converted to CRLF would not
    // match.
    QCOMPARE(text, QString::fromUtf8(expected.readAll()));
}

// Supplies main. The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestReportGolden)
#include "tst_reportgolden.moc"
