#pragma once

// Registers the report-selection windows by name.
void registerReportsWindows();
