// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/FileIdentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The files the program keeps for itself, which no pick or signature may
// ever depend on: the cache of quote files and the memory of recent picks.
namespace runtime {

class ByteFile;

// $XDG_CACHE_HOME/Tellomir when that is an absolute path, else
// ~/.cache/Tellomir, as the XDG base directory rules have it. Both folders
// keep the bytes of the names the environment gives (fileNameText()), and
// are worked out anew only when the environment changes.
QString cacheFolder();
// $XDG_STATE_HOME/Tellomir, else ~/.local/state/Tellomir.
QString stateFolder();

// The open file's stamp; none when the system does not tell.
std::optional<FileStamp> stampOf(const ByteFile &file);

// A kept file written whole or not at all: the bytes go to a temporary file
// beside it, which takes its place in one step at commit(), so that a
// reader sees the old file or the new one, never a part, and two writers
// at once each leave a whole file. Nothing is forced to the disk: a kept
// file cut short by a crash is told by its reader, which never trusts it.
// Makes the folder (for the user alone) when it is missing. Never throws: a write that cannot be made gives
// false, and leaves the old file.
class KeptFileWriter
{
public:
    explicit KeptFileWriter(const QString &path);
    ~KeptFileWriter();
    KeptFileWriter(const KeptFileWriter &) = delete;
    KeptFileWriter &operator=(const KeptFileWriter &) = delete;

    bool isOpen() const { return m_open; }
    bool write(QByteArrayView bytes);
    bool writeAt(qint64 offset, QByteArrayView bytes);
    bool commit();

private:
    QByteArray m_path;
    QByteArray m_temporary;
    int m_fd = -1;
    bool m_open = false;
};

// A lock on a kept file's lock file, for a read and a rewrite that must not
// mix with another process's. Waits a second at most, then goes without:
// what it guards may never hold a pick up. A lock file that is no regular
// file (a FIFO, a folder) is none, and is gone without at once. The system
// drops it when its holder ends, however it ends.
class KeptFileLock
{
public:
    explicit KeptFileLock(const QString &path);
    ~KeptFileLock();
    KeptFileLock(const KeptFileLock &) = delete;
    KeptFileLock &operator=(const KeptFileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A lock on a folder of kept files itself, for tidying it while others
// read and write there: nothing beside the kept files, and nothing that
// could be a FIFO or a device, as the folder is opened as a folder. Waits a
// second at most, then goes without, as KeptFileLock does.
class KeptFolderLock
{
public:
    explicit KeptFolderLock(const QString &folder);
    ~KeptFolderLock();
    KeptFolderLock(const KeptFolderLock &) = delete;
    KeptFolderLock &operator=(const KeptFolderLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The bytes of a small kept file, at most maxBytes of them; none when it is
// missing, no regular file, longer, or cannot be read. missing tells the
// first apart from the others.
std::optional<QByteArray> readKeptFile(const QString &path, qint64 maxBytes, bool *missing);

// Removes a kept file that cannot serve; quietly, as nothing depends on it.
void removeKeptFile(const QString &path);

// The stamp of the regular file at path, links followed; none when there is
// no such file.
std::optional<FileStamp> stampOfPath(const QString &path);

// What marks the temporary file of a KeptFileWriter, after the kept file's
// name: what a writer that was killed leaves.
constexpr QByteArrayView leftoverMark{".new-"};

// A kept file in a folder, with its size and its last use: the time it was
// written or last marked used, in nanoseconds since 1970.
struct KeptEntry
{
    QString path;
    qint64 size = 0;
    qint64 lastUse = 0;
};
// The regular files of folder whose names end in suffix. Never throws.
QList<KeptEntry> keptEntries(const QString &folder, QByteArrayView suffix);
// Removes the temporary files of writers that ended before they were done:
// those no writer holds any more. Never waits for one.
void sweepLeftovers(const QString &folder);
// The first bytes of a kept file, read with as few calls to the system as
// can be (a cache is read once a file at every pick), with its size and last
// use; none when it is missing, no regular file (never waiting on a FIFO),
// shorter, or cannot be read.
struct KeptHead
{
    QByteArray bytes;
    qint64 size = 0;
    qint64 lastUse = 0;
};
std::optional<KeptHead> readKeptHead(const QString &path, qint64 count);
// Marks a kept file used now, for a folder that drops the files used
// longest ago first; a caller does so at most once in usedAgain, so that
// the marks cost next to nothing.
constexpr qint64 usedAgain = qint64(3600) * 1000000000;
void markKeptFileUsed(const QString &path);

} // namespace runtime
