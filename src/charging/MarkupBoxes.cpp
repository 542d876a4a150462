/*
 * Builds a window's mark-up check boxes and keeps each with its kind, so that ticks can be read
 * into the pricing conditions. setUp loads the department's rates, takes boxes without a value out
 * of use, then ticks those that apply automatically.
 */
#include "MarkupBoxes.h"

#include "Departments.h"
#include "Globals.h"
#include "MarkupSetup.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace {
const char *nameOf(MarkupKind kind)
{
    switch (kind) {
    case MarkupKind::Stat:
        return "chkStat";
    case MarkupKind::Portable:
        return "chkPortable";
    case MarkupKind::Holiday:
        return "chkHoliday";
    case MarkupKind::ERPatient:
        return "chkERPatient";
    case MarkupKind::BeyondHours:
        break;
    }
    return "chkBeyondHours";
}
} // namespace

MarkupBoxes::MarkupBoxes(QWidget *parent, QBoxLayout *layout, const QList<Box> &boxes,
    const std::function<void(MarkupKind)> &clicked)
{
    for (const Box &b : boxes) {
        auto *check = new QCheckBox(b.caption, parent);
        check->setObjectName(QLatin1String(nameOf(b.kind)));
        layout->addWidget(check);
        // The parent is the connection's context, so the callback is dropped when the parent is
        // destroyed.
        QObject::connect(check, &QCheckBox::clicked, parent, [clicked, kind = b.kind] { clicked(kind); });
        m_boxes.append({ b.kind, check });
    }
}

QCheckBox *MarkupBoxes::box(MarkupKind kind) const
{
    for (const auto &[k, b] : m_boxes)
        if (k == kind)
            return b;
    return nullptr;
}

bool MarkupBoxes::isBox(const QObject *object) const
{
    for (const auto &entry : m_boxes)
        if (entry.second == object)
            return true;
    return false;
}

// A kind the window has no box for reads as not ticked. beyondHours is left alone here, because
// setUp fills it from the automatic evaluation and not from a box.
void MarkupBoxes::readInto(MarkupConditions &c) const
{
    const auto ticked = [this](MarkupKind k) {
        const QCheckBox *b = box(k);
        return b && b->isChecked();
    };
    c.statBox = ticked(MarkupKind::Stat);
    c.portableBox = ticked(MarkupKind::Portable);
    c.holidayBox = ticked(MarkupKind::Holiday);
    c.erPatientBox = ticked(MarkupKind::ERPatient);
}

bool MarkupBoxes::setUp(const QString &revenueId, const MarkupVariant &variant, ZeroValue zero,
    const QString &requestNum, MarkupSettings &settings, MarkupConditions &conditions) const
{
    const SqlConnection &c = CurrentConnection();
    const std::optional<MarkupSettings> loaded = MarkupSetup::load(c, revenueId, variant);
    if (loaded) {
        settings = *loaded;
        MarkupSetup::publishExclusiveFlags(settings);
        for (const auto &[kind, b] : m_boxes) {
            if (settings.rate(kind).value != 0)
                continue;
            if (zero == ZeroValue::Hide)
                b->hide();
            else
                b->setEnabled(false);
        }
    }
    // Without loaded settings this works on those the caller passed in. setChecked does not emit
    // clicked, so the automatic ticks below do not run the window's callback, and ticks already
    // there are not taken away.
    const MarkupSetup::Automatic a = MarkupSetup::evaluate(c, settings, requestNum, G().gHolidayToday);
    if (a.holiday)
        box(MarkupKind::Holiday)->setChecked(true);
    conditions.beyondHours = a.beyondHours;
    if (a.stat)
        box(MarkupKind::Stat)->setChecked(true);
    return loaded.has_value();
}
