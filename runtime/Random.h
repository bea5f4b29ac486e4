#pragma once

#include <cstdint>
#include <random>

namespace runtime {

// The pseudo-random generator behind the quote picks. Each pick seeds it
// afresh from a high-resolution clock mixed with the generator's earlier
// state, so two picks within one clock tick still differ.
class Random
{
public:
    Random();

    void seedFromClock();
    // A number r with 0 <= r < 1.
    double next();

private:
    std::mt19937_64 m_engine;
};

} // namespace runtime
