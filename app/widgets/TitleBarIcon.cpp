// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleBarIcon.h"

#include <QPixmap>

// Gives a non-null icon made of transparent pixels.
QIcon noTitleBarIcon()
{
    QPixmap blank(32, 32);
    // A new pixmap's contents are uninitialised until filled.
    blank.fill(Qt::transparent);
    return QIcon(blank);
}
