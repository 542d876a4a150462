/*
 * Finds report templates on disk without regard to case and points a report's table at another
 * database. resolve() looks in the customised folder before Reports and leaves the matching of
 * names to findFile(), which FileExists() uses too.
 */
#include "ReportFiles.h"

#include "RadError.h"
#include "Report.h"
#include "ReportSql.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>

namespace ReportFiles {

QString reportsFolder()
{
    return QDir(Settings::programFolder()).filePath(QStringLiteral("Reports"));
}

QString customisedFolder()
{
    return QDir(reportsFolder()).filePath(QStringLiteral("customised"));
}

QString templatePath(const QString &fileName)
{
    return reportsFolder() + QLatin1Char('/') + fileName;
}

QString nameInReports(const QString &templatePath)
{
    const QString path = QDir::fromNativeSeparators(templatePath);
    const QString prefix = reportsFolder() + QLatin1Char('/');
    if (path.startsWith(prefix, Qt::CaseInsensitive))
        return path.mid(prefix.size());
    // The last "/Reports/", 9 characters long, marks where the name begins:
    // "D:/Old/Reports/sub/Slip.rpt" gives "sub/Slip.rpt".
    const qsizetype at = path.lastIndexOf(QLatin1String("/Reports/"), -1, Qt::CaseInsensitive);
    return at >= 0 ? path.mid(at + 9) : QFileInfo(path).fileName();
}

QString findFile(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (clean.isEmpty())
        return {};
    const QFileInfo exact(clean);
    if (exact.exists())
        return clean;
    const QString parentPath = exact.path();
    // A root is its own parent, so a missing drive ends the recursion here.
    if (parentPath == clean)
        return {};
    // The parent is matched first, so a difference of case in a folder name is settled before that
    // folder's entries are compared.
    const QString parent = findFile(parentPath);
    if (parent.isEmpty())
        return {};
    const QDir dir(parent);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.compare(exact.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString resolve(const QString &fileName)
{
    // A ".." part would lead out of the two template folders, so such a name finds nothing.
    if (fileName.isEmpty()
        || QDir::fromNativeSeparators(fileName).split(QLatin1Char('/')).contains(QLatin1String("..")))
        return {};
    for (const QString &folder : { customisedFolder(), reportsFolder() }) {
        const QString found = findFile(folder + QLatin1Char('/') + fileName);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return {};
}

} // namespace ReportFiles

namespace ModFunc {

bool FileExists(const QString &path)
{
    const QString found = ReportFiles::findFile(path);
    return !found.isEmpty() && QFileInfo(found).isFile();
}

void RepointReportTable(ReportTable &table, const QString &database)
{
    const qsizetype dot = table.Location().indexOf(QLatin1Char('.'));
    if (dot < 0)
        throw DbError(QStringLiteral("The table location ") + table.Location()
            + QStringLiteral(" has no database part."));
    if (ReportSql::databaseName(database.trimmed()).isEmpty())
        throw DbError(database + QStringLiteral(" is no database of the hospital."));
    // "hospital.dbo.Charges" and "archive" combine to "archive.dbo.Charges". The location is set
    // after the checks, so a throw leaves the table as it was.
    table.setLocation(ReportSql::checkedLocation(database.trimmed() + table.Location().mid(dot)));
}

} // namespace ModFunc
