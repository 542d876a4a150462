/*
 * Creates the tables for fingerprints and program access settings, and fills them with demo rows
 * through the simulated reader. The tables must exist before the demo rows are loaded.
 */
#include "SchemaSecurity.h"

#include "FingerprintReader.h"
#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb {

// Neither table is looked for first, so this step is for a database that has neither. A person can
// have several fingers enrolled, but each finger once.
void securitySchema(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbFingerPrint"),
        QStringLiteral("Empnum TEXT NOT NULL, Finger TEXT NOT NULL, FingerPrint BLOB"),
        QStringLiteral("Empnum, Finger"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioProgramAccess"),
        QStringLiteral("AccessCode AUTOID, Description TEXT, Status TEXT"), {},
        { QStringLiteral("Description") });
}

void loadSecurityDemo(const SqlConnection &c)
{
    QList<QByteArray> samples;
    // Enrolment is given as many touches of the same simulated finger as it needs, and their
    // combined result is what is stored.
    for (int touch = 1; touch <= FingerprintEnrolment::SamplesNeeded; ++touch)
        samples.append(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), touch));
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbFingerPrint (Empnum, Finger, FingerPrint) VALUES (?, ?, ?)"),
        { QStringLiteral("RAD01"), QStringLiteral("RI"), FingerprintReader::enrol(samples) });
    for (const char *description : { "Turn-around-time targets", "Professional fee status" })
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadioProgramAccess (Description, Status) VALUES (?, 'A')"),
            { QLatin1String(description) });
}

} // namespace HospitalDb
