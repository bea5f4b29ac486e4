// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Paths as a Linux user writes them, and the user's own folders.
namespace runtime {

// Makes the environment say one thing to every part of the program, Qt's
// settings included, before any of them reads it. A HOME that is unset,
// empty or relative gives way to the account's home from the password
// database, so that the settings, the lock, "~/" files and the data folder
// all come from one home; and, as the XDG base directory rules say, an XDG
// folder that is not an absolute path is ignored (a relative one would
// depend on the folder where a timer happens to start the program), as is
// each relative entry of a list of them.
void settleEnvironment();

// The user's home folder: $HOME when it is an absolute path, else the
// account's home from the password database.
QString homeFolder();

// A path that starts with "~/" names a file in the user's home folder
// (homeFolder()); every other path comes back unchanged, "~" alone and "~user/"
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

// The same, but also true where the system cannot tell, as in a folder that
// may not be entered: a file the user means to use is then reported with
// its reason when it is opened, rather than passed over without a word.
bool mayExist(const QString &path);

} // namespace runtime
