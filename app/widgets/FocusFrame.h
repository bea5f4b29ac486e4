// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The focus indicator of a control whose inside its children cover (the
// quote box's frame, whose inside is the text box): a ring over the
// control's edge in the palette's highlight colour, shown while the control
// has the focus.
class FocusFrame : public QWidget
{
    Q_OBJECT

public:
    explicit FocusFrame(QWidget *control);

    static constexpr int ringWidth = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QWidget *const m_control;
};
