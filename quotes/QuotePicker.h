// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Quote.h"
#include "QuoteKind.h"

#include <QByteArray>
#include <QString>

namespace runtime {
class ByteFile;
class Random;
} // namespace runtime
class QuoteSources;

// Picks quotations from quote files.
//
// The quote format is bytes, with no header or escapes. Quotations are
// separated by the five bytes CR LF space CR LF: in a CR LF file, a line that
// holds exactly one space. Positions count bytes from 1. A pick draws a
// random start, takes the quotation after the first separator at or after
// it, and reads only as far as it needs, so picking from a huge file costs no
// more than from a small one. The other kinds (QuoteKind) are picked the
// same way, each with its own separator, so a quotation's share follows the
// same rule in all of them.
class QuotePicker
{
public:
    // The most bytes a pick shows, the quotation with its separator: 16 MiB.
    // A longer one stops the pick with an error naming its place.
    static constexpr qint64 longestQuotation = 16 * 1024 * 1024;
    // With a limit on lines, the draws made before giving up.
    static constexpr int mostDraws = 1000;

    // The program's pick: lists the files of the sources anew, draws a
    // random start over all of them together and returns the quote text there. With a limit on lines it draws afresh,
    // from a new random start, until a quotation fits, so the quotations
    // that fit keep their shares among themselves. Throws runtime::Failure
    // when a file cannot be read, the sources hold no quotations, the
    // quotation picked is longer than longestQuotation, or no draw fits.
    static Quote GetQuote(const QuoteSources &sources, runtime::Random &random);

    // The pick for a given random start, from 1 to the file's length.
    static QByteArray quoteTextAt(runtime::ByteFile &file, qint64 randomStart);
    static QByteArray quoteTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart);

    // The file's kind, from its first bytes; throws runtime::Failure when
    // it is no text.
    static QuoteKind::Kind kindOf(runtime::ByteFile &file);

    // floor(r * length) + 1, formed in double precision: every byte of the
    // file is an equally likely start.
    static qint64 randomStart(qint64 length, double r);

    // The position just after the first separator that begins at or after
    // start and does not end on the file's last byte; 1 when there is none.
    static qint64 NextQuoteStart(runtime::ByteFile &file, qint64 start);

    // The lines of a quotation as a mail program gets it.
    static int lineCount(const Quote &quote);

private:
    // The same, but only separators that end before furthestEnd count;
    // 0 when the search reached furthestEnd without finding one.
    static qint64 nextQuoteStartWithin(runtime::ByteFile &file, QByteArrayView needle, qint64 start,
                                       qint64 furthestEnd);
    static QByteArray spaceLineTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart);
    static QByteArray collectionTextAt(runtime::ByteFile &file, qint64 randomStart);
};
