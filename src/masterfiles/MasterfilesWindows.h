#pragma once

// Registers the windows of the master-files library by name (see Windows.h).
void registerMasterfilesWindows();
