// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileIdentity.h"

#include "runtime/Paths.h"

#include <sys/stat.h>

namespace runtime {

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    struct stat info;
    // A NUL is refused before the call, since stat would stop reading at it and could answer for
    // another, shorter name.
    if (path.isEmpty() || holdsNul(path) || ::stat(fileNameBytes(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

FileStamp FileStamp::of(const struct ::stat &status)
{
    // Filled by position, so the order must follow FileStamp's fields: two qint64 values swapped
    // would still compile.
    return FileStamp{quint64(status.st_dev),        quint64(status.st_ino),         qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                     qint64(status.st_ctim.tv_nsec)};
}

} // namespace runtime
