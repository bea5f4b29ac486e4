// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLibrary.h"

#include "WindowEntry.h"

#include "Failure.h"
#include "Paths.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QLibrary>

using runtime::Failure;
using runtime::nativePath;
using runtime::ProgramFolder;

QString WindowLibrary::relativePath()
{
    return QStringLiteral("window/tellomir-window.so");
}

int WindowLibrary::run(int *argc, char **argv, const WindowStartChoices &choices)
{
    const QString path = ProgramFolder::resolve(relativePath());
    // Never unloaded: Qt's widget and platform libraries do not expect to
    // go while the program still runs its exit handlers.
    static QLibrary library;
    library.setFileName(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Entry = decltype(&tellomir_window_main);
    const auto entry = reinterpret_cast<Entry>(library.resolve("tellomir_window_main"));
    if (!entry) {
        throw Failure(QCoreApplication::translate("WindowLibrary", "Cannot load the window library %1: %2")
                          .arg(nativePath(path), library.errorString()));
    }
    return entry(argc, argv, &choices);
}
