// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/gui/Colour.h"
#include "settings/ColourIndexRange.h"

// The colours that the colour indices name: the standard 16-colour palette
// in its classic order, then the default colour. The setup dialog's swatch
// of each index shows colour(index), and the quote box takes it.
namespace SwatchColours {

runtime::Colour colour(int index);

} // namespace SwatchColours
