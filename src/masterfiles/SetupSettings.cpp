/*
 * Turns one settings row into the state of named controls, and that state back into the ordered
 * arguments of a write call. The table in fields() drives both directions: load walks it by column
 * name, writeValues by position, and refreshGlobals follows its member pointers into Globals.
 * Check boxes change through setChecked, whose rules may clear, enable or disable other controls,
 * so the table's order also decides which of two conflicting stored flags survives. Number checks
 * are separate: writeValues does not run them, so a caller asks firstNonNumber first.
 */
#include "SetupSettings.h"

#include "ColumnLengths.h"
#include "Globals.h"
#include "Rows.h"
#include "Vb.h"

#include <limits>

namespace {

// The counts (the file number, the days a result stays open) are read as ints.
constexpr qint64 CountMost = std::numeric_limits<int>::max();

using Kind = SetupSettings::Kind;
using Tick = SetupSettings::Tick;
using Field = SetupSettings::Field;

// The empty column makes load pass over the position; writeValues fills it from the kind and its
// own arguments.
Field fixed(Kind kind)
{
    return { kind, {}, {} };
}

// One name serves as both the key in m_choice and the result column, so it has to match the group
// names spelled out in optionButtons() and loadChoice.
Field groupField(const char *group)
{
    return { Kind::Choice, QLatin1String(group), QLatin1String(group) };
}

// A mirror changes how the box loads: the stored text goes into the global first, and the last
// loop of load shows it from there. Without a mirror the text goes straight into the box.
Field textField(const char *box, const char *column, QString Globals::*mirror = nullptr)
{
    return { Kind::Text, QLatin1String(box), QLatin1String(column), Tick::Text1, nullptr, mirror };
}

Field picker(const char *name, const char *column)
{
    return { Kind::DateTime, QLatin1String(name), QLatin1String(column) };
}

// With a null mirror the switch is still loaded and written, but refreshGlobals passes over it.
Field sw(const char *box, const char *column, Tick tick, bool Globals::*mirror)
{
    return { Kind::Switch, QLatin1String(box), QLatin1String(column), tick, mirror };
}

constexpr Tick T1 = Tick::Text1;
constexpr Tick N1 = Tick::Number1;

// The two tests differ on text such as "1.0": Text1 leaves the box clear, Number1 ticks it.
bool ticks(const QString &stored, Tick tick)
{
    if (tick == Tick::Text1)
        return stored == QLatin1String("1");
    // Visual Basic's Val reads a leading number, so the numeric test comes first to keep text like
    // "1 day" from counting as 1.
    return Vb::IsNumeric(stored) && Vb::Val(stored) == 1.0;
}

} // namespace

// Each name is also a text entry in fields(). The order here decides which refused box
// firstNonNumber returns.
const QStringList &SetupSettings::numberBoxes()
{
    static const QStringList boxes { QStringLiteral("txtMarkupRate"), QStringLiteral("txtMrkupRate"),
        QStringLiteral("txtERPatient"), QStringLiteral("txtHoliday"), QStringLiteral("txtBRegHrsRate"),
        QStringLiteral("txtMarkUpLimit"), QStringLiteral("txtCompanyMarkup") };
    return boxes;
}

// The box name is first turned into its column through the table, because the lengths are known by
// column. The name of a check box, picker or option group also ends at 0.
int SetupSettings::maxLength(const QString &box)
{
    for (const Field &f : fields()) {
        if (f.kind == Kind::Text && f.control == box)
            return ColumnLengths::of(QStringLiteral("RADIOLOGY.tbRadioSetup"), f.column);
    }
    return 0;
}

// Kept apart from numberBoxes() because blanks differ: refusal lets a blank count through, while a
// blank amount still has to pass NumberBoxes::isNumber.
const QStringList &SetupSettings::countBoxes()
{
    static const QStringList boxes { QStringLiteral("txtFileNo"), QStringLiteral("txtResultEdit") };
    return boxes;
}

// Amounts are tested before counts, so when txtHoliday and txtFileNo are both refused the result
// is txtHoliday.
QString SetupSettings::firstNonNumber() const
{
    for (const QString &box : numberBoxes() + countBoxes()) {
        if (!refusal(box).isEmpty())
            return box;
    }
    return {};
}

// A box in neither list is accepted whatever it holds. Counts are checked against the bounds 0 and
// CountMost, which is 2147483647 for a 32-bit int.
QString SetupSettings::refusal(const QString &box) const
{
    const QString t = text(box);
    // A blank count keeps its default; any other is a whole number the box's column can hold.
    if (countBoxes().contains(box) && !t.trimmed().isEmpty())
        return Vb::WholeNumberRefusal(t, 0, CountMost);
    if (numberBoxes().contains(box) && !NumberBoxes::isNumber(t))
        return NumberBoxes::message(t);
    return {};
}

const QList<Field> &SetupSettings::fields()
{
    // The list index is the argument position less one, so moving, adding or dropping an entry
    // shifts the arguments after it. For example, chkEnablePACS is the ninth entry and supplies
    // argument 9. Control names are case-sensitive keys, so ChkCashBaseByPxType0 must keep its
    // capital C wherever it is looked up.
    static const QList<Field> table = {
        fixed(Kind::Mode), // 1
        fixed(Kind::Key), // 2
        groupField("CashBasis"), // 3
        fixed(Kind::Empty), // 4
        fixed(Kind::Actor), // 5
        textField("txtMarkupRate", "Markup"), // 6
        textField("txtMrkupRate", "PMarkUp"), // 7
        textField("txtOperator", "Operator"), // 8
        sw("chkEnablePACS", "Pacs", T1, &Globals::gPacsEnabled), // 9
        groupField("company"), // 10
        textField("txtCompanyMarkup", "CompanyMarkup"), // 11
        groupField("FileNoSetup"), // 12
        textField("txtFileNo", "FileNumber"), // 13
        textField("txtPrefix", "FileNoPrefix"), // 14
        sw("chkBonzi", "Bonzi", T1, &Globals::gBonziEnabled), // 15
        sw("chkMerlin", "Merlin", T1, &Globals::gMerlinEnabled), // 16
        sw("chkDictation", "Dictation", T1, &Globals::gDictation), // 17
        textField("txtMarkUpLimit", "HighestMarkUpLimit"), // 18
        textField("txtMarkUpLimitOperator", "HMarkUpLimitOperator"), // 19
        textField("txtBRegHrsRate", "BeyondRegHrsMarkUp"), // 20
        textField("txtBRegHrsOperator", "BeyondRegHrsMarkUpOperator"), // 21
        picker("dtRegFrom", "BeyondRegHrsFrom"), // 22
        picker("dtRegTo", "BeyondRegHrsTo"), // 23
        textField("txtStatOperator", "MarkUpOperator"), // 24
        textField("txtERPatient", "ERPatientMarkUp"), // 25
        textField("txtEROperator", "ERPatientOperator"), // 26
        textField("txtHoliday", "HolidayMarkUp"), // 27
        textField("txtHolidayOperator", "HolidayOperator"), // 28
        sw("chkResultsUpdateByRad", "ResultUpdateOnlyByRadiologist", N1,
            &Globals::gResultUpdateOnlyByRadiologist), // 29
        sw("chkThumbPrint", "VerifyByFingerPrint", T1, &Globals::gVerifyByFingerPrint), // 30
        sw("chkResultDLL", "ResultDLL", T1, &Globals::gResultDLL), // 31
        sw("chkNarrative", "ResultFormatted", T1, &Globals::gResultFormatted), // 32
        sw("chkExStat", "ExStat", N1, &Globals::gExStat), // 33
        sw("chkExPortable", "ExPortable", N1, &Globals::gExPortable), // 34
        sw("chkExBeyond", "ExBeyond", N1, &Globals::gExBeyond), // 35
        sw("chkExER", "ExER", N1, &Globals::gExER), // 36
        sw("chkExHoliday", "ExHoliday", N1, &Globals::gExHoliday), // 37
        sw("chkSignature", "Signature", T1, nullptr), // 38
        sw("chkReason", "ImagingReason", T1, &Globals::gImagingReason), // 39
        sw("chkAddNurseRequests", "AddNurseRequests", T1, &Globals::gAddNurseRequests), // 40
        sw("chkCompanyRates", "CompanyRates", T1, &Globals::gCompanyRates), // 41
        sw("chkOPDRequestForm", "OPDRequestForm", T1, &Globals::gOPDRequestForm), // 42
        sw("chkCashRequestForm", "CashRequestForm", T1, &Globals::gCashRequestForm), // 43
        sw("chkIPDRequestForm", "AdmRequestForm", T1, &Globals::gAdmRequestForm), // 44
        sw("chkUnifiedSection", "UnifiedSections", T1, &Globals::gUnifiedSections), // 45
        sw("chkAutoPrintForms", "AutoPrintForms", T1, &Globals::gAutoPrintForms), // 46
        sw("chkFormatted", "MultipleFormat", T1, &Globals::gMultipleFormat), // 47
        sw("chkSelectFormat", "SelectFormat", T1, &Globals::gSelectFormat), // 48
        sw("chkFilm", "Film", T1, &Globals::gFilmEnabled), // 49
        sw("chkFilmStockCard", "FilmStockCard", T1, &Globals::gFilmStockCard), // 50
        sw("chkParvisaIn", "ParvisaIn", T1, &Globals::gParvisaIn), // 51
        sw("chkParvisaOut", "ParvisaOut", T1, &Globals::gParvisaOut), // 52
        sw("chkParvisaCash", "ParvisaCash", T1, &Globals::gParvisaCash), // 53
        sw("chkERIn", "ERIn", T1, &Globals::gERIn), // 54
        sw("chkEROut", "EROut", T1, &Globals::gEROut), // 55
        sw("chkERCash", "ERCash", T1, &Globals::gERCash), // 56
        sw("chkOutsideDoctors", "OutsideDoctors", T1, &Globals::gOutsideDoctors), // 57
        sw("chkSupplyNoPrice", "SupplyNoPrice", T1, nullptr), // 58
        textField("txtHMOFileNum", "HMOFileNum", &Globals::gHMOFileNum), // 59
        textField("txtCashFileNum", "CashFileNum", &Globals::gCashFileNum), // 60
        sw("chkColorScheme", "ColorScheme", T1, &Globals::gColorScheme), // 61
        sw("chkWalkIn", "WalkIn", N1, &Globals::gWalkIn), // 62
        textField("txtParvisaFileNum", "ParvisaFileNum", &Globals::gParvisaFileNum), // 63
        sw("chkClientForm", "ClientForm", T1, &Globals::gClientForm), // 64
        sw("chkLoginID", "LoginID", T1, &Globals::gLoginIDRequired), // 65
        textField("txtResultEdit", "ResultEdit", &Globals::gResultEdit), // 66
        sw("chkBGImage", "BGImage", N1, &Globals::gBGImage), // 67
        sw("chkItemPF", "ItemPF", N1, &Globals::gItemPF), // 68
        sw("chkItemReaderFee", "ItemReader", N1, &Globals::gItemReader), // 69
        sw("chkSuppliesZero", "ZeroSupply", N1, &Globals::gZeroSupply), // 70
        sw("chkReasonEdit", "ReasonEdit", N1, &Globals::gReasonEdit), // 71
        sw("chkPassword", "VerifyByPassword", T1, &Globals::gVerifyByPassword), // 72
        sw("chkEditSameUser", "EditResultSameUser", N1, &Globals::gEditResultSameUser), // 73
        sw("chkDraftBySameUser", "DraftBySameUser", N1, &Globals::gDraftBySameUser), // 74
        sw("chkCancelRequestBy", "cancelRequestby", N1, &Globals::gCancelRequestBy), // 75
        groupField("CancelRequestByStatus"), // 76
        sw("ChkCashBaseByPxType0", "EvaluCashBaseWalkIn", N1, &Globals::gEvaluCashBaseWalkIn), // 77
        sw("ChkCashBaseByPxType1", "EvaluCashBaseOPD", N1, &Globals::gEvaluCashBaseOPD), // 78
        sw("ChkCashBaseByPxType2", "EvaluCashBaseIPD", N1, &Globals::gEvaluCashBaseIPD), // 79
        groupField("PACSProvider"), // 80
        sw("chkOPDRequesting", "AllowOPDRequest", N1, &Globals::gAllowOPDRequest), // 81
        sw("chkPrepaidRequests", "AllowPrepaidRequest", N1, &Globals::gAllowPrepaidRequest), // 82
    };
    // Catches a lost or extra entry in builds with assertions enabled. Two swapped entries keep
    // the count at 82 and pass.
    Q_ASSERT(table.size() == PositionCount);
    return table;
}

// The values must be the ones loadChoice produces, or a loaded group would match no button. A
// stored PACSProvider other than "KORVAN", for instance, loads as "URL", the value of optSiemens.
const QHash<QString, SetupSettings::OptionButton> &SetupSettings::optionButtons()
{
    static const QHash<QString, OptionButton> buttons = [] {
        QHash<QString, OptionButton> b {
            { QStringLiteral("rbtnCashRate"), { QStringLiteral("CashBasis"), QStringLiteral("1") } },
            { QStringLiteral("rbtnOPDRate"), { QStringLiteral("CashBasis"), QStringLiteral("2") } },
            { QStringLiteral("rbtnSocRate"), { QStringLiteral("CashBasis"), QStringLiteral("3") } },
            { QStringLiteral("rbtnCompanyEnabled"), { QStringLiteral("company"), QStringLiteral("1") } },
            { QStringLiteral("rbtnCompanyDisabled"), { QStringLiteral("company"), QStringLiteral("2") } },
            { QStringLiteral("rbtnRateH"), { QStringLiteral("company"), QStringLiteral("3") } },
            { QStringLiteral("rbtnSocialized"), { QStringLiteral("company"), QStringLiteral("4") } },
            { QStringLiteral("optPerSection"), { QStringLiteral("FileNoSetup"), QStringLiteral("1") } },
            { QStringLiteral("OptAll"), { QStringLiteral("FileNoSetup"), QStringLiteral("0") } },
            { QStringLiteral("optCancelStatusPending"),
                { QStringLiteral("CancelRequestByStatus"), QStringLiteral("1") } },
            { QStringLiteral("optCancelStatusDraft"),
                { QStringLiteral("CancelRequestByStatus"), QStringLiteral("2") } },
            { QStringLiteral("optKorvan"), { QStringLiteral("PACSProvider"), QStringLiteral("KORVAN") } },
            { QStringLiteral("optSiemens"), { QStringLiteral("PACSProvider"), QStringLiteral("URL") } },
        };
        // Adds optByDepartment1 to optByDepartment11 with the values "1" to "11". Their group has
        // no entry in fields(), so load and writeValues leave it alone and byDepartment() reads
        // it.
        for (int i = 1; i <= 11; ++i)
            b.insert(QStringLiteral("optByDepartment%1").arg(i),
                { QStringLiteral("ByDepartment"), QString::number(i) });
        return b;
    }();
    return buttons;
}

// The order is relied on twice: loadWorkstationRow pairs these boxes with its column names by
// index, and workstationValues appends their flags in this sequence.
const QList<std::pair<QString, bool Globals::*>> &SetupSettings::registrationBoxes()
{
    static const QList<std::pair<QString, bool Globals::*>> boxes = {
        { QStringLiteral("chkResultEntry"), &Globals::gRightResultEntry },
        { QStringLiteral("chkCharging"), &Globals::gRightCharging },
        { QStringLiteral("chkPrevResults"), &Globals::gRightPrevResults },
    };
    return boxes;
}

QStringList SetupSettings::checkBoxes()
{
    // chkByDepartment is added by hand because it has no entry in fields(): it takes part in the
    // rules but has no position in writeValues.
    QStringList boxes { QStringLiteral("chkByDepartment") };
    for (const Field &f : fields()) {
        if (f.kind == Kind::Switch)
            boxes.append(f.control);
    }
    for (const auto &r : registrationBoxes())
        boxes.append(r.first);
    return boxes;
}

// Derived from the table, so a text entry added there appears here without further change.
QStringList SetupSettings::textBoxes()
{
    QStringList boxes;
    for (const Field &f : fields()) {
        if (f.kind == Kind::Text)
            boxes.append(f.control);
    }
    return boxes;
}

// The set is filled directly because setChecked returns early for a box that is already clear, so
// the rules that disable these controls would not run.
SetupSettings::SetupSettings()
{
    // The dependent controls start as their (cleared) boxes leave them.
    m_disabled = { QStringLiteral("chkFilmStockCard"), QStringLiteral("fraByDepartment"),
        QStringLiteral("cmdAddPicture") };
}

void SetupSettings::setChecked(const QString &box, bool on)
{
    // This return also ends the recursion between boxes that clear each other. Ticking chkPassword
    // clears chkThumbPrint; if that box is already clear, the nested call stops here.
    if (checked(box) == on)
        return;
    if (on)
        m_checked.insert(box);
    else
        m_checked.remove(box);
    // The new state is stored before the rule runs, so nested calls already see this box as
    // changed.
    applyRule(box, on);
}

// Other boxes are cleared through setChecked rather than by editing m_checked, so a box cleared as
// a side effect runs its own rule as well.
void SetupSettings::applyRule(const QString &box, bool on)
{
    static const QStringList formats { QStringLiteral("chkFormatted"), QStringLiteral("chkNarrative"),
        QStringLiteral("chkSelectFormat") };
    auto enable = [this](const QString &control, bool yes) {
        if (yes)
            m_disabled.remove(control);
        else
            m_disabled.insert(control);
    };

    // Ticking one format clears the other two. Clearing one ticks nothing, so having no format
    // selected is a valid state.
    if (formats.contains(box)) {
        if (on) {
            for (const QString &other : formats) {
                if (other != box)
                    setChecked(other, false);
            }
        }
    } else if (box == QLatin1String("chkThumbPrint")) {
        if (on)
            setChecked(QStringLiteral("chkPassword"), false);
    } else if (box == QLatin1String("chkPassword")) {
        if (on)
            setChecked(QStringLiteral("chkThumbPrint"), false);
    } else if (box == QLatin1String("chkFilm")) {
        // Clearing chkFilm also clears the stock card box, so that its tick does not linger behind
        // a control that has just been disabled.
        enable(QStringLiteral("chkFilmStockCard"), on);
        if (!on)
            setChecked(QStringLiteral("chkFilmStockCard"), false);
    } else if (box == QLatin1String("chkUnifiedSection")) {
        if (on) {
            setChecked(QStringLiteral("chkByDepartment"), false);
            // Needed when chkByDepartment was already clear, since its own rule does not run then.
            // Clearing chkUnifiedSection later does not enable the frame again; ticking
            // chkByDepartment does.
            enable(QStringLiteral("fraByDepartment"), false);
        }
    } else if (box == QLatin1String("chkByDepartment")) {
        // The frame stays enabled after chkUnifiedSection is cleared below, because that box's
        // rule acts on a tick and not on a clear.
        enable(QStringLiteral("fraByDepartment"), on);
        if (on)
            setChecked(QStringLiteral("chkUnifiedSection"), false);
    } else if (box == QLatin1String("chkBGImage")) {
        enable(QStringLiteral("cmdAddPicture"), on);
    }
}

void SetupSettings::loadChoice(const QString &group, const QString &stored)
{
    QString value;
    // An unrecognised cash basis such as "5" leaves the value empty, so no button is selected and
    // writtenChoice later supplies "2".
    if (group == QLatin1String("CashBasis")) {
        if (stored == QLatin1String("1") || stored == QLatin1String("2") || stored == QLatin1String("3"))
            value = stored;
    } else if (group == QLatin1String("company")) {
        // Any stored text other than "1", "2" or "4", blank included, selects "3".
        const bool named
            = stored == QLatin1String("1") || stored == QLatin1String("2") || stored == QLatin1String("4");
        value = named ? stored : QStringLiteral("3");
    } else if (group == QLatin1String("FileNoSetup")) {
        // The procedure reads the per-section flag back as a Boolean ("True").
        value = Vb::toBool(stored, false) ? QStringLiteral("1") : QStringLiteral("0");
    } else if (group == QLatin1String("CancelRequestByStatus")) {
        // A blank or unknown status becomes "2", so loading a row always leaves this group with a
        // selection.
        value = stored == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    } else if (group == QLatin1String("PACSProvider")) {
        value = stored == QLatin1String("KORVAN") ? QStringLiteral("KORVAN") : QStringLiteral("URL");
    }
    // A group not handled above gets an empty value, which choice() reports as nothing selected.
    setChoice(group, value);
}

// Supplies "2" for an unselected cash basis or company. Other groups are returned as they are, so
// FileNoSetup and PACSProvider are written empty when nothing is selected.
QString SetupSettings::writtenChoice(const QString &group) const
{
    const QString value = choice(group);
    if (value.isEmpty() && (group == QLatin1String("CashBasis") || group == QLatin1String("company")))
        return QStringLiteral("2");
    return value;
}

void SetupSettings::load(const Rows &row, Globals &g)
{
    // Without a row the defaults still pass through setChecked and setChoice. Controls not named
    // here keep the state of whatever was loaded or edited before.
    if (row.isEmpty()) {
        setText(QStringLiteral("txtMarkupRate"), QStringLiteral("0"));
        setChoice(QStringLiteral("CashBasis"), QStringLiteral("2"));
        setChoice(QStringLiteral("company"), QStringLiteral("3"));
        setChoice(QStringLiteral("FileNoSetup"), QStringLiteral("0"));
        setChecked(QStringLiteral("chkEnablePACS"), false);
        setText(QStringLiteral("txtFileNo"), {});
        setText(QStringLiteral("txtPrefix"), {});
        setText(QStringLiteral("txtCompanyMarkup"), {});
    } else {
        // Table order settles conflicts between stored flags. If VerifyByFingerPrint and
        // VerifyByPassword are both "1", position 30 ticks chkThumbPrint, then position 72 ticks
        // chkPassword, whose rule clears chkThumbPrint again.
        for (const Field &f : fields()) {
            if (f.column.isEmpty())
                continue;
            const QString stored = row.text(0, f.column);
            switch (f.kind) {
            case Kind::Choice:
                loadChoice(f.control, stored);
                break;
            case Kind::Text:
                // A mirrored text is not put in its box yet; the loop at the end does that for
                // both the row and the no-row case.
                if (f.textFlag)
                    g.*f.textFlag = stored;
                else
                    setText(f.control, stored);
                break;
            case Kind::Switch:
                setChecked(f.control, ticks(stored, f.tick));
                break;
            case Kind::DateTime:
                // A bound the department never set stays unset; the server's time would be one.
                setDateTime(f.control, ParseSettingDateTime(stored));
                break;
            default:
                break;
            }
        }
        if (g.gResultEdit.isEmpty())
            g.gResultEdit = QStringLiteral("0");
    }
    // Has to come after the row loop and after an empty gResultEdit is replaced by "0", or the
    // boxes would show the earlier global values.
    for (const Field &f : fields()) {
        if (f.textFlag)
            setText(f.control, g.*f.textFlag);
    }
}

void SetupSettings::loadWorkstationRow(const Rows &row)
{
    if (row.isEmpty())
        return;
    // Column i belongs to box i of registrationBoxes(), so both lists must be changed together. A
    // box is ticked by the exact text "1" and cleared by anything else.
    static const QStringList columns { QStringLiteral("ResultEntry"), QStringLiteral("Charging"),
        QStringLiteral("PrevResults") };
    for (int i = 0; i < columns.size(); ++i)
        setChecked(registrationBoxes().at(i).first, row.text(0, columns.at(i)) == QLatin1String("1"));
}

// Each kind appends exactly one value, so the list is as long as the table and value n lands on
// argument n. A new kind needs its own case here, or later values would shift.
QStringList SetupSettings::writeValues(
    const QString &revenueId, const QString &actingEmployee, const QString &cancelStatusNow) const
{
    QStringList values;
    values.reserve(PositionCount);
    for (const Field &f : fields()) {
        switch (f.kind) {
        case Kind::Mode:
            values.append(QStringLiteral("2"));
            break;
        case Kind::Key:
            values.append(revenueId);
            break;
        case Kind::Empty:
            values.append(QString());
            break;
        case Kind::Actor:
            values.append(actingEmployee);
            break;
        case Kind::Text:
            values.append(text(f.control));
            break;
        case Kind::Switch:
            values.append(checked(f.control) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Kind::DateTime:
            values.append(Vb::FormatIso(dateTime(f.control))); // empty when not set
            break;
        case Kind::Choice:
            // The cancel status bypasses writtenChoice so that an unselected group keeps the
            // current setting: with no button selected and cancelStatusNow at "1", "1" is written.
            values.append(f.control == QLatin1String("CancelRequestByStatus")
                    ? (choice(f.control).isEmpty() ? cancelStatusNow : choice(f.control))
                    : writtenChoice(f.control));
            break;
        }
    }
    return values;
}

// The flags follow the order of registrationBoxes(). With just chkCharging ticked, the values are
// "1", the user name, "0", "1", "0".
QStringList SetupSettings::workstationValues(const QString &windowsUserName) const
{
    QStringList values { QStringLiteral("1"), windowsUserName };
    for (const auto &r : registrationBoxes())
        values.append(checked(r.first) ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

// QString::toInt returns 0 for empty text, which gives the result for no selection.
int SetupSettings::byDepartment() const
{
    return choice(QStringLiteral("ByDepartment")).toInt();
}

// load sets the text globals but not the switch globals, so those follow the boxes once this runs.
// Switches with a null flag, chkSignature and chkSupplyNoPrice, are passed over.
void SetupSettings::refreshGlobals(Globals &g) const
{
    for (const Field &f : fields()) {
        if (f.flag)
            g.*f.flag = checked(f.control);
        if (f.textFlag)
            g.*f.textFlag = text(f.control);
    }
    // An empty status leaves the global as it is, in step with writeValues, which writes the
    // status passed to it in that case.
    const QString status = choice(QStringLiteral("CancelRequestByStatus"));
    if (!status.isEmpty())
        g.gCancelRequestByStatus = status;
    for (const auto &r : registrationBoxes())
        g.*r.second = checked(r.first);
}

QDateTime ParseSettingDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDateTime value = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Each format is tried while no earlier one has matched. "3/5/2024 2:15 PM" fails the first
    // and matches the second as 5 March 2024, 14:15; a date without a time gets midnight.
    for (const char *format : { "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy" }) {
        if (!value.isValid())
            value = QDateTime::fromString(t, QLatin1String(format));
    }
    // A time alone is placed on 30 December 1899, the zero day of OLE Automation dates. "17:00:00"
    // becomes 1899-12-30 17:00:00, a valid date-time whose date part carries no meaning.
    if (!value.isValid()) {
        for (const char *format : { "HH:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP" }) {
            const QTime time = QTime::fromString(t, QLatin1String(format));
            if (time.isValid())
                return QDateTime(QDate(1899, 12, 30), time);
        }
    }
    return value;
}
