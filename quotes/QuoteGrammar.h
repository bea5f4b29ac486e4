// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/LineScanner.h"
#include "quotes/QuoteKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace runtime {
class ByteFile;
} // namespace runtime

// Where the quotations of a quote file are, for every kind: its separators,
// the quotation that a random start of the byte-position pick shows, where
// that quotation begins and ends, and how many starts lead to it. The pick
// reads one quotation from a start (placedAt); the walk of a whole file
// (QuoteWalker) counts the starts with the same rules, so both give every
// quotation the same share.
//
// Positions handed to the pick count bytes from 1; offsets count from 0.
//
// The kinds that separate by a line of one space (QuoteKind::spaceLine): a
// start shows the quotation after the first separator that begins at or
// after it and does not end on the file's last byte (separatorCounts); that
// quotation runs to the first such separator that begins after its own
// first byte. A start past the last separator that counts wraps round to
// the first quotation. So the starts from one separator that counts up to
// the next lead to the quotation after the second (startsBefore).
//
// Collections and paragraphs, the kinds read line by line: a start shows the quotation after the first line of "%" that
// begins after the line the start falls in and does not end the file
// (percentLineCounts); lines of "%" in a row, and quotations of blanks
// alone, are passed over to the next that holds more. Past the last such
// line, the first quotation. Paragraphs read the same way with empty lines,
// which hold blanks alone, in place of the lines of "%": so the empty lines
// in a row between two paragraphs are one separator.
namespace QuoteGrammar {

// The most bytes a pick reads for one quotation, with its separator: 16 MiB.
// A longer one stops the pick with an error naming its place.
constexpr qint64 longestQuotation = 16 * 1024 * 1024;

// The text of a collection's separator line, without its line break.
constexpr QByteArrayView percentLine{"%"};
// The text of the space-line kinds' separator line.
constexpr QByteArrayView spaceLineText{" "};

// Whether a line's text, without its line break, is the separator of a
// collection: "%", or the character its fortune index names
// (QuoteKind::indexDelimiter).
constexpr bool isPercentLine(QByteArrayView text, char delimiter = percentLine.front())
{
    return text.size() == percentLine.size() && text.front() == delimiter;
}
// Whether a line's text is one space, as a separator line of the space-line
// kinds holds between its line breaks.
constexpr bool isSpaceLine(QByteArrayView text)
{
    return text.size() == spaceLineText.size() && text.front() == spaceLineText.front();
}
// Whether a byte inside a line shows nothing: a space, a tab or a carriage
// return.
constexpr bool isBlankInLine(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}
// Whether a line separates the quotations of a kind read line by line: a
// line of "%" in a collection, an empty line between paragraphs
// (emptyLines: QuoteKind::isParagraphs()).
inline bool separates(bool emptyLines, const Line &line)
{
    return emptyLines ? line.blank : line.percent;
}
// Whether bytes hold blanks and line breaks alone: a quotation of them
// would show nothing.
bool isBlank(QByteArrayView bytes);

// Whether a space-line separator that begins at offset counts, in a file of
// length bytes: one that ends on the file's last byte does not.
inline bool separatorCounts(QuoteKind::Kind kind, qint64 offset, qint64 length)
{
    return offset + QuoteKind::spaceLine(kind).size() < length;
}
// Whether a line of "%" (or an empty line between paragraphs) that ends at
// offset lineEnd counts as a separator: one that ends the file does not.
inline bool percentLineCounts(qint64 lineEnd, qint64 length)
{
    return lineEnd < length;
}
// The random starts, as offsets from 0, that find a separator which counts
// and begins at offset separator (for a collection, the line of "%" that
// begins there): those before the offset returned. A start at or before a
// space-line separator's first byte finds it; a line of "%" is found only
// from a line before it. So the starts that lead to the quotation after a
// separator are those from startsBefore() of the separator before it (0
// for the first) up to its own. textStart: where the text begins, after a
// byte order mark, which belongs to the first line: a line of "%" there has
// no line before it.
inline qint64 startsBefore(QuoteKind::Kind kind, qint64 separator, qint64 textStart)
{
    if (QuoteKind::isCollection(kind))
        return separator == textStart ? 0 : separator;
    return separator + 1;
}

// Whether a quotation can begin at offset: just after a separator, or
// where the first one begins (first: the file's first quotation is meant).
bool mayBegin(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 offset, bool first);

// A quotation by a given random start of the byte-position pick, from 1 to
// the file's length: its quote text and the offset where that begins.
struct Placed
{
    QByteArray text;
    qint64 begin = 0;
};
Placed placedAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart);

// The quote text of the quotation that begins at offset begin, as a walk
// of the file gives it.
QByteArray quoteTextFrom(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 begin);

// The pick's quote text for a given random start, from 1 to the file's
// length; without a kind, of the quote format.
QByteArray quoteTextAt(runtime::ByteFile &file, qint64 randomStart);
QByteArray quoteTextAt(runtime::ByteFile &file, QuoteKind::Kind kind, qint64 randomStart);

// The position just after the first separator of the quote format that
// begins at or after start and does not end on the file's last byte; 1
// when there is none.
qint64 nextQuoteStart(runtime::ByteFile &file, qint64 start);

// Throws runtime::Failure: the file holds no quotations.
[[noreturn]] void refuseEmpty(const QString &path);

} // namespace QuoteGrammar
