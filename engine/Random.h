#pragma once
// Seedable random source. Its own distributions (not the standard library's,
// which differ between implementations) so a seed repeats on every machine.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint64_t next();
    // Integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // Float in [0, 1).
    float value();
    // Float in [lo, hi].
    float range(float lo, float hi);

private:
    std::uint64_t s_[4];
};

}  // namespace engine
