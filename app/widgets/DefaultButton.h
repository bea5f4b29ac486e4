// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// Keeps the default button of a window that is no dialog as a dialog keeps
// its own: a button that takes Enter while it has the focus is the default
// one while it has it, and the window's default button is again as soon as
// the focus is on any other control of the window. Qt keeps that only in
// dialogs; elsewhere a default button that once lost the focus stays a
// plain one: it no longer shows as the default, and tells a screen reader
// no more that Enter presses it.
class DefaultButton : public QObject
{
    Q_OBJECT

public:
    static void keep(QPushButton *button);

private:
    explicit DefaultButton(QPushButton *button);
    void focusChanged(QWidget *old, QWidget *now);

    QPushButton *const m_button;
};
