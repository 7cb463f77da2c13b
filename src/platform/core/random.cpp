// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/random.h"

#include <random>

#include "platform/core/context.h"

namespace Kinnoli {
namespace {
// The run's one generator: --seed replays every draw of the run.
struct Generator {
  std::mt19937_64 gen{0x4B696E6E6F6C69ULL};
};
std::mt19937_64& Gen() { return RunContext::Current().Get<Generator>().gen; }
// Our own mapping rather than std distributions, so a seed replays the same on every standard library.
std::uint64_t Below(std::uint64_t n) {
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t x;
  do x = Gen()(); while (x >= limit);
  return x % n;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

double Random::Value() { return static_cast<double>(Gen()() >> 11) * (1.0 / 9007199254740992.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + static_cast<float>(Value()) * (maxInclusive - minInclusive);
}

}  // namespace Kinnoli
