#pragma once

#include <QDate>
#include <QString>
#include <functional>

class SqlConnection;

// Fills a demo hospital database with a hospital's worth of patients, registrations, requests,
// results and charge slips, so that lookups can be timed at the size a hospital reaches. At
// scale 1: 200 000 patients, 300 000 out-patient visits and 60 000 admissions, 1 000 000
// requests over five years across the seven sections, with results for the finished ones. The
// same seed, scale and end date give the same rows on both engines.
namespace BenchData {

struct Options
{
    double scale = 1.0;
    quint64 seed = 20240307;
    QDate endDate = QDate::currentDate(); // the last day of the five years
    // A heavier skew: a third of the registrations without any radiology request, and one
    // request in ten of every year left open (never charged, its slip never paid).
    bool heavySkew = false;
    // Told what is being written, now and then (a long run shows progress).
    std::function<void(const QString &)> progress;
};

struct Counts
{
    qint64 patients = 0;
    qint64 outPatients = 0;
    qint64 inPatients = 0;
    qint64 requests = 0;
    qint64 results = 0;
    qint64 chargeSlips = 0;
    qint64 rows = 0; // every row written, in all tables
};

// The numbers of patients, visits, admissions and requests a scale asks for.
Counts planned(double scale);

// Writes the rows into the open database, which must hold the schema and the demo data and no
// generated rows yet (throws RadError otherwise). Requests the demo already holds are kept: the
// generated ones take the numbers after them. Everything is one transaction: a failure leaves
// the database as it was.
Counts generate(const SqlConnection &c, const Options &options);

// The X-ray requests of one patient written after every other generated patient, with an
// out-patient visit for each, nearly all with their result: a count no other patient has (those
// who come every week have about 1 000 to 1 800, the rest fewer than 100).
constexpr int ManyRequests = 500;

// The surname written on 7 % of the patients.
QString busiestSurname();

} // namespace BenchData
