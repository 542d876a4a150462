/*
 * Opens the result entry window for one request line, in two look-ups: the request number and
 * RevenueID give the exam's ItemID, and that with RevenueID gives the result form. The caller sets
 * both fields and a connection before ShowResultEntry.
 */
#include "ResultEntryComponent.h"

#include "Settings.h"
#include "SqlConnection.h"
#include "Windows.h"

bool ResultEntryComponent::switchedOn()
{
    const QString kind = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"),
        QStringLiteral("RESULTENTRY"), QStringLiteral("Component"), QStringLiteral("builtin"));
    // Any value but "none", in whatever case, leaves the component on.
    return kind.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

QWidget *ResultEntryComponent::ShowResultEntry()
{
    if (!m_connection)
        throw RadError(QStringLiteral("The result entry component has no connection."), progId());
    const SqlConnection &c = *m_connection;
    bool isNumber = false;
    const qlonglong number = Requestnum.trimmed().toLongLong(&isNumber);
    // A number that does not parse is bound as null, which equals no row, so exam stays empty.
    const QString exam
        = c.query(QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ? AND "
                                 "RevenueID = ?"),
               { isNumber ? QVariant(number) : QVariant(), RevenueID.trimmed() })
              .first(u"ItemID");
    const Rows format
        = c.callProc(QStringLiteral("RADIOLOGY..SpUltra_FormType"), { exam, RevenueID.trimmed() });
    const QString name = format.first(u"FormDescription").trimmed();
    // A blank FormDescription falls back to FORMTYPE; without a format row both are empty.
    return Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), Requestnum.trimmed() },
            { QStringLiteral("RevenueID"), RevenueID.trimmed() },
            { QStringLiteral("ResultForm"), name.isEmpty() ? format.first(u"FORMTYPE").trimmed() : name } });
}
