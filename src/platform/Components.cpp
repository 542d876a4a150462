/*
 * Holds the answers tests inject for creating and connecting components, and does the connecting
 * and the stock-card insert itself. CreateObject looks up createFails with the new object's class
 * id, and InitConnection looks up initResult before it considers the connection. AppendStockCard
 * needs a connection stored beforehand and still open.
 */
#include "Components.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace Components {
namespace {
QSet<QString> &failures()
{
    // Built on first use and kept until the process ends, so an injected failure outlasts the
    // object it was meant for until it is removed.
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
    // The empty id also drops the forced connection answers, so one call resets both tables.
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
    // An id without an entry gives -1, the same as asking for the real answer.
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
    // Only the real answer depends on the connection's state: a forced 1 skips this test and
    // stores even a null pointer. Each refusal leaves the earlier m_connection in place.
    if (forced < 0 && (!connection || !connection->isOpen()))
        return false;
    m_connection = connection;
    return true;
}

bool PatientSearch::InitConnection(SqlConnection *connection, const QString &)
{
    // Qualified because this overload hides the base method of the same name; the server text is
    // not used.
    return Component::InitConnection(connection);
}

void DrugSearch::AppendStockCard(const QVariantList &arguments)
{
    if (!m_connection || !m_connection->isOpen())
        throw RadError(QStringLiteral("The drug component has no connection."), progId());
    if (arguments.size() < 18)
        throw RadError(QStringLiteral("A stock-card line needs at least 18 arguments."), progId());
    // Positions count from 1, so at(4) reads index 3. With 18 arguments at(21) is past the end and
    // gives an invalid QVariant.
    const auto at = [&arguments](int position) {
        return position <= arguments.size() ? arguments.at(position - 1) : QVariant();
    };
    // Parsed strictly and rewritten with the year first: "03/09/2024 14:05" is stored as
    // "2024-03-09 14:05:00".
    const QDateTime when = QDateTime::fromString(at(4).toString(), QStringLiteral("MM/dd/yyyy HH:mm"));
    if (!when.isValid())
        throw RadError(QStringLiteral("Invalid stock-card date '%1'.").arg(at(4).toString()), progId());
    // The values follow the column order, not the argument order: Amount comes from position 8,
    // and 7, 13, 15, 19 and 20 are skipped.
    m_connection->execute(
        QStringLiteral(
            "INSERT INTO INVENTORY.tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
            "Amount, UserID, TransType, RequestedBy, LocationID, RoomID, InventoryCode, "
            "StockInventoryCode, RevenueID, RequestNum, Remarks, ReturnFlag) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { at(1).toString(), at(2).toString(), at(3).toString(),
            when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), at(5).toString(), at(6).toDouble(),
            at(8).toDouble(), at(9).toString(), at(10).toString(), at(11).toString(), at(12).toString(),
            at(14).toString(), at(16).toString(), at(17).toString(), at(18).toString(),
            at(21).isValid() ? at(21).toString() : QVariant(),
            at(22).isValid() ? at(22).toString() : QVariant(),
            at(31).isValid() ? at(31).toString() : QVariant() });
}
