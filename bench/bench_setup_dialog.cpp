// SPDX-License-Identifier: GPL-3.0-or-later
// What the setup dialog costs at its first opening, since start-up does not
// make it: making it (its controls, the swatches' colours, the tip and the
// settings that the load gave it), and its first showing (the font list).
// The first round of a run is the one a user meets; the counters give it
// apart from the mean of the warm rounds.
//
// Run on the offscreen platform, with settings and data folders of its own:
//   QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d)
//   build/bench_setup_dialog
// (one command line).

#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "app/WindowApplication.h"
#include "runtime/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_FirstOpening(benchmark::State &state)
{
    double firstMake = -1;
    double firstShow = -1;
    for (auto _ : state) {
        auto form = std::make_unique<MainWindow>(QuoteSources());
        if (!form->load())
            state.SkipWithError("start-up failed");
        form->show();
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        SetupDialog *dialog = form->setupDialog();
        const double make = msSince(timer);
        timer.restart();
        dialog->show();
        QApplication::processEvents();
        const double show = msSince(timer);
        dialog->hide();
        state.SetIterationTime((make + show) / 1000);
        if (firstMake < 0) {
            firstMake = make;
            firstShow = show;
        }
    }
    state.counters["first_make_ms"] = firstMake;
    state.counters["first_show_ms"] = firstShow;
}

} // namespace

BENCHMARK(BM_FirstOpening)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpWindowApplication();
    QTemporaryDir folder;
    QFile quotes(folder.filePath(QStringLiteral("quotes.txt")));
    if (!quotes.open(QIODevice::WriteOnly)
        || quotes.write("Every program has two purposes: the one for which it was written, and\r\n"
                        "another for which it was not.\r\n")
               < 0)
        qFatal("cannot write the quote file");
    quotes.close();
    runtime::ProgramFolder::setOverride(folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
