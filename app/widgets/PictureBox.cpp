// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureBox.h"

#include "app/widgets/OwnPainting.h"
#include "runtime/gui/Colour.h"

#include <QPainter>
#include <qdrawutil.h>

// Fills its rectangle with its background colour and draws the sunken edge over that, both by
// itself. The contents margins keep what a layout places inside clear of the edge, and event()
// sets them again after a polish or style change.
PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(borderWidth);
    setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
}

bool PictureBox::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    keepOwnPainting(this, event, borderWidth);
    return handled;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette system = runtime::systemPalette(this);
    const QColor colour = runtime::background(this).resolved();
    // Without a valid background colour the window's system colour fills in.
    painter.fillRect(rect(), colour.isValid() ? colour : system.color(QPalette::Window));
    qDrawShadePanel(&painter, rect(), system, true, borderWidth);
}
