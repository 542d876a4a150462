#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Program events: what one window or service announces and any open window hears, so that
// neither finds the other. A listener connects with itself as the context, so that the
// connection ends with it; an event nobody hears does nothing.
class ProgramEvents : public QObject
{
    Q_OBJECT
public:
    static ProgramEvents &hub();

signals:
    // A department's settings were read into the program state: at log-in and after a switch.
    void departmentSettingsLoaded(const QString &revenueId);
    // The department setup saved a department's settings row: the program's current section is
    // that department, its state refreshed from what was written. A window that keeps that
    // section acts by them from its next press.
    void departmentSettingsSaved(const QString &revenueId);
    // The current user's rights were read again; `rights` are the right numbers granted.
    void userRightsApplied(const QList<int> &rights);
    // A result was saved and its window closed: the lists that show it read it again, after a
    // verification from the whole department.
    void resultSaved(const QString &requestNum, bool verified);
    // An interpretation template was chosen to follow the text of the open result.
    void interpretationChosen(const QString &text);
};
