// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteKind.h"

namespace {

bool holdsPercentLine(QByteArrayView head, bool wholeFile)
{
    if (head.startsWith("%\n") || head.startsWith("%\r\n"))
        return true;
    if (head.contains("\n%\n") || head.contains("\n%\r\n"))
        return true;
    return wholeFile && (head == "%" || head.endsWith("\n%"));
}

} // namespace

bool QuoteKind::isText(QByteArrayView head)
{
    return !head.first(qMin<qsizetype>(head.size(), textCheckLength)).contains('\0');
}

QuoteKind::Kind QuoteKind::of(QByteArrayView head, bool wholeFile)
{
    if (head.contains(spaceLine(QuoteFormat)))
        return QuoteFormat;
    const bool crLf = head.contains("\r\n");
    if (holdsPercentLine(head, wholeFile))
        return crLf ? CrLfCollection : Collection;
    if (!crLf && head.contains(spaceLine(LineFeedQuotes)))
        return LineFeedQuotes;
    return QuoteFormat;
}

QByteArray QuoteKind::lineBreak(Kind kind)
{
    return kind == Collection || kind == LineFeedQuotes ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
}

QByteArrayView QuoteKind::spaceLine(Kind kind)
{
    return kind == LineFeedQuotes ? QByteArrayView("\n \n") : QByteArrayView("\r\n \r\n");
}
