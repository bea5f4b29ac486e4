// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colour.h"

#include "runtime/gui/StyleSheetShield.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// The text role that a palette pairs with a background role.
QPalette::ColorRole textRoleFor(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::ToolTipBase:
        return QPalette::ToolTipText;
    case QPalette::Base:
    case QPalette::AlternateBase:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    case QPalette::Highlight:
        return QPalette::HighlightedText;
    default:
        return QPalette::WindowText;
    }
}

// A text box's scroll bars draw their arrows in the window text colour,
// on a bar in the desktop's own colours: the arrows keep the desktop's
// colour, not the text colour of the box, which may be white on black.
void keepScrollBarArrows(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area)
        return;
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        const QPalette system = QApplication::palette(bar);
        QPalette palette = bar->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, QPalette::WindowText, system.brush(group, QPalette::WindowText));
        if (palette != bar->palette() || !bar->testAttribute(Qt::WA_SetPalette))
            bar->setPalette(palette);
    }
}

void paintWith(QWidget *widget, const QColor &colour, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        area->viewport()->setAutoFillBackground(true);
    keepScrollBarArrows(widget);
    shieldColours(widget, colour, text);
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
        if (watched == m_widget && paletteChanged)
            keepScrollBarArrows(m_widget);
        if (watched == m_widget && paletteChanged && colour.isSystem()) {
            const QColor now = colour.resolved();
            const QColor text = textColourOn(colour);
            const QPalette &palette = m_widget->palette();
            if (palette.color(QPalette::Window) != now || palette.color(QPalette::Base) != now
                || palette.color(QPalette::Text) != text || palette.color(QPalette::WindowText) != text)
                paintWith(m_widget, now, text);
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
    paintWith(widget, colour.resolved(), textColourOn(colour));
}

Colour background(const QWidget *widget)
{
    const BackgroundKeeper *keeper = keeperOf(widget);
    return keeper ? keeper->colour : Colour();
}

QPalette systemPalette(const QWidget *widget)
{
    QPalette palette = QApplication::palette(widget);
    palette.setCurrentColorGroup(widget->palette().currentColorGroup());
    return palette;
}

double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textColourOn(const Colour &background)
{
    if (background.isSystem())
        return QApplication::palette().color(QPalette::Active, textRoleFor(background.role()));
    const QColor colour = background.resolved();
    return contrastRatio(colour, Qt::black) >= contrastRatio(colour, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor readableOn(const QColor &ink, const QColor &background, double minimumRatio)
{
    if (contrastRatio(ink, background) >= minimumRatio)
        return ink;
    const QColor towards = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background)
                               ? QColor(Qt::white)
                               : QColor(Qt::black);
    // In the 8 bits a channel has on the screen, so that the colour as
    // drawn, not only as computed, reaches the ratio.
    const auto blend = [&](double share) {
        const QColor from = ink.toRgb();
        const auto channel = [&](int a, int b) { return int(std::lround(a + (b - a) * share)); };
        return QColor(channel(from.red(), towards.red()), channel(from.green(), towards.green()),
                      channel(from.blue(), towards.blue()));
    };
    // Along the blend the ratio stays below the minimum up to some share and
    // reaches it from there on (white or black, the far end, contrasts with
    // any colour by more than 4.5), so halving finds the least share.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (contrastRatio(blend(middle), background) >= minimumRatio ? high : low) = middle;
    }
    return blend(high);
}

} // namespace runtime

#include "Colour.moc"
