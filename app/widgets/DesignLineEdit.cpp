// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignLineEdit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

// Trims the vertical text margins of a line edit when they leave less height than the font needs.
// The work is in static functions, so that another widget can apply it to a plain QLineEdit from
// an event filter. Here the base class handles the event first, so that margins set during it are
// seen.
DesignLineEdit::DesignLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
}

void DesignLineEdit::keepTextWhole(QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).height();
    const int needed = edit->fontMetrics().height();
    QMargins margins = edit->textMargins();
    if (room - margins.top() - margins.bottom() >= needed)
        return;
    // (Adwaita's style sets its margins as it polishes a text box, for the
    // size the box has then.)
    const int spare = qMax(0, room - needed);
    // Shares out what the font leaves over: room 15, font 14 and margins 2 and 2 leave 11, so the
    // margins become 0 and 1. Where the room is below the font's height both become 0.
    margins.setTop(spare / 2);
    margins.setBottom(spare - spare / 2);
    edit->setTextMargins(margins);
}

void DesignLineEdit::keepTextWholeAfter(QLineEdit *edit, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Resize:
        keepTextWhole(edit);
        break;
    default:
        break;
    }
}

bool DesignLineEdit::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    keepTextWholeAfter(this, event);
    return handled;
}
