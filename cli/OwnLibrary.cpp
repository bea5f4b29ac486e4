// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnLibrary.h"

#include "runtime/Paths.h"

#include <dlfcn.h>

// Opens the library and finds the symbol in one step; RTLD_NOW makes an unresolved function fail
// here rather than in a later call.
void *cli::OwnLibrary::entry(const QString &path, const char *symbol, QString *why)
{
    void *library = ::dlopen(runtime::fileNameBytes(path).constData(), RTLD_NOW | RTLD_LOCAL);
    void *found = library ? ::dlsym(library, symbol) : nullptr;
    if (!found) {
        // Covers whichever of the two calls failed, so no other dl call may come between.
        const char *error = ::dlerror();
        *why = QString::fromLocal8Bit(error ? error : "");
    }
    return found;
}
