// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to put a titled window on the screen, built by the same build as
// Tellomir. It shows no text, so it never starts the font system.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(498, 309);
    window.show();
    return app.exec();
}
