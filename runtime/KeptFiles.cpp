// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

QString baseFolder(const char *variable, const char *fallback)
{
    const QString given = fileNameText(qgetenv(variable));
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return QDir::cleanPath(given) + QLatin1String("/Tellomir");
    return expandHome(QLatin1String("~/") + QLatin1String(fallback)) + QLatin1String("/Tellomir");
}

// Makes the folder of a kept file when it is missing, for the user alone,
// as the base directory rules ask.
void makeFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

QString cacheFolder()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

QString stateFolder()
{
    return baseFolder("XDG_STATE_HOME", ".local/state");
}

std::optional<FileStamp> stampOf(const ByteFile &file)
{
    struct stat status = {};
    if (::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return FileStamp{quint64(status.st_dev),        quint64(status.st_ino),         qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                     qint64(status.st_ctim.tv_nsec)};
}

KeptFileWriter::KeptFileWriter(const QString &path)
    : m_path(QFile::encodeName(path))
{
    makeFolderOf(path);
    m_temporary = m_path + ".new-XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    m_open = m_fd >= 0;
}

KeptFileWriter::~KeptFileWriter()
{
    // Not committed: the temporary file goes, whole or not.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.constData());
    }
}

bool KeptFileWriter::write(QByteArrayView bytes)
{
    for (qsizetype done = 0; m_open && done < bytes.size();) {
        const ssize_t written = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        m_open = written > 0;
        done += written > 0 ? written : 0;
    }
    return m_open;
}

bool KeptFileWriter::writeAt(qint64 offset, QByteArrayView bytes)
{
    m_open = m_open && ::pwrite(m_fd, bytes.data(), size_t(bytes.size()), off_t(offset)) == bytes.size();
    return m_open;
}

bool KeptFileWriter::commit()
{
    if (!m_open)
        return false;
    const bool done = ::close(m_fd) == 0 && ::rename(m_temporary.constData(), m_path.constData()) == 0;
    m_fd = -1;
    if (!done)
        ::unlink(m_temporary.constData());
    m_open = false;
    return done;
}

KeptFileLock::KeptFileLock(const QString &path)
{
    makeFolderOf(path);
    // O_NONBLOCK and the check: a FIFO, a folder or a device at its name is
    // no lock, and is never waited for.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0)
        return;
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    for (int tries = 0; tries < 100; ++tries) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        ::usleep(10000);
    }
    ::close(m_fd);
    m_fd = -1;
}

KeptFileLock::~KeptFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> readKeptFile(const QString &path, qint64 maxBytes, bool *missing)
{
    *missing = false;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        *missing = true;
        return std::nullopt;
    }
    try {
        ByteFile file(path);
        if (file.size() > maxBytes)
            return std::nullopt;
        return file.readExactly(0, file.size());
    } catch (const Failure &) {
        return std::nullopt;
    }
}

void removeKeptFile(const QString &path)
{
    QFile::remove(path);
}

} // namespace runtime
