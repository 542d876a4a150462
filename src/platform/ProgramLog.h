#pragma once

#include <QString>

// The program's log on the workstation, where its administrator looks for what the program could
// tell no user: <store>/radiology.log, lines appended by every process of the program, each with
// the time and the process. The lines can name patients: the file is the workstation account's
// alone (0600, in the store's private folder), and a link or anything else in its place is never
// followed or written through. Each line also goes to the error output.
namespace ProgramLog {

// The log's file.
QString file();
// Appends the words, on one line, to the log. Empty when written, else why not (it is still on
// the error output).
QString write(const QString &words);

} // namespace ProgramLog
