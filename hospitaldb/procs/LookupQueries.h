#pragma once

#include "Shared.h"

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
};

// The patients whose hospital number is `search` or whose upper-cased "LAST, FIRST" starts with
// it, in name order (spRadio_RequestMaster).
Query requestMasterQuery(const QString &search, Batch batch);

// The registrations of the patient type with requests in the department (before the columns
// the procedure computes): option 2 (`exact`) matches either number exactly, any other option
// the start of either number or of "LAST, FIRST" (Radio_SearchPreviousPatient).
Query previousPatientQuery(
    const QString &revenueId, bool inPatient, bool exact, const QString &search, Batch batch);

// The count of the pending ward requests of a department (of every department without one);
// no row when none is pending.
Query pendingWardRequestsQuery(const std::optional<QString> &revenueId);

// A condition that holds the rows of a name search, each an index range, with its values.
struct NameRange
{
    QString sql;
    QVariantList binds;
    // Every row of the range matches the search, which is its own plain start in capitals: the
    // pattern need not filter it (and the server's planner then sees how many rows it holds).
    bool matchesWhole = false;
};

// Conditions on PATIENT_DATA.tbMaster (its columns prefixed by `alias`, "m." or empty) that
// together hold every patient whose upper-cased "LAST, FIRST" starts with the plain start of
// `search` (upperPrefixRange); the search's own pattern then filters them. When that start has
// a last-name part, the names stored in capitals are ranges of the index over the last and first
// names - read in list order, so a batch stops early - and the few others come from the partial
// index of the names not stored in capitals. Empty when the search has no plain start.
QList<NameRange> nameStartRanges(const QString &alias, const QString &search);

// The names not stored in capitals (a partial index holds them), over the columns of `alias`.
QString nameNotInCapitals(const QString &alias);

} // namespace HospitalDb::Procs
