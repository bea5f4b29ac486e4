// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "Failure.h"
#include "Paths.h"

#include "Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>

#include <cerrno>
#include <cstdlib>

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

// What a save needs on the disk while it runs: the old file stays until the
// new one is whole, and QSettings adds a lock file and a file of its own.
qint64 writeRoom(const QString &fileName, const SettingsStore::Entries &texts)
{
    qint64 newFile = QFileInfo(fileName).size();
    for (const auto &[key, text] : texts)
        newFile += 3 * (key.size() + text.size()) + 16;
    return 2 * newFile + 8192;
}

// The file that a write through the settings file's name reaches: a user
// who keeps the file elsewhere and links it keeps the link.
QByteArray realFile(const QString &fileName)
{
    const QByteArray name = fileNameBytes(fileName);
    char *real = ::realpath(name.constData(), nullptr);
    if (!real)
        return name;
    const QByteArray result(real);
    std::free(real);
    return result;
}

// The whole file as it will read once each key holds its text.
QMap<QString, QVariant> withTexts(const QString &fileName, const SettingsStore::Entries &texts)
{
    QMap<QString, QVariant> values;
    const QSettings whole(fileName, QSettings::IniFormat);
    for (const QString &stored : whole.allKeys())
        values.insert(stored, whole.value(stored));
    for (const auto &[key, text] : texts)
        values.insert(QStringLiteral("Default/") + key, text);
    return values;
}

// Writes values to a new file under the name written, then gives it the
// name checked and tells whether it reads back from there whole, with every
// key. QSettings reports no error for a write that the disk cut short, and
// it keeps what it wrote in a cache of its own by file name, so a reading
// under the same name would be its own copy; under a name new to it, the
// file is read from the disk.
bool writesWhole(const QByteArray &written, const QByteArray &checked, const QMap<QString, QVariant> &values)
{
    {
        QSettings file(fileNameText(written), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
        if (file.status() != QSettings::NoError)
            return false;
    }
    if (::rename(written.constData(), checked.constData()) != 0)
        return false;
    const QSettings readBack(fileNameText(checked), QSettings::IniFormat);
    bool whole = readBack.status() == QSettings::NoError && readBack.allKeys().size() == values.size();
    for (auto it = values.cbegin(); whole && it != values.cend(); ++it)
        whole = readBack.value(it.key()) == it.value();
    return whole;
}

// Puts temporary on the disk and in the place of target, with the old
// file's mode; the errno of what failed, or 0.
int syncAndReplace(const QByteArray &temporary, const QByteArray &target, const QString &fileName)
{
    int error = 0;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    struct stat old;
    if (error == 0 && ::stat(fileNameBytes(fileName).constData(), &old) == 0)
        ::chmod(temporary.constData(), old.st_mode & 07777);
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error == 0) {
        const int folder =
            ::open(target.left(target.lastIndexOf('/') + 1).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return error;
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
    saveAll({{key, text}});
}

void SettingsStore::saveAll(const Entries &texts)
{
    const QString file = fileName();
    const auto fail = [&file](const QString &reason) {
        QString message =
            QCoreApplication::translate("SettingsStore", "Cannot write settings file %1").arg(nativePath(file));
        if (!reason.isEmpty())
            message += QStringLiteral(": ") + reason;
        throw Failure(message);
    };
    QString reason = whyNotWritable(file);
    if (reason.isEmpty())
        reason = unreadableReason();
    if (!reason.isEmpty())
        fail(reason);
    ignoreFileSizeSignal();

    // QSettings may report a write as done that left a short or empty
    // file, even in place of the old one, when the disk is nearly full. So
    // it writes the new file under a name of its own beside the old one;
    // only once that file reads back whole, with every key, and is on the
    // disk does it take the old one's place. The format stays the store's.
    QDir().mkpath(QFileInfo(file).path());
    const QByteArray target = realFile(file);
    const auto newName = [&target] {
        return target + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    };
    const QByteArray written = newName();
    const QByteArray checked = newName();
    const auto removeTemporary = qScopeGuard([&written, &checked] {
        ::unlink(written.constData());
        ::unlink((written + ".lock").constData());
        ::unlink(checked.constData());
    });
    const bool whole = writesWhole(written, checked, withTexts(file, texts));
    const int error = whole ? syncAndReplace(checked, target, file) : 0;
    if (!whole || error != 0) {
        // QSettings says no more than that a write failed, if that: a write
        // of the file's size beside it tells what the disk or the limits say.
        fail(error != 0 ? systemReason(error) : whyWriteFails(file, writeRoom(file, texts)));
    }
    // The store reads the file anew, as a store opened now would.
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

bool SettingsStore::holdsOtherText() const
{
    // QSettings parses the file's sections only when their keys are asked
    // for, and tells a format error only then.
    const QSettings file(fileName(), QSettings::IniFormat);
    (void)file.allKeys();
    return file.status() == QSettings::FormatError;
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
