/*
 * Reads the professional fees of a department and records the payments entered by hand. The reads
 * pass straight through to stored procedures, two helpers turn codes and dates into the text the
 * list shows, and save writes a payment with its audit row. A caller can ask paymentExists first
 * and set insertNew when a second payment under the same OR number is wanted.
 */
#include "ProfessionalFees.h"

#include "ActivityLog.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace ProfessionalFees {

Rows census(const SqlConnection &c, const QDate &start, const QDate &end, const QString &revenueId,
    const QString &criteria)
{
    return c.callProc(QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF"),
        { Vb::FormatMDY(start), Vb::FormatMDY(end), revenueId, criteria });
}

Rows charges(const SqlConnection &c, const QString &idNum)
{
    return c.callProc(QStringLiteral("RADIOLOGY..Radio_SearchPFCharges"), { idNum });
}

Rows payments(const SqlConnection &c, const QString &idNum)
{
    return c.callProc(QStringLiteral("RADIOLOGY..Radio_SearchPFPayments"), { idNum });
}

QString sectionName(const QString &sectionId)
{
    if (sectionId == QLatin1String("CT"))
        return QStringLiteral("CT SCAN");
    if (sectionId == QLatin1String("US"))
        return QStringLiteral("ULTRASOUND");
    if (sectionId == QLatin1String("XR"))
        return QStringLiteral("XRAY");
    return {};
}

QString settledDate(const QString &text)
{
    // Compares the text exactly, so the placeholder date is recognised only in this form, without
    // leading zeros or a time.
    return text == QLatin1String("1/1/1900") ? QString() : text;
}

bool paymentExists(const SqlConnection &c, const QString &idNum, const QString &orNum)
{
    // Stops at the first table with a match. The table name is put into the statement because a
    // name cannot be a bound parameter; the two values are bound.
    for (const char *table :
        { "RADIOLOGY.tbRadManualBill", "BILLING.tbBillDailyBill", "BILLING.tbBillOPDailyOut" }) {
        if (!c.query(
                  QStringLiteral("SELECT * FROM %1 WHERE IDNum = ? AND RefNum = ?").arg(QLatin1String(table)),
                  { idNum, orNum })
                 .isEmpty())
            return true;
    }
    return false;
}

QString save(const SqlConnection &c, const ManualPayment &p, const QString &sectionForm)
{
    QString action;
    c.serialised([&] {
        const Rows done = c.callProc(QStringLiteral("RADIOLOGY..Radio_ManualInsertBill"),
            { p.idNum, p.doctorId, p.orNum, p.amount, p.transDate, p.dateSettled, p.employee, p.sequence,
                p.insertNew, p.deleteFlag });
        // The procedure decides what was done, so the audit text can only be built after it has
        // answered.
        action = done.first(u"Action");
        ActivityLog::LogUserUpdate(p.employee, sectionForm,
            QStringLiteral("%1 MANUAL PF PAYMENT; IDNUM:%2 ORNUM:%3 DOCTOR:%4 AMOUNT:%5")
                .arg(action, p.idNum, p.orNum, p.doctorId, p.amount.trimmed()));
    });
    return action;
}

} // namespace ProfessionalFees
