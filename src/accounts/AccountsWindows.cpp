#include "AccountsWindows.h"

#include "Windows.h"

void registerAccountsWindows() { }
