/*
 * Decides key by key what a text box accepts, and sets a box's selection and background. The plain
 * functions work on character codes and keep no state. KeyInSetFilter connects KeyInSet to Qt: it
 * turns a key press into such a code and swallows the event when the answer is 0.
 */
#include "KeyFilters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ModFunc {

int KeyInSet(int key, const QString &set, bool withBackspace)
{
    if (key == BackspaceKey)
        return withBackspace ? key : 0;
    if (key <= 0 || key > 0xFFFF)
        return 0;
    // Both sides are upper-cased for the comparison only: 'a' (97) against the set "ABC" matches
    // as "A" but comes back as 97.
    const QString typed = QString(QChar(key)).toUpper();
    return set.toUpper().contains(typed) ? key : 0;
}

int UpperKey(int key)
{
    if (key <= 0 || key > 0xFFFF)
        return key;
    const QString upper = QString(QChar(key)).toUpper();
    // Some characters have a longer upper-case form, such as the German sharp s, which becomes
    // "SS"; those keep their own code.
    return upper.size() == 1 ? upper.at(0).unicode() : key;
}

int AllowOnlyChars(const QString &set, int &key)
{
    // The letter is folded before the comparison, so a set must list its letters in capitals: 'b'
    // matches "ABC" and returns 66, but cannot match "abc".
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    if (key == BackspaceKey || key == 9 || key == 13 || key == 27)
        return key;
    for (const QChar c : set) {
        if (c.unicode() == key)
            return key;
    }
    return 0;
}

int FilterListKey(const QString &text, int key)
{
    // Text of spaces alone counts as empty here, so a comma is still a leading one.
    if (text.trimmed().isEmpty())
        return key == ',' || key == ' ' ? 0 : key;
    return key == ',' && text.contains(QLatin1Char(',')) ? 0 : key;
}

QString DigitChars()
{
    return QStringLiteral("1234567890");
}

QString LetterChars()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

bool IsLettersOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0).toUpper();
    return first >= QLatin1Char('A') && first <= QLatin1Char('Z');
}

QString UpperTrim(const QString &text)
{
    return text.trimmed().toUpper();
}

void SelectAllText(QLineEdit *box)
{
    box->setSelection(0, int(box->text().size()));
}

namespace {
void setBackground(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}
} // namespace

void HighlightField(QLineEdit *box)
{
    setBackground(box, QColor(0xFF, 0xFF, 0xC0)); // &H00C0FFFF, light yellow
}

void UnhighlightField(QLineEdit *box)
{
    setBackground(box, Qt::white);
}

} // namespace ModFunc

KeyInSetFilter::KeyInSetFilter(QString set, bool withBackspace, QObject *parent)
    : QObject(parent)
    , m_set(std::move(set))
    , m_withBackspace(withBackspace)
{
}

void KeyInSetFilter::install(QLineEdit *box, const QString &set, bool withBackspace)
{
    box->installEventFilter(new KeyInSetFilter(set, withBackspace, box));
}

bool KeyInSetFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int code = 0;
    if (keyEvent->key() == Qt::Key_Backspace)
        code = ModFunc::BackspaceKey;
    else if (keyEvent->text().size() == 1 && keyEvent->text().at(0).isPrint())
        code = keyEvent->text().at(0).unicode();
    else
        return false;
    return ModFunc::KeyInSet(code, m_set, m_withBackspace) == 0;
}
