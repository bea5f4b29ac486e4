// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StandardOutput.h"
#include "WindowEntry.h"
#include "WindowLibrary.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    runtime::StandardOutput::openStandardDescriptors();
    const cli::CommandLine commandLine(cli::argumentsOf(argc, argv));
    if (commandLine.wantsWindow()) {
        // The window library makes its own application object, a widget one.
        return commandLine.runWindow([&argc, argv](const QuoteSources &sources) {
            return WindowLibrary::run(&argc, argv, WindowStartChoices{sources});
        });
    }
    const QCoreApplication application(argc, argv);
    return commandLine.run();
}
