#include "ProcRegistry.h"
#include "RadError.h"

#include <QHash>

namespace {
struct Entry
{
    int argumentCount = 0;
    ProcRegistry::Procedure procedure;
    ProcRegistry::Access access = ProcRegistry::Access::ReadWrite;
};

QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> map;
    return map;
}
} // namespace

QString ProcRegistry::normalisedName(const QString &name)
{
    QString n = name.trimmed().toLower();
    n.replace(QStringLiteral(".dbo."), QStringLiteral("."));
    n.replace(QStringLiteral(".."), QStringLiteral("."));
    return n;
}

void ProcRegistry::add(const QString &qualifiedName, int argumentCount, Procedure procedure, Access access)
{
    entries().insert(normalisedName(qualifiedName), Entry { argumentCount, std::move(procedure), access });
}

namespace {
const Entry &find(const QString &qualifiedName)
{
    const auto it = entries().constFind(ProcRegistry::normalisedName(qualifiedName));
    if (it == entries().constEnd())
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(qualifiedName));
    return *it;
}
} // namespace

ProcRegistry::Access ProcRegistry::access(const QString &qualifiedName)
{
    return find(qualifiedName).access;
}

bool ProcRegistry::contains(const QString &qualifiedName)
{
    return entries().contains(normalisedName(qualifiedName));
}

Rows ProcRegistry::call(const SqlConnection &c, const QString &qualifiedName, QStringList args)
{
    const Entry *it = &find(qualifiedName);
    if (args.size() > it->argumentCount)
        throw DbError(
            QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(qualifiedName));
    // Arguments travel as text: a missing or null one is empty text, never SQL NULL.
    for (QString &a : args) {
        if (a.isNull())
            a = QStringLiteral("");
    }
    while (args.size() < it->argumentCount)
        args.append(QStringLiteral(""));
    return it->procedure(c, args);
}
