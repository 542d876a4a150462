#pragma once

// The program's statements and report pages free and take again the same few megabytes many times
// a second. With glibc's adaptive thresholds the freed top of the heap often goes back to the kernel
// at once and is faulted in again page by page, which cost more than the work itself: an embedded
// search took three to five times its own time depending on what ran before it, a report's PDF
// twice its writing. Fixed thresholds keep up to 128 MB of freed memory for the next use. Called
// where that work starts; the first call sets them for the whole program.
namespace FreedMemory {
void keep();

// Touches a few megabytes of the heap the process has not used yet, then frees them for what comes
// next (kept, as above). Each page's first touch is a fault the kernel serves, tens of microseconds
// on a virtual machine: a session's first save, which takes more memory than the log-in did, spent
// about a millisecond in them. Called while the main window opens, before any save.
void touchAhead();
} // namespace FreedMemory
