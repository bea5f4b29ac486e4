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

    // The quotation's own bytes: without the frame of the space-line kinds
    // (the line break before it, the separator or the file's last line
    // breaks after it), then one line break of its file's.
    const QuoteKind::Traits traits = QuoteKind::traits(quote.kind);
    QByteArrayView own(quote.text);
    if (!traits.collection) {
        if (own.startsWith(traits.lineBreak))
            own = own.sliced(traits.lineBreak.size());
        if (own.endsWith(traits.spaceLine))
            own.chop(traits.spaceLine.size());
        while (own.endsWith('\n') || own.endsWith('\r'))
            own.chop(1);
    }
    measures.bytes = own.size() + traits.lineBreak.size();
    return measures;
}

QuoteMeasures QuoteMeasures::beyondAll()
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return QuoteMeasures{most, most, most};
}
