#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What an out-patient request's save writes: the request rows carry the line's quantity,
// amount, films, additional information and Stat choice; the charges and doctor fees of a slip
// go to the billing charge table; the ward requests and cash assessments it settles are marked;
// a registration whose bill is closed says when. Beside them, the films of each department
// that the films dialog lists and the department's standard operating procedures.
void V0012_charges(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString requests = QStringLiteral("RADIOLOGY.tbRadiologyRequests");
    for (const char *column : { "RequestKind TEXT", "DepartmentID TEXT", "Quantity MONEY", "Amount MONEY",
             "Classification TEXT", "Film1 TEXT", "Film2 TEXT", "Film3 TEXT", "Film4 TEXT", "Film5 TEXT",
             "Film6 TEXT", "Film7 TEXT", "RequestDoctorName TEXT", "Portable TEXT", "NurseRequestRef TEXT",
             "Media TEXT", "Creatinine TEXT", "EKG TEXT", "Oximeter TEXT", "Particular TEXT", "Relevant TEXT",
             "Precaution TEXT", "Reason TEXT", "BriefHistory TEXT", "StatFlag TEXT", "StatValue TEXT",
             "Reader TEXT", "EmailCharge TEXT", "QueueNumber TEXT", "GType TEXT", "UserID TEXT" })
        w.addColumn(requests, QLatin1String(column));

    w.table(QStringLiteral("BILLING.tbBillCharges"),
        QStringLiteral(
            "ChargeID AUTOID, PatientType TEXT, ChargeKind TEXT, RefNum TEXT, IdNum TEXT, "
            "HospNum TEXT, RevenueID TEXT, ItemID TEXT, DoctorID TEXT, Quantity MONEY, Amount MONEY, "
            "AccountNum TEXT, UserID TEXT, TransDate TEXT"),
        {}, { QStringLiteral("RefNum"), QStringLiteral("IdNum") });

    w.addColumn(QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("ChargedDate TEXT"));
    w.addColumn(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("ChargedDate TEXT"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("BillingDate TEXT"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("CompanyClassID TEXT"));

    w.table(QStringLiteral("RADIOLOGY.tbDAVPatientEmailAddresses"),
        QStringLiteral("HospNum TEXT NOT NULL, RefNum TEXT, EmailAddress TEXT, SortOrder INTEGER NOT NULL"),
        QStringLiteral("HospNum, SortOrder"));

    w.table(QStringLiteral("RADIOLOGY.tbBuildFilms"),
        QStringLiteral("Code TEXT NOT NULL, Description TEXT, Used TEXT, revenue TEXT, Position INTEGER"),
        QStringLiteral("Code"), { QStringLiteral("revenue") });

    w.table(QStringLiteral("RADIOLOGY.tbRadioSOP"),
        QStringLiteral("SOPCode TEXT NOT NULL, RevenueID TEXT, SOPTitle TEXT, QPNumber TEXT, "
                       "SOPDescription TEXT, Department TEXT"),
        QStringLiteral("SOPCode"), { QStringLiteral("RevenueID") });
}

} // namespace HospitalDb::SchemaSteps
