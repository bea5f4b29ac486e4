// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

// What the command line chose for the window, resolved once before the
// window library is loaded: the window picks from these and nothing else.
// The sources travel whole, as the core's own value, so that whatever the
// command line learns to say about a pick reaches the window without a
// change here.
struct WindowStartChoices
{
    // Never empty: the usual quote file when the command line named none.
    QuoteSources quoteSources;
};

// The contract between the command line and the window library
// window/tellomir-window.so: the library's only exported symbol, which the
// command line resolves by this name and calls once to run the window.
//
// It runs the main window, picking as choices say, and returns the exit
// status. argc and argv
// are the program's own; the application object takes its options from
// them. Both sides are built from the same tree, so the value's layout is
// the same on both.
extern "C" int tellomir_window_main(int *argc, char **argv, const WindowStartChoices *choices);
