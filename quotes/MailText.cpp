// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailText.h"

#include "QuotePicker.h"
#include "TextCodec.h"

#include <QByteArrayView>
#include <QString>

namespace {

// The quote text's bytes without its frame's separator: a quotation that is
// not the last ends with one, and so does the last of a file that ends with
// a separator. A collection's quote text holds none.
QByteArray withoutSeparator(const Quote &quote)
{
    if (QuoteKind::isCollection(quote.kind))
        return quote.text;
    const QByteArrayView separator = QuoteKind::spaceLine(quote.kind);
    if (quote.text.endsWith(separator))
        return quote.text.chopped(separator.size());
    return quote.text;
}

// Ends the text with exactly one line feed.
QByteArray oneFinalLineFeed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    text.truncate(end);
    text += QLatin1Char('\n');
    return text.toUtf8();
}

// The base file's text with its "-- " line as dashes asks.
QString withDashes(QString base, MailText::Dashes dashes)
{
    if (dashes == MailText::Dashes::AsInBase)
        return base;
    const qsizetype firstEnd = base.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = QStringView(base).left(firstEnd < 0 ? base.size() : firstEnd);
    const bool hasDashes = firstLine == QLatin1String("-- ") || firstLine == QLatin1String("--");
    if (hasDashes)
        base.remove(0, firstEnd < 0 ? base.size() : firstEnd + 1);
    if (dashes == MailText::Dashes::One)
        base.prepend(QLatin1String("-- \n"));
    return base;
}

} // namespace

QByteArray MailText::quotation(const Quote &quote)
{
    QByteArray quotation = withoutSeparator(quote);
    if (!QuoteKind::isCollection(quote.kind)) {
        const QByteArray lineBreak = QuoteKind::lineBreak(quote.kind);
        if (quotation.startsWith(lineBreak))
            quotation.remove(0, lineBreak.size());
    }
    return oneFinalLineFeed(runtime::displayText(quotation));
}

QByteArray MailText::quotation(const QByteArray &quoteText)
{
    return quotation(Quote{quoteText, QuoteKind::QuoteFormat});
}

QByteArray MailText::signature(const QByteArray &base, const Quote &quote, Dashes dashes)
{
    // The line break after the quote text only ends the quotation's last
    // line, which the one final line feed does as well.
    return oneFinalLineFeed(withDashes(runtime::displayText(base), dashes)
                            + runtime::displayText(withoutSeparator(quote)));
}

QByteArray MailText::signature(const QByteArray &base, const QByteArray &quoteText, Dashes dashes)
{
    return signature(base, Quote{quoteText, QuoteKind::QuoteFormat}, dashes);
}
