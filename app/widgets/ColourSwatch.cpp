// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourSwatch.h"

#include "ColourSwatchAccessible.h"
#include "Colour.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColourSwatch::ColourSwatch(QWidget *parent, int index)
    : PictureBox(parent)
    , m_index(index)
{
    setFocusPolicy(Qt::StrongFocus);
    // Before anything asks a screen reader's interface of a swatch: one made
    // by Qt's own factory would stand for the swatch from then on.
    announceAsRadioButtons();
}

void ColourSwatch::announceAsRadioButtons()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&ColourSwatchAccessible::factory);
        installed = true;
    }
}

QString ColourSwatch::shownColourName() const
{
    if (m_index >= 0)
        return accessibleName();
    const runtime::Colour shown = runtime::background(this);
    if (parentWidget()) {
        const QList<ColourSwatch *> swatches =
            parentWidget()->findChildren<ColourSwatch *>(QString(), Qt::FindDirectChildrenOnly);
        for (const ColourSwatch *swatch : swatches) {
            if (swatch->index() >= 0 && runtime::background(swatch) == shown)
                return swatch->accessibleName();
        }
    }
    const QColor colour = shown.resolved();
    return QStringLiteral("red %1, green %2, blue %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The preview's colour changes as a change of its palette; a screen reader
// learns it as a change of its name.
void ColourSwatch::changeEvent(QEvent *event)
{
    PictureBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_index < 0) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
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
    PictureBox::mousePressEvent(event);
}

// A click is a press and a release of the left button over the swatch.
void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    PictureBox::mouseReleaseEvent(event);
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
    PictureBox::keyPressEvent(event);
}

void ColourSwatch::paintEvent(QPaintEvent *event)
{
    PictureBox::paintEvent(event);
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
