// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserPaths.h"

#include <QDir>
#include <QFileInfo>

namespace runtime {

QString expandHome(const QString &path)
{
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    return QDir::homePath() + path.mid(1);
}

QString resolveCommandLinePath(const QString &text)
{
    return QFileInfo(expandHome(text)).absoluteFilePath();
}

QString userDataFolder()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    return QDir::homePath() + QLatin1String("/.local/share");
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace runtime
