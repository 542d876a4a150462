#pragma once

#include "CodeSearchForm.h"

#include <QDate>
#include <QString>
#include <optional>

class SqlConnection;

// Walk-in patients: registered by the department without a hospital record, under a walk-in
// number that becomes their hospital number.
namespace WalkIn {

// The number after the last one issued: its first character as the prefix (a blank gives none)
// and the digits that follow, plus one, without leading zeros ("W000123" gives "W124"). The
// digits alone go to `digits`.
QString numberAfter(const QString &lastIssued, QString *digits = nullptr);

// Takes the next free walk-in number and stores it as the last issued, in one transaction that
// no other connection can interleave; a number a patient already has is passed over. Empty when
// the counter has no row.
QString NextWalkInNumber(const SqlConnection &c);

// A birth date as typed (month/day/year); invalid when it is none.
QDate birthDate(const QString &typed);
// Whole years from the birth date to the day.
int age(const QDate &birth, const QDate &today);

struct Patient
{
    QString lastName, firstName, middleName;
    QString house, barangay, zipCode;
    QString birthDate; // as typed
    QString civilStatus; // "0" child to "5" divorced
    QString age; // as typed
    QString sex; // "M" or "F"
};

// Registers the patient under a new number with its audit row, all or nothing; returns the
// number, empty when the counter has no row. Database errors reach the caller.
QString Register(
    const SqlConnection &c, const Patient &p, const QString &actingUser, const QString &sectionForm);

// The address the clerk picks from the address list of the code search, `criteria` the zip code
// or town typed (empty: the whole list); none when nothing was picked. A failure of the search is
// shown and picks nothing.
std::optional<AddressRecord> pickAddress(const QString &criteria);
// How a picked address is shown: "TOWN, PROVINCE".
QString townAndProvince(const AddressRecord &a);

} // namespace WalkIn
