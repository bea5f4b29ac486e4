// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Screen.h"

#include "runtime/Layout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace runtime {

namespace {
QRect screenGeometry(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Watches a window's first appearance on screen, centres it then, and goes.
class CentreWhenShown : public QObject
{
public:
    explicit CentreWhenShown(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            m_window->move(centredFramePosition(m_window));
            deleteLater();
        }
        return false;
    }

private:
    QWidget *const m_window;
};
} // namespace

bool windowsCanBePlaced(const QString &platformName)
{
    // Qt's Wayland plugins are "wayland" and its variants ("wayland-egl").
    return !platformName.startsWith(QLatin1String("wayland"));
}

QPoint centredFramePosition(const QWidget *window)
{
    const QRect screen = screenGeometry(window);
    const QSize frame = window->frameGeometry().size();
    return screen.topLeft() + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
}

void centreOnScreen(QWidget *window)
{
    if (!windowsCanBePlaced(QGuiApplication::platformName()))
        return;
    // Created first, so that the frame's size is known where the platform
    // can tell it before the window is shown.
    window->winId();
    window->move(centredFramePosition(window));
    window->windowHandle()->installEventFilter(new CentreWhenShown(window));
}

void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips)
{
    if (!windowsCanBePlaced(QGuiApplication::platformName()))
        return;
    const QRect screen = screenGeometry(window);
    window->setGeometry(QRect(screen.topLeft() + QPoint(twipsToPixels(leftTwips), twipsToPixels(topTwips)),
                              window->size()));
}

} // namespace runtime
