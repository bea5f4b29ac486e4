// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLibrary.h"

#include "quotes/WindowEntry.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>

#include <dlfcn.h>

using runtime::Failure;
using runtime::nativePath;
namespace ProgramFolder = runtime::ProgramFolder;

int cli::WindowLibrary::run(int *argc, char **argv, const QuoteSources &sources)
{
    const QString path = ProgramFolder::resolve(ProgramFolder::windowLibrary());
    // Loaded by the bytes of its name, which QLibrary would take as UTF-8
    // text. Never unloaded: Qt's widget and platform libraries do not
    // expect to go while the program still runs its exit handlers.
    void *library = ::dlopen(runtime::fileNameBytes(path).constData(), RTLD_NOW | RTLD_LOCAL);
    using Entry = decltype(&tellomir_window_main);
    const auto entry = library ? reinterpret_cast<Entry>(::dlsym(library, "tellomir_window_main")) : nullptr;
    if (!entry) {
        const char *why = ::dlerror();
        throw Failure(QCoreApplication::translate("WindowLibrary", "Cannot load the window library %1: %2")
                          .arg(nativePath(path), QString::fromLocal8Bit(why ? why : "")));
    }
    return entry(argc, argv, sources);
}
