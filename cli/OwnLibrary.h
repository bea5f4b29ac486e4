// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The libraries in the program's folder that the command line loads only
// when they are wanted: the window library and the notification library.
namespace cli::OwnLibrary {

// The symbol entry of the library at path, loaded by the bytes of its name
// (which QLibrary would take as UTF-8 text) and never unloaded: the Qt
// libraries it brings keep threads and statics until the program's exit
// handlers. Null when the library or the symbol cannot be loaded; then why
// holds what the loader said.
void *entry(const QString &path, const char *symbol, QString *why);

} // namespace cli::OwnLibrary
