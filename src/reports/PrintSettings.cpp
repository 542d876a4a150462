/*
 * Reads one setting as whole seconds and uses the caller's fallback for a value that is not
 * accepted, telling the user of each wrong value once in a run of the program.
 */
#include "PrintSettings.h"

#include "Settings.h"
#include "Ui.h"
#include "WholeNumberSetting.h"

#include <QDir>
#include <QSet>

namespace PrintSettings {

int seconds(const QString &name, int fallback, bool tellWrong)
{
    const QString app = QStringLiteral("KORVANRADIOLOGY");
    // An unset setting comes back as the fallback's own text and passes the same check, so a
    // fallback must itself be from 1 to 32767.
    const QString stored
        = Settings::GetSetting(app, QStringLiteral("REPORTS"), name, QString::number(fallback));
    if (WholeNumberSetting::accepts(stored))
        return stored.trimmed().toInt();
    if (!tellWrong)
        return fallback;
    static QSet<QString> told;
    // Keyed by name and value: "abc" is told once, and a later wrong "0" is told again.
    if (!told.contains(name + u'=' + stored)) {
        told.insert(name + u'=' + stored);
        Ui::MsgBox(
            QStringLiteral("The setting %1 in section [REPORTS] of this workstation's settings file %2 reads "
                           "\"%3\", which is not a whole number of seconds from 1 to 32767; %4 seconds are "
                           "used instead. Correct it in that file.")
                .arg(name,
                    QDir::toNativeSeparators(
                        QDir(Settings::storeFolder()).filePath(app + QStringLiteral(".ini"))),
                    stored)
                .arg(fallback),
            Ui::Exclamation, Ui::appTitle());
    }
    return fallback;
}

} // namespace PrintSettings
