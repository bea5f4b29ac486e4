// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteTarget.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int maxLinkHops = 40;

// Given no buffer, realpath() allocates the result, which must be freed here. An empty result is
// the sign of failure, and only then is error set.
QByteArray canonical(const QByteArray &path, int *error)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real) {
        *error = errno;
        return QByteArray();
    }
    QByteArray result(real);
    std::free(real);
    return result;
}

// The root folder already ends in a slash: "/" and "a" must give "/a", not "//a", because
// reaches() compares these paths as bytes.
QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray readLink(const QByteArray &path, int *error)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0) {
            *error = errno;
            return QByteArray();
        }
        // readlink() neither ends the text with a NUL nor says that it cut it. A result that fills
        // the buffer may therefore be incomplete, and is read again into one twice the size.
        if (n < target.size()) {
            target.truncate(n);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Whether a file under folder, at any depth, is the file identity names:
// a hard link elsewhere to a file in the folder reaches that file too.
bool holdsFile(const QByteArray &folder, const FileIdentity &identity, int depth)
{
    // A folder that cannot be listed counts as not holding the file.
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = joined(folder, name);
        struct stat info;
        // lstat() does not follow symbolic links, so a link is neither compared nor entered, and a
        // link back to a parent folder cannot make the search run in circles.
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode) && FileIdentity{quint64(info.st_dev), quint64(info.st_ino)} == identity)
            found = true;
        else if (S_ISDIR(info.st_mode) && depth < maxLinkHops)
            found = holdsFile(path, identity, depth + 1);
        if (found)
            break;
    }
    ::closedir(listing);
    return found;
}

} // namespace

// For a folder the question is whether the target lies in it, by path or by hard link; for
// anything else, whether both names lead to one file.
bool WriteTarget::reaches(const QString &path) const
{
    if (path.isEmpty() || holdsNul(path))
        return false;
    const QByteArray bytes = fileNameBytes(path);
    struct stat info;
    if (::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        int error = 0;
        const QByteArray folder = canonical(bytes, &error);
        if (folder.isEmpty())
            return false;
        // The slash at the end keeps a folder /a/sig from matching the file /a/signatures/x. The
        // prefix test works because both sides have had their links resolved.
        if (m_file.startsWith(folder.endsWith('/') ? folder : folder + '/'))
            return true;
        // A file with a single link has no second name to look for, which spares the walk through
        // the folder.
        return m_exists && m_linkCount > 1 && holdsFile(folder, m_identity, 0);
    }
    try {
        const WriteTarget other = resolve(path);
        // Device and inode recognize one file under two hard-linked names. When either file is
        // missing there is no pair to compare, and the resolved paths decide.
        if (m_exists && other.m_exists)
            return m_identity == other.m_identity;
        return m_file == other.m_file;
    } catch (const Failure &) {
        // Nothing that a write could make is there.
        return false;
    }
}

void WriteTarget::fail(const QString &reason) const
{
    throw Failure(Translations::translate("Files", "Cannot write file %1: %2").arg(nativePath(m_path), reason));
}

// Follows the links one at a time instead of calling realpath() on the whole path, which would
// fail when the last name does not exist yet. Each round resolves the folder fully, then looks at
// the last name itself. The result is either an existing regular file or a missing name in an
// existing folder; everything else throws.
WriteTarget WriteTarget::resolve(const QString &path)
{
    WriteTarget target;
    target.m_path = path;
    // The check and the write must reach one file: a name cut short at a
    // NUL would be another.
    if (holdsNul(path))
        target.fail(nulInName());
    QByteArray current = fileNameBytes(path);
    if (current.isEmpty())
        target.fail(systemReason(ENOENT));
    const auto notRegular = [] { return Translations::translate("Files", "it is not a regular file"); };

    // Hop 0 looks at the path as given, so a file behind 40 links is still found at hop 40, while
    // a 41st link ends the loop with ELOOP.
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        const qsizetype slash = current.lastIndexOf('/');
        // "a" lies in ".", "/a" in "/", and "/x/a" in "/x".
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
        const QByteArray name = current.mid(slash + 1);
        int error = 0;
        if (name.isEmpty() || name == "." || name == "..") {
            // Names a folder, never a file.
            if (canonical(current, &error).isEmpty())
                target.fail(systemReason(error));
            target.fail(notRegular());
        }
        const QByteArray realFolder = canonical(folder, &error);
        if (realFolder.isEmpty())
            target.fail(systemReason(error));
        const QByteArray file = joined(realFolder, name);

        struct stat info;
        if (::lstat(file.constData(), &info) != 0) {
            // Only a missing name may go on as a file yet to be made. A dangling link ends here as
            // well, with the name that it points to.
            if (errno != ENOENT)
                target.fail(systemReason(errno));
            target.m_file = file;
            target.m_folder = realFolder;
            target.m_name = name;
            return target;
        }
        if (S_ISLNK(info.st_mode)) {
            const QByteArray link = readLink(file, &error);
            // An empty link without an error from readlink() is reported as ENOENT.
            if (link.isEmpty())
                target.fail(systemReason(error ? error : ENOENT));
            // A relative target is relative to the folder that holds the
            // link, as the kernel takes it.
            current = link.startsWith('/') ? link : joined(realFolder, link);
            continue;
        }
        if (!S_ISREG(info.st_mode))
            target.fail(notRegular());
        target.m_file = file;
        target.m_folder = realFolder;
        target.m_name = name;
        target.m_exists = true;
        // Identity, owner, mode and link count come from the same lstat() call, so they describe
        // one file at one moment.
        target.m_identity = FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
        target.m_owner = unsigned(info.st_uid);
        target.m_group = unsigned(info.st_gid);
        // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
        target.m_mode = unsigned(info.st_mode & 07777);
        target.m_linkCount = quint64(info.st_nlink);
        return target;
    }
    target.fail(systemReason(ELOOP));
}

} // namespace runtime
