#pragma once

#include <QString>

class SqlConnection;

// Charge-slip numbers: "C", the counter as a plain decimal number, and the letter of the slip's
// department. Each counter moves in one statement in the database, so two workstations never
// receive the same number.
namespace ChargeSlips {

// Where a number comes from: the department's own counter, or the slip table of its section.
struct Department
{
    QString revenueId;
    QString sectionForm; // XRAY, CTSCAN, ULTRA, MRI, MAMMO, OBULTRA, NUCLEAR
    QString refNumSuffix; // the department's letter
    bool departmentCounter = false; // the installation's choice of the department counters
};

struct Issued
{
    QString number; // C4521S; empty when the counter has no row or no value
    QString counter; // 4521
    bool fromSection = false;
};

// The statement that reads the last slips of a series from a table's index of the slips by series,
// length and number (`V0053_slipseries`), highest first, 20 at a time: of the lengths up to a bound
// (binds: the series' letter, the length), or of one length below a text (the letter, the length,
// the text).
QString lastOfSeriesSql(const QString &table, bool belowText);

// The section's letter (X, S, U, N, M, W, K), or empty text for a section word that has no
// slip table of its own.
QString sectionLetter(const QString &sectionForm);

// Takes the next number on the given connection. Database errors reach the caller.
Issued next(const SqlConnection &c, const Department &department);
// Moves the counter past the highest slip on file in its series, when it is behind it, in one
// statement. Database errors reach the caller.
void passSlipsOnFile(const SqlConnection &c, const Department &department);
// The current user's department, as its globals give it.
Department currentDepartment();

} // namespace ChargeSlips

namespace StoredProcs {
// The next charge-slip number of the current department or of its section, on the current
// user's connection; empty text when the counter has no row or no value. Sets
// gCurrentChargeSlipNum and, for a section's counter, that section's slip-number global.
QString NextChargeSlipNumber();
// Does nothing.
void NoOp();
} // namespace StoredProcs
