// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QuoteSources;

// The windows live in a library of their own in the program's folder, loaded
// only when a window is wanted, so that the command-line modes never load
// the widget and platform libraries and start as fast as a plain C tool.
namespace cli::WindowLibrary {

// Loads the library and runs the window, which picks from sources. Throws
// runtime::Failure naming the library when it cannot be loaded.
int run(int *argc, char **argv, const QuoteSources &sources);

} // namespace cli::WindowLibrary
