// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunWindow.h"

// Passes the command line to runWindow, whose result becomes the exit code.
int main(int argc, char *argv[])
{
    return runWindow(argc, argv);
}
