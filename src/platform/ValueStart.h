#pragma once

namespace Ui {

// From the first call on, a text box the user cannot type in shows the start of a value too long
// for it, not its end, in every window.
void showValuesFromStart();

} // namespace Ui
