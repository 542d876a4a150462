/*
 * Takes back the charged lines of one slip: exams, doctors' fees and supplies, with the stock and
 * fund payments that went with them. A Context holds what the lines share (slip, patient,
 * department, users); refusals gives the reasons against a reversal, and reverse writes it within
 * one transaction. Both go by kindOf, so a line is judged and reversed as the same kind. Exams are
 * cancelled together in one procedure call, then visited again one by one for fund and stock; fees
 * and supplies are handled line by line only.
 */
#include "ChargeReversal.h"

#include "ChargeSave.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "RequestStatements.h"
#include "SqlConnection.h"
#include "StockCard.h"
#include "Vb.h"

#include <QHash>

#include <algorithm>

namespace {

// Each exam's built supplies are read once, as the supplies of one line.
const QString BuiltRow = QStringLiteral("1");

// The column of a section's own request table that marks a request cancelled.
QString cancelMarkColumn(const QString &table)
{
    if (table.compare(QLatin1String("tbMammoMaster"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("swmrk");
    if (table.compare(QLatin1String("tbNucMaster"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("RequestStatus");
    // Any table other than the two above falls through to this column, so a section whose table
    // marks cancellation elsewhere needs its own case.
    return QStringLiteral("swfin");
}

// "?, ?, ..." for `count` values of an IN list.
QString valueMarks(qsizetype count)
{
    // A count of 3 gives "?, ?, ?". A count of 0 gives empty text, and an IN list without values
    // is not valid SQL, so both callers test for an empty list first.
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Compared exactly, case included; kindOf trims the code before asking.
bool validInventoryCode(const QString &code)
{
    return code == QLatin1String("CS") || code == QLatin1String("PH");
}

} // namespace

ChargeReversal::ChargeReversal(const SqlConnection &c, Context context)
    : m_c(c)
    , m_x(std::move(context))
{
}

// Copies the globals as they stand now, so a later change of department or user does not reach a
// reversal already prepared. Two users are kept apart: actingUser goes to the exam cancellation,
// loggedInUser to the doctor's charge and the fund cancellation, and it is empty when nobody is
// logged in. beforeWrite is not set here; a caller that wants it sets it on the result.
ChargeReversal::Context ChargeReversal::forCurrentDepartment(const QString &slip, const QString &idNum,
    const QString &hospNum, const QString &roomNo, const QString &reason)
{
    const Globals &g = G();
    Context x;
    x.revenueId = g.gRevenueID;
    x.sectionGType = g.gSectionGType;
    x.sectionForm = g.gSectionForm;
    x.requestTable = g.gRequestTableName;
    x.slip = slip;
    x.idNum = idNum;
    x.hospNum = hospNum;
    x.roomNo = roomNo;
    x.accountNum = StoredProcs::SearchAccountNum(idNum);
    x.actingUser = ChargeSave::actingUser();
    x.loggedInUser = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    x.reason = reason;
    x.fundPayments = Vb::CBool(g.gPDAF);
    return x;
}

QString ChargeReversal::patientLetter(const QString &idNum)
{
    // Only the last character decides: "12345" gives I, "12345B" gives O, and so does an empty
    // number.
    const QString trimmed = idNum.trimmed();
    return !trimmed.isEmpty() && trimmed.back().isDigit() ? QStringLiteral("I") : QStringLiteral("O");
}

bool ChargeReversal::isCashSlip(const QString &slip)
{
    // Blanks before the prefix are ignored but case counts: "OR1001" is a cash slip, "or1001" is
    // not.
    return slip.trimmed().startsWith(QLatin1String("OR"));
}

QString ChargeReversal::auditText(bool inPatient, const QString &idNum, const QString &slip)
{
    // The parts are joined without a blank between them: in-patient 123 on slip 456 gives "CANCEL
    // IPD REQUEST; IDNUM:123CSNO.:456".
    return (inPatient ? QStringLiteral("CANCEL IPD REQUEST; IDNUM:")
                      : QStringLiteral("CANCEL OPD REQUEST; IDNUM:"))
        + idNum + QStringLiteral("CSNO.:") + slip;
}

// The order of the tests matters. The department's own lines are exams even when they carry a
// location, and a doctors' department is recognised before location and inventory code are looked
// at. Among exams the slip and the patient decide, not the line, so all exam lines of one reversal
// have the same kind.
ChargeReversal::Kind ChargeReversal::kindOf(const Line &line) const
{
    if (line.department == m_x.revenueId) {
        if (isCashSlip(m_x.slip))
            return Kind::CashExam;
        return inPatient() ? Kind::InExam : Kind::OutExam;
    }
    // Every fee the saves charge to a doctor is taken back, whichever doctors' department.
    if (RequestStatements::isDoctorFeeDepartment(line.department))
        return Kind::DoctorFee;
    // A supply needs both a location and an accepted inventory code, since its stock goes back by
    // these two.
    if (!line.location.trimmed().isEmpty() && validInventoryCode(line.inventoryCode.trimmed()))
        return Kind::Supply;
    return Kind::NotReversible;
}

// Gives at most one text for each line, the first reason found, in the order of the lines; an
// empty list means nothing was found against them. It only reads.
QStringList ChargeReversal::refusals(const QList<Line> &lines) const
{
    // Every line's request is read at once: on the server each read is a round trip.
    QVariantList numbers;
    for (const Line &line : lines) {
        // A line without a number is left out of the query and gets its own refusal below.
        if (!line.requestNum.trimmed().isEmpty())
            numbers << line.requestNum.trimmed().toLongLong();
    }
    QHash<qlonglong, QString> statuses;
    if (!numbers.isEmpty()) {
        const Rows found
            = m_c.query(QStringLiteral("SELECT RequestNum, COALESCE(TRIM(Status), '') AS Status FROM "
                                       "RADIOLOGY.tbRadiologyRequests WHERE RequestNum IN (%1)")
                            .arg(valueMarks(numbers.size())),
                numbers);
        // Keyed by the number, not its text, so "0012" on a line still finds request 12.
        for (int i = 0; i < found.count(); ++i)
            statuses.insert(found.value(i, u"RequestNum").toLongLong(), found.text(i, u"Status"));
    }
    QStringList texts;
    for (const Line &line : lines) {
        if (line.requestNum.trimmed().isEmpty()) {
            texts << QStringLiteral("The line %1 has no request number.").arg(line.code.trimmed());
            continue;
        }
        if (kindOf(line) == Kind::NotReversible) {
            // With a location filled in, kindOf can only have turned the line down for its
            // inventory code, so that is what the text names.
            texts << (line.location.trimmed().isEmpty()
                    ? QStringLiteral("The line %1 of department %2 holds no charge that can be reversed.")
                          .arg(line.code.trimmed(), line.department.trimmed())
                    : QString(QStringLiteral("Inventory code '") + line.inventoryCode
                        + QStringLiteral("' is invalid!")));
            continue;
        }
        const auto status = statuses.constFind(line.requestNum.trimmed().toLongLong());
        // A number the query did not return has no entry here, which is different from a request
        // whose status is empty.
        if (status == statuses.constEnd())
            texts << QStringLiteral("Request %1 does not exist.").arg(line.requestNum.trimmed());
        else if (*status == QLatin1String("C"))
            texts << QStringLiteral("The line %1 (request %2) is already cancelled.")
                         .arg(line.code.trimmed(), line.requestNum.trimmed());
    }
    return texts;
}

// Expects lines that refusals had nothing against: request numbers and statuses are not checked
// again here. An exception from any step, alsoInside included, leaves the function given to
// inTransaction, and the steps after it do not run.
void ChargeReversal::reverse(const QList<Line> &lines, const std::function<void()> &alsoInside) const
{
    ChargeSave::inTransaction(m_c, [&] {
        // Nothing goes on after a failure here: it ends the whole reversal, so the procedures it
        // calls need no savepoint of their own.
        const SqlConnection::WholeSave whole(m_c);
        reverseExams(lines);
        // Each exam's built supplies are read once, however many lines charge it.
        ExamSupplies built;
        QStringList loaded;
        for (const Line &line : lines) {
            if (isExam(kindOf(line)) && !loaded.contains(line.code)) {
                built.LoadExamSupplies(m_c, line.code, m_x.revenueId, BuiltRow);
                loaded << line.code;
            }
        }
        // The built supplies must be loaded by now, as returnBuiltSupplies takes its postings from
        // them.
        for (const Line &line : lines)
            reverseLine(line, built);
        if (alsoInside)
            alsoInside();
    });
}

// The department's exam lines are reversed together, each statement for every line at once: on the
// server each statement is a round trip.
void ChargeReversal::reverseExams(const QList<Line> &lines) const
{
    QStringList numbers;
    Kind kind = Kind::NotReversible;
    for (const Line &line : lines) {
        if (isExam(kindOf(line))) {
            numbers << line.requestNum.trimmed();
            // Keeping the last line's kind is enough, because every exam line of one context has
            // the same kind.
            kind = kindOf(line);
        }
    }
    if (numbers.isEmpty())
        return;
    // A cash slip takes its own letter, whatever the patient number ends with.
    const QString letter = kind == Kind::CashExam ? QStringLiteral("C") : patientLetter(m_x.idNum);
    call(QStringLiteral("RADIOLOGY..spRadio_ExamCancellations"),
        { letter, m_x.sectionGType, numbers.join(u'|'), m_x.idNum, m_x.slip, m_x.actingUser, m_x.revenueId,
            m_x.reason, m_x.sectionForm, auditText(kind == Kind::InExam, m_x.idNum, m_x.slip) });
}

void ChargeReversal::announce(const QString &statement) const
{
    // The hook runs before the write it names, so an exception thrown from it keeps that write
    // from being made.
    if (m_x.beforeWrite)
        m_x.beforeWrite(statement);
}

void ChargeReversal::call(const QString &procedure, const QStringList &values) const
{
    announce(procedure);
    m_c.callProc(procedure, values);
}

void ChargeReversal::reverseLine(const Line &line, const ExamSupplies &built) const
{
    // The amount with its sign turned, as money text: 150 becomes "-150.00". The doctor's fee and
    // the supply are posted with it.
    const QString negative = Vb::FormatMoney(-Vb::Val(RequestStatements::amountText(line.amount)));
    switch (kindOf(line)) {
    case Kind::CashExam:
    case Kind::InExam:
    case Kind::OutExam:
        // The exam's request was already dealt with by reverseExams; only its fund payments and
        // built supplies are left to do here.
        giveBackFund(m_x.revenueId, line);
        returnBuiltSupplies(line, built);
        return;
    case Kind::DoctorFee:
        call(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"),
            { patientLetter(m_x.idNum), m_x.slip, m_x.idNum, line.code, negative, m_x.loggedInUser,
                m_x.hospNum, m_x.accountNum });
        call(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), { m_x.revenueId, line.requestNum });
        // The payment is looked up under the fee's own department, while the request above is
        // cancelled under the context's.
        giveBackFund(line.department, line);
        return;
    case Kind::Supply:
        announce(QStringLiteral("ReverseStockCard"));
        // Quantity and amount both go in negative: 3 pieces charged at 150.00 are posted as -3 and
        // -150.00.
        ModFunc::ReverseStockCard(line.inventoryCode.trimmed(), m_x.hospNum, m_x.idNum, line.code, m_x.slip,
            -Vb::Val(line.quantity), Vb::Val(negative), QString(), line.location, QString(), QString(), 0);
        call(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), { m_x.revenueId, line.requestNum });
        giveBackFund(m_x.revenueId, line);
        return;
    case Kind::NotReversible:
        throw RadError(QStringLiteral("The line %1 cannot be reversed.").arg(line.code.trimmed()));
    }
}

// The supplies built into the exam come back to the stock they were issued from, as far as the
// slip's stock card shows them issued and not yet returned.
void ChargeReversal::returnBuiltSupplies(const Line &line, const ExamSupplies &built) const
{
    for (const ExamSupplies::Posting &p :
        built.postingsFor(line.code, BuiltRow, m_x.slip, m_x.hospNum, m_x.idNum, m_x.roomNo)) {
        const double issued
            = m_c.scalar(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM "
                                        "INVENTORY.tbInvStockCard WHERE RefNum = ? AND ItemID = ? "
                                        "AND LocationID = ? AND Amount = 0"),
                     { p.chargeSlip, p.itemID, p.location })
                  .toDouble();
        // Never more than the exam's own posting and never more than the card still shows: with 5
        // on the card and a posting of 2, 2 go back; with 1 on the card, only 1. A sum of zero or
        // less returns nothing.
        const double back = std::min(issued, p.quantity);
        if (back <= 0)
            continue;
        announce(QStringLiteral("ReverseStockCard"));
        ModFunc::ReverseStockCard(p.inventoryCode, p.hospNum, p.idNum, p.itemID, p.chargeSlip, -back, 0,
            QString(), p.location, p.room, QString(), 0);
    }
}

// Every standing fund payment of the line, up to its amount, is given back to its allocation.
void ChargeReversal::giveBackFund(const QString &revenueId, const Line &line) const
{
    if (!m_x.fundPayments)
        return;
    double left = Vb::Val(RequestStatements::amountText(line.amount));
    // Stops below half a cent, so a rounding remainder of the subtraction does not start another
    // round. A line of 500.00 paid by 300.00 and 200.00 takes two rounds: 500 leaves 200, then 0.
    while (left > 0.005) {
        // Read again in each round because only the first row is used. It is a read, so it goes to
        // the connection directly and is not announced.
        const Rows saved = m_c.callProc(QStringLiteral("BILLING..sp_PDAF_GetSavedPayment"),
            { m_x.idNum.trimmed(), m_x.slip, revenueId, line.code });
        if (saved.isEmpty())
            return;
        const double paid = saved.value(0, u"Amount").toDouble();
        call(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment"),
            { m_x.idNum.trimmed(), m_x.hospNum.trimmed(), saved.text(0, u"CompanyID"), Vb::FormatMoney(-paid),
                m_x.slip, QStringLiteral("C"), revenueId, saved.text(0, u"Requestnum"), m_x.loggedInUser,
                line.code });
        left -= paid;
    }
}

// Marks the rows of every line it is given, without asking kindOf, and does nothing when the
// section has no request table. reverse does not call it.
void ChargeReversal::markRequestRows(const QList<Line> &lines) const
{
    if (m_x.requestTable.trimmed().isEmpty())
        return;
    // The table name becomes part of the statement's text, since a name cannot be bound to a "?"
    // as the request numbers are; that is why it passes through CheckedTableName first.
    const QString table = ModFunc::CheckedTableName(m_x.requestTable.trimmed());
    announce(table);
    // One statement for every line: on the server each is a round trip.
    QVariantList numbers;
    for (const Line &line : lines)
        numbers << line.requestNum.trimmed().toLongLong();
    if (numbers.isEmpty())
        return;
    m_c.execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET %2 = 'C' WHERE RequestNum IN (%3)")
                    .arg(table, cancelMarkColumn(table), valueMarks(numbers.size())),
        numbers);
}
