// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt 6.4 takes a relative $XDG_DATA_HOME as it stands; the base directory
    // rules say to ignore it, and a relative folder would move with the
    // working folder.
    if (QDir::isRelativePath(folder))
        return QDir::homePath() + QLatin1String("/.local/share");
    return QDir::cleanPath(folder);
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace runtime
