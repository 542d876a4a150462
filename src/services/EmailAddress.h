#pragma once

#include <QString>

namespace EmailAddress {
// Whether a patient's e-mail address may be kept and mailed to: one "@" after at least one
// character, a dot in the domain with text on both sides of its first one, no two dots in a
// row, and none of the characters !#$%^&*()=+{}[]|\;:'/?>,<", a blank or a control character.
bool valid(const QString &address);
} // namespace EmailAddress
