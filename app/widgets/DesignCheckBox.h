// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A check box as the design has them: a click anywhere in its rectangle
// toggles it, not only one on its box or its caption, which may fill a
// small part of it. A screen reader learns that rectangle as the check
// box's place, where Qt would give it the box and the caption's extent.
class DesignCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    DesignCheckBox(const QString &caption, QWidget *parent);

protected:
    bool hitButton(const QPoint &position) const override;

private:
    static void announceByItsRectangle();
};
