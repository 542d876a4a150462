#pragma once

#include "MarkupEngine.h"

#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QObject;
class QWidget;

// The four surcharge boxes of a charging window (chkStat, chkPortable, chkHoliday,
// chkERPatient): made in the window's order with its captions, read into the conditions the
// lines are priced with, and set up from the department's mark-up rule and the server's day.
class MarkupBoxes
{
public:
    struct Box
    {
        MarkupKind kind;
        QString caption;
    };
    // What becomes of a box whose kind the department charges nothing for.
    enum class ZeroValue { Hide, Disable };

    // A click on a box runs `clicked` with the box's kind.
    MarkupBoxes(QWidget *parent, QBoxLayout *layout, const QList<Box> &boxes,
        const std::function<void(MarkupKind)> &clicked);

    QCheckBox *box(MarkupKind kind) const;
    bool isBox(const QObject *object) const;
    void readInto(MarkupConditions &conditions) const;

    // The department's rule into `settings` (false, with `settings` kept, when it has none), then
    // the boxes the day and the request tick and the beyond-hours flag of `conditions`.
    bool setUp(const QString &revenueId, const MarkupVariant &variant, ZeroValue zero,
        const QString &requestNum, MarkupSettings &settings, MarkupConditions &conditions) const;

private:
    QList<std::pair<MarkupKind, QCheckBox *>> m_boxes;
};
