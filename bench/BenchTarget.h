#pragma once

#include "SqlConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

class QCommandLineParser;

// The database a benchmark tool works on, named on its command line as hospitaldb-create names
// it: the folder of the embedded database, or --server host[:port]/database --user NAME
// [--server-password-env VAR] for a PostgreSQL database.
class BenchTarget
{
public:
    // Adds --server, --user and --server-password-env, and the [folder] argument.
    static void addOptions(QCommandLineParser &parser);
    // The database the parsed command line names; throws RadError with the reason when it names
    // none or both.
    static BenchTarget fromParser(const QCommandLineParser &parser);
    // The same with the folder argument taken from `positional`.
    static BenchTarget fromParser(const QCommandLineParser &parser, const QStringList &positional);

    bool isServer() const { return m_server.has_value(); }
    QString describe() const;
    SqlConnection open() const;

    // Points the program's own settings at this database, in a settings folder of its own that
    // lives as long as the target, so that the program logs in to it as it would at a
    // workstation. The user's own settings are never read or changed.
    void pointProgramAt();

private:
    QString m_folder;
    std::optional<SqlConnection::ServerSettings> m_server;
    QString m_passwordVariable;
    std::optional<QTemporaryDir> m_settings;
};
