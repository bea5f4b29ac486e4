// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sets up the running QApplication as the windows expect it: the design
// font, and the names by which the desktop knows the program.
void setUpWindowApplication();
