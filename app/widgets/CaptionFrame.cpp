// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionFrame.h"

#include "Layout.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {

// The caption begins where a control standing in for it would, 120 twips in
// from the frame's left edge, and the line stops short of it on both sides.
constexpr int captionLeftTwips = 120;
constexpr int captionGap = 2;

} // namespace

CaptionFrame::CaptionFrame(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
    keepInsideTheBorder();
}

int CaptionFrame::lineTop() const
{
    return (fontMetrics().height() - lineWidth) / 2;
}

QRect CaptionFrame::captionRect() const
{
    if (title().isEmpty())
        return QRect();
    return QRect(runtime::twipsToPixels(captionLeftTwips), 0, fontMetrics().horizontalAdvance(title()),
                 fontMetrics().height());
}

// The group box works out an inside of its own from the style, whenever the
// font or the style changes; the inside here is what this border encloses.
void CaptionFrame::keepInsideTheBorder()
{
    setContentsMargins(lineWidth, lineTop() + lineWidth, lineWidth, lineWidth);
}

void CaptionFrame::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    keepInsideTheBorder();
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect caption = captionRect();
    QRegion border(rect());
    if (!caption.isNull())
        border -= caption.adjusted(-captionGap, 0, captionGap, 0);
    painter.setClipRegion(border);
    // Sunken lines one pixel wide with no middle line: the etched look.
    qDrawShadeRect(&painter, 0, lineTop(), width(), height() - lineTop(), palette(), true, 1, 0);
    painter.setClipping(false);
    if (!caption.isNull())
        style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
}
