#include "Procedures.h"

#include "SqlConnection.h"

#include <QRegularExpression>
#include <QUrl>

// The address of the image archive's web viewer for one study.
namespace HospitalDb::Procs {
namespace {

// The site's address form (security setting PacsViewerAddress), with the values in braces:
// {RequestNum}, {RevenueID}, {HospNum}, {Action}, {User}, {Password}, {BirthDate},
// {PatientName}, {Radiologist}, {Mode}, {StudyUID}. Each row is a fixed piece of the address and
// the value that follows it, percent-encoded so that a value cannot change the address's form.
// Without the setting there is no address (no rows).
Rows generateUrl(const SqlConnection &c, const QStringList &a)
{
    Rows rows({ QStringLiteral("urlstring"), QStringLiteral("urlfldvalue") });
    const QString form = c.scalar(QStringLiteral("SELECT SettingValue FROM RADIOLOGY.tbRadioSecuritySettings "
                                                 "WHERE SettingName = ?"),
                              { QStringLiteral("PacsViewerAddress") })
                             .toString();
    if (form.trimmed().isEmpty())
        return rows;
    static const QStringList names { QStringLiteral("RequestNum"), QStringLiteral("RevenueID"),
        QStringLiteral("HospNum"), QStringLiteral("Action"), QStringLiteral("User"),
        QStringLiteral("Password"), QStringLiteral("BirthDate"), QStringLiteral("PatientName"),
        QStringLiteral("Radiologist"), QStringLiteral("Mode"), QStringLiteral("StudyUID") };
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z]+)\\}"));
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = field.globalMatch(form); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype at = names.indexOf(m.captured(1));
        const QString value = at >= 0 && at < a.size() ? a.at(at).trimmed() : QString();
        rows.append({ form.mid(from, m.capturedStart() - from),
            QString::fromLatin1(QUrl::toPercentEncoding(value)) });
        from = m.capturedEnd();
    }
    if (from < form.size())
        rows.append({ form.mid(from), QVariant() });
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, ImageArchive)
{
    add(QStringLiteral("radiology..spRadio_GenerateURL"), 11, generateUrl, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
