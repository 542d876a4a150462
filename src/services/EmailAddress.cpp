/*
 * Decides whether an address is acceptable by a chain of refusals: checks on the whole text first,
 * then the part before the "@", then each domain label through validLabel. Nothing is trimmed, so
 * a blank at either end refuses the address.
 */
#include "EmailAddress.h"

#include <QStringList>

#include <algorithm>

namespace EmailAddress {
namespace {

bool validLabel(const QString &label)
{
    if (label.isEmpty() || label.size() > 63 || label.front() == QLatin1Char('-')
        || label.back() == QLatin1Char('-'))
        return false;
    return std::all_of(label.cbegin(), label.cend(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-';
    });
}

} // namespace

bool valid(const QString &address)
{
    if (address.size() > 254 || address.contains(QLatin1Char('"')) || address.contains(QLatin1String("..")))
        return false;
    static const QString refused = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    for (const QChar ch : address) {
        // Only printable ASCII: a control character (a line break above all) would end a mail
        // header early, and other characters need a server extension most servers lack.
        if (refused.contains(ch) || ch.unicode() < 0x21 || ch.unicode() > 0x7E)
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Also catches a missing "@", for which indexOf gives -1, and so an empty address; standing
    // first, the test keeps front() and at(at - 1) within the text.
    if (at <= 0 || at > 64 || address.front() == QLatin1Char('.') || address.at(at - 1) == QLatin1Char('.'))
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.contains(QLatin1Char('@')))
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot >= domain.size() - 1)
        return false;
    const QStringList labels = domain.split(QLatin1Char('.'));
    return std::all_of(labels.cbegin(), labels.cend(), validLabel);
}

} // namespace EmailAddress
