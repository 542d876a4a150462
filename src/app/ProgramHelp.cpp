/*
 * Recognises a request for help among the command-line arguments and supplies the usage text;
 * printing it is left to the caller.
 */
#include "ProgramHelp.h"

namespace ProgramHelp {

bool asked(const QStringList &arguments)
{
    // The first argument is by convention the program itself, so it is skipped; an empty list
    // gives false. Matches are exact and case-sensitive: "-h" is taken, "-H" is not.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")
            || argument == QLatin1String("-?"))
            return true;
    }
    return false;
}

QString text()
{
    return QStringLiteral(
        "Usage: radiology [Qt options]\n"
        "The radiology department's desktop client of the hospital information system.\n"
        "It starts with the log-in dialog; the employee code and password are those of the\n"
        "hospital database's user accounts.\n"
        "\n"
        "The database is the embedded one in the folder named by the environment variable\n"
        "RIS_DATABASE_FOLDER, or by Folder in section [DATABASE] of\n"
        "~/.config/RadiologyIS/KORVANRADIOLOGY.ini (by default\n"
        "~/.local/share/RadiologyIS/database), or a PostgreSQL server named in that section\n"
        "(Engine=server). hospitaldb-create makes an empty or a demo database.\n"
        "\n"
        "Options:\n"
        "  -h, --help   Shows this help and starts nothing.\n");
}

} // namespace ProgramHelp
