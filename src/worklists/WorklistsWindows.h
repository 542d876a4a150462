#pragma once

// Registers the windows of the work lists.
void registerWorklistsWindows();
