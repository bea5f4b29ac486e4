// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What the command line chose for the window, resolved once before the
// window library is loaded: the window picks from these and nothing else.
struct WindowStartChoices
{
    // Absolute paths of the quote files and folders to pick from; never
    // empty (the usual quote file when the command line named none).
    QStringList quoteSources;
    // The one source is the usual quote file: a file, even where a folder
    // stands at its name.
    bool usualQuoteFile = false;
    // The longest quotation wanted, in lines; 0 for any length.
    int maxLines = 0;
};

// The contract between the command line and the window library
// window/tellomir-window.so: the library's only exported symbol, which the
// command line resolves by this name and calls once to run the window.
//
// It runs the main window as the whole program did before it had a command
// line, picking as choices say, and returns the exit status. argc and argv
// are the program's own; the application object takes its options from
// them.
extern "C" int tellomir_window_main(int *argc, char **argv, const WindowStartChoices *choices);
