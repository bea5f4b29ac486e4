// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourIndex.h"

namespace {

// Black, blue, green, cyan, red, magenta, yellow, white, grey, then the
// light forms and bright white.
constexpr QRgb palette16[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

} // namespace

runtime::Colour ColourIndex::colour(int index)
{
    // The default colour refers to the system colour, so that a quote box
    // given it follows the user's colour scheme.
    return index < defaultColour ? runtime::Colour::fixed(QColor(palette16[index]))
                                 : runtime::Colour::system(QPalette::ToolTipBase);
}
