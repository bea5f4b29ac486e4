// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program icon: a speech bubble holding quotation marks, drawn at 32 and
// 64 pixels so that it stays sharp on high-dpi screens.
QIcon programIcon();
// The icon at its natural size of 32 by 32 logical pixels.
QPixmap programPixmap();
