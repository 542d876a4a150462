#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

// Small helpers the parts of the main window share.
namespace MainWidgets {

// The back colour a blinker last gave a control.
inline QColor backColour(const QWidget *w)
{
    return w->property("backColour").value<QColor>();
}

inline void setBackColour(QWidget *w, const QColor &colour)
{
    w->setProperty("backColour", colour);
    w->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

} // namespace MainWidgets
