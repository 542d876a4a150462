#pragma once

#include <QtGlobal>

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

    // The database waits for another program's lock, `waitedMs` so far of at most `limitMs`: the
    // wait cursor and a line at the foot of the window in front say so, in place of a window that
    // freezes without a word. The program's events are not handled meanwhile (the statement waits
    // inside the engine), so the line is painted at once; both go when the program handles its
    // events again. Only the program's own thread shows them; any thread may call.
    static void showDatabaseWait(qint64 waitedMs, qint64 limitMs);
    // The line's text while it shows, as the user reads it.
    static QString databaseWaitText(qint64 waitedMs, qint64 limitMs);

private:
    bool m_on = true;
};
