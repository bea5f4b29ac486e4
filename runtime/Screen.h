// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QWidget;

namespace runtime {

// Where the top-left corner of window's outer frame must go for the frame
// to stand centred on the whole screen; off screen by half the excess when
// the screen is smaller than the window.
QPoint centredFramePosition(const QWidget *window);

// Centres window's outer frame on the screen before it is first shown, and
// once more when it first appears on screen: a window manager puts its frame
// (title bar, borders) around a window only as it maps it, so only then is
// the frame's size, and with it the centred place, known.
void centreOnScreen(QWidget *window);

// Moves window so that its client area's top-left corner stands at the
// given place on the screen, in twips.
void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips);

} // namespace runtime
