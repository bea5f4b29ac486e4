#include "runtime/Random.h"

#include <chrono>

namespace runtime {

Random::Random()
{
    seedFromClock();
}

void Random::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const std::uint64_t earlier = m_engine();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32),
                       static_cast<std::uint32_t>(earlier), static_cast<std::uint32_t>(earlier >> 32)};
    m_engine.seed(seed);
}

double Random::next()
{
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace runtime
