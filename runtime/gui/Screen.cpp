// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screen.h"

#include "runtime/gui/Layout.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace runtime {

namespace {
const QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The window's outer frame as the platform last told it. A widget keeps its
// own copy of the frame's size, brought up to date only when the window
// moves or is resized; a window manager that frames a window tells the
// platform window, and the widget does not hear of it.
QRect frameOf(const QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->frameGeometry() : window->frameGeometry();
}

// Moves the window's outer frame, through the platform window where there is
// one, which knows the frame's size when the widget may not yet.
void moveFrame(QWidget *window, QPoint frameTopLeft)
{
    if (window->windowHandle())
        window->windowHandle()->setFramePosition(frameTopLeft);
    else
        window->move(frameTopLeft);
}

QRect screenGeometry(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->geometry() : QRect();
}

enum class Overhang { RightAndBottom, None };

// Keeps a frame's top-left corner, and with it the start of its title bar,
// on the screen's available area, where a mouse can reach it. A frame that
// may not overhang at all is shifted in as far as it does, but never past
// the left and top edges.
QPoint reachable(const QWidget *window, QPoint frameTopLeft, Overhang allowed)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return frameTopLeft;
    const QRect available = screen->availableGeometry();
    QPoint kept = frameTopLeft;
    if (allowed == Overhang::None) {
        const QSize frame = frameOf(window).size();
        kept.setX(qMin(kept.x(), available.right() + 1 - frame.width()));
        kept.setY(qMin(kept.y(), available.bottom() + 1 - frame.height()));
    }
    return QPoint(qMax(kept.x(), available.left()), qMax(kept.y(), available.top()));
}

// Puts a window's frame where place says, once the window first appears on
// screen. A window manager frames a window as it maps it and tells the frame
// only afterwards, on a busy machine well after the window first appears;
// until the frame is known the window is looked at again now and then, and
// placed once more with its frame when that is known. Without a window
// manager no frame ever comes, and the looking stops after a few seconds.
class PlaceWhenShown : public QObject
{
public:
    using Place = QPoint (*)(const QWidget *window);

    PlaceWhenShown(QWidget *window, Place where)
        : QObject(window)
        , m_window(window)
        , m_place(where)
    {
        // The window's handle exists from its first showing on.
        if (m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        else
            m_window->installEventFilter(this);
        m_frameCheck.setInterval(100);
        connect(&m_frameCheck, &QTimer::timeout, this, &PlaceWhenShown::checkFrame);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
                   && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            place();
            if (frameKnown()) {
                deleteLater();
            } else {
                m_shown.start();
                m_frameCheck.start();
            }
        }
        return false;
    }

private:
    static constexpr qint64 frameWaitMilliseconds = 5000;

    bool frameKnown() const { return !m_window->windowHandle()->frameMargins().isNull(); }

    void place()
    {
        const QPoint wanted = m_place(m_window);
        if (frameOf(m_window).topLeft() != wanted)
            moveFrame(m_window, wanted);
    }

    void checkFrame()
    {
        if (frameKnown())
            place();
        else if (!m_shown.hasExpired(frameWaitMilliseconds))
            return;
        m_frameCheck.stop();
        deleteLater();
    }

    QWidget *const m_window;
    const Place m_place;
    QTimer m_frameCheck;
    QElapsedTimer m_shown;
};

// Where a frame placed by the program may stay: wholly on the screen where
// it fits, and at least with its top-left corner on it.
QPoint keptReachable(const QWidget *window)
{
    return reachable(window, frameOf(window).topLeft(), Overhang::None);
}
} // namespace

bool windowsCanBePlaced(const QString &platformName)
{
    // Qt's Wayland plugins are "wayland" and its variants ("wayland-egl").
    return !platformName.startsWith(QLatin1String("wayland"));
}

QPoint centredFramePosition(const QWidget *window)
{
    const QRect screen = screenGeometry(window);
    const QSize frame = frameOf(window).size();
    return reachable(window,
                     screen.topLeft()
                         + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2),
                     Overhang::RightAndBottom);
}

void centreOnScreen(QWidget *window)
{
    if (!windowsCanBePlaced(QGuiApplication::platformName()))
        return;
    // Created first, so that the frame's size is known where the platform
    // can tell it before the window is shown.
    window->winId();
    window->move(centredFramePosition(window));
    new PlaceWhenShown(window, centredFramePosition);
}

void fitWindowScaleToScreen(int widthTwips, int heightTwips)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setWindowScale(scaleToFit(windowScale(), screen->availableGeometry().size(), widthTwips, heightTwips));
}

void placeClientOnScreen(QWidget *window, int leftTwips, int topTwips)
{
    if (!windowsCanBePlaced(QGuiApplication::platformName()))
        return;
    const QRect screen = screenGeometry(window);
    const QPoint client = screen.topLeft() + QPoint(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    // The frame around the client area, as far as it is known before the
    // window is shown.
    const QPoint frameOffset = window->geometry().topLeft() - frameOf(window).topLeft();
    const QPoint frame = reachable(window, client - frameOffset, Overhang::None);
    window->setGeometry(QRect(frame + frameOffset, window->size()));
    new PlaceWhenShown(window, keptReachable);
}

} // namespace runtime
