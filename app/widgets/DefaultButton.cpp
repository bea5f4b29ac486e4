// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultButton.h"

#include <QApplication>
#include <QPushButton>

// Listens to each focus change of the application and, when the focus lands in the button's own
// window, makes one button there the default and clears the rest. The object belongs to the button
// and goes with it.
DefaultButton::DefaultButton(QPushButton *button)
    : QObject(button)
    , m_button(button)
{
    connect(qApp, &QApplication::focusChanged, this, &DefaultButton::focusChanged);
}

void DefaultButton::keep(QPushButton *button)
{
    button->setDefault(true);
    new DefaultButton(button);
}

void DefaultButton::focusChanged(QWidget *, QWidget *now)
{
    QWidget *window = m_button->window();
    if (!now || now->window() != window)
        return;
    auto *focused = qobject_cast<QPushButton *>(now);
    // Outside a dialog autoDefault is off unless set, so a focused button without it leaves
    // m_button the default.
    QPushButton *const theDefault = focused && focused->autoDefault() ? focused : m_button;
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        // A child dialog's buttons are found too, but keep their own default.
        if (button->window() == window)
            button->setDefault(button == theDefault);
    }
}
