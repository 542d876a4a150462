#include "SchedulingWindows.h"

#include "Windows.h"

void registerSchedulingWindows() { }
