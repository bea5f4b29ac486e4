// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A check box as the design has them: a click anywhere in its rectangle
// toggles it, not only one on its box or its caption, which may fill a
// small part of it.
class DesignCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    DesignCheckBox(const QString &caption, QWidget *parent);

protected:
    bool hitButton(const QPoint &position) const override;
};
