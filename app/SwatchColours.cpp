// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwatchColours.h"

namespace SwatchColours {

namespace {

// Black, blue, green, cyan, red, magenta, yellow, white, grey, then the
// light forms and bright white.
constexpr QRgb palette[ColourIndex::paletteSize] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

} // namespace

runtime::Colour colour(int index)
{
    // The default colour refers to the system colour, so that a quote box
    // given it follows the user's colour scheme.
    return index < ColourIndex::paletteSize ? runtime::Colour::fixed(QColor(palette[index]))
                                            : runtime::Colour::system(QPalette::ToolTipBase);
}

} // namespace SwatchColours
