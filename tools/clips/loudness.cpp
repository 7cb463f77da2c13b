// SPDX-License-Identifier: GPL-3.0-or-later
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace Kinnoli::Clips {
namespace {

constexpr double kSilentDb = -120;
constexpr double kAbsoluteGate = -70;  // LUFS
constexpr double kRelativeGate = -10;  // LU under the ungated mean

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a high shelf for the head, a high pass) for any sample rate, from the
// analogue prototypes of BS.1770 by the bilinear transform.
std::vector<double> KWeighted(std::span<const float> samples, int rate) {
  const double fs = rate;
  double k = std::tan(std::numbers::pi * 1681.974450955533 / fs);
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double q = 0.7071752369554196, a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(std::numbers::pi * 38.13547087602444 / fs);
  q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<double> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) out[i] = highPass.Step(shelf.Step(samples[i]));
  return out;
}

double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kSilentDb; }

// 4x oversampling by a Hann-windowed sinc, 12 zero crossings each side.
constexpr int kOver = 4, kHalfTaps = 12;

std::vector<float> Oversampled(std::span<const float> samples) {
  static const std::vector<double> kernel = [] {
    std::vector<double> h(2 * kHalfTaps * kOver + 1);
    for (std::size_t i = 0; i < h.size(); ++i) {
      const double t = (static_cast<double>(i) - kHalfTaps * kOver) / kOver;  // in input samples
      const double sinc = t == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / (kHalfTaps + 1));
      h[i] = sinc * window;
    }
    return h;
  }();
  const auto n = static_cast<long>(samples.size());
  std::vector<float> out(samples.size() * kOver);
  for (long j = 0; j < n * kOver; ++j) {
    double sum = 0;
    // Input sample m sits at output index m*kOver; the kernel's centre is at offset kHalfTaps*kOver.
    const long first = std::max(0L, (j - kHalfTaps * kOver + kOver - 1) / kOver);
    const long last = std::min(n - 1, (j + kHalfTaps * kOver) / kOver);
    for (long m = first; m <= last; ++m) sum += samples[static_cast<std::size_t>(m)] * kernel[static_cast<std::size_t>(m * kOver - j + kHalfTaps * kOver)];
    out[static_cast<std::size_t>(j)] = static_cast<float>(sum);
  }
  return out;
}

double Db(double magnitude) { return magnitude > 0 ? 20 * std::log10(magnitude) : kSilentDb; }

// Per input sample, the largest magnitude it or the signal just after it reaches.
std::vector<float> PeakEnvelope(std::span<const float> samples) {
  const std::vector<float> over = Oversampled(samples);
  std::vector<float> env(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float peak = std::abs(samples[i]);
    for (int k = 0; k < kOver; ++k) peak = std::max(peak, std::abs(over[i * kOver + static_cast<std::size_t>(k)]));
    env[i] = peak;
  }
  return env;
}

// A gain curve that keeps every sample's peak under `ceiling`: the lowest gain any sample within `radius`
// needs, then averaged over the same radius, so the gain glides down before a peak and back up after it
// and never exceeds what any sample under it needs.
std::vector<double> LimiterGain(const std::vector<float>& env, double ceiling, std::size_t radius) {
  const std::size_t n = env.size();
  std::vector<double> need(n), held(n), gain(n);
  for (std::size_t i = 0; i < n; ++i) need[i] = env[i] > ceiling ? ceiling / env[i] : 1.0;
  std::deque<std::size_t> window;  // indices of a rising run of `need`: the front is the window's minimum
  for (std::size_t i = 0, added = 0; i < n; ++i) {
    for (; added < std::min(n, i + radius + 1); ++added) {
      while (!window.empty() && need[window.back()] >= need[added]) window.pop_back();
      window.push_back(added);
    }
    while (window.front() + radius < i) window.pop_front();
    held[i] = need[window.front()];
  }
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0, added = 0, removed = 0; i < n; ++i) {
    for (; added < std::min(n, i + radius + 1); ++added, ++count) sum += held[added];
    for (; removed + radius < i; ++removed, --count) sum -= held[removed];
    gain[i] = std::min(1.0, sum / static_cast<double>(count));
  }
  return gain;
}

}  // namespace

double IntegratedLoudness(std::span<const float> samples, int sampleRate) {
  if (samples.empty() || sampleRate <= 0) return kSilentDb;
  const std::vector<double> weighted = KWeighted(samples, sampleRate);
  const auto block = static_cast<std::size_t>(0.4 * sampleRate), step = static_cast<std::size_t>(0.1 * sampleRate);
  std::vector<double> powers;  // mean square of each block
  auto power = [&](std::size_t start, std::size_t length) {
    double sum = 0;
    for (std::size_t i = start; i < start + length; ++i) sum += weighted[i] * weighted[i];
    return sum / static_cast<double>(length);
  };
  if (weighted.size() < block)
    powers.push_back(power(0, weighted.size()));
  else
    for (std::size_t start = 0; start + block <= weighted.size(); start += step) powers.push_back(power(start, block));
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double p : powers)
      if (Lufs(p) > gate) sum += p, ++count;
    return count ? sum / count : 0.0;
  };
  const double ungated = gatedMean(kAbsoluteGate);
  if (ungated <= 0) return kSilentDb;
  return Lufs(gatedMean(std::max(kAbsoluteGate, Lufs(ungated) + kRelativeGate)));
}

double TruePeakDb(std::span<const float> samples) {
  const std::vector<float> env = PeakEnvelope(samples);
  return Db(env.empty() ? 0 : *std::max_element(env.begin(), env.end()));
}

void NormalizeLoudness(std::vector<float>& samples, int sampleRate, double lufs, double ceilingDb) {
  const double ceiling = std::pow(10.0, ceilingDb / 20);
  const auto radius = static_cast<std::size_t>(0.002 * sampleRate);  // 2 ms: quick, but no click
  // The limiter takes a little loudness each time; three rounds bring the clip within a few hundredths.
  for (int round = 0; round < 3; ++round) {
    const double now = IntegratedLoudness(samples, sampleRate);
    if (now <= kSilentDb) return;
    const double gain = std::pow(10.0, (lufs - now) / 20);
    for (float& v : samples) v = static_cast<float>(v * gain);
    const std::vector<float> env = PeakEnvelope(samples);
    if (*std::max_element(env.begin(), env.end()) <= ceiling) return;
    const std::vector<double> g = LimiterGain(env, ceiling, radius);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(samples[i] * g[i]);
  }
}

}  // namespace Kinnoli::Clips
