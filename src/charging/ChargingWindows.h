#pragma once

// Registers the windows of the charging library by name.
void registerChargingWindows();
