// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include "runtime/ByteFile.h"
#include "runtime/FileIdentity.h"
#include "runtime/Paths.h"
#include "runtime/WriteLock.h"
#include "runtime/WriteTarget.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include <pthread.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// Copies the head file, from its start, to fd's current offset, in pieces,
// so that no whole copy of it is held in memory. A base file that ends
// before its size, as one cut short while it is read, is blamed for it.
void copyHead(const WriteTarget &target, ByteFile &head, int fd)
{
    const qint64 size = head.size();
    for (qint64 done = 0; done < size;) {
        const QByteArray piece = head.readExactly(done, qMin(copyChunk, size - done));
        if (!writeAll(fd, piece.constData(), piece.size()))
            target.fail(systemReason(errno));
        done += piece.size();
    }
}

// The folder for a stage that the live file's own folder cannot take.
QByteArray temporaryFolder()
{
    const QByteArray variable = qgetenv("TMPDIR");
    return variable.startsWith('/') ? variable : QByteArray("/tmp");
}

// An unnamed file for the new contents, in the target's folder where that
// may be written (the same disk), else in the temporary folder. It has no
// name, so that no end of the program, SIGKILL included, leaves it behind;
// where the file system cannot make one, a named file is removed at once.
int openStage(const WriteTarget &target)
{
    int firstError = 0;
    for (const QByteArray &folder : {target.folder(), temporaryFolder()}) {
        int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            QByteArray name = folder + "/.tellomir-stage-XXXXXX";
            sigset_t all, earlier;
            sigfillset(&all);
            ::pthread_sigmask(SIG_BLOCK, &all, &earlier);
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            const int error = errno;
            if (fd >= 0)
                ::unlink(name.constData());
            ::pthread_sigmask(SIG_SETMASK, &earlier, nullptr);
            errno = error;
        }
        if (fd >= 0)
            return fd;
        if (firstError == 0)
            firstError = errno;
    }
    target.fail(systemReason(firstError));
}

// The signals whose default is to end the program and that a handler may
// catch. While the final copy runs they are held: one that arrives waits
// until the copy is done, then does what it would have done. SIGKILL cannot
// be held, and faults of the program itself (SIGSEGV and the like) are not
// deferred.
std::vector<int> heldSignals()
{
    std::vector<int> signals{SIGHUP,  SIGINT, SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,   SIGUSR1,
                             SIGUSR2, SIGIO,  SIGPROF, SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

volatile std::sig_atomic_t heldArrivals[_NSIG];

extern "C" void noteHeldSignal(int signal)
{
    heldArrivals[signal] = 1;
}

// Holds the signals above for the whole process while it lives: the
// handler notes a signal that any thread receives, and this thread blocks
// them besides. On its end the earlier actions come back, and each signal
// that came meanwhile is raised again.
class HeldSignals
{
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : m_signals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_earlierMask);
        for (const int signal : m_signals) {
            struct sigaction earlier = {};
            ::sigaction(signal, nullptr, &earlier);
            // An ignored signal stays ignored.
            if (earlier.sa_handler == SIG_IGN)
                continue;
            heldArrivals[signal] = 0;
            struct sigaction note = {};
            note.sa_handler = noteHeldSignal;
            note.sa_mask = held;
            note.sa_flags = SA_RESTART;
            ::sigaction(signal, &note, nullptr);
            m_earlier.emplace_back(signal, earlier);
        }
    }
    ~HeldSignals()
    {
        for (const auto &[signal, earlier] : m_earlier)
            ::sigaction(signal, &earlier, nullptr);
        // Blocked here, a signal still pending for this thread is delivered
        // by the earlier action once the mask is lifted.
        ::pthread_sigmask(SIG_SETMASK, &m_earlierMask, nullptr);
        for (const auto &[signal, earlier] : m_earlier) {
            if (heldArrivals[signal])
                ::raise(signal);
        }
    }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    const std::vector<int> m_signals = heldSignals();
    std::vector<std::pair<int, struct sigaction>> m_earlier;
    sigset_t m_earlierMask;
};

// For a file that must keep its inode: every byte of the new contents is
// had first, in a stage, so that a base file that fails or is cut short, a
// full disk or a signal leaves the old contents whole. Only then is the
// file rewritten from the stage, its final size reserved first and the
// signals held; what can still mix it is what cannot be held: SIGKILL, a
// crash of the system or a power cut during that copy.
void rewriteFileInPlace(const WriteTarget &target, ByteFile *head, const QByteArray &tail)
{
    Descriptor file(::open(target.file().constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0)
        target.fail(systemReason(errno));
    const qint64 size = (head ? head->size() : 0) + tail.size();

    const Descriptor stage(openStage(target));
    if (head)
        copyHead(target, *head, stage.get());
    if (!writeAll(stage.get(), tail.constData(), tail.size()))
        target.fail(systemReason(errno));
    struct stat staged;
    if (::fstat(stage.get(), &staged) != 0)
        target.fail(systemReason(errno));
    if (qint64(staged.st_size) != size)
        target.fail(systemReason(EIO));

    struct stat old;
    if (::fstat(file.get(), &old) != 0)
        target.fail(systemReason(errno));
    // Before the reservation, which already changes the file's size.
    const HeldSignals held;
    if (size > 0) {
        // Reserved first: where the disk or the size limit has no room, the
        // old contents are still all there, at their old size. A file
        // system that cannot reserve space is written all the same.
        const int reserved = ::posix_fallocate(file.get(), 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // The reason that matters is the first, whatever this gives.
            [[maybe_unused]] const int restored = ::ftruncate(file.get(), old.st_size);
            target.fail(systemReason(reserved));
        }
    }
    std::vector<char> buffer(size_t(qMin<qint64>(copyChunk, qMax<qint64>(size, 1))));
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pread(stage.get(), buffer.data(), buffer.size(), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            target.fail(systemReason(n == 0 ? EIO : errno));
        if (!writeAll(file.get(), buffer.data(), n, done))
            target.fail(systemReason(errno));
        done += n;
    }
    if (::ftruncate(file.get(), off_t(size)) != 0 || ::fsync(file.get()) != 0)
        target.fail(systemReason(errno));
    if (!file.close())
        target.fail(systemReason(errno));
}

// The signals that end a program at a user's or a session's request. A
// temporary file of hundreds of megabytes must not outlive them; the live
// file itself stays whole, since it is replaced only by the rename.
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The name of a temporary file beside the target, but for its random last
// part of at most seven letters and digits: hidden, and within the
// system's limit on a name's length however long the target's own name is.
constexpr qsizetype randomPartLength = 7;

QByteArray temporaryPrefix(const WriteTarget &target)
{
    static const QByteArray mark(".tellomir-");
    long longest = ::pathconf(target.folder().constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const qsizetype room = qsizetype(longest) - 1 - mark.size() - randomPartLength;
    return '.' + target.name().left(qMax<qsizetype>(room, 0)) + mark;
}

// Removes what killed runs left beside the target: its own temporary files
// alone, by their exact form, never a file of another name or another
// kind. Only a writer that holds the lock may, since no other run can then
// be writing one.
void removeStaleTemporaries(const WriteTarget &target)
{
    const QByteArray prefix = temporaryPrefix(target);
    DIR *listing = ::opendir(target.folder().constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        const QByteArray random = name.mid(prefix.size());
        if (random.isEmpty() || random.size() > randomPartLength
            || !std::all_of(random.begin(), random.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
            continue;
        struct stat info;
        if (::fstatat(::dirfd(listing), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(listing), name.constData(), 0);
    }
    ::closedir(listing);
}

// What the signal handler needs, set before it is installed: it may only
// make async-signal-safe calls, so the name waits in a fixed buffer.
char pendingRemoval[PATH_MAX];
struct sigaction earlierActions[std::size(endingSignals)];
bool installed[std::size(endingSignals)];

extern "C" void removeTemporaryAndEnd(int signal)
{
    ::unlink(pendingRemoval);
    // Then the signal takes the action it had when the handler was put in
    // place: for these signals, usually to end the program.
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
    static QByteArray temporaryName(const WriteTarget &target)
    {
        return target.folder() + '/' + temporaryPrefix(target)
               + QByteArray::number(QRandomGenerator::global()->generate(), 36);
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

// The names of the extended attributes of a file, by path or by fd. A
// file system without them has none.
std::vector<QByteArray> attributeNames(const QByteArray &path, int fd)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return {};
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t n = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(size))
                                  : ::llistxattr(path.constData(), list.data(), size_t(size));
        if (n < 0 && errno == ERANGE)
            continue; // grown meanwhile
        if (n <= 0)
            return {};
        std::vector<QByteArray> names;
        for (const QByteArray &name : list.left(n).split('\0')) {
            if (!name.isEmpty())
                names.push_back(name);
        }
        return names;
    }
}

// Gives the new file the old one's extended attributes, as cp -a does: its
// access list (system.posix_acl_access) among them, whose mask the old
// mode's group bits only show, so that the new file grants no one more or
// less. Attributes that the new file got from its folder (a default access
// list) and the old one lacks are taken off. Returns false where one cannot
// be kept, as a user may not set another's security attributes.
bool copyAttributes(const WriteTarget &target, int fd)
{
    const std::vector<QByteArray> old = attributeNames(target.file(), -1);
    for (const QByteArray &name : attributeNames(QByteArray(), fd)) {
        // The system's own labels are the system's to give.
        if (std::find(old.begin(), old.end(), name) == old.end() && !name.startsWith("security.")
            && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    }
    for (const QByteArray &name : old) {
        QByteArray value;
        ssize_t n = -1;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const ssize_t size = ::lgetxattr(target.file().constData(), name.constData(), nullptr, 0);
            if (size < 0)
                break;
            value.resize(size);
            n = ::lgetxattr(target.file().constData(), name.constData(), value.data(), size_t(size));
            if (n >= 0 || errno != ERANGE)
                break;
        }
        if (n < 0) {
            // Gone since it was listed: nothing to keep.
            if (errno == ENODATA)
                continue;
            return false;
        }
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(n), 0) != 0)
            return false;
    }
    return true;
}

// Returns false, having written nothing, when the new file cannot be given
// the old one's owner and group, or its extended attributes; the caller then
// rewrites in place.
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
        // After the mode, which would otherwise set the access list's mask.
        if (!copyAttributes(target, temporary.fd()))
            return false;
    }
    if (head)
        copyHead(target, *head, temporary.fd());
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
    removeStaleTemporaries(target);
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
