// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace runtime {
class ByteFile;
} // namespace runtime

// The kinds of quote file, told apart by the file's first bytes alone, so
// that telling the kind of a file of gigabytes reads only its head.
//
// The rule, on the file's first headLength bytes (the whole file when it is
// shorter), after a byte order mark that begins it:
//  1. A NUL byte in the first textCheckLength bytes: no text at all.
//  2. The separator lines are counted: lines of one space between CR LF
//     line breaks (CR LF space CR LF), lines that are exactly "%" (ended by
//     LF or CR LF, or by the end of the file), and, in a head without any
//     CR LF, lines of one space between LF line breaks.
//  3. With CR LF there: more "%" lines than lines of one space make a
//     collection with CR LF line breaks; else a line of one space makes the
//     quote format, so a quote file with a line of "%" in a quotation is
//     read as the quote format it is.
//  4. Without CR LF: more lines of one space than "%" lines make the quote
//     format with LF line breaks; else a "%" line makes a collection.
//  5. Without any separator line of either kind, but with an empty line
//     (one of blanks alone) between two lines that hold more: paragraphs,
//     with CR LF line breaks when the head holds a CR LF. So a file written
//     as a person writes one, and a quote-format file whose lines of one
//     space an editor trimmed, give their quotations one at a time.
//  6. Anything else is unclear and read as the quote format; a file without
//     any separator there is one quotation of the quote format, the kind
//     whose bytes a signature keeps as they are.
namespace QuoteKind {
enum Kind {
    QuoteFormat,    // CR LF lines, a line of one space between quotations
    LineFeedQuotes, // the same with LF lines
    Collection,     // a line of "%" between quotations, LF lines
    CrLfCollection, // the same with CR LF lines
    Paragraphs,     // one or more empty lines between quotations, LF lines
    CrLfParagraphs, // the same with CR LF lines
};

// What sets one kind apart from the others, all in one row, so that a
// new kind is one more row and the compiler points at the place.
struct Traits
{
    // Quotations are the lines between separator lines, kept without them,
    // as in fortune's collections: lines of "%", or for paragraphs empty
    // lines; else they are separated by a line of one space.
    bool collection;
    // The separator lines are empty ones, which hold blanks alone, not "%".
    bool emptyLines;
    // The line break of the file's lines, which a signature update also
    // writes after the quote text.
    QByteArrayView lineBreak;
    // The separator of the kinds that separate by a line of one space:
    // the line break before it, the space and its own line break.
    QByteArrayView spaceLine;
    // Whether the quote text keeps the separator that ends it in a
    // signature: the quote format's bytes are the design's; elsewhere a
    // line of one space would only reach the mail.
    bool separatorInSignature;
};

constexpr Traits traits(Kind kind)
{
    switch (kind) {
    case QuoteFormat:
        return {false, false, "\r\n", "\r\n \r\n", true};
    case LineFeedQuotes:
        return {false, false, "\n", "\n \n", false};
    case Collection:
        return {true, false, "\n", {}, false};
    case CrLfCollection:
        return {true, false, "\r\n", {}, false};
    case Paragraphs:
        return {true, true, "\n", {}, false};
    case CrLfParagraphs:
        return {true, true, "\r\n", {}, false};
    }
    // Only a value outside the enumeration gets here.
    return traits(QuoteFormat);
}

constexpr qint64 headLength = 64 * 1024;
// git's rule for telling text from other files, on the same length.
constexpr qint64 textCheckLength = 8 * 1024;
// UTF-8's byte order mark, which some editors put before the text.
constexpr QByteArrayView byteOrderMark{"\xEF\xBB\xBF"};

bool isText(QByteArrayView head);
// Throws runtime::Failure, naming the file, when head is no text.
void requireText(QByteArrayView head, const QString &path);
[[noreturn]] void refuseNoText(const QString &path);
// wholeFile: head is the file's whole contents, so a "%" that ends it
// ends a line. delimiter: the character of a collection's separator
// lines.
Kind of(QByteArrayView head, bool wholeFile, char delimiter = '%');
// The kind of file, whose first bytes are head: as above; and where that
// is none of the collections, a collection still when its fortune index
// names another separator than "%" (strfile -c), whatever its head holds.
// The index is read only then: the lines of a collection are split by
// the separator its index names where they are read.
Kind of(const runtime::ByteFile &file, QByteArrayView head);

// The character of the separator lines that fortune's index of a
// collection (FILE.dat, as strfile writes it) names: the byte after the
// header's five 32-bit words. "%" where there is no such index, or it is
// none of strfile's versions 1 and 2, or names a line break or NUL.
char indexDelimiter(const QString &collectionPath);
// The same for an open collection, read once for the last file asked while
// it keeps its identity and size: a walk or a count reads it once, not for
// each quotation.
char indexDelimiter(const runtime::ByteFile &collection);
// Where the text begins, counted from 0: after a byte order mark, which
// is no text.
qint64 textStart(QByteArrayView head);
// The same for a file, reading only its first bytes.
qint64 textStart(runtime::ByteFile &file);

// Whether the kind is read line by line, its quotations between separator
// lines: fortune's collections and paragraphs.
inline bool isCollection(Kind kind)
{
    return traits(kind).collection;
}
inline bool isParagraphs(Kind kind)
{
    return traits(kind).emptyLines;
}
// The line break that a signature update writes after the quote text.
inline QByteArray lineBreak(Kind kind)
{
    return traits(kind).lineBreak.toByteArray();
}
// The separator of the two kinds that separate by a line of one space.
inline QByteArrayView spaceLine(Kind kind)
{
    return traits(kind).spaceLine;
}
} // namespace QuoteKind
