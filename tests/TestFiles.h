// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that a test fills with files of its own.
class TestFolder
{
public:
    TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to name inside the folder and returns the file's path.
    QString write(const QString &name, const QByteArray &bytes) const;
    // Gives the file at path these bytes, in a folder that exists.
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray read(const QString &path);

private:
    QTemporaryDir m_dir;
};

// The quote files that give no quotation, one table for every place that
// reads one: a missing file, an empty file, a folder and a FIFO. Adds the
// columns "kind" and "message" (the failure's words, %1 the file's path) to
// the current test's data, and a row for each.
void unusableQuoteFileRows();
// Puts the kind of quote file of such a row at path, where nothing is.
void makeUnusableQuoteFile(const QString &kind, const QString &path);
// What ends such a message when the file is the sample, which stands in
// because the user has no quote file of their own, ownFile nor ownFolder.
QString sampleNextStep(const QString &ownFile, const QString &ownFolder);
// The same in the window's words.
QString windowSampleNextStep(const QString &ownFile, const QString &ownFolder);

// A small disk of its own, a tmpfs mounted on a folder for the life of the
// object, which a test can fill up to leave only a few bytes. Mounting
// needs root; mounted() tells whether it worked.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int kibibytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Fills the disk with a file of its own until about bytes are left.
    void leaveFree(qint64 bytes);

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
