// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {

class ByteFile;
class WriteTarget;

// Whole-file services for the signature files. Paths reach them already
// resolved against the program's folder. Every failure throws
// runtime::Failure saying what failed, on which file, and why.

// The path when it names an existing regular file, links followed; else
// empty text. The path is taken literally, as the writes take it: * and ?
// are characters of a name like any other.
QString lookup(const QString &path);

// Gives the file that target reaches the bytes of head, from its start,
// followed by tail; head may be null. Creates the file when it is missing.
// Holds the WriteLock while it writes.
//
// The file is replaced in one step where that keeps what the user has: the
// new bytes go to a temporary file in the same folder, which is given the
// old file's owner, group and mode and then takes its place, so that on any
// failure the old contents stay whole and no temporary file is left. A file
// with several hard links, or one in a folder that the program may not
// write, is rewritten in place instead, so that every name of it gets the
// new contents: the final size is reserved before a byte changes, so that a
// full disk or a size limit leaves the old contents. Both ways copy head in
// pieces, so that no whole copy of it is held in memory.
void writeFileContents(const WriteTarget &target, ByteFile *head, const QByteArray &tail);

// The same for a path, with the contents given whole.
void replaceFileContents(const QString &path, const QByteArray &contents);

// Whether both paths name one existing file, however they reach it: through
// relative parts, symbolic links or hard links.
bool sameFile(const QString &first, const QString &second);

// Whether the program may write the file or folder at path, as the system
// decides for this process.
bool mayWrite(const QByteArray &path);

// A write beyond the process's file size limit then fails with its reason
// ("File too large") instead of ending the program by a signal.
void ignoreFileSizeSignal();

} // namespace runtime
