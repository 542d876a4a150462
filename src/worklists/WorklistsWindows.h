#pragma once

// Registers the windows of the work lists: the monitoring list, the request status list, the
// verified-result cancellation and the request pick list.
void registerWorklistsWindows();
