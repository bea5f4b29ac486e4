// SPDX-License-Identifier: GPL-3.0-or-later
#include "Print.h"

#include "cli/modes/Common.h"
#include "quotes/MailText.h"
#include "quotes/Quote.h"
#include "quotes/QuotePicker.h"
#include "runtime/Paths.h"
#include "runtime/Pause.h"
#include "runtime/StandardOutput.h"

#include <limits>

namespace cli {

int print(const PrintOptions &options)
{
    return guarded([&options] {
        QString path;
        const Quote quote = pick(options.sources, options.showFile ? &path : nullptr);
        const QByteArray shown = printedQuotation(quote);
        if (options.showFile)
            runtime::StandardOutput::write(QByteArray('(' + runtime::fileNameBytes(path) + ")\n%\n") + shown);
        else
            runtime::StandardOutput::write(shown);
        if (options.wait) {
            constexpr qint64 bytesASecond = 20;
            constexpr qint64 leastSeconds = 6;
            runtime::Pause::wait(int(qMin<qint64>(qMax(QuotePicker::fortuneLength(quote) / bytesASecond, leastSeconds),
                                                  std::numeric_limits<int>::max())));
        }
    });
}

QByteArray printedQuotation(const Quote &quote)
{
    if (!QuoteKind::isCollection(quote.kind))
        return MailText::quotation(quote);
    // A collection's quote text ends before the line break of its last
    // line, which it gets back.
    QByteArray text = quote.plainText();
    if (!text.isValidUtf8() || text.startsWith(QuoteKind::byteOrderMark))
        return (quote.decoded(text) + QLatin1Char('\n')).toUtf8();
    // UTF-8 is printed as it is, with what decoding it would change: NUL
    // bytes go, and every CR LF and lone CR becomes LF.
    if (text.contains('\0'))
        text.removeIf([](char c) { return c == '\0'; });
    if (text.contains('\r'))
        text.replace("\r\n", "\n").replace('\r', '\n');
    return text.append('\n');
}

} // namespace cli
