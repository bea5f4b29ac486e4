// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteGrammar.h"

#include "quotes/LineScanner.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <limits>
#include <optional>

// The texts of this file are the pick's, in its context QuotePicker in the
// catalogues.
using runtime::Translations::translate;

namespace {
// Reads start small, since a typical quotation is a few hundred bytes, and
// double up to a limit, so that a long quotation takes few reads.
constexpr qint64 firstChunk = 1024;
constexpr qint64 largestChunk = 1024 * 1024;

using QuoteGrammar::longestQuotation;
using QuoteGrammar::Placed;
using QuoteGrammar::refuseEmpty;

[[noreturn]] void tooLong(const QString &path, qint64 quotationStart)
{
    throw runtime::Failure(
        translate("QuotePicker", "The quotation at byte %1 of the quote file %2 is longer than %3 bytes")
            .arg(quotationStart)
            .arg(runtime::nativePath(path))
            .arg(longestQuotation));
}

// The position just after the first separator of kind that begins at or
// after start and does not end on the file's last byte, as nextQuoteStart;
// but only separators that end before furthestEnd count: 0 when the search
// reached furthestEnd without finding one.
qint64 nextQuoteStartWithin(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 start, qint64 furthestEnd)
{
    const QByteArrayView needle = QuoteKind::spaceLine(kind);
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
            const qint64 separator = windowStart - 1 + found;
            return QuoteGrammar::separatorCounts(kind, separator, length) ? separator + needle.size() + 1 : 1;
        }
        const qsizetype keep = qMin<qsizetype>(window.size(), needle.size() - 1);
        windowStart += window.size() - keep;
        window = window.right(keep);
    }
}

// The quotation's bytes from quotationStart up to the end of the separator
// after it; end: where that search ended, counted from 1.
QByteArray spaceLineQuotation(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 quotationStart, qint64 *end)
{
    const qint64 length = file.size();
    // A quotation start on the first byte of a separator is an empty
    // quotation; searching from one byte later passes over it. The search
    // goes no further than the longest quotation shown, so a file of
    // gigabytes without a separator is refused before it is read whole.
    const qint64 furthestEnd = quotationStart + longestQuotation;
    qint64 found = nextQuoteStartWithin(file, kind, quotationStart + 1, furthestEnd);
    if (found == 1)
        found = length + 1;
    if (found == 0 || found > furthestEnd)
        tooLong(file.path(), quotationStart);
    if (end)
        *end = found;
    const qint64 from = quotationStart == 1 ? QuoteKind::textStart(file) : quotationStart - 1;
    return file.readExactly(from, found - 1 - from);
}

QByteArray spaceLineTextFrom(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 quotationStart)
{
    return QuoteKind::lineBreak(kind) + spaceLineQuotation(file, kind, quotationStart, nullptr);
}

// The first quotation of a collection from offset from on that holds more
// than blanks: its bytes, without the line break of its last line. Lines of
// "%" in a row, and quotations that would show nothing, are passed over;
// from the end of the file the search goes on from its start when wrap is
// set. delimiter: the character of a collection's separator lines.
Placed collectionQuotationFrom(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 from, bool wrap, char delimiter)
{
    const bool emptyLines = QuoteKind::isParagraphs(kind);
    for (;;) {
        LineScanner lines(file, from, delimiter);
        // The quotation's bytes as the scan reads them, not read again.
        lines.keepFrom(from, longestQuotation);
        qint64 begin = from;
        qint64 textEnd = from;
        bool content = false;
        Line line;
        while (lines.next(line)) {
            if (QuoteGrammar::separates(emptyLines, line)) {
                if (content)
                    break;
                begin = textEnd = line.end;
            } else {
                content = content || !line.blank;
                textEnd = line.textEnd;
            }
            // What a pick reads stays bounded, however the file goes on.
            if (content && textEnd - begin > longestQuotation)
                tooLong(file.path(), begin + 1);
            if (!content && line.end - from > longestQuotation) {
                throw runtime::Failure(
                    translate("QuotePicker", "The quote file %1 holds no quotation in the %2 bytes from byte %3")
                        .arg(runtime::nativePath(file.path()))
                        .arg(longestQuotation)
                        .arg(from + 1));
            }
        }
        if (content) {
            if (const std::optional<QByteArrayView> kept = lines.kept(begin, textEnd))
                return {kept->toByteArray(), begin};
            return {file.readExactly(begin, textEnd - begin), begin};
        }
        if (!wrap)
            refuseEmpty(file.path());
        wrap = false;
        from = QuoteKind::textStart(file);
    }
}

Placed spaceLineTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    const QByteArrayView needle = QuoteKind::spaceLine(kind);
    const qint64 length = file.size();
    // Past the end of the file twice: the whole file was walked.
    int wraps = 0;
    for (qint64 start = randomStart;;) {
        const qint64 quotationStart = nextQuoteStartWithin(file, kind, start, std::numeric_limits<qint64>::max());
        qint64 end = 0;
        const QByteArray quotation = spaceLineQuotation(file, kind, quotationStart, &end);
        // The quote format shows what its bytes hold, blank or not; the LF
        // kind passes over a quotation of blanks alone, as collections do.
        if (kind == QuoteKind::QuoteFormat || !QuoteGrammar::isBlank(quotation))
            return {QuoteKind::lineBreak(kind) + quotation, quotationStart - 1};
        if (end > length && ++wraps == 2)
            refuseEmpty(file.path());
        // On to the quotation after the separator that ends this one.
        start = end > length ? length + 1 : end - needle.size();
    }
}

// The quotation after the first line of "%" that begins after the line
// the start falls in: so a separator, the line break before the "%" and the
// "%" line, counts from the byte of that line break on, as the quote
// format's separator counts from its first byte. When no such line
// follows, or only one that ends the file, the first quotation.
Placed collectionTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    const char delimiter = QuoteKind::indexDelimiter(file);
    LineScanner lines(file, randomStart - 1, delimiter);
    const bool emptyLines = QuoteKind::isParagraphs(kind);
    Line line;
    // The line the start falls in, from the start on.
    bool first = true;
    while (lines.next(line)) {
        if (!first && QuoteGrammar::separates(emptyLines, line)) {
            if (!QuoteGrammar::percentLineCounts(line.end, file.size()))
                break;
            return collectionQuotationFrom(file, kind, line.end, true, delimiter);
        }
        first = false;
    }
    return collectionQuotationFrom(file, kind, QuoteKind::textStart(file), false, delimiter);
}

// Whether the line that ends just before offset is an empty one, which
// holds blanks alone: read back to the line feed before it, or to where
// the text begins, after a byte order mark.
bool afterEmptyLine(runtime::ByteFile &file, qint64 offset)
{
    const qint64 textStart = QuoteKind::textStart(file);
    if (offset <= textStart || file.readExactly(offset - 1, 1) != "\n")
        return false;
    constexpr qint64 piece = 256;
    for (qint64 to = offset - 1; to > textStart;) {
        const qint64 from = qMax(textStart, to - piece);
        const QByteArray before = file.readExactly(from, to - from);
        for (qsizetype i = before.size() - 1; i >= 0; --i) {
            if (before.at(i) == '\n')
                return true;
            if (!QuoteGrammar::isBlankInLine(before.at(i)))
                return false;
        }
        to = from;
    }
    return true;
}

} // namespace

void QuoteGrammar::refuseEmpty(const QString &path)
{
    throw UsualQuoteFile::withNextStep(
        runtime::Failure(
            translate("QuotePicker", "The quote file %1 holds no quotations").arg(runtime::nativePath(path))),
        path);
}

bool QuoteGrammar::isBlank(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (!isBlankInLine(c) && c != '\n')
            return false;
    }
    return true;
}

QuoteGrammar::Placed QuoteGrammar::placedAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    if (file.size() == 0)
        refuseEmpty(file.path());
    return QuoteKind::isCollection(kind) ? collectionTextAt(file, kind, randomStart)
                                         : spaceLineTextAt(file, kind, randomStart);
}

QByteArray QuoteGrammar::quoteTextFrom(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 begin)
{
    if (file.size() == 0)
        refuseEmpty(file.path());
    return QuoteKind::isCollection(kind)
               ? collectionQuotationFrom(file, kind, begin, false, QuoteKind::indexDelimiter(file)).text
               : spaceLineTextFrom(file, kind, begin + 1);
}

QByteArray QuoteGrammar::quoteTextAt(runtime::ByteFile &file, qint64 randomStart)
{
    return quoteTextAt(file, QuoteKind::QuoteFormat, randomStart);
}

QByteArray QuoteGrammar::quoteTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart)
{
    return placedAt(file, kind, randomStart).text;
}

qint64 QuoteGrammar::nextQuoteStart(runtime::ByteFile &file, qint64 start)
{
    return nextQuoteStartWithin(file, QuoteKind::QuoteFormat, start, std::numeric_limits<qint64>::max());
}

bool QuoteGrammar::mayBegin(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 offset, bool first)
{
    if (offset < 0 || offset >= file.size())
        return false;
    const QByteArrayView spaceLine = QuoteKind::spaceLine(kind);
    if (!QuoteKind::isCollection(kind)) {
        if (offset == 0)
            return first;
        return offset >= spaceLine.size() && file.readExactly(offset - spaceLine.size(), spaceLine.size()) == spaceLine;
    }
    if (first && offset <= QuoteKind::byteOrderMark.size())
        return true;
    if (QuoteKind::isParagraphs(kind))
        return afterEmptyLine(file, offset);
    // Just after a line of "%" that begins the file or follows a line feed;
    // four bytes hold the longest such ending, LF "%" CR LF.
    const qint64 from = qMax<qint64>(0, offset - 4);
    const QByteArray before = file.readExactly(from, offset - from);
    if (!before.endsWith('\n'))
        return false;
    QByteArrayView text = QByteArrayView(before).chopped(1);
    if (text.endsWith('\r'))
        text.chop(1);
    const qsizetype lineFeed = text.lastIndexOf('\n');
    return (lineFeed >= 0 || from == 0) && isPercentLine(text.sliced(lineFeed + 1), QuoteKind::indexDelimiter(file));
}
