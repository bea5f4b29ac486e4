// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colour.h"

// The colours that the colour indices name, 0 to 16: the standard 16-colour
// palette in its classic order, then the default colour. The setup dialog's
// swatch picColour(index) shows colour(index), and the quote box takes it.
namespace ColourIndex {

constexpr int defaultColour = 16;

runtime::Colour colour(int index);

} // namespace ColourIndex
