// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteLock.h"

#include "Failure.h"
#include "Paths.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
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
    throw Failure(QCoreApplication::translate("Files", "Cannot write file %1: %2").arg(nativePath(path), reason));
}

} // namespace

WriteLock::WriteLock(const QString &path)
{
    const QString file = lockFile();
    QDir().mkpath(QFileInfo(file).path());
    const QByteArray name = fileNameBytes(file);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The lock needs no right to write: one that another user made (root
    // signing for the user) serves as well.
    if (m_fd < 0 && errno == EACCES)
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        fail(path, QCoreApplication::translate("WriteLock", "cannot open the lock file %1: %2")
                       .arg(nativePath(file), systemReason(errno)));
    }
    // Asked again and again rather than waited for in one call, so that the
    // wait has a bound without a timer or a signal.
    QElapsedTimer waited;
    waited.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(m_fd);
            fail(path, QCoreApplication::translate("WriteLock", "cannot lock the lock file %1: %2")
                           .arg(nativePath(file), systemReason(error)));
        }
        if (waited.elapsed() >= waitLimit()) {
            ::close(m_fd);
            fail(path,
                 QCoreApplication::translate("WriteLock", "another run of Tellomir has held the lock file %1 for %2 "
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
    return QFileInfo(SettingsStore::location()).path() + QStringLiteral("/signature.lock");
}

} // namespace runtime
