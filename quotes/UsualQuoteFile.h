// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Failure.h"

#include <QString>

// The usual quote file, where the command line names none. An installed
// program's folder belongs to the package, which an upgrade overwrites and
// only root may edit, so a user keeps quotations of their own in their data
// folder.
namespace UsualQuoteFile {
// The user's own file when it exists; else the user's folder of
// collections when it exists; else quotes.txt in the program's folder.
// Asked once at start-up: the files themselves are read anew at every
// pick.
QString usualSource();

// $XDG_DATA_HOME/Tellomir/quotes.txt, by default
// ~/.local/share/Tellomir/quotes.txt.
QString userPath();

// $XDG_DATA_HOME/Tellomir/quotes/: collections, or links to them, that
// last without being named at every start.
QString userFolderPath();

// quotes.txt in the program's folder: the sample that comes with it.
QString programPath();

// What to do next, to end a message about a quote file or folder that
// gives no pick ("; ..."), where it is one of the usual ones: the user
// who did not name it may not know it was looked for, nor that the
// sample stands in only when there is no quote file of their own.
// Empty for any other path, which the user named. The command line names
// its options; the window, whose user may have started it from a menu,
// what to do in a file manager or a text editor, and the sample to copy.
QString nextStep(const QString &path, runtime::Face face);

// The failure on path with the next step of each face at its end.
runtime::Failure withNextStep(const runtime::Failure &failure, const QString &path);
} // namespace UsualQuoteFile
