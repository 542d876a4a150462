#include "Shared.h"

#include "Procedures.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace HospitalDb::Procs {

Rows oneValue(const QString &column, const QVariant &value)
{
    Rows rows({ column });
    rows.append({ value });
    return rows;
}

QString ageInYears(const QString &birthDate, const QDate &today)
{
    const QDate born = Vb::ParseIso(birthDate).date();
    if (!born.isValid())
        return {};
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    return QString::number(years);
}

QString displayName(const QString &last, const QString &first, const QString &middle)
{
    QString name = last.trimmed();
    if (!first.trimmed().isEmpty())
        name += QStringLiteral(", ") + first.trimmed();
    if (!middle.trimmed().isEmpty())
        name += QLatin1Char(' ') + middle.trimmed().left(1) + QLatin1Char('.');
    return name;
}

QVariant displayName(const Rows &rows)
{
    if (rows.isEmpty())
        return {};
    return displayName(rows.text(0, u"LastName"), rows.text(0, u"FirstName"), rows.text(0, u"MiddleName"));
}

QString fullName(const Rows &found, int row)
{
    return (found.text(row, u"LastName") + QStringLiteral(", ") + found.text(row, u"FirstName")
        + QLatin1Char(' ') + found.text(row, u"MiddleName"))
        .trimmed();
}

Rows accountColumn(const SqlConnection &c, const QString &select, const QString &idNum)
{
    return c.query(QStringLiteral("SELECT %1 FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = ?").arg(select),
        { key(idNum) });
}

QString serverNowText(const SqlConnection &c)
{
    return Vb::FormatIso(c.serverNow());
}

QString isoDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace HospitalDb::Procs
