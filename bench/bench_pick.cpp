// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one quote pick as the quote file grows and as its quotations grow.
// A pick reads only from its random start to the end of the quotation after
// it, so the time must stay flat with the file's size and grow linearly with
// the length of a quotation.

#include "quotes/QuoteGrammar.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteSources.h"
#include "runtime/ByteFile.h"
#include "runtime/KeptFiles.h"
#include "runtime/Random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <tuple>

namespace {

// The sources of one quote file, as --quotes names it.
QuoteSources sourcesOf(const QString &path)
{
    return QuoteSources({QuoteSources::Source{path, std::nullopt}}, PickOptions());
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A quote file of about fileBytes bytes whose quotations are about
// quotationBytes long, made once per run; as a collection in fortune's form
// with LF lines when fortune is set.
QString quoteFile(qint64 fileBytes, qint64 quotationBytes, bool fortune = false)
{
    static std::map<std::tuple<qint64, qint64, bool>, QString> made;
    const auto key = std::make_tuple(fileBytes, quotationBytes, fortune);
    if (auto it = made.find(key); it != made.end())
        return it->second;

    const QString path = folder().filePath(QStringLiteral("quotes-%1-%2%3.txt")
                                               .arg(fileBytes)
                                               .arg(quotationBytes)
                                               .arg(fortune ? QLatin1String("-fortune") : QLatin1String("")));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    QByteArray quotation;
    const QByteArray line("Patience is the letter that arrives after the reply. ");
    while (quotation.size() < quotationBytes - 2)
        quotation += line;
    quotation.truncate(quotationBytes - 2);
    quotation += fortune ? "\n" : "\r\n";
    QByteArray block;
    while (block.size() < 4 * 1024 * 1024 && block.size() < fileBytes)
        block += quotation + (fortune ? "%\n" : " \r\n");
    for (qint64 written = 0; written < fileBytes; written += block.size())
        file.write(block);
    file.close();
    made.emplace(key, path);
    return path;
}

// The pick itself, from one file in the quote format: the file opened, a
// random start drawn and the quote text there read.
void pick(benchmark::State &state, const QString &path)
{
    runtime::Random random;
    qint64 bytes = 0;
    for (auto _ : state) {
        runtime::ByteFile file(path);
        const QByteArray text = QuoteGrammar::quoteTextAt(file, QuotePicker::randomStart(file.size(), random.next()));
        bytes += text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["quote bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}

// The program's pick, which also lists the sources and tells the file's
// kind; without the memory of recent picks, so that each pick is the rule's.
void pickFromSources(benchmark::State &state, QuoteSources sources, PickOptions::Rule rule = PickOptions::Rule::ByKind)
{
    PickOptions options = sources.options();
    options.rule = rule;
    options.repeats = true;
    sources.setOptions(options);
    runtime::Random random;
    for (auto _ : state) {
        const Quote quote = QuotePicker::pick(sources, random);
        benchmark::DoNotOptimize(quote.text.constData());
    }
}

void BM_PickFromSourcesByFileSize(benchmark::State &state)
{
    pickFromSources(state, sourcesOf(quoteFile(state.range(0), 200)));
}

// A collection picked by bytes, with no cache: what the even picks below
// are measured against.
void BM_PickFromCollectionByBytes(benchmark::State &state)
{
    pickFromSources(state, sourcesOf(quoteFile(state.range(0), 200, true)), PickOptions::Rule::Bytes);
}

// Later even picks: the cache's entry made by the first, read by each.
void BM_EvenPickFromCollection(benchmark::State &state)
{
    pickFromSources(state, sourcesOf(quoteFile(state.range(0), 200, true)));
}

// The first even pick from a collection not seen before: the walk that
// makes the cache's entry.
void BM_FirstEvenPickFromCollection(benchmark::State &state)
{
    const QString path = quoteFile(state.range(0), 200, true);
    QuoteSources sources = sourcesOf(path);
    PickOptions options;
    options.repeats = true;
    sources.setOptions(options);
    runtime::Random random;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(runtime::cacheFolder()).removeRecursively();
        state.ResumeTiming();
        const Quote quote = QuotePicker::pick(sources, random);
        benchmark::DoNotOptimize(quote.text.constData());
    }
}

// A folder of small collections: listing it is the cost that grows, in
// step with the number of files.
void BM_PickFromFolderByFileCount(benchmark::State &state)
{
    const QString path = folder().filePath(QStringLiteral("folder-%1").arg(state.range(0)));
    QDir().mkpath(path);
    QByteArray small;
    for (int i = 0; small.size() < 4096; ++i)
        small += "A short quotation, number " + QByteArray::number(i) + ".\n%\n";
    for (int i = 0; i < state.range(0); ++i) {
        QFile file(path + QStringLiteral("/c%1").arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(small);
    }
    pickFromSources(state, sourcesOf(path));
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
BENCHMARK(BM_PickFromSourcesByFileSize)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickFromCollectionByBytes)->Arg(1 << 20)->Arg(100 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvenPickFromCollection)->Arg(1 << 20)->Arg(100 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstEvenPickFromCollection)
    ->Arg(1 << 20)
    ->Arg(100 << 20)
    ->Arg(1 << 30)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickFromFolderByFileCount)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickByQuotationLength)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The cache and the memory in the run's own folder, never the user's.
int main(int argc, char **argv)
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder().filePath(QStringLiteral("cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder().filePath(QStringLiteral("state"))));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
