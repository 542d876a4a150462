#pragma once

// The embedded engine's settings for the whole process, which it takes only before its first use:
// each program sets them first thing, before it opens a database.
namespace SqlEngine {

// Switches off the engine's count of the memory it holds. The count is kept under one lock that
// every allocation of every connection takes, so a connection working on another thread (the
// session's look for grown tables) made a save wait for that lock at each allocation. The program
// asks the engine nothing of its memory. Does nothing once the engine is in use.
void configureAtStart();

} // namespace SqlEngine
