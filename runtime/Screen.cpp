#include "runtime/Screen.h"

#include "runtime/Layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace runtime {

namespace {
QRect screenGeometry(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
} // namespace

QPoint centredFramePosition(const QWidget *window)
{
    const QRect screen = screenGeometry(window);
    const QSize frame = window->frameGeometry().size();
    return screen.topLeft() + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
}

void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips)
{
    const QRect screen = screenGeometry(window);
    window->setGeometry(QRect(screen.topLeft() + QPoint(twipsToPixels(leftTwips), twipsToPixels(topTwips)),
                              window->size()));
}

} // namespace runtime
