#pragma once

// Registers the windows of the accounts library by name (see Windows.h).
void registerAccountsWindows();
