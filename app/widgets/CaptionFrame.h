// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGroupBox>

// A frame as the setup dialog is designed with: an etched border whose top
// line runs through the middle of its caption, the caption standing on the
// line, and an inside (its contentsRect) within the border. A frame without
// a caption draws its line at the same height, where a control standing in
// for the caption covers it. The controls in the frame are placed from its
// top left corner, as their layout table counts.
class CaptionFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit CaptionFrame(const QString &caption, QWidget *parent);

    // The first of the border's pixel rows along the top, and the place of
    // the caption's text.
    int lineTop() const;
    QRect captionRect() const;

    static constexpr int lineWidth = 2;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void keepInsideTheBorder();

    // The font of the caption, and the height of the line: the design's.
    const QFont m_font;
};
