// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the picks come from: the quote files and folders chosen once at
// start-up, and the longest quotation wanted, in lines. Every pick lists
// the files anew, so a file added to a folder, changed or removed counts
// from the next pick on.
//
// A folder stands for the quote files directly in it, in byte order of
// their names: not those in its subfolders, not fortune's index files
// (names ending in ".dat"), not hidden files (names beginning with "."),
// and not what is no text (a NUL byte in its first 8 KiB, as git tells
// binary files) or no regular file. A file reached twice, by two names or
// through a link such as fortune's ".u8" ones, counts once.
class QuoteSources
{
public:
    struct File
    {
        QString path;
        qint64 size = 0;
    };

    QuoteSources() = default;
    // paths: absolute paths of files and folders. maxLines 0: any length.
    // fileOnly: the one path is the usual quote file, read as a file even
    // where a folder stands at its name.
    explicit QuoteSources(QStringList paths, int maxLines = 0, bool fileOnly = false);

    // The usual quote file (QuoteFile::usualSource()).
    static QuoteSources usual(int maxLines = 0);

    const QStringList &paths() const { return m_paths; }
    int maxLines() const { return m_maxLines; }
    bool isEmpty() const { return m_paths.isEmpty(); }
    bool fileOnly() const { return m_fileOnly; }

    // The quote files that the sources reach now. A file named by itself
    // must be a readable text file. Every file that a folder holds must be
    // readable, as a named one must: one that cannot be read stops the pick
    // with an error naming it rather than quietly changing every other
    // file's share. Throws runtime::Failure for such a file, for a folder
    // that cannot be read, and for a folder that holds no quote file.
    QList<File> files() const;

    // Every regular file that the sources reach, whatever it holds: the
    // files that no signature may overwrite. Never throws.
    QStringList everyFile() const;

    // The sources as a message names them.
    QString named() const;

private:
    QStringList m_paths;
    int m_maxLines = 0;
    bool m_fileOnly = false;
};
