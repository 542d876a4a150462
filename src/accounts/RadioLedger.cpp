/*
 * Fills the ledger report's parameters from the patient header and the current globals. The values
 * are first gathered in a table by name, then each parameter the report declares takes its value
 * from there, so the order of the parameters in the report does not matter.
 */
#include "RadioLedger.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "PatientStatement.h"
#include "Report.h"

namespace RadioLedger {

void setParameters(Report &report, const PatientStatement &header, const QString &idNum)
{
    const Globals &g = G();
    const QString employee = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    const QHash<QString, QString> values {
        { QStringLiteral("HOSPITAL"), g.gCompanyName },
        { QStringLiteral("ADDRESS"), g.gCompanyAddress },
        { QStringLiteral("TIN"), QString() },
        { QStringLiteral("TITLE"),
            QStringLiteral("PATIENT'S ") + g.gSectionName.toUpper() + QStringLiteral(" LEDGER") },
        { QStringLiteral("USERID"), employee },
        { QStringLiteral("PATIENT"), header.PatientName },
        { QStringLiteral("ACCTNO"), header.AccountNum },
        { QStringLiteral("COMPANY"),
            header.company == header.HospNum ? QStringLiteral("PERSONAL") : header.company },
        { QStringLiteral("HOSPITALNO"), header.HospNum },
        { QStringLiteral("ROOM"), header.RoomID },
        { QStringLiteral("ADMITTED"), header.AdmDate },
        { QStringLiteral("ADMITTEDTIME"), header.AdmTime },
        { QStringLiteral("DISCHARGEDTIME"), header.DcrTime },
        // At hand in the same header: the address, the registration and the discharge.
        { QStringLiteral("ADDRESS1"), header.Address1 },
        { QStringLiteral("ADDRESS2"), header.Address2 },
        { QStringLiteral("ADMISSION"), idNum },
        { QStringLiteral("DISCHARGED"), header.DcrDate },
    };
    for (ReportParameter &field : report.ParameterFields()) {
        // The table's names are in capitals and the report's name is raised to match, so "AcctNo"
        // finds ACCTNO. A new entry must be written in capitals too.
        const auto found = values.constFind(field.Name().toUpper());
        // A parameter whose name is not in the table is left as it was.
        if (found != values.cend())
            field.AddCurrentValue(*found);
    }
}

} // namespace RadioLedger
