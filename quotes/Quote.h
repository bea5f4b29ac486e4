// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteKind.h"

#include <QByteArray>

namespace runtime {
class ByteFile;
} // namespace runtime

// The quote text of one pick and the kind of file it came from, which says
// how it is framed and which line break a signature puts after it.
struct Quote
{
    Quote() = default;
    Quote(QByteArray quoteText, QuoteKind::Kind fileKind)
        : text(std::move(quoteText))
        , kind(fileKind)
    {
    }

    // The quote format's quote text: a line break, the quotation and its
    // separator (for the last quotation, the rest of the file). A
    // collection's: the quotation's own bytes, without the line break that
    // ends its last line and without any "%" line.
    QByteArray text;
    QuoteKind::Kind kind = QuoteKind::QuoteFormat;
    // A collection whose fortune index marks its text rot13, as fortune
    // keeps its offensive ones: the text is shown decoded.
    bool rotated = false;
    // The encoding found for the file's first bytes, for a quote text that
    // is not UTF-8 (runtime::detectEncoding); empty for Windows-1252.
    QByteArray encoding;

    // The quote text as its writer meant it: rot13 undone. Still bytes, in
    // the file's encoding.
    QByteArray plainText() const;
    // Bytes of that text as characters, for the screen and the mail.
    QString decoded(const QByteArray &bytes) const;

    // What a signature update writes after the base file: the quote text
    // and the line break of its file's kind. The quote format's bytes are
    // the design's, its separator included; a file of LF lines is the kind
    // a mail program takes as it is, so its separator (a line of one space,
    // which would reach the mail) is left out.
    QByteArray forSignature() const;
    // The same in the base file's form, told by its first bytes (baseHead,
    // up to baseHeadLength of them), so that the live file has one form
    // throughout. A base with CR LF line breaks gets the bytes above, the
    // quote format's separator included: what stored signatures rely on;
    // only where the base is UTF-8 beyond ASCII is a quotation of another
    // encoding written as UTF-8. A base with LF line breaks, or none, gets
    // a line feed, the quotation with LF line breaks and without its
    // separator, and a line feed, in UTF-8 whatever the base's encoding:
    // the live file in that form is UTF-8 throughout. In both forms a
    // quotation's line of "-- " loses its space, so that it is no
    // signature separator.
    // baseEnd: the base file's last bytes, whose line break tells the form
    // where its head holds none but the file goes on.
    QByteArray forSignature(QByteArrayView baseHead, QByteArrayView baseEnd = {}) const;
    static constexpr qint64 baseHeadLength = 64 * 1024;
    // Whether a base file with these first and last bytes has the CR LF
    // form, whose live file keeps the base's bytes exactly.
    static bool baseHasCrLf(QByteArrayView baseHead, QByteArrayView baseEnd);

    // The quote of a pick from file, of the given kind, with the quote text
    // that the pick gave, and what the file says about reading it: its
    // fortune index (FILE.dat) and its encoding. Says on stderr, once a run
    // for each file, when a longer file holds no separator at all, since it
    // is then one quotation, which is seldom what its writer meant.
    static Quote read(runtime::ByteFile &file, QuoteKind::Kind kind, QByteArray text);

    // What reading a quotation needs of its file rather than of the
    // quotation, found once for the file and kept in its cache entry.
    struct FileFacts
    {
        // Its fortune index marks it rot13 (a collection's only).
        bool rotated = false;
        // The encoding found for its first bytes; known only where those are
        // not UTF-8, so that a file of UTF-8 needs no detector at all.
        bool encodingKnown = false;
        QByteArray encoding;
    };
    static FileFacts factsOf(runtime::ByteFile &file, QuoteKind::Kind kind);
    // The same as read() above, for a reader of many quotations of one
    // file, with the file's facts as given.
    static Quote read(runtime::ByteFile &file, QuoteKind::Kind kind, QByteArray text, const FileFacts &facts);

    // More lines than this in a file without a separator are told.
    static constexpr int mostLinesUnseparated = 24;

    // Whether fortune's index of a collection marks its text rot13: the
    // flag STR_ROTATED (4) of the header's fifth 32-bit word, in network
    // byte order. A missing or unreadable index marks nothing.
    static bool indexMarksRotated(const QString &collectionPath);
};
