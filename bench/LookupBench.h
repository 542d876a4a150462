#pragma once

#include "SqlConnection.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class SqlConnection;

// Times every lookup the program makes - stored procedures, pick-list fills and the services
// that wrap them - beside the raw query each one runs, on the current user's connection and
// department (XR). The keys looked up come from the database itself: the patient with the most
// X-ray requests, a typical patient, the busiest surname, recent registrations.
namespace LookupBench {

struct Keys
{
    QString department = QStringLiteral("XR");
    QString groupNum; // the department's Gtype
    QString busyHospNum; // the most X-ray requests
    QString manyHospNum; // BenchData::ManyRequests X-ray requests (none in data generated before it)
    QString typicalHospNum; // a few X-ray requests
    QString busyName; // "LAST, FIRST" of a patient with the busiest surname
    QString surname; // the busiest surname
    QString typicalSurname;
    // Surnames by how many patients bear them, each with its label: the busiest, about 3 500,
    // about 1 000, a few, and one nobody bears.
    QList<std::pair<QString, QString>> surnames;
    QString outVisit; // an out-patient visit with X-ray requests
    QString admission; // an admission with X-ray requests
    QString item; // an exam requested on that admission
    QString requestNum; // a request with a result
    QString chargeSlip; // the charge-slip number of a request
    QString today; // yyyy-MM-dd, the last day with requests
};

// Reads the keys from the generated data; throws RadError when the database holds no requests.
Keys findKeys(const SqlConnection &c);

struct Lookup
{
    QString name;
    std::function<int()> call; // the procedure, window or service; returns the rows it found
    QString sql; // the query it runs, as it runs it
    QVariantList binds;
    SqlConnection::Plan plan = SqlConnection::Plan::Kept;
    // The generated data holds rows for it: finding none is a fault of the data or the call.
    bool findsRows = false;
};

// One entry per lookup; a new lookup is one more line here.
QList<Lookup> lookups(const Keys &k);

struct Timing
{
    double medianMs = -1; // -1: not measured
    bool overBudget = false;
    QString error;
    int rows = -1;
};

struct Result
{
    QString name;
    Timing call;
    Timing raw;
    Timing alone; // the call on a fresh connection, before any other lookup ran on it
};

struct Settings
{
    int iterations = 15; // calls timed for each median (after one call that warms up)
    int budgetMs = 10000; // a call that takes longer is stopped and reported over budget
    std::function<void(const Result &)> done; // told after each lookup, for progress
    // When set, each call is first timed alone, on a fresh connection this opens as the current
    // user's, and then after the others on one more: a lookup slowed by what ran before it on the
    // same connection shows two figures.
    std::function<void()> freshConnection;
    quint32 shuffleSeed = 0; // when not 0, the lookups run in an order shuffled with this seed
};

// Times each lookup whose name contains `filter` (all when empty). The current user's
// connection is the one timed.
QList<Result> run(const QList<Lookup> &list, const Settings &settings, const QString &filter = {});

// Each raw query of the lookups whose name contains `filter`, with its values and, on the
// embedded engine, its plan.
QString plans(const QList<Lookup> &list, const QString &filter = {});

// The table: name, call median, raw median, ratio, rows; with lookups timed alone, the call alone
// and its time after the others over its time alone.
QString table(const QList<Result> &results, int budgetMs);

} // namespace LookupBench
