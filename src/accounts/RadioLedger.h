#pragma once

#include <QString>

class Report;
struct PatientStatement;

// The department's radiology ledger of a registration (RadioLedger.rpt): its parameters are set
// by name from the patient header.
namespace RadioLedger {
void setParameters(Report &report, const PatientStatement &header, const QString &idNum);
}
