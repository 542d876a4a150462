#pragma once

#include <QString>

namespace EmailAddress {
// Whether a patient's e-mail address may be kept and mailed to: one "@" after at least one
// character, a dot in the domain with text on both sides of its first one, no two dots in a
// row, and none of the characters !#$%^&*()=+{}[]|\;:'/?>,<", a blank or a control character.
// Beyond that, what a mail server takes without extensions: printable ASCII only, at most 64
// characters before the "@" and 254 in all, a name that neither begins nor ends with a dot, and a
// domain of labels of letters, digits and hyphens, none beginning or ending with a hyphen.
bool valid(const QString &address);
} // namespace EmailAddress
