// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace runtime {
class ByteFile;
} // namespace runtime

// One line of a collection by its offsets in the file, counted from 0:
// where it begins, where its text ends (before its LF or CR LF) and where
// it ends (after its line break, or at the end of the file).
struct Line
{
    qint64 begin = 0;
    qint64 textEnd = 0;
    qint64 end = 0;
    bool percent = false; // its text is exactly the separator, "%" or the one its index names
    bool blank = true;    // it holds nothing but blanks: spaces, tabs, carriage returns
};

// Reads a file line by line from an offset, in reads that start small and
// double as the separator search's do. Only offsets are kept, never the
// lines, so a line of gigabytes costs no memory.
class LineScanner
{
public:
    // delimiter: the character whose line separates quotations.
    LineScanner(runtime::ByteFile &file, qint64 offset, char delimiter = '%');

    // The next line; false when the file has no more bytes.
    bool next(Line &line);

    // Keeps the bytes from offset on as the reads go on, so that a reader
    // of the lines gets them without reading them again; the offset moves
    // on with the next call. Bytes are kept up to most of them, and only
    // while no hole of a sparse file was passed over: memory stays flat.
    void keepFrom(qint64 offset, qint64 most);
    // The bytes from from to to, while the last read holds them.
    std::optional<QByteArrayView> kept(qint64 from, qint64 to) const;

private:
    // Reads the next piece after the bytes scanned, keeping what is to be
    // kept; returns the length of the hole of NUL bytes passed over first.
    qint64 refill();

    runtime::ByteFile &m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart; // offset of m_buffer[0]
    qint64 m_next;        // offset of the next byte to scan
    qint64 m_chunk;
    char m_delimiter;
    qint64 m_keep = -1; // where the kept bytes begin; -1: none kept
    qint64 m_keepMost = 0;
};
