// SPDX-License-Identifier: GPL-3.0-or-later
#include "MailText.h"

#include "runtime/TextCodec.h"

#include <QByteArrayView>
#include <QString>

#include <utility>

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

// The quotation's bytes without the line break that begins the quote
// format's frame.
QByteArray unframed(const Quote &quote)
{
    QByteArray quotation = withoutSeparator(quote);
    if (!QuoteKind::isCollection(quote.kind)) {
        const QByteArray lineBreak = QuoteKind::lineBreak(quote.kind);
        if (quotation.startsWith(lineBreak))
            quotation.remove(0, lineBreak.size());
    }
    return quotation;
}

// The quotation as a signature shows it: text alone, in UTF-8, with no
// line of its own that a mail reader takes for the signature's start.
QByteArray signatureLines(const Quote &quote, const QByteArray &quotation)
{
    return MailText::withoutSeparatorLines(runtime::withoutControlCodes(quote.decoded(quotation)).toUtf8());
}

} // namespace

QByteArray MailText::quotation(const Quote &quote)
{
    // As fortune prints it, its control codes included.
    return oneFinalLineFeed(quote.decoded(unframed(quote)));
}

QByteArray MailText::quotation(const QByteArray &quoteText)
{
    return quotation(Quote{quoteText, QuoteKind::QuoteFormat});
}

QByteArray MailText::signatureQuotation(const Quote &quote, Dashes dashes)
{
    QByteArray text = signatureLines(quote, unframed(quote));
    while (text.endsWith('\n'))
        text.chop(1);
    return (dashes == Dashes::One ? QByteArrayLiteral("-- \n") : QByteArray()) + text + '\n';
}

QByteArray MailText::withoutSeparatorLines(QByteArray text)
{
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const qsizetype content = end > at && text.at(end - 1) == '\r' ? end - 1 : end;
        if (QByteArrayView(text).sliced(at, content - at) == "-- ") {
            text.remove(content - 1, 1);
            --end;
        }
        at = end + 1;
    }
    return text;
}

QByteArray MailText::signature(const QByteArray &base, const Quote &quote, Dashes dashes)
{
    runtime::Utf8Check check;
    check.add(base);
    const bool utf8 = check.valid();
    SignatureText text(utf8, dashes,
                       utf8 ? QByteArray()
                            : runtime::detectEncoding(
                                QByteArrayView(base).first(qMin<qsizetype>(base.size(), QuoteKind::headLength))));
    QByteArray mail = text.base(base);
    return mail + text.end(quote);
}

QByteArray MailText::signature(const QByteArray &base, const QByteArray &quoteText, Dashes dashes)
{
    return signature(base, Quote{quoteText, QuoteKind::QuoteFormat}, dashes);
}

SignatureText::SignatureText(bool baseIsUtf8, MailText::Dashes dashes, QByteArray baseEncoding)
    : m_utf8(baseIsUtf8)
    , m_encoding(std::move(baseEncoding))
    , m_dashes(dashes)
    , m_inFirstLine(dashes != MailText::Dashes::AsInBase)
{
}

QByteArray SignatureText::base(const QByteArray &piece)
{
    QByteArray out;
    if (m_utf8) {
        // A UTF-8 base goes across as its bytes; only its byte order mark,
        // which would stand before its "-- " line, goes.
        if (m_atStart) {
            m_unfinished += piece;
            const QByteArrayView mark = QuoteKind::byteOrderMark;
            if (m_unfinished.size() < mark.size() && mark.startsWith(m_unfinished))
                return out;
            m_atStart = false;
            const QByteArray start = std::exchange(m_unfinished, QByteArray());
            append(start.startsWith(mark) ? QByteArrayView(start).sliced(mark.size()) : QByteArrayView(start), &out);
            return out;
        }
        // Past the first line, a piece without a CR, with no line feeds
        // held before it nor ending it, goes out as it is, not copied.
        if (!m_inFirstLine && !m_afterCarriageReturn && m_heldLineFeeds == 0 && !piece.isEmpty()
            && !piece.endsWith('\n') && !piece.contains('\r')) {
            m_wroteText = true;
            return piece;
        }
        append(piece, &out);
        return out;
    }
    // Any other is decoded as quotations are, a line at a time: a piece
    // may end inside a character of several bytes.
    m_unfinished += piece;
    const qsizetype cut = m_unfinished.lastIndexOf('\n') + 1;
    if (cut == 0)
        return out;
    append(decodedBase(m_unfinished.left(cut)), &out);
    m_unfinished.remove(0, cut);
    return out;
}

QByteArray SignatureText::decodedBase(const QByteArray &bytes)
{
    QString text = runtime::decodeForDisplay(bytes, m_encoding);
    if (m_atStart && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_atStart = false;
    return text.toUtf8();
}

// Line breaks as displayText() makes them, with a CR LF that two pieces
// cut in half still one line feed. The bytes are UTF-8.
void SignatureText::append(QByteArrayView text, QByteArray *out)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char c = text[i];
        if (m_afterCarriageReturn && c == '\n') {
            m_afterCarriageReturn = false;
            ++i;
            continue;
        }
        m_afterCarriageReturn = c == '\r';
        if (m_inFirstLine) {
            ++i;
            firstLine(c == '\r' ? '\n' : c, out);
            continue;
        }
        if (c == '\r') {
            ++i;
            put(QByteArrayView("\n"), out);
            continue;
        }
        // A run up to the next CR goes across at once: a base file of
        // gigabytes is mostly such runs.
        const qsizetype end = text.indexOf('\r', i);
        const qsizetype stop = end < 0 ? size : end;
        put(text.sliced(i, stop - i), out);
        i = stop;
    }
}

// The base file's first line is held only while it may be "-- " or "--",
// which at most four characters tell.
void SignatureText::firstLine(char c, QByteArray *out)
{
    // Empty lines above it would put the "-- " line under them, where mail
    // readers do not look for it: the first line is the first with text.
    if (c == '\n' && m_firstLine.isEmpty())
        return;
    if (c == '\n') {
        endFirstLine(true, out);
        return;
    }
    m_firstLine += c;
    if (!QByteArrayView("-- ").startsWith(m_firstLine)) {
        if (m_dashes == MailText::Dashes::One)
            put(QByteArrayView("-- \n"), out);
        put(m_firstLine, out);
        m_inFirstLine = false;
    }
}

void SignatureText::endFirstLine(bool withLineFeed, QByteArray *out)
{
    m_inFirstLine = false;
    const bool ownDashes = m_firstLine == "-- " || m_firstLine == "--";
    if (m_dashes == MailText::Dashes::One)
        put(QByteArrayView("-- \n"), out);
    if (ownDashes)
        return;
    put(m_firstLine, out);
    if (withLineFeed)
        put(QByteArrayView("\n"), out);
}

// Line feeds are held back until more text follows: the signature ends with
// exactly one.
void SignatureText::put(QByteArrayView run, QByteArray *out)
{
    qsizetype last = run.size();
    while (last > 0 && run[last - 1] == '\n')
        --last;
    if (last == 0) {
        m_heldLineFeeds += run.size();
        return;
    }
    if (m_heldLineFeeds > 0)
        out->append(QByteArray(m_heldLineFeeds, '\n'));
    out->append(run.first(last));
    m_heldLineFeeds = run.size() - last;
    m_wroteText = true;
}

QByteArray SignatureText::end(const Quote &quote)
{
    QByteArray out;
    if (m_atStart && m_utf8) {
        m_atStart = false;
        append(std::exchange(m_unfinished, QByteArray()), &out);
    } else if (!m_unfinished.isEmpty()) {
        append(decodedBase(std::exchange(m_unfinished, QByteArray())), &out);
    }
    if (m_inFirstLine)
        endFirstLine(false, &out);
    // The base file and the quote text are decoded each on its own: a CR
    // that ends the one and an LF that begins the other are two breaks.
    // The line break after the quote text only ends the quotation's last
    // line, which the one final line feed does as well.
    m_afterCarriageReturn = false;
    // A base whose last line has no line break gets one, so that the
    // quotation stands below it as below any other.
    if (m_wroteText && m_heldLineFeeds == 0)
        put(QByteArrayView("\n"), &out);
    // A collection's quotation brings no line break before it: it gets the
    // one that the quote format's frame brings, so that every kind stands
    // one empty line below the base file, and none runs on in its last line.
    const QByteArray quotation = withoutSeparator(quote);
    if (!quotation.startsWith('\n') && !quotation.startsWith('\r'))
        put(QByteArrayView("\n"), &out);
    // A signature is text alone: a terminal's colours would reach the mail.
    append(signatureLines(quote, quotation), &out);
    out += '\n';
    return out;
}
