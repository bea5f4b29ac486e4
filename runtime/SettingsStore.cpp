// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "Failure.h"
#include "Paths.h"

#include "Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

std::unique_ptr<QSettings> openStore()
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Tellomir"), QStringLiteral("Tellomir"));
    settings->beginGroup(QStringLiteral("Default"));
    return settings;
}

// The file's bytes as they stand; empty when it cannot be read.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSettings says only that a write failed. The file and its folders tell
// why: the file is a folder or read-only, or a folder on its way is missing
// and cannot be made, or may not be written. The store writes a new file
// beside the old one and renames it, so its folder must be writable too.
QString whyNotWritable(const QString &fileName)
{
    const QByteArray file = fileNameBytes(fileName);
    struct stat info;
    if (::stat(file.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return systemReason(EISDIR);
        if (!mayWrite(file))
            return systemReason(errno);
    }
    QByteArray folder = file.left(file.lastIndexOf('/'));
    while (!folder.isEmpty()) {
        if (::stat(folder.constData(), &info) == 0) {
            const QString named = nativePath(fileNameText(folder));
            if (!S_ISDIR(info.st_mode))
                return QCoreApplication::translate("SettingsStore", "%1: %2").arg(named, systemReason(ENOTDIR));
            if (!mayWrite(folder))
                return QCoreApplication::translate("SettingsStore", "folder %1: %2").arg(named, systemReason(errno));
            break;
        }
        if (errno != ENOENT)
            return systemReason(errno);
        folder = folder.left(folder.lastIndexOf('/'));
    }
    return QString();
}

// Where the file and its folder look writable, a write of the new file's
// size beside it tells what the disk or the limits say: "File too large",
// "No space left on device".
QString whyWriteFails(const QString &fileName, qint64 size)
{
    const QByteArray probe = fileNameBytes(fileName) + ".probe";
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? QString() : systemReason(errno);
    const QByteArray bytes(qMax<qint64>(size, 1), '\n');
    QString reason;
    // A short write reports no reason; the next one fails with it.
    for (qsizetype done = 0; done < bytes.size() && reason.isEmpty();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            reason = systemReason(n < 0 ? errno : EIO);
        done += qMax<ssize_t>(n, 0);
    }
    if (reason.isEmpty() && ::fsync(fd) != 0)
        reason = systemReason(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return reason;
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(openStore())
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString &key, const QString &defaultText)
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return defaultText;
    // The file format reads a value with unquoted commas, as a person may
    // write one, as a list; the text is what was between them.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void SettingsStore::save(const QString &key, const QString &text)
{
    // QSettings keeps the first error it meets, so after a format error in
    // reading the file a failed write no longer shows in status(). The file
    // shows it instead: QSettings writes the whole file in its own format,
    // so a file with a format error that it wrote has changed.
    const bool formatError = m_settings->status() == QSettings::FormatError;
    const QByteArray before = formatError ? bytesOf(fileName()) : QByteArray();
    ignoreFileSizeSignal();
    m_settings->setValue(key, text);
    m_settings->sync();
    const bool failed = formatError ? bytesOf(fileName()) == before : m_settings->status() == QSettings::AccessError;
    if (failed) {
        QString message = QCoreApplication::translate("SettingsStore", "Cannot write settings file %1")
                              .arg(nativePath(fileName()));
        QString reason = whyNotWritable(fileName());
        if (reason.isEmpty()) {
            reason = whyWriteFails(fileName(), QFileInfo(fileName()).size() + key.size() + text.size() + 16);
        }
        if (!reason.isEmpty())
            message += QStringLiteral(": ") + reason;
        throw Failure(message);
    }
    // Written afresh, the file reads without error, and a store opened anew
    // tells the next write's failure again.
    if (formatError)
        m_settings = openStore();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

QString SettingsStore::location()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tellomir"),
                     QStringLiteral("Tellomir"))
        .fileName();
}

QString SettingsStore::unreadableReason() const
{
    const int fd = ::open(fileNameBytes(fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    struct stat info;
    QString reason;
    if (::fstat(fd, &info) != 0)
        reason = systemReason(errno);
    else if (S_ISDIR(info.st_mode))
        reason = systemReason(EISDIR);
    else if (!S_ISREG(info.st_mode))
        reason = QCoreApplication::translate("SettingsStore", "it is not a regular file");
    ::close(fd);
    return reason;
}

} // namespace runtime
