// SPDX-License-Identifier: GPL-3.0-or-later
// The window library's entry: the program as it runs with a window.
#include "app/Form1.h"
#include "quotes/QuoteFile.h"
#include "runtime/ApplicationStart.h"
#include "runtime/Fonts.h"
#include "runtime/WindowLibrary.h"

#include <QApplication>

int tellomir_window_main(int *argc, char **argv, const QString *quoteFile)
{
    QuoteFile::choose(*quoteFile);
    const std::unique_ptr<QApplication> app = runtime::startApplication(*argc, argv);
    runtime::useDesignDefaultFont();
    // The window class ("tellomir", "Tellomir") and, on Wayland, the app id
    // by which the desktop ties the windows to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Tellomir"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TELLOMIR_APP_ID));
    Form1 form;
    if (!form.load())
        return 1;
    form.show();
    return app->exec();
}
