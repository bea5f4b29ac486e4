// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// A picture box that shows one colour and nothing else: a colour swatch of
// the setup dialog, or its preview. A swatch of a control array knows its
// index and reports it with each click.
class ColourSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget *parent, int index = -1);

    int index() const { return m_index; }

Q_SIGNALS:
    void clicked(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const int m_index;
    bool m_pressed = false;
};
