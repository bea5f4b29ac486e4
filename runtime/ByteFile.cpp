// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteFile.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"

#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

ByteFile::ByteFile(const QString &path)
    : m_path(path)
{
    // Looked up only for a message: most opens need none.
    const auto cannotOpen = [] { return QCoreApplication::translate("ByteFile", "Cannot open file %1 for reading"); };
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of
    // waiting for one.
    if (holdsNul(path))
        throw Failure(cannotOpen().arg(nativePath(path)) + QStringLiteral(": ") + nulInName());
    const int fd = ::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const QString reason = systemReason(errno);
        throw Failure(cannotOpen().arg(nativePath(path)) + QStringLiteral(": ") + reason);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw Failure(cannotOpen().arg(nativePath(path))
                      + QCoreApplication::translate("ByteFile", ": it is not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(cannotOpen());
    }
    m_size = qint64(info.st_size);
    m_identity = FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

void ByteFile::seek(qint64 offset)
{
    if (!m_file.seek(offset))
        fail(QCoreApplication::translate("ByteFile", "Cannot seek in file %1"));
}

QByteArray ByteFile::read(qint64 maxBytes)
{
    m_file.unsetError();
    QByteArray bytes = m_file.read(maxBytes);
    if (m_file.error() != QFileDevice::NoError)
        fail(QCoreApplication::translate("ByteFile", "Cannot read file %1"));
    return bytes;
}

qint64 ByteFile::skipHoles(qint64 offset)
{
    qint64 data = offset;
    if (offset < m_size) {
        const off_t found = ::lseek(m_file.handle(), off_t(offset), SEEK_DATA);
        if (found >= 0)
            data = qint64(found);
        else if (errno == ENXIO)
            data = m_size;
    }
    seek(data);
    return data;
}

QByteArray ByteFile::readExactly(qint64 offset, qint64 count)
{
    seek(offset);
    QByteArray bytes = read(count);
    if (bytes.size() != count)
        fail(QCoreApplication::translate("ByteFile", "Cannot read file %1: it ended early"), false);
    return bytes;
}

void ByteFile::fail(const QString &what, bool withReason) const
{
    QString message = what.arg(nativePath(m_path));
    if (withReason)
        message += QStringLiteral(": ") + m_file.errorString();
    throw Failure(message);
}

} // namespace runtime
