// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptRecord.h"

#include "runtime/Paths.h"

#include <QList>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

constexpr qsizetype slotSize = 4096;
// More than two slots: a longer file is no record's.
constexpr qsizetype readBound = 2 * slotSize + 1;

quint64 checksum(quint64 sequence, QByteArrayView record)
{
    // FNV-1a: enough to tell a slot cut short or mixed from a whole one.
    quint64 hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](QByteArrayView bytes) {
        for (const char byte : bytes) {
            hash ^= quint8(byte);
            hash *= 0x100000001b3ULL;
        }
    };
    add(QByteArray::number(sequence) + ' ');
    add(record);
    return hash;
}

// Makes the folder and the folders above it that are missing, the last
// for the user alone.
void makeFolder(const QByteArray &folder)
{
    for (qsizetype slash = folder.indexOf('/', 1);; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? folder : folder.left(slash);
        if (::mkdir(part.constData(), slash < 0 ? 0700 : 0777) != 0 && errno != EEXIST)
            return;
        if (slash < 0)
            return;
    }
}

// Waits a second at most for the lock, asking again and again so that the
// wait has a bound without a timer or a signal.
bool lock(int fd, int kind)
{
    for (int tries = 0; tries < 1000; ++tries) {
        if (::flock(fd, kind | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const timespec pause{0, 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

QByteArray readAll(int fd)
{
    QByteArray bytes(readBound, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

KeptRecord::KeptRecord(const QString &path, const QByteArray &magic)
    : m_magic(magic)
{
    const QByteArray name = fileNameBytes(path);
    const QByteArray folder = name.left(qMax<qsizetype>(1, name.lastIndexOf('/')));
    // O_NONBLOCK: a FIFO at the name is never waited for.
    constexpr int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    m_fd = ::open(name.constData(), flags);
    if (m_fd < 0 && errno == ENOENT) {
        makeFolder(folder);
        m_fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0600);
        if (m_fd < 0 && errno == EEXIST)
            m_fd = ::open(name.constData(), flags); // another run made it meanwhile
    }
    if (m_fd < 0 && errno == EACCES) {
        // Not the user's to write, in the user's folder: another in its
        // place, as another run would see it, unless the folder forbids.
        const int denied = errno;
        QByteArray replacement = folder + "/." + name.mid(folder.size() + 1) + "-XXXXXX";
        const int made = ::mkostemp(replacement.data(), O_CLOEXEC);
        if (made >= 0 && ::fchmod(made, 0600) == 0 && ::rename(replacement.constData(), name.constData()) == 0) {
            m_fd = made;
        } else {
            if (made >= 0) {
                ::unlink(replacement.constData());
                ::close(made);
            }
            errno = denied;
        }
    }
    if (m_fd < 0) {
        m_error = errno;
        m_problem = m_error == EISDIR ? Problem::NotRegular : Problem::Unopened;
        return;
    }
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_problem = Problem::NotRegular;
        ::close(m_fd);
        m_fd = -1;
    }
}

KeptRecord::~KeptRecord()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<KeptRecord::Slot> KeptRecord::newest(const QByteArray &bytes, int *slot) const
{
    std::optional<Slot> found;
    for (int i = 0; i < 2; ++i) {
        const QByteArray whole = bytes.mid(i * slotSize, slotSize);
        const qsizetype end = whole.indexOf('\n');
        if (whole.size() < slotSize || end < 0)
            continue;
        // The magic, then the sequence number, the record's length and its
        // checksum.
        const QByteArray header = whole.left(end);
        if (!header.startsWith(m_magic + ' '))
            continue;
        const QList<QByteArray> fields = header.mid(m_magic.size() + 1).split(' ');
        bool sequenceRead = false;
        bool lengthRead = false;
        bool sumRead = false;
        if (fields.size() != 3)
            continue;
        const quint64 sequence = fields[0].toULongLong(&sequenceRead);
        const qsizetype length = fields[1].toInt(&lengthRead);
        const quint64 sum = fields[2].toULongLong(&sumRead, 16);
        if (!sequenceRead || !lengthRead || !sumRead || length < 0 || end + 1 + length > slotSize)
            continue;
        const QByteArray record = whole.mid(end + 1, length);
        if (checksum(sequence, record) != sum || (found && found->sequence >= sequence))
            continue;
        found = Slot{sequence, record};
        *slot = i;
    }
    return found;
}

std::optional<QByteArray> KeptRecord::read(QByteArray *raw)
{
    if (m_fd < 0)
        return std::nullopt;
    QByteArray bytes = readAll(m_fd);
    int slot = 0;
    std::optional<Slot> found = newest(bytes, &slot);
    // Both slots spoilt: the first write of the file, or another run's
    // write in the other slot, may be under way. Its lock tells.
    if (!found && !bytes.isEmpty() && lock(m_fd, LOCK_SH)) {
        bytes = readAll(m_fd);
        found = newest(bytes, &slot);
        ::flock(m_fd, LOCK_UN);
    }
    if (found)
        return found->record;
    if (raw)
        *raw = bytes;
    return std::nullopt;
}

bool KeptRecord::rewrite(const std::function<QByteArray(const std::optional<QByteArray> &, const QByteArray &)> &update)
{
    if (m_fd < 0 || !lock(m_fd, LOCK_EX))
        return false;
    const QByteArray bytes = readAll(m_fd);
    int slot = 0;
    const std::optional<Slot> current = newest(bytes, &slot);
    const QByteArray record =
        update(current ? std::optional<QByteArray>(current->record) : std::nullopt, current ? QByteArray() : bytes);
    bool done = record.size() <= room;
    if (done) {
        const quint64 sequence = current ? current->sequence + 1 : 1;
        const int target = current ? 1 - slot : 0;
        QByteArray written = m_magic + ' ' + QByteArray::number(sequence) + ' ' + QByteArray::number(record.size())
                             + ' ' + QByteArray::number(checksum(sequence, record), 16) + '\n' + record;
        written.append(slotSize - 1 - written.size(), ' ').append('\n');
        done = ::pwrite(m_fd, written.constData(), size_t(slotSize), off_t(target * slotSize)) == slotSize;
        // What is left of another form beyond the slots goes.
        const qsizetype kept = current ? 2 * slotSize : slotSize;
        if (done && bytes.size() > kept)
            done = ::ftruncate(m_fd, off_t(kept)) == 0;
    }
    ::flock(m_fd, LOCK_UN);
    return done;
}

} // namespace runtime
