#pragma once

#include "Shared.h"
#include "SqlConnection.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

// The queries of the lookups that search by a name's start or list everyone, written once: the
// procedures run them, and the benchmark times them beside the procedures.
namespace HospitalDb::Procs {

struct Query
{
    QString sql;
    QVariantList binds;
    SqlConnection::Plan plan = SqlConnection::Plan::Kept;
};

// How a list of lines searched by a last name reaches them: walking the department's lines in the
// list's order, each line's patient looked up; reading the name's patients first, each with their
// lines; or, for a whole last name alone, walking the index of the department's lines in the
// list's order, each line checked against the set of the name's patients read once.
enum class NameRoute { Walk, PatientsFirst, PatientSet };

// "LAST, FIRST MIDDLE" of the name columns of `alias` ("m." or empty), as the lists show it.
QString fullName(const QString &alias);

// The department's discharge notices, those waiting first, each kind newest first
// (spRadio_LoadDischargeNotice).
Query dischargeNoticesQuery(const QString &revenueId);

// The department's appointments not revoked whose patient's name begins with `search`, without
// regard to case, the latest first, the first 500 (spUltra_SearchAppointment).
Query appointmentsByNameQuery(const QString &search, const QString &revenueId);

// The patients whose hospital number is `search` or whose upper-cased "LAST, FIRST" starts with
// it, in name order (spRadio_RequestMaster).
Query requestMasterQuery(const QString &search, Batch batch);

// A patient's exams in the department, the latest first (spRadio_RequestFile): the films of a
// request are recorded on its exam, so fee and supply lines are left out. Every one without a
// batch.
Query requestFileQuery(const QString &hospNum, const QString &revenueId, const std::optional<Batch> &batch);

// A patient's results in the department, the latest first, only the reader `radCode`'s when it is
// not empty (spRadio_ResultFile); every one without a batch.
Query resultFileQuery(const QString &hospNum, const QString &revenueId, const QString &radCode,
    const std::optional<Batch> &batch);

// The registrations of the patient type with requests in the department (before the columns
// the procedure computes): option 2 (`exact`) matches either number exactly, any other option
// the start of either number or of "LAST, FIRST" (Radio_SearchPreviousPatient).
Query previousPatientQuery(
    const QString &revenueId, bool inPatient, bool exact, const QString &search, Batch batch);

// The count of the pending ward requests of a department (of every department without one);
// no row when none is pending.
Query pendingWardRequestsQuery(const std::optional<QString> &revenueId);

// Out-patient visits (`admissions` false) or admissions with their patients: current ones only
// (a visit not closed, an admission still in a room) or all, by the exact registration number
// (`byNumber`) or the start of "LAST, FIRST"; in name order (spGlobal_RegisteredOPD/IPD).
Query registrationsQuery(
    bool admissions, bool currentOnly, bool byNumber, const QString &search, Batch batch);

// The patients with a number in the file-number column `column` of the patient master, by the
// exact number (`byNumber`) or the start of "LAST, FIRST", in name order (spGlobal_FileNumList).
Query fileNumberListQuery(const QString &column, bool byNumber, const QString &search, Batch batch);

// The request list's filters: the reading doctor (empty: any), verified results only, and
// in-patients ('1') or charged out-patients ('2'); any other class takes every request.
struct RequestListFilters
{
    QString doctor;
    bool verified = false;
    QString patientClass;
};

// The patients with requests in the department whose hospital number is `search` or whose
// "LAST, FIRST" starts with it, in name order, each with the number of their latest request
// that passes the filters (spRadio_RequestMaster_New).
Query requestListQuery(
    const QString &revenueId, const QString &search, const RequestListFilters &filters, Batch batch);

// The results of the department by one key: '0' the exact admission number, '1' the start of
// "LAST, FIRST", '2' the exact hospital number, '3' the exact number in `fileNumberColumn` (a
// department without one finds nothing by a file number) (spRadio_ResultMaster).
Query resultListQuery(const QString &searchKey, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, Batch batch);

// The requests from `fromDay` up to (not including) `toDay` (ISO dates) of admitted patients who
// came from the emergency room, in the department (every department when empty), of the patients
// whose "LAST, FIRST MIDDLE" starts with `criterion` (everyone when empty) (Radio_CheckAdmittedER).
Query admittedERQuery(
    const QString &fromDay, const QString &toDay, const QString &revenueId, const QString &criterion);

// The ward lines waiting in a department (no status, or the printed mark), with their patient,
// room, exam and doctor, in the inbox's column order, by request date and number; the patient's
// number in the department's file-number column `fileNumberColumn` (empty: none kept). `search`
// ("LAST, FIRST") narrows them to the names that begin with it (spRadio_NurseRequest_AllSecs);
// every line without a batch. `route` is how the lines of a searched last name are reached, on
// the database `engine`.
Query wardInboxQuery(SqlConnection::Engine engine, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, const std::optional<Batch> &batch = std::nullopt,
    NameRoute route = NameRoute::Walk);
// The same, by the route that nameRoute takes.
Query wardInboxQuery(const SqlConnection &c, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, const std::optional<Batch> &batch);
// The route to a list's lines searched by the last names in `names`, where `linesSql` (one row a
// line, with `linesBinds`) gives every line the list could show and `batchEnd` the rows it shows.
// The name's patients (as the names stored in capitals tell) are read first where they are fewer
// than the lines and than NamesFirstMostPatients, about the lines a walk passes to fill a batch for
// a name of that many. On the server, where a look-up of each patient's lines costs
// `linesAPatientCosts` lines of a walk (none: the list has no such walk) and its set of patients is
// a hash, the lines' own index is walked against the set instead where the patients cost more than
// the lines a walk passes to fill the batch: the patients' share of all (its statistics) tells how
// many. Each count is kept for NameCountKeptMs on the connection.
NameRoute nameRoute(const SqlConnection &c, const PrefixRange &names, const QString &linesSql,
    const QVariantList &linesBinds, int batchEnd, int linesAPatientCosts);
constexpr int NamesFirstMostPatients = 5000;
// What a look-up of one patient's lines costs on the server, in lines of a walk: request slips,
// and waiting ward lines.
constexpr int ServerSlipsAPatientCosts = 14;
constexpr int ServerWaitingLinesAPatientCosts = 9;
// How long a connection keeps the count of a name's patients that picks a list's route.
constexpr int NameCountKeptMs = 60000;
// What every list of ward lines `n` joins: the patient `m`, admission `p`, exam `e`, doctor `d`.
QString wardLineJoins();
// The condition of a waiting ward line `n`.
QString wardLineWaiting();
// The doctor `d`'s "LAST, FIRST MIDDLE".
QString wardDoctorName();

// The cash assessments not yet charged in the departments of section kind `groupType` whose
// patient's name begins with `text`, one row per assessment number, by name, assessment number and
// hospital number (spRadio_CashList2); every one without a batch.
Query cashListQuery(
    const QString &groupType, const QString &text, const std::optional<Batch> &batch = std::nullopt);

// One prepaid request line not yet recognised, of any department; no row when none waits
// (spRadio_CheckPrepaidRequest_AllSecs).
Query prepaidWaitingQuery();
// The department's prepaid request lines not yet recognised, by request date and line, the first
// 2 000 (spRadio_SearchPrepaidRequest); a batch reads its part of them.
Query prepaidRequestsQuery(const QString &revenueId, const std::optional<Batch> &batch = std::nullopt);
// One of the slips the department's list of slips shows as waiting to be printed; no row when
// none waits.
Query waitingSlipQuery(const QString &revenueId);
// The department's out-patient request slips by category: '1' the start of the last name, '2' the
// registration number, '3' the hospital number, any other the list of the slips still waiting
// and those printed since `printedSince` (an ISO date); by request date and line, the first
// 2 000 (spRadio_OPDRequestPrinting); a batch reads its part of them.
constexpr int SlipListRows = 2000;
// `route` is how the slips of a searched last name are reached.
Query requestSlipsQuery(SqlConnection::Engine engine, const QString &category, const QString &revenueId,
    const QString &search, const QString &printedSince, const std::optional<Batch> &batch = std::nullopt,
    NameRoute route = NameRoute::Walk);
// The same, by the route that nameRoute takes.
Query requestSlipsQuery(const SqlConnection &c, const QString &category, const QString &revenueId,
    const QString &search, const QString &printedSince, const std::optional<Batch> &batch);

// The film loans of the department, the newest first: by mode "2" those whose borrower's name
// starts with `text`, "3" those whose patient's "LAST, FIRST" (as the loan keeps it) starts with
// it, "4" those of request number `text`, any other mode every loan; with the patient's number in
// the department's file-number column `fileNumberColumn` (empty: none kept)
// (spRadio_BorrowedFilmStatus); every loan without a batch.
Query borrowedFilmsQuery(const QString &revenueId, const QString &mode, const QString &text,
    const QString &fileNumberColumn, const std::optional<Batch> &batch = std::nullopt);

// The requests of request `request`'s folder (the patient's requests in the department), the
// newest first, each with the borrower of its films still out and "Y" for those lent in the
// request's open loan (spRadio_GetExamsPerFolder); every one without a batch.
Query folderExamsQuery(
    const QString &revenueId, qlonglong request, const std::optional<Batch> &batch = std::nullopt);

// Request `request` of the department with its film record: the spoiled counts, the cause, the
// technologist and the films' user by name, the file number of the department's column
// `fileNumberColumn` (empty: none kept) (spRadio_LoadRequest_Waste).
Query requestWasteQuery(const QString &revenueId, qlonglong request, const QString &fileNumberColumn);
// The used counts of request `request` of the department; no row for a request the department
// does not have (spRadio_FilmUsed).
Query filmsUsedQuery(const QString &revenueId, qlonglong request);

// A department's file numbers in the order of their parts, from the lowest up: the text before
// the number, the number its digits make, the text after it (an HMO or charity suffix), then the
// whole text, so that X-999H comes before X-1000. Every number held in the column `column` with
// its holder's hospital number and names, read in the order of the column's index.
Query fileNumbersByNumberQuery(const QString &column, Batch batch);
// A department's file numbers as they were given, the last first: by the number their last digits
// make, whatever stands before or after them and in whichever case (CX207 before X206, XR-300
// before xr-200), then by the whole text. Its first row is the last number used, so the label and
// the recent issues read one order; read from the top of the column's index over the number's
// length and digits. The columns of fileNumbersByNumberQuery.
Query fileNumbersIssuedQuery(const QString &column, Batch batch);
// The hospital number that holds `number` in the file-number column `column` (one row at most).
Query fileNumberHolderQuery(const QString &column, const QString &number);
// The highest ten-digit number in the file-number column `column` (spRadio_FileNumControl).
Query fileNumberControlQuery(const QString &column);
// The department's highest ten-digit result control number (null when none), from which result
// entry proposes the next; `revenueId` is an SQL term, a column or "?". One probe of the index
// over the department and the number.
QString highestControlNumberSql(const QString &revenueId);

// The request searches by mode: "0" request numbers joined by "|", "1" the start of the last name,
// "2" a charge slip; a cancelled request is found by none, and the cancellation's search finds only
// requests without a result (spRadio_SearchRequest, spRadio_SearchRequestCancel). Throws DbError
// for another mode.
enum class RequestSearch { Requests, Cancellable };
// A column of the stock card a supply line of the requests `alias` ("r.") was issued from (its
// "LocationID" or "InventoryCode"), by its slip's stock card.
QString supplyStockCardSql(const QString &alias, const QString &column);
// A request line's name as the charge windows show it: an exam's description, "PROF. FEE: DR. "
// and the doctor's last and first name for a doctor's fee, the stock item's name for a supply;
// the line's own description when the doctor or item is not on file.
QString requestLineNameSql(const QString &alias);
// The columns every request search answers with, over the requests `q`; the pick list relies on
// the first nine in this order.
QString requestSearchColumns();
// Up to 1 000 rows; a batch reads its part of them.
constexpr int RequestSearchRows = 1000;
// The end (its limit) of the query of a list of at most `cap` rows: all of them, or the batch's
// part of them; its values are added to `binds`.
QString cappedLimit(int cap, const std::optional<Batch> &batch, QVariantList &binds);
// How many rows of a list of at most `cap` rows the batch reads.
int cappedRows(int cap, const Batch &batch);
Query requestSearchQuery(const QString &mode, const QString &revenueId, const QString &text,
    RequestSearch what, const std::optional<Batch> &batch = std::nullopt);

// The request lines of the departments `departments` (those of a section kind) from `fromDay` to
// `toDay` (ISO dates, both whole days) whose "LAST, FIRST, MIDDLE" begins with `text`, by date and
// request number (spRadio_RequestStatus); every line without a batch.
Query requestStatusQuery(const QStringList &departments, const QString &fromDay, const QString &toDay,
    const QString &text, const std::optional<Batch> &batch = std::nullopt);
// The departments of section kind `groupType`, for requestStatusQuery.
Query groupDepartmentsQuery(const QString &groupType);

// A condition that holds the rows of a name search, each an index range, with its values.
struct NameRange
{
    QString sql;
    QVariantList binds;
    // Every row of the range matches the search, which is its own plain start in capitals: the
    // pattern need not filter it (and the server's planner then sees how many rows it holds).
    bool matchesWhole = false;
    // The range is one of the index over the last and first names, whose rows come in list
    // order: a batch can stop early. The others come from the upper-cased name and are few (the
    // names not stored in capitals): they are read whole, as an ordered read would pass every
    // patient.
    bool inListOrder = true;
};

// Conditions on PATIENT_DATA.tbMaster (its columns prefixed by `alias`, "m." or empty) that
// together hold every patient whose upper-cased "LAST, FIRST" starts with the plain start of
// `search` (upperPrefixRange); the search's own pattern then filters them. When that start has
// a last-name part, the names stored in capitals are ranges of the index over the last and first
// names - read in list order, so a batch stops early - and the few others come from the partial
// index of the names not stored in capitals. Empty when the search has no plain start.
QList<NameRange> nameStartRanges(const QString &alias, const QString &search);

// The billed registrations (admissions and out-patient registrations; a bill is made when its
// BillingDate is set) that the upper-cased `search` finds (spGlobal_BilledPatients): those of the
// patient of that hospital number, then the registration of that number, then those of the
// patients whose upper-cased "LAST, FIRST" starts with it, each once, the first
// BilledPatientsRows of them, or the batch among those.
constexpr int BilledPatientsRows = 500;
Query billedPatientsQuery(const QString &search, const std::optional<Batch> &batch = std::nullopt);

// The names not stored in capitals (a partial index holds them), over the columns of `alias`.
QString nameNotInCapitals(const QString &alias);

} // namespace HospitalDb::Procs
