// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up benchmark: a Qt Widgets window that shows one
// label with a quotation, built by the same build as Tellomir. Every window
// that shows text pays for this much: the libraries, QApplication, the font
// system and one font engine.
//
// Usage: label_window TEXT

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Label"));
    window.resize(498, 309);
    auto *label = new QLabel(&window);
    label->setWordWrap(true);
    label->setGeometry(24, 40, 448, 222);
    if (argc > 1)
        label->setText(QString::fromLocal8Bit(argv[1]));
    window.show();
    return app.exec();
}
