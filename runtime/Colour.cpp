// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Colour.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace runtime {

namespace {

void paintWith(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        area->viewport()->setAutoFillBackground(true);
}

} // namespace

// Holds the colour given to a widget, and paints a system colour again when
// the user's colour scheme changes.
class BackgroundKeeper : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundKeeper(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    Colour colour;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new application palette reaches a child widget as a change of
        // its own palette, in the roles it inherits.
        const bool paletteChanged =
            event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
        if (watched == m_widget && paletteChanged && colour.isSystem()) {
            const QColor now = colour.resolved();
            if (m_widget->palette().color(QPalette::Window) != now || m_widget->palette().color(QPalette::Base) != now)
                paintWith(m_widget, now);
        }
        return false;
    }

private:
    QWidget *m_widget;
};

namespace {

BackgroundKeeper *keeperOf(const QWidget *widget)
{
    return widget->findChild<BackgroundKeeper *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

QColor Colour::resolved() const
{
    return isSystem() ? QApplication::palette().color(QPalette::Active, m_role) : m_colour;
}

void setBackground(QWidget *widget, const Colour &colour)
{
    BackgroundKeeper *keeper = keeperOf(widget);
    if (!keeper)
        keeper = new BackgroundKeeper(widget);
    keeper->colour = colour;
    paintWith(widget, colour.resolved());
}

Colour background(const QWidget *widget)
{
    const BackgroundKeeper *keeper = keeperOf(widget);
    return keeper ? keeper->colour : Colour();
}

} // namespace runtime

#include "Colour.moc"
