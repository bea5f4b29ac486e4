// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteLock.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/SettingsLocation.h"
#include "runtime/Translations.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

int &waitLimit()
{
    static int milliseconds = 10000;
    return milliseconds;
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw Failure(Translations::translate("Files", "Cannot write file %1: %2").arg(nativePath(path), reason));
}

} // namespace

namespace {

// Makes the folder and the folders above it that are missing, as mkdir -p
// does, but says why one cannot be made.
void makeFolder(const QString &path, const QString &folder)
{
    const QByteArray bytes = fileNameBytes(folder);
    struct stat info;
    if (::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    for (qsizetype slash = bytes.indexOf('/', 1);; slash = bytes.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? bytes : bytes.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            fail(path, Translations::translate("WriteLock", "cannot make the folder %1 for the lock file: %2")
                           .arg(nativePath(fileNameText(part)), systemReason(errno)));
        }
        if (slash < 0)
            return;
    }
}

// A lock file that every user may open for reading, which is all that a
// lock needs: one that root made, signing with the user's HOME, then serves
// the user as well.
void makeReadable(int fd)
{
    [[maybe_unused]] const int changed = ::fchmod(fd, 0644);
}

// What a file that is no regular file is, as a message names it.
QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return Translations::translate("WriteLock", "a FIFO");
    if (S_ISDIR(mode))
        return Translations::translate("WriteLock", "a folder");
    if (S_ISSOCK(mode))
        return Translations::translate("WriteLock", "a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Translations::translate("WriteLock", "a device");
    return Translations::translate("WriteLock", "something else");
}

// The lock file opened, if it is a regular file: anything else, a FIFO
// above all, is refused, never waited for.
int openedRegular(const QString &path, const QString &file, int fd)
{
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISREG(info.st_mode))
        return fd;
    const QString kind = known ? kindOf(info.st_mode) : systemReason(errno);
    ::close(fd);
    fail(path, Translations::translate("WriteLock", "the lock file %1 is %2, not a regular file; remove it")
                   .arg(nativePath(file), kind));
}

// Opens the lock file, making it when it is missing. One that the user
// cannot even read, such as one that root made with a mode of its own, is
// replaced by a readable one: the user's folder is the user's to write.
// O_NONBLOCK: a FIFO at its name is opened at once, and refused.
int openLockFile(const QString &path, const QString &file)
{
    const QByteArray name = fileNameBytes(file);
    const QString folder = QFileInfo(file).path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0)
            return openedRegular(path, file, fd);
        if (errno == ENOENT) {
            const int made = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (made >= 0) {
                makeReadable(made);
                return made;
            }
            if (errno == EEXIST)
                continue; // another run made it meanwhile
            fail(path, Translations::translate("WriteLock", "cannot make the lock file %1 in the folder %2: %3")
                           .arg(nativePath(file), nativePath(folder), systemReason(errno)));
        }
        if (errno != EACCES)
            break;
        QByteArray replacement = fileNameBytes(folder) + "/.signature.lock-XXXXXX";
        const int made = ::mkostemp(replacement.data(), O_CLOEXEC);
        if (made < 0)
            break;
        makeReadable(made);
        if (::rename(replacement.constData(), name.constData()) == 0)
            return made;
        const int error = errno;
        ::unlink(replacement.constData());
        ::close(made);
        errno = error;
        break;
    }
    fail(path, Translations::translate("WriteLock", "cannot open the lock file %1: %2")
                   .arg(nativePath(file), systemReason(errno)));
}

} // namespace

WriteLock::WriteLock(const QString &path)
{
    const QString file = lockFile();
    makeFolder(path, QFileInfo(file).path());
    m_fd = openLockFile(path, file);
    // Asked again and again rather than waited for in one call, so that the
    // wait has a bound without a timer or a signal.
    QElapsedTimer waited;
    waited.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(m_fd);
            fail(path, Translations::translate("WriteLock", "cannot lock the lock file %1: %2")
                           .arg(nativePath(file), systemReason(error)));
        }
        if (waited.elapsed() >= waitLimit()) {
            ::close(m_fd);
            fail(path, Translations::translate("WriteLock", "another run of Tellomir has held the lock file %1 for %2 "
                                                            "seconds; try again once it has finished")
                           .arg(nativePath(file))
                           .arg(double(waitLimit()) / 1000));
        }
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

WriteLock::~WriteLock()
{
    ::close(m_fd);
}

void WriteLock::setWaitLimit(int milliseconds)
{
    waitLimit() = milliseconds;
}

QString WriteLock::lockFile()
{
    return QFileInfo(settingsFile()).path() + QStringLiteral("/signature.lock");
}

} // namespace runtime
