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
    const QString typed = QString(QChar(key)).toUpper();
    return set.toUpper().contains(typed) ? key : 0;
}

} // namespace ModFunc

KeyInSetFilter::KeyInSetFilter(QString set, bool withBackspace, QObject *parent)
    : QObject(parent), m_set(std::move(set)), m_withBackspace(withBackspace)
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
