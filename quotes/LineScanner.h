// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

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
    bool percent = false; // its text is exactly "%"
    bool blank = true;    // it holds nothing but blanks: spaces, tabs, carriage returns
};

// Reads a file line by line from an offset, in reads that start small and
// double as the separator search's do. Only offsets are kept, never the
// lines, so a line of gigabytes costs no memory.
class LineScanner
{
public:
    LineScanner(runtime::ByteFile &file, qint64 offset);

    // The next line; false when the file has no more bytes.
    bool next(Line &line);

private:
    runtime::ByteFile &m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart; // offset of m_buffer[0]
    qint64 m_next;        // offset of the next byte to scan
    qint64 m_chunk;
};
