#pragma once

#include "SqlConnection.h"

// The wait of the database layer for other programs (SqlWait.cpp).
namespace SqlWait {

// On the server a statement waits for another session's lock (a row another workstation's open
// transaction changed or holds) at most this long at a time: the session's lock_timeout. The action
// then runs again while its budget lasts, with the waiting line painted between the runs, as the
// embedded engine's wait paints it.
constexpr int LockSliceMs = 500;
// How long SQLite waits for a lock before it reports the database locked, until the connection's
// own wait (waitForLock) takes over.
constexpr int BusyTimeoutMs = SqlConnection::LockWaitMs;

// The embedded engine's busy handler: waits within the action's budget, 0 once it is spent.
int waitForLock(void *, int count);
// While true, this thread asks for the embedded engine's locks without waiting (a transaction that
// polls for the write lock, or a look whether another program holds the folder).
bool &noWait();

} // namespace SqlWait
