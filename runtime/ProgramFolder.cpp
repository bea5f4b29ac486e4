// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include "Failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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
        const QString folder = QCoreApplication::applicationDirPath();
        if (folder.isEmpty())
            throw Failure(QCoreApplication::translate("ProgramFolder", "Cannot find the program's own folder"));
        return folder;
    }
    const QByteArray folder = file.left(qMax<qsizetype>(file.lastIndexOf('/'), 1));
    const QString named = QFile::decodeName(folder);
    // A name that does not come back as the same bytes would lead every
    // read and write to a folder of another name.
    if (QFile::encodeName(named) != folder) {
        throw Failure(QCoreApplication::translate("ProgramFolder",
                                                  "Cannot use the program's own folder %1: its name is not valid "
                                                  "text in the system's encoding")
                          .arg(named));
    }
    return named;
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
    return file.isEmpty() ? QCoreApplication::applicationFilePath() : QFile::decodeName(file);
}

QString ProgramFolder::programFileForIdentity()
{
    return programFileBytes().isEmpty() ? QCoreApplication::applicationFilePath() : QString::fromLatin1(selfLink);
}

void ProgramFolder::setOverride(const QString &path)
{
    overridePath() = path;
}

} // namespace runtime
