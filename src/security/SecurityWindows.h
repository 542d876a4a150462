#pragma once

// Registers the windows of the security library by name (see Windows.h).
void registerSecurityWindows();
