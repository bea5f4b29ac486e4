// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"
#include "cli/WindowLibrary.h"
#include "runtime/Application.h"
#include "runtime/StandardOutput.h"
#include "runtime/UserPaths.h"

#include <malloc.h>

int main(int argc, char *argv[])
{
    // A large base file goes to --signature and --sign in pieces of a
    // mebibyte, each copied a few times on its way. Above the allocator's
    // default bounds every copy would be a new mapping whose pages the
    // system faults in anew, and that cost more than the work itself; kept
    // in the heap, the same few pieces of memory serve every piece.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    runtime::StandardOutput::openStandardDescriptors();
    runtime::settleEnvironment();
    const QStringList arguments = cli::argumentsOf(argc, argv);
    const cli::CommandLine commandLine(arguments);
    if (commandLine.wantsWindow()) {
        // The window library makes its own application object, a widget
        // one, so none exists yet.
        return commandLine.runWindow(
            [&argc, argv](const QuoteSources &sources) { return cli::WindowLibrary::run(&argc, argv, sources); });
    }
    // Everything else says what it has to say in the user's language, with
    // an application object made for its first text: a run that says
    // nothing, as a mail program's --print, never makes one.
    runtime::Application application(argc, argv);
    if (commandLine.needsApplication())
        runtime::Application::ensure();
    // --help and the report of a command line that cannot be used give the
    // options and the parser's words: parsed once more, translated now.
    if (commandLine.showsParsedTexts())
        return cli::CommandLine(arguments).run();
    return application.finish(commandLine.run());
}
