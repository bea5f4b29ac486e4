// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/PictureBox.h"

// A picture box that shows one colour and nothing else: a colour swatch of
// the setup dialog, or its preview. A swatch of a control array knows its
// index and reports it with each click. To a screen reader a swatch of the
// array is a radio button, checked while it holds the chosen colour.
class ColourSwatch : public PictureBox
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget *parent, int index = -1);

    int index() const { return m_index; }

    // A click from the keyboard or a screen reader: as the mouse's.
    void click();

    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    // The name of the colour that the swatch shows: a swatch of an array is
    // named by its colour; the preview shows the colour of the swatch of its
    // frame that holds the same, or else its red, green and blue.
    QString shownColourName() const;

Q_SIGNALS:
    void clicked(int index);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Makes the swatches of control arrays known to screen readers as radio
    // buttons, and the preview as a picture of its colour; once per program.
    static void announceAsRadioButtons();

    const int m_index;
    bool m_pressed = false;
    bool m_chosen = false;
};
