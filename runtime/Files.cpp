// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "ByteFile.h"
#include "Paths.h"
#include "FileIdentity.h"
#include "WriteTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// The base file goes across in pieces of this size, so that signing a
// large one holds no whole copy of it in memory.
constexpr qint64 copyChunk = 1024 * 1024;

bool writeAll(int fd, const char *data, qint64 size, qint64 offset = -1)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = offset < 0 ? ::write(fd, data + done, size_t(size - done))
                                     : ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Every name of a file with several hard links must see the new contents,
// and a folder that the program may not write takes no new file, though
// the file in it may be writable.
bool rewriteInPlace(const WriteTarget &target)
{
    if (!target.exists())
        return false;
    return target.linkCount() > 1 || (!mayWrite(target.folder()) && mayWrite(target.file()));
}

void rewriteFileInPlace(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    QByteArray contents = head ? head->readExactly(0, head->size()) : QByteArray();
    contents += tail;
    const int fd = ::open(target.file().constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        target.fail(systemReason(errno));
    const auto failClosing = [&](int error) {
        ::close(fd);
        target.fail(systemReason(error));
    };
    if (!contents.isEmpty()) {
        // Reserved first: where the disk or the size limit has no room, the
        // old contents are still all there. A file system that cannot
        // reserve space is written all the same.
        const int reserved = ::posix_fallocate(fd, 0, off_t(contents.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            failClosing(reserved);
    }
    if (!writeAll(fd, contents.constData(), contents.size(), 0))
        failClosing(errno);
    if (::ftruncate(fd, off_t(contents.size())) != 0 || ::fsync(fd) != 0)
        failClosing(errno);
    if (::close(fd) != 0)
        target.fail(systemReason(errno));
}

// A new file beside the target, made only if no file has its name. Made
// with the usual permissions, so a new live file gets what any new file of
// the user's gets.
int createTemporary(const WriteTarget &target, QByteArray *temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = target.folder() + '/' + '.' + target.name() + ".tellomir-"
                     + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temporary->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Returns false, having written nothing, when the new file cannot be given
// the old one's owner and group; the caller then rewrites in place.
bool replaceAtomically(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        target.fail(systemReason(errno));
    const auto failRemoving = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        target.fail(systemReason(error));
    };
    if (target.exists()) {
        struct stat made;
        if (::fstat(fd, &made) != 0)
            failRemoving(errno);
        if ((unsigned(made.st_uid) != target.owner() || unsigned(made.st_gid) != target.group())
            && ::fchown(fd, target.owner(), target.group()) != 0) {
            ::close(fd);
            ::unlink(temporary.constData());
            return false;
        }
        // After the owner, which clears the set-id bits.
        if (::fchmod(fd, mode_t(target.mode())) != 0)
            failRemoving(errno);
    }
    if (head) {
        head->seek(0);
        for (qint64 done = 0; done < head->size();) {
            QByteArray piece;
            try {
                piece = head->read(qMin(copyChunk, head->size() - done));
            } catch (...) {
                ::close(fd);
                ::unlink(temporary.constData());
                throw;
            }
            if (piece.isEmpty())
                failRemoving(EIO);
            if (!writeAll(fd, piece.constData(), piece.size()))
                failRemoving(errno);
            done += piece.size();
        }
    }
    if (!writeAll(fd, tail.constData(), tail.size()) || ::fsync(fd) != 0)
        failRemoving(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        target.fail(systemReason(error));
    }
    if (::rename(temporary.constData(), target.file().constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        target.fail(systemReason(error));
    }
    // The new name itself lasts once the folder is on disk too.
    const int folder = ::open(target.folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace

QByteArray readWholeFile(const QString &path)
{
    ByteFile file(path);
    return file.readExactly(0, file.size());
}

QString lookup(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || holdsNul(path) || ::stat(fileNameBytes(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QString();
    return path;
}

void writeFileContents(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    ignoreFileSizeSignal();
    if (rewriteInPlace(target) || !replaceAtomically(target, head, tail))
        rewriteFileInPlace(target, head, tail);
}

void replaceFileContents(const QString &path, const QByteArray &contents)
{
    writeFileContents(WriteTarget::resolve(path), nullptr, contents);
}

bool sameFile(const QString &first, const QString &second)
{
    const std::optional<FileIdentity> a = FileIdentity::of(first);
    return a && a == FileIdentity::of(second);
}

bool mayWrite(const QByteArray &path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace runtime
