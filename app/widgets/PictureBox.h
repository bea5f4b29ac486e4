// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// A picture box: its background colour (runtime::setBackground) inside a
// sunken border one pixel wide, and the controls it holds. It paints itself
// from that colour and the system's palette, so that a desktop's style
// sheet changes neither its colour nor its border nor its inside.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent);

    static constexpr int borderWidth = 1;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
