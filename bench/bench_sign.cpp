// SPDX-License-Identifier: GPL-3.0-or-later
// Time and memory of signing the live file at OK with a large base file.
// The replaced live file gets the base file streamed across in pieces, so
// the memory it needs must stay flat however large the base file is; a live
// file rewritten in place (several hard links) holds the new contents in
// its unnamed stage file, never in memory.
//
// BM_SignatureTextOfBase is the text that --signature gives for a base file,
// piece by piece as the command line reads it: ordinary characters go
// across in runs, so that its cost per byte is near a copy's. The whole
// process beside tr, on a base of 1 GiB:
//
//   farm-bench --vs "sh -c 'exec tr -d \"\\r\" < BASE > /dev/null'"
//       -- sh -c 'exec build/tellomir --signature --base=BASE > /dev/null'
//
//   build/bench_sign
//
// "peak MiB" is how far a fresh process's peak resident memory grows in one
// signing: measured in a child, since a process's peak only ever rises.

#include "quotes/MailText.h"
#include "quotes/QuoteSources.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray quoteText("\r\nA quotation\r\n \r\n");

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString baseFile(qint64 bytes)
{
    const QString path = folder().filePath(QStringLiteral("base-%1.txt").arg(bytes));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    const QByteArray line = QByteArray(78, 's') + "\r\n";
    QByteArray piece;
    while (piece.size() < 1024 * 1024)
        piece += line;
    for (qint64 done = 0; done < bytes; done += piece.size())
        file.write(piece.constData(), qMin<qint64>(piece.size(), bytes - done));
    return path;
}

long peakKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The growth of a child's peak memory over one signing, in KiB.
double peakGrowthKiB(const SignatureSettings &settings)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const long before = peakKiB();
        SignatureFiles::update(settings, quoteText + QByteArrayLiteral("\r\n"),
                               ProgramFiles::inUse(QuoteSources::usual()));
        const long growth = peakKiB() - before;
        [[maybe_unused]] const ssize_t written = ::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(channel[1]);
    long growth = -1;
    if (::read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return double(growth);
}

void signLargeBase(benchmark::State &state, bool hardLinked)
{
    const qint64 bytes = state.range(0) * 1024 * 1024;
    const SignatureSettings settings{1, baseFile(bytes),
                                     folder().filePath(hardLinked ? QStringLiteral("linked-sig.txt")
                                                                  : QStringLiteral("sig.txt"))};
    if (hardLinked) {
        QFile::remove(settings.livePath);
        QFile::remove(folder().filePath(QStringLiteral("alias.txt")));
        QFile(settings.livePath).open(QIODevice::WriteOnly);
        if (::link(QFile::encodeName(settings.livePath).constData(),
                   QFile::encodeName(folder().filePath(QStringLiteral("alias.txt"))).constData())
            != 0)
            qFatal("Cannot make a hard link");
    }
    const double growth = peakGrowthKiB(settings);
    for (auto _ : state)
        SignatureFiles::update(settings, quoteText + QByteArrayLiteral("\r\n"),
                               ProgramFiles::inUse(QuoteSources::usual()));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak MiB"] = growth / 1024.0;
    state.counters["base MiB"] = double(state.range(0));
}

void BM_SignReplacingTheLiveFile(benchmark::State &state)
{
    signLargeBase(state, false);
}

void BM_SignRewritingInPlace(benchmark::State &state)
{
    signLargeBase(state, true);
}

void BM_SignatureTextOfBase(benchmark::State &state)
{
    const QByteArray line("Jo Writer, Rue de la Paix 12, jo@example.org \xe2\x80\x94 +33 1 23 45 67\r\n");
    QByteArray piece;
    while (piece.size() < 1024 * 1024)
        piece += line;
    piece.truncate(1024 * 1024);
    const qint64 pieces = state.range(0);
    for (auto _ : state) {
        SignatureText text(true, MailText::Dashes::AsInBase);
        for (qint64 i = 0; i < pieces; ++i) {
            const QByteArray mail = text.base(piece);
            benchmark::DoNotOptimize(mail.constData());
        }
    }
    state.SetBytesProcessed(state.iterations() * pieces * piece.size());
}

} // namespace

BENCHMARK(BM_SignatureTextOfBase)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignReplacingTheLiveFile)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignRewritingInPlace)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
