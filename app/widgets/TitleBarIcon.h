// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// A picture that shows nothing, for a dialog that has no icon in its title
// bar: an icon of its own keeps it from showing the main window's.
QIcon noTitleBarIcon();
