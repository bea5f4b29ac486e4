// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusCues.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace FocusCues {

namespace {

// Marks its window again at each showing.
class ShowFilter : public QObject
{
public:
    explicit ShowFilter(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window has just dropped the mark as it is shown; the controls
        // paint after this.
        if (event->type() == QEvent::Show && watched == parent())
            static_cast<QWidget *>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

} // namespace

void showFromTheStart(QWidget *window)
{
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    new ShowFilter(window);
}

} // namespace FocusCues
