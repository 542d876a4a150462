/*
 * Reads and saves two kinds of radiology settings: one row per department and one row per
 * workstation user. Each handler takes its mode from the first argument and either returns the row
 * found or upserts it and returns empty rows. The department path gets its column names from
 * SetupRow for both directions, so the select and the insert follow the same definition. The
 * registrations at the end tie each handler to its procedure name and argument count.
 */
#include "Procedures.h"

#include "SetupRow.h"
#include "Shared.h"
#include "SqlConnection.h"

// Department settings row and workstation registration.
namespace HospitalDb::Procs {
namespace {

Rows readSetup(const SqlConnection &c, const QString &revenueId)
{
    QStringList select { QStringLiteral("RevenueID") };
    // Any FileNoSetup other than '1', null included, comes back as 'False'; the alias keeps the
    // column's name for callers that read by name.
    for (const QString &column : SetupRow::columns()) {
        // The setup window tells "Per Section" by the text "True".
        if (column == QLatin1String("FileNoSetup"))
            select.append(
                QStringLiteral("CASE WHEN FileNoSetup = '1' THEN 'True' ELSE 'False' END AS FileNoSetup"));
        else
            select.append(column);
    }
    return c.query(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?")
                       .arg(select.join(QStringLiteral(", "))),
        { revenueId });
}

void writeSetup(const SqlConnection &c, const QStringList &args)
{
    QStringList columns { QStringLiteral("RevenueID"), QStringLiteral("UpdatedBy") };
    // Binds must stay in step with the columns, since the placeholders are matched by order alone.
    QVariantList binds { key(args.at(1)), args.at(4) };
    for (int position = 1; position <= SetupRow::ArgumentCount; ++position) {
        // Positions count from 1 and arguments from 0, so position 3 takes args.at(2). A position
        // without a column is skipped in both lists.
        const QString column = SetupRow::columnAt(position);
        if (column.isEmpty())
            continue;
        columns.append(column);
        binds.append(args.at(position - 1));
    }
    QStringList updates;
    // Starts at 1 to leave out RevenueID, the conflict key.
    for (int i = 1; i < columns.size(); ++i)
        updates.append(QStringLiteral("%1 = excluded.%1").arg(columns.at(i)));
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSetup (%1) VALUES (%2) "
                             "ON CONFLICT (RevenueID) DO UPDATE SET %3")
                  .arg(columns.join(QStringLiteral(", ")), marks, updates.join(QStringLiteral(", "))),
        binds);
}

// Mode '1' reads a department's settings row, mode '2' writes it from the setup window's values.
Rows radioSetup(const SqlConnection &c, const QStringList &args)
{
    const QString mode = args.at(0).trimmed();
    if (mode == QLatin1String("1"))
        return readSetup(c, key(args.at(1)));
    if (mode == QLatin1String("2"))
        writeSetup(c, args);
    // A write and an unknown mode both end here, so the caller cannot tell them apart by the
    // result.
    return {};
}

// Mode '2' reads the workstation's registration, mode '1' writes it.
Rows radioAccess(const SqlConnection &c, const QStringList &args)
{
    const QString mode = args.at(0).trimmed();
    const QString user = key(args.at(1));
    // The mode numbers run opposite to radioSetup: here '2' reads and '1' writes.
    if (mode == QLatin1String("2")) {
        return c.query(
            QStringLiteral("SELECT ResultEntry, Charging, PrevResults FROM RADIOLOGY.tbRadioAccess "
                           "WHERE WindowsUserName = ?"),
            { user });
    }
    if (mode == QLatin1String("1")) {
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioAccess (WindowsUserName, ResultEntry, Charging, "
                           "PrevResults) VALUES (?, ?, ?, ?) ON CONFLICT (WindowsUserName) DO UPDATE SET "
                           "ResultEntry = excluded.ResultEntry, Charging = excluded.Charging, "
                           "PrevResults = excluded.PrevResults"),
            { user, args.at(2), args.at(3), args.at(4) });
    }
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, Setup)
{
    // The closing pair names argument 0 and the mode text that reads.
    add(QStringLiteral("RADIOLOGY..Sp_RadioSetup"), SetupRow::ArgumentCount, radioSetup,
        ProcRegistry::Access::ReadWrite, { 0, { QStringLiteral("1") } });
    add(QStringLiteral("Radiology..Sp_RadioAccess"), 5, radioAccess, ProcRegistry::Access::ReadWrite,
        { 0, { QStringLiteral("2") } });
}

} // namespace HospitalDb::Procs
