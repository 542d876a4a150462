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
