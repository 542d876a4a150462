#pragma once

// Registers the windows of the work lists: the request status list, the verified-result
// cancellation and the request pick list.
void registerWorklistsWindows();
