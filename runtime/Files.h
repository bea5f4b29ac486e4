// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Whole-file services for the signature files. Paths reach them already
// resolved against the program's folder. Every failure throws
// runtime::Failure saying what failed, on which file, and why.
namespace runtime {

// The file's bytes, unchanged.
QByteArray readWholeFile(const QString &path);

// The path of the first ordinary file that path names, or empty text when
// there is none. The file-name part may hold the wildcards * (any run of
// characters) and ? (any one character); no other character is special.
// A file whose name holds * or ? literally is found as well. Of several
// matches the first in the order of their names is taken, so the answer
// does not depend on the order in which the folder lists them.
QString lookup(const QString &path);

// Gives the file at path exactly these contents in one step: the new bytes
// go to a temporary file beside it, which then replaces it, so that on any
// failure the old contents stay whole and no temporary file is left behind.
// A symbolic link stays a link and its target gets the new contents; an
// existing file keeps its permissions. Creates the file when it is missing.
void replaceFileContents(const QString &path, const QByteArray &contents);

// Whether both paths name one existing file, however they reach it: through
// relative parts, symbolic links or hard links.
bool sameFile(const QString &first, const QString &second);

} // namespace runtime
