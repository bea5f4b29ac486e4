// SPDX-License-Identifier: GPL-3.0-or-later
#include "Folders.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

namespace runtime {

PathKind pathKind(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(fileNameBytes(path).constData(), &info) != 0)
        return PathKind::Nothing;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

QStringList folderEntries(const QString &folder)
{
    DIR *dir = ::opendir(fileNameBytes(folder).constData());
    if (!dir) {
        throw Failure(Translations::translate("Folders", "Cannot read folder %1: %2")
                          .arg(nativePath(folder), systemReason(errno)));
    }
    QList<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        throw Failure(Translations::translate("Folders", "Cannot read folder %1: %2")
                          .arg(nativePath(folder), systemReason(error)));
    }
    // By bytes, as ls sorts in the C locale: the same order on every run.
    // Each name keeps its bytes (fileNameText()), UTF-8 or not, so that the
    // file it names is the one opened.
    std::sort(names.begin(), names.end());
    QStringList decoded;
    for (const QByteArray &name : names)
        decoded << fileNameText(name);
    return decoded;
}

} // namespace runtime
