// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteFile.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

ByteFile::ByteFile(const QString &path)
    : m_path(path)
{
    // Looked up only for a message: most opens need none.
    const auto cannotOpen = [] { return Translations::translate("ByteFile", "Cannot open file %1 for reading"); };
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
                      + Translations::translate("ByteFile", ": it is not a regular file"));
    }
    // O_NONBLOCK stays set: it changes nothing for a regular file.
    m_fd = fd;
    m_stamp = FileStamp::of(info);
}

ByteFile::~ByteFile()
{
    ::close(m_fd);
}

void ByteFile::seek(qint64 offset)
{
    if (offset < 0)
        fail(Translations::translate("ByteFile", "Cannot seek in file %1"), EINVAL);
    m_offset = offset;
}

QByteArray ByteFile::read(qint64 maxBytes)
{
    // The descriptor is moved only when a seek asked for another offset
    // than where the last read ended: reads one after another cost no seek,
    // and the descriptor's offset shows how far they went. Room for what the
    // file held at its open, more only when it has grown.
    if (m_offset != m_descriptorOffset) {
        if (::lseek(m_fd, off_t(m_offset), SEEK_SET) < 0) {
            const int error = errno;
            fail(Translations::translate("ByteFile", "Cannot seek in file %1"), error);
        }
        m_descriptorOffset = m_offset;
    }
    QByteArray bytes;
    qint64 got = 0;
    while (got < maxBytes) {
        if (got == bytes.size()) {
            const qint64 room = std::max<qint64>(m_stamp.size - m_offset - got, std::min<qint64>(got, 1 << 20));
            bytes.resize(qsizetype(std::min(maxBytes, got + std::max<qint64>(room, 4096))));
        }
        const ssize_t part = ::read(m_fd, bytes.data() + got, size_t(bytes.size() - got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0) {
            const int error = errno;
            fail(Translations::translate("ByteFile", "Cannot read file %1"), error);
        }
        if (part == 0)
            break;
        got += part;
    }
    m_offset += got;
    m_descriptorOffset = m_offset;
    bytes.truncate(qsizetype(got));
    return bytes;
}

qint64 ByteFile::skipHoles(qint64 offset)
{
    qint64 data = offset;
    if (offset < m_stamp.size) {
        const off_t found = ::lseek(m_fd, off_t(offset), SEEK_DATA);
        m_descriptorOffset = found >= 0 ? qint64(found) : -1;
        if (found >= 0)
            data = qint64(found);
        else if (errno == ENXIO)
            data = m_stamp.size;
    }
    seek(data);
    return data;
}

QByteArray ByteFile::readExactly(qint64 offset, qint64 count)
{
    seek(offset);
    QByteArray bytes = read(count);
    if (bytes.size() != count)
        fail(Translations::translate("ByteFile", "Cannot read file %1: it ended early"), 0);
    return bytes;
}

void ByteFile::fail(const QString &what, int error) const
{
    QString message = what.arg(nativePath(m_path));
    if (error != 0)
        message += QStringLiteral(": ") + systemReason(error);
    throw Failure(message);
}

} // namespace runtime
