// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QWidget>

// For a widget that paints all of itself from the design: a desktop's style
// sheet may draw a background of its own behind a frame or a label, and its
// borders and padding move the inside. Call it when the widget is polished
// and when its style changes, after the widget's own handling; border is the
// width of the border that the widget draws itself.
inline void keepOwnPainting(QWidget *widget, QEvent *event, int border)
{
    if (event->type() != QEvent::Polish && event->type() != QEvent::StyleChange)
        return;
    widget->setAttribute(Qt::WA_StyledBackground, false);
    widget->setContentsMargins(border, border, border, border);
}
