// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colour indices that "BackColour" stores: the colours of the standard
// 16-colour palette, then the default colour, the system's tooltip
// background.
namespace ColourIndex {

constexpr int paletteSize = 16;
// The default colour comes after the palette.
constexpr int defaultColour = paletteSize;
constexpr int count = paletteSize + 1;

constexpr bool isColourIndex(int index)
{
    return index >= 0 && index < count;
}

} // namespace ColourIndex
