/*
 * Reports the doctors' fee lines of radiology requests beside the payments recorded for them, and
 * maintains the payments typed in by hand. Fee lines come from the shared FeeRows query; payments
 * come from paymentsOf, which merges the hand-entered table with two billing tables into one
 * column layout. The daily census joins the two in memory by registration and doctor, relying on
 * the order paymentsOf returns, while the other two listings show one side each. The sequence
 * number links reading and writing: the payments listing hands it out for hand-entered rows, and
 * manualInsertBill takes it back to change or delete that row.
 */
#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "Vb.h"

#include <QHash>
#include <QLocale>

// The radiologists' professional fees of a department: the fees charged with the requests and
// their payments, received by the billing office or entered by hand in the department.
namespace HospitalDb::Procs {
namespace {

// Also stands in for a stored settlement date that cannot be read, so the census column holds a
// month/day/year date on every line.
const QString Unsettled = QStringLiteral("1/1/1900");

// A professional-fee line is a request row of a doctor's fee ("MD" or "RS") in a department.
const QString FeeRows = QStringLiteral("SELECT ") + fullName(QStringLiteral("r."))
    + QStringLiteral(
        " AS Name, r.IdNum, "
        "TRIM(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '')) AS DoctorsName, r.TransDate, "
        "r.RefNum, r.Amount, r.ItemID, r.RevenueID, v.SectionName AS DepartmentName "
        "FROM RADIOLOGY.tbRadiologyRequests r "
        "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.ItemID "
        "LEFT JOIN RADIOLOGY.tbRadiologyRevenues v ON v.RevenueID = r.RevenueID "
        "WHERE r.DepartmentID IN ('MD', 'RS') AND COALESCE(r.Status, '') <> 'C' AND ");

// The payments of the registrations: by hand (with their sequence number), and received by the
// billing office for a doctor, newest last.
Rows paymentsOf(const SqlConnection &c, const QStringList &idNums)
{
    // An empty list would build "IN ()", so the query is skipped. The result then has only the
    // IDNum column and no rows, which is enough for callers that loop up to count().
    if (idNums.isEmpty())
        return Rows({ QStringLiteral("IDNum") });
    QStringList marks;
    for (qsizetype i = 0; i < idNums.size(); ++i)
        marks << QStringLiteral("?");
    const QString in = QStringLiteral("IDNum IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QVariantList binds;
    // The same IN list appears in all three SELECTs below and the placeholders are positional, so
    // the whole list is bound three times. Two registrations A and B bind as A, B, A, B, A, B.
    // Another branch in the union needs another round here.
    for (int part = 0; part < 3; ++part)
        for (const QString &id : idNums)
            binds << id;
    // Template for the two billing tables: %1 is the payment type shown, %2 the source rank used
    // for sorting, %3 the table. SequenceNum stays empty because these rows cannot be changed by
    // hand; manualInsertBill refuses to delete without a number.
    const QString billed = QStringLiteral(
        "SELECT IDNum, ItemID AS DoctorID, RefNum AS ORNum, Amount, TransDate AS DateSettled, "
        "'%1' AS PaymentType, '' AS SequenceNum, %2 AS Source FROM BILLING.%3 WHERE RevenueID IN ('MD', "
        "'RS') AND ");
    // The order matters to dailyCensus, which lets the last row win. Where DateSettled is equal,
    // Source decides: hand-entered (0) comes first, then in-patient billing (1), then the
    // out-patient cashier (2), so the cashier's row is the one whose details remain.
    return c.query(
        QStringLiteral("SELECT * FROM (SELECT IDNum, DoctorID, RefNum AS ORNum, Amount, DateSettled, "
                       "'MANUAL' AS PaymentType, CAST(SequenceNum AS TEXT) AS SequenceNum, 0 AS Source "
                       "FROM RADIOLOGY.tbRadManualBill WHERE ")
            + in + QStringLiteral(" UNION ALL ")
            + billed.arg(
                QStringLiteral("IN-PATIENT BILLING"), QStringLiteral("1"), QStringLiteral("tbBillDailyBill"))
            + in + QStringLiteral(" UNION ALL ")
            + billed.arg(QStringLiteral("OUT-PATIENT CASHIER"), QStringLiteral("2"),
                QStringLiteral("tbBillOPDailyOut"))
            + in + QStringLiteral(") p ORDER BY DateSettled, Source, SequenceNum"),
        binds);
}

// Cuts the stored text to 19 characters, the length of "2024-03-05T14:30:00", so that fractions of
// a second do not matter, and shows only the day, here "3/5/2024". Text that is no ISO date gives
// the unsettled date. The C locale keeps the result independent of the server's regional settings.
QString feeSettledText(const QString &stored)
{
    const QDateTime t = QDateTime::fromString(stored.left(19), Qt::ISODate);
    return t.isValid() ? QLocale::c().toString(t.date(), QStringLiteral("M/d/yyyy")) : Unsettled;
}

// Start and end day (month/day/year), department, criteria (the start of "LAST, FIRST"): the
// department's professional-fee lines of the days with their settlement, the latest payment to
// the same doctor for the registration (none: not settled, "1/1/1900").
Rows dailyCensus(const SqlConnection &c, const QStringList &args)
{
    const QString from = isoDate(args.at(0));
    const QDate to = QDate::fromString(isoDate(args.at(1)), Qt::ISODate);
    if (from.isEmpty() || !to.isValid())
        throw DbError(QStringLiteral("The census needs a start and an end date."));
    // FeeRows ends in "AND ", so a condition must follow it directly. The end day is included by
    // comparing with the day after it: an end of 3/5/2024 becomes TransDate < '2024-03-06', which
    // still takes a row of 2024-03-05 23:59. Both sides of the LIKE are in upper case, and the
    // trailing % makes the criteria a prefix, so "cruz, m" finds "CRUZ, MARIA".
    const Rows fees = c.query(FeeRows
            + QStringLiteral("r.RevenueID = ? AND r.TransDate >= ? AND r.TransDate < ? AND "
                             "UPPER(COALESCE(r.LastName, '') || ', ' || COALESCE(r.FirstName, '')) LIKE ? "
                             "ORDER BY r.TransDate, r.RequestNum"),
        { key(args.at(2)), from, to.addDays(1).toString(Qt::ISODate),
            SqlText::likeLiteral(args.at(3).trimmed().toUpper()) + u'%' });
    // A registration with several fee lines is listed once, since each entry costs three bound
    // values in paymentsOf.
    QStringList ids;
    for (int i = 0; i < fees.count(); ++i)
        if (!ids.contains(fees.text(i, u"IdNum")))
            ids << fees.text(i, u"IdNum");
    const Rows paid = paymentsOf(c, ids);
    struct Settlement
    {
        QString orNum, date, type;
        double amount = 0;
    };
    QHash<QString, Settlement> settled; // by registration and doctor
    for (int i = 0; i < paid.count(); ++i) {
        // The doctor belongs in the key because one registration can owe fees to several doctors.
        // The first payment creates an empty entry; later ones overwrite the OR number, date and
        // type but add to the amount. Payments of 500 on 3/1 and 300 on 3/4 therefore show the 3/4
        // details with a total of 800.
        Settlement &s = settled[paid.text(i, u"IDNum") + u'|' + paid.text(i, u"DoctorID")];
        s.orNum = paid.text(i, u"ORNum");
        s.date = paid.text(i, u"DateSettled");
        s.type = paid.text(i, u"PaymentType");
        s.amount += paid.value(i, u"Amount").toDouble();
    }
    // The exam each fee goes with: the first exam of its charge slip.
    Rows rows({ QStringLiteral("Name"), QStringLiteral("IdNum"), QStringLiteral("Description"),
        QStringLiteral("DoctorsName"), QStringLiteral("TransDate"), QStringLiteral("RefNum"),
        QStringLiteral("ORNum"), QStringLiteral("DateSettled"), QStringLiteral("ItemPrice"),
        QStringLiteral("ProfFee"), QStringLiteral("PaymentType"), QStringLiteral("SectionID") });
    QHash<QString, QString> exams; // by charge slip
    QStringList slips;
    for (int i = 0; i < fees.count(); ++i)
        if (!slips.contains(fees.text(i, u"RefNum")))
            slips << fees.text(i, u"RefNum");
    // As with the registrations, no slips would mean an empty IN list.
    if (!slips.isEmpty()) {
        QStringList marks;
        QVariantList binds;
        for (const QString &slip : std::as_const(slips)) {
            marks << QStringLiteral("?");
            binds << slip;
        }
        const Rows found
            = c.query(QStringLiteral("SELECT RefNum, Description FROM RADIOLOGY.tbRadiologyRequests "
                                     "WHERE RefNum IN (%1) AND RequestKind = 'C' ORDER BY RequestNum")
                          .arg(marks.join(QStringLiteral(", "))),
                binds);
        // Rows arrive by ascending request number and insert replaces an earlier value, so walking
        // backwards leaves the lowest number in place. For requests 11 and 15 on one slip, 15 is
        // stored first and then replaced by 11.
        for (int i = found.count() - 1; i >= 0; --i)
            exams.insert(found.text(i, u"RefNum"), found.text(i, u"Description"));
    }
    for (int i = 0; i < fees.count(); ++i) {
        // The fee's ItemID is the doctor's code, matching DoctorID on the payment side. Without a
        // payment, value() gives a default Settlement: empty texts and amount 0, and the empty
        // date selects the unsettled date below.
        const auto s = settled.value(fees.text(i, u"IdNum") + u'|' + fees.text(i, u"ItemID"));
        // ItemPrice receives the amount charged and ProfFee the total paid. A slip without an exam
        // row is described as "PROFESSIONAL FEE".
        rows.append({ fees.text(i, u"Name"), fees.text(i, u"IdNum"),
            exams.value(fees.text(i, u"RefNum"), QStringLiteral("PROFESSIONAL FEE")),
            fees.text(i, u"DoctorsName"), fees.text(i, u"TransDate"), fees.text(i, u"RefNum"), s.orNum,
            s.date.isEmpty() ? Unsettled : feeSettledText(s.date),
            Vb::FormatMoney(fees.value(i, u"Amount").toDouble()), Vb::FormatMoney(s.amount), s.type,
            fees.text(i, u"RevenueID") });
    }
    return rows;
}

// Registration: its professional-fee lines in every department.
Rows feeCharges(const SqlConnection &c, const QStringList &args)
{
    const Rows fees = c.query(
        FeeRows + QStringLiteral("r.IdNum = ? ORDER BY r.TransDate, r.RequestNum"), { key(args.at(0)) });
    Rows rows({ QStringLiteral("Name"), QStringLiteral("IdNum"), QStringLiteral("DoctorsName"),
        QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("Amount"),
        QStringLiteral("DepartmentName") });
    for (int i = 0; i < fees.count(); ++i)
        rows.append({ fees.text(i, u"Name"), fees.text(i, u"IdNum"), fees.text(i, u"DoctorsName"),
            fees.text(i, u"TransDate"), fees.text(i, u"RefNum"),
            Vb::FormatMoney(fees.value(i, u"Amount").toDouble()), fees.text(i, u"DepartmentName") });
    return rows;
}

// Registration: the payments of its professional fees, with the sequence number of those
// entered by hand.
Rows feePayments(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    const Rows paid = paymentsOf(c, { idNum });
    // The registration may be an in-patient or an out-patient one, so both tables are searched for
    // the hospital number. When neither knows it, the payments are still listed, with an empty
    // name.
    const Rows patient = c.query(
        QStringLiteral(
            "SELECT m.LastName, m.FirstName, m.MiddleName FROM PATIENT_DATA.tbMaster m WHERE m.HospNum IN "
            "(SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ? UNION ALL "
            "SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?)"),
        { idNum, idNum });
    const QString name = patient.isEmpty() ? QString() : fullName(patient, 0);
    const Rows doctors
        = c.query(QStringLiteral("SELECT DoctorID, LastName, FirstName FROM BUILD_FILE.tbCoDoctor"));
    // Names are looked up in memory, so a payment whose doctor code is not on file keeps its row
    // with a blank doctor.
    QHash<QString, QString> doctorNames;
    for (int i = 0; i < doctors.count(); ++i)
        doctorNames.insert(doctors.text(i, u"DoctorID"),
            (doctors.text(i, u"LastName") + QStringLiteral(", ") + doctors.text(i, u"FirstName")).trimmed());
    // Some columns carry payment data under the names feeCharges uses: TransDate holds the
    // settlement date as stored, RefNum the OR number and DepartmentName the payment type.
    Rows rows({ QStringLiteral("Name"), QStringLiteral("IdNum"), QStringLiteral("DoctorsName"),
        QStringLiteral("TransDate"), QStringLiteral("RefNum"), QStringLiteral("Amount"),
        QStringLiteral("DepartmentName"), QStringLiteral("SequenceNum"), QStringLiteral("ItemID") });
    for (int i = 0; i < paid.count(); ++i)
        rows.append({ name, idNum, doctorNames.value(paid.text(i, u"DoctorID")), paid.text(i, u"DateSettled"),
            paid.text(i, u"ORNum"), Vb::FormatMoney(paid.value(i, u"Amount").toDouble()),
            paid.text(i, u"PaymentType"), paid.text(i, u"SequenceNum"), paid.text(i, u"DoctorID") });
    return rows;
}

// Accepts only the form "3/5/2024 2:30:00 PM"; other text, a bare date included, is stored trimmed
// but otherwise as it came. paymentsOf sorts this column as stored.
QString manualBillSettledIso(const QString &text)
{
    const QDateTime t = QLocale::c().toDateTime(text.trimmed(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return t.isValid() ? Vb::FormatIso(t) : text.trimmed();
}

// Registration, doctor, OR number, amount, transaction date, date settled, employee, sequence
// number, insert-new answer, delete flag. Deletes (flag "1") or changes (a sequence number) a
// payment entered by hand; otherwise changes the registration's hand-entered payment of that OR
// number unless the answer asks for a new one ("1"), or enters a new one. Answers what it did
// (Action: INSERT, UPDATE, DELETE) and the payment's sequence number.
Rows manualInsertBill(const SqlConnection &c, const QStringList &a)
{
    const QString idNum = key(a.at(0));
    QString sequence = a.at(7).trimmed();
    Rows answer({ QStringLiteral("Action"), QStringLiteral("SequenceNum") });
    // Deletion is decided before the amount is read, so it needs only the registration and the
    // sequence number. An empty number fails without touching the table, and matching on IDNum as
    // well means a number from another registration deletes nothing and raises the error.
    if (a.at(9).trimmed() == QLatin1String("1")) {
        if (sequence.isEmpty()
            || c.execute(QStringLiteral(
                             "DELETE FROM RADIOLOGY.tbRadManualBill WHERE SequenceNum = ? AND IDNum = ?"),
                   { sequence.toLongLong(), idNum })
                == 0)
            throw DbError(
                QStringLiteral("Only a payment entered by hand can be deleted; this one is not among them."));
        answer.append({ QStringLiteral("DELETE"), sequence });
        return answer;
    }
    const double amount = storedNumber(a.at(3));
    // Suppose OR number 1001 is already stored as sequence 7 and no number was sent. Unless the
    // answer is "1", 7 is picked up here and that payment is updated; with "1" a second row with
    // the same OR number is inserted. Among several matches the lowest sequence number is taken.
    if (sequence.isEmpty() && a.at(8).trimmed() != QLatin1String("1"))
        sequence
            = c.query(QStringLiteral("SELECT SequenceNum FROM RADIOLOGY.tbRadManualBill WHERE IDNum = ? AND "
                                     "RefNum = ? ORDER BY SequenceNum LIMIT 1"),
                   { idNum, key(a.at(2)) })
                  .first(u"SequenceNum");
    // A sequence number sent by the caller leads here even when the insert-new answer is "1".
    // TransDate is left out of the update, so the payment keeps the transaction date it was
    // entered with.
    if (!sequence.isEmpty()) {
        if (c.execute(
                QStringLiteral("UPDATE RADIOLOGY.tbRadManualBill SET DoctorID = ?, RefNum = ?, Amount = ?, "
                               "DateSettled = ?, UserID = ? WHERE SequenceNum = ? AND IDNum = ?"),
                { key(a.at(1)), key(a.at(2)), amount, manualBillSettledIso(a.at(5)), key(a.at(6)),
                    sequence.toLongLong(), idNum })
            == 0)
            throw DbError(
                QStringLiteral("Only a payment entered by hand can be changed; this one is not among them."));
        answer.append({ QStringLiteral("UPDATE"), sequence });
        return answer;
    }
    // RETURNING yields the new row's number from the insert itself, so no second query is needed
    // to answer the caller. The transaction date is stored as received; only the settled date is
    // converted.
    const Rows made
        = c.query(QStringLiteral("INSERT INTO RADIOLOGY.tbRadManualBill (IDNum, DoctorID, RefNum, Amount, "
                                 "TransDate, DateSettled, UserID) VALUES (?, ?, ?, ?, ?, ?, ?) "
                                 "RETURNING SequenceNum"),
            { idNum, key(a.at(1)), key(a.at(2)), amount, a.at(4).trimmed(), manualBillSettledIso(a.at(5)),
                key(a.at(6)) });
    answer.append({ QStringLiteral("INSERT"), made.text(0, 0) });
    return answer;
}

} // namespace

PROCEDURE_GROUP(radiology, ProfessionalFees)
{
    add(QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF"), 4, dailyCensus,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..Radio_SearchPFCharges"), 1, feeCharges, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..Radio_SearchPFPayments"), 1, feePayments, ProcRegistry::Access::ReadOnly);
    // The one procedure of this group that writes, so it is registered without the ReadOnly access
    // of the others. Its ten arguments cover indexes 0 to 9, the delete flag being the last.
    add(QStringLiteral("RADIOLOGY..Radio_ManualInsertBill"), 10, manualInsertBill);
}

} // namespace HospitalDb::Procs
