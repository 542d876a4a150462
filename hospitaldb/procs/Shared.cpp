#include "Shared.h"

#include "Passwords.h"
#include "Procedures.h"
#include "RadError.h"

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

PrefixRange upperPrefixRange(const QString &pattern)
{
    QString from;
    for (const QChar ch : pattern) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u > 0x7E || u == u'%' || u == u'_' || u == u'\\')
            break;
        from += (u >= u'a' && u <= u'z') ? QChar(u - u'a' + u'A') : ch;
    }
    if (from.isEmpty())
        return {};
    QString to = from;
    to.back() = QChar(to.back().unicode() + 1);
    return { from, to };
}

Batch batchArguments(const QStringList &args, int sizeAt, int offsetAt, int defaultSize)
{
    const QString size = args.value(sizeAt).trimmed();
    const QString offset = args.value(offsetAt).trimmed();
    Batch batch { defaultSize, 0 };
    bool ok = true;
    if (!size.isEmpty())
        batch.size = size.toInt(&ok);
    if (ok && !offset.isEmpty())
        batch.offset = offset.toInt(&ok);
    if (!ok || batch.size <= 0 || batch.offset < 0)
        throw DbError(QStringLiteral("Invalid batch of rows: %1 from %2.").arg(size, offset));
    return batch;
}

namespace {
PasswordCheck &passwordCheck()
{
    static PasswordCheck check;
    return check;
}
} // namespace

bool checkPassword(const QString &storedHash, const QString &password)
{
    static const QString decoy = Passwords::hash(Passwords::generate(24));
    const QString hash = storedHash.isEmpty() ? decoy : storedHash;
    if (passwordCheck())
        return passwordCheck()(hash, password) && !storedHash.isEmpty();
    return Passwords::verify(hash, password) && !storedHash.isEmpty();
}

void setPasswordCheck(PasswordCheck check)
{
    passwordCheck() = std::move(check);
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
