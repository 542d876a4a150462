/*
 * Keeps the setup window's check boxes and text boxes in step with the per-user settings, driven
 * by two constant tables that tie each box to its key and default. A load fills the text boxes
 * first and then sends the readable check options through setChecked, the same path a click takes,
 * so loading can write keys and set globals. Text boxes differ: setText changes memory only, and
 * the settings change when enter accepts the text. A box name found in neither table makes
 * setChecked and enter do nothing.
 */
#include "WorkstationOptions.h"

#include "Globals.h"
#include "Settings.h"
#include "Vb.h"
#include "WholeNumberSetting.h"

namespace {

enum class Load {
    NotRead, // the box starts cleared whatever is stored
    Equals, // ticked when the stored text equals the on value
    Number, // ticked when the stored text is a number other than 0
};

// One check box and its setting. The on and off values are the texts saved for it, and under
// Load::Equals the on value is also the text compared on reading, so changing it makes texts saved
// earlier read as off.
struct CheckOption
{
    const char *box;
    const char *section;
    const char *key;
    Load load;
    const char *defaultValue;
    const char *onValue;
    const char *offValue;
    // When false, a click changes the tick in memory only: setChecked returns before it reaches
    // the key or the mirror.
    bool written;
    // Runs after the key is saved, with the same text; null for an option without a global to
    // update.
    void (*mirror)(const QString &value);
};

// In the order the window reads them; the options it never reads come last.
const QList<CheckOption> &checkOptions()
{
    // Built on the first call and unchanged afterwards, so the row pointers handed out by
    // findCheck stay valid.
    static const QList<CheckOption> options = {
        { "chkAutoPacs", "KORVANSETUP", "AUTOSHOWPACS", Load::Equals, "", "1", "0", false, nullptr },
        { "chkDisAbleNotice", "DISABLENOTICEMERLINBONZI", "ISENABLED", Load::Equals, "0", "1", "0", true,
            nullptr },
        { "chkEditProcPrice", "UPDATEPROCPRICE", "ISENABLED", Load::Equals, "0", "1", "0", true, nullptr },
        { "chkRequestStatus", "ENABLEALLDATESEARCHREQUEST", "ISENABLED", Load::Equals, "0", "1", "0", true,
            nullptr },
        { "chkPatientListAutoSearch", "AUTOSEARCHING", "ISENABLED", Load::Equals, "1", "1", "0", true,
            nullptr },
        { "chkLineBreak", "RESULTENTRY", "LINEBREAK", Load::Equals, "False", "True", "False", true, nullptr },
        { "chkResultDirectPrint", "RESULTENTRY", "DIRECTRESULTPRINTING", Load::Equals, "0", "1", "0", true,
            nullptr },
        { "chkServer", "MAINFORM", "SHOWSERVERNAME", Load::Equals, "0", "1", "0", true, nullptr },
        { "chkPendingRequest", "PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST", Load::Equals, "1", "1", "0",
            true, [](const QString &v) { G().gAutoLoadPendingRequest = v == QLatin1String("1"); } },
        { "chkAutoClose", "FRMRESULTENTRY", "AUTOCLOSEPACS", Load::Number, "0", "1", "0", true,
            [](const QString &v) { G().gAutoClosePacs = v; } },
        { "chkByItem", "FRMNURSINGREQUEST", "PROCESSREQUESTBYITEM", Load::NotRead, "", "1", "0", true,
            nullptr },
        { "chkDefaultDept", "FRMMAIN", "ENABLEDEFAULTDEPARTMENT", Load::NotRead, "", "1", "0", true,
            nullptr },
        { "chkSearchbyExam", "FRMSTATUSPATIENTLIST", "SEARCHBYEXAM", Load::NotRead, "", "1", "0", true,
            [](const QString &v) { G().gSearchByExam = v == QLatin1String("1"); } },
    };
    return options;
}

struct TextOption
{
    const char *box;
    const char *key;
    const char *defaultValue;
    const char *caption;
};

// Both are counts: result entry and result printing read them as whole numbers.
const QList<TextOption> &textOptions()
{
    static const QList<TextOption> options = {
        { "txtTotalLineBreaks", "TOTALLINEBREAKSPERPAGE", "43", "Total Line Breaks per Page" },
        { "txtPrintCopies", "RESULTPRINTCOPIES", "1", "Result Print Copies" },
    };
    return options;
}

const QString ResultEntrySection = QStringLiteral("RESULTENTRY");

// Matches the exact, case-sensitive name; null when no row has it, which callers must test.
const CheckOption *findCheck(const QString &box)
{
    for (const CheckOption &o : checkOptions()) {
        if (box == QLatin1String(o.box))
            return &o;
    }
    return nullptr;
}

const TextOption *findText(const QString &box)
{
    for (const TextOption &o : textOptions()) {
        if (box == QLatin1String(o.box))
            return &o;
    }
    return nullptr;
}

// The saved text, or the row's default when the key is absent: without an entry
// chkPatientListAutoSearch reads "1" and loads ticked, while chkServer reads "0" and loads clear.
QString stored(const CheckOption &o)
{
    return Settings::GetSetting(WorkstationOptions::App, QLatin1String(o.section), QLatin1String(o.key),
        QLatin1String(o.defaultValue));
}

} // namespace

const QString WorkstationOptions::App = QStringLiteral("KORVANRADIOLOGY");

QStringList WorkstationOptions::checkBoxes()
{
    QStringList boxes;
    for (const CheckOption &o : checkOptions())
        boxes.append(QLatin1String(o.box));
    return boxes;
}

QStringList WorkstationOptions::textBoxes()
{
    QStringList boxes;
    for (const TextOption &o : textOptions())
        boxes.append(QLatin1String(o.box));
    return boxes;
}

void WorkstationOptions::setChecked(const QString &box, bool on)
{
    const CheckOption *o = findCheck(box);
    // A box already in the wanted state is no click, so nothing is written. On a fresh object an
    // option that loads as off therefore leaves its key alone.
    if (!o || checked(box) == on)
        return;
    if (on)
        m_checked.insert(box);
    else
        m_checked.remove(box);
    if (!o->written)
        return;
    // The row's own texts are saved, not a fixed 1 or 0: ticking chkLineBreak stores "True".
    const QString value = QLatin1String(on ? o->onValue : o->offValue);
    Settings::SaveSetting(App, QLatin1String(o->section), QLatin1String(o->key), value);
    if (o->mirror)
        o->mirror(value);
}

QString WorkstationOptions::refusal(const QString &box) const
{
    const TextOption *o = findText(box);
    // An unknown box also gives an empty answer, so empty alone does not prove that the box
    // exists.
    return o ? WholeNumberSetting::refusal(QLatin1String(o->caption), text(box)) : QString();
}

bool WorkstationOptions::enter(const QString &box)
{
    const TextOption *o = findText(box);
    // The row is tested as well because refusal is empty for an unknown name; without that test
    // o->key would follow a null pointer.
    if (!o || !refusal(box).isEmpty())
        return false;
    Settings::SaveSetting(App, ResultEntrySection, QLatin1String(o->key), text(box).trimmed());
    return true;
}

bool WorkstationOptions::storedTexts() const
{
    // A second object takes the saved texts, so what is typed in this one stays as it is. It uses
    // readTexts rather than load, since load goes through setChecked and could write keys.
    WorkstationOptions stored;
    stored.readTexts();
    for (const QString &box : textBoxes()) {
        if (text(box).trimmed() != stored.text(box).trimmed())
            return false;
    }
    return true;
}

void WorkstationOptions::readTexts()
{
    for (const TextOption &o : textOptions()) {
        setText(QLatin1String(o.box),
            Settings::GetSetting(
                App, ResultEntrySection, QLatin1String(o.key), QLatin1String(o.defaultValue)));
    }
}

void WorkstationOptions::load()
{
    // The text boxes are read between the check boxes; reading has no effects of its own, so
    // only the check boxes' order matters.
    readTexts();
    for (const CheckOption &o : checkOptions()) {
        switch (o.load) {
        // The tick is left as it is: cleared on a new object, unchanged on a repeated load.
        case Load::NotRead:
            break;
        case Load::Equals:
            // The comparison is exact: for chkLineBreak "True" ticks the box, while "true" or "1"
            // does not.
            setChecked(QLatin1String(o.box), stored(o) == QLatin1String(o.onValue));
            break;
        case Load::Number:
            // Any number but 0 ticks the box, and the click this causes saves the on value: a
            // stored "2" met by a cleared box becomes "1" in the settings and in gAutoClosePacs.
            setChecked(QLatin1String(o.box), Vb::Val(stored(o)) != 0.0);
            break;
        }
    }
}

void WorkstationOptions::saveEmailSettings(const QString &sender, const QString &subject, const QString &body)
{
    const QString section = QStringLiteral("SMSEMAIL");
    Settings::SaveSetting(App, section, QStringLiteral("EMAILSENDER"), sender);
    Settings::SaveSetting(App, section, QStringLiteral("DEFAULTSUBJECT"), subject);
    Settings::SaveSetting(App, section, QStringLiteral("DEFAULTBODY"), body);
}

// The number is stored as decimal text, 7 as "7". It is not checked here, so the caller keeps it
// in range.
void WorkstationOptions::saveLoginDepartment(int number)
{
    Settings::SaveSetting(
        App, QStringLiteral("LOGINSETTINGS"), QStringLiteral("RadiologyDepartment"), QString::number(number));
}
