// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QString;
class QWidget;

namespace runtime {

// Where the top-left corner of window's outer frame must go for the frame
// to stand centred on the whole screen. On a screen smaller than the window
// it overhangs the right and bottom edges instead of the left and top,
// where its title bar and its buttons would be out of reach: the frame's
// top-left corner stays on the screen's available area.
QPoint centredFramePosition(const QWidget *window);

// Whether the platform lets a program place its windows. A Wayland
// compositor places every window itself and gives no client a position on
// the screen, so there a window stays where the compositor puts it.
bool windowsCanBePlaced(const QString &platformName);

// Centres window's outer frame on the screen before it is first shown, and
// once more when it first appears on screen: a window manager puts its frame
// (title bar, borders) around a window only as it maps it, so only then is
// the frame's size, and with it the centred place, known. Does nothing where
// windows cannot be placed.
void centreOnScreen(QWidget *window);

// Moves window so that its client area's top-left corner stands at the
// given place on the screen, in twips, where the whole frame then stands on
// the screen's available area; else it is shifted in as far as it
// overhangs, but never so far that its frame's top-left corner leaves it.
// Does nothing where windows cannot be placed.
void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips);

// Lowers the windows' scale (runtime::windowScale) as far as a window of
// the given client size in twips needs to stand whole on the primary
// screen's available area, so that a large desktop font leaves no part of a
// window out of reach; the scale never goes below 1.
void fitWindowScaleToScreen(int widthTwips, int heightTwips);

} // namespace runtime
