// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowApplication.h"

#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Screen.h"

#include <QApplication>

void setUpWindowApplication()
{
    runtime::useDesignDefaultFont();
    // The widest window and the tallest, as a larger desktop font scales
    // them.
    runtime::fitWindowScaleToScreen(MainWindow::clientWidth, SetupDialog::clientHeight);
    // The window class ("tellomir", "Tellomir") and, on Wayland, the app id
    // by which the desktop ties the windows to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Tellomir"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TELLOMIR_APP_ID));
}
