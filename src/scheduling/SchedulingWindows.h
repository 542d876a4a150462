#pragma once

// Registers the windows of the scheduling library by name (see Windows.h).
void registerSchedulingWindows();
