// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/SettingsLocation.h"

#include "runtime/Files.h"
#include "runtime/Translations.h"
#include "runtime/WriteTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// The section of the file that holds the store's texts, and the start that
// it gives the keys of the whole file.
constexpr char storeSection[] = "Default";

QString sectionPrefix()
{
    return QLatin1String(storeSection) + u'/';
}

std::unique_ptr<QSettings> openStore()
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Tellomir"), QStringLiteral("Tellomir"));
    settings->beginGroup(QLatin1String(storeSection));
    return settings;
}

// Where a symbolic link that leads nowhere was meant to lead, for messages:
// the file that a write through it makes.
QString linkTarget(const QString &fileName)
{
    try {
        return nativePath(fileNameText(WriteTarget::resolve(fileName).file()));
    } catch (const Failure &) {
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(fileNameBytes(fileName).constData(), target.data(), size_t(target.size()));
        return fileNameText(target.left(qMax<ssize_t>(n, 0)));
    }
}

// Whether fileName is a symbolic link to nothing.
bool isDanglingLink(const QString &fileName)
{
    const QByteArray name = fileNameBytes(fileName);
    struct stat info;
    return ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0
           && errno == ENOENT;
}

// Whether fileName names something that is there and is no regular file,
// asked without opening it: opening a FIFO waits for a writer.
bool isSomethingElse(const QString &fileName)
{
    struct stat info;
    return ::stat(fileNameBytes(fileName).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Why what info tells of cannot be read as the settings file: it is a
// folder or something else that is no regular file; empty for a regular file.
QString notRegularReason(const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return QString();
    return S_ISDIR(info.st_mode) ? systemReason(EISDIR)
                                 : Translations::translate("SettingsStore", "it is not a regular file");
}

// Whether the open file holds a NUL byte anywhere.
bool holdsNulBytes(int fd)
{
    char piece[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, piece, sizeof piece, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (std::memchr(piece, '\0', size_t(n)) != nullptr)
            return true;
        at += n;
    }
}

// QSettings says only that a write failed. The file and its folders tell
// why: the file is a folder or read-only, or a folder on its way is missing
// and cannot be made, or may not be written. The new contents are made
// beside the settings file's name, so its folder must be writable; the file
// that it names, where a link leads, is then replaced or rewritten in place
// as a live signature file is.
QString whyNotWritable(const QByteArray &target, const QByteArray &named)
{
    struct stat info;
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return systemReason(EISDIR);
        if (!mayWrite(target))
            return systemReason(errno);
    }
    QByteArray folder = named.left(named.lastIndexOf('/'));
    while (!folder.isEmpty()) {
        if (::stat(folder.constData(), &info) == 0) {
            const QString shown = nativePath(fileNameText(folder));
            if (!S_ISDIR(info.st_mode))
                return Translations::translate("SettingsStore", "%1: %2").arg(shown, systemReason(ENOTDIR));
            if (!mayWrite(folder))
                return Translations::translate("SettingsStore", "folder %1: %2").arg(shown, systemReason(errno));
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

// Names whose bytes are no UTF-8, such as a file name in Latin-1. Qt's INI
// codec reads a file as UTF-8: each such byte of a plain value becomes
// U+FFFD, and one at the very end of a value is dropped, so a name read so
// reaches a look-alike file, never the one meant. QSettings keeps every
// byte of a QByteArray value, though: it writes it as @ByteArray(...) with
// \xNN escapes, plain ASCII that it reads back byte for byte. So a text
// with kept bytes is stored as its bytes in that form, and QSettings alone
// writes the file. Files that hold such a name as raw bytes, as an editor
// or another system writes it, are read by the raw-byte reader below, which
// reads the format's plain values byte for byte.

// Whether text holds a byte that fileNameText() kept as it was.
bool holdsRawBytes(const QString &text)
{
    return fileNameBytes(text) != text.toUtf8();
}

// What QSettings is given to store text: its bytes where it holds kept
// bytes, else the text.
QVariant storedForm(const QString &text)
{
    return holdsRawBytes(text) ? QVariant(fileNameBytes(text)) : QVariant(text);
}

// The text of a value that QSettings read. The file format reads a value
// with unquoted commas, as a person may write one, as a list; the text is
// what was between them. A @ByteArray value is a name's bytes.
QString textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList().join(u',');
    case QMetaType::QByteArray:
        return fileNameText(value.toByteArray());
    default:
        return value.toString();
    }
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Undoes the escape whose letter stands at value[i], onto item; returns
// where the value goes on.
qsizetype undoEscape(const QByteArray &value, qsizetype i, QByteArray &item)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const char e = value.at(i++);
    for (const auto &escape : escapes) {
        if (e == escape[0]) {
            item += escape[1];
            return i;
        }
    }
    if (e != 'x' && (e < '0' || e > '7'))
        return i;
    const uint base = e == 'x' ? 16 : 8;
    const auto isDigit = [base](char c) { return base == 16 ? isHexDigit(c) : c >= '0' && c <= '7'; };
    uint code = e == 'x' ? 0 : uint(e - '0');
    qsizetype digits = e == 'x' ? 0 : 1;
    for (; i < value.size() && isDigit(value.at(i)); ++digits)
        code = code * base + uint(QByteArray(1, value.at(i++)).toUInt(nullptr, 16));
    // "\x" without a digit stands for nothing.
    if (digits > 0)
        item += QString(QChar(char16_t(code))).toUtf8();
    return i;
}

// The raw-byte reader: a plain value's text as the file format reads it, with
// the bytes that are no UTF-8 kept; none for a form that only QSettings
// reads (a typed value such as @ByteArray(...)).
std::optional<QString> iniText(const QByteArray &value)
{
    QStringList items;
    QByteArray item;    // the item's bytes, escapes undone
    qsizetype keep = 0; // its bytes before trailing blanks that do not count
    bool quoted = false, itemQuoted = false, list = false;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto endItem = [&] {
        // Blanks at the end of an item count only in quotes.
        if (!itemQuoted)
            item.truncate(keep);
        items << fileNameText(item);
        item.clear();
        keep = 0;
        itemQuoted = false;
    };
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && isBlank(value.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < value.size()) {
        const char c = value.at(i++);
        if (c == '\\') {
            if (i >= value.size())
                break;
            i = undoEscape(value, i, item);
            keep = item.size();
        } else if (c == '"') {
            quoted = !quoted;
            itemQuoted = true;
            if (!quoted)
                skipBlanks();
            keep = item.size();
        } else if (c == ',' && !quoted) {
            endItem();
            list = true;
            skipBlanks();
        } else {
            item += c;
            if (quoted || !isBlank(c))
                keep = item.size();
        }
    }
    endItem();
    QString text = items.join(u',');
    if (!list && text.startsWith(u'@')) {
        if (!text.startsWith(QLatin1String("@@")))
            return std::nullopt;
        text.remove(0, 1);
    }
    return text;
}

QString unescapedKey(const QByteArray &key)
{
    return fileNameText(QByteArray::fromPercentEncoding(key.trimmed()));
}

// The text stored under key in the section of the store, read from the
// file's bytes; none where the file does not give it so.
std::optional<QString> rawText(const QByteArray &file, const QString &key)
{
    std::optional<QString> found;
    bool inSection = false;
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            inSection = unescapedKey(trimmed.mid(1, trimmed.indexOf(']') - 1)) == QLatin1String(storeSection);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals < 0 || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        QByteArray value = line.mid(equals + 1);
        if (value.endsWith('\r'))
            value.chop(1);
        if (unescapedKey(line.left(equals)) == key && !value.endsWith('\\'))
            found = iniText(value);
    }
    return found;
}

// The text that a file of raw bytes (rawBytes, empty for a file of UTF-8)
// holds under key in the store's section, where it holds bytes that are no
// UTF-8; none where QSettings reads the value whole.
std::optional<QString> rawByteText(const QByteArray &rawBytes, const QString &key)
{
    if (rawBytes.isEmpty())
        return std::nullopt;
    std::optional<QString> raw = rawText(rawBytes, key);
    if (raw && !holdsRawBytes(*raw))
        raw.reset();
    return raw;
}

// The whole file as it will read once each key holds its text.
// Of the values of other keys that it keeps, those of the store's own
// section keep their bytes (rawBytes: the file's, where they are no UTF-8).
QMap<QString, QVariant> withTexts(const QString &fileName, const SettingsStore::Entries &texts,
                                  const QByteArray &rawBytes)
{
    QMap<QString, QVariant> values;
    const QSettings whole(fileName, QSettings::IniFormat);
    const QString section = sectionPrefix();
    for (const QString &stored : whole.allKeys()) {
        QVariant value = whole.value(stored);
        if (stored.startsWith(section)) {
            if (const std::optional<QString> raw = rawByteText(rawBytes, stored.mid(section.size())))
                value = storedForm(*raw);
        }
        values.insert(stored, value);
    }
    for (const auto &[key, text] : texts)
        values.insert(section + key, storedForm(text));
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

// A save makes its new contents beside the settings file as NAME.new-*,
// and QSettings adds its own NAME.new-*.lock and temporary files; a save
// that was killed left them there. A later save removes them: only regular
// files of this user under that pattern, and only once they have not
// changed for a minute, since a save running now takes milliseconds.
void removeStaleNewFiles(const QByteArray &file)
{
    constexpr time_t staleAfterSeconds = 60;
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = file.left(slash + 1);
    const QByteArray prefix = file.mid(slash + 1) + ".new-";
    DIR *entries = ::opendir(folder.constData());
    if (!entries)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(entries)) {
        struct stat info;
        if (!QByteArray(entry->d_name).startsWith(prefix)
            || ::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime >= staleAfterSeconds)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

// The settings file's new contents as QSettings writes them, made beside
// the settings file's name and read back from there; a null array when they
// cannot be written whole.
QByteArray stagedContents(const QByteArray &file, const QMap<QString, QVariant> &values)
{
    const auto newName = [&file] {
        return file + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    };
    const QByteArray written = newName();
    const QByteArray checked = newName();
    const auto removeStaged = qScopeGuard([&written, &checked] {
        ::unlink(written.constData());
        ::unlink((written + ".lock").constData());
        ::unlink(checked.constData());
    });
    if (!writesWhole(written, checked, values))
        return QByteArray();
    QFile staged(fileNameText(checked));
    if (!staged.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray contents = staged.readAll();
    if (staged.error() != QFile::NoError)
        return QByteArray();
    return contents;
}

} // namespace

SettingsStore::SettingsStore()
    : m_fileName(settingsFile())
{
    // What is no regular file is never read: it reads as nothing stored.
    if (!isSomethingElse(m_fileName))
        openFile();
}

void SettingsStore::openFile()
{
    m_settings = openStore();
    m_rawBytes.clear();
    QFile file(m_fileName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // A NUL byte is in no text file: whatever QSettings made of the rest
        // would be a guess, so the file reads as nothing stored.
        if (bytes.contains('\0')) {
            m_settings.reset();
            return;
        }
        if (!QUtf8StringView(bytes).isValidUtf8())
            m_rawBytes = bytes;
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString &key, const QString &defaultText)
{
    if (!m_settings)
        return defaultText;
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return defaultText;
    if (const std::optional<QString> raw = rawByteText(m_rawBytes, key))
        return *raw;
    return textOf(value);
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
            Translations::translate("SettingsStore", "Cannot write settings file %1").arg(nativePath(file));
        if (!reason.isEmpty())
            message += QStringLiteral(": ") + reason;
        throw Failure(message);
    };
    // A link that leads nowhere yet gets its file made where it leads, as
    // a live signature file's link does; what cannot be read otherwise is
    // not written over, since the settings in it would be lost.
    QDir().mkpath(QFileInfo(file).path());
    QByteArray target = fileNameBytes(file);
    try {
        target = WriteTarget::resolve(file).file();
    } catch (const Failure &) {
        // Said below, in the words of the folders on the way.
    }
    QString reason = whyNotWritable(target, fileNameBytes(file));
    if (reason.isEmpty() && !isDanglingLink(file))
        reason = unreadableReason();
    if (!reason.isEmpty())
        fail(reason);
    ignoreFileSizeSignal();
    removeStaleNewFiles(fileNameBytes(file));
    // Where the file is reached through a link, beside the file it leads to
    // as well.
    if (target != fileNameBytes(file))
        removeStaleNewFiles(target);

    // QSettings may report a write as done that left a short or empty file
    // when the disk is nearly full, so its file is read back whole, with
    // every key, before it counts. The settings file then gets those bytes
    // as a live signature file gets its own: a symbolic link keeps leading
    // to the file it names, which is written; a file with several names is
    // rewritten in place, so that each keeps seeing the settings; any other
    // is replaced in one step, with its owner, group and mode. The format
    // stays the store's.
    const QByteArray contents = stagedContents(fileNameBytes(file), withTexts(file, texts, m_rawBytes));
    if (contents.isNull() || contents.isEmpty())
        fail(whyWriteFails(file, writeRoom(file, texts)));
    try {
        writeFileContents(WriteTarget::resolve(file), nullptr, contents);
    } catch (const Failure &failure) {
        // In the settings' own words, with the reason the write gave.
        const QString written = Translations::translate("Files", "Cannot write file %1: %2").arg(nativePath(file));
        const qsizetype reasonAt = written.indexOf(QLatin1String("%2"));
        const QString message = failure.message();
        fail(reasonAt >= 0 && message.startsWith(written.left(reasonAt)) ? message.mid(reasonAt) : message);
    }
    // The store reads the file anew, as a store opened now would.
    openFile();
}

QString SettingsStore::fileName() const
{
    return m_fileName;
}

QString SettingsStore::location()
{
    return settingsFile();
}

bool SettingsStore::holdsOtherText() const
{
    if (!m_settings)
        return false;
    // QSettings parses the file's sections only when their keys are asked
    // for, and tells a format error only then.
    const QSettings file(fileName(), QSettings::IniFormat);
    (void)file.allKeys();
    return file.status() == QSettings::FormatError;
}

QString SettingsStore::unreadableReason() const
{
    if (isDanglingLink(fileName())) {
        return Translations::translate("SettingsStore", "it is a symbolic link to %1, which does not exist")
            .arg(linkTarget(fileName()));
    }
    // Asked of the name first: even a non-blocking open is an open, and a
    // device may answer one.
    struct stat named;
    if (::stat(fileNameBytes(fileName()).constData(), &named) == 0 && !S_ISREG(named.st_mode))
        return notRegularReason(named);
    const int fd = ::open(fileNameBytes(fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    struct stat info;
    QString reason;
    if (::fstat(fd, &info) != 0)
        reason = systemReason(errno);
    else
        reason = notRegularReason(info);
    if (reason.isEmpty() && holdsNulBytes(fd))
        reason = Translations::translate("SettingsStore", "it holds NUL bytes, which no text file holds");
    ::close(fd);
    return reason;
}

} // namespace runtime
