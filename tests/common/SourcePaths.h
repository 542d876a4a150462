#pragma once

#include <QString>

// Where the checkout's files and this build's tools are. The build writes them into one small
// file of its own, so that no other compiled test or benchmark names the checkout's folder: a
// second checkout of the same commit is then served from the compiler cache.
namespace SourcePaths {
QString file(const QString &relative); // a file or folder of the checkout
QString hospitalDbCreate(); // this build's database tool
QString benchSave(); // this build's save loop, which logs in and saves as the out-patient window does
QString program(); // this build's program, as users start it
// The plugin folder that holds the scripted user (tests/app/scripteduser), for QT_PLUGIN_PATH.
QString scriptedUserPlugins();
} // namespace SourcePaths
