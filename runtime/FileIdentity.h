// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct stat;

namespace runtime {

// Which file a name reaches, whatever the name: the device and the file's
// number on it. Two names of one file, through links of either kind or
// detours through folders, have the same identity.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
    friend bool operator!=(const FileIdentity &a, const FileIdentity &b) { return !(a == b); }

    // The file that path reaches when opened, links followed; none when
    // nothing can be reached there.
    static std::optional<FileIdentity> of(const QString &path);
};

// What tells one version of a file from another without reading it: its
// identity, its size, and the times it was last modified and changed, to
// the nanosecond. The change time is the system's own: no program can set
// it back after writing the file.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    // What the system told of a file in status.
    static FileStamp of(const struct ::stat &status);

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds
               && a.modifiedNanoseconds == b.modifiedNanoseconds && a.changedSeconds == b.changedSeconds
               && a.changedNanoseconds == b.changedNanoseconds;
    }
};

} // namespace runtime
