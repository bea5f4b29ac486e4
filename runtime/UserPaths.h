// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Paths as a Linux user writes them, and the user's own folders.
namespace runtime {

// A path that starts with "~/" names a file in the user's home folder
// ($HOME); every other path comes back unchanged, "~" alone and "~user/"
// included, since no shell has expanded them and a file may be named so.
QString expandHome(const QString &path);

// A path given on the command line: "~/" expanded (a shell leaves
// "--option=~/file" alone), then a relative path taken in the working
// folder, as every command-line program takes it.
QString resolveCommandLinePath(const QString &text);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share, as the XDG base directory rules have it.
QString userDataFolder();

// Whether path names something that exists, following symbolic links.
bool exists(const QString &path);

} // namespace runtime
