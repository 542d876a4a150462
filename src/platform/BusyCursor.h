#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// Shows the wait cursor for as long as it lives, and puts the cursor back however the work ends
// (also when a statement throws). release() puts it back early, before a message is shown.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void release();

    // The database waits for another program's lock, `waitedMs` so far of the action's budget of
    // `limitMs`: the wait cursor and a line at the foot of the window in front say so, in place of
    // a window that freezes without a word (with no window shown, the line is a small window of its
    // own). The statement waits inside the engine, so the line handles the program's events
    // meanwhile, all but the user's input and the timers, for the screen to show it; both go when
    // the program handles its events again. Only the program's own thread shows them; any thread
    // may call.
    static void showDatabaseWait(qint64 waitedMs, qint64 limitMs);
    // Another wait of the program's own work for someone outside it (a mail server's answer): the
    // same cursor and line, in that wait's words.
    static void showWait(const QString &text);
    // The program works on with none of its windows shown, and nobody to see them (it ends once the
    // pages it follows have printed): no wait shows a line or the cursor from now on.
    static void showNoMoreWaits();
    // The line's text while it shows, as the user reads it.
    static QString databaseWaitText(qint64 waitedMs, qint64 limitMs);
    // Whether the calling thread is handling the program's events for the line: the work they start
    // must not use the connection that waits.
    static bool handlingEventsOfWait();
    // Whether `window` is the line (with no window shown, a window of its own). It goes when the
    // wait ends, and every window it owned would go with it: a box or a dialog never takes it for
    // its owner, even as the active window (clicked, or activated by the platform on show).
    static bool isDatabaseWaitLine(const QWidget *window);

private:
    bool m_on = true;
};
