#pragma once

#include <QString>

// Values a user reads whole or not at all: dates and times, registration and slip numbers, codes,
// amounts. A cut "O24-0011B" or "6/1/2024" reads as another value.
namespace Ui {

// Whether the text is such a value.
bool isWholeValue(const QString &text);

// From the first call on, in every window: a text box the user cannot type in shows the start of
// a value too long for it, not its end; and a list column is widened to show such values whole.
void keepValuesReadable();

} // namespace Ui
