// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignCheckBox.h"

DesignCheckBox::DesignCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
}

bool DesignCheckBox::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}
