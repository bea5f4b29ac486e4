// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptFiles.h"

#include "ByteFile.h"
#include "Paths.h"
#include "UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace runtime {

namespace {

QString baseFolder(const char *variable, const char *fallback)
{
    const QString given = fileNameText(qgetenv(variable));
    if (!given.isEmpty() && QDir::isAbsolutePath(given))
        return QDir::cleanPath(given) + QLatin1String("/Tellomir");
    return expandHome(QLatin1String("~/") + QLatin1String(fallback)) + QLatin1String("/Tellomir");
}

} // namespace

QString cacheFolder()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

QString stateFolder()
{
    return baseFolder("XDG_STATE_HOME", ".local/state");
}

std::optional<FileStamp> stampOf(const ByteFile &file)
{
    struct stat status = {};
    if (::fstat(file.handle(), &status) != 0)
        return std::nullopt;
    return FileStamp{quint64(status.st_dev),        quint64(status.st_ino),         qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                     qint64(status.st_ctim.tv_nsec)};
}

KeptFileWriter::KeptFileWriter(const QString &path)
    : m_file(std::make_unique<QSaveFile>(path))
{
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder)) {
        // Kept for the user alone, as the base directory rules ask.
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_open = m_file->open(QIODevice::WriteOnly);
}

KeptFileWriter::~KeptFileWriter()
{
    if (m_open)
        m_file->cancelWriting();
}

bool KeptFileWriter::write(QByteArrayView bytes)
{
    m_open = m_open && m_file->write(bytes.data(), bytes.size()) == bytes.size();
    return m_open;
}

bool KeptFileWriter::writeAt(qint64 offset, QByteArrayView bytes)
{
    const qint64 end = m_file->pos();
    m_open = m_open && m_file->seek(offset) && m_file->write(bytes.data(), bytes.size()) == bytes.size()
             && m_file->seek(end);
    return m_open;
}

bool KeptFileWriter::commit()
{
    const bool done = m_open && m_file->commit();
    m_open = false;
    return done;
}

void removeKeptFile(const QString &path)
{
    QFile::remove(path);
}

} // namespace runtime
