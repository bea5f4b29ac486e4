// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The focus indicator of a control whose inside its children cover (the
// quote box's frame, whose inside is the text box): a ring over the
// control's edge in the palette's highlight colour, shown while the control
// has the focus.
//
// Qt's QFocusFrame, made for this, does not serve: it lays its ring outside
// the control, the style's focus frame margin wide (2 pixels in Fusion,
// Windows and Adwaita alike), so the ring stands out of the control's
// rectangle and over its neighbours; on the main window that is the icon,
// whose bottom edge meets the quote box's frame, and the ring covers the tip
// of the speech bubble's tail. The margin is the style's and cannot be made
// to point inwards. QFocusFrame also follows its widget rather than the
// focus: it shows whenever the widget shows until it is handed another one.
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
