// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// The program's own folder: where quotes.txt lies and where relative
// signature paths resolve. Resolving against it explicitly, rather than
// changing the process's working folder, keeps every path the same however
// the program was started.
namespace ProgramFolder {
// Throws runtime::Failure when the folder cannot be found.
QString path();
QString resolve(const QString &relativeOrAbsolute);

// The program's own file, as the kernel runs it, and a path that reaches
// it for comparing files; empty where the system does not tell.
QString programFile();
QString programFileForIdentity();
// The window library, relative to the program's folder. It lies in a
// folder of its own: packaging tools take a shared library directly in
// lib/<program>/ for a system library and have the package run
// ldconfig for it.
QString windowLibrary();
// The library that shows desktop notifications, in a folder of its own too.
QString notifyLibrary();

// Tests point the program at a folder of their own; an empty path
// restores the real one.
void setOverride(const QString &path);
} // namespace ProgramFolder

} // namespace runtime
