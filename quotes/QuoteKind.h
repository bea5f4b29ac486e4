// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The kinds of quote file, told apart by the file's first bytes alone, so
// that a pick from a file of gigabytes reads no more of it than before.
//
// The rule, on the file's first headLength bytes (the whole file when it is
// shorter):
//  1. A NUL byte in the first textCheckLength bytes: no text at all.
//  2. A line of one space between CR LF line breaks (CR LF space CR LF):
//     the quote format, read exactly as it always was. It wins over
//     everything below, so a CR LF quote file with a line of "%" in a
//     quotation stays what it is.
//  3. A line that is exactly "%", ended by LF or CR LF (or by the end of
//     the file): a collection in fortune's form, with CR LF line breaks when
//     the head holds a CR LF, else with LF.
//  4. No CR LF at all, and a line of one space between LF line breaks: the
//     quote format with LF line breaks.
//  5. Anything else is unclear and read as the quote format; a file without
//     any separator there is one quotation, as it always was.
class QuoteKind
{
public:
    enum Kind {
        QuoteFormat,    // CR LF lines, a line of one space between quotations
        LineFeedQuotes, // the same with LF lines
        Collection,     // a line of "%" between quotations, LF lines
        CrLfCollection, // the same with CR LF lines
    };

    static constexpr qint64 headLength = 64 * 1024;
    // git's rule for telling text from other files, on the same length.
    static constexpr qint64 textCheckLength = 8 * 1024;

    static bool isText(QByteArrayView head);
    // wholeFile: head is the file's whole contents, so a "%" that ends it
    // ends a line.
    static Kind of(QByteArrayView head, bool wholeFile);

    static bool isCollection(Kind kind) { return kind == Collection || kind == CrLfCollection; }
    // The line break that a signature update writes after the quote text.
    static QByteArray lineBreak(Kind kind);
    // The separator of the two kinds that separate by a line of one space.
    static QByteArrayView spaceLine(Kind kind);
};
