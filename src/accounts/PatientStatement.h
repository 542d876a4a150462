#pragma once

#include <QString>
#include <QVariantList>

class SqlConnection;

// The patient header the account statements print (RADIOLOGY..sp_Hemo_PatientInfoForSOA) and the
// parameters of the statements built from it.
struct PatientStatement
{
    bool found = false;
    QString PatientName;
    QString company;
    QString RoomID;
    QString RoomRate;
    QString Address1;
    QString Address2;
    bool hasAddress2 = false;
    QString AccountNum;
    QString HospNum;
    QString AdmDate;
    QString AdmTime;
    QString DcrDate;
    QString DcrTime;

    // The header of the registration; every value empty when it has none.
    static PatientStatement read(const SqlConnection &c, const QString &hospNum, const QString &idNum);

    // "I" for an admission (the trimmed number ends in a digit), "O" otherwise.
    static QString patientType(const QString &idNum);

    // Address1, followed by a blank and Address2 when there is one.
    QString address() const;

    // The 14 values of the patient ledger (PatientLedger.rpt) of an admission.
    QVariantList patientLedgerParameters(const QString &idNum) const;
    // The 17 values of the statement of account by department.
    QVariantList statementParameters(const QString &idNum) const;
};
