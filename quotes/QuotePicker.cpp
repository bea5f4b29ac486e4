// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotePicker.h"

#include "MailText.h"
#include "QuoteFile.h"
#include "QuoteSources.h"
#include "ByteFile.h"
#include "Failure.h"
#include "Paths.h"
#include "Random.h"

#include <QByteArrayView>
#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Reads start small, since a typical quotation is a few hundred bytes, and
// double up to a limit, so that a long quotation takes few reads.
constexpr qint64 firstChunk = 1024;
constexpr qint64 largestChunk = 1024 * 1024;

// The texts of this file, in their context in the catalogues, which lupdate
// finds as the program looks them up.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(QuotePicker)
};

[[noreturn]] void holdsNoQuotations(const QString &path)
{
    throw runtime::Failure(Text::tr("The quote file %1 holds no quotations").arg(runtime::nativePath(path))
                           + QuoteFile::nextStep(path));
}

[[noreturn]] void tooLong(const QString &path, qint64 quotationStart)
{
    throw runtime::Failure(Text::tr("The quotation at byte %1 of the quote file %2 is longer than %3 bytes")
                               .arg(quotationStart)
                               .arg(runtime::nativePath(path))
                               .arg(QuotePicker::longestQuotation));
}

// Where the first quotation begins, counted from 0: a byte order mark
// before it is no text.
qint64 textStart(runtime::ByteFile &file)
{
    return QuoteKind::textStart(file.readExactly(0, qMin<qint64>(file.size(), QuoteKind::byteOrderMark.size())));
}

// Whether a quotation would show nothing: blanks and line breaks alone.
bool isBlank(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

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
    LineScanner(runtime::ByteFile &file, qint64 offset)
        : m_file(file)
        , m_bufferStart(offset)
        , m_next(offset)
    {
    }

    // The next line; false when the file has no more bytes.
    bool next(Line &line)
    {
        line = Line{};
        line.begin = m_next;
        qint64 length = 0; // bytes before the line feed
        char first = 0;
        char last = 0;
        for (;;) {
            if (m_next == m_bufferStart + m_buffer.size()) {
                // A sparse file's holes are NUL bytes, passed over unread:
                // text of the line, and never a line break.
                const qint64 data = m_file.skipHoles(m_next);
                if (data > m_next) {
                    if (length == 0)
                        first = '\0';
                    length += data - m_next;
                    last = '\0';
                    line.blank = false;
                    m_next = data;
                }
                m_buffer = m_file.read(m_chunk);
                m_bufferStart = m_next;
                m_chunk = qMin(2 * m_chunk, largestChunk);
                if (m_buffer.isEmpty()) {
                    if (length == 0)
                        return false;
                    line.textEnd = line.end = m_next;
                    line.percent = length == 1 && first == '%';
                    return true;
                }
            }
            const char *bytes = m_buffer.constData() + (m_next - m_bufferStart);
            const qint64 available = m_bufferStart + m_buffer.size() - m_next;
            const auto *lineFeed = static_cast<const char *>(std::memchr(bytes, '\n', size_t(available)));
            const qint64 taken = lineFeed ? lineFeed - bytes : available;
            if (taken > 0) {
                if (length == 0)
                    first = bytes[0];
                for (qint64 i = 0; line.blank && i < taken; ++i)
                    line.blank = bytes[i] == '\r' || bytes[i] == ' ' || bytes[i] == '\t';
                last = bytes[taken - 1];
                length += taken;
                m_next += taken;
            }
            if (lineFeed) {
                const qint64 carriageReturn = length > 0 && last == '\r' ? 1 : 0;
                line.textEnd = m_next - carriageReturn;
                line.end = ++m_next;
                line.percent = length - carriageReturn == 1 && first == '%';
                return true;
            }
        }
    }

private:
    runtime::ByteFile &m_file;
    QByteArray m_buffer;
    qint64 m_bufferStart; // offset of m_buffer[0]
    qint64 m_next;        // offset of the next byte to scan
    qint64 m_chunk = firstChunk;
};

// The first quotation of a collection from offset from on that holds more
// than blanks: its bytes, without the line break of its last line. Lines of
// "%" in a row, and quotations that would show nothing, are passed over;
// from the end of the file the search goes on from its start when wrap is
// set.
QByteArray collectionQuotationFrom(runtime::ByteFile &file, qint64 from, bool wrap)
{
    for (;;) {
        LineScanner lines(file, from);
        qint64 begin = from;
        qint64 textEnd = from;
        bool content = false;
        Line line;
        while (lines.next(line)) {
            if (line.percent) {
                if (content)
                    break;
                begin = textEnd = line.end;
            } else {
                content = content || !line.blank;
                textEnd = line.textEnd;
            }
            // What a pick reads stays bounded, however the file goes on.
            if (content && textEnd - begin > QuotePicker::longestQuotation)
                tooLong(file.path(), begin + 1);
            if (!content && line.end - from > QuotePicker::longestQuotation) {
                throw runtime::Failure(Text::tr("The quote file %1 holds no quotation in the %2 bytes from byte %3")
                                           .arg(runtime::nativePath(file.path()))
                                           .arg(QuotePicker::longestQuotation)
                                           .arg(from + 1));
            }
        }
        if (content)
            return file.readExactly(begin, textEnd - begin);
        if (!wrap)
            holdsNoQuotations(file.path());
        wrap = false;
        from = textStart(file);
    }
}

} // namespace

Quote QuotePicker::GetQuote(const QuoteSources &sources, runtime::Random &random)
{
    const QList<QuoteSources::File> files = sources.files();
    qint64 total = 0;
    for (const QuoteSources::File &file : files)
        total += file.size;
    if (total == 0) {
        if (files.size() == 1)
            holdsNoQuotations(files.constFirst().path);
        QStringList named;
        for (const QuoteSources::File &file : files)
            named << runtime::nativePath(file.path);
        throw runtime::Failure(Text::tr("The quote files %1 hold no quotations").arg(named.join(QLatin1String(", "))));
    }

    const int draws = sources.maxLines() > 0 ? mostDraws : 1;
    for (int draw = 0; draw < draws; ++draw) {
        // One random start over all files together, as if they were one:
        // each file's share is its length, and inside a file the pick is the
        // file's own, wrapping to its first quotation.
        qint64 start = randomStart(total, random.next());
        auto file = files.cbegin();
        while (start > file->size) {
            start -= file->size;
            ++file;
        }
        runtime::ByteFile opened(file->path);
        if (opened.size() == 0)
            holdsNoQuotations(file->path);
        const QuoteKind::Kind kind = kindOf(opened);
        // A file that shrank since it was listed keeps a start inside it.
        const Quote quote = Quote::read(opened, kind, quoteTextAt(opened, kind, qMin(start, opened.size())));
        if (sources.maxLines() == 0 || lineCount(quote) <= sources.maxLines())
            return quote;
    }
    const QString limit =
        sources.maxLines() == 1 ? Text::tr("at most one line") : Text::tr("at most %1 lines").arg(sources.maxLines());
    throw runtime::Failure(Text::tr("No quotation of %1 (--max-lines) in %2 draws from %3")
                               .arg(limit)
                               .arg(mostDraws)
                               .arg(sources.named()));
}

QuoteKind::Kind QuotePicker::kindOf(runtime::ByteFile &file)
{
    const QByteArray head = file.readExactly(0, qMin(file.size(), QuoteKind::headLength));
    QuoteKind::requireText(head, file.path());
    return QuoteKind::of(head, head.size() == file.size());
}

QByteArray QuotePicker::quoteTextAt(runtime::ByteFile &file, qint64 randomStart)
{
    return quoteTextAt(file, QuoteKind::QuoteFormat, randomStart);
}

QByteArray QuotePicker::quoteTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    if (file.size() == 0)
        holdsNoQuotations(file.path());
    return QuoteKind::isCollection(kind) ? collectionTextAt(file, randomStart)
                                         : spaceLineTextAt(file, kind, randomStart);
}

QByteArray QuotePicker::spaceLineTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    const QByteArrayView needle = QuoteKind::spaceLine(kind);
    const qint64 length = file.size();
    // Past the end of the file twice: the whole file was walked.
    int wraps = 0;
    for (qint64 start = randomStart;;) {
        const qint64 quotationStart = nextQuoteStartWithin(file, needle, start, std::numeric_limits<qint64>::max());
        // A quotation start on the first byte of a separator is an empty
        // quotation; searching from one byte later passes over it. The search
        // goes no further than the longest quotation shown, so a file of
        // gigabytes without a separator is refused before it is read whole.
        const qint64 furthestEnd = quotationStart + longestQuotation;
        qint64 end = nextQuoteStartWithin(file, needle, quotationStart + 1, furthestEnd);
        if (end == 1)
            end = length + 1;
        if (end == 0 || end > furthestEnd)
            tooLong(file.path(), quotationStart);
        const qint64 from = quotationStart == 1 ? textStart(file) : quotationStart - 1;
        const QByteArray quotation = file.readExactly(from, end - 1 - from);
        // The quote format shows what its bytes hold, as it always did; the
        // LF kind passes over a quotation of blanks alone, as collections do.
        if (kind == QuoteKind::QuoteFormat || !isBlank(quotation))
            return QuoteKind::lineBreak(kind) + quotation;
        if (end > length && ++wraps == 2)
            holdsNoQuotations(file.path());
        // On to the quotation after the separator that ends this one.
        start = end > length ? length + 1 : end - needle.size();
    }
}

// The quotation after the first line of "%" that begins after the line
// the start falls in: so a separator, the line break before the "%" and the
// "%" line, counts from the byte of that line break on, as the quote
// format's separator counts from its first byte. When no such line
// follows, or only one that ends the file, the first quotation.
QByteArray QuotePicker::collectionTextAt(runtime::ByteFile &file, qint64 randomStart)
{
    LineScanner lines(file, randomStart - 1);
    Line line;
    // The line the start falls in, from the start on.
    bool first = true;
    while (lines.next(line)) {
        if (!first && line.percent) {
            if (line.end >= file.size())
                break;
            return collectionQuotationFrom(file, line.end, true);
        }
        first = false;
    }
    return collectionQuotationFrom(file, textStart(file), false);
}

qint64 QuotePicker::randomStart(qint64 length, double r)
{
    const qint64 start = static_cast<qint64>(std::floor(r * static_cast<double>(length))) + 1;
    // r * length can round up to length itself for r just below 1.
    return qBound<qint64>(1, start, qMax<qint64>(length, 1));
}

qint64 QuotePicker::NextQuoteStart(runtime::ByteFile &file, qint64 start)
{
    return nextQuoteStartWithin(file, QuoteKind::spaceLine(QuoteKind::QuoteFormat), start,
                                std::numeric_limits<qint64>::max());
}

int QuotePicker::lineCount(const Quote &quote)
{
    return int(qMin<qsizetype>(MailText::quotation(quote).count('\n'), std::numeric_limits<int>::max()));
}

qint64 QuotePicker::nextQuoteStartWithin(runtime::ByteFile &file, QByteArrayView needle, qint64 start,
                                         qint64 furthestEnd)
{
    const qint64 length = file.size();
    if (start > length)
        return 1;

    // Scan forward from start. The last few bytes of each chunk are kept so
    // that a separator across two chunks is still found; nothing before
    // start is ever looked at, so a separator that begins before it is not
    // found even when start falls inside it.
    QByteArray window;
    qint64 windowStart = start; // file position of window[0]
    qint64 next = start;        // file position of the next byte to read
    file.seek(start - 1);
    for (qint64 chunkSize = firstChunk;; chunkSize = qMin(2 * chunkSize, largestChunk)) {
        // A separator found must end at or before furthestEnd - 1.
        // A sparse file's holes hold only NUL bytes and so no separator,
        // nor any part of one: they are passed over unread.
        const qint64 data = file.skipHoles(next - 1) + 1;
        if (data > next) {
            window.clear();
            windowStart = next = data;
        }
        const qint64 allowed = qMin(chunkSize, furthestEnd - next);
        // Holes may reach past the bound, or to the end of the file.
        if (allowed <= 0)
            return next <= length ? 0 : 1;
        const QByteArray chunk = file.read(allowed);
        if (chunk.isEmpty())
            return 1;
        next += chunk.size();
        window += chunk;
        const qsizetype found = window.indexOf(needle);
        if (found >= 0) {
            const qint64 after = windowStart + found + needle.size();
            // A separator that ends on the file's last byte does not count.
            return after > length ? 1 : after;
        }
        const qsizetype keep = qMin<qsizetype>(window.size(), needle.size() - 1);
        windowStart += window.size() - keep;
        window = window.right(keep);
    }
}
