/*
 * Holds stored counts to one range, 1 to 32767. Both refusal and read decide through accepts, so a
 * text refused where it is typed is also refused when read back; read then returns the caller's
 * default.
 */
#include "WholeNumberSetting.h"

#include "Settings.h"
#include "Ui.h"
#include "Vb.h"

#include <QSet>

namespace WholeNumberSetting {

namespace {
constexpr int Least = 1;
constexpr int Most = 32767;
} // namespace

bool accepts(const QString &text)
{
    return Vb::ReadWholeNumber(text, Least, Most).has_value();
}

QString refusal(const QString &caption, const QString &text)
{
    if (accepts(text))
        return {};
    return QStringLiteral("%1 takes a whole number from %2 to %3.").arg(caption).arg(Least).arg(Most);
}

int read(
    const QString &app, const QString &section, const QString &key, const QString &caption, int defaultValue)
{
    const QString stored = Settings::GetSetting(app, section, key, QString::number(defaultValue));
    if (accepts(stored))
        return stored.trimmed().toInt();
    // Read at every keystroke of result entry: one word for each bad text is enough.
    static QSet<QString> told;
    // The bad text is part of the entry: "0" is told once while the program runs, and "abc" later
    // under the same key is told anew.
    const QString heard = section + QLatin1Char('/') + key + QLatin1Char('=') + stored;
    if (!told.contains(heard)) {
        // Noted before the message opens, so that a read made while it is up stays silent.
        told.insert(heard);
        Ui::MsgBox(QStringLiteral("The setting \"%1\" of this workstation reads \"%2\", which is not a whole "
                                  "number from 1 to 32767; %3 is used instead. Correct it in the Radiology "
                                  "Setup (F12).")
                       .arg(caption, stored)
                       .arg(defaultValue),
            Ui::Exclamation, Ui::appTitle());
    }
    return defaultValue;
}

} // namespace WholeNumberSetting
