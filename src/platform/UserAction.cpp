#include "UserAction.h"

#include "RadError.h"
#include "Ui.h"

namespace UserAction {

bool run(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const RadError &error) {
        showError(error);
    }
    return false;
}

QString describe(const std::exception &error)
{
    const auto *known = dynamic_cast<const RadError *>(&error);
    return known ? known->description() : QString::fromLocal8Bit(error.what());
}

void showError(const std::exception &error)
{
    Ui::MsgBox(describe(error), Ui::Critical, Ui::appTitle());
}

} // namespace UserAction
