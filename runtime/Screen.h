#pragma once

#include <QPoint>

class QWidget;

namespace runtime {

// Where the top-left corner of window's outer frame must go for the frame
// to stand centred on the whole screen; off screen by half the excess when
// the screen is smaller than the window.
QPoint centredFramePosition(const QWidget *window);

// Moves window so that its client area's top-left corner stands at the
// given place on the screen, in twips.
void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips);

} // namespace runtime
