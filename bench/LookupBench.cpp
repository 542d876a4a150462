#include "LookupBench.h"

#include "BenchData.h"
#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "ExamLookups.h"
#include "ExamPricing.h"
#include "Globals.h"
#include "MarkupSetup.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "RowsModel.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "frmListPrevPatients.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultsFile.h"
#include "procs/Shared.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <memory>

namespace LookupBench {
namespace {

// ---- Stopping a call that runs over its budget ------------------------------------------------

// The embedded engine has no statement time-out: its progress callback stops the statement once
// the budget is spent. The callback is set on the connection's own SQLite handle, reached
// through the library the database driver already loaded.
using ProgressHandler = void (*)(void *, int, int (*)(void *), void *);

ProgressHandler sqliteProgressHandler()
{
    static const ProgressHandler handler = []() -> ProgressHandler {
        void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<ProgressHandler>(dlsym(library, "sqlite3_progress_handler"))
                       : nullptr;
    }();
    return handler;
}

QElapsedTimer budgetClock;
qint64 budgetLimitMs = 0;

int stopWhenSpent(void *)
{
    return budgetClock.elapsed() > budgetLimitMs ? 1 : 0;
}

class Budget
{
public:
    Budget(SqlConnection &c, int ms)
        : m_c(c)
    {
        if (c.engine() == SqlConnection::Engine::PostgreSQL) {
            m_previousTimeout = c.CommandTimeout();
            c.setCommandTimeout((ms + 999) / 1000);
            return;
        }
        const QVariant handle = c.database().driver()->handle();
        if (sqliteProgressHandler() && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_sqlite = *static_cast<void *const *>(handle.constData());
        budgetLimitMs = ms;
    }
    ~Budget()
    {
        if (m_c.engine() == SqlConnection::Engine::PostgreSQL)
            m_c.setCommandTimeout(m_previousTimeout);
        else if (m_sqlite)
            sqliteProgressHandler()(m_sqlite, 0, nullptr, nullptr);
    }
    Budget(const Budget &) = delete;
    Budget &operator=(const Budget &) = delete;

    void arm() const
    {
        budgetClock.start();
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

Lookup proc(const QString &name, const QString &procedure, const QStringList &args, const QString &sql,
    const QVariantList &binds)
{
    return { name, [procedure, args] { return int(CurrentConnection().callProc(procedure, args).count()); },
        sql, binds };
}

Lookup function(const QString &name, const QString &function, const QStringList &args, const QString &sql,
    const QVariantList &binds)
{
    return { name,
        [function, args] { return CurrentConnection().callFunction(function, args).isNull() ? 0 : 1; }, sql,
        binds };
}

// A pick list's fill: the window made, its criteria set, its grid filled.
template <typename Window>
Lookup fill(
    const QString &name, std::function<void(Window &)> load, const QString &sql, const QVariantList &binds)
{
    return { name,
        [load] {
            Window w;
            lastMessage.clear();
            load(w);
            if (!lastMessage.isEmpty())
                throw RadError(lastMessage);
            return int(RowsView::model(w.template findChild<QTableView *>())->rowCount());
        },
        sql, binds };
}

Lookup service(const QString &name, std::function<int()> call, const QString &sql, const QVariantList &binds)
{
    return { name, std::move(call), sql, binds };
}

// Pricing one out-patient charge line as the charging windows do: the exam found through the
// code search, the patient's rate chain (HMO class, special rate, ER), the line and its fees
// written, then the department's mark-ups over the line.
const QString PricedExam = QStringLiteral("XR-CHEST-PA");

Lookup priceOneLine(const Keys &k)
{
    // The department's section and settings are read once, before the first timed call.
    auto prepared = std::make_shared<bool>(false);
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
        editor.setCurrent(1, C::Code);
        if (ExamPricing::ValidateExams(editor, PricedExam, { visit, false }) != ExamPricing::Outcome::Priced)
            throw RadError(QStringLiteral("%1 was not priced").arg(PricedExam));
        const MarkupVariant variant = MarkupVariant::outPatient();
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

// ---- The queries the procedures run ------------------------------------------------------------

const QString RequestFileSql = QStringLiteral(
    "SELECT RequestNum, TransDate, ItemID, Description, Status FROM RADIOLOGY.tbRadiologyRequests "
    "WHERE HospNum = ? AND RevenueID = ? ORDER BY TransDate DESC, RequestNum DESC");
const QString ResultFileSql = QStringLiteral(
    "SELECT r.RequestNum, q.TransDate, q.Description, r.RadCode FROM RADIOLOGY.tbRadiologyResults r JOIN "
    "RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = r.RequestNum AND q.RevenueID = r.RevenueID WHERE "
    "q.HospNum = ? AND r.RevenueID = ? AND (? = '' OR r.RadCode = ? OR r.RadCode2 = ?) ORDER BY q.TransDate "
    "DESC, r.RequestNum DESC");
const QString PendingRequestSql = QStringLiteral(
    "SELECT R.RequestNum, R.ItemID, R.Description, R.TransDate FROM RADIOLOGY.tbRadiologyRequests R WHERE "
    "R.IdNum = ? AND R.RevenueID = ? AND COALESCE(R.Status, '') NOT IN ('C', 'R')");
const QString PatientClassSql
    = QStringLiteral("SELECT PatientClass FROM PATIENT_DATA.tbPatient WHERE IDNum = ? UNION ALL SELECT "
                     "PatientClass FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?");
const QString FileNumSql = QStringLiteral(
    "SELECT XRayNum AS FileNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ? AND COALESCE(XRayNum, '') <> ''");

// The request master's query: the number on its own and the name's start as a range of the
// name index, the whole pattern as the filter; everyone in list order when there is no start.
QString requestMasterSql(const QString &search)
{
    const QString columns
        = QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA.tbMaster ");
    const QString order = QStringLiteral(" ORDER BY LastName, FirstName, HospNum LIMIT ? OFFSET ?");
    const QString name = HospitalDb::Procs::UpperPatientName;
    if (HospitalDb::Procs::upperPrefixRange(search.trimmed()).isEmpty())
        return columns + QStringLiteral("WHERE HospNum = ? OR %1 LIKE ?").arg(name) + order;
    return columns + QStringLiteral("WHERE HospNum = ? UNION ") + columns
        + QStringLiteral("WHERE %1 >= ? AND %1 < ? AND %1 LIKE ?").arg(name) + order;
}

QVariantList requestMasterBinds(const QString &search)
{
    const QString s = search.trimmed();
    const QString pattern = s.toUpper() + QLatin1Char('%');
    const HospitalDb::Procs::PrefixRange range = HospitalDb::Procs::upperPrefixRange(s);
    if (range.isEmpty())
        return { s, pattern, 500, 0 };
    return { s, range.from, range.to, pattern, 500, 0 };
}

Lookup requestMaster(const QString &name, const QString &search)
{
    return proc(name, QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), { search },
        requestMasterSql(search), requestMasterBinds(search));
}

// The previous-patient search: out-patients or admissions with requests in the department, by
// exact number (option 2) or by the start of a number or of the name, each condition a branch
// an index serves.
struct Query
{
    QString sql;
    QVariantList binds;
};

Query previousPatientQuery(const QString &department, bool inPatient, bool exact, const QString &search)
{
    const QString branch = QStringLiteral(
        "SELECT p.HospNum, p.IDNum AS IdNum, %1 AS RoomID, COALESCE(a.AccountNum, '') AS AccountNum, "
        "m.LastName, m.FirstName, m.MiddleName, p.%2 AS RequestDoctor, m.BirthDate "
        "FROM PATIENT_DATA.%3 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum "
        "WHERE EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRequests r "
        "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?) AND ")
                               .arg(inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                                   inPatient ? QStringLiteral("AttendingDR1") : QStringLiteral("DoctorID1"),
                                   inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient"));
    const QString name = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");
    const QString s = search.trimmed();
    const QString prefix = s + QLatin1Char('%');
    const HospitalDb::Procs::PrefixRange range = HospitalDb::Procs::upperPrefixRange(s);
    QStringList branches;
    QVariantList binds;
    if (exact) {
        branches << branch + QStringLiteral("p.HospNum = ?") << branch + QStringLiteral("p.IDNum = ?");
        binds << department << s << department << s;
    } else if (range.isEmpty()) {
        branches << branch + QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR %1 LIKE ?)").arg(name);
        binds << department << prefix << prefix << prefix;
    } else {
        for (const QString &column : { QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum") }) {
            branches << branch + QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ? AND %1 LIKE ?").arg(column);
            binds << department << range.from << range.to << prefix;
        }
        const QString upperName = QStringLiteral("UPPER(%1)").arg(name);
        branches << branch + QStringLiteral("%1 >= ? AND %1 < ? AND %2 LIKE ?").arg(upperName, name);
        binds << department << range.from << range.to << prefix;
    }
    binds << 500 << 0;
    return { branches.join(QStringLiteral(" UNION "))
            + QStringLiteral(" ORDER BY LastName, FirstName, IdNum LIMIT ? OFFSET ?"),
        binds };
}

Lookup previousPatient(const QString &name, const Keys &k, bool inPatient, bool exact, const QString &search)
{
    const Query q = previousPatientQuery(k.department, inPatient, exact, search);
    return proc(name, QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
        { k.department, inPatient ? QStringLiteral("I") : QStringLiteral("O"),
            exact ? QStringLiteral("2") : QStringLiteral("1"), search },
        q.sql, q.binds);
}

Lookup previousPatientList(const QString &name, const Keys &k, bool inPatient, const QString &search)
{
    const Query q = previousPatientQuery(k.department, inPatient, false, search);
    return fill<frmListPrevPatients>(
        name,
        [inPatient, search](frmListPrevPatients &w) {
            w.Patient_Type = inPatient ? QStringLiteral("I") : QStringLiteral("O");
            w.POption = 1;
            w.SearchString = search;
            w.Form_Load();
        },
        q.sql, q.binds);
}

// The day after an ISO date, as ISO text.
QString nextDay(const QString &isoDay)
{
    return QDate::fromString(isoDay, Qt::ISODate).addDays(1).toString(Qt::ISODate);
}

QString firstValue(const SqlConnection &c, const QString &sql, const QVariantList &binds = {})
{
    return c.scalar(sql, binds).toString();
}

// ---- Timing -------------------------------------------------------------------------------------

Timing measure(const std::function<int()> &call, const Budget &budget, const LookupBench::Settings &s)
{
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
            if (timer.elapsed() >= s.budgetMs * 95 / 100)
                t.overBudget = true;
            else
                t.error = e.description();
            return t;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (ms > s.budgetMs) {
            t.overBudget = true;
            return t;
        }
        if (i == 0)
            continue; // warms the caches
        samples.append(ms);
        spent += ms;
        if (spent > 3000)
            break;
    }
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    t.medianMs = n % 2 ? samples.at(n / 2) : (samples.at(n / 2 - 1) + samples.at(n / 2)) / 2;
    return t;
}

QString cell(const Timing &t, int budgetMs)
{
    if (t.overBudget)
        return QStringLiteral("> %1 s").arg(budgetMs / 1000.0);
    if (!t.error.isEmpty())
        return QStringLiteral("error");
    if (t.medianMs < 0)
        return QStringLiteral("-");
    return QString::number(t.medianMs, 'f', t.medianMs < 10 ? 3 : 1);
}

} // namespace

Keys findKeys(const SqlConnection &c)
{
    Keys k;
    const QString dept = k.department;
    k.groupNum = firstValue(
        c, QStringLiteral("SELECT Gtype FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"), { dept });
    k.busyHospNum = firstValue(c,
        QStringLiteral(
            "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? GROUP BY HospNum "
            "ORDER BY COUNT(*) DESC, HospNum LIMIT 1"),
        { dept });
    if (k.busyHospNum.isEmpty())
        throw RadError(QStringLiteral("The database holds no X-ray requests: generate the data first."));
    k.typicalHospNum = firstValue(c,
        QStringLiteral(
            "SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? GROUP BY HospNum "
            "HAVING COUNT(*) BETWEEN 2 AND 4 ORDER BY HospNum LIMIT 1"),
        { dept });
    if (k.typicalHospNum.isEmpty())
        k.typicalHospNum = k.busyHospNum;
    k.surname = BenchData::busiestSurname();
    k.busyName = k.surname + QStringLiteral(", ")
        + firstValue(c,
            QStringLiteral(
                "SELECT FirstName FROM PATIENT_DATA.tbMaster WHERE LastName = ? ORDER BY HospNum LIMIT 1"),
            { k.surname });
    k.typicalSurname = firstValue(c,
        QStringLiteral("SELECT LastName FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { k.typicalHospNum });
    k.outVisit = firstValue(c,
        QStringLiteral(
            "SELECT IdNum FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ? AND "
            "IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbOutPatient) ORDER BY RequestNum DESC LIMIT 1"),
        { k.busyHospNum, dept });
    const Rows admission = c.query(
        QStringLiteral(
            "SELECT IdNum, ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND IdNum IN "
            "(SELECT IDNum FROM PATIENT_DATA.tbPatient) ORDER BY RequestNum DESC LIMIT 1"),
        { dept });
    k.admission = admission.text(0, u"IdNum");
    k.item = admission.text(0, u"ItemID");
    k.requestNum = firstValue(c,
        QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyResults WHERE RevenueID = ?"),
        { dept });
    k.chargeSlip = firstValue(c,
        QStringLiteral(
            "SELECT RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? AND RefNum IS NOT "
            "NULL ORDER BY RequestNum DESC LIMIT 1"),
        { dept });
    k.today
        = firstValue(c, QStringLiteral("SELECT MAX(TransDate) FROM RADIOLOGY.tbRadiologyRequests")).left(10);
    return k;
}

QList<Lookup> lookups(const Keys &k)
{
    const QString d = k.department;
    const QString today = QDate::fromString(k.today, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
    const QString serverToday = QDate::currentDate().toString(Qt::ISODate);
    return {
        // The pick lists and the procedures behind them.
        requestMaster(QStringLiteral("request master, busiest surname"), k.surname),
        requestMaster(QStringLiteral("request master, LAST, FIRST"), k.busyName),
        requestMaster(QStringLiteral("request master, typical patient's surname"), k.typicalSurname),
        requestMaster(QStringLiteral("request master, hospital number"), k.busyHospNum),
        fill<frmRequestMaster>(
            QStringLiteral("fill frmRequestMaster, busiest surname"),
            [s = k.surname](frmRequestMaster &w) {
                w.SearchCriteria = s;
                w.Form_Load();
            },
            requestMasterSql(k.surname), requestMasterBinds(k.surname)),
        proc(QStringLiteral("request file, busy patient"), QStringLiteral("RADIOLOGY..spRadio_RequestFile"),
            { k.busyHospNum, d }, RequestFileSql, { k.busyHospNum, d }),
        proc(QStringLiteral("request file, typical patient"),
            QStringLiteral("RADIOLOGY..spRadio_RequestFile"), { k.typicalHospNum, d }, RequestFileSql,
            { k.typicalHospNum, d }),
        fill<frmRequestFile>(QStringLiteral("fill frmRequestFile, busy patient"),
            [h = k.busyHospNum](frmRequestFile &w) {
                w.HospNum = h;
                w.Form_Load();
            },
            RequestFileSql, { k.busyHospNum, d }),
        proc(QStringLiteral("results file, busy patient"), QStringLiteral("RADIOLOGY..spRadio_ResultFile"),
            { k.busyHospNum, d, QString() }, ResultFileSql, { k.busyHospNum, d, "", "", "" }),
        proc(QStringLiteral("results file, typical patient"), QStringLiteral("RADIOLOGY..spRadio_ResultFile"),
            { k.typicalHospNum, d, QString() }, ResultFileSql, { k.typicalHospNum, d, "", "", "" }),
        fill<frmResultsFile>(QStringLiteral("fill frmResultsFile, busy patient"),
            [h = k.busyHospNum](frmResultsFile &w) {
                w.HospNum = h;
                w.Form_Load();
            },
            ResultFileSql, { k.busyHospNum, d, "", "", "" }),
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

        // Charging and result entry.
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
            { d },
            QStringLiteral("SELECT COUNT(*) AS TotalPending FROM STATION.tbNurseCommunicationFile WHERE "
                           "(Status = 'P' OR Status IS NULL) AND RevenueID = ? HAVING COUNT(*) > 0"),
            { d }),
        proc(QStringLiteral("pending ward requests, all sections"),
            QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"), {},
            QStringLiteral("SELECT COUNT(*) AS TotalPending FROM STATION.tbNurseCommunicationFile WHERE "
                           "(Status = 'P' OR Status IS NULL) HAVING COUNT(*) > 0"),
            {}),
        proc(QStringLiteral("prepaid requests waiting"),
            QStringLiteral("RADIOLOGY..spRadio_CheckPrepaidRequest_AllSecs"), {},
            QStringLiteral(
                "SELECT RevenueID, IdNum, RequestDate FROM PATIENT_DATA.tbOPDCommunicationFile WHERE "
                "Prepaid = 'Y' AND COALESCE(Processed, '') <> 'Y' ORDER BY RequestDate"),
            {}),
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
        proc(QStringLiteral("appointments of today (US)"),
            QStringLiteral("Radiology..spUltra_GetAppointment"), { QStringLiteral("US") },
            QStringLiteral(
                "SELECT AppointmentID, IdNum, AppointmentDate FROM RADIOLOGY.tbUltraAppointment WHERE "
                "RevenueID = ? AND AppointmentDate >= ? AND AppointmentDate < ? AND substr(AppointmentDate, "
                "1, 10) = ? AND COALESCE(Status, '') NOT IN ('C', 'X') ORDER BY AppointmentDate"),
            { QStringLiteral("US"), serverToday, nextDay(serverToday), serverToday }),
        priceOneLine(k),
    };
}

QList<Result> run(const QList<Lookup> &list, const LookupBench::Settings &settings, const QString &filter)
{
    SqlConnection &c = CurrentConnection();
    const Budget budget(c, settings.budgetMs);
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &call) {
        lastMessage = call.text;
        return int(Ui::OK);
    });
    QList<Result> results;
    for (const Lookup &l : list) {
        if (!filter.isEmpty() && !l.name.contains(filter, Qt::CaseInsensitive))
            continue;
        Result r;
        r.name = l.name;
        r.call = measure(l.call, budget, settings);
        r.raw = measure([&c, &l] { return int(c.query(l.sql, l.binds).count()); }, budget, settings);
        results.append(r);
        if (settings.done)
            settings.done(r);
    }
    Ui::setMsgBoxResponder({});
    return results;
}

QString table(const QList<Result> &results, int budgetMs)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(QStringLiteral("lookup"), -46)
                       .arg(QStringLiteral("call ms"), 10)
                       .arg(QStringLiteral("raw ms"), 10)
                       .arg(QStringLiteral("ratio"), 7)
                       .arg(QStringLiteral("rows"), 6);
    for (const Result &r : results) {
        QString ratio = QStringLiteral("-");
        if (r.call.medianMs >= 0 && r.raw.medianMs > 0)
            ratio = QString::number(r.call.medianMs / r.raw.medianMs, 'f', 1);
        const int rows = r.call.rows >= 0 ? r.call.rows : r.raw.rows;
        text += QStringLiteral("%1 %2 %3 %4 %5\n")
                    .arg(r.name, -46)
                    .arg(cell(r.call, budgetMs), 10)
                    .arg(cell(r.raw, budgetMs), 10)
                    .arg(ratio, 7)
                    .arg(rows >= 0 ? QString::number(rows) : QStringLiteral("-"), 6);
        for (const Timing *t : { &r.call, &r.raw }) {
            if (!t->error.isEmpty())
                text += QStringLiteral("    error: %1\n").arg(t->error.simplified().left(200));
        }
    }
    return text;
}

} // namespace LookupBench
