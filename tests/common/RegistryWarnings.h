#pragma once

#include "Windows.h"

#include <QStringList>

// While it lives, the window registry's warnings are collected instead of failing the test: for
// the tests of the warnings themselves.
class RegistryWarnings
{
public:
    RegistryWarnings()
        : m_previous(Windows::setWarningHandler([this](const QString &text) { m_texts << text; }))
    {
    }
    ~RegistryWarnings() { Windows::setWarningHandler(m_previous); }
    RegistryWarnings(const RegistryWarnings &) = delete;
    RegistryWarnings &operator=(const RegistryWarnings &) = delete;

    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
    Windows::WarningHandler m_previous;
};

// Shows the window modally, as a test that opens every registered window does; a modeless-only
// window refuses, which is no fault of the window, but any other warning fails the test.
inline bool showModalUnlessModeless(
    const QString &window, const Windows::Properties &handOver = {}, QWidget *parent = nullptr)
{
    RegistryWarnings warnings;
    const bool shown = Windows::showModal(window, handOver, parent).shown;
    for (const QString &text : warnings.texts())
        if (!text.endsWith(QLatin1String("cannot be shown modally")))
            qFatal("%s", qPrintable(text));
    return shown;
}
