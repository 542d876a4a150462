/*
 * Keeps the procedures in one hash table keyed by normalised name. add() fills it, and the lookups
 * normalise the name they are given in the same way, so different spellings of a name meet at one
 * entry. The table has no lock, so registration must be over before other threads use it.
 */
#include "ProcRegistry.h"
#include "RadError.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace {
struct Entry
{
    QString name;
    int argumentCount = 0;
    ProcRegistry::Procedure procedure;
    ProcRegistry::Access access = ProcRegistry::Access::ReadWrite;
    ProcRegistry::ReadModes readModes;
};

// Built at first use, so procedures can be registered during static initialisation, whatever the
// order of the source files.
QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> map;
    return map;
}
} // namespace

QString ProcRegistry::normalisedName(const QString &name)
{
    // Lower case comes first so that ".DBO." is matched too: "Lab.DBO.Sp_X" and "Lab..Sp_X" both
    // become "lab.sp_x".
    QString n = name.trimmed().toLower();
    n.replace(QStringLiteral(".dbo."), QStringLiteral("."));
    n.replace(QStringLiteral(".."), QStringLiteral("."));
    return n;
}

void ProcRegistry::add(const QString &qualifiedName, int argumentCount, Procedure procedure, Access access,
    const ReadModes &readModes)
{
    if (!readModes.modes.isEmpty() && (access == Access::ReadOnly || readModes.argument >= argumentCount))
        throw std::logic_error(
            QStringLiteral("%1 declares read modes it cannot have").arg(qualifiedName).toStdString());
    // A second registration under the same normalised name replaces the first.
    entries().insert(normalisedName(qualifiedName),
        Entry { qualifiedName, argumentCount, std::move(procedure), access, readModes });
}

namespace {
// The reference points into the table and holds only until the table is next changed.
const Entry &find(const QString &qualifiedName)
{
    const auto it = entries().constFind(ProcRegistry::normalisedName(qualifiedName));
    if (it == entries().constEnd())
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(qualifiedName));
    return *it;
}
} // namespace

ProcRegistry::Access ProcRegistry::access(const QString &qualifiedName, const QStringList &args)
{
    const Entry &e = find(qualifiedName);
    // value() gives empty text past the end of the list, so a missing argument matches only an
    // empty mode. Without modes nothing matches, and the registered access stands.
    const QString mode = args.value(e.readModes.argument).trimmed();
    return e.readModes.modes.contains(mode) ? Access::ReadOnly : e.access;
}

QList<std::pair<QString, QStringList>> ProcRegistry::readingCalls()
{
    QList<std::pair<QString, QStringList>> calls;
    for (const Entry &e : std::as_const(entries())) {
        if (e.access == Access::ReadOnly)
            calls.append({ e.name, {} });
        for (const QString &mode : e.readModes.modes) {
            // With argument 2 and mode "L" the list is two empty texts, then "L".
            QStringList args(e.readModes.argument + 1);
            args.last() = mode;
            calls.append({ e.name, args });
        }
    }
    // The hash table has no fixed order; sorting makes the list the same on each run.
    std::sort(calls.begin(), calls.end());
    return calls;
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
    // After this the procedure can index each argument it declared without checking the size.
    while (args.size() < it->argumentCount)
        args.append(QStringLiteral(""));
    return it->procedure(c, args);
}
