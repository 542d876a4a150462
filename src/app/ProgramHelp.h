#pragma once

#include <QString>
#include <QStringList>

// What `radiology --help` answers, before any window or database is opened: a user who asks
// the program how it is started is told, not logged in.
namespace ProgramHelp {
// True when the command line asks for help (-h, --help, -?).
bool asked(const QStringList &arguments);
// The usage text printed for it.
QString text();
} // namespace ProgramHelp
