// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace runtime {

// The pseudo-random generator behind the quote picks (SplitMix64). Each pick
// seeds it afresh from a high-resolution clock mixed with the generator's
// earlier state, so two picks within one clock tick still differ.
class Random
{
public:
    Random();

    void seedFromClock();
    // A number r with 0 <= r < 1.
    double next();

private:
    std::uint64_t m_state = 0;
};

} // namespace runtime
