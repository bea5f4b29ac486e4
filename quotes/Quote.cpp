// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quote.h"

QByteArray Quote::forSignature() const
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    QByteArray bytes = text;
    // A NUL byte, which a text check of the file's head cannot see further
    // on, is no character: mail programs and editors cut the text there.
    bytes.removeIf([](char c) { return c == '\0'; });
    if (traits.separatorInSignature)
        return bytes.append(traits.lineBreak);
    if (!traits.spaceLine.isEmpty() && bytes.endsWith(traits.spaceLine))
        bytes.chop(traits.spaceLine.size());
    // The last quotation of a file brings the file's final line breaks:
    // the quotation ends with exactly one.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes.append(traits.lineBreak);
}
