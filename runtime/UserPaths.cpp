// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserPaths.h"

#include "Paths.h"

#include <QDir>

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// The variable's value with its bytes kept, as file names keep them.
QString variable(const char *name)
{
    return fileNameText(qgetenv(name));
}

QString homeFolder()
{
    const QString home = variable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

QString workingFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE)
            return QDir::currentPath();
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return fileNameText(folder);
}

} // namespace

QString expandHome(const QString &path)
{
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    return homeFolder() + path.mid(1);
}

QString resolveCommandLinePath(const QString &text)
{
    const QString path = expandHome(text);
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(workingFolder() + QLatin1Char('/') + path);
}

// Not QStandardPaths: it decodes $XDG_DATA_HOME and $HOME as text, and a
// folder whose name is not valid UTF-8 would come back as another name.
QString userDataFolder()
{
    const QString dataHome = variable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    return homeFolder() + QLatin1String("/.local/share");
}

bool exists(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && !holdsNul(path) && ::stat(fileNameBytes(path).constData(), &info) == 0;
}

bool mayExist(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || holdsNul(path))
        return false;
    return ::stat(fileNameBytes(path).constData(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace runtime
