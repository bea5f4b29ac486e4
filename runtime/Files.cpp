// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Files.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace runtime {

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int maxLinkHops = 40;

bool hasWildcards(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// * and ? only: brackets and every other character stand for themselves,
// unlike in QDir's name filters.
QRegularExpression wildcardMatcher(const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

[[noreturn]] void failToWrite(const QString &path, const QString &reason)
{
    throw Failure(QCoreApplication::translate("Files", "Cannot write file %1: %2")
                      .arg(nativePath(path), reason));
}

// The file that writing through path reaches: the end of its chain of
// symbolic links, which need not exist yet.
QString linkTarget(const QString &path)
{
    QString target = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
    }
    failToWrite(path, QCoreApplication::translate("Files", "Too many levels of symbolic links"));
}

} // namespace

QByteArray readWholeFile(const QString &path)
{
    ByteFile file(path);
    return file.read(file.size());
}

QString lookup(const QString &path)
{
    const QFileInfo named(path);
    if (named.isFile())
        return named.filePath();
    const QString pattern = named.fileName();
    if (!hasWildcards(pattern))
        return QString();

    const QDir folder = named.dir();
    const QRegularExpression matcher = wildcardMatcher(pattern);
    QStringList matches;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &name : names) {
        if (matcher.match(name).hasMatch())
            matches << name;
    }
    if (matches.isEmpty())
        return QString();
    return folder.filePath(*std::min_element(matches.cbegin(), matches.cend()));
}

void replaceFileContents(const QString &path, const QByteArray &contents)
{
    const QString target = linkTarget(path);
    QSaveFile file(target);
    // An uncommitted QSaveFile removes its temporary file when it goes.
    if (!file.open(QIODevice::WriteOnly))
        failToWrite(target, file.errorString());
    // A short write reports no reason; the next one fails with it.
    for (qint64 done = 0; done < contents.size();) {
        const qint64 written = file.write(contents.constData() + done, contents.size() - done);
        if (written <= 0)
            failToWrite(target, file.errorString());
        done += written;
    }
    if (!file.commit())
        failToWrite(target, file.errorString());
}

bool sameFile(const QString &first, const QString &second)
{
#ifdef Q_OS_UNIX
    struct stat a;
    struct stat b;
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#else
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
#endif
}

} // namespace runtime
