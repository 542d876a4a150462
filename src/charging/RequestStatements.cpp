/*
 * Turns one line of a saved request into the stored-procedure calls that charge it. write() asks
 * kindOf() what sort of line it has, then sends the value lists built by the small builder
 * methods, in a fixed order. The lists are positional, so film counts or a class that do not apply
 * go as empty texts and keep their places. What the lines share sits in m_r, a copy taken at
 * construction: a later change of department in the globals does not reach it. claimSchedules()
 * and switchToLineDepartment() are static and work without that copy.
 */
#include "RequestStatements.h"

#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "RequestLines.h"
#include "SqlConnection.h"
#include "StockCard.h"
#include "Vb.h"

namespace {
const QString Routine = QStringLiteral("Routine");

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// The connection is held by reference and must outlive this object; the request is held by value.
RequestStatements::RequestStatements(const SqlConnection &c, Request request)
    : m_c(c)
    , m_r(std::move(request))
{
}

// Fills only what the globals, the slip and the acting user supply. The patient, doctor and
// receipt fields and the nursing, scheduled and in-patient switches keep their defaults until the
// caller sets them.
RequestStatements::Request RequestStatements::forCurrentDepartment(
    const QString &slip, const QString &actingUser)
{
    const Globals &g = G();
    Request r;
    r.revenueId = g.gRevenueID;
    r.sectionGType = g.gSectionGType;
    r.sectionForm = g.gSectionForm;
    r.slipNumber = slip;
    r.unifiedSections = g.gUnifiedSections;
    r.actingUser = actingUser;
    r.loggedInUser = g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
    return r;
}

void RequestStatements::switchToLineDepartment(const QString &department)
{
    Globals &g = G();
    if (!g.gUnifiedSections || department == g.gRevenueID)
        return;
    // The selection is set before the switch is tried, and the settings are loaded only when the
    // switch reports success, for the department that is current by then.
    g.gSelectedRevenueID = department;
    if (StoredProcs::SwitchDepartmentUntold(department))
        StoredProcs::LoadDepartmentSettings(g.gRevenueID);
}

void RequestStatements::claimSchedules(const SqlConnection &c, const Request &request)
{
    // The update is itself the test: it changes only bookings whose Status is still NULL, so a
    // second save for the same patient changes 0 rows and is refused below.
    QString sql = QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'X' WHERE IDNum = ? AND Status IS NULL");
    QVariantList binds { request.idNum };
    // Without unified sections, bookings of the patient in other departments stay waiting.
    if (!request.unifiedSections) {
        sql += QStringLiteral(" AND RevenueID = ?");
        binds << request.revenueId;
    }
    if (c.execute(sql, binds) == 0)
        throw DbError(
            QStringLiteral("The scheduled exams of %1 were charged already.").arg(request.idNum.trimmed()));
}

// The prefix is matched exactly, case included: "OR1001" counts as cash, "or1001" and " OR1001" do
// not.
bool RequestStatements::orMode() const
{
    return m_r.orNumber.startsWith(QLatin1String("OR"));
}

bool RequestStatements::isDoctorFeeDepartment(const QString &department)
{
    return RequestLines::isDoctorFeeDepartment(department);
}

// The order of the tests matters. The current department is tested first, so even a doctors'
// department has its lines charged as exams while it is current. With revenueId "XR", a line of
// "MD" is a DoctorFee, or None under an O.R. number; a line of another department is a Supply only
// if it names a location.
RequestStatements::Kind RequestStatements::kindOf(const Line &line) const
{
    if (line.code.isEmpty())
        return Kind::None;
    if (line.department == m_r.revenueId)
        return Kind::Department;
    if (isDoctorFeeDepartment(line.department))
        return orMode() ? Kind::None : Kind::DoctorFee;
    return line.locationId.isEmpty() ? Kind::None : Kind::Supply;
}

QString RequestStatements::amountText(const QString &amount)
{
    return Vb::FormatMoney(Vb::Val(amount.trimmed()));
}

QString RequestStatements::statFlag(const Line &line)
{
    return line.stat == Routine || line.stat.trimmed().isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
}

// Goes beside statFlag() in the lists: "Stat" gives "1" and "Stat", while "Routine" or a blank
// cell gives "0" and "0".
QString RequestStatements::statValue(const Line &line)
{
    return statFlag(line) == QLatin1String("0") ? QStringLiteral("0") : line.stat;
}

QStringList RequestStatements::cashUpdate(const Line &line) const
{
    return { m_r.orNumber, line.code, m_r.revenueId };
}

// Makes 37 values: 10 for the patient and item, 7 films, 5 from the class to the nurse's
// reference, 9 information texts and 6 closing ones. Film counts and the class exclude each other:
// films go with an XRAY request typed by the clerk, the class with a ward or scheduled one.
QStringList RequestStatements::saveOutCharge(const Line &line) const
{
    const bool films = m_r.sectionForm == QLatin1String("XRAY") && !requestMode();
    QStringList v { m_r.sectionGType, m_r.idNum, line.code, line.quantity, amountText(line.amount),
        m_r.hospNum, m_r.doctorId, m_r.actingUser, m_r.slipNumber, m_r.roomNo };
    for (const QString &film : line.films)
        v << (films ? film : QString());
    v << (requestMode() ? line.classification : QString()) << m_r.doctorName.trimmed() << flag(m_r.portable)
      << line.department << line.nurseRequestRef.trimmed();
    for (const QString &text : m_r.information)
        v << text;
    v << statFlag(line) << statValue(line) << line.reader << QStringLiteral("0") << flag(m_r.emailCharge)
      << (m_r.queueNumbers ? m_r.queueNumberValue : QString());
    return v;
}

QStringList RequestStatements::saveInCharge(const Line &line) const
{
    // Film counts go with an X-ray exam of classification A typed by the clerk; the class with a
    // ward or scheduled request's line.
    const bool films = !requestMode() && line.classification == QLatin1String("A")
        && m_r.sectionForm == QLatin1String("XRAY");
    QStringList v { m_r.sectionGType, m_r.idNum.trimmed(), line.code, line.exam, line.quantity,
        amountText(line.amount), m_r.hospNum.trimmed(), m_r.doctorId.trimmed(), m_r.roomNo.trimmed(),
        m_r.actingUser, m_r.slipNumber };
    for (const QString &film : line.films)
        v << (films ? film : QString());
    // The department fills two places here, one on each side of the portable switch; dropping
    // either would shift the values after it.
    v << (requestMode() ? line.classification : QString()) << m_r.doctorName.trimmed() << line.department
      << flag(m_r.portable) << line.department << line.nurseRequestRef.trimmed();
    for (const QString &text : m_r.information)
        v << text;
    v << statFlag(line) << statValue(line) << line.reader;
    return v;
}

// The 22 values are 11 for the item and patient, the 9 information texts and the 2 stat values.
// write() uses this form for fee lines and supplies.
QStringList RequestStatements::saveRequestOnly(const Line &line) const
{
    // An in-patient's supply is requested by the logged-in user, whoever authorised the save.
    const QString user = m_r.inPatient && kindOf(line) == Kind::Supply ? m_r.loggedInUser : m_r.actingUser;
    QStringList v { m_r.revenueId, m_r.hospNum, m_r.idNum, line.code, m_r.doctorId, line.quantity,
        amountText(line.amount), m_r.roomNo, m_r.slipNumber, line.department, user };
    for (const QString &text : m_r.information)
        v << text;
    v << statFlag(line) << statValue(line);
    return v;
}

// The doctor who earns the fee stands where the long form has the item code, and "MD" where it has
// the line's department. Leaving out the 9 information texts makes 13 values of the 22.
QStringList RequestStatements::saveFeeRequest(
    const Line &line, const QString &doctor, const QString &fee) const
{
    return { m_r.revenueId, m_r.hospNum, m_r.idNum, doctor, m_r.doctorId, line.quantity, fee, m_r.roomNo,
        m_r.slipNumber, QStringLiteral("MD"), m_r.loggedInUser, statFlag(line), statValue(line) };
}

QStringList RequestStatements::inDoctorCharge(const QString &doctor, const QString &fee) const
{
    return { patientType(), m_r.slipNumber, m_r.idNum, doctor, fee, m_r.loggedInUser };
}

// Patient type "O" can be fixed because feeStatements() comes here only for a request that is not
// an in-patient's.
QStringList RequestStatements::doctorCharge1(const QString &doctor, const QString &fee) const
{
    return { QStringLiteral("O"), m_r.slipNumber, m_r.idNum, doctor, fee, m_r.loggedInUser, m_r.hospNum,
        m_r.accountNum };
}

// For a fee line the code column holds the doctor to be charged, so line.code goes where the other
// two doctor charges put their doctor. This one is made under the acting user, those under the
// logged-in user.
QStringList RequestStatements::doctorCharge(const Line &line) const
{
    return { patientType(), m_r.slipNumber, m_r.idNum, line.code, amountText(line.amount), m_r.actingUser,
        line.department };
}

// The line's own code names the ward's item: the supplies and ward requests are tied to exams,
// never to the doctor who reads them.
QStringList RequestStatements::inNurseUpdate(const Line &line) const
{
    return { m_r.hospNum, m_r.idNum, line.code, m_r.revenueId, line.nurseRequestRef.trimmed() };
}

// Does nothing unless the request allows fund payments and a payer has been set. The values follow
// the field order of FundPayment, where the department is given twice, as departmentId and as
// revenueId.
void RequestStatements::payFund(const QString &department, const QString &item, const QString &amount) const
{
    if (!m_r.fundPayments || !m_payFund)
        return;
    m_payFund({ m_r.accountNum.trimmed(), department, QStringLiteral("C"), m_r.hospNum.trimmed(),
        m_r.idNum.trimmed(), amount, item, m_r.slipNumber, department, m_r.loggedInUser });
}

// Charges one fee attached to an exam line, the reader's or the professional one. An in-patient's
// fee gets a doctor charge and a request row but no fund payment; an out-patient's gets both rows
// only when it is above 0, and is then offered to the fund.
void RequestStatements::feeStatements(
    const Line &line, const QString &doctor, const QString &fee, bool reader) const
{
    if (doctor.isEmpty())
        return;
    if (m_r.inPatient) {
        // "0" names no doctor: nobody is charged a fee for it.
        if (doctor.trimmed() == QLatin1String("0") || Vb::Val(fee.trimmed()) <= 0)
            return;
        QStringList request = saveFeeRequest(line, doctor, fee);
        // Only the reader's request carries the transplant index, as a 14th value.
        if (reader)
            request << QString::number(m_r.transplantIndex);
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), inDoctorCharge(doctor, fee));
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), request);
        return;
    }
    if (Vb::Val(fee.trimmed()) > 0) {
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"), doctorCharge1(doctor, fee));
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), saveFeeRequest(line, doctor, fee));
    }
    // Stands outside the test above, so a fee of 0 is offered too; the payer decides on the
    // amount.
    payFund(QStringLiteral("MD"), doctor, fee);
}

void RequestStatements::write(const Line &line) const
{
    switch (kindOf(line)) {
    case Kind::None:
        // Under an O.R. number a doctor's fee is paid with the exam; any other coded line the
        // checks let through would be lost, so the whole save stops instead.
        if (!line.code.isEmpty() && !(orMode() && isDoctorFeeDepartment(line.department)))
            throw RadError(QStringLiteral("The line '") + line.exam.trimmed()
                    + QStringLiteral("' could not be saved under department ") + m_r.revenueId
                    + QStringLiteral("."),
                QStringLiteral("SaveRequest"));
        // Reached quietly by a line without a code, and by a doctor's fee under an O.R. number.
        return;
    case Kind::Department:
        // A cash request gets this update as well as the charge below, not instead of it.
        if (orMode())
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_CashUpdate"), cashUpdate(line));
        if (m_r.inPatient)
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), saveInCharge(line));
        else
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), saveOutCharge(line));
        payFund(m_r.revenueId, line.code, amountText(line.amount));
        // Under an O.R. number no separate fee rows are written, in keeping with kindOf(), which
        // gives None for fee lines then.
        if (!orMode()) {
            feeStatements(line, line.reader, line.readerFee, true);
            feeStatements(line, line.profFeeDoctor, line.profFee, false);
        }
        // An in-patient line settles the ward request it carries, and only that one.
        if (m_r.inPatient ? !line.nurseRequestRef.trimmed().isEmpty() && m_r.nursingRequest
                          : m_r.nursingRequest)
            m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate"), inNurseUpdate(line));
        // A cancelled booking stays cancelled.
        if (m_r.schedRequest) {
            // COALESCE is needed because NULL <> 'C' is not true in SQL: without it, a booking
            // with no status yet would be left unmarked. The update runs again for each exam line
            // of the save, which only sets the same 'X' once more.
            if (m_r.unifiedSections)
                m_c.execute(
                    QStringLiteral("UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'X' WHERE IDNum = ? "
                                   "AND COALESCE(Status, '') <> 'C'"),
                    { m_r.idNum });
            else
                m_c.execute(
                    QStringLiteral("UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'X' "
                                   "WHERE IDNum = ? AND RevenueID = ? AND COALESCE(Status, '') <> 'C'"),
                    { m_r.idNum, m_r.revenueId });
        }
        return;
    case Kind::DoctorFee:
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), doctorCharge(line));
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), saveRequestOnly(line));
        return;
    case Kind::Supply:
        // The stock card comes first, so an exception from it leaves the request row and the fund
        // payment unmade. Quantity and amount are passed as numbers here, not as the texts the
        // procedures take.
        ModFunc::PostStockCard(line.inventoryCode, m_r.hospNum, m_r.idNum, line.code, m_r.slipNumber,
            Vb::Val(line.quantity), Vb::Val(amountText(line.amount)), QString(), line.locationId, m_r.roomNo);
        m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), saveRequestOnly(line));
        // The fund payment is booked under the current department, although the supply belongs to
        // another one.
        payFund(m_r.revenueId, line.code, amountText(line.amount));
        return;
    }
}
