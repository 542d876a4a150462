#pragma once

// The program's statements and report pages free and take again the same few megabytes many times
// a second. With glibc's adaptive thresholds the freed top of the heap often goes back to the kernel
// at once and is faulted in again page by page, which cost more than the work itself: an embedded
// search took three to five times its own time depending on what ran before it, a report's PDF
// twice its writing. Fixed thresholds keep up to 128 MB of freed memory for the next use. Called
// where that work starts; the first call sets them for the whole program.
namespace FreedMemory {
void keep();
}
