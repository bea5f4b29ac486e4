// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's command line: the modes for mail programs, timers and
// scripts, which need no display, and, without options, the window.
//
// This face links the logic libraries and Qt Core alone. The window lives in
// a library of its own beside the program (WindowLibrary), loaded
// only when no command-line mode was asked for, so that --print starts as
// fast as a C program and runs where no display exists.
class CommandLine
{
public:
    // Exit status 0 on success, 1 when an operation failed (one line on
    // stderr says what and on which file), 2 for a command line that cannot
    // be used.
    static int run(int &argc, char **argv);
};
