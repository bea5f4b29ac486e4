// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/FileIdentity.h"

#include <QByteArray>
#include <QString>

namespace runtime {

// The file that a write through a path reaches, found as the kernel finds
// it: the folder part made canonical, then each symbolic link followed from
// the folder that holds it, until a name that is no link. Resolving link
// targets as text instead goes wrong where a link's target climbs out of a
// linked folder with "..".
class WriteTarget
{
public:
    // Throws runtime::Failure naming path when its folder cannot be reached,
    // when its links loop, or when it names something that exists and is no
    // regular file (a folder, a FIFO, a device, a socket): such a thing is
    // never replaced by a regular file.
    static WriteTarget resolve(const QString &path);

    // The path as it was given, for messages.
    QString path() const { return m_path; }
    // The file itself and the folder that holds it, both canonical.
    QByteArray file() const { return m_file; }
    QByteArray folder() const { return m_folder; }
    QByteArray name() const { return m_name; }

    bool exists() const { return m_exists; }
    // Only for a file that exists.
    FileIdentity identity() const { return m_identity; }
    unsigned owner() const { return m_owner; }
    unsigned group() const { return m_group; }
    unsigned mode() const { return m_mode; }
    quint64 linkCount() const { return m_linkCount; }

    // Whether writing this target would write the file that path reaches,
    // or, for a path that names a folder, a file anywhere under it; also
    // where that file does not exist yet and this write would make it.
    bool reaches(const QString &path) const;

    [[noreturn]] void fail(const QString &reason) const;

private:
    QString m_path;
    QByteArray m_file;
    QByteArray m_folder;
    QByteArray m_name;
    bool m_exists = false;
    FileIdentity m_identity;
    unsigned m_owner = 0;
    unsigned m_group = 0;
    unsigned m_mode = 0;
    quint64 m_linkCount = 0;
};

} // namespace runtime
