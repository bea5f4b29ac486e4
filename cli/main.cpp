// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "StandardOutput.h"
#include "Translations.h"
#include "WindowEntry.h"
#include "WindowLibrary.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    runtime::StandardOutput::openStandardDescriptors();
    const QStringList arguments = cli::argumentsOf(argc, argv);
    {
        const cli::CommandLine commandLine(arguments);
        if (commandLine.wantsWindow()) {
            // The window library makes its own application object, a widget
            // one, so none exists yet.
            return commandLine.runWindow([&argc, argv](const QuoteSources &sources) {
                return WindowLibrary::run(&argc, argv, WindowStartChoices{sources});
            });
        }
    }
    // Everything else writes a text, in the user's language: the options and
    // the parser's words once more, translated now. (The usage line of
    // --help names the program by its file, which only the application
    // object knows.)
    const QCoreApplication application(argc, argv);
    runtime::Translations::install();
    return cli::CommandLine(arguments).run();
}
