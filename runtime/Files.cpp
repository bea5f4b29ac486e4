// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "ByteFile.h"
#include "Paths.h"
#include "FileIdentity.h"
#include "WriteLock.h"
#include "WriteTarget.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <utility>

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

// A descriptor closed on every way out of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    // Closes it now, as a write must, to hear of a late failure.
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Copies the head file, from its start, to fd at offset 0 onwards, in pieces,
// so that no whole copy of it is held in memory. Returns the bytes copied.
qint64 copyHead(const WriteTarget &target, ByteFile &head, int fd, bool atOffsets)
{
    head.seek(0);
    qint64 done = 0;
    while (done < head.size()) {
        const QByteArray piece = head.read(qMin(copyChunk, head.size() - done));
        if (piece.isEmpty())
            target.fail(systemReason(EIO));
        if (!writeAll(fd, piece.constData(), piece.size(), atOffsets ? done : -1))
            target.fail(systemReason(errno));
        done += piece.size();
    }
    return done;
}

void rewriteFileInPlace(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    Descriptor file(::open(target.file().constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0)
        target.fail(systemReason(errno));
    const qint64 size = (head ? head->size() : 0) + tail.size();
    if (size > 0) {
        // Reserved first: where the disk or the size limit has no room, the
        // old contents are still all there. A file system that cannot
        // reserve space is written all the same.
        const int reserved = ::posix_fallocate(file.get(), 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            target.fail(systemReason(reserved));
    }
    const qint64 headSize = head ? copyHead(target, *head, file.get(), true) : 0;
    if (!writeAll(file.get(), tail.constData(), tail.size(), headSize))
        target.fail(systemReason(errno));
    if (::ftruncate(file.get(), off_t(size)) != 0 || ::fsync(file.get()) != 0)
        target.fail(systemReason(errno));
    if (!file.close())
        target.fail(systemReason(errno));
}

// The signals that end a program at a user's or a session's request. A
// temporary file of hundreds of megabytes must not outlive them; the live
// file itself stays whole, since it is replaced only by the rename.
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the signal handler needs, set before it is installed: it may only
// make async-signal-safe calls, so the name waits in a fixed buffer.
char pendingRemoval[PATH_MAX];
struct sigaction earlierActions[std::size(endingSignals)];
bool installed[std::size(endingSignals)];

extern "C" void removeTemporaryAndEnd(int signal)
{
    ::unlink(pendingRemoval);
    // Then the signal does what it did before: usually end the program.
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        if (endingSignals[i] == signal)
            ::sigaction(signal, &earlierActions[i], nullptr);
    }
    ::raise(signal);
}

// The new contents of a file, written beside it under a temporary name and
// renamed over it by commit(). Leaving its scope any other way, by a
// failure or an exception, or being ended by one of the signals above,
// removes the temporary file.
//
// QSaveFile does not serve here: its new file is the process's, with the
// default mode, where the live file must keep its owner, group and mode;
// it cannot tell that the owner cannot be kept, which sends the write in
// place instead; and it has no answer for hard links, which it breaks.
class TemporaryFile
{
public:
    explicit TemporaryFile(const WriteTarget &target)
        : m_target(target)
    {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_name = temporaryName(target);
            if (m_name.size() >= qsizetype(sizeof pendingRemoval)) {
                errno = ENAMETOOLONG;
                break;
            }
            // The signals wait while the file is made and the handler set,
            // so that none can leave it behind, and the handler never
            // removes a file of that name that another program made.
            sigset_t ending, earlier;
            sigemptyset(&ending);
            for (const int signal : endingSignals)
                sigaddset(&ending, signal);
            ::sigprocmask(SIG_BLOCK, &ending, &earlier);
            m_fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const int error = errno;
            if (m_fd >= 0)
                arm();
            ::sigprocmask(SIG_SETMASK, &earlier, nullptr);
            errno = error;
            if (m_fd < 0 && error != EEXIST)
                break;
        }
        if (m_fd < 0)
            target.fail(systemReason(errno));
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed && m_fd >= 0)
            ::unlink(m_name.constData());
        if (m_fd >= 0)
            disarm();
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }

    // Makes the new contents last, then gives them the target's name.
    void commit()
    {
        if (::fsync(m_fd) != 0)
            m_target.fail(systemReason(errno));
        const int fd = std::exchange(m_fd, -1);
        const bool closed = ::close(fd) == 0;
        const int error = errno;
        if (!closed || ::rename(m_name.constData(), m_target.file().constData()) != 0) {
            const int failure = closed ? errno : error;
            ::unlink(m_name.constData());
            disarm();
            m_target.fail(systemReason(failure));
        }
        m_committed = true;
        disarm();
    }

private:
    // Hidden, beside the target, and within the system's limit on a name's
    // length however long the target's own name is.
    static QByteArray temporaryName(const WriteTarget &target)
    {
        const QByteArray suffix = ".tellomir-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        long longest = ::pathconf(target.folder().constData(), _PC_NAME_MAX);
        if (longest <= 0)
            longest = NAME_MAX;
        const qsizetype room = qsizetype(longest) - 1 - suffix.size();
        return target.folder() + '/' + '.' + target.name().left(qMax<qsizetype>(room, 0)) + suffix;
    }

    void arm()
    {
        std::memcpy(pendingRemoval, m_name.constData(), size_t(m_name.size()) + 1);
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            struct sigaction action = {};
            action.sa_handler = removeTemporaryAndEnd;
            sigemptyset(&action.sa_mask);
            for (const int other : endingSignals)
                sigaddset(&action.sa_mask, other);
            ::sigaction(endingSignals[i], nullptr, &earlierActions[i]);
            // A signal that the program was told to ignore (nohup) stays
            // ignored.
            installed[i] = earlierActions[i].sa_handler != SIG_IGN;
            if (installed[i])
                ::sigaction(endingSignals[i], &action, nullptr);
        }
    }

    void disarm()
    {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
            if (installed[i])
                ::sigaction(endingSignals[i], &earlierActions[i], nullptr);
            installed[i] = false;
        }
    }

    const WriteTarget &m_target;
    QByteArray m_name;
    int m_fd = -1;
    bool m_committed = false;
};

// Returns false, having written nothing, when the new file cannot be given
// the old one's owner and group; the caller then rewrites in place.
bool replaceAtomically(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    TemporaryFile temporary(target);
    if (target.exists()) {
        struct stat made;
        if (::fstat(temporary.fd(), &made) != 0)
            target.fail(systemReason(errno));
        if ((unsigned(made.st_uid) != target.owner() || unsigned(made.st_gid) != target.group())
            && ::fchown(temporary.fd(), target.owner(), target.group()) != 0)
            return false;
        // After the owner, which clears the set-id bits.
        if (::fchmod(temporary.fd(), mode_t(target.mode())) != 0)
            target.fail(systemReason(errno));
    }
    if (head)
        copyHead(target, *head, temporary.fd(), false);
    if (!writeAll(temporary.fd(), tail.constData(), tail.size()))
        target.fail(systemReason(errno));
    temporary.commit();
    // The new name itself lasts once the folder is on disk too.
    const Descriptor folder(::open(target.folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return true;
}

} // namespace

QString lookup(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || holdsNul(path) || ::stat(fileNameBytes(path).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return QString();
    return path;
}

void writeFileContents(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    const WriteLock lock(target.path());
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
