/*
 * Asks a Yes/No question before unsaved entries are dropped; only Yes counts as consent.
 */
#include "AbandonQuestion.h"

#include "Ui.h"

namespace AbandonQuestion {

QString text()
{
    return QStringLiteral("Data is not saved. Abandon current entry?");
}

bool confirmed()
{
    return Ui::MsgBox(text(), Ui::Question | Ui::YesNo, QString()) == Ui::Yes;
}

} // namespace AbandonQuestion
