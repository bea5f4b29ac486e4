// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ByteFile.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"

#include <QCoreApplication>

namespace runtime {

ByteFile::ByteFile(const QString &path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(QCoreApplication::translate("ByteFile", "Cannot open file %1 for reading"));
    m_size = m_file.size();
}

void ByteFile::seek(qint64 offset)
{
    if (!m_file.seek(offset))
        fail(QCoreApplication::translate("ByteFile", "Cannot seek in file %1"));
}

QByteArray ByteFile::read(qint64 maxBytes)
{
    m_file.unsetError();
    QByteArray bytes = m_file.read(maxBytes);
    if (m_file.error() != QFileDevice::NoError)
        fail(QCoreApplication::translate("ByteFile", "Cannot read file %1"));
    return bytes;
}

QByteArray ByteFile::readExactly(qint64 offset, qint64 count)
{
    seek(offset);
    QByteArray bytes = read(count);
    if (bytes.size() != count)
        fail(QCoreApplication::translate("ByteFile", "Cannot read file %1: it ended early"), false);
    return bytes;
}

void ByteFile::fail(const QString &what, bool withReason) const
{
    QString message = what.arg(nativePath(m_file.fileName()));
    if (withReason)
        message += QStringLiteral(": ") + m_file.errorString();
    throw Failure(message);
}

} // namespace runtime
