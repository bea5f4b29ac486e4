// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteMeasures.h"

#include "quotes/MailText.h"
#include "quotes/Quote.h"

#include <limits>

QuoteMeasures QuoteMeasures::of(const Quote &quote)
{
    QuoteMeasures measures;
    const QByteArray text = MailText::quotation(quote);
    measures.lines = text.count('\n');
    // UTF-8: every byte that does not continue a character begins one.
    for (const char byte : text)
        measures.chars += (static_cast<unsigned char>(byte) & 0xc0) != 0x80 ? 1 : 0;
    measures.chars -= 1;

    // fortune's length: a collection's quotation as the file holds it, with
    // the line break that ends its last line; the space-line kinds as
    // --print gives them.
    const QuoteKind::Traits traits = QuoteKind::traits(quote.kind);
    measures.bytes = traits.collection ? quote.text.size() + traits.lineBreak.size() : text.size();
    return measures;
}

QuoteMeasures QuoteMeasures::beyondAll()
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return QuoteMeasures{most, most, most};
}
