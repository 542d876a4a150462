#pragma once

#include <QString>
#include <optional>

class SqlConnection;
namespace RadioSearching {
struct Record;
}

// A patient's film-file number per department: reading the department's counter, building the
// next number from it, the question asked when a typed number belongs to someone else, and
// storing a number. The counter only moves when a number is stored, and a generated number is
// stored by claiming the counter's next value in the same transaction, so two workstations that
// generated the same proposal still store two numbers.
namespace FileNumbers {

// The department's counter: the last number given and the text put before every new one.
struct Counter
{
    qint64 last = 0;
    QString prefix;
};

// What is put around the counter's digits: a tag before the prefix (the assessment window's
// cash tag) and the suffixes for HMO and charity-programme patients.
struct Affixes
{
    QString lead;
    QString suffix;
};

// The counter of `revenueId`; none when the department keeps none.
std::optional<Counter> readCounter(const SqlConnection &c, const QString &revenueId);
// Raises the department's counter by one.
void advanceCounter(const SqlConnection &c, const QString &revenueId);

// lead + prefix + (last + 1) + suffix, the digits without zeros in front.
QString nextNumber(const Counter &counter, const Affixes &affixes);
// The suffix of a patient: the HMO suffix when `hmo`, then the charity suffix when `charity`.
QString suffixFor(bool hmo, const QString &hmoSuffix, bool charity, const QString &charitySuffix);

// The department the numbers are looked up and stored under: "XM" when the exams last picked
// belong to the section that files under it, else the current department.
QString lookupDepartment();

// The question when a typed number belongs to another patient.
QString clashQuestion(const RadioSearching::Record &holder);
// The computer-generated number offered instead: the control number plus one, in ten digits.
QString controlProposal(const QString &controlNum);
// The control number of the department's section: the highest ten-digit number given in it.
QString controlNumber(const SqlConnection &c, const QString &department);

// Messages of the frame.
QString generateQuestion(); // "Do you want to generate a new File Number?"
QString cancelledText(); // "User cancelled the transaction!"
QString noNumberText(); // "No file number found!"
QString savedText(); // "File Number Saved!"

struct Holder
{
    QString hospNum, lastName, firstName, middleName;
};

// Stores `number` for the patient under `department` and raises the counter of
// `counterDepartment`, as one transaction.
void storeAndAdvance(const SqlConnection &c, const QString &department, const QString &counterDepartment,
    const QString &number, const Holder &patient);
// Stores the counter's next number for the patient (stepping over numbers other patients hold)
// and answers it; nothing when `counterDepartment` keeps no counter.
std::optional<QString> claimNext(const SqlConnection &c, const QString &department,
    const QString &counterDepartment, const Affixes &affixes, const Holder &patient);
// Stores `number` without touching the counter (the request saves' own store).
void store(const SqlConnection &c, const QString &department, const QString &number, const Holder &patient);

} // namespace FileNumbers
