// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace runtime {

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString ProgramFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder::resolve(const QString &relativeOrAbsolute)
{
    return QDir(path()).absoluteFilePath(relativeOrAbsolute);
}

void ProgramFolder::setOverride(const QString &path)
{
    overridePath() = path;
}

} // namespace runtime
