// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/UserPaths.h"

#include <QDir>
#include <QMutex>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// The environment's folder counts only when it is an absolute path; an unset, empty or relative
// value falls through to the fallback under the home folder. With XDG_CACHE_HOME set to "/var/c/",
// cleanPath() drops the last slash and the result is "/var/c/Tellomir".
QString workedOut(const char *variable, const char *fallback)
{
    const QString given = fileNameText(qgetenv(variable));
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return QDir::cleanPath(given) + QLatin1String("/Tellomir");
    return expandHome(QLatin1String("~/") + QLatin1String(fallback)) + QLatin1String("/Tellomir");
}

// The folder, worked out once for each value of the environment that names
// it: a pick from a folder of thousands of files asks for it once a file.
class BaseFolder
{
public:
    BaseFolder(const char *variable, const char *fallback)
        : m_variable(variable)
        , m_fallback(fallback)
    {
    }

    // Compares the variable and HOME with the values the kept folder was worked out from, and
    // works it out again when either differs. HOME counts because the fallback is built on it. The
    // lock covers the comparison and the update, as one object serves every caller in the process.
    QString get()
    {
        const QMutexLocker locker(&m_mutex);
        const char *given = std::getenv(m_variable);
        const char *home = std::getenv("HOME");
        if (m_folder.isEmpty() || !same(m_given, given) || !same(m_home, home)) {
            m_given = given ? QByteArray(given) : QByteArray();
            m_home = home ? QByteArray(home) : QByteArray();
            m_folder = workedOut(m_variable, m_fallback);
        }
        return m_folder;
    }

private:
    // A null QByteArray stands for an unset variable, an empty one for a variable set to nothing.
    // strcmp() alone would take the two for equal, as constData() of a null array is also an empty
    // string.
    static bool same(const QByteArray &kept, const char *now)
    {
        return now ? std::strcmp(kept.constData(), now) == 0 && !kept.isNull() : kept.isNull();
    }

    const char *m_variable;
    const char *m_fallback;
    QMutex m_mutex;
    QByteArray m_given;
    QByteArray m_home;
    QString m_folder;
};

// Makes a folder and those above it that are missing, by the bytes of
// their names.
void makeFolders(const QByteArray &folder)
{
    struct stat status = {};
    if (folder.isEmpty() || ::stat(folder.constData(), &status) == 0)
        return;
    // Parents come first: for "/a/b/c" with only "/a" there, the calls go down to "/a", which
    // returns at once, and then "/a/b" and "/a/b/c" are made on the way back.
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0)
        makeFolders(folder.left(slash));
    ::mkdir(folder.constData(), 0700);
}

// Makes the folder of a kept file when it is missing, for the user alone,
// as the base directory rules ask.
void makeFolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return;
    const QByteArray folder = path.left(slash);
    struct stat status = {};
    // The mode is set only on a folder that was missing, so one that the user already has keeps
    // its own. The chmod() gives the full 0700 even where the umask took bits from mkdir().
    if (::stat(folder.constData(), &status) != 0) {
        makeFolders(folder);
        ::chmod(folder.constData(), 0700);
    }
}

// Widened before the multiplication, so that the product is reckoned in 64 bits: 2 s and 5 ns give
// 2000000005.
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec);
}

} // namespace

QString cacheFolder()
{
    static BaseFolder folder("XDG_CACHE_HOME", ".cache");
    return folder.get();
}

QString stateFolder()
{
    static BaseFolder folder("XDG_STATE_HOME", ".local/state");
    return folder.get();
}

std::optional<FileStamp> stampOf(const ByteFile &file)
{
    struct stat status = {};
    if (::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return FileStamp::of(status);
}

KeptFileWriter::KeptFileWriter(const QString &path)
    : m_path(fileNameBytes(path))
{
    makeFolderOf(m_path);
    // In the kept file's own folder, so that rename() stays within one file system. mkostemp()
    // writes the name it chose over the X's in m_temporary, which commit() and the destructor then
    // use.
    m_temporary = m_path + leftoverMark.toByteArray() + "XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    // Locked while it is written: a sweep of leftovers passes it over.
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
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

// Goes on after a short write from where it stopped. A failure sticks: m_open turns false, later
// writes do nothing, and commit() refuses, so a file with a gap never takes the old one's place.
bool KeptFileWriter::write(QByteArrayView bytes)
{
    for (qsizetype done = 0; m_open && done < bytes.size();) {
        const ssize_t written = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too; otherwise the loop would never end.
        m_open = written > 0;
        done += written > 0 ? written : 0;
    }
    return m_open;
}

// pwrite() leaves the file position alone, so a write() after this still goes on where the last
// write() ended. A short count is a failure here, not a reason to try again.
bool KeptFileWriter::writeAt(qint64 offset, QByteArrayView bytes)
{
    m_open = m_open && ::pwrite(m_fd, bytes.data(), size_t(bytes.size()), off_t(offset)) == bytes.size();
    return m_open;
}

bool KeptFileWriter::commit()
{
    if (!m_open)
        return false;
    // Closed before the rename, so that an error that close() reports still leaves the old file in
    // place.
    const bool done = ::close(m_fd) == 0 && ::rename(m_temporary.constData(), m_path.constData()) == 0;
    // The descriptor is given up whether or not close() succeeded; the destructor must not close a
    // number that may by now belong to another file.
    m_fd = -1;
    if (!done)
        ::unlink(m_temporary.constData());
    m_open = false;
    return done;
}

namespace {

// fd, once the lock on it is taken, within a second; else -1, fd closed.
int heldWithinASecond(int fd)
{
    // 100 tries with 10 ms between them make the second.
    for (int tries = 0; tries < 100; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        ::usleep(10000);
    }
    ::close(fd);
    return -1;
}

} // namespace

KeptFileLock::KeptFileLock(const QString &path)
{
    makeFolderOf(fileNameBytes(path));
    // O_NONBLOCK and the check: a FIFO, a folder or a device at its name is
    // no lock, and is never waited for.
    m_fd = ::open(fileNameBytes(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0)
        return;
    struct stat info;
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_fd = heldWithinASecond(m_fd);
}

KeptFileLock::~KeptFileLock()
{
    // Closing drops the lock. The lock file itself stays, so that the next process locks the same
    // file.
    if (m_fd >= 0)
        ::close(m_fd);
}

// Does not make the folder: when it is missing, or is a symbolic link, the lock is simply not
// held.
KeptFolderLock::KeptFolderLock(const QString &folder)
{
    m_fd = ::open(fileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return;
    m_fd = heldWithinASecond(m_fd);
}

KeptFolderLock::~KeptFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> readKeptFile(const QString &path, qint64 maxBytes, bool *missing)
{
    *missing = false;
    struct stat status = {};
    // lstat() looks at the link itself, so a link that leads nowhere is not reported as missing.
    // Other errors, such as a folder that may not be searched, leave missing false as well.
    if (::lstat(fileNameBytes(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        *missing = true;
        return std::nullopt;
    }
    try {
        ByteFile file(path);
        // Checked before the read, so that an oversized file is never brought into memory.
        if (file.size() > maxBytes)
            return std::nullopt;
        return file.readExactly(0, file.size());
    } catch (const Failure &) {
        return std::nullopt;
    }
}

void removeKeptFile(const QString &path)
{
    ::unlink(fileNameBytes(path).constData());
}

std::optional<FileStamp> stampOfPath(const QString &path)
{
    struct stat status = {};
    if (::stat(fileNameBytes(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp::of(status);
}

QList<KeptEntry> keptEntries(const QString &folder, QByteArrayView suffix)
{
    QList<KeptEntry> entries;
    const QByteArray name = fileNameBytes(folder);
    DIR *listing = ::opendir(name.constData());
    if (!listing)
        return entries;
    // Belongs to listing and ends with closedir(), so it is not closed by itself.
    const int folderFd = ::dirfd(listing);
    while (const dirent *found = ::readdir(listing)) {
        const QByteArrayView entryName(found->d_name);
        if (!entryName.endsWith(suffix))
            continue;
        struct stat status = {};
        // A symbolic link is left out even when it leads to a regular file.
        if (::fstatat(folderFd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        entries << KeptEntry{folder + QLatin1Char('/') + fileNameText(entryName.toByteArray()), qint64(status.st_size),
                             nanoseconds(status.st_mtim)};
    }
    ::closedir(listing);
    return entries;
}

void sweepLeftovers(const QString &folder)
{
    const QByteArray name = fileNameBytes(folder);
    DIR *listing = ::opendir(name.constData());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    while (const dirent *found = ::readdir(listing)) {
        if (!QByteArrayView(found->d_name).contains(leftoverMark))
            continue;
        // Never waits: a FIFO or a device is opened without blocking, and
        // only a regular file that no writer holds is a leftover.
        const int fd = ::openat(folderFd, found->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status = {};
        // The lock is tried last and without waiting: failing to get it means that a writer still
        // holds the file. It is kept until after the unlink.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, found->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

std::optional<KeptHead> readKeptHead(const QString &path, qint64 count)
{
    const int fd = ::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<KeptHead> head;
    struct stat status = {};
    // A file of exactly count bytes is long enough. Size, time and bytes all come from the one
    // open descriptor, so they belong to the same file even if another takes its name meanwhile.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= count) {
        QByteArray bytes(count, Qt::Uninitialized);
        if (::pread(fd, bytes.data(), size_t(count), 0) == count)
            head = KeptHead{bytes, qint64(status.st_size), nanoseconds(status.st_mtim)};
    }
    ::close(fd);
    return head;
}

void markKeptFileUsed(const QString &path)
{
    // The access time is left as it is; the modification time becomes now, which is what
    // keptEntries() and readKeptHead() give as lastUse.
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, fileNameBytes(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace runtime
