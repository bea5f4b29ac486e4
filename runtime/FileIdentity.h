// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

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

} // namespace runtime
