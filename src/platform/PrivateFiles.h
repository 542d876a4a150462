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

// While one lives, every file the process creates is its owner's only, whatever rights the code
// that creates it asks for (a library that gives its files fixed rights): the process's file
// creation mask takes away the group's and others' rights, and the mask before is back when the
// last one ends. It spans a few system calls, on any thread.
class OwnerOnlyCreation
{
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation &) = delete;
    OwnerOnlyCreation &operator=(const OwnerOnlyCreation &) = delete;
};
} // namespace PrivateFiles
