// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to put a titled window on the screen, built by the same build as
// Tellomir. With --label the window also holds one line of text, which
// makes the program start the font system before its window is shown, as
// every window with text must.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(498, 309);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Tellomir:"), &window);
        label->adjustSize();
    }
    window.show();
    return app.exec();
}
