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
