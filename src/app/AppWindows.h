#pragma once

// Registers the windows of the app library by name (see Windows.h).
void registerAppWindows();
// Registers the windows of every library of the program: called once at start-up, and by tests
// that open windows by name.
void registerProgramWindows();
