// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteDisplay.h"

#include "runtime/TextCodec.h"

QString QuoteDisplay::text(const QByteArray &quoteText)
{
    return text(Quote{quoteText, QuoteKind::QuoteFormat});
}

QString QuoteDisplay::text(const Quote &quote)
{
    // The box breaks lines at line feeds; the file's CR LF pairs would show
    // a stray carriage return otherwise.
    const QString shown = runtime::withoutControlCodes(quote.decoded(quote.plainText()));

    QString broken;
    qsizetype lineStart = 0;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == QLatin1Char('\n')) {
            lineStart = i + 1;
            continue;
        }
        // A pair of surrogates is one character, never cut in two.
        if (i - lineStart >= longestLine && !shown.at(i).isLowSurrogate()) {
            if (broken.isEmpty())
                broken.reserve(shown.size() + shown.size() / longestLine + 1);
            broken += QStringView(shown).mid(copied, i - copied);
            broken += QLatin1Char('\n');
            copied = i;
            lineStart = i;
        }
    }
    if (copied == 0)
        return shown;
    broken += QStringView(shown).mid(copied);
    return broken;
}
