/*
 * Moves three colours between the per-user settings and the struct, and paints widgets with a
 * given colour through their palettes. What save writes as decimal text, stored reads back under
 * the same keys.
 */
#include "ColorScheme.h"

#include "Globals.h"
#include "Settings.h"
#include "Vb.h"

#include <QWidget>
#include <cmath>
#include <limits>

const QString ColorScheme::App = QStringLiteral("KorvanColor");
const QString ColorScheme::Section = QStringLiteral("FormColor");
const QString ColorScheme::BackKey = QStringLiteral("BackColor");
const QString ColorScheme::BandKey = QStringLiteral("BandColor");
const QString ColorScheme::OtherKey = QStringLiteral("OtherColor");

bool ColorScheme::enabled()
{
    return G().gColorScheme;
}

qint32 ColorScheme::read(const QString &key, qint32 defaultValue)
{
    const QString text = Settings::GetSetting(App, Section, key, QString::number(defaultValue));
    const double value = std::nearbyint(Vb::Val(text)); // half to even
    // Checked before the cast, which is undefined for a double outside qint32. DefaultBack is
    // stored as -2147483633 and passes; the same bits written as 2147483663 exceed 2147483647 and
    // give the default.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return defaultValue;
    return qint32(value);
}

ColorScheme ColorScheme::stored()
{
    return { read(BackKey, DefaultBack), read(BandKey, DefaultBand), read(OtherKey, DefaultOther) };
}

void ColorScheme::save() const
{
    Settings::SaveSetting(App, Section, BackKey, QString::number(back));
    Settings::SaveSetting(App, Section, BandKey, QString::number(band));
    Settings::SaveSetting(App, Section, OtherKey, QString::number(other));
}

void ColorScheme::paintBackground(QWidget *widget, qint32 colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Vb::ToColor(colour));
    widget->setPalette(p);
    // Without it a child widget lets its parent's background show instead of the palette's Window
    // colour.
    widget->setAutoFillBackground(true);
}

void ColorScheme::paintText(QWidget *widget, qint32 colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, Vb::ToColor(colour));
    widget->setPalette(p);
}
