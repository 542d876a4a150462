#pragma once

// Registers the windows of the results library by name (see Windows.h).
void registerResultsWindows();
