// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The contract between the command line and the window library
// window/tellomir-window.so: the library's only exported symbol, which the
// command line resolves by this name and calls once to run the window.
//
// It runs the main window as the whole program did before it had a command
// line, picking from quoteFile (empty: the usual quote file), and returns
// the exit status. argc and argv are the program's own; the application
// object takes its options from them.
extern "C" int tellomir_window_main(int *argc, char **argv, const QString *quoteFile);
