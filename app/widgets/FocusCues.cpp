// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusCues.h"

#include <QEvent>
#include <QWidget>

FocusCues::FocusCues(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void FocusCues::showFromTheStart(QWidget *window)
{
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    new FocusCues(window);
}

bool FocusCues::eventFilter(QObject *watched, QEvent *event)
{
    // The window has just dropped the mark as it is shown; the controls
    // paint after this.
    if (event->type() == QEvent::Show && watched == parent())
        static_cast<QWidget *>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
    return false;
}
