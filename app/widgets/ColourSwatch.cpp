// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatch.h"

#include "ColourSwatchAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColourSwatch::ColourSwatch(QWidget *parent, int index)
    : QFrame(parent)
    , m_index(index)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
}

void ColourSwatch::announceAsRadioButtons()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&ColourSwatchAccessible::factory);
        installed = true;
    }
}

void ColourSwatch::click()
{
    Q_EMIT clicked(m_index);
}

void ColourSwatch::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ColourSwatch::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

// A click is a press and a release of the left button over the swatch.
void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        this->click();
}

// From the keyboard, Space picks the swatch that has the focus.
void ColourSwatch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ColourSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus shows as a dotted rectangle inside the border, its dots
    // black and white in turn, so that it stands out on every colour.
    QPainter painter(this);
    const QRect ring = contentsRect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(ring);
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(ring);
}
