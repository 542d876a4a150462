#pragma once

#include <QDateTime>
#include <QString>

// Elapsed time since a start, as text for a display mode: 1 the seconds within the minute,
// 2 whole minutes, 3 whole hours, 4 "h hr m min ss"; another mode, or a start that is not a
// date, gives empty text.
class ElapseTimer
{
public:
    QString Elapsed(const QDateTime &start, int mode) const;
};
