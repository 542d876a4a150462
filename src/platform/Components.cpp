#include "Components.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QHash>
#include <QSet>

namespace Components {
namespace {
QSet<QString> &failures()
{
    static QSet<QString> set;
    return set;
}

QHash<QString, int> &initResults()
{
    static QHash<QString, int> map;
    return map;
}
} // namespace

void setCreateFailure(const QString &progId, bool fail)
{
    if (progId.isEmpty()) {
        failures().clear();
        initResults().clear();
    } else if (fail) {
        failures().insert(progId);
    } else {
        failures().remove(progId);
    }
}

void setInitResult(const QString &progId, int result)
{
    initResults().insert(progId, result);
}

bool createFails(const QString &progId)
{
    return failures().contains(progId);
}

int initResult(const QString &progId)
{
    return initResults().value(progId, -1);
}
} // namespace Components

bool Component::InitConnection(SqlConnection *connection)
{
    const int forced = Components::initResult(m_progId);
    if (forced == 0)
        return false;
    if (forced == 2)
        throw RadError(QStringLiteral("Connection failure"), m_progId);
    if (forced < 0 && (!connection || !connection->isOpen()))
        return false;
    m_connection = connection;
    return true;
}

bool PatientSearch::InitConnection(SqlConnection *connection, const QString &)
{
    return Component::InitConnection(connection);
}
