/*
 * Writes the doctor and STAT cells of a charge line and adds up the lines with their doctors'
 * fees; it changes the grid model only and leaves repricing to the caller.
 */
#include "LineDoctors.h"

#include "ChargeGridModel.h"
#include "clsRadiologist.h"

namespace C = OutPatientColumn;

namespace LineDoctors {

bool Pick(ChargeGridModel &model, int row, Role role, const QString &criteria)
{
    // Code, name and fee sit in three neighbouring columns for both roles, so id + 1 is the name
    // and id + 2 the fee.
    const int id = role == Role::Reader ? C::Reader : C::PF;
    if (criteria == QLatin1String("0")) {
        model.setCell(row, id, QStringLiteral("0"));
        model.setCell(row, id + 1, QString());
        model.setCell(row, id + 2, QStringLiteral("0"));
        return true;
    }
    clsRadiologist doctor;
    if (!doctor.Validate(criteria))
        return false;
    model.setCell(row, id, doctor.DoctorID);
    model.setCell(
        row, id + 1, QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(", ") + doctor.FirstName);
    return true;
}

bool ChooseStat(ChargeGridModel &model, int row, const QString &choice, const MarkupRate &stat, int statFlag)
{
    model.setCell(row, C::Stat, choice);
    if (choice == QLatin1String("Stat")) {
        model.setCell(row, statFlag, QStringLiteral("Y"));
        // With a value of 0 the line keeps its mark and the word "Stat", but no price changes, so
        // no repricing is asked for.
        if (stat.value == 0)
            return false;
        model.setCell(row, C::Stat, Markup::statText(stat));
        return true;
    }
    // A line made routine again is no longer charged as STAT.
    const bool wasStat = model.cell(row, statFlag) == QLatin1String("Y");
    model.setCell(row, statFlag, QString());
    return wasStat;
}

double TotalWithFees(const ChargeGridModel &model)
{
    double total = 0;
    for (const ChargeLine &l : model.lines())
        total += l.number(C::Amount) + l.number(C::ReaderFee) + l.number(C::PFFee);
    return total;
}

} // namespace LineDoctors
