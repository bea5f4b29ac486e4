// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct Quote;

// Quote texts as a mail program takes them from a command: UTF-8 text with
// LF line breaks that ends with exactly one LF. The quote text's own frame
// goes: the line break that begins it and the separator that ends it (for
// the last quotation of a file, its trailing line breaks); a collection's
// quote text has no frame. The quotation itself is decoded as the quote box
// decodes it, so the mail shows what the window shows.
class MailText
{
public:
    // The quotation alone, for --print.
    static QByteArray quotation(const Quote &quote);
    // The same for a quote text of the quote format.
    static QByteArray quotation(const QByteArray &quoteText);

    // What the signature does with the "-- " line that tells mail readers
    // where a signature begins. A mail program either writes one itself or
    // leaves it to the signature, and a mail with two shows the second as
    // part of the signature.
    enum class Dashes {
        AsInBase, // the base file's lines as they are
        One,      // exactly one "-- " line on top: the base file's own, or one added
        None,     // no "-- " line on top: the base file's own is left out
    };

    // The whole signature, for --signature: what the signature update writes
    // to the live file (the base file, the quote text, a line break), in the
    // same form. The base file is decoded on its own, as it may be UTF-8
    // where the quote file is 8-bit, or the other way round. A first line of
    // "-- " or "--" (as an editor that trims blanks leaves it) is the base
    // file's own "-- " line.
    static QByteArray signature(const QByteArray &base, const Quote &quote, Dashes dashes = Dashes::AsInBase);
    static QByteArray signature(const QByteArray &base, const QByteArray &quoteText,
                                Dashes dashes = Dashes::AsInBase);
};
