#pragma once

#include <QList>
#include <QString>

// The news kept on the workstation for a user who is not at the program that heard it: a file of
// the workstation's account alone, <store>/news/<the user's code in hexadecimal>.json, so that no
// code can name another path. Every process of the program on the workstation keeps news there and
// takes it, each keep and each take one step that excludes the others (a lock on the folder's
// ".lock"): no notice is lost or read twice however they interleave. Only a plain file of the
// account is read or written: a link or anything else in its place is never followed, and the
// file is the owner's only (0600) after every write, in a folder of the owner's only (0700).
namespace NewsStore {

struct Notice
{
    QString text;
    int style = 0; // the icon, a Ui::MsgBox style
    // One matter's news (a page's): a later notice of the same key replaces it while still unread.
    QString key;
};

// The most notices kept for one user: the newest are kept, the older ones counted as dropped.
constexpr int MostKept = 200;
// The most a news file may hold; a larger one is not news this program wrote, and is not read.
constexpr qint64 MostBytes = 1024 * 1024;
// How long a keep or a take waits, by default, for the other processes' turns before it gives up.
constexpr int LockWaitMs = 10000;

// Adds the notices to those kept for the user of that code (keyed ones replacing the unread ones
// of their key). Empty when kept, else why they could not be.
QString keep(const QString &userCode, const QList<Notice> &notices);

struct Taken
{
    QList<Notice> notices; // oldest first
    qint64 dropped = 0; // older notices dropped since the news was last taken, to keep the bound
    QString failure; // why the news could not be read or emptied; empty when it was
    // A file that was not news this program wrote, moved aside unread (by this take, or by a keep
    // since the news was last taken): where it now lies.
    QString setAside;
    // Another process held its turn for the whole wait: nothing was read, and `failure` says so.
    bool busy = false;
};
// Takes the news kept for the user of that code, leaving none, waiting at most `lockWaitMs` for the
// other processes' turns. Nothing standing at the file's place is no news, without a turn.
Taken take(const QString &userCode, int lockWaitMs = LockWaitMs);
// Why the news was not taken when another process held its turn for that long.
QString heldTooLong(qint64 ms);

// The file of that user's news (whether or not there is one).
QString file(const QString &userCode);
// Something stands at the place of that user's news file: worth a take. A look at the folder only.
bool waiting(const QString &userCode);

} // namespace NewsStore
