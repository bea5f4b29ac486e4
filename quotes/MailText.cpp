// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailText.h"

#include "runtime/TextCodec.h"

#include <QByteArrayView>
#include <QString>

namespace {

// The quote text's bytes without its frame's separator: a quotation that is
// not the last ends with one, and so does the last of a file that ends with
// a separator. A collection's quote text holds none.
QByteArray withoutSeparator(const Quote &quote)
{
    const QByteArray text = quote.plainText();
    if (QuoteKind::isCollection(quote.kind))
        return text;
    const QByteArrayView separator = QuoteKind::spaceLine(quote.kind);
    if (text.endsWith(separator))
        return text.chopped(separator.size());
    return text;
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

} // namespace

QByteArray MailText::quotation(const Quote &quote)
{
    QByteArray quotation = withoutSeparator(quote);
    if (!QuoteKind::isCollection(quote.kind)) {
        const QByteArray lineBreak = QuoteKind::lineBreak(quote.kind);
        if (quotation.startsWith(lineBreak))
            quotation.remove(0, lineBreak.size());
    }
    // As fortune prints it, its control codes included.
    return oneFinalLineFeed(quote.decoded(quotation));
}

QByteArray MailText::quotation(const QByteArray &quoteText)
{
    return quotation(Quote{quoteText, QuoteKind::QuoteFormat});
}

QByteArray MailText::signature(const QByteArray &base, const Quote &quote, Dashes dashes)
{
    runtime::Utf8Check check;
    check.add(base);
    SignatureText text(check.valid(), dashes);
    QByteArray mail = text.base(base);
    return mail + text.end(quote);
}

QByteArray MailText::signature(const QByteArray &base, const QByteArray &quoteText, Dashes dashes)
{
    return signature(base, Quote{quoteText, QuoteKind::QuoteFormat}, dashes);
}

SignatureText::SignatureText(bool baseIsUtf8, MailText::Dashes dashes)
    : m_decoder(baseIsUtf8)
    , m_dashes(dashes)
    , m_inFirstLine(dashes != MailText::Dashes::AsInBase)
{
}

// Line breaks as displayText() makes them, with a CR LF that two pieces
// cut in half still one line feed.
void SignatureText::append(const QString &text, QString *out)
{
    const auto *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    out->reserve(out->size() + size);
    for (qsizetype i = 0; i < size;) {
        const QChar c(data[i]);
        const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        if (!lineBreak && !m_inFirstLine) {
            // A run of ordinary characters goes across at once: a base file
            // of gigabytes is mostly such runs.
            qsizetype end = i + 1;
            while (end < size && data[end] != u'\r' && data[end] != u'\n')
                ++end;
            m_afterCarriageReturn = false;
            put(QStringView(data + i, end - i), out);
            i = end;
            continue;
        }
        ++i;
        const bool lineFeedOfCrLf = m_afterCarriageReturn && c == QLatin1Char('\n');
        m_afterCarriageReturn = c == QLatin1Char('\r');
        if (lineFeedOfCrLf)
            continue;
        const QChar shown = lineBreak ? QChar(QLatin1Char('\n')) : c;
        if (m_inFirstLine)
            firstLine(shown, out);
        else
            put(shown, out);
    }
}

// The base file's first line is held only while it may be "-- " or "--",
// which at most four characters tell.
void SignatureText::firstLine(QChar c, QString *out)
{
    // Empty lines above it would put the "-- " line under them, where mail
    // readers do not look for it: the first line is the first with text.
    if (c == QLatin1Char('\n') && m_firstLine.isEmpty())
        return;
    if (c == QLatin1Char('\n')) {
        endFirstLine(true, out);
        return;
    }
    m_firstLine += c;
    if (!QStringLiteral("-- ").startsWith(m_firstLine)) {
        if (m_dashes == MailText::Dashes::One)
            put(QStringLiteral("-- \n"), out);
        put(m_firstLine, out);
        m_inFirstLine = false;
    }
}

void SignatureText::endFirstLine(bool withLineFeed, QString *out)
{
    m_inFirstLine = false;
    const bool ownDashes = m_firstLine == QLatin1String("-- ") || m_firstLine == QLatin1String("--");
    if (m_dashes == MailText::Dashes::One)
        put(QStringLiteral("-- \n"), out);
    if (ownDashes)
        return;
    put(m_firstLine, out);
    if (withLineFeed)
        put(QLatin1Char('\n'), out);
}

// Line feeds are held back until more text follows: the signature ends with
// exactly one.
void SignatureText::put(QChar c, QString *out)
{
    if (c == QLatin1Char('\n')) {
        ++m_heldLineFeeds;
        return;
    }
    if (m_heldLineFeeds > 0)
        out->append(QString(m_heldLineFeeds, QLatin1Char('\n')));
    m_heldLineFeeds = 0;
    out->append(c);
}

void SignatureText::put(const QString &text, QString *out)
{
    for (const QChar c : text)
        put(c, out);
}

// Text without line feeds.
void SignatureText::put(QStringView run, QString *out)
{
    if (run.isEmpty())
        return;
    if (m_heldLineFeeds > 0)
        out->append(QString(m_heldLineFeeds, QLatin1Char('\n')));
    m_heldLineFeeds = 0;
    out->append(run);
}

QByteArray SignatureText::base(const QByteArray &piece)
{
    QString out;
    append(m_decoder.decode(piece), &out);
    return out.toUtf8();
}

QByteArray SignatureText::end(const Quote &quote)
{
    QString out;
    if (m_inFirstLine)
        endFirstLine(false, &out);
    // The base file and the quote text are decoded each on its own: a CR
    // that ends the one and an LF that begins the other are two breaks.
    // The line break after the quote text only ends the quotation's last
    // line, which the one final line feed does as well.
    m_afterCarriageReturn = false;
    // A collection's quotation brings no line break before it: it gets the
    // one that the quote format's frame brings, so that every kind stands
    // one empty line below the base file, and none runs on in its last line.
    const QByteArray quotation = withoutSeparator(quote);
    if (!quotation.startsWith('\n') && !quotation.startsWith('\r'))
        put(QLatin1Char('\n'), &out);
    // A signature is text alone: a terminal's colours would reach the mail.
    append(runtime::withoutControlCodes(quote.decoded(quotation)), &out);
    out += QLatin1Char('\n');
    return out.toUtf8();
}
