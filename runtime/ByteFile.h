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
    qint64 size() const { return m_size; }
    FileIdentity identity() const { return m_identity; }
    // When the file was last modified and changed, as the system told at
    // the open.
    struct Times
    {
        qint64 modifiedSeconds = 0;
        qint64 modifiedNanoseconds = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
    };
    Times timesAtOpen() const { return m_times; }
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
    qint64 m_size = 0;
    FileIdentity m_identity;
    Times m_times;
};

} // namespace runtime
