#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

class Rows;
struct Globals;

// A department's settings row as the setup window edits it: the state of every control that
// edits the row (check boxes, text boxes, option groups, date-time pickers, by objectName), the
// rules that tie the boxes together, how the row loads into the controls, the 82 values of the
// write call and the globals a save refreshes. The window only shows this state.
class SetupSettings
{
public:
    enum class Kind { Mode, Key, Choice, Empty, Actor, Text, Switch, DateTime };
    // How a loaded switch ticks its box: the text is exactly "1", or the value is numerically 1.
    enum class Tick { Text1, Number1 };

    // One position of the write call (position = index + 1).
    struct Field
    {
        Kind kind;
        QString control; // check box, text box, picker or option group
        QString column; // result column of the read call
        Tick tick = Tick::Text1;
        bool Globals::*flag = nullptr; // switch mirrored by the save
        QString Globals::*textFlag = nullptr; // text mirrored by the save
    };

    // An option button: its group and the value it stands for.
    struct OptionButton
    {
        QString group;
        QString value;
    };

    static constexpr int PositionCount = 82;
    static const QList<Field> &fields();
    static const QHash<QString, OptionButton> &optionButtons();
    // Every check box and text box the state holds, in no particular order.
    static QStringList checkBoxes();
    static QStringList textBoxes();
    // The text boxes that hold amounts (mark-ups, limits); the counts are apart.
    static const QStringList &numberBoxes();
    // The most characters the box's column of the settings row takes; 0 for no such box.
    static int maxLength(const QString &box);
    // The workstation registration boxes and their globals.
    static const QList<std::pair<QString, bool Globals::*>> &registrationBoxes();

    SetupSettings();

    bool checked(const QString &box) const { return m_checked.contains(box); }
    // Ticking or clearing a box counts as its click and runs its rule; no change, no click.
    void setChecked(const QString &box, bool on);
    bool isEnabled(const QString &control) const { return !m_disabled.contains(control); }

    QString text(const QString &box) const { return m_text.value(box); }
    void setText(const QString &box, const QString &text) { m_text.insert(box, text); }

    // The boxes that hold a count (the file number, the result edits): whole numbers or empty.
    static const QStringList &countBoxes();
    // The first number or count box whose text is refused; empty text when none is.
    QString firstNonNumber() const;
    // Why the box's text is refused; empty when it is not.
    QString refusal(const QString &box) const;

    // The value of the selected button of a group; empty text when none is selected.
    QString choice(const QString &group) const { return m_choice.value(group); }
    void setChoice(const QString &group, const QString &value) { m_choice.insert(group, value); }

    QDateTime dateTime(const QString &picker) const { return m_dateTime.value(picker); }
    void setDateTime(const QString &picker, const QDateTime &value) { m_dateTime.insert(picker, value); }

    // Fills the controls from the first row of a settings read, or, when it has none, applies
    // the few defaults of a department without a row and leaves the rest as shown. Either way
    // the file-number suffix boxes and the result-edit box end up showing their globals, which
    // a row sets first. A picker whose column holds no time is not set (an invalid date-time).
    void load(const Rows &row, Globals &g);
    // Ticks the registration boxes from the first row of the workstation read; no row keeps them.
    void loadWorkstationRow(const Rows &row);

    // The write call's values, positions 1 to 82; a picker not set is written empty.
    // `cancelStatusNow` is the current gCancelRequestByStatus (kept when no cancel-status button
    // is selected).
    QStringList writeValues(
        const QString &revenueId, const QString &actingEmployee, const QString &cancelStatusNow) const;
    // The workstation write call's values: mode, user name and the three registration flags.
    QStringList workstationValues(const QString &windowsUserName) const;
    // The by-modality button selected (1 to 11), 0 when none is.
    int byDepartment() const;
    // Copies the boxes into the globals they mirror.
    void refreshGlobals(Globals &g) const;

private:
    void applyRule(const QString &box, bool on);
    void loadChoice(const QString &group, const QString &stored);
    QString writtenChoice(const QString &group) const;

    QSet<QString> m_checked;
    QSet<QString> m_disabled;
    QHash<QString, QString> m_text;
    QHash<QString, QString> m_choice;
    QHash<QString, QDateTime> m_dateTime;
};

// Reads a stored date-time: ISO text as written, or the month/day/year and time-of-day forms
// older rows carry. Invalid when it is none of these.
QDateTime ParseSettingDateTime(const QString &text);
