// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotePicker.h"

#include "ByteFile.h"
#include "Failure.h"
#include "Paths.h"
#include "Random.h"

#include <QByteArrayView>
#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {
// Reads start small, since a typical quotation is a few hundred bytes, and
// double up to a limit, so that a long quotation takes few reads.
constexpr qint64 firstChunk = 1024;
constexpr qint64 largestChunk = 1024 * 1024;
} // namespace

QByteArray QuotePicker::GetQuote(const QString &path, runtime::Random &random)
{
    runtime::ByteFile file(path);
    return quoteTextAt(file, randomStart(file.size(), random.next()));
}

QByteArray QuotePicker::quoteTextAt(runtime::ByteFile &file, qint64 randomStart)
{
    const qint64 length = file.size();
    if (length == 0) {
        throw runtime::Failure(QCoreApplication::translate("QuotePicker", "The quote file %1 holds no quotations")
                                   .arg(runtime::nativePath(file.path())));
    }
    const qint64 quotationStart = NextQuoteStart(file, randomStart);
    // A quotation start on the first byte of a separator is an empty
    // quotation; searching from one byte later passes over it. The search
    // goes no further than the longest quotation shown, so a file of
    // gigabytes without a separator is refused before it is read whole.
    const qint64 furthestEnd = quotationStart + longestQuotation;
    qint64 end = nextQuoteStartWithin(file, quotationStart + 1, furthestEnd);
    if (end == 1)
        end = length + 1;
    if (end == 0 || end > furthestEnd) {
        throw runtime::Failure(
            QCoreApplication::translate("QuotePicker",
                                        "The quotation at byte %1 of the quote file %2 is longer than %3 bytes")
                .arg(quotationStart)
                .arg(runtime::nativePath(file.path()))
                .arg(longestQuotation));
    }
    QByteArray quoteText("\r\n");
    quoteText += file.readExactly(quotationStart - 1, end - quotationStart);
    return quoteText;
}

qint64 QuotePicker::randomStart(qint64 length, double r)
{
    const qint64 start = static_cast<qint64>(std::floor(r * static_cast<double>(length))) + 1;
    // r * length can round up to length itself for r just below 1.
    return qBound<qint64>(1, start, qMax<qint64>(length, 1));
}

qint64 QuotePicker::NextQuoteStart(runtime::ByteFile &file, qint64 start)
{
    return nextQuoteStartWithin(file, start, std::numeric_limits<qint64>::max());
}

qint64 QuotePicker::nextQuoteStartWithin(runtime::ByteFile &file, qint64 start, qint64 furthestEnd)
{
    const qint64 length = file.size();
    if (start > length)
        return 1;

    // Scan forward from start. The last few bytes of each chunk are kept so
    // that a separator across two chunks is still found; nothing before
    // start is ever looked at, so a separator that begins before it is not
    // found even when start falls inside it.
    const QByteArrayView needle(separator, separatorLength);
    QByteArray window;
    qint64 windowStart = start; // file position of window[0]
    qint64 next = start; // file position of the next byte to read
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
            const qint64 after = windowStart + found + separatorLength;
            // A separator that ends on the file's last byte does not count.
            return after > length ? 1 : after;
        }
        const qsizetype keep = qMin<qsizetype>(window.size(), separatorLength - 1);
        windowStart += window.size() - keep;
        window = window.right(keep);
    }
}
