// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

#include <chrono>

namespace runtime {

namespace {
constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

Random::Random()
{
    seedFromClock();
}

void Random::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    m_state = mix(m_state + golden) ^ static_cast<std::uint64_t>(ticks);
}

double Random::next()
{
    m_state += golden;
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(mix(m_state) >> 11) * 0x1.0p-53;
}

} // namespace runtime
