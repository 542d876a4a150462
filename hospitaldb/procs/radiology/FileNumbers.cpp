#include "Procedures.h"

#include "LookupQueries.h"
#include "NumberCounters.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <optional>

// The department's film-file numbering: the counter of the last number given (kept in the
// department's settings row) and the claim that gives a patient the next number of it.
namespace HospitalDb::Procs {
namespace {

struct Counter
{
    qint64 last = 0;
    QString prefix;
};

std::optional<Counter> readCounter(const SqlConnection &c, const QString &revenueId)
{
    const Rows row = c.query(
        QStringLiteral("SELECT FileNumber, FileNoPrefix FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"),
        { revenueId });
    if (row.isEmpty())
        return std::nullopt;
    const QString text = row.text(0, u"FileNumber").trimmed();
    bool ok = text.isEmpty();
    const qint64 last = ok ? 0 : text.toLongLong(&ok);
    if (!ok)
        throw DbError(
            QStringLiteral("The file-number counter of department %1 is not a number.").arg(revenueId));
    return Counter { last, row.text(0, u"FileNoPrefix") };
}

void writeCounter(const SqlConnection &c, const QString &revenueId, qint64 last)
{
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = ? WHERE RevenueID = ?"),
        { QString::number(last), revenueId });
}

// Department, and "1" to advance. Without the second argument: the counter's row (FileNumber,
// FileNoPrefix), none when the department keeps no counter. With "1": the counter goes up by
// one; it runs as one serialised transaction, so two workstations never raise it to one value.
Rows fileNoSetup(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    const auto counter = readCounter(c, revenueId);
    if (args.at(1).trimmed() == QLatin1String("1")) {
        if (counter)
            writeCounter(c, revenueId, counter->last + 1);
        return {};
    }
    Rows rows({ QStringLiteral("FileNumber"), QStringLiteral("FileNoPrefix") });
    if (counter)
        rows.append({ counter->last, counter->prefix });
    return rows;
}

// The hospital number that holds `number` in the section's column, empty when nobody does.
QString holderOf(const SqlConnection &c, const QString &column, const QString &number)
{
    const Query q = fileNumberHolderQuery(column, number);
    const Rows held = c.query(q.sql, q.binds, q.plan);
    return held.isEmpty() ? QString() : held.text(0, u"HospNum");
}

// File department, counter department, tag before the prefix, suffix after the digits, hospital
// number, last, first and middle name. Takes the counter's next number, skipping numbers that
// another patient already holds in the section, writes it to the patient and answers it
// (FileNum); all in one serialised transaction, so two workstations that claim at once get two
// numbers. No row when the counter department keeps no counter.
Rows fileNumClaim(const SqlConnection &c, const QStringList &args)
{
    const QString fileDepartment = key(args.at(0));
    const QString counterDepartment = key(args.at(1));
    const QString hospNum = key(args.at(4));
    const QString column = fileNumberColumn(fileDepartment);
    Rows answer({ QStringLiteral("FileNum") });
    auto counter = readCounter(c, counterDepartment);
    if (!counter || column.isEmpty())
        return answer;
    // Numbers typed by hand may already sit where the counter goes next; step over them.
    NumberCounters::Counter next;
    next.advance = [&counter, &args] {
        ++counter->last;
        return std::optional<QString>(
            args.at(2) + counter->prefix + QString::number(counter->last) + args.at(3));
    };
    next.taken = [&c, &column, &hospNum](const QString &number) {
        const QString holder = holderOf(c, column, number);
        return !holder.isEmpty() && holder != hospNum;
    };
    next.exhausted
        = QStringLiteral("No free file number was found for department %1.").arg(counterDepartment);
    const QString number = NumberCounters::next(c, next);
    writeCounter(c, counterDepartment, counter->last);
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET %1 = ? WHERE HospNum = ?").arg(column),
        { number, hospNum });
    answer.append({ number });
    return answer;
}

// Department: the section's control number, the highest ten-digit number given in it (0 when
// none), from which a computer-generated number is offered.
Rows controlNumber(const SqlConnection &c, const QStringList &args)
{
    const QString column = fileNumberColumn(key(args.at(0)));
    if (column.isEmpty())
        return oneValue(QStringLiteral("ControlNum"), QStringLiteral("0"));
    const Query q = fileNumberControlQuery(column);
    const QVariant highest = c.scalar(q.sql, q.binds);
    return oneValue(
        QStringLiteral("ControlNum"), highest.isNull() ? QStringLiteral("0") : highest.toString());
}

} // namespace

PROCEDURE_GROUP(radiology, FileNumbers)
{
    add(QStringLiteral("RADIOLOGY..spRadio_FileNumControl"), 1, controlNumber,
        ProcRegistry::Access::ReadOnly);
    // Without the second argument it only reads the counter.
    add(QStringLiteral("Radiology..Sp_RadioFileNoSetup"), 2, fileNoSetup, ProcRegistry::Access::ReadWrite,
        { 1, { QString() } });
    add(QStringLiteral("RADIOLOGY..spRadio_FileNumClaim"), 8, fileNumClaim);
}

} // namespace HospitalDb::Procs
