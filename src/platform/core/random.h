// SPDX-License-Identifier: GPL-3.0-or-later
// One seeded generator per run, so a run can be replayed with --seed.
#pragma once
#include <cstdint>

namespace Kinnoli {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform in [0, 1).
  static double Value();
};

}  // namespace Kinnoli
