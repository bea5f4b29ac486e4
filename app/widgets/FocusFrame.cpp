// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusFrame.h"

#include "app/widgets/ScreenReader.h"

#include <QEvent>
#include <QPainter>

// Lays a ring over the edge of a control as its sibling, so the control needs a parent and both
// share one coordinate system. The control's events, seen through the event filter, show, hide and
// move it.
FocusFrame::FocusFrame(QWidget *control)
    : QWidget(control->parentWidget())
    , m_control(control)
{
    setObjectName(control->objectName() + QLatin1String("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The control it stands round tells a screen reader of its focus.
    ScreenReader::leaveOut(this);
    hide();
    follow();
    control->installEventFilter(this);
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
            follow();
            show();
            // Siblings made or raised later would otherwise cover the ring.
            raise();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
    }
    // The control still gets each event itself.
    return false;
}

void FocusFrame::follow()
{
    setGeometry(m_control->geometry());
    // The mask cuts the inside out: a control of 100 by 20 keeps a hole of 96 by 16.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth)));
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}
