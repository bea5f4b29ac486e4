// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignLabel.h"

#include "app/widgets/OwnPainting.h"

#include <QPainter>
#include <qdrawutil.h>

// Paints and measures plain text without QLabel's own drawing. The painting and the size both
// build on border(), textFlags() and the font, so a change to one of these moves the two together.
// Colours of the system are looked up at each painting, while an ink given to setInk() stays
// fixed.
DesignLabel::DesignLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Text such as "<b>" shows as typed instead of being taken for markup.
    setTextFormat(Qt::PlainText);
}

void DesignLabel::setInk(const QColor &colour)
{
    // paintEvent() draws with m_ink; the palette only carries the same colour for those who ask
    // the label for it.
    m_ink = runtime::Colour::fixed(colour);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
    update();
}

void DesignLabel::setOpaque(bool opaque)
{
    m_opaque = opaque;
    setAutoFillBackground(opaque);
    update();
}

int DesignLabel::border() const
{
    // A frame of any other shape counts as none, in the size as in the painting.
    return frameShape() == QFrame::Box ? lineWidth() : 0;
}

int DesignLabel::textFlags() const
{
    return int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextForceLeftToRight;
}

// As a label without a margin or an indent of its own lays its text out: a
// label with a border keeps its text half an x clear of it.
QSize DesignLabel::sizeForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const int frame = 2 * border();
    int indent = border() ? metrics.horizontalAdvance(u'x') : 0;
    const Qt::Alignment align = alignment();
    // Room is added only along an axis where the text is aligned to an edge; centred text gets
    // none.
    const int hextra = (align & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0;
    const int vextra = (align & (Qt::AlignTop | Qt::AlignBottom)) ? indent : 0;
    const int flags = textFlags() & ~int(Qt::AlignVCenter | Qt::AlignHCenter);
    const bool tryWidth = width < 0 && wordWrap();
    // A negative width asks for the preferred size. Wrapped text starts at 80 average characters,
    // and short text is tried narrower so that it makes no long strip. With 6 pixels a character
    // and no border that is 480; under four lines and wider than 240, it is measured again at 240;
    // if that gives under two lines and more than 120, at 120.
    if (tryWidth)
        width = qMin(metrics.averageCharWidth() * 80, maximumSize().width());
    else if (width < 0)
        width = 2000;
    width -= hextra + frame;
    QRect bounds = metrics.boundingRect(0, 0, width, 2000, flags, text());
    if (tryWidth && bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2)
        bounds = metrics.boundingRect(0, 0, width / 2, 2000, flags, text());
    if (tryWidth && bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4)
        bounds = metrics.boundingRect(0, 0, width / 4, 2000, flags, text());
    return QSize(bounds.width() + hextra + frame, bounds.height() + vextra + frame).expandedTo(minimumSize());
}

QSize DesignLabel::sizeHint() const
{
    return sizeForWidth(-1);
}

int DesignLabel::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

bool DesignLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    keepOwnPainting(this, event, border());
    return handled;
}

void DesignLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette system = runtime::systemPalette(this);
    if (m_opaque)
        painter.fillRect(rect(), system.color(QPalette::Window));
    QRect inside = rect().adjusted(border(), border(), -border(), -border());
    if (border()) {
        qDrawPlainRect(&painter, rect(), system.color(QPalette::WindowText), border());
        // Half of the x that sizeForWidth() adds goes on the aligned side; the other half stays
        // free opposite.
        const int indent = QFontMetrics(font()).horizontalAdvance(u'x') / 2;
        const Qt::Alignment align = alignment();
        inside.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                      align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
    }
    painter.setFont(font());
    painter.setPen(m_ink.isSystem() ? system.color(m_ink.role()) : m_ink.resolved());
    painter.drawText(inside, textFlags(), text());
}
