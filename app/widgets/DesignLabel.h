// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/gui/Colour.h"

#include <QLabel>

// A label of the design: plain text in the design's font and ink, on the
// window's colour where it is opaque, with a single-line box where it has
// one. It paints itself from these, and works out the size it wants from its
// font, so that a desktop's style sheet changes none of them; it draws and
// measures as a QLabel with the same font and colours does. Its font is
// its own or its window's, given with runtime::setDesignFont, which holds
// against a style sheet.
class DesignLabel : public QLabel
{
    Q_OBJECT

public:
    DesignLabel(const QString &text, QWidget *parent);

    // The colour of its text: the window text colour of the system unless
    // given another.
    void setInk(const QColor &colour);
    // Opaque, the label fills its place with the window's colour of the
    // system; else what lies behind it shows between its letters.
    void setOpaque(bool opaque);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int border() const;
    int textFlags() const;
    QSize sizeForWidth(int width) const;

    runtime::Colour m_ink = runtime::Colour::system(QPalette::WindowText);
    bool m_opaque = false;
};
