/*
 * Checks the lines of a late charge and writes them to the database. check() goes through the
 * lines in order and stops at the first refusal; save() runs it first, then hands each line to
 * write() inside one transaction, followed by the receivable and audit rows. Both stages sort a
 * line with kindOf, which compares its department with the current one in the globals, so the
 * answer depends on which department is current when it is asked. The value lists are positional,
 * so their order must not change.
 */
#include "LateChargeSave.h"

#include "ChargeSave.h"
#include "Departments.h"
#include "Globals.h"
#include "OutPatientSave.h"
#include "RadError.h"
#include "RequestStatements.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

QString LateChargeSave::quantityText(const QString &exam)
{
    return QStringLiteral("Please indicate the quantity for the exam '") + exam.trimmed()
        + QStringLiteral("'.");
}

QString LateChargeSave::orNumberText(const QString &orNo)
{
    return QStringLiteral("The O.R. number ") + orNo.trimmed()
        + QStringLiteral(" was not issued by the cashier for this patient's registration. Please verify the "
                         "O.R. number.");
}

QString LateChargeSave::orLineText(const QString &exam)
{
    return QStringLiteral("Doctors' fees and supplies are not paid through an O.R. number: remove the line '")
        + exam.trimmed() + QStringLiteral("' or clear the O.R. number.");
}

QString LateChargeSave::savedText(const QString &slip, bool orNumber)
{
    return (orNumber ? QStringLiteral("Requests have been saved under O.R. number %1.")
                     : QStringLiteral("Requests have been saved under charge slip number %1."))
        .arg(slip.trimmed());
}

QString LateChargeSave::auditText(const Form &f, bool printed)
{
    return (printed ? QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:")
                    : QStringLiteral("SAVE OPD REQUEST; HOSPNUM:"))
        + f.hospNo + QStringLiteral("; IDNUM:") + f.opdNo;
}

LateChargeSave::LateChargeSave(const Form &form, const QList<ChargeLine> &lines)
    : m_form(form)
    , m_lines(lines)
{
}

// Emptiness is tested first because back() needs at least one character. "10234" is an admission,
// "10234B" is not, and neither is an empty number.
bool LateChargeSave::admission() const
{
    const QString number = m_form.opdNo.trimmed();
    return !number.isEmpty() && number.back().isDigit();
}

LateChargeSave::Kind LateChargeSave::kindOf(const ChargeLine &l)
{
    return l.hasCode(C::Code) ? kindOfCoded(l) : Kind::None;
}

// The order of the tests decides: a line of the current department is Department even when it
// carries a location, and a doctor-fee department also wins over a location. Only then does a
// location make the line a supply.
LateChargeSave::Kind LateChargeSave::kindOfCoded(const ChargeLine &l)
{
    const Globals &g = G();
    const QString department = l.cell(C::Department);
    if (department == g.gRevenueID)
        return Kind::Department;
    if (RequestStatements::isDoctorFeeDepartment(department))
        return Kind::DoctorFee;
    if (!l.cell(C::LocationID).isEmpty())
        return Kind::Supply;
    // Where one client serves every section, an exam of another section is written under it.
    return ChargeSave::writesLine(l) ? Kind::Department : Kind::Unknown;
}

// A line of Unknown kind is named as an exam, like a Department line. The code is not looked at,
// so a line without one gets a name too.
LineName LateChargeSave::lineName(const ChargeLine &l)
{
    const QString description = l.cell(C::Exam);
    switch (kindOfCoded(l)) {
    case Kind::DoctorFee:
        return LineName::doctorsFee(description);
    case Kind::Supply:
        return LineName::supply(description);
    default:
        return LineName::exam(description);
    }
}

LateChargeSave::Outcome LateChargeSave::check() const
{
    Outcome o;
    if (!std::any_of(
            m_lines.begin(), m_lines.end(), [](const ChargeLine &l) { return l.hasCode(C::Code); })) {
        Ui::MsgBox(noEntriesText(), Ui::Exclamation);
        o.refusal = Refusal::NoEntries;
        return o;
    }
    if (!orMode()) {
        // The row is counted from 1, with 0 for none, hence the row - 1 into the list. Under an
        // O.R. number this pass is skipped, but the loop below still checks the quantity of coded
        // lines.
        if (const int row = ChargeSave::lineWithoutQuantity(m_lines, false)) {
            Ui::MsgBox(quantityText(m_lines.at(row - 1).cell(C::Exam)), Ui::Information,
                QStringLiteral("Outpatient Charges"));
            o.refusal = Refusal::Quantity;
            o.row = row;
            return o;
        }
    } else {
        // The number must be on file together with this registration. One recorded for another
        // registration gives no row, so the value is null and the save is refused.
        const QVariant issued = CurrentConnection().scalar(
            QStringLiteral(
                "SELECT ORNumber FROM BILLING.tbCashAssessment WHERE ORNumber = ? AND IDNum = ? LIMIT 1"),
            { m_form.orNo.trimmed(), m_form.opdNo.trimmed() });
        if (issued.isNull()) {
            Ui::MsgBox(orNumberText(m_form.orNo), Ui::Exclamation);
            o.refusal = Refusal::ORNumber;
            return o;
        }
    }
    // A line's refusal by kind comes before its quantity and amount, and the first refusal ends
    // the check, so later lines are not looked at.
    for (int row = 1; row <= m_lines.size(); ++row) {
        const ChargeLine &l = m_lines.at(row - 1);
        const Kind kind = kindOf(l);
        QString refusal;
        if (kind == Kind::Unknown)
            refusal = ChargeSave::unsavedLineText(l.cell(C::Exam));
        else if (orMode() && (kind == Kind::DoctorFee || kind == Kind::Supply))
            refusal = orLineText(l.cell(C::Exam));
        if (!refusal.isEmpty()) {
            Ui::MsgBox(refusal, Ui::Exclamation);
            o.refusal = Refusal::Line;
            o.row = row;
            return o;
        }
        if (kind == Kind::None)
            continue;
        const LineName name = lineName(l);
        // Quantity stands before amount, so a line refused on both counts is reported for its
        // quantity. The amount is tested as the money text that the save writes, not as the raw
        // cell.
        const std::pair<Refusal, QString> counts[]
            = { { Refusal::Quantity, ChargeQuantity::refusal(name, l.cell(C::Quantity)) },
                  { Refusal::Amount, ChargeAmount::refusal(name, Vb::FormatMoney(l.number(C::Amount))) } };
        for (const auto &[kindOfRefusal, text] : counts) {
            if (text.isEmpty())
                continue;
            Ui::MsgBox(text, Ui::Information, QStringLiteral("Outpatient Charges"));
            o.refusal = kindOfRefusal;
            o.row = row;
            return o;
        }
    }
    return o;
}

// Gives seven values whatever the section, empty outside XRAY, so that the values after them in
// both charge lists keep their positions.
QStringList LateChargeSave::films(const ChargeLine &l) const
{
    QStringList v;
    const bool xray = G().gSectionForm == QLatin1String("XRAY");
    for (int i = 0; i < 7; ++i)
        v << (xray ? l.cell(C::Film1 + i) : QString());
    return v;
}

// Builds 23 values: eleven of the charge, seven films and five closing ones, two of the 23 being
// fixed empty places. saveOutCharge has 21, without the exam name and with the room after the
// slip, so the two lists cannot be exchanged.
QStringList LateChargeSave::saveInCharge(
    const ChargeLine &l, const QString &slip, const QString &acting) const
{
    QStringList v { G().gSectionGType, m_form.opdNo.trimmed(), l.cell(C::Code), l.cell(C::Exam),
        ChargeQuantity::written(l.cell(C::Quantity)), Vb::FormatMoney(l.number(C::Amount)),
        m_form.hospNo.trimmed(), m_form.doctorId.trimmed(), m_form.roomNo.trimmed(), acting, slip };
    v << films(l) << QString() << m_form.doctorName << QString()
      << (m_form.portable ? QStringLiteral("1") : QStringLiteral("0")) << l.cell(C::Department);
    return v;
}

QStringList LateChargeSave::saveOutCharge(
    const ChargeLine &l, const QString &slip, const QString &acting) const
{
    QStringList v { G().gSectionGType, m_form.opdNo, l.cell(C::Code),
        ChargeQuantity::written(l.cell(C::Quantity)), Vb::FormatMoney(l.number(C::Amount)), m_form.hospNo,
        m_form.doctorId, acting, slip, m_form.roomNo };
    v << films(l) << QString() << m_form.doctorName
      << (m_form.portable ? QStringLiteral("1") : QStringLiteral("0")) << l.cell(C::Department);
    return v;
}

QStringList LateChargeSave::doctorCharge(
    const ChargeLine &l, const QString &slip, const QString &acting) const
{
    return { admission() ? QStringLiteral("I") : QStringLiteral("O"), slip, m_form.opdNo, l.cell(C::Code),
        Vb::FormatMoney(l.number(C::Amount)), acting, l.cell(C::Department) };
}

// gRevenueID is read at the time of the call, which in write() comes after the switch to the
// line's department.
QStringList LateChargeSave::cashUpdate(const ChargeLine &l) const
{
    return { m_form.orNo, l.cell(C::Code), G().gRevenueID };
}

QStringList LateChargeSave::receivable() const
{
    return { m_form.opdNo.trimmed(), QStringLiteral("0") };
}

void LateChargeSave::write(
    const SqlConnection &c, const ChargeLine &l, const QString &slip, const QString &acting) const
{
    // A line without a code writes nothing, and switches no department either.
    if (!l.hasCode(C::Code))
        return;
    // The switch comes before kindOf and the value lists because they read the current department
    // and section from the globals.
    RequestStatements::switchToLineDepartment(l.cell(C::Department));
    switch (kindOf(l)) {
    case Kind::None:
        return;
    case Kind::Department:
        if (orMode())
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_CashUpdate"), cashUpdate(l));
        if (admission())
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), saveInCharge(l, slip, acting));
        else
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), saveOutCharge(l, slip, acting));
        return;
    case Kind::DoctorFee:
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), doctorCharge(l, slip, acting));
        return;
    case Kind::Supply: {
        RequestStatements::Request r = RequestStatements::forCurrentDepartment(slip, acting);
        r.hospNum = m_form.hospNo;
        r.idNum = m_form.opdNo.trimmed();
        r.roomNo = m_form.roomNo;
        r.doctorId = m_form.doctorId;
        r.doctorName = m_form.doctorName;
        r.inPatient = admission();
        RequestStatements(c, r).write(OutPatientSave::lineOf(l));
        return;
    }
    case Kind::Unknown:
        break;
    }
    // The checks refuse such a line; a department switched on the way must not drop it.
    throw RadError(ChargeSave::unsavedLineText(l.cell(C::Exam)), QStringLiteral("SaveRequest"));
}

LateChargeSave::Outcome LateChargeSave::save(bool printed) const
{
    Outcome o = check();
    if (o.refusal != Refusal::None)
        return o;
    const SqlConnection &c = CurrentConnection();
    const QString acting = ChargeSave::actingUser();
    // Runs before the transaction opens, so nothing it asks can hold one open.
    ChargeSave::askLineSwitches(m_lines, C::Department, C::Code);
    ChargeSave::inTransaction(c, [&] {
        o = {};
        // Under an O.R. number no slip is drawn, and the trimmed number takes the slip's place in
        // the charges. That number begins with "OR", so only nextFreeSlip can leave this empty,
        // and the body then returns before any line is written.
        const QString slip = orMode() ? m_form.orNo.trimmed() : ChargeSave::nextFreeSlip(c);
        if (slip.isEmpty()) {
            o.refusal = Refusal::NoSlipNumber;
            return;
        }
        for (const ChargeLine &l : m_lines)
            write(c, l, slip, acting);
        c.callProc(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"), receivable());
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { acting, G().gSectionForm, auditText(m_form, printed) });
        o.saved = true;
        o.slipNumber = slip;
    });
    // The message waits until inTransaction has returned, so the box does not keep the transaction
    // open.
    if (o.refusal == Refusal::NoSlipNumber)
        Ui::MsgBox(OutPatientSave::noSlipNumberText(), Ui::Critical, Ui::appTitle());
    return o;
}
