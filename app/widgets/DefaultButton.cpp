// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultButton.h"

#include <QApplication>
#include <QPushButton>

namespace DefaultButton {

namespace {

// Moves the default mark among a window's push buttons as the focus moves. keep() sets the first
// mark and ties the application's focusChanged signal to followFocus(), which works the mark out
// afresh each time.
void followFocus(QPushButton *windowDefault, QWidget *now)
{
    QWidget *window = windowDefault->window();
    // now is null when no widget has the focus; the mark then stays where it was.
    if (!now || now->window() != window)
        return;
    auto *focused = qobject_cast<QPushButton *>(now);
    QPushButton *const theDefault = focused && focused->autoDefault() ? focused : windowDefault;
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        // The search also finds buttons in child dialogs, which keep their own default.
        if (button->window() == window)
            button->setDefault(button == theDefault);
    }
}

} // namespace

void keep(QPushButton *button)
{
    button->setDefault(true);
    QObject::connect(qApp, &QApplication::focusChanged, button,
                     [button](QWidget *, QWidget *now) { followFocus(button, now); });
}

} // namespace DefaultButton
