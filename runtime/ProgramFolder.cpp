// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // The command line is read before any application object exists, and
    // the window's must be the first: the folder of the running program
    // file, as the application object finds it.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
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
