#include "Windows.h"

#include <QCoreApplication>
#include <QtTest>

// Compiled into every test program: a warning of the window registry (a window asked for by a
// name that is not registered, a value handed to a property the window does not declare) fails
// the test it happens in. In the program it is only a line in the log and a window that never
// opens or a value that never arrives.
namespace {

void failTestOnRegistryWarning(const QString &text)
{
    const QByteArray message = "Window registry: " + text.toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
}

void installRegistryWarningFailure()
{
    Windows::setWarningHandler(failTestOnRegistryWarning);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installRegistryWarningFailure)
