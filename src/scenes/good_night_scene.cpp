// SPDX-License-Identifier: GPL-3.0-or-later
// "GoodNight": the calm end of the day's play. A bear asleep under the moon and the stars, a lullaby,
// and no button but the grown-ups' gear.
#include "app/good_night.h"
#include "platform/media/audio.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {
namespace {

// Builds a night scene from sprites: sky, moon and stars at the back, then a hill, then a bed
// whose parts overlap by draw order. Stars and snores get small components with timing values that
// differ from one to the next. The lullaby's audio source is set up here and handed to GoodNight,
// and the privacy gate is built only to be passed to the parents' corner.
constexpr Color kNight{0.06f, 0.08f, 0.24f, 1};
constexpr const char* kLullaby = "music/lullaby";
constexpr float kLullabyVolume = 0.35f;
constexpr Color kWood{0.78f, 0.56f, 0.36f, 1};
constexpr Vec3 kGearAt{8.2f, -4.4f, 0};  // where the menu has its grown-ups' buttons

struct Star {
  Vec3 at;
  float size;
  const char* picture;
};
constexpr Star kStars[] = {
    {{-7.2f, 3.9f, 0}, 0.5f, "⭐"},  {{-5.0f, 2.6f, 0}, 0.35f, "⭐"}, {{-3.1f, 4.1f, 0}, 0.45f, "✨"},
    {{-1.0f, 3.0f, 0}, 0.4f, "⭐"},  {{1.3f, 4.2f, 0}, 0.55f, "⭐"},  {{2.7f, 2.4f, 0}, 0.35f, "✨"},
    {{3.6f, 3.8f, 0}, 0.4f, "⭐"},   {{7.6f, 4.3f, 0}, 0.4f, "⭐"},   {{8.0f, 1.6f, 0}, 0.35f, "✨"},
    {{-7.9f, 1.2f, 0}, 0.35f, "✨"}, {{-4.2f, 0.6f, 0}, 0.3f, "⭐"},  {{6.4f, 0.2f, 0}, 0.3f, "⭐"},
};

}  // namespace

void BuildGoodNight() {
  AddMainCamera(kNight);
  AddBackdrop("Sky", "shape:night_sky", Color::White(), {}, {26, 16});

  SceneObject& moon = MakeRoot("Moon", {5.4f, 2.8f, 0});
  // The glow hangs under the moon and is drawn one layer below it, so the two move together.
  AddSprite(MakeChild(moon, "Glow"), "shape:glow", {5, 5}, Layer::Sky + 1, {1, 0.95f, 0.7f, 0.35f});
  AddSprite(moon, "🌙", {2.2f, 2.2f}, Layer::Sky + 2);

  int i = 0;
  for (const Star& s : kStars) {
    // The ++i here also numbers the timings below, so they count from 1. Star 1 gets period 2.87
    // and phase 0.13; star 6 has the same period again but phase 0.78.
    SceneObject& star = MakeRoot("Star " + std::to_string(++i), s.at);
    AddSprite(star, s.picture, {s.size, s.size}, Layer::Sky + 2);
    auto* twinkle = star.Add<Twinkle>();
    twinkle->period = 2.5f + 0.37f * static_cast<float>(i % 5);
    twinkle->phase = 0.13f * static_cast<float>(i);
  }

  AddBackdrop("Hill", "shape:night_hill", {0.32f, 0.52f, 0.56f, 1}, {0, -4.6f, 0}, {26, 6}, Layer::Ground);

  // A little wooden bed: headboard, pillow, the bear tucked in under a quilt, footboard and rail.
  SceneObject& bed = MakeRoot("Bed", {-0.6f, -1.7f, 0});
  // Draw orders rise from -4 here to 0 at the rail: the blanket at -1 has to stay above the bear
  // at -2 to cover its lower edge.
  AddSprite(MakeChild(bed, "Headboard", {-2.75f, -0.2f, 0}), "shape:rounded_rect", {0.6f, 3.6f}, -4, kWood);
  AddSprite(MakeChild(bed, "Pillow", {-1.5f, 0.2f, 0}), "shape:rounded_rect", {2.4f, 1.2f}, -3, {0.95f, 0.93f, 1, 1});
  SceneObject& bear = MakeChild(bed, "SleepingBear", {-1.4f, 0.75f, 0});
  bear.transform.localRotation = 12;
  AddSprite(bear, "shape:sleeping_bear", {2.2f, 2.2f}, -2);
  AddSprite(MakeChild(bed, "Blanket", {0.55f, -1.1f, 0}), "shape:blanket", {6.3f, 2.3f}, -1);
  AddSprite(MakeChild(bed, "Footboard", {3.75f, -1.0f, 0}), "shape:rounded_rect", {0.6f, 2.3f}, 0, kWood);
  // Centred on 0.5 and 7.1 wide, the rail runs from -3.05 to 4.05, the outer edges of headboard
  // and footboard.
  AddSprite(MakeChild(bed, "Rail", {0.5f, -2.0f, 0}), "shape:rounded_rect", {7.1f, 0.5f}, 0, kWood);

  for (int k = 0; k < 2; ++k) {
    SceneObject& z = MakeChild(bed, "Zzz " + std::to_string(k + 1), {-0.4f, 1.6f, 0});
    auto* snore = z.Add<Snore>();
    snore->sprite = AddSprite(z, "💤", {0.8f, 0.8f}, 1);
    // Both start at the same point, so the phases, 0 and 0.5, are what tells them apart.
    snore->phase = 0.5f * static_cast<float>(k);
  }

  SceneObject& root = MakeRoot("GoodNight");
  auto* source = root.Add<AudioSource>();
  source->clip = AudioClips::Get(kLullaby);
  source->volume = kLullabyVolume;
  root.Add<GoodNight>()->lullaby = source;

  AddParentsCorner(BuildPrivacyGate(), kGearAt, /*bedtime=*/true);
}

}  // namespace Kinnoli::Scenes
