#pragma once

#include <QString>

class QWidget;

// The workstation's colour scheme: three colours kept in the per-user settings (application
// "KorvanColor", section "FormColor") as the decimal text of colour numbers (0x00BBGGRR, or a
// negative system colour). The colour-scheme window writes it; every window that honours it
// reads it at load while the department's ColorScheme setting is on.
struct ColorScheme
{
    static const QString App;
    static const QString Section;
    static const QString BackKey; // background of windows and panels
    static const QString BandKey; // bands, frames and status labels
    static const QString OtherKey; // text of captions and title labels

    // The built colours of the colour-scheme window's sample labels, the keys' defaults.
    static constexpr qint32 DefaultBack = qint32(0x8000000F); // the system button face
    static constexpr qint32 DefaultBand = 0x00808080;
    static constexpr qint32 DefaultOther = 0x00000000;

    qint32 back = DefaultBack;
    qint32 band = DefaultBand;
    qint32 other = DefaultOther;

    // True while the current department's ColorScheme setting is on.
    static bool enabled();
    // A stored colour: the number its text begins with (a text that is not a number reads as
    // 0, black); a missing key, or a number outside 32 bits, reads as `defaultValue`.
    static qint32 read(const QString &key, qint32 defaultValue);
    // The stored scheme, each colour defaulting to the built one.
    static ColorScheme stored();
    void save() const;

    static void paintBackground(QWidget *widget, qint32 colour);
    static void paintText(QWidget *widget, qint32 colour);
};
