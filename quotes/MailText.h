// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"
#include "runtime/TextCodec.h"

#include <QByteArray>

// Quote texts as a mail program takes them from a command: UTF-8 text with
// LF line breaks that ends with exactly one LF. The quote text's own frame
// goes: the line break that begins it and the separator that ends it (for
// the last quotation of a file, its trailing line breaks); a collection's
// quote text has no frame. The quotation itself is decoded as the quote box
// decodes it, so the mail shows what the window shows.
namespace MailText {
// The quotation alone, for --print.
QByteArray quotation(const Quote &quote);
// The same for a quote text of the quote format.
QByteArray quotation(const QByteArray &quoteText);

// What the signature does with the "-- " line that tells mail readers
// where a signature begins. A mail program either writes one itself or
// leaves it to the signature, and a mail with two shows the second as
// part of the signature.
enum class Dashes {
    AsInBase, // the base file's lines as they are
    One,      // exactly one "-- " line on top: the base file's own, or one added
    None,     // no "-- " line on top: the base file's own is left out
};

// A base file's encoding is told from up to this many of its first bytes:
// UTF-8 when they are, else what the detector finds. A base of this size
// or less, as every signature is, is judged whole.
constexpr qint64 baseEncodingLength = 4 * 1024 * 1024;

// The quotation alone as a signature, for --signature without a base file:
// text alone (no control codes), ending with exactly one line feed, under
// a "-- " line where dashes is One.
QByteArray signatureQuotation(const Quote &quote, Dashes dashes);

// The text with each line of exactly "-- " (before an LF or a CR LF) made
// "--": inside a quotation, such a line would be a second signature
// separator, where mail programs and readers take the signature to begin;
// without its blank, as an editor that trims blanks leaves it, it reads
// as the same two dashes and starts nothing.
QByteArray withoutSeparatorLines(QByteArray text);

// The whole signature, for --signature: what the signature update writes
// to the live file (the base file, the quote text, a line break), in the
// same form. The base file is decoded on its own, as it may be UTF-8
// where the quote file is 8-bit, or the other way round: UTF-8 as its
// bytes, without a byte order mark; else in the encoding that the
// detector finds, as quotations are. A base whose last line has no line
// break gets one, and the quotation stands one empty line below it. A first line of
// "-- " or "--" (as an editor that trims blanks leaves it) is the base
// file's own "-- " line.
QByteArray signature(const QByteArray &base, const Quote &quote, Dashes dashes = Dashes::AsInBase);
QByteArray signature(const QByteArray &base, const QByteArray &quoteText, Dashes dashes = Dashes::AsInBase);
} // namespace MailText

// The same signature made piece by piece, for a base file of any size: what
// it gives for the pieces of the base file and then the quote text, put
// together, is MailText::signature() of the whole.
class SignatureText
{
public:
    // Whether the whole base file is UTF-8 (runtime::Utf8Check); else the
    // encoding that runtime::detectEncoding() finds in its first bytes.
    SignatureText(bool baseIsUtf8, MailText::Dashes dashes, QByteArray baseEncoding = QByteArray());

    // The mail text for the next piece of the base file, as far as it can
    // be told yet.
    QByteArray base(const QByteArray &piece);
    // The rest: the quotation and the one final line feed.
    QByteArray end(const Quote &quote);

private:
    QByteArray decodedBase(const QByteArray &bytes);
    void append(QByteArrayView text, QByteArray *out);
    void firstLine(char c, QByteArray *out);
    void endFirstLine(bool withLineFeed, QByteArray *out);
    void put(QByteArrayView run, QByteArray *out);

    bool m_utf8;
    QByteArray m_encoding;
    // Bytes not given out yet: the start of a UTF-8 base while it may be a
    // byte order mark, or an 8-bit base's line that goes on in the next piece.
    QByteArray m_unfinished;
    bool m_atStart = true;
    MailText::Dashes m_dashes;
    // The base file's first line, while it may still be its own "-- ".
    bool m_inFirstLine = true;
    QByteArray m_firstLine;
    bool m_afterCarriageReturn = false;
    // Line feeds not given out yet: those at the very end go.
    qsizetype m_heldLineFeeds = 0;
    // Whether any text went out: a base whose last line it ended.
    bool m_wroteText = false;
};
