#include "Application.h"

#include "Globals.h"
#include "SqlEngine.h"
#include "Ui.h"
#include "UserAction.h"

#include <optional>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    SqlEngine::configureAtStart();
}

Application::~Application()
{
    resetGlobals();
}

QString Application::unknownErrorText()
{
    return QStringLiteral("An unexpected error stopped the last action.");
}

namespace {
// The events of the user's clicks and keys, whose handlers run while they are dispatched.
bool isUsersAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
} // namespace

bool Application::notify(QObject *receiver, QEvent *event)
{
    std::optional<UserAction::UnderWay> action;
    if (isUsersAction(event->type()))
        action.emplace();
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
