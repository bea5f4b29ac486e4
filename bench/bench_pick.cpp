// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one quote pick as the quote file grows and as its quotations grow.
// A pick reads only from its random start to the end of the quotation after
// it, so the time must stay flat with the file's size and grow linearly with
// the length of a quotation.

#include "QuotePicker.h"
#include "Random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A quote file of about fileBytes bytes whose quotations are about
// quotationBytes long, made once per run.
QString quoteFile(qint64 fileBytes, qint64 quotationBytes)
{
    static std::map<std::pair<qint64, qint64>, QString> made;
    const auto key = std::make_pair(fileBytes, quotationBytes);
    if (auto it = made.find(key); it != made.end())
        return it->second;

    const QString path = folder().filePath(QStringLiteral("quotes-%1-%2.txt").arg(fileBytes).arg(quotationBytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    QByteArray quotation;
    const QByteArray line("Patience is the letter that arrives after the reply. ");
    while (quotation.size() < quotationBytes - 2)
        quotation += line;
    quotation.truncate(quotationBytes - 2);
    quotation += "\r\n";
    QByteArray block;
    while (block.size() < 4 * 1024 * 1024 && block.size() < fileBytes)
        block += quotation + " \r\n";
    for (qint64 written = 0; written < fileBytes; written += block.size())
        file.write(block);
    file.close();
    made.emplace(key, path);
    return path;
}

void pick(benchmark::State &state, const QString &path)
{
    runtime::Random random;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = QuotePicker::GetQuote(path, random);
        bytes += text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["quote bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

void BM_PickByFileSize(benchmark::State &state)
{
    pick(state, quoteFile(state.range(0), 200));
}

void BM_PickByQuotationLength(benchmark::State &state)
{
    pick(state, quoteFile(64 * 1024 * 1024, state.range(0)));
}

} // namespace

BENCHMARK(BM_PickByFileSize)->Arg(1 << 20)->Arg(100 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickByQuotationLength)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
