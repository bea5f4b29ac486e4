// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailText.h"

#include "QuotePicker.h"
#include "TextCodec.h"

#include <QByteArrayView>
#include <QString>

namespace {

// The quote text's bytes without its frame's separator: a quotation that is
// not the last ends with one, and so does the last of a file that ends with
// a separator.
QByteArray withoutSeparator(const QByteArray &quoteText)
{
    const QByteArrayView separator(QuotePicker::separator, QuotePicker::separatorLength);
    if (quoteText.endsWith(separator))
        return quoteText.chopped(separator.size());
    return quoteText;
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

QByteArray MailText::quotation(const QByteArray &quoteText)
{
    QByteArray quotation = withoutSeparator(quoteText);
    if (quotation.startsWith("\r\n"))
        quotation.remove(0, 2);
    return oneFinalLineFeed(runtime::displayText(quotation));
}

QByteArray MailText::signature(const QByteArray &base, const QByteArray &quoteText, Dashes dashes)
{
    // The CR LF after the quote text only ends the quotation's last line,
    // which the one final line feed does as well.
    return oneFinalLineFeed(withDashes(runtime::displayText(base), dashes) +
                            runtime::displayText(withoutSeparator(quoteText)));
}
