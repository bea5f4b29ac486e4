// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace runtime {

// The random numbers behind the quote picks. They come from the program's
// one generator, Qt's global one, which the system seeds at start-up with
// more than a clock reading gives: two runs started in one clock tick, and
// two picks in one tick, still differ.
class Random
{
public:
    // A number r with 0 <= r < 1.
    double next();
};

} // namespace runtime
