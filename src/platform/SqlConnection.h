#pragma once

#include "Rows.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The one database connection of the program. Every statement binds its values; names are
// written DATABASE.object. The embedded engine is SQLite with the nine hospital databases
// attached under their names; a shared server is PostgreSQL with nine schemas of the same names.
// Everything that differs between the two engines is kept here.
class SqlConnection
{
public:
    enum class Engine { SQLite, PostgreSQL };

    struct ServerSettings {
        QString host;
        int port = 5432;
        QString database;
        QString user;
        QString password;
    };

    static const QStringList &databaseNames(); // RADIOLOGY, PATIENT_DATA, ... (nine)

    // Opens the embedded database kept as one file per hospital database in `folder`.
    // Throws DbError when it cannot be opened.
    static SqlConnection openEmbedded(const QString &folder);
    static SqlConnection openServer(const ServerSettings &settings);

    SqlConnection() = default;
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;
    SqlConnection(SqlConnection &&other) noexcept;
    SqlConnection &operator=(SqlConnection &&other) noexcept;
    ~SqlConnection();

    Engine engine() const { return m_engine; }
    bool isOpen() const;
    int State() const { return isOpen() ? 1 : 0; } // 0 closed, as the callers test it
    void Close();
    QString ServerName() const { return m_serverName; }
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;

    // Statement time-out in seconds (0: none).
    void setCommandTimeout(int seconds);
    int CommandTimeout() const { return m_commandTimeout; }

    // Runs a statement that returns rows; every value is bound. Throws DbError.
    Rows query(const QString &sql, const QVariantList &binds = {}) const;
    // Runs a statement that changes rows and returns how many it changed. Throws DbError.
    int execute(const QString &sql, const QVariantList &binds = {}) const;
    // A statement returning one value (first column of the first row; null when no row).
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;

    // Calls a stored procedure or function of the hospital database by the name the system
    // calls it ("RADIOLOGY..Sp_RadioSetup"), inside one transaction.
    Rows callProc(const QString &name, const QStringList &args = {}) const;
    QVariant callFunction(const QString &name, const QStringList &args = {}) const;

    // Nestable transactions (savepoints inside an outer one).
    void beginTransaction() const;
    void commit() const;
    void rollback() const;
    int transactionDepth() const { return m_depth; }

    // The database server's clock.
    QDateTime serverNow() const;

    // Engine-specific SQL fragments.
    QString autoIdColumnType() const; // a column whose value the database hands out
    QString blobType() const;

    // True when `name` is a plain identifier (letters, digits, underscore, starting with a
    // letter): the only table names read from data that may go into SQL text.
    static bool isPlainIdentifier(const QString &name);

private:
    void open();
    QString m_name;
    QString m_serverName;
    Engine m_engine = Engine::SQLite;
    int m_commandTimeout = 0;
    mutable int m_depth = 0;
};

// Scoped transaction guard: rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(const SqlConnection &c) : m_c(c) { m_c.beginTransaction(); }
    ~Transaction()
    {
        if (!m_done) {
            try { m_c.rollback(); } catch (...) {}
        }
    }
    void commit()
    {
        m_c.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    const SqlConnection &m_c;
    bool m_done = false;
};
