#pragma once

#include "ChargeLine.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// Saving a late charge: the checks that refuse it with a message, then in one transaction the
// charge-slip number (or the patient's O.R. number), each coded line as an in-patient or
// out-patient charge of its department (a cash update first under an O.R. number), a doctor's
// fee, or a supply issued from its location, the receivable row of the registration and the
// audit row. A refused or failed save writes nothing and takes no slip number.
class LateChargeSave
{
public:
    // The window's boxes that the save reads.
    struct Form
    {
        QString opdNo, hospNo, roomNo;
        QString doctorId, doctorName;
        QString orNo;
        bool portable = false;
    };

    enum class Refusal { None, NoEntries, Quantity, Amount, ORNumber, Line, NoSlipNumber };

    struct Outcome
    {
        bool saved = false;
        Refusal refusal = Refusal::None;
        QString slipNumber;
        int row = 0; // the line a quantity, amount or line refusal names
    };

    static QString noEntriesText() { return QStringLiteral("There are no entries to be saved."); }
    static QString quantityText(const QString &exam);
    static QString orNumberText(const QString &orNo);
    static QString orLineText(const QString &exam);
    // What a save tells, with the number the charges were written under.
    static QString savedText(const QString &slip, bool orNumber);
    static QString auditText(const Form &f, bool printed);

    LateChargeSave(const Form &form, const QList<ChargeLine> &lines);

    // An O.R. number the cashier issued ("OR" begins it): its number is the slip's.
    bool orMode() const { return m_form.orNo.startsWith(QLatin1String("OR")); }
    // The registration is an admission: its number ends in a digit.
    bool admission() const;

    // The line as its refusals name it, by the kind the save writes it as: the exam, the
    // doctor's fee or the supply.
    static LineName lineName(const ChargeLine &l);

    // The checks, each refusal shown as its message box; nothing is written.
    Outcome check() const;
    // Checks, then writes everything in one transaction with the audit row of Save or
    // Save/Print. Database errors roll it all back and reach the caller.
    Outcome save(bool printed) const;

    // The values of each statement in order, as written.
    QStringList saveInCharge(const ChargeLine &l, const QString &slip, const QString &acting) const;
    QStringList saveOutCharge(const ChargeLine &l, const QString &slip, const QString &acting) const;
    QStringList doctorCharge(const ChargeLine &l, const QString &slip, const QString &acting) const;
    QStringList cashUpdate(const ChargeLine &l) const;
    QStringList receivable() const;

private:
    enum class Kind { None, Department, DoctorFee, Supply, Unknown };
    static Kind kindOf(const ChargeLine &l);
    // The kind of the line by its department and location, coded or not.
    static Kind kindOfCoded(const ChargeLine &l);
    void write(const SqlConnection &c, const ChargeLine &l, const QString &slip, const QString &acting) const;
    QStringList films(const ChargeLine &l) const;

    Form m_form;
    QList<ChargeLine> m_lines;
};
