// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QuoteKind.h"

#include <QByteArray>

// The quote text of one pick and the kind of file it came from, which says
// how it is framed and which line break a signature puts after it.
struct Quote
{
    // The quote format's quote text: a line break, the quotation and its
    // separator (for the last quotation, the rest of the file). A
    // collection's: the quotation's own bytes, without the line break that
    // ends its last line and without any "%" line.
    QByteArray text;
    QuoteKind::Kind kind = QuoteKind::QuoteFormat;

    // What a signature update writes after the base file: the quote text
    // and the line break of its file's kind. The quote format's bytes are
    // the design's, its separator included; a file of LF lines is the kind
    // a mail program takes as it is, so its separator (a line of one space,
    // which would reach the mail) is left out.
    QByteArray forSignature() const;
};
