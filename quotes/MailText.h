// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextCodec.h"

#include <QByteArray>

// Quote texts as a mail program takes them from a command: UTF-8 text with
// LF line breaks that ends with exactly one LF. The quote text's own frame
// goes: the CR LF that begins it and the separator that ends it (for the
// last quotation of a file, its trailing line breaks). The quotation itself
// is decoded as the quote box decodes it, so the mail shows what the window
// shows.
class MailText
{
public:
    // The quotation alone, for --print.
    static QByteArray quotation(const QByteArray &quoteText);

    // The whole signature, for --signature: what the signature update writes
    // to the live file (the base file, the quote text, CR LF), in the same
    // form. The base file is decoded on its own, as it may be UTF-8 where the
    // quote file is 8-bit, or the other way round.
    static QByteArray signature(const QByteArray &base, const QByteArray &quoteText);
};

// The same signature made piece by piece, for a base file of any size: what
// it gives for the pieces of the base file and then the quote text, put
// together, is MailText::signature() of the whole.
class SignatureText
{
public:
    // Whether the whole base file is UTF-8 (runtime::Utf8Check).
    explicit SignatureText(bool baseIsUtf8);

    // The mail text for the next piece of the base file, as far as it can
    // be told yet.
    QByteArray base(const QByteArray &piece);
    // The rest: the quotation and the one final line feed.
    QByteArray end(const QByteArray &quoteText);

private:
    void append(const QString &text, QString *out);

    runtime::PieceDecoder m_decoder;
    bool m_afterCarriageReturn = false;
    // Line feeds not given out yet: those at the very end go.
    qsizetype m_heldLineFeeds = 0;
};
