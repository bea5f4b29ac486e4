// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Makes a window show which control has the focus from the moment it is
// shown. Qt styles draw the focus only once a key has moved it, and forget
// that at each showing of the window.
class FocusCues : public QObject
{
    Q_OBJECT

public:
    static void showFromTheStart(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusCues(QWidget *window);
};
