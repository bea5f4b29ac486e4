// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct WindowStartChoices;

// The windows live in a library of their own in the program's folder, loaded
// only when a window is wanted, so that the command-line modes never load
// the widget and platform libraries and start as fast as a plain C tool.
class WindowLibrary
{
public:
    // Loads the library and runs the window. Throws runtime::Failure naming
    // the library when it cannot be loaded.
    static int run(int *argc, char **argv, const WindowStartChoices &choices);
};
