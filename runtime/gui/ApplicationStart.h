// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QApplication;

namespace runtime {

// Creates the application object of the windows. When no platform plugin
// can open a display (no DISPLAY or WAYLAND_DISPLAY, or a display that does
// not answer), Qt ends the program with an abort and a core dump; instead,
// one line on stderr says that no display could be opened and how to use
// the command line, and the program ends with exit status 1. Qt's own
// messages from the start are held back and shown only when the start
// succeeds, so that the failure stays one line.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

} // namespace runtime
