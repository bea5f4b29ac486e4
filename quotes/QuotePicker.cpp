// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotePicker.h"

#include "LineScanner.h"
#include "MailText.h"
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

QString tr(const char *text)
{
    return QCoreApplication::translate("QuotePicker", text);
}

[[noreturn]] void holdsNoQuotations(const QString &path)
{
    throw runtime::Failure(tr("The quote file %1 holds no quotations").arg(runtime::nativePath(path)));
}

[[noreturn]] void tooLong(const QString &path, qint64 quotationStart)
{
    throw runtime::Failure(tr("The quotation at byte %1 of the quote file %2 is longer than %3 bytes")
                               .arg(quotationStart)
                               .arg(runtime::nativePath(path))
                               .arg(QuotePicker::longestQuotation));
}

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
                throw runtime::Failure(tr("The quote file %1 holds no quotation in the %2 bytes from byte %3")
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
        from = 0;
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
        throw runtime::Failure(tr("The quote files %1 hold no quotations").arg(named.join(QLatin1String(", "))));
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
        const Quote quote{quoteTextAt(opened, kind, qMin(start, opened.size())), kind};
        if (sources.maxLines() == 0 || lineCount(quote) <= sources.maxLines())
            return quote;
    }
    const QString limit =
        sources.maxLines() == 1 ? tr("at most one line") : tr("at most %1 lines").arg(sources.maxLines());
    throw runtime::Failure(
        tr("No quotation of %1 (--max-lines) in %2 draws from %3").arg(limit).arg(mostDraws).arg(sources.named()));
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
    const qint64 quotationStart = nextQuoteStartWithin(file, needle, randomStart, std::numeric_limits<qint64>::max());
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
    QByteArray quoteText = QuoteKind::lineBreak(kind);
    quoteText += file.readExactly(quotationStart - 1, end - quotationStart);
    return quoteText;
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
    return collectionQuotationFrom(file, 0, false);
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
