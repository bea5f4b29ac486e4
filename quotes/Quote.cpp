// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quote.h"

QByteArray Quote::forSignature() const
{
    QByteArray bytes = text;
    if (kind == QuoteKind::LineFeedQuotes && bytes.endsWith(QuoteKind::spaceLine(kind)))
        bytes.chop(QuoteKind::spaceLine(kind).size());
    return bytes + QuoteKind::lineBreak(kind);
}
