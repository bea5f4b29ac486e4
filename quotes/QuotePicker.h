// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {
class ByteFile;
class Random;
}

// Picks quotations from a quote file.
//
// The file is bytes, with no header or escapes. Quotations are separated by
// the five bytes CR LF space CR LF: in a CR LF file, a line that holds exactly
// one space. Positions count bytes from 1. A pick draws a random start, takes
// the quotation after the first separator at or after it, and reads only as
// far as it needs, so picking from a huge file costs no more than from a
// small one.
class QuotePicker
{
public:
    static constexpr char separator[] = "\r\n \r\n";
    static constexpr qint64 separatorLength = 5;
    // The most bytes a pick shows, the quotation with its separator: 16 MiB.
    // A longer one stops the pick with an error naming its place.
    static constexpr qint64 longestQuotation = 16 * 1024 * 1024;

    // One whole pick: draws the random start and returns the quote text.
    // Throws runtime::Failure when the file cannot be read, is no regular
    // file, holds no quotations, or when the quotation picked is longer than
    // longestQuotation.
    static QByteArray GetQuote(const QString &path, runtime::Random &random);

    // The pick for a given random start, from 1 to the file's length.
    static QByteArray quoteTextAt(runtime::ByteFile &file, qint64 randomStart);

    // floor(r * length) + 1, formed in double precision: every byte of the
    // file is an equally likely start.
    static qint64 randomStart(qint64 length, double r);

    // The position just after the first separator that begins at or after
    // start and does not end on the file's last byte; 1 when there is none.
    static qint64 NextQuoteStart(runtime::ByteFile &file, qint64 start);

private:
    // The same, but only separators that end before furthestEnd count;
    // 0 when the search reached furthestEnd without finding one.
    static qint64 nextQuoteStartWithin(runtime::ByteFile &file, qint64 start, qint64 furthestEnd);
};
