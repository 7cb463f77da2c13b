// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

namespace Kinnoli::Sfx {
namespace {
// Renders named sound effects and tunes to mono sample buffers by calculation alone. A lookup in a
// constant table picks a render function, which mixes enveloped tones and filtered noise into a
// buffer sized up front, then filters, fades and scales it. Effects share one finishing step,
// while tunes expand note strings into voices, pass through a room reverb and set their own level.
// Gains inside a sound therefore set only its balance; the final loudness is settled last. Noise
// generators and filters are created within each render, so no signal state carries over from clip
// to clip.
constexpr double kPi = std::numbers::pi;
// A double, so that `i / kRate` with an integer index gives fractional seconds instead of
// truncating to whole ones.
constexpr double kRate = kSampleRate;

// Rounds to the nearest sample: 0.25 s gives 11025, and 0.03 s gives 1323.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Amplitude ratio, not power: -20 dB gives 0.1 and -4 dB about 0.63.
double FromDb(double db) { return std::pow(10.0, db / 20.0); }
// Equal temperament around note 69 at 440 Hz; 12 more notes double the frequency, so 81 gives 880
// Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Each sound seeds its own generator, so a clip never depends on what was rendered before it.
class Noise {
 public:
  // An xorshift state of zero would stay zero for ever, so seed 0 becomes 1. From a non-zero state
  // the three shifts in Next() never reach zero.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Next() yields 1 to 4294967295, so the quotient lies between 0 and 2 and the result between -1
  // and 1.
  double White() { return static_cast<double>(Next()) / 2147483647.5 - 1.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(Next()) / 4294967295.0); }

 private:
  std::uint32_t state_;
};

// Cookbook biquads. Setting new coefficients keeps the state, so swept filters stay smooth.
struct Biquad {
  // The defaults pass the input through unchanged until one of the setters runs. a0 is not stored
  // because Set() divides it out.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and the last two outputs. A filter that starts a new, unrelated signal
  // needs these at zero, which is why callers make a fresh Biquad for each one.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double Step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move along before the newer one overwrites it; swapping these lines
    // would put the same sample in both slots.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
  }
  // The clamp keeps the angle above 0 and at most 0.9 pi. Its sine is then positive, so alpha is
  // positive for a positive q and the filter stays stable even if a sweep asks for a frequency out
  // of range.
  static double Omega(double hz) { return 2 * kPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate; }
  void SetLowPass(double hz, double q) {
    double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // At zero frequency the numerator and denominator both sum to 2 * (1 - c), so the lows pass at
    // gain 1; at half the sample rate the numerator cancels to 0.
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  void SetHighPass(double hz, double q) {
    double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // The low-pass mirrored: the three feed-forward terms sum to 0, so a constant offset is
    // removed, while the top of the spectrum passes at gain 1.
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // Unity gain at the centre.
  void SetBandPass(double hz, double q) {
    // A larger q makes alpha smaller and the passed band narrower around `hz`.
    double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  }
};

constexpr double kButterworthQ = std::numbers::sqrt2 / 2;

void HighPass(Samples& samples, double cutoffHz) {
  Biquad f;
  f.SetHighPass(cutoffHz, kButterworthQ);
  for (float& x : samples) x = static_cast<float>(f.Step(x));
}

// One cycle of a harmonic wave, read with linear interpolation. Timbres are fixed harmonic mixes kept
// well below the band limit at the pitches they are used for.
class Wave {
 public:
  // The first amplitude is the fundamental, the next the second harmonic and so on; a 0 skips one.
  // At least one must be non-zero, because the table is divided by its peak to bring each timbre
  // to the same height.
  Wave(std::initializer_list<double> harmonics) {
    double peak = 0;
    // Runs one entry past the cycle. That last entry repeats the start of the wave, so At() can
    // read the next entry without wrapping.
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      int n = 1;
      for (double amp : harmonics) v += amp * std::sin(2 * kPi * n++ * i / kSize);
      table_[static_cast<size_t>(i)] = static_cast<float>(v);
      peak = std::max(peak, std::abs(v));
    }
    for (float& v : table_) v = static_cast<float>(v / peak);
  }
  // `phase` is in cycles and must be at least 0 and below 1. The index is then at most 2047 and
  // its neighbour 2048, the last entry. Phase 0.25 lands exactly on entry 512, the crest of a
  // sine.
  double At(double phase) const {
    double x = phase * kSize;
    int i = static_cast<int>(x);
    double f = x - i;
    return table_[static_cast<size_t>(i)] * (1 - f) + table_[static_cast<size_t>(i) + 1] * f;
  }

 private:
  static constexpr int kSize = 2048;
  std::array<float, kSize + 1> table_{};
};

const Wave& Sine() {
  // Built on the first call and shared by later ones, so the table is computed once.
  static const Wave wave{1.0};
  return wave;
}

// Adds a tone starting `start` seconds into `out`: `hz(t)` is its pitch and `gain(t)` its level at t seconds
// into the tone. Whatever falls past the end of `out` is dropped.
template <class Pitch, class Gain>
void AddTone(Samples& out, double start, double length, const Wave& wave, Pitch hz, Gain gain) {
  int first = Frames(start);
  // Goes negative when the tone starts beyond the end of `out`, and the loop then does not run.
  // `start` itself must not be negative, since `first + i` is used as an index unchecked.
  int count = std::min(Frames(length), static_cast<int>(out.size()) - first);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    double t = i / kRate;
    out[static_cast<size_t>(first + i)] += static_cast<float>(wave.At(phase) * gain(t));
    // Adds up the pitch sample by sample instead of computing `hz * t`, so a glide or vibrato
    // bends the wave without a jump in phase. At 441 Hz each sample advances 0.01 of a cycle.
    phase += hz(t) / kRate;
    // Keeps only the fraction, which is the range Wave::At() requires.
    phase -= std::floor(phase);
  }
}

void AddAt(Samples& out, double start, const Samples& part, double gain) {
  // `start` must not be negative: the cast would turn it into a huge index and nothing would be
  // mixed.
  size_t first = static_cast<size_t>(Frames(start));
  for (size_t i = 0; i < part.size() && first + i < out.size(); ++i)
    out[first + i] += static_cast<float>(part[i] * gain);
}

double Smooth(double x) {
  // The clamp lets envelopes pass times before the start or after the end and get a steady 0 or 1.
  // The curve is level at both ends, so a ramp joins its neighbours without a corner; 0.25 gives
  // about 0.156 and 0.5 gives 0.5.
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}
// A smooth rise over `attack` seconds, then an exponential fall with time constant `decay`.
double Strike(double t, double attack, double decay) {
  // Both branches meet at 1 when t equals `attack`, so there is no step. One `decay` later the
  // level is about 0.37.
  return t < attack ? Smooth(t / attack) : std::exp(-(t - attack) / decay);
}
// 1 until `release` seconds before `end`, then a smooth fall to 0 at `end`.
double Release(double t, double end, double release) { return Smooth((end - t) / release); }
// Exponential slide from `from` to `to` over `time` seconds, then held.
double Glide(double t, double from, double to, double time) {
  // Moves by equal ratios in equal times, as pitch is heard: 320 to 980 over 0.05 s stands at 560
  // after 0.025 s, not at 650. Both ends must be non-zero with the same sign. A negative t holds
  // `from`, which lets callers delay a slide by subtracting from t.
  return from * std::pow(to / from, std::clamp(t / time, 0.0, 1.0));
}
// Returns a factor to multiply a pitch by, swinging 5.2 times a second. The swing grows over
// `delay` seconds, which must not be 0; a `depth` of 0 gives exactly 1.
double Vibrato(double t, double depth, double delay) {
  return 1 + depth * Smooth(t / delay) * std::sin(2 * kPi * 5.2 * t);
}

// A struck bell: a sine plus a quieter, faster-fading inharmonic partial.
void Bell(Samples& out, double start, double hz, double gain, double decay) {
  // Lets the bell ring to the end of the buffer, so what cuts it off is the fade applied when the
  // clip is finished.
  double length = static_cast<double>(out.size()) / kRate - start;
  AddTone(out, start, length, Sine(), [hz](double) { return hz; },
          [=](double t) { return gain * Strike(t, 0.002, decay); });
  // The partial sits at 2.76 times the pitch, off the harmonic series, and dies in about a third
  // of the time, leaving a plain sine tail.
  AddTone(out, start, length, Sine(), [hz](double) { return hz * 2.76; },
          [=](double t) { return 0.2 * gain * Strike(t, 0.001, decay * 0.3); });
}

void Fade(Samples& s, double inSeconds, double outSeconds) {
  // Capped at the clip length so a short clip is not indexed out of range; if the two fades
  // overlap, their gains multiply. A fade of no samples skips its loop and the division in it.
  int in = std::min(Frames(inSeconds), static_cast<int>(s.size()));
  int out = std::min(Frames(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(Smooth(static_cast<double>(i) / in));
  for (int i = 0; i < out; ++i)
    s[s.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(Smooth(static_cast<double>(i) / out));
}

double Peak(const Samples& s) {
  double peak = 0;
  for (float x : s) peak = std::max(peak, static_cast<double>(std::abs(x)));
  return peak;
}
// Returns 0 for an empty clip. Callers that divide by this or by Peak() test for a positive value
// first.
double Rms(const Samples& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}
void Scale(Samples& s, double gain) {
  for (float& x : s) x = static_cast<float>(x * gain);
}

// Shared finish: no rumble, nothing bright enough to hurt small ears, no clicks at either end.
void Band(Samples& s) {
  HighPass(s, 30);
  // Two passes double the slope to 24 dB per octave and leave 7500 Hz itself about 6 dB down.
  LowPass(s, 7500);
  LowPass(s, 7500);
}
// Level of the loudest 50 ms: closer to how loud a short sound seems than its peak or overall level.
double LoudestRms(const Samples& s) {
  const size_t window = static_cast<size_t>(Frames(0.05));
  double loudest = 0, sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A running sum of squares: each step adds the newest sample and drops the one that has just
    // left the 2205-sample window, so the cost does not grow with the window. At i = 2205 the
    // square of s[0] goes out.
    sum += static_cast<double>(s[i]) * s[i];
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    loudest = std::max(loudest, sum);
  }
  // A clip shorter than the window is averaged over its own length. `s` must not be empty, or this
  // divides by zero.
  return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(std::min(window, s.size())));
}
constexpr double kEffectPeakDb = -4;
// Effects sit a few dB above the music's loud moments; transients are held under the peak ceiling.
Samples FinishEffect(Samples s, double loudnessDb) {
  // Filtering comes first because it changes the level and can disturb the ends; the fade then
  // brings the first and last samples to exactly 0, and the gain is measured on the result.
  Band(s);
  Fade(s, 0.006, 0.012);
  // A silent clip is left alone, as no gain could be worked out. Otherwise the smaller gain wins:
  // for a target of -11 dB, a loudest stretch of 0.2 asks for 1.41, but a peak of 0.5 allows only
  // 1.26, so 1.26 is used.
  if (double peak = Peak(s); peak > 0)
    Scale(s, std::min(FromDb(loudnessDb) / LoudestRms(s), FromDb(kEffectPeakDb) / peak));
  return s;
}

// ---- sound effects -------------------------------------------------------------------------------------

Samples Pop() {
  Samples s(static_cast<size_t>(Frames(0.25)));
  const Wave round{1.0, 0.1};
  AddTone(s, 0.0, 0.17, round, [](double t) { return Glide(t, 320, 980, 0.05); },
          [](double t) { return Strike(t, 0.004, 0.035); });
  AddTone(s, 0.075, 0.16, round, [](double t) { return Glide(t, 520, 1500, 0.04); },
          [](double t) { return 0.5 * Strike(t, 0.003, 0.03); });
  // A breath of filtered noise gives it a wet edge.
  Noise noise(11);
  // The noise gets its own buffer so that the two low-pass passes dull it without touching the
  // tones already in `s`.
  Samples edge(static_cast<size_t>(Frames(0.03)));
  for (size_t i = 0; i < edge.size(); ++i) edge[i] = static_cast<float>(noise.White() * std::exp(-(i / kRate) / 0.005));
  LowPass(edge, 3000);
  LowPass(edge, 3000);
  AddAt(s, 0.0, edge, 0.5);
  return FinishEffect(std::move(s), -11);
}

Samples Oo() {
  Samples s(static_cast<size_t>(Frames(0.62)));
  const Wave soft{1.0, 0.25, 0.08};
  const double hi = MidiHz(72), lo = MidiHz(69);  // C5 then A4: a falling minor third
  AddTone(s, 0.0, 0.25, soft, [=](double t) { return Glide(t, hi * 1.03, hi, 0.03); },
          [](double t) { return Strike(t, 0.012, 0.3) * Release(t, 0.25, 0.05); });
  // The second note ends exactly with the buffer, at 0.27 + 0.35 = 0.62 s. Its pitch settles from
  // 3% sharp, holds until 0.12 s, then sags 5% by its end.
  AddTone(s, 0.27, 0.35, soft,
          [=](double t) { return Glide(t, lo * 1.03, lo, 0.03) * Glide(t - 0.12, 1.0, 0.95, 0.23) * Vibrato(t, 0.004, 0.1); },
          [](double t) { return Strike(t, 0.015, 0.35) * Release(t, 0.35, 0.12); });
  return FinishEffect(std::move(s), -11);
}

Samples Splash() {
  Samples s(static_cast<size_t>(Frames(0.7)));
  Noise noise(23);
  Biquad a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    // New coefficients every 32 samples, under a millisecond apart, save most of the trigonometry.
    // Index 0 qualifies too, so the filters are set before their first sample.
    if (i % 32 == 0) {
      double cut = Glide(t, 6000, 700, 0.5);
      a.SetLowPass(cut, kButterworthQ);
      b.SetLowPass(cut, kButterworthQ);
    }
    s[i] = static_cast<float>(b.Step(a.Step(noise.White())) * Strike(t, 0.008, 0.15));
  }
  // Round off the noise's rare spikes so the splash can be full-bodied under the peak ceiling.
  const double spread = 2.5 * Rms(s);
  // Small samples pass almost unchanged and none can exceed `spread`: one at 4 times the RMS comes
  // out near 2.3 times. This runs before the tones are added, so they are not distorted.
  for (float& x : s) x = static_cast<float>(spread * std::tanh(x / spread));
  AddTone(s, 0.0, 0.15, Sine(), [](double t) { return Glide(t, 190, 90, 0.07); },
          [](double t) { return 0.6 * Strike(t, 0.004, 0.05); });
  // Droplets falling back: tiny rising blips.
  for (int k = 0; k < 6; ++k) {
    // Draws continue the sequence the splash noise left off, so adding or reordering draws changes
    // the droplets. The latest starts at 0.55 s and lasts 0.06 s, inside the 0.7 s buffer.
    double at = noise.Range(0.15, 0.55), hz = noise.Range(700, 1500), gain = 0.25 * (1 - 0.1 * k);
    AddTone(s, at, 0.06, Sine(), [=](double t) { return Glide(t, hz, hz * 1.7, 0.025); },
            [=](double t) { return gain * Strike(t, 0.002, 0.015); });
  }
  return FinishEffect(std::move(s), -12);
}

Samples Honk() {
  Samples s(static_cast<size_t>(Frames(0.9)));
  const Wave horn{1.0, 0.55, 0.38, 0.25, 0.16, 0.1, 0.06, 0.04};
  auto toot = [&](double start, double length) {
    for (double hz : {MidiHz(58), MidiHz(62)}) {  // a warm major third, like a tugboat
      // Each toot starts 5% flat and slides up to pitch within a few hundredths of a second, while
      // its level sags towards 85% before the release.
      AddTone(s, start, length, horn,
              [=](double t) { return hz * (1 - 0.05 * std::exp(-t / 0.03)) * Vibrato(t, 0.003, 0.08); },
              [=](double t) { return Smooth(t / 0.03) * Release(t, length, 0.06) * (1 - 0.15 * t / length); });
    }
  };
  toot(0.0, 0.34);
  toot(0.44, 0.46);
  LowPass(s, 2000);
  return FinishEffect(std::move(s), -12);
}

// Noise through a band-pass whose centre follows `centre(t)`, shaped by `gain(t)`.
template <class Centre, class Gain>
Samples SweptNoise(double seconds, std::uint32_t seed, double q, Centre centre, Gain gain) {
  Samples s(static_cast<size_t>(Frames(seconds)));
  Noise noise(seed);
  Biquad f;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    // The centre moves in steps of 32 samples; the filter's memory survives each change, so the
    // sweep does not click.
    if (i % 32 == 0) f.SetBandPass(centre(t), q);
    s[i] = static_cast<float>(f.Step(noise.White()) * gain(t));
  }
  LowPass(s, 6000);
  return s;
}

Samples Swish() {
  const double length = 0.4;
  // The squared sine is 0 at both ends. Raising the time to 0.8 moves its crest forward, to about
  // 0.17 s of the 0.4 s.
  Samples s = SweptNoise(length, 31, 1.2, [](double t) { return Glide(t, 400, 2600, 0.3); },
                         [=](double t) { return std::pow(std::sin(kPi * std::pow(t / length, 0.8)), 2); });
  return FinishEffect(std::move(s), -13);
}

Samples Suction() {
  const double pull = 0.4;
  // Shared by the noise and the tone below so they swell and close together. It is 0 from `pull`
  // onwards, which leaves the last 0.1 s to the closing sound.
  auto gain = [=](double t) { return Smooth(t / 0.08) * Release(t, pull, 0.02); };
  Samples s = SweptNoise(0.5, 37, 2.5, [](double t) { return Glide(t, 250, 1800, 0.38); }, gain);
  AddTone(s, 0.0, pull, Sine(), [](double t) { return Glide(t, 180, 650, 0.38); },
          [=](double t) { return 0.15 * gain(t); });
  // The "thup" as it lets go.
  AddTone(s, 0.39, 0.11, Sine(), [](double t) { return Glide(t, 900, 350, 0.05); },
          [](double t) { return 0.6 * Strike(t, 0.003, 0.025); });
  return FinishEffect(std::move(s), -12);
}

Samples Click() {
  Samples s(static_cast<size_t>(Frames(0.1)));
  AddTone(s, 0.0, 0.1, Sine(), [](double) { return 1400.0; }, [](double t) { return Strike(t, 0.005, 0.012); });
  AddTone(s, 0.0, 0.1, Sine(), [](double) { return 2300.0; },
          [](double t) { return 0.4 * Strike(t, 0.005, 0.008); });
  LowPass(s, 5000);
  // Sits 7 dB or more below the loudness asked for by the other effects.
  return FinishEffect(std::move(s), -20);
}

Samples Crack() {
  Samples s(static_cast<size_t>(Frames(0.8)));
  Noise noise(41);
  struct Crackle {
    double at, gain, hz;
  };
  for (Crackle c : {Crackle{0.008, 0.9, 3200}, Crackle{0.06, 0.65, 2600}, Crackle{0.115, 1.0, 3600},
                    Crackle{0.17, 0.55, 2900}}) {
    Samples burst(static_cast<size_t>(Frames(0.03)));
    // A new filter for each crackle, so none begins with the ringing of the one before. The noise
    // generator is shared instead, so the bursts differ.
    Biquad f;
    f.SetBandPass(c.hz, 1.4);
    for (size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<float>(f.Step(noise.White()) * Strike(i / kRate, 0.0008, 0.005));
    LowPass(burst, 6000);
    AddAt(s, c.at, burst, 3 * c.gain);
    // A woody knock under each crackle so it reads as shell, not static.
    AddTone(s, c.at, 0.03, Sine(), [](double) { return 1100.0; },
            [=](double t) { return 0.3 * c.gain * Strike(t, 0.001, 0.006); });
  }
  int k = 0;
  // The bells start at 0.27, 0.335, 0.4 and 0.465 s, after the last crackle has ended at 0.2 s,
  // and climb a C major chord.
  for (int note : {84, 88, 91, 96}) Bell(s, 0.27 + 0.065 * k++, MidiHz(note), 0.3, 0.25);
  return FinishEffect(std::move(s), -12);
}

Samples Merge() {
  Samples s(static_cast<size_t>(Frames(0.45)));
  // The temporary Wave lives until this whole statement ends, and AddTone() has finished with it
  // by then.
  AddTone(s, 0.0, 0.45, Wave{1.0, 0.2},
          [](double t) { return Glide(t, 260, 780, 0.22) * (1 + 0.025 * std::sin(2 * kPi * 16 * t)); },
          [](double t) { return Strike(t, 0.008, 0.2) * Release(t, 0.45, 0.08); });
  // 1170 Hz is 1.5 times the 780 Hz the main tone slides up to, a fifth above it.
  AddTone(s, 0.18, 0.27, Sine(), [](double) { return 1170.0; }, [](double t) { return 0.25 * Strike(t, 0.005, 0.1); });
  return FinishEffect(std::move(s), -11);
}

Samples Drop() {
  Samples s(static_cast<size_t>(Frames(0.35)));
  AddTone(s, 0.0, 0.35, Wave{1.0, 0.15}, [](double t) { return Glide(t, 170, 65, 0.09); },
          [](double t) { return Strike(t, 0.004, 0.07); });
  AddTone(s, 0.0, 0.12, Sine(), [](double t) { return Glide(t, 560, 250, 0.04); },
          [](double t) { return 0.35 * Strike(t, 0.002, 0.025); });
  LowPass(s, 2500);
  return FinishEffect(std::move(s), -11);
}

constexpr int kHighPentatonic[] = {84, 86, 88, 91, 93, 96, 98, 100};

Samples Sparkle() {
  Samples s(static_cast<size_t>(Frames(0.9)));
  Noise noise(53);
  for (int k = 0; k < 9; ++k) {
    // The random shift of up to 0.02 s is smaller than the 0.065 s spacing, so the bells keep
    // their order. This draw must stay ahead of the note draw for the sound to stay the same.
    double at = 0.01 + 0.065 * k + noise.Range(0, 0.02);
    int note = kHighPentatonic[noise.Next() % std::size(kHighPentatonic)];
    Bell(s, at, MidiHz(note), 0.3 * (1 - 0.06 * k), 0.18);
  }
  return FinishEffect(std::move(s), -13);
}

Samples Cheer() {
  Samples s(static_cast<size_t>(Frames(1.5)));
  const Wave brass{1.0, 0.5, 0.3, 0.18, 0.1, 0.05};
  int k = 0;
  for (int note : {72, 76, 79}) {
    double hz = MidiHz(note);
    // Each note lasts 0.16 s but the next starts after 0.12 s, so its 0.04 s release overlaps the
    // following attack.
    AddTone(s, 0.12 * k++, 0.16, brass, [=](double) { return hz; },
            [](double t) { return 0.5 * Strike(t, 0.01, 0.3) * Release(t, 0.16, 0.04); });
  }
  const double hold = 1.5 - 0.36;
  for (int note : {84, 79, 76, 72}) {
    // Only the top note gets vibrato; a depth of 0 keeps the other three steady.
    double hz = MidiHz(note), depth = note == 84 ? 0.004 : 0.0;
    AddTone(s, 0.36, hold, brass, [=](double t) { return hz * Vibrato(t, depth, 0.25); },
            [=](double t) { return 0.3 * Strike(t, 0.015, 0.9) * Release(t, hold, 0.5); });
  }
  k = 0;
  for (int note : {96, 100, 103, 108}) Bell(s, 0.42 + 0.1 * k++, MidiHz(note), 0.12, 0.2);
  return FinishEffect(std::move(s), -11);
}

// ---- music ---------------------------------------------------------------------------------------------

// A melody or chord line: "degree/beats" tokens, degrees of the major scale counted from the tonic (7 is the
// octave above, negative below), "r" for a rest.
struct Step {
  int degree;
  double beats;
  bool rest;
};

// Adjacent literals in the tune strings need a space at the seam. Without it "1/2" and "0/1" would
// join as "1/20/1", which reads as degree 1 for 20 beats. Text that is not a number where one is
// expected makes std::stoi or std::stod throw.
std::vector<Step> Parse(std::string_view line) {
  std::vector<Step> steps;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    std::string token(line.substr(at, end - at));
    at = end + 1;
    size_t slash = token.find('/');
    // Skips the empty tokens that doubled spaces produce, and anything without a slash.
    if (token.empty() || slash == std::string::npos) continue;
    bool rest = token[0] == 'r';
    steps.push_back({rest ? 0 : std::stoi(token.substr(0, slash)), std::stod(token.substr(slash + 1)), rest});
  }
  return steps;
}

int Semitones(int degree) {
  static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  // Rounds down for negative degrees, where plain division would round towards zero and give a
  // negative table index. Degree -1 gives octave -1 and entry 6, so -12 + 11 = -1 semitone; degree
  // 8 gives 12 + 2 = 14.
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return octave * 12 + kMajor[degree - octave * 7];
}

struct Voice {
  Wave wave;
  // Times are in seconds, whatever the tempo. `gain` is multiplied by the gain passed to Play(),
  // and `vibrato` is a fraction of the pitch.
  double attack, decay, release, gain, vibrato;
};

struct Tune {
  double bpm;
  // A value of 3 also selects the waltz accompaniment in RenderTune().
  int beatsPerBar;
  int tonic;  // MIDI note of the melody's tonic
  Voice melody;
  // Each melody and chord string should add up to 8 bars, or 32 beats in four-four and 24 in a
  // waltz. Nothing checks this: a shorter one leaves a gap, and a longer one runs over the next
  // section.
  const char* melodyA;
  const char* chordsA;
  const char* melodyB;
  const char* chordsB;
};

void Play(Samples& out, const Voice& v, double start, double seconds, double hz, double gain) {
  // The release is added after the written length, so a note may ring on over the start of the
  // next.
  double length = seconds + v.release;
  AddTone(out, start, length, v.wave, [&](double t) { return hz * Vibrato(t, v.vibrato, 0.3); },
          [&](double t) { return gain * v.gain * Strike(t, v.attack, v.decay) * Release(t, length, v.release); });
}

// A small dark room (damped combs into all-passes) so the voices don't sound dry.
void Room(Samples& s, double wet) {
  // A ring buffer: `at` points to the oldest sample, which is read and then replaced. `store`
  // holds the damping filter's last output.
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    double store = 0;
  };
  std::array<Comb, 4> combs;
  // Delays in samples, about 25 to 31 ms at 44100 Hz. They differ so that the echoes do not pile
  // up on the same instants.
  constexpr std::array<size_t, 4> kCombDelay = {1116, 1188, 1277, 1356};
  for (size_t i = 0; i < combs.size(); ++i) combs[i].line.assign(kCombDelay[i], 0.0f);
  std::array<std::vector<float>, 2> passes = {std::vector<float>(556, 0.0f), std::vector<float>(441, 0.0f)};
  std::array<size_t, 2> passAt = {0, 0};
  for (float& x : s) {
    // The input is quartered because four comb outputs are summed.
    double in = x * 0.25, sum = 0;
    for (Comb& c : combs) {
      double y = c.line[c.at];
      // Smooths what goes round the loop, so each repeat is duller than the last. The smoothing
      // has gain 1 at low frequencies and the next line feeds back 0.8 of it, so the echoes die
      // away; feedback of 1 or more would not.
      c.store = y * 0.6 + c.store * 0.4;
      c.line[c.at] = static_cast<float>(in + c.store * 0.8);
      c.at = (c.at + 1) % c.line.size();
      sum += y;
    }
    for (size_t p = 0; p < passes.size(); ++p) {
      double y = passes[p][passAt[p]];
      // The line must store the incoming `sum` before it is replaced by this stage's output just
      // below.
      passes[p][passAt[p]] = static_cast<float>(sum + y * 0.5);
      passAt[p] = (passAt[p] + 1) % passes[p].size();
      sum = y - sum;
    }
    x = static_cast<float>(x + wet * sum);
  }
}

Samples RenderTune(const Tune& tune) {
  const double beat = 60.0 / tune.bpm;
  // Eight bars in seconds: at 108 BPM in four-four that is 32 beats of 0.556 s, about 17.8 s, and
  // the whole tune lasts four times as long.
  const double section = 8.0 * tune.beatsPerBar * beat;
  const bool waltz = tune.beatsPerBar == 3;
  const Voice bass{Wave{1.0, 0.35, 0.12}, 0.012, 0.7, 0.1, 0.33, 0.0};
  // The waltz pad is short and plucked for repeated stabs; the other swells slowly and is held for
  // a whole chord.
  const Voice pad = waltz ? Voice{Wave{1.0, 0, 1.0 / 9, 0, 1.0 / 25}, 0.02, 0.35, 0.08, 0.08, 0.0}
                          : Voice{Wave{1.0, 0, 1.0 / 9, 0, 1.0 / 25}, 0.15, 2.5, 0.35, 0.09, 0.0};
  const Voice bell{Wave{1.0}, 0.003, 0.3, 0.1, 0.12, 0.0};
  const int padTonic = tune.tonic - 12, bassTonic = tune.tonic - 24;

  Samples s(static_cast<size_t>(Frames(4 * section)));
  const char* form[4][2] = {{tune.melodyA, tune.chordsA},
                            {tune.melodyA, tune.chordsA},
                            {tune.melodyB, tune.chordsB},
                            {tune.melodyA, tune.chordsA}};
  for (int part = 0; part < 4; ++part) {
    // Worked out afresh for each section, so a miscounted string cannot shift the sections after
    // it.
    const double offset = part * section;
    double t = offset;
    for (const Step& n : Parse(form[part][0])) {
      if (!n.rest) {
        double hz = MidiHz(tune.tonic + Semitones(n.degree));
        // Sounding 92% of the written length separates repeated notes, while `t` still advances by
        // the full length.
        Play(s, tune.melody, t, n.beats * beat * 0.92, hz, 1.0);
        // The second time round, a soft bell doubles the tune an octave up.
        if (part == 1) Play(s, bell, t, n.beats * beat * 0.5, hz * 2, 1.0);
      }
      t += n.beats * beat;
    }
    // Back to the start of the section: the chords are laid under the melody just mixed in.
    t = offset;
    for (const Step& chord : Parse(form[part][1])) {
      int bassRoot = bassTonic + Semitones(chord.degree);
      // Keeps the bass low: degree 5 is 9 semitones up, so it drops to 3 below the tonic.
      if (bassRoot > bassTonic + 7) bassRoot -= 12;
      if (waltz) {
        // One pass per three-beat bar, with the bass on the first beat and stabs on the second and
        // third. A "0/6" chord fills two bars.
        for (double b = 0; b < chord.beats; b += 3) {
          Play(s, bass, t + b * beat, beat * 0.9, MidiHz(bassRoot), 1.0);
          for (int tone = 0; tone < 3; ++tone) {
            // Every other scale degree stacks up a triad. Degree 4 gives 7, 11 and 14 semitones;
            // folding anything above 10 down an octave makes that 7, -1 and 2, so the chords stay
            // in one register.
            int midi = padTonic + Semitones(chord.degree + 2 * tone);
            while (midi > padTonic + 10) midi -= 12;
            for (int stab = 1; stab < 3; ++stab) Play(s, pad, t + (b + stab) * beat, beat * 0.6, MidiHz(midi), 1.0);
          }
        }
      } else {
        for (double b = 0; b < chord.beats; b += 2) {
          // Five semitones down is the same note name as the chord's fifth, an octave lower. A
          // chord of only two beats gets just the root.
          int midi = (static_cast<int>(b) / 2) % 2 == 0 ? bassRoot : bassRoot - 5;  // root, then the fifth below
          Play(s, bass, t + b * beat, 2 * beat * 0.9, MidiHz(midi), 1.0);
        }
        for (int tone = 0; tone < 3; ++tone) {
          int midi = padTonic + Semitones(chord.degree + 2 * tone);
          while (midi > padTonic + 10) midi -= 12;
          Play(s, pad, t, chord.beats * beat, MidiHz(midi), 1.0);
        }
      }
      t += chord.beats * beat;
    }
  }
  // Runs before the fades so that the echoes fade out with the notes; anything still ringing at
  // the end of the buffer is cut there.
  Room(s, 0.35);
  Band(s);
  // Loops cleanly: a tiny fade in, and the last two seconds fade out before the tune starts again.
  Fade(s, 0.01, 2.0);
  // Quiet enough to sit under the voices and effects; never near full scale.
  if (double rms = Rms(s); rms > 0) Scale(s, std::min(FromDb(-20) / rms, FromDb(-4) / Peak(s)));
  return s;
}

// C major, a bouncy marimba at 108 BPM.
const Tune kTrack0{108, 4, 72, Voice{Wave{1.0, 0.08, 0, 0.12}, 0.006, 0.35, 0.08, 0.5, 0.0},
                   "0/1 2/1 4/1 2/1 3/1 5/1 4/2 2/1 4/1 7/1 4/1 4/1 3/1 1/2 "
                   "0/1 2/1 4/1 2/1 3/1 5/1 7/1 5/1 4/1 3/1 1/1 -1/1 0/3 r/1",
                   "0/4 3/4 0/4 4/4 0/4 3/4 4/4 0/4",
                   "5/1.5 4/0.5 2/2 3/1 5/1 7/2 4/1 2/1 0/1 2/1 1/2 4/2 "
                   "5/1 4/1 2/1 4/1 3/1 2/1 3/1 5/1 5/1 3/1 1/2 4/2 3/1 1/1",
                   "5/4 3/4 0/4 4/4 5/4 3/4 1/4 4/4"};

// F major, a soft ocarina lullaby at 92 BPM.
const Tune kTrack1{92, 4, 65, Voice{Wave{1.0, 0.18, 0.06}, 0.04, 1.2, 0.15, 0.45, 0.004},
                   "4/2 2/1 0/1 5/2 4/1 2/1 3/1 2/1 1/1 3/1 4/3 r/1 "
                   "4/2 2/1 0/1 5/1 7/1 5/1 4/1 3/1 2/1 1/2 0/4",
                   "0/4 5/4 3/4 4/4 0/4 5/4 3/2 4/2 0/4",
                   "5/2 3/2 4/2 2/2 5/1 6/1 7/1 5/1 4/3 r/1 "
                   "2/1 4/1 5/2 6/1 4/1 2/2 1/1 3/1 5/2 1/1 2/1 3/2",
                   "3/4 0/4 3/4 4/4 5/4 2/4 1/4 4/4"};

// G major, a music-box waltz at 90 BPM.
const Tune kTrack2{90, 3, 67, Voice{Wave{1.0, 0, 0.1, 0, 0.03}, 0.004, 0.5, 0.1, 0.5, 0.0},
                   "4/2 2/1 5/2 3/1 4/1 3/1 1/1 2/3 4/2 2/1 5/1 7/1 5/1 6/1 4/1 1/1 0/3",
                   "0/3 3/3 4/3 0/3 0/3 3/3 4/3 0/3",
                   "7/2 5/1 3/2 5/1 4/1 2/1 0/1 1/3 5/1 6/1 7/1 8/2 5/1 4/2 1/1 1/1 2/1 3/1",
                   "5/3 3/3 0/3 4/3 5/3 1/3 4/3 4/3"};

// C major, a slow music-box cradle song at 66 BPM for the good-night scene: Brahms' Wiegenlied.
const Tune kLullaby{66, 3, 72, Voice{Wave{1.0, 0, 0.08, 0, 0.02}, 0.006, 1.1, 0.3, 0.42, 0.0},
                    "2/0.5 2/0.5 4/2 2/0.5 2/0.5 4/2 2/0.5 4/0.5 7/1 6/1 5/1 5/1 4/1 "
                    "1/0.5 2/0.5 3/2 1/0.5 2/0.5 3/2 1/0.5 3/0.5 6/0.5 5/0.5 4/1 6/1 7/2",
                    "0/6 0/3 3/3 4/6 4/3 0/3",
                    "0/0.5 0/0.5 7/2 5/0.5 3/0.5 4/2 2/0.5 0/0.5 3/1 4/1 5/1 4/2 "
                    "0/0.5 0/0.5 7/2 5/0.5 3/0.5 4/2 2/0.5 0/0.5 3/1 2/1 1/1 0/2",
                    "0/3 3/3 0/3 4/3 0/3 3/3 4/3 0/3"};

struct Entry {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing.
  Samples (*render)();
};

// The music entries read the tune constants only when called. Those are built during program
// start-up, so a tune must not be rendered from another file's static initialiser.
constexpr Entry kClips[] = {
    {"sfx/pop", Pop},         {"sfx/oo", Oo},
    {"sfx/splash", Splash},   {"sfx/honk", Honk},
    {"sfx/swish", Swish},     {"sfx/suction", Suction},
    {"sfx/click", Click},     {"sfx/crack", Crack},
    {"sfx/merge", Merge},     {"sfx/drop", Drop},
    {"sfx/sparkle", Sparkle}, {"sfx/cheer", Cheer},
    {"music/track_0", [] { return RenderTune(kTrack0); }},
    {"music/track_1", [] { return RenderTune(kTrack1); }},
    {"music/track_2", [] { return RenderTune(kTrack2); }},
    {"music/lullaby", [] { return RenderTune(kLullaby); }},
};

// Taken from kClips at compile time, so the names cannot drift from the table and a new clip needs
// only an entry there.
constexpr auto kNames = [] {
  std::array<const char*, std::size(kClips)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kClips[i].name;
  return names;
}();

}  // namespace

// The view refers to static storage and stays valid for the life of the program.
std::span<const char* const> ClipNames() { return kNames; }

Samples RenderClip(std::string_view name) {
  // Compares the text, not the pointers. The clip is rendered anew on each call, so callers that
  // need it repeatedly should keep the result.
  for (const Entry& e : kClips)
    if (name == e.name) return e.render();
  return {};
}

void LowPass(Samples& samples, double cutoffHz) {
  // Starts from silence on each call, so calls are independent, and calling twice on the same
  // samples gives a steeper cut.
  Biquad f;
  f.SetLowPass(cutoffHz, kButterworthQ);
  for (float& x : samples) x = static_cast<float>(f.Step(x));
}

}  // namespace Kinnoli::Sfx
