// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteWalker.h"

#include "quotes/LineScanner.h"
#include "quotes/QuoteGrammar.h"
#include "runtime/ByteFile.h"

namespace {
constexpr qint64 firstChunk = 64 * 1024;
constexpr qint64 largestChunk = 1024 * 1024;

// Whether the bytes from from to to hold blanks and line breaks alone; read
// only as far as the first other byte.
bool blankBetween(runtime::ByteFile &file, qint64 from, qint64 to)
{
    while (from < to) {
        const QByteArray piece = file.readExactly(from, qMin(to - from, firstChunk));
        if (!QuoteGrammar::isBlank(piece))
            return false;
        from += piece.size();
    }
    return true;
}
} // namespace

// What a walk reads with: lines for a collection, else the places of the
// separator, overlapping ones too, as the pick's own search finds them.
class QuoteWalker::Scanner
{
public:
    // lines: where the lines are read from, after a byte order mark, which
    // is no text.
    Scanner(runtime::ByteFile &file, QByteArrayView needle, qint64 lines, char delimiter)
        : m_file(file)
        , m_lines(file, lines, delimiter)
        , m_needle(needle)
    {
        m_file.seek(0);
    }

    bool nextLine(Line &line) { return m_lines.next(line); }
    void keepFrom(qint64 offset) { m_lines.keepFrom(offset, QuoteGrammar::longestQuotation); }
    std::optional<QByteArrayView> kept(qint64 from, qint64 to) const { return m_lines.kept(from, to); }

    // The offset of the next place where the separator begins; -1 at the
    // end of the file.
    qint64 nextSeparator()
    {
        for (;;) {
            const qsizetype found = m_window.indexOf(m_needle, m_from);
            if (found >= 0) {
                m_from = found + 1;
                return m_windowStart + found;
            }
            // A sparse file's holes hold only NUL bytes: no separator, nor
            // any part of one.
            const qint64 data = m_file.skipHoles(m_next);
            const qsizetype keep = qMin<qsizetype>(m_window.size(), m_needle.size() - 1);
            if (data > m_next) {
                m_window.clear();
                m_windowStart = m_next = data;
            } else {
                m_windowStart += m_window.size() - keep;
                m_window = m_window.right(keep);
            }
            m_from = 0;
            const QByteArray chunk = m_file.read(m_chunk);
            m_chunk = qMin(2 * m_chunk, largestChunk);
            if (chunk.isEmpty())
                return -1;
            m_next += chunk.size();
            m_window += chunk;
        }
    }

private:
    runtime::ByteFile &m_file;
    LineScanner m_lines;
    QByteArrayView m_needle;
    QByteArray m_window;
    qint64 m_windowStart = 0; // offset of m_window[0]
    qint64 m_next = 0;        // offset of the next byte to read
    qsizetype m_from = 0;     // where in m_window the search goes on
    qint64 m_chunk = firstChunk;
};

QuoteWalker::QuoteWalker(runtime::ByteFile &file, QuoteKind::Kind kind, Order order)
    : m_file(file)
    , m_kind(kind)
    , m_holdTarget(order == Order::WholeCounts)
    , m_emptyLines(QuoteKind::isParagraphs(kind))
    , m_textStart(QuoteKind::textStart(file))
    , m_scanner(std::make_unique<Scanner>(file, QuoteKind::spaceLine(kind), m_textStart,
                                          QuoteKind::isCollection(kind) ? QuoteKind::indexDelimiter(file)
                                                                        : QuoteGrammar::percentLine.front()))
{
    // The first quotation, which every start that finds no separator
    // shows.
    if (!QuoteKind::isCollection(kind) && file.size() > 0)
        m_open.push_back(Open{});
    if (QuoteKind::isCollection(kind))
        m_begin = m_textEnd = m_textStart;
}

QuoteWalker::~QuoteWalker() = default;

bool QuoteWalker::next(WalkedQuotation &quotation)
{
    return QuoteKind::isCollection(m_kind) ? nextInCollection(quotation) : nextSpaceLine(quotation);
}

// A random start shows the quotation after the first separator that begins
// at or after it and does not end on the file's last byte; its text runs to
// the first such separator that begins after its own first byte. So each
// separator that counts opens a quotation, and closes those that began
// before it.
void QuoteWalker::readToNextClose()
{
    const qint64 length = m_file.size();
    const qint64 needle = QuoteKind::spaceLine(m_kind).size();
    while (m_done.empty() && !m_atEnd) {
        const qint64 separator = m_scanner->nextSeparator();
        if (separator < 0) {
            for (Open &open : m_open) {
                open.quotation.end = length;
                m_done.push_back(open);
            }
            m_open.clear();
            m_startsOfFirst = length - m_startsFrom;
            m_atEnd = true;
            break;
        }
        if (!QuoteGrammar::separatorCounts(m_kind, separator, length))
            continue;
        while (!m_open.empty() && m_open.front().quotation.begin < separator) {
            m_open.front().quotation.end = separator;
            m_open.front().successor = separator + needle;
            m_done.push_back(m_open.front());
            m_open.pop_front();
        }
        // The starts from the last separator's on find this one.
        const qint64 startsEnd = QuoteGrammar::startsBefore(m_kind, separator, m_textStart);
        m_open.push_back(Open{WalkedQuotation{separator + needle, 0, startsEnd - m_startsFrom}, -1});
        m_startsFrom = startsEnd;
    }
}

bool QuoteWalker::nextSpaceLine(WalkedQuotation &quotation)
{
    for (;;) {
        readToNextClose();
        while (!m_done.empty()) {
            Open done = m_done.front();
            m_done.pop_front();
            if (const auto passed = m_pending.find(done.quotation.begin); passed != m_pending.end()) {
                done.quotation.starts += passed->second;
                m_pending.erase(passed);
            }
            const bool target = done.quotation.begin == m_wrapTarget;
            // The LF kind passes over a quotation of blanks alone, as
            // collections do: its starts show the one the pick goes on to.
            const qint64 from = done.quotation.begin == 0 ? m_textStart : done.quotation.begin;
            if (m_kind != QuoteKind::QuoteFormat && blankBetween(m_file, from, done.quotation.end)) {
                if (done.successor >= 0)
                    m_pending[done.successor] += done.quotation.starts;
                else
                    m_startsOfFirst += done.quotation.starts;
                if (target)
                    m_wrapTarget = done.successor;
                continue;
            }
            if (target && m_holdTarget) {
                m_held = done.quotation;
                continue;
            }
            quotation = done.quotation;
            return true;
        }
        if (m_atEnd)
            return giveHeld(quotation);
    }
}

// A start shows the quotation after the first line of "%" that begins
// after the line the start falls in and does not end the file, or, when
// that holds only blanks, the next one that holds more; past the last, the
// first. So the starts from one such line of "%" to the next lead to the
// quotation after the second.
bool QuoteWalker::nextInCollection(WalkedQuotation &quotation)
{
    Line line;
    while (!m_atEnd) {
        WalkedQuotation found;
        bool content = false;
        if (!m_scanner->nextLine(line)) {
            m_atEnd = true;
            content = m_content;
            found = WalkedQuotation{m_begin, m_textEnd, m_pendingStarts};
            if (content)
                m_pendingStarts = 0;
            m_startsOfFirst = m_pendingStarts + m_file.size() - m_startsFrom;
        } else if (!QuoteGrammar::separates(m_emptyLines, line)) {
            m_content = m_content || !line.blank;
            m_textEnd = line.textEnd;
            continue;
        } else {
            content = m_content;
            found = WalkedQuotation{m_begin, m_textEnd, m_pendingStarts};
            if (content)
                m_pendingStarts = 0;
            if (QuoteGrammar::percentLineCounts(line.end, m_file.size())) {
                const qint64 startsEnd = QuoteGrammar::startsBefore(m_kind, line.begin, m_textStart);
                m_pendingStarts += startsEnd - m_startsFrom;
                m_startsFrom = startsEnd;
            }
            m_begin = m_textEnd = line.end;
            m_content = false;
            if (m_keepTexts)
                m_scanner->keepFrom(m_begin);
        }
        if (!content)
            continue;
        // The first comes last: the starts past the last line of "%"
        // wrap round to it.
        if (!m_held && m_holdTarget) {
            m_held = found;
            continue;
        }
        if (!m_held)
            m_held = found; // given already: only its place matters
        quotation = found;
        return true;
    }
    return giveHeld(quotation);
}

bool QuoteWalker::giveHeld(WalkedQuotation &quotation)
{
    if (!m_held || m_heldGiven || !m_holdTarget)
        return false;
    m_heldGiven = true;
    quotation = *m_held;
    quotation.starts += m_startsOfFirst;
    return true;
}

void QuoteWalker::keepTexts()
{
    m_keepTexts = true;
    if (QuoteKind::isCollection(m_kind))
        m_scanner->keepFrom(m_begin);
}

QByteArray QuoteWalker::quoteText(const WalkedQuotation &quotation)
{
    constexpr qint64 longest = QuoteGrammar::longestQuotation;
    // A longer one is refused by the grammar, with its message.
    if (m_kind == QuoteKind::Collection || m_kind == QuoteKind::CrLfCollection) {
        if (quotation.end - quotation.begin <= longest) {
            if (const std::optional<QByteArrayView> bytes = m_scanner->kept(quotation.begin, quotation.end))
                return bytes->toByteArray();
        }
    } else if (m_kind == QuoteKind::QuoteFormat || m_kind == QuoteKind::LineFeedQuotes) {
        // Its bytes and the separator after it, where one follows.
        const qint64 length = m_file.size();
        const QByteArrayView separator = QuoteKind::spaceLine(m_kind);
        const qint64 to = quotation.end < length ? quotation.end + separator.size() : length;
        if (to - quotation.begin <= longest) {
            const qint64 from = quotation.begin == 0 ? m_textStart : quotation.begin;
            return QuoteKind::lineBreak(m_kind) + m_file.readExactly(from, to - from);
        }
    }
    return QuoteGrammar::quoteTextFrom(m_file, m_kind, quotation.begin);
}
