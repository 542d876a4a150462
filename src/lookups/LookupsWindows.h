#pragma once

// Registers the windows of the lookups library by name (see Windows.h).
void registerLookupsWindows();
