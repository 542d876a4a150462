#include "EmailAddress.h"

namespace EmailAddress {

bool valid(const QString &address)
{
    if (address.contains(QLatin1Char('"')) || address.contains(QLatin1String("..")))
        return false;
    static const QString refused = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    for (const QChar ch : address) {
        // A control character (a line break above all) would end a mail header early.
        if (refused.contains(ch) || ch.category() == QChar::Other_Control)
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.contains(QLatin1Char('@')))
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot > 0 && dot < domain.size() - 1;
}

} // namespace EmailAddress
