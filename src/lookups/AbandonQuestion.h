#pragma once

#include <QString>

// The one question asked before a window is closed over typed entries that were not saved.
namespace AbandonQuestion {

// "Data is not saved. Abandon current entry?"
QString text();
// Asks the question (Yes and No); true when the user answers Yes.
bool confirmed();

} // namespace AbandonQuestion
