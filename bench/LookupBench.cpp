/*
 * Times the program's database lookups and compares each with the bare SQL query behind it.
 * findKeys picks ordinary and extreme search values from the data, lookups turns them into named
 * calls with their raw queries, run measures both sides within a time budget, and table and plans
 * give the outcome as text. Calls and parts of the list's building use CurrentConnection(), so it
 * must be open before lookups is called. lastMessage carries a message box's text from run's
 * responder to a window fill, and the budget clock is shared by the whole process, so measurements
 * must not overlap.
 */
#include "LookupBench.h"

#include "AssessmentStatus.h"
#include "BenchData.h"
#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "ExamLookups.h"
#include "ExamPricing.h"
#include "FileNumbers.h"
#include "Globals.h"
#include "MarkupSetup.h"
#include "PatientChecks.h"
#include "Pickers.h"
#include "RadError.h"
#include "RadioSearchDb.h"
#include "Report.h"
#include "ReportCodes.h"
#include "ReportDispatch.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportSql.h"
#include "RowsModel.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "clsRadioSearch.h"
#include "frmListPrevPatients.h"
#include "frmRegisteredOPD.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultMaster.h"
#include "frmResultsFile.h"
#include "procs/LookupQueries.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <random>

namespace LookupBench {
namespace {

using HospitalDb::Procs::Query;

// ---- Stopping a call that runs over its budget ------------------------------------------------

// The embedded engine has no statement time-out: its progress callback stops the statement once
// the budget is spent. The callback is set on the connection's own SQLite handle, reached
// through the library the database driver already loaded.
using ProgressHandler = void (*)(void *, int, int (*)(void *), void *);

// Looks the function up once and keeps the answer, null included, in the static. RTLD_NOLOAD makes
// dlopen succeed only for a library already in the process, so the first call must come after the
// SQLite driver is loaded; Budget's constructor asks the driver for its handle first. On null
// there is no early stop: a call runs to its end and measure judges its time afterwards.
ProgressHandler sqliteProgressHandler()
{
    static const ProgressHandler handler = []() -> ProgressHandler {
        void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<ProgressHandler>(dlsym(library, "sqlite3_progress_handler"))
                       : nullptr;
    }();
    return handler;
}

// The callback compares this clock with the limit below. Both are process-wide: arm() restarts the
// clock for each measured call, and the Budget made last for an embedded connection sets the
// limit.
QElapsedTimer budgetClock;
qint64 budgetLimitMs = 0;

// A non-zero answer makes SQLite interrupt the running statement, which then fails with an error.
// With a limit of 2000, an elapsed time of 2000 ms still answers 0 and 2001 ms answers 1.
int stopWhenSpent(void *)
{
    return budgetClock.elapsed() > budgetLimitMs ? 1 : 0;
}

// Holds the time limit on one connection for as long as the object lives. PostgreSQL gets a
// command time-out and SQLite the progress callback, and the destructor takes either off again.
// Only a reference is kept, so the connection must outlive the budget. Copying is barred because
// two destructors would each undo the same limit.
class Budget
{
public:
    Budget(SqlConnection &c, int ms)
        : m_c(c)
    {
        if (c.engine() == SqlConnection::Engine::PostgreSQL) {
            m_previousTimeout = c.CommandTimeout();
            // Whole seconds, rounded up: 1500 ms gives (1500 + 999) / 1000 = 2, and 300 ms gives 1
            // rather than 0. A call that ends between the budget and the rounded time-out is still
            // marked over budget by measure.
            c.setCommandTimeout((ms + 999) / 1000);
            return;
        }
        const QVariant handle = c.database().driver()->handle();
        // The variant holds a pointer, so constData() is the address of that pointer and is
        // dereferenced once. The type name is compared first because the cast itself checks
        // nothing. Where one of the conditions fails, m_sqlite stays null, and neither arm() nor
        // the destructor touches the handle.
        if (sqliteProgressHandler() && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_sqlite = *static_cast<void *const *>(handle.constData());
        budgetLimitMs = ms;
    }
    ~Budget()
    {
        // For SQLite, an interval of 0 with a null callback removes the handler. Left in place, it
        // would go on stopping later statements of this connection once the clock had run past the
        // limit.
        if (m_c.engine() == SqlConnection::Engine::PostgreSQL)
            m_c.setCommandTimeout(m_previousTimeout);
        else if (m_sqlite)
            sqliteProgressHandler()(m_sqlite, 0, nullptr, nullptr);
    }
    Budget(const Budget &) = delete;
    Budget &operator=(const Budget &) = delete;

    // Starts the budget of one call. On SQLite a single clock covers the call's statements
    // together, since it is restarted here and not at each statement. measure arms the budget
    // before it starts its own timer, so the budget runs slightly ahead of the measured time.
    void arm() const
    {
        budgetClock.start();
        // SQLite asks the callback about once in 10000 of its virtual machine instructions, so a
        // statement can run a little past the limit before it is stopped.
        if (m_sqlite)
            sqliteProgressHandler()(m_sqlite, 10000, stopWhenSpent, nullptr);
    }

private:
    SqlConnection &m_c;
    void *m_sqlite = nullptr;
    int m_previousTimeout = 0;
};

// ---- The kinds of lookup ----------------------------------------------------------------------

QString lastMessage; // a window's failure message during a fill

// Builds a lookup around a stored procedure. The lambda copies its arguments and fetches
// CurrentConnection() only when it is called, so the lookup still works after run has switched to
// a fresh connection. The count it returns is that of the procedure's rows, while sql and binds
// are the raw query that run times beside it.
Lookup proc(const QString &name, const QString &procedure, const QStringList &args, const QString &sql,
    const QVariantList &binds)
{
    return { name, [procedure, args] { return int(CurrentConnection().callProc(procedure, args).count()); },
        sql, binds };
}

// Takes a ready-made query and also keeps its plan, which run hands to query() with the raw
// statement. The overload above leaves the plan at its default.
Lookup proc(const QString &name, const QString &procedure, const QStringList &args, const Query &q)
{
    Lookup l = proc(name, procedure, args, q.sql, q.binds);
    l.plan = q.plan;
    return l;
}

Lookup function(const QString &name, const QString &function, const QStringList &args, const QString &sql,
    const QVariantList &binds)
{
    // A function answers one value, which may be null where its query finds a row: it counts no rows.
    return { name,
        [function, args] {
            // The answer itself is dropped. The -1 that follows makes table show the raw query's
            // row count instead.
            CurrentConnection().callFunction(function, args);
            return -1;
        },
        sql, binds };
}

// Sets the flag on a copy and returns it, so that a proc() call can be wrapped in place inside a
// list.
Lookup findingRows(Lookup l)
{
    l.findsRows = true;
    return l;
}

// A pick list's fill: the window made, its criteria set, its grid filled.
template <typename Window>
Lookup fill(
    const QString &name, std::function<void(Window &)> load, const QString &sql, const QVariantList &binds)
{
    return { name,
        [load] {
            // The window is built anew in each call, so its construction is part of the measured
            // time. The message is cleared before the load, or the failure of an earlier window
            // would be charged to this one.
            Window w;
            lastMessage.clear();
            load(w);
            // A window reports failure in a message box, which run's responder answers with OK and
            // stores in lastMessage. Thrown as a RadError, the text reaches measure as an error;
            // without this a failed fill would look like a quick one with few rows. A mere notice
            // counts as a failure too, since the kind of box is not looked at.
            if (!lastMessage.isEmpty())
                throw RadError(lastMessage);
            return int(RowsView::model(w.template findChild<QTableView *>())->rowCount());
        },
        sql, binds };
}

// For calls that decide themselves what they count. The ones built in this namespace return a
// number of rows or lines, or 1 and 0 for found and not found.
Lookup service(const QString &name, std::function<int()> call, const QString &sql, const QVariantList &binds)
{
    return { name, std::move(call), sql, binds };
}

// Pricing one out-patient charge line as the charging windows do: the exam found through the
// code search, the patient's rate chain (HMO class, special rate, ER), the line and its fees
// written, then the department's mark-ups over the line.
const QString PricedExam = QStringLiteral("XR-CHEST-PA");

// Prices a whole line against a raw query that reads just the exam's row, so the ratio shows what
// the rate chain, the fees and the mark-ups add to that one read. A line that is not priced
// throws, and the table then shows an error instead of a misleadingly short time.
Lookup priceOneLine(const Keys &k)
{
    // The department's section and settings are read once, before the first timed call.
    auto prepared = std::make_shared<bool>(false);
    // Copying a std::function copies its lambda, so the flag sits behind a shared pointer and the
    // copies see one flag. The setup falls in the first call, which measure treats as a warm-up
    // and leaves out of the samples.
    auto call = [visit = k.outVisit, department = k.department, prepared] {
        Globals &g = G();
        if (!*prepared) {
            g.gCodeSearch = std::make_unique<CodeSearch>();
            g.gCodeSearch->setConnection(&CurrentConnection());
            g.gSectionForm = CurrentConnection()
                                 .scalar(QStringLiteral("SELECT Form FROM RADIOLOGY.tbRadiologyRevenues "
                                                        "WHERE RevenueID = ?"),
                                     { department })
                                 .toString();
            StoredProcs::LoadDepartmentSettings(department);
            *prepared = true;
        }
        namespace C = OutPatientColumn;
        ChargeGridModel model;
        model.setColumns(QList<ChargeGridModel::Column>(C::Count));
        ChargeGridEditor editor(model, GridRules::outPatient(false, false, false, false), {});
        model.setCell(1, C::Department, department);
        // ValidateExams is given the editor and no row, so the cell it works on has to be set
        // through the editor beforehand.
        editor.setCurrent(1, C::Code);
        if (ExamPricing::ValidateExams(editor, PricedExam, { visit, false }) != ExamPricing::Outcome::Priced)
            throw RadError(QStringLiteral("%1 was not priced").arg(PricedExam));
        const MarkupVariant variant = MarkupVariant::outPatient();
        // A department for which load finds no mark-ups gets default settings, so recompute runs
        // in that case as well and the call keeps the same steps.
        const MarkupSettings settings
            = MarkupSetup::load(CurrentConnection(), department, variant).value_or(MarkupSettings());
        MarkupConditions conditions;
        conditions.statBox = true;
        Markup::recompute(model.linesForUpdate(), settings, conditions, variant);
        return model.lineCount();
    };
    return service(QStringLiteral("price one line"), call,
        QStringLiteral("SELECT XRayExamID AS ResultCode, Description AS Name, RateA, RateB, RateC, RateD, "
                       "RateE, RateF, RateG, RateH, FixRate, Classification FROM BUILD_FILE.tbCoXRayExam "
                       "WHERE XRayExamID = ?"),
        { PricedExam });
}

// ---- The department's reports --------------------------------------------------------------

// The report of a plan opened as the date-range window opens it, its sub-reports filled.
std::shared_ptr<Report> openedReport(const ReportCodes::Plan &p)
{
    // Both ways leave the opened report in gCurrentReport. PrepareSubreport is given no report to
    // work on, so it has to follow OpenReport.
    if (p.way == ReportCodes::Way::NamedModeless) {
        ReportDispatch::openByName(p, Qt::CaseSensitive);
    } else {
        ModFunc::OpenReport(ReportFiles::templatePath(p.templateName), p.database, p.parameters);
        for (const ReportCodes::Subreport &sub : p.subreports)
            ModFunc::PrepareSubreport(sub.name, QStringLiteral("RADIOLOGY"), sub.parameters);
    }
    if (!gCurrentReport)
        throw RadError(p.templateName + QStringLiteral(" did not open"));
    // release() empties the global and hands the ownership to the caller. The next opening then
    // starts from null, which is what lets the check above recognise a report that did not open.
    return std::shared_ptr<Report>(gCurrentReport.release());
}

// The main data query of a report as it runs it.
Query mainQuery(const Report &r)
{
    // The data set without a name is the main one, and named ones are passed over. The first
    // unnamed set is returned at once; a report without one gets SELECT 1, so the raw column still
    // has a statement to time.
    for (const ReportDataDef &data : r.definition().data) {
        if (!data.name.isEmpty())
            continue;
        // The callback answers with the table to use for each reference in the SQL. A reference
        // listed in keep stays as written, one that matches a report table's name, in upper or
        // lower case, becomes that table's Location, and the rest stay unchanged.
        const ReportSql::Prepared prepared = ReportSql::prepare(data.sql, [&](const QString &ref) {
            if (data.keep.contains(ref, Qt::CaseInsensitive))
                return ref;
            for (const ReportTable &t : r.Tables()) {
                if (t.Name().compare(ref, Qt::CaseInsensitive) == 0)
                    return t.Location();
            }
            return ref;
        });
        Query q { prepared.sql, {} };
        // The statement takes its values by position, so they are appended in the order in which
        // prepare lists the names. A name listed twice is therefore bound twice.
        for (const QString &name : prepared.binds) {
            for (const ReportParameter &field : r.ParameterFields()) {
                if (field.Name().compare(name, Qt::CaseInsensitive) == 0)
                    q.binds.append(field.boundValue());
            }
        }
        return q;
    }
    return { QStringLiteral("SELECT 1"), {} };
}

// Each report code of the date-range window over the last month with requests: the call runs
// its queries and lays it out, the raw query is its main data.
QList<Lookup> reportRows(const Keys &k)
{
    // With k.today at 2024-03-17 the range runs from 03/01/2024 to 03/17/2024: from the first of
    // that month to the last day with requests, and not over a full thirty days.
    const QDate last = QDate::fromString(k.today, Qt::ISODate);
    ReportCodes::Inputs in;
    in.start = QDate(last.year(), last.month(), 1).toString(QStringLiteral("MM/dd/yyyy"));
    in.end = last.toString(QStringLiteral("MM/dd/yyyy"));
    in.company = QStringLiteral("General Hospital");
    in.address = QStringLiteral("1 Main Street");
    in.revenue = in.revid = k.department;
    in.section = QStringLiteral("X-RAY");
    in.form = QStringLiteral("XRAY");
    in.user = QStringLiteral("ADMIN01");
    in.subCode = QStringLiteral("1");
    in.patientType = QStringLiteral("A");
    // One template is probed to learn whether the reports can be found.
    // BenchTarget::pointProgramAt sets the program folder to a newly made temporary one, and in
    // such a case the source tree is used instead. The leading :: is needed because
    // LookupBench::Settings hides the program's own class.
    if (ReportFiles::resolve(QStringLiteral("SectionList.rpt")).isEmpty())
        ::Settings::setProgramFolder(SourcePaths::file({}));
    QList<Lookup> rows;
    for (const QString &code : ReportCodes::codes()) {
        const std::optional<ReportCodes::Plan> p = ReportCodes::plan(code, in);
        // A code without a plan, one whose plan is a role panel and one whose template cannot be
        // found get no row, so the number of report rows depends on the templates at hand.
        if (!p || p->way == ReportCodes::Way::RolePanel || ReportFiles::resolve(p->templateName).isEmpty())
            continue;
        // The plan is copied into the lambda, because p ends with this pass of the loop while the
        // lookup lives on. Each call opens the report again before laying it out, so the opening
        // is part of the measured time.
        Lookup l { QStringLiteral("report %1 (%2), a month").arg(code, p->templateName),
            [p = *p] {
                // Its pages are no rows of the raw query: it counts none.
                openedReport(p)->render(CurrentConnection());
                return -1;
            },
            QStringLiteral("SELECT 1"), {} };
        // Opens the report once while the list is built, outside the timing, only to read its main
        // query. If that fails, the row is kept with SELECT 1 as its raw query.
        try {
            const Query q = mainQuery(*openedReport(*p));
            l.sql = q.sql;
            l.binds = q.binds;
        } catch (const RadError &) {
            // The call reports it.
        }
        rows.append(l);
    }
    return rows;
}

// ---- The queries the procedures run ------------------------------------------------------------

const QString PendingRequestSql = QStringLiteral(
    "SELECT R.RequestNum, R.ItemID, R.Description, R.TransDate FROM RADIOLOGY.tbRadiologyRequests R WHERE "
    "R.IdNum = ? AND R.RevenueID = ? AND COALESCE(R.Status, '') NOT IN ('C', 'R')");
// Has two placeholders for one number, because the registration may belong to an admission or to
// an out-patient visit; callers bind the same value twice.
const QString PatientClassSql
    = QStringLiteral("SELECT PatientClass FROM PATIENT_DATA.tbPatient WHERE IDNum = ? UNION ALL SELECT "
                     "PatientClass FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?");
// The column is fixed to XRayNum, so the query fits only a department whose file numbers are X-ray
// numbers. Elsewhere the column is asked of fileNumberColumn(department).
const QString FileNumSql = QStringLiteral(
    "SELECT XRayNum AS FileNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ? AND COALESCE(XRayNum, '') <> ''");

// The queries the procedures run, read from where the procedures take them.
HospitalDb::Procs::Query requestMasterQuery(const QString &search)
{
    // Reads 500 rows from the start. requestMaster gives the procedure only the search text, so
    // this limit applies to the raw side alone.
    return HospitalDb::Procs::requestMasterQuery(search, { 500, 0 });
}

Lookup requestMaster(const QString &name, const QString &search)
{
    const HospitalDb::Procs::Query q = requestMasterQuery(search);
    return proc(name, QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { search }, q.sql, q.binds);
}

HospitalDb::Procs::Query previousPatientQuery(
    const QString &department, bool inPatient, bool exact, const QString &search, int rows = 500)
{
    return HospitalDb::Procs::previousPatientQuery(department, inPatient, exact, search, { rows, 0 });
}

// A number is looked up on its own; a name is searched a batch at a time, as the pick list reads it.
Lookup previousPatient(const QString &name, const Keys &k, bool inPatient, bool exact, const QString &search)
{
    // For a name, the procedure is given the same batch as the raw query, as a fifth and a sixth
    // argument. For a number it gets four arguments and no batch, and the raw query is limited to
    // 500 rows.
    const int rows = exact ? 500 : PickList::BatchRows;
    const HospitalDb::Procs::Query q = previousPatientQuery(k.department, inPatient, exact, search, rows);
    QStringList args { k.department, inPatient ? QStringLiteral("I") : QStringLiteral("O"),
        exact ? QStringLiteral("2") : QStringLiteral("1"), search };
    if (!exact)
        args << QString::number(rows) << QStringLiteral("0");
    return proc(name, QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"), args, q);
}

Lookup previousPatientList(const QString &name, const Keys &k, bool inPatient, const QString &search)
{
    // The window shows the first batch at once and reads the rest as the list is scrolled.
    const HospitalDb::Procs::Query q
        = previousPatientQuery(k.department, inPatient, false, search, PickList::BatchRows);
    // fill takes only the SQL and its values, so the query's plan is added afterwards. Without it
    // the raw statement would run with a different plan setting than in previousPatient.
    Lookup l = fill<frmListPrevPatients>(
        name,
        [inPatient, search](frmListPrevPatients &w) {
            // The criteria are fields of the window and must be set before Form_Load, which runs
            // the search. POption 1 is the search by name here, as the argument "1" is in
            // previousPatient.
            w.Patient_Type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
            w.POption = 1;
            w.SearchString = search;
            w.Form_Load();
        },
        q.sql, q.binds);
    l.plan = q.plan;
    return l;
}

// The day after an ISO date, as ISO text.
QString nextDay(const QString &isoDay)
{
    // Gives the open end of a one-day range, so that a row with a time of day within the date
    // still matches: 2024-12-31 gives 2025-01-01. Text that is no ISO date gives an empty string.
    return QDate::fromString(isoDay, Qt::ISODate).addDays(1).toString(Qt::ISODate);
}

QString firstValue(const SqlConnection &c, const QString &sql, const QVariantList &binds = {})
{
    // Numbers come back as text too, which is the form the procedures' arguments take. findKeys
    // tests for an empty string to learn that nothing was found.
    return c.scalar(sql, binds).toString();
}

// ---- The registration, request and result lists --------------------------------------------

// The list procedures' arguments of a batch, and the batch of their queries.
const QStringList FirstBatch { QString::number(PickList::BatchRows), QStringLiteral("0") };
// The same batch as FirstBatch, there as text for the procedures and here as numbers for the raw
// queries. The two must change together, or a call and its raw query would read different amounts.
constexpr HospitalDb::Procs::Batch FirstBatchRows { PickList::BatchRows, 0 };

Lookup registrations(
    const QString &name, bool admissions, bool currentOnly, bool byNumber, const QString &search)
{
    // The raw query is built from the same flags that choose the procedure and fill its arguments,
    // so the two sides stay a pair. currentOnly and byNumber travel as "1" or "0", in that order,
    // before the search text and the batch.
    const Query q
        = HospitalDb::Procs::registrationsQuery(admissions, currentOnly, byNumber, search, FirstBatchRows);
    return proc(name,
        admissions ? QStringLiteral("RADIOLOGY..spGlobal_RegisteredIPD")
                   : QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"),
        QStringList { currentOnly ? QStringLiteral("1") : QStringLiteral("0"),
            byNumber ? QStringLiteral("1") : QStringLiteral("0"), search }
            + FirstBatch,
        q.sql, q.binds);
}

Query requestListQuery(const QString &department, const QString &search)
{
    return HospitalDb::Procs::requestListQuery(department, search, {}, FirstBatchRows);
}

Query resultListQuery(const QString &department, const QString &searchKey, const QString &search)
{
    // Only key "3", the file number, names a column; "1" searches by name and "2" by hospital
    // number, and both pass an empty one. Mind the order of the arguments: this helper takes the
    // department first, the function it calls takes the key first.
    return HospitalDb::Procs::resultListQuery(searchKey, department,
        searchKey == QLatin1String("3") ? QStringLiteral("XRayNum") : QString(), search, FirstBatchRows);
}

// A lookup that writes (a file number's claim), undone after each call so that every call
// finds the database as the first did.
Lookup undone(const QString &name, std::function<int()> call, const Query &q)
{
    return { name,
        [call] {
            // The start of the transaction and the rollback are part of the measured time. The
            // rollback also runs when the call throws, since an open transaction would spill over
            // into the lookups that follow on the same connection; the exception then goes on to
            // measure.
            const SqlConnection &c = CurrentConnection();
            c.beginTransaction();
            try {
                const int rows = call();
                c.rollback();
                return rows;
            } catch (...) {
                c.rollback();
                throw;
            }
        },
        q.sql, q.binds };
}

// The ward-request inbox of the department, of everyone or of the names that begin with `search`:
// its first batch, as the window reads it.
Lookup wardInbox(const QString &name, const QString &department, const QString &search)
{
    // The raw query is built here, from the connection and the department's file-number column, so
    // this lookup can only be made while a connection is open. An empty search stands for
    // everyone's requests.
    return proc(name, QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs"),
        QStringList { QStringLiteral("0"), department, search } + FirstBatch,
        HospitalDb::Procs::wardInboxQuery(CurrentConnection(), department,
            HospitalDb::Procs::fileNumberColumn(department), search, FirstBatchRows));
}

// The department's cash assessments by the start of the patient's name, every day's or today's.
Lookup assessmentStatus(const QString &name, const QString &department, const QString &search, bool previous)
{
    // The window reads the first batch, the rest as the user scrolls.
    const AssessmentStatus::Batch first { PickList::BatchRows, 0 };
    // The day in the raw query is the server's date at the time the list is built. The same first
    // batch goes into this query and, through the capture, into the call.
    const AssessmentStatus::Query q = AssessmentStatus::listQuery(
        department, search, false, previous, CurrentConnection().serverNow().date(), first);
    return service(
        name,
        [department, search, previous, first] {
            return int(AssessmentStatus::list(CurrentConnection(), department, search, false, previous, first)
                           .count());
        },
        q.sql, q.binds);
}

// The request search of result entry, cancellation and the request pick list: request numbers
// whole, as the search service reads them; a name or a charge slip a batch, as the pick list does.
Lookup requestSearch(const QString &name, const QString &department, const QString &mode, const QString &text,
    HospitalDb::Procs::RequestSearch what)
{
    // Mode "0" takes request numbers and reads them without a batch: the procedure gets three
    // arguments and the raw query no limit. The other modes used here, "1" for a name and "2" for
    // a charge slip, add the first batch on both sides.
    const bool pickList = mode != QLatin1String("0");
    return proc(name,
        what == HospitalDb::Procs::RequestSearch::Cancellable
            ? QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel")
            : QStringLiteral("RADIOLOGY..spRadio_SearchRequest"),
        QStringList { mode, department, text } + (pickList ? FirstBatch : QStringList()),
        HospitalDb::Procs::requestSearchQuery(mode, department, text, what,
            pickList ? std::optional<HospitalDb::Procs::Batch>(FirstBatchRows) : std::nullopt));
}

// The request status list of the department's kind of section over some days (month/day/year):
// its first batch, as the window reads it. The raw query is the one over the kind's departments.
Lookup requestStatus(
    const QString &name, const Keys &k, const QDate &from, const QDate &to, const QString &search)
{
    // The group's departments are read here, while the lookup is built, so the raw time leaves
    // that query out; the call is given the group number instead. The procedure takes its days as
    // month/day/year and the raw query as ISO text: 03/17/2024 on one side, 2024-03-17 on the
    // other.
    const QString usFormat = QStringLiteral("MM/dd/yyyy");
    const Query group = HospitalDb::Procs::groupDepartmentsQuery(k.groupNum);
    const Rows found = CurrentConnection().query(group.sql, group.binds);
    QStringList departments;
    for (int r = 0; r < found.count(); ++r)
        departments << found.text(r, 0);
    return proc(name, QStringLiteral("RADIOLOGY..spRadio_RequestStatus"),
        QStringList { k.groupNum, from.toString(usFormat), to.toString(usFormat), search } + FirstBatch,
        HospitalDb::Procs::requestStatusQuery(
            departments, from.toString(Qt::ISODate), to.toString(Qt::ISODate), search, FirstBatchRows));
}

// ---- Timing -------------------------------------------------------------------------------------

Timing measure(const std::function<int()> &call, const Budget &budget, const LookupBench::Settings &s)
{
    // Runs the call up to iterations + 1 times and keeps the median, which a single slow run
    // cannot pull up as it would a mean. iterations must be at least 1, so that a sample remains
    // after the warm-up. The first error or overrun ends the measuring, and medianMs then keeps
    // its initial value. Only a RadError becomes a result; other exceptions pass through to the
    // caller.
    Timing t;
    QList<double> samples;
    double spent = 0;
    for (int i = 0; i <= s.iterations; ++i) {
        QElapsedTimer timer;
        budget.arm();
        timer.start();
        try {
            t.rows = call();
        } catch (const RadError &e) {
            // A statement stopped by the budget arrives as an ordinary error, so the elapsed time
            // has to tell the two apart. The margin of 5 percent allows for the budget being armed
            // before this timer starts. With a budget of 2000 ms, an error after 1900 ms or more
            // counts as over budget, and one after 1899 ms is reported as an error.
            if (timer.elapsed() >= s.budgetMs * 95 / 100)
                t.overBudget = true;
            else
                t.error = e.description();
            return t;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Catches a call that ended by itself but too late, for instance where no early stop could
        // be installed. The test comes before the warm-up is skipped, so a lookup that is far too
        // slow is run only once.
        if (ms > s.budgetMs) {
            t.overBudget = true;
            return t;
        }
        if (i == 0)
            continue; // warms the caches
        samples.append(ms);
        spent += ms;
        // Ends the series once the samples add up to more than 3 seconds. At 700 ms each, four
        // samples make 2800 and a fifth is taken; that one brings 3500 and is the last.
        if (spent > 3000)
            break;
    }
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    // An odd count has one middle sample. With an even count the two middle ones are averaged: 4,
    // 6, 9 and 13 ms give (6 + 9) / 2 = 7.5.
    t.medianMs = n % 2 ? samples.at(n / 2) : (samples.at(n / 2 - 1) + samples.at(n / 2)) / 2;
    return t;
}

QString cell(const Timing &t, int budgetMs)
{
    // An overrun or an error leaves the median unset, so both are tested before it; otherwise they
    // would print as the dash of a lookup that was not measured. A budget of 1500 ms prints as ">
    // 1.5 s".
    if (t.overBudget)
        return QStringLiteral("> %1 s").arg(budgetMs / 1000.0);
    if (!t.error.isEmpty())
        return QStringLiteral("error");
    if (t.medianMs < 0)
        return QStringLiteral("-");
    // Short times keep three decimals and longer ones a single decimal: 0.0421 prints as 0.042 and
    // 12.34 as 12.3.
    return QString::number(t.medianMs, 'f', t.medianMs < 10 ? 3 : 1);
}

} // namespace

// Picks the search values from the data, from the busiest patient to a surname nobody bears. The
// department is the one a new Keys starts with. A department without requests is refused with an
// error; other keys may stay empty when the data has no match for them.
Keys findKeys(const SqlConnection &c)
{
    Keys k;
    const QString dept = k.department;
    k.groupNum = firstValue(
        c, QStringLiteral("SELECT Gtype FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"), { dept });
    // Patients with equally many requests are ordered by their number, so repeated runs over the
    // same data search for the same patient.
    k.busyHospNum = firstValue(c,
        QStringLiteral(
            "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? GROUP BY HospNum "
            "ORDER BY COUNT(*) DESC, HospNum LIMIT 1"),
        { dept });
    // Looks for exactly BenchData::ManyRequests requests, not for at least that many. Without such
    // a patient the key stays empty and manyRequestsRows adds no lookups.
    k.manyHospNum = firstValue(c,
        QStringLiteral(
            "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? GROUP BY HospNum "
            "HAVING COUNT(*) = ? ORDER BY HospNum LIMIT 1"),
        { dept, BenchData::ManyRequests });
    // Later keys build on this patient and on the department's requests, so there is no point in
    // going on without one.
    if (k.busyHospNum.isEmpty())
        throw RadError(QStringLiteral("The database holds no X-ray requests: generate the data first."));
    k.typicalHospNum = firstValue(c,
        QStringLiteral(
            "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? GROUP BY HospNum "
            "HAVING COUNT(*) BETWEEN 2 AND 4 ORDER BY HospNum LIMIT 1"),
        { dept });
    // Where no patient has two to four requests the busiest one takes the place, so that the
    // lookups for a typical patient still have a number to search for.
    if (k.typicalHospNum.isEmpty())
        k.typicalHospNum = k.busyHospNum;
    k.surname = BenchData::busiestSurname();
    // Written with a comma and a space between last and first name. The first name is that of the
    // patient with the lowest hospital number among the bearers, so the search is for somebody who
    // exists and stays the same from run to run.
    k.busyName = k.surname + QStringLiteral(", ")
        + firstValue(c,
            QStringLiteral(
                "SELECT FirstName FROM PATIENT_DATA.tbMaster WHERE LastName = ? ORDER BY HospNum LIMIT 1"),
            { k.surname });
    // The patients of each surname, for the searches by names of every frequency.
    const Rows counts = c.query(QStringLiteral("SELECT LastName, COUNT(*) AS Patients FROM "
                                               "PATIENT_DATA.tbMaster GROUP BY LastName ORDER BY 2 DESC, 1"));
    // Scans the surname counts for the one closest to the wanted number of patients. Only a
    // strictly smaller distance replaces the best so far, and the rows come in falling order, so a
    // tie goes to the more frequent surname: for 1000, a surname of 1020 patients is kept over one
    // of 980. Without rows the answer is an empty string.
    const auto nearest = [&counts](qint64 patients) {
        QString best;
        qint64 distance = std::numeric_limits<qint64>::max();
        for (int i = 0; i < counts.count(); ++i) {
            const qint64 d = std::abs(counts.value(i, 1).toLongLong() - patients);
            if (d < distance) {
                distance = d;
                best = counts.text(i, 0);
            }
        }
        return best;
    };
    // nameSearches compares some of these labels, and QWXYZ, as plain text, so a change here must
    // be made there as well. On a small database nearest can return one surname for several
    // labels, whose rows then differ in name only.
    k.surnames = { { QStringLiteral("busiest surname"), BenchData::busiestSurname() },
        { QStringLiteral("a surname of about 3 500 patients"), nearest(3500) },
        { QStringLiteral("a surname of about 1 000 patients"), nearest(1000) },
        { QStringLiteral("a rare surname"), nearest(3) },
        { QStringLiteral("a surname nobody bears"), QStringLiteral("QWXYZ") } };
    k.typicalSurname = firstValue(c,
        QStringLiteral("SELECT LastName FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { k.typicalHospNum });
    // Taken from the busiest patient's own requests, the newest first. It stays empty when none of
    // them belongs to an out-patient visit.
    k.outVisit = firstValue(c,
        QStringLiteral(
            "SELECT IdNum FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ? AND "
            "IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbOutPatient) ORDER BY RequestNum DESC LIMIT 1"),
        { k.busyHospNum, dept });
    // The registration and the exam are read from one row, so that the lookups which take both are
    // given a pair that belongs together. Two separate queries could return an exam the admission
    // never had.
    const Rows admission = c.query(
        QStringLiteral(
            "SELECT IdNum, ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND IdNum IN "
            "(SELECT IDNum FROM PATIENT_DATA.tbPatient) ORDER BY RequestNum DESC LIMIT 1"),
        { dept });
    k.admission = admission.text(0, u"IdNum");
    k.item = admission.text(0, u"ItemID");
    // Drawn from the results table and not from the requests, so that the result lookups are given
    // a request that has a result.
    k.requestNum = firstValue(c,
        QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyResults WHERE RevenueID = ?"),
        { dept });
    k.chargeSlip = firstValue(c,
        QStringLiteral(
            "SELECT RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND RefNum IS NOT "
            "NULL ORDER BY RequestNum DESC LIMIT 1"),
        { dept });
    // The last day with a request in the data, over the whole table and not just the department,
    // because generated data need not reach up to the present. The first ten characters drop a
    // time of day: 2024-03-17 08:15:00 becomes 2024-03-17.
    k.today
        = firstValue(c, QStringLiteral("SELECT MAX(TransDate) FROM RADIOLOGY.tbRadiologyRequests")).left(10);
    return k;
}

namespace {

// ---- The films ----------------------------------------------------------------------------------

// The borrowed-films status list searched by `mode` ("1" every loan, "2" borrower, "3" patient,
// "4" request number) for `text`: its first batch, as the window reads it.
Lookup borrowedFilmStatus(
    const QString &name, const QString &department, const QString &mode, const QString &text)
{
    // The procedure is given only the department, while the raw query also needs the name of that
    // department's file-number column, which is worked out here.
    return proc(name, QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"),
        QStringList { department, mode, text } + FirstBatch,
        HospitalDb::Procs::borrowedFilmsQuery(
            department, mode, text, HospitalDb::Procs::fileNumberColumn(department), FirstBatchRows));
}

// The loans and the film counts of a request as the film windows read them.
QList<Lookup> filmLookups(const Keys &k)
{
    const QString d = k.department;
    const SqlConnection &c = CurrentConnection();
    // The loan entered last, whether still open or already returned, so the lookup for an open
    // loan may find no row.
    const QString lent = firstValue(c,
        QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = ? "
                       "ORDER BY LoanID DESC LIMIT 1"),
        { d });
    // Of the last names of the newest loans, the one the fewest patients bear.
    const QString rareSurname = firstValue(c,
        QStringLiteral(
            "SELECT q.LastName FROM (SELECT RequestNum FROM RADIOLOGY.tbRadioBorrowedFilms WHERE "
            "RevenueID = ? ORDER BY BorrowedDate DESC, LoanID DESC LIMIT 50) b "
            "JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = b.RequestNum "
            "ORDER BY (SELECT COUNT(*) FROM PATIENT_DATA.tbMaster m WHERE m.LastName = q.LastName), "
            "q.LastName LIMIT 1"),
        { d });
    // The folder is named by a request number: the highest one of the busiest patient, the patient
    // with the most requests in the department.
    const QString folder = firstValue(c,
        QStringLiteral(
            "SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ?"),
        { k.busyHospNum, d });
    // Request numbers go to the procedures as text and to the raw queries as numbers through
    // toLongLong, where an empty key becomes 0. The film counts are asked for k.requestNum, a
    // request with a result, and the loans for the request found in lent.
    return {
        borrowedFilmStatus(
            QStringLiteral("borrowed-films status, every loan"), d, QStringLiteral("1"), QString()),
        borrowedFilmStatus(QStringLiteral("borrowed-films status, a doctor's surname"), d,
            QStringLiteral("2"), QStringLiteral("DR. REYES")),
        borrowedFilmStatus(
            QStringLiteral("borrowed-films status, busiest surname"), d, QStringLiteral("3"), k.surname),
        borrowedFilmStatus(
            QStringLiteral("borrowed-films status, a rare surname"), d, QStringLiteral("3"), rareSurname),
        borrowedFilmStatus(
            QStringLiteral("borrowed-films status, request number"), d, QStringLiteral("4"), lent),
        proc(QStringLiteral("open loan of a request"), QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm"),
            { d, lent },
            QStringLiteral("SELECT BorrowedBy, Location, BorrowedDate, ByFolder AS byfolder "
                           "FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = ? AND RequestNum = ? "
                           "AND ReturnedDate IS NULL ORDER BY LoanID DESC LIMIT 1"),
            { d, lent.toLongLong() }),
        proc(QStringLiteral("exams of a folder, busiest patient"),
            QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), QStringList { folder, d } + FirstBatch,
            HospitalDb::Procs::folderExamsQuery(d, folder.toLongLong(), FirstBatchRows)),
        proc(QStringLiteral("films used and spoiled of a request"),
            QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), { k.groupNum, k.requestNum },
            HospitalDb::Procs::requestWasteQuery(
                d, k.requestNum.toLongLong(), HospitalDb::Procs::fileNumberColumn(d))),
        proc(QStringLiteral("films used of a request"), QStringLiteral("Radiology..spRadio_FilmUsed"),
            { k.requestNum, d, QString(), QString() },
            HospitalDb::Procs::filmsUsedQuery(d, k.requestNum.toLongLong())),
    };
}

// The searches by name, each at names of every frequency; those of a name that patients bear
// find rows in the generated data where the department has them.
QList<Lookup> nameSearches(const Keys &k)
{
    const QString d = k.department;
    const QString us = QStringLiteral("US");
    QList<Lookup> rows;
    // Each surname gives four lookups, so the five from findKeys give twenty. The raw query for
    // billed patients gets the surname in upper case, the procedure as it stands. The raw query
    // for request slips starts seven days before the server's date at the time the list is built.
    for (const auto &[label, surname] : k.surnames) {
        // The invented surname is meant to find nothing and the rare one may find nothing, so
        // neither is marked as finding rows. Of the labels from findKeys, common is left true for
        // the busiest surname and the two of middling frequency.
        const bool borne = surname != QLatin1String("QWXYZ");
        const bool common = borne && label != QLatin1String("a rare surname");
        Lookup billed = proc(QStringLiteral("billed patients, ") + label,
            QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), QStringList { surname } + FirstBatch,
            HospitalDb::Procs::billedPatientsQuery(surname.toUpper(), FirstBatchRows));
        billed.findsRows = common;
        Lookup slips = proc(QStringLiteral("request slips by last name, ") + label,
            QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"),
            QStringList { QStringLiteral("1"), d, surname } + FirstBatch,
            HospitalDb::Procs::requestSlipsQuery(CurrentConnection(), QStringLiteral("1"), d, surname,
                CurrentConnection().serverNow().date().addDays(-7).toString(Qt::ISODate), FirstBatchRows));
        slips.findsRows = common;
        Lookup appointments = proc(QStringLiteral("appointments by name (US), ") + label,
            QStringLiteral("Radiology..spUltra_SearchAppointment"), { surname, us },
            HospitalDb::Procs::appointmentsByNameQuery(surname, us));
        // Marked for the busiest surname alone, a narrower rule than for billed patients and
        // slips: the less frequent surnames may well have no appointment in the US department.
        appointments.findsRows = label == QLatin1String("busiest surname");
        rows << billed << wardInbox(QStringLiteral("ward-request inbox, ") + label, d, surname) << slips
             << appointments;
    }
    return rows;
}

// The result list of the patient of BenchData::ManyRequests requests, by hospital number and by
// file number: a patient's rows are read only down to the batch's end, whatever their number.
QList<Lookup> manyRequestsRows(const Keys &k, const QString &d)
{
    // An empty list adds nothing when it is joined with +, so data without such a patient simply
    // lacks these two rows.
    if (k.manyHospNum.isEmpty())
        return {};
    // Both lookups then ask for the same patient's results, once by the hospital number and once
    // by this file number.
    const QString fileNum = firstValue(CurrentConnection(),
        QStringLiteral("SELECT XRayNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { k.manyHospNum });
    const QString many = QString::number(BenchData::ManyRequests);
    return {
        findingRows(proc(QStringLiteral("result list, hospital number, %1 requests").arg(many),
            QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { QStringLiteral("2"), d, k.manyHospNum } + FirstBatch,
            resultListQuery(d, QStringLiteral("2"), k.manyHospNum))),
        findingRows(proc(QStringLiteral("result list, file number, %1 requests").arg(many),
            QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { QStringLiteral("3"), d, fileNum } + FirstBatch,
            resultListQuery(d, QStringLiteral("3"), fileNum))),
    };
}

} // namespace

// Assembles the full list in the order in which table prints it. Building it already costs time,
// as it reads file numbers and group departments from the database and opens the reports once. A
// procedure's arguments and its raw query's values stand side by side; a change to one side needs
// the same change on the other, or the ratio would compare two different searches.
QList<Lookup> lookups(const Keys &k)
{
    const QString d = k.department;
    // The procedures take a day as month/day/year, while the raw queries bind the ISO text of
    // k.today.
    const QString today = QDate::fromString(k.today, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
    // This is the date of the computer the tool runs on. It is bound in the raw query for today's
    // appointments, whose procedure is given no day.
    const QString serverToday = QDate::currentDate().toString(Qt::ISODate);
    const QDate lastDay = QDate::fromString(k.today, Qt::ISODate);
    // The X-ray file number of the busiest patient, for the file-number searches.
    const QString fileNum = firstValue(CurrentConnection(),
        QStringLiteral("SELECT XRayNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { k.busyHospNum });
    // The program installs the database searches when it registers its windows; without them a
    // search answers "not found" at once.
    installRadioSearch();
    // Within a proc() entry the order is name, procedure, arguments, raw query and its values. For
    // a fill the raw query reads only the list's first batch, so the ratio shows what the window
    // adds to it: its construction, its other work and the filling of the grid.
    return QList<Lookup> {
        // The pick lists and the procedures behind them.
        requestMaster(QStringLiteral("request master, busiest surname"), k.surname),
        requestMaster(QStringLiteral("request master, LAST, FIRST"), k.busyName),
        requestMaster(QStringLiteral("request master, typical patient's surname"), k.typicalSurname),
        requestMaster(QStringLiteral("request master, hospital number"), k.busyHospNum),
        fill<frmRequestMaster>(
            QStringLiteral("fill frmRequestMaster, busiest surname"),
            [s = k.surname](frmRequestMaster &w) {
                // The search text has to be in place before Form_Load, which runs the search and
                // fills the grid whose rows are counted right after.
                w.SearchCriteria = s;
                w.Form_Load();
            },
            requestListQuery(d, k.surname).sql, requestListQuery(d, k.surname).binds),
        // The request and results files read a batch at a time, as their windows do.
        proc(QStringLiteral("request file, busy patient"), QStringLiteral("RADIOLOGY..spRadio_RequestFile"),
            QStringList { k.busyHospNum, d } + FirstBatch,
            HospitalDb::Procs::requestFileQuery(k.busyHospNum, d, FirstBatchRows)),
        proc(QStringLiteral("request file, typical patient"),
            QStringLiteral("RADIOLOGY..spRadio_RequestFile"),
            QStringList { k.typicalHospNum, d } + FirstBatch,
            HospitalDb::Procs::requestFileQuery(k.typicalHospNum, d, FirstBatchRows)),
        fill<frmRequestFile>(
            QStringLiteral("fill frmRequestFile, busy patient"),
            [h = k.busyHospNum](frmRequestFile &w) {
                // Only the patient is set on the window. The department is not, so the program's
                // current department has to be k.department for the window and the raw query to
                // read the same rows.
                w.HospNum = h;
                w.Form_Load();
            },
            HospitalDb::Procs::requestFileQuery(k.busyHospNum, d, FirstBatchRows).sql,
            HospitalDb::Procs::requestFileQuery(k.busyHospNum, d, FirstBatchRows).binds),
        proc(QStringLiteral("results file, busy patient"), QStringLiteral("RADIOLOGY..spRadio_ResultFile"),
            QStringList { k.busyHospNum, d, QString() } + FirstBatch,
            HospitalDb::Procs::resultFileQuery(k.busyHospNum, d, QString(), FirstBatchRows)),
        proc(QStringLiteral("results file, typical patient"), QStringLiteral("RADIOLOGY..spRadio_ResultFile"),
            QStringList { k.typicalHospNum, d, QString() } + FirstBatch,
            HospitalDb::Procs::resultFileQuery(k.typicalHospNum, d, QString(), FirstBatchRows)),
        fill<frmResultsFile>(
            QStringLiteral("fill frmResultsFile, busy patient"),
            [h = k.busyHospNum](frmResultsFile &w) {
                // As with the request file, the patient alone is set here. The raw query passes an
                // empty third value, as the procedure's lookups for the results file do.
                w.HospNum = h;
                w.Form_Load();
            },
            HospitalDb::Procs::resultFileQuery(k.busyHospNum, d, QString(), FirstBatchRows).sql,
            HospitalDb::Procs::resultFileQuery(k.busyHospNum, d, QString(), FirstBatchRows).binds),
        previousPatient(QStringLiteral("previous patient, by registration"), k, false, true, k.outVisit),
        previousPatient(
            QStringLiteral("previous patient, by hospital number"), k, false, true, k.busyHospNum),
        previousPatient(QStringLiteral("previous patient, admission by number"), k, true, true, k.admission),
        previousPatient(
            QStringLiteral("previous patient, by name (out-patients)"), k, false, false, k.busyName),
        previousPatient(
            QStringLiteral("previous patient, by surname (admissions)"), k, true, false, k.surname),
        previousPatientList(QStringLiteral("fill frmListPrevPatients, busiest surname"), k, false, k.surname),
        previousPatientList(QStringLiteral("fill frmListPrevPatients, empty search"), k, false, QString()),
        previousPatientList(
            QStringLiteral("fill frmListPrevPatients, admissions, busiest surname"), k, true, k.surname),

        // Charging and result entry.
        findingRows(proc(QStringLiteral("result entry, request load"),
            QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), { k.groupNum, k.requestNum },
            QStringLiteral("SELECT (%1)")
                .arg(HospitalDb::Procs::highestControlNumberSql(QStringLiteral("?"))),
            { d })),
        proc(QStringLiteral("pending requests of an admission"),
            QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), { k.admission, d }, PendingRequestSql,
            { k.admission, d }),
        service(QStringLiteral("ModFunc.LoadPendingRequestPatient"),
            [a = k.admission] { return ModFunc::LoadPendingRequestPatient(a) ? 1 : 0; }, PendingRequestSql,
            { k.admission, d }),
        proc(QStringLiteral("current charges"), QStringLiteral("Radiology..sp_Check_CurrentCharges"),
            { k.admission, d, k.item },
            QStringLiteral(
                "SELECT R.TransDate AS DateCharge, COALESCE(E.RateA, 0) AS Amount FROM "
                "RADIOLOGY.tbRadiologyRequests R LEFT OUTER JOIN RADIOLOGY.tbBillExamListing E ON "
                "E.RevenueID = R.RevenueID AND E.ItemID = R.ItemID WHERE R.IdNum = ? AND R.RevenueID = ? "
                "AND R.ItemID = ? AND COALESCE(R.Status, '') <> 'C' ORDER BY R.TransDate DESC"),
            { k.admission, d, k.item }),
        proc(QStringLiteral("spRadio_CheckCSlip"), QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"),
            { k.chargeSlip },
            QStringLiteral("SELECT RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? LIMIT 1"),
            { k.chargeSlip }),
        proc(QStringLiteral("patient info"), QStringLiteral("RADIOLOGY..spRadio_PatientInfo"),
            { k.busyHospNum },
            QStringLiteral(
                "SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, TelNum, "
                "HouseStreet, Barangay, ZipCode, Town, Province, XRayNum, UltraNum, CTNum, MRINum, "
                "MAMMONum, OBNum, NucNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
            { k.busyHospNum }),
        proc(QStringLiteral("patient class"), QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"),
            { k.outVisit }, PatientClassSql, { k.outVisit, k.outVisit }),
        service(QStringLiteral("ModFunc.GetPatientClass"),
            [v = k.outVisit] { return ModFunc::GetPatientClass(v).isEmpty() ? 0 : 1; }, PatientClassSql,
            { k.outVisit, k.outVisit }),
        proc(QStringLiteral("exam entry"), QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), { d, k.item },
            QStringLiteral(
                "SELECT E.ItemID AS ExamID, E.Description AS Exam, E.SectionID, S.RadioSection AS "
                "Section, E.RateA, E.RateB, E.RateC, E.RateD, E.RateE, E.Status, E.Classification, "
                "E.FixRate, E.ReportGroup, E.ReportGroupName FROM RADIOLOGY.tbBillExamListing E LEFT "
                "OUTER JOIN RADIOLOGY.tbRadioSection S ON S.RadioSectionID = E.SectionID WHERE "
                "E.RevenueID = ? AND E.ItemID = ?"),
            { d, k.item }),
        proc(QStringLiteral("exam's section"), QStringLiteral("Radiology..spRadio_CheckSectionID"),
            { k.item },
            QStringLiteral(
                "SELECT COALESCE(SectionID, '') AS SectionID FROM RADIOLOGY.tbBillExamListing WHERE "
                "ItemID = ? ORDER BY RevenueID"),
            { k.item }),
        proc(QStringLiteral("file number"), QStringLiteral("Radiology..spRadio_SearchFileNum"),
            { d, QString(), k.busyHospNum }, FileNumSql, { k.busyHospNum }),
        service(QStringLiteral("ModFunc.SearchFileNumber"),
            [h = k.busyHospNum] { return ModFunc::SearchFileNumber(h).isEmpty() ? 0 : 1; }, FileNumSql,
            { k.busyHospNum }),
        proc(QStringLiteral("executive package"), QStringLiteral("Build_File..sp_Build_GetExecutivePackage"),
            { k.admission },
            QStringLiteral(
                "SELECT K.Package FROM PATIENT_DATA.tbPatient P JOIN BUILD_FILE.tbCoExecutivePackage K "
                "ON K.PackageID = P.PackageID WHERE P.IDNum = ?"),
            { k.admission }),
        proc(QStringLiteral("HMO class"), QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), { k.admission },
            QStringLiteral("SELECT HMOClass AS Class FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?"),
            { k.admission }),
        function(QStringLiteral("special HMO"), QStringLiteral("Radiology.dbo.fn_Radio_CheckIfSpecialHMO"),
            { k.admission },
            QStringLiteral("SELECT SpecialHMO FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?"),
            { k.admission }),
        function(QStringLiteral("emergency patient"), QStringLiteral("Radiology.dbo.fn_CheckIfERPatient"),
            { k.admission },
            QStringLiteral(
                "SELECT CASE WHEN COALESCE(P2.AdmissionTypeID, '') = 'ER' THEN '1' ELSE '0' END AS IsER "
                "FROM PATIENT_DATA.tbPatient P LEFT OUTER JOIN PATIENT_DATA.tbPatient2 P2 ON P2.IDNum = "
                "P.IDNum WHERE P.IDNum = ? UNION ALL SELECT CASE WHEN COALESCE(O.OPDStatus, '') = 'ER' "
                "THEN '1' ELSE '0' END AS IsER FROM PATIENT_DATA.tbOutPatient O WHERE O.IDNum = ?"),
            { k.admission, k.admission }),
        proc(QStringLiteral("PARVISA"), QStringLiteral("Laboratory..Lab_CheckParvisa"), { k.outVisit },
            QStringLiteral(
                "SELECT COALESCE(Parvisa, '0') AS IsParvisa FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
            { k.outVisit }),
        proc(QStringLiteral("out-patient rate type"),
            QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), { k.outVisit },
            QStringLiteral("SELECT RateType FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"), { k.outVisit }),
        proc(QStringLiteral("account"), QStringLiteral("Radiology..spRadio_SearchAccount"), { k.admission },
            QStringLiteral(
                "SELECT AccountNum, Company AS company FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?"),
            { k.admission }),
        proc(QStringLiteral("fund company"), QStringLiteral("Billing..sp_Pars_CheckCompany"), { k.admission },
            QStringLiteral("SELECT FundCompany FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ? AND "
                           "COALESCE(FundCompany, '') <> ''"),
            { k.admission }),
        proc(QStringLiteral("old accounts"),
            QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), { k.admission },
            QStringLiteral("SELECT OldBalance AS Amount FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?"),
            { k.admission }),
        service(QStringLiteral("ModFunc.GetAttendingDoctor"),
            [a = k.admission] { return ModFunc::GetAttendingDoctor(a).isEmpty() ? 0 : 1; },
            QStringLiteral(
                "SELECT COALESCE(AttendingDR1, '') AS DoctorID FROM PATIENT_DATA.tbPatient WHERE IDNum = "
                "? LIMIT 1"),
            { k.admission }),
        proc(QStringLiteral("ward order still requested"), QStringLiteral("STATION..Nurse_CheckExamStatus"),
            { k.admission, k.item, d },
            QStringLiteral(
                "SELECT RequestDate FROM STATION.tbNurseRequestItems WHERE IdNum = ? AND ItemID = ? AND "
                "DepartmentID = ? AND ProcessDate IS NULL ORDER BY RequestDate DESC LIMIT 1"),
            { k.admission, k.item, d }),
        proc(QStringLiteral("result verified"), QStringLiteral("Radiology..spRadio_IsResultVerified"),
            { k.requestNum, k.groupNum },
            QStringLiteral("SELECT RequestNum, VerifyByID FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
            { k.requestNum.toLongLong() }),

        // What the main window polls for.
        proc(QStringLiteral("pending ward requests"), QStringLiteral("RADIOLOGY..spRadio_CheckPending"),
            { d }, HospitalDb::Procs::pendingWardRequestsQuery(d).sql,
            HospitalDb::Procs::pendingWardRequestsQuery(d).binds),
        proc(QStringLiteral("pending ward requests, all sections"),
            QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"), {},
            HospitalDb::Procs::pendingWardRequestsQuery(std::nullopt).sql, {}),
        proc(QStringLiteral("prepaid requests waiting"),
            QStringLiteral("RADIOLOGY..spRadio_CheckPrepaidRequest_AllSecs"), {},
            HospitalDb::Procs::prepaidWaitingQuery()),
        proc(QStringLiteral("schedule of the day (CT)"),
            QStringLiteral("RADIOLOGY..spRadio_GetTodaySchedule"), { QStringLiteral("CT"), today },
            QStringLiteral(
                "SELECT SequenceNum, IDNum, ScheduleDate FROM RADIOLOGY.tbRadioSchedule WHERE RevenueID = "
                "? AND ScheduleDate >= ? AND ScheduleDate < ? AND substr(ScheduleDate, 1, 10) = ? AND "
                "COALESCE(Status, '') NOT IN ('C', 'X') ORDER BY ScheduleDate"),
            { QStringLiteral("CT"), k.today, nextDay(k.today), k.today }),
        proc(QStringLiteral("discharge notices"),
            QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount"), { d },
            QStringLiteral(
                "SELECT COUNT(*) AS RecCount FROM STATION.tbNurseDischargeNotice WHERE RevenueID = ? AND "
                "COALESCE(Cleared, '') <> 'Y'"),
            { d }),
        proc(QStringLiteral("discharge notice list"),
            QStringLiteral("Radiology..spRadio_LoadDischargeNotice"), { d },
            HospitalDb::Procs::dischargeNoticesQuery(d)),
        proc(QStringLiteral("professional-fee census of a day"),
            QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF"), { today, today, d, QString() },
            QStringLiteral("SELECT r.IdNum, r.TransDate, r.RefNum, r.Amount, r.ItemID FROM "
                           "RADIOLOGY.tbRadiologyRequests r "
                           "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.ItemID WHERE r.DepartmentID "
                           "IN ('MD', 'RS') "
                           "AND COALESCE(r.Status, '') <> 'C' AND r.RevenueID = ? AND r.TransDate >= ? AND "
                           "r.TransDate < ? "
                           "AND UPPER(COALESCE(r.LastName, '') || ', ' || COALESCE(r.FirstName, '')) LIKE ? "
                           "ORDER BY r.TransDate, r.RequestNum"),
            { d, k.today, nextDay(k.today), QStringLiteral("%") }),
        proc(QStringLiteral("file numbers, recent issuance"),
            QStringLiteral("RADIOLOGY..spRadio_ListFileNum"),
            { QStringLiteral("1"), QStringLiteral("0"), QString(), QStringLiteral("100"),
                QStringLiteral("0") },
            QStringLiteral(
                "SELECT m.XRayNum AS FileNum, m.LastName, m.FirstName, m.MiddleName, m.HospNum FROM "
                "PATIENT_DATA.tbMaster m WHERE m.XRayNum > '' ORDER BY m.XRayNum DESC LIMIT ? OFFSET ?"),
            { 100, 0 }),
        proc(QStringLiteral("file numbers, sorted"), QStringLiteral("RADIOLOGY..spRadio_ListFileNum"),
            { QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("100"),
                QStringLiteral("0") },
            QStringLiteral(
                "SELECT m.XRayNum AS FileNum, m.LastName, m.FirstName, m.MiddleName, m.HospNum FROM "
                "PATIENT_DATA.tbMaster m WHERE m.XRayNum > '' ORDER BY m.XRayNum ASC LIMIT ? OFFSET ?"),
            { 100, 0 }),
        proc(QStringLiteral("file numbers by number"), QStringLiteral("RADIOLOGY..spRadio_ListFileNum"),
            { QStringLiteral("1"), QStringLiteral("2"), fileNum, QStringLiteral("100"), QStringLiteral("0") },
            HospitalDb::Procs::fileNumberListQuery(QStringLiteral("XRayNum"), true, fileNum, { 100, 0 })),
        proc(QStringLiteral("file numbers by patient"), QStringLiteral("RADIOLOGY..spRadio_ListFileNum"),
            { QStringLiteral("1"), QStringLiteral("3"), k.surname, QStringLiteral("100"),
                QStringLiteral("0") },
            HospitalDb::Procs::fileNumberListQuery(QStringLiteral("XRayNum"), false, k.surname, { 100, 0 })),
        proc(QStringLiteral("appointments of today (US)"),
            QStringLiteral("Radiology..spUltra_GetAppointment"), { QStringLiteral("US") },
            QStringLiteral(
                "SELECT AppointmentID AS PatientNo, PatientName, ExamProcedure AS Procedure, Doctor, "
                "substr(AppointmentDate, 1, 10) AS AppDate, AppTime AS Time, ContactNo FROM "
                "RADIOLOGY.tbUltraAppointment WHERE RevenueID = ? AND AppointmentDate >= ? AND "
                "AppointmentDate < ? AND substr(AppointmentDate, 1, 10) = ? AND COALESCE(Status, '') NOT IN "
                "('C', 'X', 'P', 'R') ORDER BY AppointmentDate"),
            { QStringLiteral("US"), serverToday, nextDay(serverToday), serverToday }),
        proc(QStringLiteral("bookings of the last day (CT)"),
            QStringLiteral("RADIOLOGY..spRadio_GetSchedule"), { QStringLiteral("CT"), today, today },
            QStringLiteral(
                "SELECT s.ScheduleDate, s.ScheduleTime, s.HospNum, s.IDNum, COALESCE(m.LastName, '') || ', ' "
                "|| "
                "COALESCE(m.FirstName, '') AS PatientName, COALESCE(e.Description, s.ItemID) AS Exam, CASE "
                "WHEN "
                "d.DoctorID IS NULL THEN '' ELSE 'DR. ' || COALESCE(d.LastName, '') || ', ' || "
                "COALESCE(d.FirstName, "
                "'') END AS Doctor, s.UserID AS BookedBy, s.SequenceNum, COALESCE(s.Status, '') AS Status, "
                "m.BirthDate, m.LastName, m.FirstName, m.MiddleName, s.ItemID, s.DoctorID, m.Sex, "
                "m.HouseStreet, "
                "m.Town, m.CivilStatus, m.Barangay FROM RADIOLOGY.tbRadioSchedule s LEFT JOIN "
                "PATIENT_DATA.tbMaster "
                "m ON m.HospNum = s.HospNum LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = "
                "s.RevenueID "
                "AND e.ItemID = s.ItemID LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = s.DoctorID WHERE "
                "s.RevenueID = ? AND s.ScheduleDate >= ? AND s.ScheduleDate < ? AND s.Status IS NULL ORDER "
                "BY "
                "s.ScheduleDate, s.SequenceNum"),
            { QStringLiteral("CT"), k.today, nextDay(k.today) }),
        proc(QStringLiteral("request slips waiting for printing"),
            QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"),
            QStringList { QStringLiteral("0"), d, QString() } + FirstBatch,
            HospitalDb::Procs::requestSlipsQuery(CurrentConnection(), QStringLiteral("0"), d, QString(),
                CurrentConnection().serverNow().date().addDays(-7).toString(Qt::ISODate), FirstBatchRows)),
        proc(QStringLiteral("prepaid requests of the department"),
            QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), QStringList { d } + FirstBatch,
            HospitalDb::Procs::prepaidRequestsQuery(d, FirstBatchRows)),
        proc(QStringLiteral("charges of an admission"), QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"),
            { d, k.admission },
            QStringLiteral("SELECT RefNum, TransDate, ItemID, Description, Quantity, Amount, UserID FROM "
                           "RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? AND RevenueID = ? AND "
                           "COALESCE(RefNum, '') <> '' "
                           "ORDER BY COALESCE(TransDate, ''), RequestNum LIMIT 2000"),
            { k.admission, d }),

        // The registration, request and result lists and the search service.
        registrations(
            QStringLiteral("registered out-patient, by admission number"), false, false, true, k.outVisit),
        registrations(
            QStringLiteral("registered out-patients, busiest surname"), false, true, false, k.surname),
        registrations(QStringLiteral("registered out-patients, empty search"), false, true, false, QString()),
        fill<frmRegisteredOPD>(
            QStringLiteral("fill frmRegisteredOPD, busiest surname"),
            [s = k.surname](frmRegisteredOPD &w) {
                // This window takes its search text through a setter instead of a field. The raw
                // query beside it asks for out-patients, current registrations only, searched by
                // name.
                w.setPatientRecord(s);
                w.Form_Load();
            },
            HospitalDb::Procs::registrationsQuery(false, true, false, k.surname, FirstBatchRows).sql,
            HospitalDb::Procs::registrationsQuery(false, true, false, k.surname, FirstBatchRows).binds),
        registrations(QStringLiteral("confined patients, busiest surname"), true, true, false, k.surname),
        proc(QStringLiteral("file-number list, by file number"),
            QStringLiteral("RADIOLOGY..spGlobal_FileNumList"),
            QStringList { d, QStringLiteral("1"), fileNum } + FirstBatch,
            HospitalDb::Procs::fileNumberListQuery(QStringLiteral("XRayNum"), true, fileNum, FirstBatchRows)),
        proc(QStringLiteral("file-number list, busiest surname"),
            QStringLiteral("RADIOLOGY..spGlobal_FileNumList"),
            QStringList { d, QStringLiteral("0"), k.surname } + FirstBatch,
            HospitalDb::Procs::fileNumberListQuery(
                QStringLiteral("XRayNum"), false, k.surname, FirstBatchRows)),
        service(QStringLiteral("clsRadioSearch.FileNumFound"),
            [fileNum] {
                // A copy for each call, because the captured number is const inside the lambda and
                // has to stay the same for the next call, whatever the search does with its
                // argument.
                QString number = fileNum;
                return gSearchFacade().FileNumFound(number) ? 1 : 0;
            },
            QStringLiteral("SELECT HospNum, XRayNum AS FileNum, LastName, FirstName, MiddleName FROM "
                           "PATIENT_DATA.tbMaster WHERE XRayNum = ? ORDER BY HospNum LIMIT 1"),
            { fileNum }),
        proc(QStringLiteral("admitted ER patients, last day"),
            QStringLiteral("Radiology..Radio_CheckAdmittedER"), { QString(), today, today, d },
            HospitalDb::Procs::admittedERQuery(k.today, nextDay(k.today), d, QString())),
        proc(QStringLiteral("request list, busiest surname"),
            QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
            QStringList { d, k.surname, QString(), QStringLiteral("0"), QString() } + FirstBatch,
            requestListQuery(d, k.surname)),
        proc(QStringLiteral("request list, empty search"),
            QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
            QStringList { d, QString(), QString(), QStringLiteral("0"), QString() } + FirstBatch,
            requestListQuery(d, QString())),
        fill<frmRequestMaster>(
            QStringLiteral("fill frmRequestMaster, empty search"),
            [](frmRequestMaster &w) {
                // An empty search excludes no one by name, so it is the batch that keeps this list
                // short.
                w.SearchCriteria = QString();
                w.Form_Load();
            },
            requestListQuery(d, QString()).sql, requestListQuery(d, QString()).binds),
        proc(QStringLiteral("result list, busiest surname"),
            QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { QStringLiteral("1"), d, k.surname } + FirstBatch,
            resultListQuery(d, QStringLiteral("1"), k.surname)),
        proc(QStringLiteral("result list, by file number"), QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { QStringLiteral("3"), d, fileNum } + FirstBatch,
            resultListQuery(d, QStringLiteral("3"), fileNum)),
        proc(QStringLiteral("result list, busy patient's hospital number"),
            QStringLiteral("RADIOLOGY..spRadio_ResultMaster"),
            QStringList { QStringLiteral("2"), d, k.busyHospNum } + FirstBatch,
            resultListQuery(d, QStringLiteral("2"), k.busyHospNum)),
    }
    + manyRequestsRows(k, d) + QList<Lookup> {
        fill<frmResultMaster>(
            QStringLiteral("fill frmResultMaster, empty search"),
            [](frmResultMaster &w) {
                // Here LoadList is called after Form_Load, where the other fills in this list call
                // Form_Load alone; the rows are counted after both. No criteria are set, which
                // matches the raw query's empty search.
                w.Form_Load();
                w.LoadList();
            },
            resultListQuery(d, QStringLiteral("1"), QString()).sql,
            resultListQuery(d, QStringLiteral("1"), QString()).binds),
        proc(QStringLiteral("employee search, by name"), QStringLiteral("RADIOLOGY..spRadio_EmployeeSearch"),
            { QStringLiteral("L"), QStringLiteral("ADMIN") },
            QStringLiteral(
                "SELECT EmployeeID, COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '') AS Name "
                "FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? UNION SELECT EmployeeID, "
                "COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '') AS Name FROM "
                "PASSWORD.tbPasswordMain WHERE UPPER(LastName) >= ? AND UPPER(LastName) < ? AND "
                "LastName LIKE ? ORDER BY 2, 1"),
            { QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("ADMIO"),
                QStringLiteral("ADMIN%") }),
        priceOneLine(k),
        proc(QStringLiteral("billed patients, hospital number"),
            QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"),
            QStringList { k.typicalHospNum } + FirstBatch,
            HospitalDb::Procs::billedPatientsQuery(k.typicalHospNum.toUpper(), FirstBatchRows)),

        // The ward-request inbox, the cash desks' lists and the file numbers.
        wardInbox(QStringLiteral("ward-request inbox"), d, QString()),
        assessmentStatus(QStringLiteral("assessment status, today"), d, QString(), false),
        assessmentStatus(QStringLiteral("assessment status, busiest surname, every day"), d, k.surname, true),
        proc(QStringLiteral("cash-patient list"), QStringLiteral("RADIOLOGY..spRadio_CashList2"),
            QStringList { k.groupNum, QString() } + FirstBatch,
            HospitalDb::Procs::cashListQuery(k.groupNum, QString(), FirstBatchRows)),
        proc(QStringLiteral("cash-patient list, busiest surname"),
            QStringLiteral("RADIOLOGY..spRadio_CashList2"),
            QStringList { k.groupNum, k.surname } + FirstBatch,
            HospitalDb::Procs::cashListQuery(k.groupNum, k.surname, FirstBatchRows)),
        service(QStringLiteral("FileNumbers.controlNumber"),
            [d] { return FileNumbers::controlNumber(CurrentConnection(), d).isEmpty() ? 0 : 1; },
            HospitalDb::Procs::fileNumberControlQuery(HospitalDb::Procs::fileNumberColumn(d)).sql, {}),
        undone(
            QStringLiteral("FileNumbers.claimNext"),
            [d, h = k.typicalHospNum] {
                // The number is claimed for the typical patient under an invented name. undone
                // rolls the claim back after each call, so no number is used up and the next call
                // finds the same one free.
                const FileNumbers::Holder holder { h, QStringLiteral("BENCH"), QStringLiteral("CLAIM"),
                    QString() };
                // The raw query beside this call only reads the holder of a file number, so the
                // ratio compares a claim that writes, with its transaction, against a plain read.
                return FileNumbers::claimNext(CurrentConnection(), d, d, {}, holder) ? 1 : 0;
            },
            HospitalDb::Procs::fileNumberHolderQuery(HospitalDb::Procs::fileNumberColumn(d), fileNum)),

        // The request searches and the request status list.
        requestSearch(QStringLiteral("request search, busiest surname"), d, QStringLiteral("1"), k.surname,
            HospitalDb::Procs::RequestSearch::Requests),
        requestSearch(QStringLiteral("request search, charge slip"), d, QStringLiteral("2"), k.chargeSlip,
            HospitalDb::Procs::RequestSearch::Requests),
        requestSearch(QStringLiteral("request search, request numbers"), d, QStringLiteral("0"),
            k.requestNum + QStringLiteral("|") + QString::number(k.requestNum.toLongLong() + 1),
            HospitalDb::Procs::RequestSearch::Requests),
        requestSearch(QStringLiteral("request search to cancel, busiest surname"), d, QStringLiteral("1"),
            k.surname, HospitalDb::Procs::RequestSearch::Cancellable),
        requestStatus(QStringLiteral("request status list, last day"), k, lastDay, lastDay, QString()),
        requestStatus(QStringLiteral("request status list, last week, busiest surname"), k,
            lastDay.addDays(-6), lastDay, k.surname),
    }
    + nameSearches(k) + filmLookups(k) + reportRows(k);
}

namespace {
// The positions of the list in the order they run: as listed, or shuffled with the seed (the same
// seed, the same order).
QList<qsizetype> runningOrder(qsizetype size, quint32 seed)
{
    // Shuffles from the back: position i is swapped with one from 0 to i. For three entries,
    // remainders 0 and then 1 turn 0, 1, 2 into 2, 1, 0. The draw is written out with % because
    // the C++ standard fixes the numbers of mt19937 but not how std::shuffle uses them; this way a
    // seed gives the same order with different standard libraries.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < size; ++i)
        order.append(i);
    // Seed 0 stands for the listed order, so it cannot be used to name a shuffle.
    if (seed == 0)
        return order;
    std::mt19937 random(seed);
    for (qsizetype i = size - 1; i > 0; --i)
        std::swap(order[i], order[qsizetype(random() % quint32(i + 1))]);
    return order;
}
} // namespace

// Measures the lookups whose name contains the filter; an empty filter takes them all. If
// freshConnection is given, each lookup is first measured alone on a new connection. Then all of
// them run in turn on one shared connection, and comparing the two times shows what earlier
// lookups do to later ones. results keeps the listed order however the work is shuffled, because
// both passes write through the same index.
QList<Result> run(const QList<Lookup> &list, const LookupBench::Settings &settings, const QString &filter)
{
    // Installed before the measuring starts, since a message box would otherwise wait for a user.
    // It answers OK to whatever is asked and leaves the text for fill to turn into an error.
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        lastMessage = call.text;
        return int(Ui::OK);
    });
    // Holds pointers into list, which must therefore stay alive and unchanged until run returns.
    // Entry i here belongs to results[i], so the two are always appended together.
    QList<const Lookup *> chosen;
    QList<Result> results;
    for (const Lookup &l : list) {
        if (!filter.isEmpty() && !l.name.contains(filter, Qt::CaseInsensitive))
            continue;
        chosen.append(&l);
        results.append(Result { l.name, {}, {}, {} });
    }
    if (settings.freshConnection) {
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            // The connection is replaced before the budget is made, because the budget acts on the
            // connection it is given. It ends with the loop body, so the limit is taken off before
            // the next replacement.
            settings.freshConnection();
            const Budget budget(CurrentConnection(), settings.budgetMs);
            results[i].alone = measure(chosen.at(i)->call, budget, settings);
        }
        // One more new connection, so that the shared pass does not begin on the one the last
        // lookup has just used.
        settings.freshConnection();
    }
    // Fetched only now, because the calls above may have replaced the connection; a reference
    // taken earlier could refer to the old one.
    SqlConnection &c = CurrentConnection();
    const Budget budget(c, settings.budgetMs);
    for (const qsizetype i : runningOrder(chosen.size(), settings.shuffleSeed)) {
        const Lookup &l = *chosen.at(i);
        Result &r = results[i];
        r.call = measure(l.call, budget, settings);
        // The raw query runs right after the call on the same connection and may profit from data
        // the call has just read. measure gives each side its own warm-up, which lessens that
        // difference. The raw side is measured even when the call has failed.
        r.raw = measure([&c, &l] { return int(c.query(l.sql, l.binds, l.plan).count()); }, budget, settings);
        // Called in running order, once the call and the raw query of this lookup are both filled
        // in, so progress can be shown before the whole list is done.
        if (settings.done)
            settings.done(r);
    }
    Ui::setMsgBoxResponder({});
    return results;
}

// Lists the SQL and the values of the chosen lookups and, for SQLite, the steps of each query
// plan. The calls themselves are not run, so the text concerns the raw queries only.
QString plans(const QList<Lookup> &list, const QString &filter)
{
    const SqlConnection &c = CurrentConnection();
    const bool server = c.engine() == SqlConnection::Engine::PostgreSQL;
    QString text;
    for (const Lookup &l : list) {
        if (!filter.isEmpty() && !l.name.contains(filter, Qt::CaseInsensitive))
            continue;
        QStringList values;
        for (const QVariant &v : l.binds)
            values << v.toString();
        // arg() with several strings replaces the markers in one pass, so a percent sign followed
        // by a digit in the SQL text is left alone. Chained calls would take it for a marker.
        text += QStringLiteral("== %1\n%2\n-- values: %3\n")
                    .arg(l.name, l.sql, values.join(QStringLiteral(" | ")));
        // The server prepares every statement, and a prepared statement cannot be explained:
        // run it in psql with EXPLAIN ANALYZE.
        if (server)
            continue;
        // The statement still holds its placeholders, so the values are bound here as well. SQLite
        // answers with the plan's steps instead of the statement's rows. The readable description
        // of a step is the last column, which is why only that one is printed.
        const Rows plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + l.sql, l.binds);
        for (int i = 0; i < plan.count(); ++i)
            text += QStringLiteral("   %1\n").arg(plan.text(i, plan.columns().size() - 1));
    }
    return text;
}

QString table(const QList<Result> &results, int budgetMs)
{
    // The two extra columns appear as soon as one result has a time, an overrun or an error from
    // the pass on fresh connections. Without that pass the table stays narrower.
    const bool alone = std::any_of(results.begin(), results.end(), [](const Result &r) {
        return r.alone.medianMs >= 0 || r.alone.overBudget || !r.alone.error.isEmpty();
    });
    // A dash stands for a time that is missing, as after an error or an overrun, and also for a
    // divisor of zero. 6 ms against 4 ms gives 1.5.
    const auto ratioOf = [](const Timing &a, const Timing &b) {
        return a.medianMs >= 0 && b.medianMs > 0 ? QString::number(a.medianMs / b.medianMs, 'f', 1)
                                                 : QStringLiteral("-");
    };
    // A negative width aligns to the left and a positive one to the right. Text longer than its
    // width is not cut, so a name of more than 46 characters pushes the rest of its line to the
    // right. The widths here must agree with those in the loop below.
    QString text = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(QStringLiteral("lookup"), -46)
                       .arg(QStringLiteral("call ms"), 10)
                       .arg(QStringLiteral("raw ms"), 10)
                       .arg(QStringLiteral("ratio"), 7)
                       .arg(QStringLiteral("rows"), 6);
    if (alone)
        text += QStringLiteral(" %1 %2")
                    .arg(QStringLiteral("alone ms"), 10)
                    .arg(QStringLiteral("after/alone"), 12);
    text += QLatin1Char('\n');
    for (const Result &r : results) {
        // Functions and reports return -1 for their count, and the raw query's count is shown in
        // its place. If neither side has a count the column shows a dash.
        const int rows = r.call.rows >= 0 ? r.call.rows : r.raw.rows;
        text += QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.name, -46)
                    .arg(cell(r.call, budgetMs), 10)
                    .arg(cell(r.raw, budgetMs), 10)
                    .arg(ratioOf(r.call, r.raw), 7)
                    .arg(rows >= 0 ? QString::number(rows) : QStringLiteral("-"), 6);
        // The last ratio divides the time on the shared connection by the time alone: 6 ms after
        // the others against 3 ms alone prints 2.0, a lookup that took twice as long once the
        // others had run.
        if (alone)
            text += QStringLiteral(" %1 %2")
                        .arg(cell(r.alone, budgetMs), 10)
                        .arg(ratioOf(r.call, r.alone), 12);
        text += QLatin1Char('\n');
        // Error texts follow below their row, in the order call, raw and alone, without saying
        // which side each belongs to; the cells marked "error" show that. simplified() joins a
        // message of several lines into one, of which the first 200 characters are kept.
        for (const Timing *t : { &r.call, &r.raw, &r.alone }) {
            if (!t->error.isEmpty())
                text += QStringLiteral("    error: %1\n").arg(t->error.simplified().left(200));
        }
    }
    return text;
}

} // namespace LookupBench
