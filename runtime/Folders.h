// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace runtime {

// What a path reaches, symbolic links followed.
enum class PathKind {
    Nothing, // missing, a link that leads nowhere, or a path that cannot be looked at
    Folder,
    File,  // a regular file
    Other, // a FIFO, a device, a socket
};

PathKind pathKind(const QString &path);

// The names in a folder, in byte order, without "." and "..". Throws
// runtime::Failure naming the folder when it cannot be read.
QStringList folderEntries(const QString &folder);

} // namespace runtime
