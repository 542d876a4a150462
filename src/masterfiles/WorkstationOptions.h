#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The workstation's own options in the per-user settings (application "KORVANRADIOLOGY"), as
// the setup window shows them. A check box writes its key the moment it changes, a text box
// when Enter is pressed in it; none waits for the window's save.
class WorkstationOptions
{
public:
    static const QString App;

    static QStringList checkBoxes();
    static QStringList textBoxes();

    bool checked(const QString &box) const { return m_checked.contains(box); }
    // A change of the box is its click: it writes the key (and the global that mirrors it).
    void setChecked(const QString &box, bool on);

    QString text(const QString &box) const { return m_text.value(box); }
    void setText(const QString &box, const QString &text) { m_text.insert(box, text); }
    // Why the text box's text cannot be stored, naming the box and the counts it takes; empty
    // when it can.
    QString refusal(const QString &box) const;
    // Enter in a text box, and the setup's save: writes the trimmed text. False, writing nothing,
    // when the box holds no whole number from 1 to 32767.
    bool enter(const QString &box);
    // Whether every text box holds what is stored, blanks around it aside.
    bool storedTexts() const;

    // Reads the text boxes only, as stored.
    void readTexts();
    // Reads the options into the boxes in the stored order. Setting a box counts as its click,
    // so an option that loads as on where the box was cleared is written back.
    void load();

    static void saveEmailSettings(const QString &sender, const QString &subject, const QString &body);
    // The by-modality department picked on the setup window's save (1 to 11).
    static void saveLoginDepartment(int number);

private:
    QSet<QString> m_checked;
    QHash<QString, QString> m_text;
};
