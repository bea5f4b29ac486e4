// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPushButton;

// Keeps the default button of a window that is no dialog as a dialog keeps
// its own: a button that takes Enter while it has the focus is the default
// one while it has it, and the window's default button is again as soon as
// the focus is on any other control of the window. Qt keeps that only in
// dialogs; elsewhere a default button that once lost the focus stays a
// plain one: it does not show as the default, and does not tell a screen
// reader that Enter presses it.
namespace DefaultButton {

// Makes button its window's default button, and keeps it so for as long as
// the button lives.
void keep(QPushButton *button);

} // namespace DefaultButton
