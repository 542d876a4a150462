/*
 * Reads a department's mark-up rule from the database and works out which surcharge conditions
 * hold at the server's present moment. load turns the settings row into MarkupSettings, whose
 * regular hours evaluate needs later. evaluate only gathers the clock, the fixed holidays and the
 * ward request's STAT mark, then leaves the judgement to decide, which touches no database and can
 * be run with made-up values. publishExclusiveFlags copies the exclusive flags into the program's
 * globals.
 */
#include "MarkupSetup.h"

#include "DepartmentSettings.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace MarkupSetup {

namespace {

// A null or non-numeric value throws instead of passing as 0, so a gap in the set-up cannot
// silently drop a surcharge.
double number(const Rows &row, const char16_t *column)
{
    const QString text = row.text(0, column);
    if (row.isNull(0, column) || !Vb::IsNumeric(text))
        throw ConversionError(QStringLiteral("%1 = '%2'").arg(QString::fromUtf16(column), text));
    return text.trimmed().toDouble();
}

// Catches the failed conversion only to throw it again with the column's name and text, which tell
// the user what to correct.
double wholeNumber(const Rows &row, const char16_t *column)
{
    try {
        return Vb::CInt(row.text(0, column));
    } catch (const ConversionError &) {
        throw ConversionError(
            QStringLiteral("%1 = '%2'").arg(QString::fromUtf16(column), row.text(0, column)));
    }
}

bool flag(const Rows &row, const char16_t *column)
{
    try {
        return Vb::CBool(row.text(0, column));
    } catch (const ConversionError &) {
        throw ConversionError(
            QStringLiteral("%1 = '%2'").arg(QString::fromUtf16(column), row.text(0, column)));
    }
}

} // namespace

// Reads the first row only. Since an unreadable value throws, a caller never receives settings
// that are half filled.
std::optional<MarkupSettings> load(
    const SqlConnection &c, const QString &revenueId, const MarkupVariant &variant)
{
    const Rows row
        = c.callProc(QStringLiteral("Radiology..Sp_RadioSetup"), { QStringLiteral("1"), revenueId });
    if (row.isEmpty())
        return std::nullopt;
    // Rounds only for variants that keep whole numbers: 2.5 becomes 2 and 3.5 becomes 4 there,
    // while the others keep 2.5.
    auto whole = [&](const char16_t *column) {
        return variant.wholeNumberLimitAndBeyond ? wholeNumber(row, column) : number(row, column);
    };
    MarkupSettings s;
    s.limit = { whole(u"HighestMarkUpLimit"), row.text(0, u"HMarkUpLimitOperator") };
    s.rate(MarkupKind::BeyondHours)
        = { whole(u"BeyondRegHrsMarkUp"), row.text(0, u"BeyondRegHrsMarkUpOperator") };
    // The column names do not show the kind: Markup holds the STAT value, and below it the bare
    // Operator column belongs to Portable.
    s.rate(MarkupKind::Stat) = { number(row, u"Markup"), row.text(0, u"MarkUpOperator") };
    s.rate(MarkupKind::Portable) = { number(row, u"PMarkUp"), row.text(0, u"Operator") };
    s.rate(MarkupKind::ERPatient) = { number(row, u"ERPatientMarkUp"), row.text(0, u"ERPatientOperator") };
    s.rate(MarkupKind::Holiday) = { number(row, u"HolidayMarkUp"), row.text(0, u"HolidayOperator") };
    s.beyondFrom = row.text(0, u"BeyondRegHrsFrom");
    s.beyondTo = row.text(0, u"BeyondRegHrsTo");
    // Without exclusive flags in the variant these columns are not read at all, so a bad value in
    // them cannot make the load fail, and the flags stay false.
    if (variant.exclusiveFlags) {
        s.exclusive[size_t(MarkupKind::Stat)] = flag(row, u"ExStat");
        s.exclusive[size_t(MarkupKind::Portable)] = flag(row, u"ExPortable");
        s.exclusive[size_t(MarkupKind::BeyondHours)] = flag(row, u"ExBeyond");
        s.exclusive[size_t(MarkupKind::ERPatient)] = flag(row, u"ExER");
        s.exclusive[size_t(MarkupKind::Holiday)] = flag(row, u"ExHoliday");
    }
    return s;
}

// Overwrites all five globals, so settings loaded for a variant without exclusive flags would
// clear them.
void publishExclusiveFlags(const MarkupSettings &s)
{
    Globals &g = G();
    g.gExStat = s.isExclusive(MarkupKind::Stat);
    g.gExPortable = s.isExclusive(MarkupKind::Portable);
    g.gExBeyond = s.isExclusive(MarkupKind::BeyondHours);
    g.gExER = s.isExclusive(MarkupKind::ERPatient);
    g.gExHoliday = s.isExclusive(MarkupKind::Holiday);
}

QTime timeOfDay(const QString &text)
{
    QString t = text.trimmed();
    // A stored date and time: its time part.
    if (t.size() > 10 && t.at(4) == QLatin1Char('-') && t.at(10) == QLatin1Char(' '))
        t = t.mid(11);
    // The first format that fits the whole text wins. "8:00 pm" is put in capitals, fails the four
    // 24-hour formats and is read by "h:mm AP" as 20:00.
    for (const char *format :
        { "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP" }) {
        const QTime time = QTime::fromString(t.toUpper(), QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

// With hours from 08:00 to 17:00, both 08:00 and 17:00 count as beyond and 12:00 does not. The two
// must lie in order within one day: from 20:00 to 06:00 would make every time count as beyond.
bool isBeyondRegularHours(const QTime &now, const QTime &from, const QTime &to)
{
    return from >= now || to <= now;
}

// The year is ignored, so 2001-12-25 matches every 25 December. Cutting to ten characters drops a
// time part, and a date neither form can read is skipped.
bool isFixedHoliday(const QDate &today, const QStringList &dates)
{
    for (const QString &text : dates) {
        QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        if (!day.isValid())
            day = Vb::ParseMDY(text.left(10));
        if (day.isValid() && day.month() == today.month() && day.day() == today.day())
            return true;
    }
    return false;
}

// Takes the first row found and reads its value with Vb::Val, without the column check that load
// makes.
std::optional<MarkupRate> option(const SqlConnection &c, const QString &revenueId)
{
    const Rows row = c.query(
        QStringLiteral("SELECT Markup, Operator FROM RADIOLOGY.tbRadioMarkUpOptions WHERE DepartmentID = ?"),
        { revenueId });
    if (row.isEmpty())
        return std::nullopt;
    return MarkupRate { Vb::Val(row.text(0, u"Markup")), row.text(0, u"Operator") };
}

Automatic decide(const QDateTime &now, const MarkupSettings &s, const QStringList &fixedHolidays,
    const QString &wardRequestStat, bool holidayToday, HolidayFlag flag)
{
    Automatic a;
    // Under BesideFixedHolidays the main window's flag is ignored while the list of fixed holidays
    // is empty. Sundays count in either mode.
    const bool flagCounts = holidayToday && (flag == HolidayFlag::OnItsOwn || !fixedHolidays.isEmpty());
    a.holiday
        = now.date().dayOfWeek() == Qt::Sunday || flagCounts || isFixedHoliday(now.date(), fixedHolidays);
    const QTime from = timeOfDay(s.beyondFrom);
    const QTime to = timeOfDay(s.beyondTo);
    // Unreadable hours leave beyondHours false and fill problem, while holiday and STAT are still
    // decided.
    if (!from.isValid() || !to.isValid())
        a.problem
            = QStringLiteral("The regular hours of the mark-up set-up are not times of day ('%1' to '%2').")
                  .arg(s.beyondFrom, s.beyondTo);
    else
        a.beyondHours = isBeyondRegularHours(now.time(), from, to);
    a.stat = wardRequestStat == QLatin1String("Y");
    return a;
}

Automatic evaluate(const SqlConnection &c, const MarkupSettings &s, const QString &requestNum,
    bool holidayToday, HolidayFlag flag)
{
    // Read once, so that the date and the time of day come from the same moment even around
    // midnight.
    const QDateTime now = c.serverNow();
    QStringList holidays;
    const Rows fixed
        = c.query(QStringLiteral("SELECT HolidayDate FROM BUILD_FILE.tbcoHolidays WHERE isFixed = '1'"));
    for (int i = 0; i < fixed.count(); ++i)
        holidays.append(fixed.text(i, u"HolidayDate"));
    // Stays empty when no request was handed over, which decide takes as not STAT.
    QString stat;
    if (!requestNum.trimmed().isEmpty())
        stat = c.query(
                    QStringLiteral("SELECT Stat FROM STATION.tbNurseCommunicationFile WHERE requestnum = ?"),
                    { requestNum.trimmed().toLongLong() })
                   .first(u"Stat");
    return decide(now, s, holidays, stat, holidayToday, flag);
}

} // namespace MarkupSetup
