// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineScanner.h"

#include "quotes/QuoteGrammar.h"
#include "runtime/ByteFile.h"

#include <cstring>

namespace {
// Reads start small, since a typical quotation is a few hundred bytes, and
// double up to a limit, so that a long quotation takes few reads.
constexpr qint64 firstChunk = 1024;
constexpr qint64 largestChunk = 1024 * 1024;
} // namespace

LineScanner::LineScanner(runtime::ByteFile &file, qint64 offset, char delimiter)
    : m_file(file)
    , m_bufferStart(offset)
    , m_next(offset)
    , m_chunk(firstChunk)
    , m_delimiter(delimiter)
{
}

bool LineScanner::next(Line &line)
{
    line = Line{};
    line.begin = m_next;
    qint64 length = 0; // bytes before the line feed
    // The line's first byte, and room for a second: a view of the line's
    // length up to two tells a line of "%" (QuoteGrammar::isPercentLine looks
    // at its size and its first byte alone). A hole's NUL is already there.
    char head[2] = {0, 0};
    char last = 0;
    for (;;) {
        if (m_next == m_bufferStart + m_buffer.size()) {
            // A sparse file's holes are NUL bytes, passed over unread:
            // text of the line, and never a line break.
            if (const qint64 hole = refill(); hole > 0) {
                length += hole;
                last = '\0';
                line.blank = false;
            }
            if (m_next == m_bufferStart + m_buffer.size()) {
                if (length == 0)
                    return false;
                line.textEnd = line.end = m_next;
                line.percent = QuoteGrammar::isPercentLine(QByteArrayView(head, qMin<qint64>(length, 2)), m_delimiter);
                return true;
            }
        }
        const char *bytes = m_buffer.constData() + (m_next - m_bufferStart);
        const qint64 available = m_bufferStart + m_buffer.size() - m_next;
        const auto *lineFeed = static_cast<const char *>(std::memchr(bytes, '\n', size_t(available)));
        const qint64 taken = lineFeed ? lineFeed - bytes : available;
        if (taken > 0) {
            if (length == 0)
                head[0] = bytes[0];
            for (qint64 i = 0; line.blank && i < taken; ++i)
                line.blank = QuoteGrammar::isBlankInLine(bytes[i]);
            last = bytes[taken - 1];
            length += taken;
            m_next += taken;
        }
        if (lineFeed) {
            const qint64 carriageReturn = length > 0 && last == '\r' ? 1 : 0;
            line.textEnd = m_next - carriageReturn;
            line.end = ++m_next;
            line.percent = QuoteGrammar::isPercentLine(QByteArrayView(head, qMin<qint64>(length - carriageReturn, 2)),
                                                       m_delimiter);
            return true;
        }
    }
}

qint64 LineScanner::refill()
{
    const qint64 data = m_file.skipHoles(m_next);
    const qint64 hole = data - m_next;
    if (hole > 0) {
        m_next = data;
        m_keep = -1;
    }
    if (m_keep >= m_bufferStart && m_keep <= m_next && m_next - m_keep <= m_keepMost) {
        QByteArray kept = m_buffer.sliced(m_keep - m_bufferStart);
        kept += m_file.read(m_chunk);
        m_buffer = std::move(kept);
        m_bufferStart = m_keep;
    } else {
        m_keep = -1;
        m_buffer = m_file.read(m_chunk);
        m_bufferStart = m_next;
    }
    m_chunk = qMin(2 * m_chunk, largestChunk);
    return qMax<qint64>(hole, 0);
}

void LineScanner::keepFrom(qint64 offset, qint64 most)
{
    m_keep = offset;
    m_keepMost = most;
}

std::optional<QByteArrayView> LineScanner::kept(qint64 from, qint64 to) const
{
    if (from < m_bufferStart || to > m_bufferStart + m_buffer.size() || to < from)
        return std::nullopt;
    return QByteArrayView(m_buffer).sliced(from - m_bufferStart, to - from);
}
