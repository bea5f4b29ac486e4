// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the mail-ready text that --print and --signature give for one
// quote text, as the quotation grows: UTF-8 text, 8-bit text that fails
// the UTF-8 check and is decoded again as Windows-1252 or in the encoding
// found for its file, and the window's text of a quotation coloured by
// terminal escapes, which it leaves out. The work must grow linearly with
// the quotation and stay small beside a process start.

#include "quotes/MailText.h"
#include "quotes/QuoteDisplay.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

QByteArray quoteText(qint64 bytes, const QByteArray &line)
{
    QByteArray text("\r\n");
    while (text.size() < bytes)
        text += line;
    text.truncate(bytes);
    return text + "\r\n \r\n";
}

void mailText(benchmark::State &state, const QByteArray &line)
{
    const QByteArray text = quoteText(state.range(0), line);
    for (auto _ : state) {
        const QByteArray mail = MailText::quotation(text);
        benchmark::DoNotOptimize(mail.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_MailTextKoi8r(benchmark::State &state)
{
    Quote quote(quoteText(state.range(0), QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4, \xcd\xc9\xd2! \x93ok\x94\r\n")),
                QuoteKind::QuoteFormat);
    quote.encoding = "KOI8-R";
    for (auto _ : state) {
        const QByteArray mail = MailText::quotation(quote);
        benchmark::DoNotOptimize(mail.constData());
    }
    state.SetBytesProcessed(state.iterations() * quote.text.size());
}

void BM_ShownColoured(benchmark::State &state)
{
    const Quote quote(quoteText(state.range(0), QByteArray("\x1b[1;33mPatience\x1b[0m is the letter \x03"
                                                           "04after\x03 the reply.\r\n")),
                      QuoteKind::QuoteFormat);
    for (auto _ : state) {
        const QString shown = QuoteDisplay::text(quote);
        benchmark::DoNotOptimize(shown.constData());
    }
    state.SetBytesProcessed(state.iterations() * quote.text.size());
}

void BM_MailTextUtf8(benchmark::State &state)
{
    mailText(state, QByteArray("Caf\xc3\xa9 \xe2\x80\x9cpatience\xe2\x80\x9d is the letter after the reply.\r\n"));
}

void BM_MailText8Bit(benchmark::State &state)
{
    mailText(state, QByteArray("Caf\xe9 \x93patience\x94 is the letter after the reply.\r\n"));
}

} // namespace

BENCHMARK(BM_MailTextUtf8)->Arg(200)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailText8Bit)->Arg(200)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MailTextKoi8r)->Arg(200)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShownColoured)->Arg(200)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
