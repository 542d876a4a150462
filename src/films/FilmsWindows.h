#pragma once

// Registers the windows of the films library by name (see Windows.h).
void registerFilmsWindows();
