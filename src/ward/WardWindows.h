#pragma once

// Registers the ward windows by name: the ward-request inbox and the pharmacy and supply-room order windows.
void registerWardWindows();
