// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

class QStyleOptionButton;

// A check box as the design has them: a click anywhere in its rectangle
// toggles it, not only one on its box or its caption, which may fill a
// small part of it. A screen reader learns that rectangle as the check
// box's place, where Qt would give it the box and the caption's extent.
// Where a style's box is taller than the check box (Adwaita's is 22 pixels,
// the design's check boxes 17), the box is drawn to fit, not cut; and its
// focus stands out from the window in every style and colour scheme.
class DesignCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    DesignCheckBox(const QString &caption, QWidget *parent);

protected:
    bool hitButton(const QPoint &position) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    static void announceByItsRectangle();
    QRect fittedBox(const QRect &box) const;
    void draw(QPaintDevice *device, const QStyleOptionButton &option, const QRect &fitted) const;
    bool focusStandsOut(const QStyleOptionButton &focused, const QRect &fitted) const;
};
