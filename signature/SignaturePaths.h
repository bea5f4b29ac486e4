// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which files the stored "Base File" and "Sig File" name, for the window
// and the command line alike.
namespace SignaturePaths {
// The file that a path as the settings hold it names: "~/" starts in the
// home folder, any other relative path in the program's folder.
QString resolve(const QString &storedText);

// The base file that a mail program's command (--signature) reads: the
// stored "Base File"; or, while that is still the first-run default and
// names no file, the user's ~/.signature (usualBase()), which mail
// programs on Linux read by default; empty text when that does not
// exist either, and there is no base file at all. Throws
// runtime::Failure, saying how to name a base file, when a Base File
// is set and does not exist.
QString commandBase(const QString &storedText);

// The stored "Sig File" for a sign without the window (--sign), as it
// stands. While it is still the first-run default, a Windows path, it
// names no file of the user's, and signing it would make one of that
// name in the program's folder: unless such a file exists, this throws
// runtime::Failure saying how to name the live file.
QString commandLive(const QString &storedText);

// Where mail programs on Linux keep a signature: ~/.signature.
QString usualBase();
} // namespace SignaturePaths
