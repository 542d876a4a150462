#pragma once

#include <QString>

class ReportTable;

// Where report templates lie: the program folder's "Reports", where a same-named file in
// "Reports/customised" wins. Names are matched without regard to case, as callers spell the
// same template in different cases; nothing is cached, so a file added or removed counts at
// the next open.
namespace ReportFiles {
QString reportsFolder(); // <program folder>/Reports
QString customisedFolder(); // <program folder>/Reports/customised
// The path a caller hands to the openers: <program folder>/Reports/<fileName>.
QString templatePath(const QString &fileName);
// The file name a template path names after its "Reports" folder ("ChargeSlip.rpt").
QString nameInReports(const QString &templatePath);
// The existing file that a path names when its components are compared without regard to
// case, or an empty text.
QString findFile(const QString &path);
// The template to open for a file name: the customised one, else the one in Reports; empty
// when neither exists.
QString resolve(const QString &fileName);
} // namespace ReportFiles

namespace ModFunc {
// Whether the file exists (its name matched without regard to case).
bool FileExists(const QString &path);
// Points one table of an open report at `database`: the part of its location from the first
// "." on stays. Throws DbError when the location has no "." or the name is no hospital database.
void RepointReportTable(ReportTable &table, const QString &database);
} // namespace ModFunc
