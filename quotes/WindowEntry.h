// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QuoteSources;

// The contract between the command line and the window library
// window/tellomir-window.so: the library's only exported symbol, which the
// command line resolves by this name and calls once to run the window.
//
// It runs the main window, which picks from sources and nothing else, and
// returns the exit status. The sources are never empty: the usual quote
// file when the command line named none. argc and argv are the program's
// own; the application object takes its options from them. The sources
// pass as the core's own value: the library holds no core of its own but
// binds to the program's, so both sides share one definition of every
// core class and one set of its statics. The name is unmangled so that the
// loader can look it up by a plain string.
extern "C" int tellomir_window_main(int *argc, char **argv, const QuoteSources &sources);
