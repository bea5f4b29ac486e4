// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionFrame.h"

#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Layout.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// The caption begins where a control standing in for it would, 120 twips in
// from the frame's left edge, and the line stops short of it on both sides.
constexpr int captionLeftTwips = 120;
constexpr int captionGap = 2;

} // namespace

CaptionFrame::CaptionFrame(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_font(runtime::designDefaultFont())
{
    keepInsideTheBorder();
}

int CaptionFrame::lineTop() const
{
    return (QFontMetrics(m_font).height() - lineWidth) / 2;
}

QRect CaptionFrame::captionRect() const
{
    if (title().isEmpty())
        return QRect();
    const QFontMetrics metrics(m_font);
    return QRect(runtime::twipsToPixels(captionLeftTwips), 0, metrics.horizontalAdvance(title()), metrics.height());
}

// The group box works out an inside of its own from the style, whenever the
// font or the style changes, and from a desktop's style sheet; the inside
// here is what this border encloses.
void CaptionFrame::keepInsideTheBorder()
{
    setContentsMargins(lineWidth, lineTop() + lineWidth, lineWidth, lineWidth);
}

bool CaptionFrame::event(QEvent *event)
{
    const bool handled = QGroupBox::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        keepInsideTheBorder();
    return handled;
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The caption's font and the colours are the design's and the system's,
    // whatever a desktop's style sheet gives the frame.
    const QPalette system = runtime::systemPalette(this);
    const QRect caption = captionRect();
    QRegion border(rect());
    if (!caption.isNull())
        border -= caption.adjusted(-captionGap, 0, captionGap, 0);
    painter.setClipRegion(border);
    // Sunken lines one pixel wide with no middle line: the etched look.
    qDrawShadeRect(&painter, 0, lineTop(), width(), height() - lineTop(), system, true, 1, 0);
    painter.setClipping(false);
    if (!caption.isNull()) {
        painter.setFont(m_font);
        painter.setPen(system.color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, title());
    }
}
