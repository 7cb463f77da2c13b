// SPDX-License-Identifier: GPL-3.0-or-later
// The scene renderer's moving effects: particle bursts (stars, splash, confetti, sparkle, smoke), each a pure
// function of the burst's age, and the trail ribbons that follow a moving piece.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "backends/sdl/render_math.h"
#include "backends/sdl/renderer.h"

namespace Kinnoli::Sdl {
using namespace Drawing;
namespace {

// Particle randomness: a pure function of the system, the particle and which number is wanted.
float Rand01(std::uint32_t seed, int particle, int which) {
  // The two different odd multipliers keep swapped pairs such as (1, 2) and (2, 1) from adding up
  // to the same value; the unsigned products may wrap.
  std::uint32_t x = Mix32(seed ^ Mix32(static_cast<std::uint32_t>(particle) * 0x9E3779B1u +
                                       static_cast<std::uint32_t>(which) * 0x85EBCA77u));
  // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is 16777215 /
  // 16777216, never 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}
std::uint32_t HashName(std::string_view s) {
  // 32-bit FNV-1a; it depends on the bytes alone, so a name hashes alike in every run.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

const std::string kStar = "⭐";
const std::string kSparkles = "✨";
const std::string kDrop = "shape:drop";

}  // namespace

// ------------------------------------------------------------------ trails

SceneRenderer::TrailRibbon* SceneRenderer::TrackTrail(const Trail& t, Vec2 at) {
  TrailRibbon& trail = trails_[&t];
  if (trail.owner.Get() != &t) trail = TrailRibbon{};  // a new renderer where a gone one lived
  trail.owner = &t;
  trail.seen = frameNo_;
  // The points form a ring: the oldest at `first`, the newest at (first + count - 1) % kCap.
  constexpr int kCap = static_cast<int>(std::tuple_size_v<decltype(trail.points)>);
  // Points are stored in time order, so dropping expired ones can stop at the first that is young
  // enough.
  while (trail.count > 0 && now_ - trail.points[static_cast<size_t>(trail.first)].t > t.time) {
    trail.first = (trail.first + 1) % kCap;
    --trail.count;
  }
  const TrailPoint* last =
      trail.count > 0 ? &trail.points[static_cast<size_t>((trail.first + trail.count - 1) % kCap)] : nullptr;
  // With no point to compare against, {1, 1} passes the distance test below, so an empty ribbon
  // gets its first point.
  Vec2 d = last ? at - last->p : Vec2{1, 1};
  // This is a squared distance: a piece must move more than 0.01 units to add a point, so at rest
  // its ribbon shortens as points expire.
  if (d.x * d.x + d.y * d.y > 1e-4f) {
    // A full ring gives up its oldest point first; otherwise the write below would land on `first`
    // and `count` would exceed the array.
    if (trail.count == kCap) {
      trail.first = (trail.first + 1) % kCap;
      --trail.count;
    }
    trail.points[static_cast<size_t>((trail.first + trail.count) % kCap)] = {now_, at};
    ++trail.count;
  }
  return &trail;
}

void SceneRenderer::DrawTrail(const Item& item) {
  const TrailRibbon* trail = item.trail;
  const auto* tr = static_cast<const Trail*>(item.source);
  // One point makes no segment, and the ages below divide by `time`.
  if (!trail || trail->count < 2 || tr->time <= 0) return;
  constexpr int kCap = static_cast<int>(std::tuple_size_v<decltype(trail->points)>);
  float widthPx = Pixels(tr->width * std::max(std::fabs(item.xf.scale.x), std::fabs(item.xf.scale.y)));
  if (widthPx < 1) return;
  // Dots along the path, oldest first: thin and faint at the tail, full at the piece.
  int budget = 160;
  for (int i = 1; i < trail->count && budget > 0; ++i) {
    const TrailPoint& a = trail->points[static_cast<size_t>((trail->first + i - 1) % kCap)];
    const TrailPoint& b = trail->points[static_cast<size_t>((trail->first + i) % kCap)];
    Vec2 pa = ToScreen(a.p), pb = ToScreen(b.p);
    float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    float ageB = static_cast<float>((now_ - b.t) / tr->time);
    // Dots sit a quarter of their width apart, closer where the ribbon is older and thinner: a 40
    // px ribbon at half age gives 5 px, so a 52 px segment gets 10 dots.
    float spacing = std::max(1.5f, widthPx * 0.25f * (1 - ageB));
    // Even a very short segment gets one dot. The loop condition keeps the budget above zero, so
    // the clamp's bounds stay in order.
    int steps = std::clamp(static_cast<int>(len / spacing), 1, budget);
    budget -= steps;
    for (int s = 1; s <= steps; ++s) {
      // Counting from 1 leaves a segment's start to the segment before it, so joints are not drawn
      // twice.
      float f = static_cast<float>(s) / static_cast<float>(steps);
      float age = Clamp01(
          static_cast<float>((now_ - Lerp(static_cast<float>(a.t), static_cast<float>(b.t), f)) / tr->time));
      float d = widthPx * (1 - age);
      if (d < 1) continue;
      Vec2 at{Lerp(pa.x, pb.x, f), Lerp(pa.y, pb.y, f)};
      Color c = item.color;
      c.a *= (1 - age) * 0.5f;  // dots overlap: each carries a part of the ribbon's colour
      // Rounding up to a multiple of 4 (13 becomes 16) lets dots of nearly the same size share one
      // cached picture; the quad is still drawn at the exact size.
      int bucket = (OutputPixels(d) + 3) / 4 * 4;
      Quad(pictures_.Get(kDot, bucket, bucket, Color::White()), at, {d, d}, 0, false, c);
    }
  }
}

// ------------------------------------------------------------------ particle bursts

void SceneRenderer::Sprinkle(const std::string& picture, Vec2 world, float worldSize, float rotation, Color color) {
  float px = Pixels(worldSize);
  Vec2 c = ToScreen(world);
  if (px < 1 || color.a <= 0 || !OnScreen(c, {px, px})) return;
  // Steps of 16 (37 becomes 48) keep a growing particle from asking for a new picture in every
  // frame.
  int bucket = std::max(8, (OutputPixels(px) + 15) / 16 * 16);
  // The picture is asked for at full alpha and the fade goes to the quad, so fading adds no
  // variants to the cache.
  Quad(pictures_.Get(picture, bucket, bucket, {color.r, color.g, color.b, 1}), c, {px, px}, rotation, false, color);
}

void SceneRenderer::Flake(Vec2 world, Vec2 size, float rotation, Color color) {
  if (color.a <= 0) return;
  Vec2 c = ToScreen(world);
  Vec2 s{Pixels(size.x), Pixels(size.y)};
  if (!OnScreen(c, s)) return;
  SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  // Taken before the corners are added: the indices count from the vertices of earlier flakes, so
  // a second flake uses 4, 5, 6 and 4, 6, 7.
  int base = static_cast<int>(flakes_.size());
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (Vec2 k : corners) {
    Vec2 p = Rotate({k.x * s.x, k.y * s.y}, -rotation);
    flakes_.push_back(SDL_Vertex{{c.x + p.x, c.y + p.y}, col, {0, 0}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) flakeIndices_.push_back(base + k);
}

void SceneRenderer::DrawParticles(const Item& item) {
  const auto* ps = static_cast<const ParticleEffect*>(item.source);
  // Splash and confetti move by the age `t`, so a longer duration only delays their fade; the
  // other styles run wholly on the progress `p`.
  float t = static_cast<float>(now_ - ps->startedAt());
  float duration = std::max(ps->duration, 0.01f);
  float p = Clamp01(t / duration);
  // Seeding by the owner's name makes a burst repeat its pattern at each start; owners of the same
  // name share it.
  std::uint32_t seed = HashName(ps->owner().name);
  float scale = std::max(item.size.x, item.size.y);
  Vec2 o = item.centre;
  auto rnd = [&](int i, int k) { return Rand01(seed, i, k); };
  for (int i = 0; i < ps->count; ++i) {
    switch (ps->style) {
      case ParticleEffect::Style::Stars: {  // stars flying outward, spinning, fading
        // Each star has its own slice of the circle and strays over at most 0.6 of it: with 8
        // stars, up to 27 of 45 degrees.
        float angle = 2 * kPi * (static_cast<float>(i) + 0.6f * rnd(i, 0)) / static_cast<float>(std::max(1, ps->count));
        // Fast at first, then slowing: at half time a star has covered 0.875 of its reach.
        float reach = (0.9f + 1.3f * rnd(i, 1)) * (1 - std::pow(1 - p, 3.0f)) * scale;
        Vec2 at = o + Vec2{std::cos(angle) * reach, std::sin(angle) * reach - 0.4f * p * p * scale};
        float size = (0.32f + 0.28f * rnd(i, 2)) * std::min(1.0f, p * 10) * (1 - 0.4f * p) * scale;
        Color c = item.color;
        c.a *= 1 - Smooth(0.55f, 1, p);
        Sprinkle(i % 3 == 2 ? kSparkles : kStar, at, size, (rnd(i, 3) - 0.5f) * 240 * p, c);
        break;
      }
      case ParticleEffect::Style::Splash: {  // droplets thrown up, falling back
        // A droplet with vy 4.5 peaks at t = 0.3 and is back at its starting height at 0.6.
        float vx = (rnd(i, 0) - 0.5f) * 4.5f, vy = 3.5f + 3 * rnd(i, 1), g = 15;
        Vec2 at = o + Vec2{vx * t, vy * t - g * t * t / 2} * scale;
        float heading = std::atan2(vy - g * t, vx) / kDegToRad;  // the tip trails the motion
        Color c = Times({0.55f, 0.8f, 1, 1}, item.color);
        c.a *= 1 - Smooth(0.6f, 1, p);
        Sprinkle(kDrop, at, (0.16f + 0.16f * rnd(i, 2)) * scale, heading + 90, c);
        break;
      }
      case ParticleEffect::Style::Confetti: {  // paper bits popping up, then fluttering down
        constexpr Color palette[] = {{1, 0.35f, 0.4f, 1}, {1, 0.8f, 0.2f, 1},  {0.3f, 0.8f, 0.45f, 1},
                                     {0.3f, 0.6f, 1, 1},  {0.8f, 0.45f, 1, 1}, {1, 0.55f, 0.2f, 1}};
        float burst = 1 - std::exp(-5 * t);
        float x = o.x + ((rnd(i, 0) - 0.5f) * (16 + 1.5f * burst) +
                         0.35f * std::sin(2 * kPi * (0.4f + 0.5f * rnd(i, 4)) * t + 6.28f * rnd(i, 5))) *
                            scale;
        float y =
            o.y + (0.5f + 3 * rnd(i, 1) + 2.2f * burst * (0.5f + rnd(i, 2)) - (1.1f + 1.3f * rnd(i, 3)) * t) * scale;
        // Narrowing the flake imitates paper turning over; the 0.2 floor keeps it from vanishing
        // edge-on.
        float flutter = 0.2f + 0.8f * std::fabs(std::cos(2 * kPi * (0.7f + rnd(i, 4)) * t));
        Color c = Times(palette[i % 6], item.color);
        c.a *= 1 - Smooth(0.8f, 1, p);
        Flake({x, y}, Vec2{0.16f * flutter, 0.26f} * scale, 360 * rnd(i, 5) + (rnd(i, 2) - 0.5f) * 720 * t, c);
        break;
      }
      case ParticleEffect::Style::Sparkle: {  // twinkles popping in and out around the spot
        float angle = 2 * kPi * rnd(i, 0), dist = (0.2f + rnd(i, 1)) * scale;
        // Two twinkles per burst, each particle at its own phase. The sine below is zero at both
        // ends of `local`, so the wrap from 1 to 0 doesn't show.
        float local = std::fmod(p * 2 + rnd(i, 2), 1.0f);
        float size = 0.45f * std::sin(kPi * local) * (1 - 0.3f * p) * scale;
        Color c = item.color;
        c.a *= 1 - Smooth(0.7f, 1, p);
        Sprinkle(kSparkles, o + Vec2{std::cos(angle) * dist, std::sin(angle) * dist}, size, 0, c);
        break;
      }
      case ParticleEffect::Style::Smoke: {  // soft puffs rising, growing, thinning
        float delay = 0.4f * rnd(i, 0);
        // Late puffs run faster, so all end together: with a delay of 0.4, p = 0.7 gives 0.5. The
        // divisor stays above 0.6.
        float lp = Clamp01((p - delay) / (1 - delay));
        // Not started yet; this leaves the switch, and the loop goes on with the next puff.
        if (lp <= 0) break;
        Vec2 at = o + Vec2{(rnd(i, 1) - 0.5f) * 0.8f + 0.2f * std::sin(6 * lp + 6.28f * rnd(i, 2)), 1.4f * lp} * scale;
        Color c = Times({0.85f, 0.85f, 0.9f, 0.5f}, item.color);
        c.a *= 1 - lp;
        Sprinkle(kDot, at, (0.3f + 0.6f * lp) * (0.7f + 0.6f * rnd(i, 3)) * scale, 0, c);
        break;
      }
    }
  }
  // Flake only collects triangles, so the confetti is handed on here, once, after the last
  // particle.
  FlushFlakes();
}

}  // namespace Kinnoli::Sdl
