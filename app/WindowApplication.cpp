// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowApplication.h"

#include "runtime/gui/Fonts.h"

#include <QApplication>

void setUpWindowApplication()
{
    runtime::useDesignDefaultFont();
    // The window class ("tellomir", "Tellomir") and, on Wayland, the app id
    // by which the desktop ties the windows to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Tellomir"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TELLOMIR_APP_ID));
}
