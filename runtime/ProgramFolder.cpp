// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "runtime/Application.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <QCoreApplication>

#include <climits>

#include <unistd.h>

namespace runtime {

namespace {

const char selfLink[] = "/proc/self/exe";

QString &overridePath()
{
    static QString path;
    return path;
}

// The name of the running program's file as the kernel keeps it: bytes,
// which need not be valid text.
QByteArray programFileBytes()
{
    QByteArray bytes(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(selfLink, bytes.data(), size_t(bytes.size()));
    if (n <= 0 || n >= bytes.size())
        return QByteArray();
    bytes.truncate(n);
    return bytes;
}

} // namespace

QString ProgramFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QByteArray file = programFileBytes();
    if (file.isEmpty()) {
        Application::ensure();
        const QString folder = QCoreApplication::applicationDirPath();
        if (folder.isEmpty())
            throw Failure(Translations::translate("ProgramFolder", "Cannot find the program's own folder"));
        return folder;
    }
    // Kept as its bytes, which need not be UTF-8: every read and write
    // then reaches this folder and no other.
    return fileNameText(file.left(qMax<qsizetype>(file.lastIndexOf('/'), 1)));
}

QString ProgramFolder::resolve(const QString &relativeOrAbsolute)
{
    if (relativeOrAbsolute.startsWith(QLatin1Char('/')))
        return relativeOrAbsolute;
    // Joined as text and left as typed: ".." and links are the kernel's to
    // resolve, as it does when the file is opened.
    const QString folder = path();
    return folder.endsWith(QLatin1Char('/')) ? folder + relativeOrAbsolute
                                             : folder + QLatin1Char('/') + relativeOrAbsolute;
}

QString ProgramFolder::programFile()
{
    const QByteArray file = programFileBytes();
    if (!file.isEmpty())
        return fileNameText(file);
    Application::ensure();
    return QCoreApplication::applicationFilePath();
}

QString ProgramFolder::programFileForIdentity()
{
    if (!programFileBytes().isEmpty())
        return QString::fromLatin1(selfLink);
    Application::ensure();
    return QCoreApplication::applicationFilePath();
}

void ProgramFolder::setOverride(const QString &path)
{
    overridePath() = path;
}

QString ProgramFolder::windowLibrary()
{
    return QStringLiteral("window/tellomir-window.so");
}

QString ProgramFolder::notifyLibrary()
{
    return QStringLiteral("notify/tellomir-notify.so");
}

} // namespace runtime
