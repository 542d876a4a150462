#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Key filters of the text boxes. A key is the character code typed (8 Backspace, 13 Enter);
// a filter returns the code to let through, 0 to drop the key.
namespace ModFunc {
constexpr int BackspaceKey = 8;
// The key when its upper-cased character is in the upper-cased set, or when it is Backspace
// and `withBackspace` is True; otherwise 0. A letter let through is returned as typed.
int KeyInSet(int key, const QString &set, bool withBackspace);
// The code of the key's upper-case character; keys without one come back unchanged.
int UpperKey(int key);
// a to z become A to Z (in `key` too); then the key when it is one of the set's characters,
// Backspace, Tab, Enter or Esc, else 0.
int AllowOnlyChars(const QString &set, int &key);
// A list box takes no leading comma or space, and one comma at most.
int FilterListKey(const QString &text, int key);
QString DigitChars();
QString LetterChars();
// True when the first character, upper-cased, is a letter A to Z.
bool IsLettersOnly(const QString &text);
QString UpperTrim(const QString &text);
void SelectAllText(QLineEdit *box);
void HighlightField(QLineEdit *box);
void UnhighlightField(QLineEdit *box);
} // namespace ModFunc

// Applies ModFunc::KeyInSet to every character typed into a line edit. Keys that type no
// character (arrows, Delete, Tab, shortcuts) are left alone, as the original's key-press
// event never saw them.
class KeyInSetFilter : public QObject
{
    Q_OBJECT
public:
    KeyInSetFilter(QString set, bool withBackspace, QObject *parent);
    // Installs a filter owned by the box.
    static void install(QLineEdit *box, const QString &set, bool withBackspace = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_set;
    bool m_withBackspace;
};
