// The three conformance sums of qsin, qcos and qatan2: the 64-bit patterns of
// their results over fixed argument grids, added modulo 2^64. Every correct
// build of the functions, on every platform, gives the same three sums, so
// they catch a single changed bit anywhere in 3.2 million results. Shared by
// the unit tests and by the platform check, which has no GoogleTest.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/qtrig.h"

namespace qtrig_checks {

inline std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The argument grid of the sine and cosine sums: 1 000 000 steps of 0.08
// around 0, then 100 000 steps of 1234567.89, most beyond 2^20.
template <class F>
std::uint64_t sum_over_angles(F f) {
  std::uint64_t sum = 0;
  for (int i = 0; i < 1000000; ++i) sum += bits_of(f(static_cast<double>(i - 500000) * 0.08));
  for (int j = 0; j < 100000; ++j) {
    sum += bits_of(f(static_cast<double>(j - 50000) * 1234567.89));
  }
  return sum;
}

inline std::uint64_t sin_sum() { return sum_over_angles(qsin); }
inline std::uint64_t cos_sum() { return sum_over_angles(qcos); }

// A 1000 x 1000 grid of points around the origin, both axes crossing zero.
inline std::uint64_t atan2_sum() {
  std::uint64_t sum = 0;
  for (int i = 0; i < 1000000; ++i) {
    const double y = static_cast<double>(i % 1000 - 500) * 0.37;
    const double x = static_cast<double>(i / 1000 - 500) * 0.53;
    sum += bits_of(qatan2(y, x));
  }
  return sum;
}

constexpr std::uint64_t SIN_SUM = 0xb277c9ce6c407059u;
constexpr std::uint64_t COS_SUM = 0xb30182577200ca60u;
constexpr std::uint64_t ATAN2_SUM = 0x574633b5268960a3u;

}  // namespace qtrig_checks
