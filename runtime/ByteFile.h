// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/FileIdentity.h"

#include <QByteArray>
#include <QString>

namespace runtime {

// A regular file opened for reading as bytes. Offsets count from 0; every
// failure throws runtime::Failure naming the file.
//
// The file is opened without waiting and read only when it is a regular
// file: a FIFO would block the program for good, and a device such as
// /dev/zero has no length and no end.
class ByteFile
{
public:
    explicit ByteFile(const QString &path);
    ~ByteFile();
    ByteFile(const ByteFile &) = delete;
    ByteFile &operator=(const ByteFile &) = delete;

    QString path() const { return m_path; }
    qint64 size() const { return m_stamp.size; }
    FileIdentity identity() const { return FileIdentity{m_stamp.device, m_stamp.inode}; }
    // The file's stamp as the system told it at the open, without asking
    // again: what finds the file's cache entry just after it was opened.
    FileStamp stampAtOpen() const { return m_stamp; }
    // The open file's descriptor, for what the system says of it.
    int handle() const { return m_fd; }

    void seek(qint64 offset);
    // Reads up to maxBytes from the current offset; fewer only at the end.
    QByteArray read(qint64 maxBytes);
    // The first offset at or after offset that may hold other bytes than
    // NUL: a sparse file's holes are passed over without reading them. The
    // file's size when only holes follow; offset itself where the file
    // system does not tell. Leaves the file positioned there.
    qint64 skipHoles(qint64 offset);
    // Reads exactly count bytes from offset, or throws.
    QByteArray readExactly(qint64 offset, qint64 count);

private:
    // Throws what, with the system's reason for error when it is not 0.
    [[noreturn]] void fail(const QString &what, int error) const;

    QString m_path;
    int m_fd = -1;
    // Where read() goes on, and where the descriptor is (-1: not known).
    qint64 m_offset = 0;
    qint64 m_descriptorOffset = 0;
    FileStamp m_stamp;
};

} // namespace runtime
