// SPDX-License-Identifier: GPL-3.0-or-later
// The window library's entry: the program as it runs with a window.
#include "app/MainWindow.h"
#include "app/WindowApplication.h"
#include "quotes/QuoteSources.h"
#include "quotes/WindowEntry.h"
#include "runtime/gui/ApplicationStart.h"

#include <QApplication>

int tellomir_window_main(int *argc, char **argv, const QuoteSources &sources)
{
    const std::unique_ptr<QApplication> app = runtime::startApplication(*argc, argv);
    setUpWindowApplication();
    MainWindow form(sources);
    if (!form.load())
        return 1;
    form.show();
    return app->exec();
}
