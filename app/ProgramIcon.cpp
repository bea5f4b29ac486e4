// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QGuiApplication>

// Offers the program's icon in two sizes, so that a screen at ratio 2 gets its 32-pixel picture
// from the 64-pixel image.
QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tellomir.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/tellomir-64.xpm"), QSize(64, 64));
    return icon;
}

QPixmap programPixmap()
{
    return programIcon().pixmap(QSize(32, 32), qApp->devicePixelRatio());
}
