// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace runtime {

// A background colour as the windows hold it: either fixed red, green and
// blue values, or a reference to a system colour that follows the user's
// colour scheme.
class Colour
{
public:
    Colour() = default;
    static Colour fixed(const QColor &colour) { return Colour(colour, QPalette::NoRole); }
    static Colour system(QPalette::ColorRole role) { return Colour(QColor(), role); }

    bool isSystem() const { return m_role != QPalette::NoRole; }
    QPalette::ColorRole role() const { return m_role; }
    // What the colour looks like now, under the application's palette.
    QColor resolved() const;

    friend bool operator==(const Colour &a, const Colour &b)
    {
        return a.m_role == b.m_role && (a.isSystem() || a.m_colour == b.m_colour);
    }
    friend bool operator!=(const Colour &a, const Colour &b) { return !(a == b); }

private:
    Colour(const QColor &colour, QPalette::ColorRole role)
        : m_colour(colour)
        , m_role(role)
    {
    }

    QColor m_colour;
    QPalette::ColorRole m_role = QPalette::NoRole;
};

// Gives widget a background of colour, filling it the way its kind paints
// (a frame's window, a text box's base), and text that reads on it (see
// textColourOn). A system colour is looked up again whenever the
// application's palette changes.
void setBackground(QWidget *widget, const Colour &colour);
Colour background(const QWidget *widget);

// The palette that widget draws with from the system and the application,
// in its present colour group, whatever a style sheet has put in its own.
QPalette systemPalette(const QWidget *widget);

// Relative luminance and contrast ratio as WCAG 2 defines them: from 0 for
// black to 1 for white, and from 1 (no contrast) to 21 (black on white).
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// The text colour for a background: a system colour's own text colour of the
// palette (the tooltip text on the tooltip background); on fixed red, green
// and blue values black or white, whichever contrasts more.
QColor textColourOn(const Colour &background);

// ink where it contrasts with background at least by minimumRatio; else ink
// blended towards white or black, whichever lies further from background,
// just far enough to reach that ratio.
QColor readableOn(const QColor &ink, const QColor &background, double minimumRatio);

} // namespace runtime
