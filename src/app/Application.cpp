#include "Application.h"

#include "Ui.h"
#include "UserAction.h"

QString Application::unknownErrorText()
{
    return QStringLiteral("An unexpected error stopped the last action.");
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        failure = UserAction::describe(error);
    } catch (...) {
        failure = unknownErrorText();
    }
    // Shown once the error is left behind, so the box's own events run as any others.
    Ui::MsgBox(failure, Ui::Critical, Ui::appTitle());
    return true;
}
