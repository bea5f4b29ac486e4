// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <cstddef>

class QWidget;

namespace runtime {

// Window layouts are designed in twips (1440 to the inch). At 96 dpi that is
// 15 twips to a logical pixel; Qt scales logical pixels for high-dpi screens.
constexpr int twipsPerPixel = 15;

// How much larger than designed the windows are drawn: 1, unless the
// desktop's font is larger than usual (runtime::useDesignDefaultFont), which
// enlarges the windows' layout, fonts and pictures alike, as a higher dpi
// would. Set before the windows are made; they keep the scale they were
// made at.
double windowScale();
void setWindowScale(double scale);

// The largest scale up to wanted, and never below 1, at which a client area
// of the given size in twips stands whole on a screen's available area
// (logical pixels) inside a window manager's frame.
double scaleToFit(double wanted, QSize available, int widthTwips, int heightTwips);

// Twips at the windows' scale: 15 to the pixel at 1.
int twipsToPixels(int twips);
// A length that the design gives in pixels (a line's width, a picture's
// side), at the windows' scale.
int designPixels(int pixels);
QRect twipsToPixels(int left, int top, int width, int height);

// One control of a layout table: its name, and its place and size in twips
// inside its container.
struct TwipsPlace
{
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

// Gives a control the designer name by which its layout table, and the
// rest of the program, know it.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// Places the named child of form at its place in twips, inside its
// container: within the border of a bordered box. A name that the form
// lacks is a programming error.
void placeControl(QWidget *form, const TwipsPlace &place);

template <std::size_t N>
void placeControls(QWidget *form, const TwipsPlace (&table)[N])
{
    for (const TwipsPlace &place : table)
        placeControl(form, place);
}

// Brings the named child of form in front of its siblings.
void raiseControl(QWidget *form, const TwipsPlace &place);

// Stacks the named children of form in the order of the table, the first
// in front, where their places overlap.
template <std::size_t N>
void stackAsListed(QWidget *form, const TwipsPlace (&table)[N])
{
    for (std::size_t i = N; i > 0; --i)
        raiseControl(form, table[i - 1]);
}

// Gives a window a fixed client area.
void setFixedClientSize(QWidget *window, int widthTwips, int heightTwips);

} // namespace runtime
