// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLibrary.h"

#include "cli/OwnLibrary.h"
#include "quotes/WindowEntry.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"
#include "runtime/Translations.h"

using runtime::Translations::translate;

namespace ProgramFolder = runtime::ProgramFolder;

// Finds the window library's entry function by name and hands it the program's arguments and the
// sources; its return value becomes the exit status. A library that cannot be loaded throws before
// any window code runs.
int cli::WindowLibrary::run(int *argc, char **argv, const QuoteSources &sources)
{
    const QString path = ProgramFolder::resolve(ProgramFolder::windowLibrary());
    QString why;
    using Entry = decltype(&tellomir_window_main);
    const auto entry = reinterpret_cast<Entry>(OwnLibrary::entry(path, "tellomir_window_main", &why));
    if (!entry) {
        throw runtime::Failure(
            translate("WindowLibrary", "Cannot load the window library %1: %2").arg(runtime::nativePath(path), why));
    }
    // argc travels as a pointer because a Qt application object keeps a reference to the count and
    // lowers it as it takes out its own options.
    return entry(argc, argv, sources);
}
