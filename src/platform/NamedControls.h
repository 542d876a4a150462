#pragma once

#include <QString>

#include <initializer_list>
#include <iterator>
#include <type_traits>

// The control among a window's own whose object name is `name`; null when none is. For the
// places where a name arrives as data (a handed-over header, a refusal naming its box, a test).
template <typename Controls>
auto controlNamed(const Controls &controls, const QString &name)
    -> std::remove_cvref_t<decltype(*std::begin(controls))>
{
    for (auto *c : controls) {
        if (c->objectName() == name)
            return c;
    }
    return nullptr;
}

template <typename Control>
Control *controlNamed(std::initializer_list<Control *> controls, const QString &name)
{
    return controlNamed<std::initializer_list<Control *>>(controls, name);
}
