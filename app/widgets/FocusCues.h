// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Makes a window show which control has the focus from the moment it is
// shown. Qt styles draw the focus only once a key has moved it, and forget
// that at each showing of the window.
namespace FocusCues {

void showFromTheStart(QWidget *window);

} // namespace FocusCues
