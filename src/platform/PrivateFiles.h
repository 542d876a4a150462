#pragma once

#include <QString>

// Folders and files that hold patients' results or a password: readable by their owner only.
namespace PrivateFiles {
// Makes `folder` (and its missing parents) when it is missing and leaves it readable by its
// owner only. False when it could not be made.
bool makeFolder(const QString &folder);
// Creates `file` empty when it is missing and leaves it readable and writable by its owner only,
// so that what is written into it afterwards is never readable by others. False on failure.
bool makeFile(const QString &file);
} // namespace PrivateFiles
