// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace runtime {

// A file opened for reading as bytes. Offsets count from 0; every failure
// throws runtime::Failure naming the file.
class ByteFile
{
public:
    explicit ByteFile(const QString &path);

    QString path() const { return m_file.fileName(); }
    qint64 size() const { return m_size; }

    void seek(qint64 offset);
    // Reads up to maxBytes from the current offset; fewer only at the end.
    QByteArray read(qint64 maxBytes);
    // Reads exactly count bytes from offset, or throws.
    QByteArray readExactly(qint64 offset, qint64 count);

private:
    [[noreturn]] void fail(const QString &what, bool withReason = true) const;

    QFile m_file;
    qint64 m_size = 0;
};

} // namespace runtime
