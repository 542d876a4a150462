/*
 * Registers patients under walk-in numbers, and reads what the clerk typed or picked for them.
 * Register() draws a number through NextWalkInNumber(), which has NumberCounters step the stored
 * counter with numberAfter(), and then writes the patient and an audit entry in the same
 * serialised block. The birth date, age and address helpers keep no state of their own.
 */
#include "WalkIn.h"

#include "Components.h"
#include "Globals.h"
#include "NumberCounters.h"
#include "OutPatientPick.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace WalkIn {

QString numberAfter(const QString &lastIssued, QString *digits)
{
    const QString prefix = lastIssued.left(1).trimmed();
    qint64 number = 0;
    for (const QChar ch : lastIssued.mid(1)) {
        // Reading stops at the first character that is no digit: "W12-7" gives "W13", and "W"
        // alone gives "W1".
        if (!ch.isDigit())
            break;
        number = number * 10 + ch.digitValue();
    }
    const QString next = QString::number(number + 1);
    if (digits)
        *digits = next;
    return prefix + next;
}

QString NextWalkInNumber(const SqlConnection &c)
{
    NumberCounters::Counter counter;
    // Each call moves the stored counter on by one and returns the new number; nullopt says that
    // the counter table has no row.
    counter.advance = [&c]() -> std::optional<QString> {
        const Rows last = c.query(QStringLiteral("SELECT lastopd FROM PATIENT_DATA.tbLastWalkInNum LIMIT 1"));
        if (last.isEmpty())
            return std::nullopt;
        QString digits;
        const QString number = numberAfter(last.text(0, u"lastopd"), &digits);
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbLastWalkInNum SET lastopd = ?, transnum = ?"),
            { number, digits });
        return number;
    };
    // A number already in HospNum of the cash patients counts as taken.
    counter.taken
        = NumberCounters::heldIn(c, QStringLiteral("PATIENT_DATA.tbCashPatient"), QStringLiteral("HospNum"));
    counter.exhausted = QStringLiteral("No free walk-in number was found.");
    return NumberCounters::next(c, counter);
}

QDate birthDate(const QString &typed)
{
    const QString t = typed.trimmed();
    // The month comes first in the slashed and dashed forms, so "3/4/1990" is 4 March, and
    // "13/4/1990" fits no format and gives an invalid date.
    for (const char *format : { "M/d/yyyy", "MM/dd/yyyy", "M-d-yyyy", "yyyy-MM-dd" }) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

// Someone born on 15 June 2000 is 19 on 14 June 2020 and 20 the day after. A birthday on 29
// February counts from 1 March in a common year.
int age(const QDate &birth, const QDate &today)
{
    int years = today.year() - birth.year();
    // Not yet a year older before this year's birthday.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

QString Register(
    const SqlConnection &c, const Patient &p, const QString &actingUser, const QString &sectionForm)
{
    QString number;
    c.serialised([&] {
        number = NextWalkInNumber(c);
        // Leaves the block before anything is written for the patient; the caller sees the empty
        // number.
        if (number.isEmpty())
            return;
        // A date that can be read is sent with two-digit month and day, "3/4/1990" as
        // "03/04/1990"; any other text goes as typed.
        const QDate birth = birthDate(p.birthDate);
        const auto text = [](const QString &value) { return Vb::ToBackQuote(value); };
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_AddCashPatient"),
            { number, text(p.lastName), text(p.firstName), text(p.middleName), text(p.house),
                text(p.barangay), p.zipCode,
                birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : p.birthDate, p.civilStatus,
                p.age, p.sex });
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { actingUser, sectionForm, QStringLiteral("SAVE WALK-IN MASTERFILE; WALKINNUM:") + number });
    });
    return number;
}

std::optional<AddressRecord> pickAddress(const QString &criteria)
{
    clsCodeSearch *search = G().gCodeSearch.get();
    if (!search)
        return std::nullopt;
    search->SearchMode = true;
    // Only a RadError is shown and turned into no pick; other exceptions pass to the caller.
    try {
        if (search->SearchListing(criteria, CodeSearchMode::Addresses))
            return search->AddressRecord;
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
    }
    return std::nullopt;
}

QString townAndProvince(const AddressRecord &a)
{
    return OutPatientPick::joinPresent({ a.Town, a.Province }, QStringLiteral(", "));
}

} // namespace WalkIn
