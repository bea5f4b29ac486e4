// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quote.h"

QByteArray Quote::forSignature() const
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    QByteArray bytes = text;
    if (!traits.separatorInSignature && !traits.spaceLine.isEmpty() && bytes.endsWith(traits.spaceLine))
        bytes.chop(traits.spaceLine.size());
    return bytes.append(traits.lineBreak);
}
