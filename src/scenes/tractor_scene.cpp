// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 94..97: a tractor with its cart drives up to the field and honks; five rows of vegetables ripen
// one after the other, and the child loads each ripe vegetable onto the cart.
#include <array>

#include "minigames/handlers/win_tractor.h"
#include "minigames/pieces/tractor_system.h"
#include "minigames/stage_clips.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

constexpr int kFirst = 94, kLast = 97;
constexpr int kBatches = WinTractor::kVegetables / WinTractor::kBatch;

struct Farm {
  int buildIndex;
  std::array<const char*, kBatches> crops;  ///< one vegetable per batch, three of it
  Color sky, soil;
};

constexpr Farm kFarms[] = {
    {94,
     {"vegetable_carrot", "vegetable_tomato", "vegetable_corn", "vegetable_potato", "vegetable_broccoli"},
     {0.7f, 0.88f, 1, 1},
     {0.6f, 0.42f, 0.26f, 1}},
    {95,
     {"vegetable_cucumber", "vegetable_eggplant", "vegetable_pepper", "vegetable_onion", "vegetable_lettuce"},
     {1, 0.88f, 0.72f, 1},
     {0.55f, 0.38f, 0.24f, 1}},
    {96,
     {"vegetable_mushroom", "vegetable_garlic", "vegetable_avocado", "vegetable_sweet_potato", "vegetable_carrot"},
     {0.78f, 0.9f, 0.98f, 1},
     {0.62f, 0.45f, 0.3f, 1}},
    {97,
     {"vegetable_corn", "vegetable_lettuce", "vegetable_tomato", "vegetable_eggplant", "vegetable_pepper"},
     {0.85f, 0.95f, 1, 1},
     {0.58f, 0.4f, 0.22f, 1}},
};

// The field: batch b is column b, three rows; the tractor stops with its cart beside it.
constexpr float kColumnX[kBatches] = {-7.4f, -5.8f, -4.2f, -2.6f, -1.0f};
constexpr float kRowY[3] = {0.4f, -1.3f, -3.0f};
constexpr Vec3 kTractorStop{2.9f, -1.5f, 0};
constexpr Vec3 kTractorStart{16, -1.5f, 0};
constexpr float kDriveOff = -26;  // on across the harvested field and away
constexpr Vec2 kVegetableSize{1.35f, 1.35f};
// Local to the tractor: the cart behind it, its three loading spots, each batch a little higher.
constexpr Vec3 kCartAt{3.6f, -0.6f, 0};
constexpr float kSlotX[3] = {2.5f, 3.6f, 4.7f};
constexpr float kLoadY = 0.2f;
constexpr float kPileStep = 0.28f;
constexpr float kUnripe = 0.3f;

void AddTractorBody(SceneObject& tractor) {
  AddSprite(MakeChild(tractor, "Body", {0, 0.3f, 0}), "🚜", {3.4f, 3.4f}, 0);
  AddSprite(MakeChild(tractor, "Cart", kCartAt), "shape:rounded_rect", {3.8f, 1.3f}, 0, {0.78f, 0.36f, 0.2f, 1});
  AddSprite(MakeChild(tractor, "Hitch", {1.6f, -0.7f, 0}), "shape:rounded_rect", {0.9f, 0.2f}, -1,
            {0.3f, 0.3f, 0.3f, 1});
  for (float x : {kCartAt.x - 1.2f, kCartAt.x + 1.2f})
    AddSprite(MakeChild(tractor, "Wheel", {x, -1.35f, 0}), "shape:circle", {0.8f, 0.8f}, 1, {0.2f, 0.2f, 0.22f, 1});
}

/// Spot `i` on the cart, relative to the tractor: three slots, each batch piled a little higher.
Vec3 LoadSpot(int i) {
  const int batch = i / WinTractor::kBatch, slot = i % WinTractor::kBatch;
  return {kSlotX[slot], kLoadY + kPileStep * static_cast<float>(batch), 1};
}

void BuildFarm(const Farm& f) {
  AddMainCamera(f.sky);
  AddBackdrop("Sky", "shape:sky", f.sky);
  AddBackdrop("Meadow", "shape:rounded_rect", {0.55f, 0.8f, 0.4f, 1}, {0, -3.2f, 0}, {19, 4.6f}, Layer::Ground - 1);
  AddBackdrop("Field", "shape:rounded_rect", f.soil, {-4.2f, -1.3f, 0}, {8.2f, 5.4f}, Layer::Ground);

  SceneObject& handlerObject = MakeRoot("WinTractor");
  auto* win = handlerObject.Add<WinTractor>();
  handlerObject.Add<AudioSource>()->clip = AudioClips::Get(Clip::Honk);

  // Vegetables and their places on the cart are all top-level, so the drop test compares like with like;
  // the tractor's clips carry the places in with it and the load off with it.
  SceneObject& tractor = MakeRoot("Tractor", kTractorStart);
  AddTractorBody(tractor);
  auto* tractorAnim = tractor.Add<AnimationController>();
  tractorAnim->motions["MoveTractorOut"] = {Motion::Kind::Squash, 0.3f, 0.08f};
  auto* drive = tractor.Add<StageClips>();
  drive->entrance = "MoveInTractor";
  using Move = StageClips::Move;
  const Move driveIn = Move::To(kTractorStop, 2.2f);
  const Move driveOff = Move::By({kDriveOff, 0, 0}, 3.0f, Ease::Accelerate);
  drive->On("MoveInTractor", driveIn).On("MoveTractorOut", driveOff);
  std::array<SceneObject*, WinTractor::kVegetables> places{};
  for (int i = 0; i < WinTractor::kVegetables; ++i) {
    SceneObject& place = MakeRoot("Place" + std::to_string(i + 1), kTractorStart + LoadSpot(i));
    places[static_cast<size_t>(i)] = &place;
    drive->On("MoveInTractor", Move::To(kTractorStop + LoadSpot(i), driveIn.duration).On(place))
        .On("MoveTractorOut", driveOff.On(place));
  }

  SceneObject& poof = MakeRoot("PoofExplosionStars");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->sortingOrder = 20;

  for (int b = 0; b < kBatches; ++b) {
    const Thing* crop = FindThing(Vegetables(), f.crops[static_cast<size_t>(b)]);
    if (!crop) {
      Log::Error(std::string("BuildTractor: unknown vegetable '") + f.crops[static_cast<size_t>(b)] + "'.");
      continue;
    }
    for (int r = 0; r < WinTractor::kBatch; ++r) {
      const int i = b * WinTractor::kBatch + r;
      const Vec3 spot{kColumnX[b], kRowY[r], 0};
      AddSprite(MakeRoot("Sprout", spot + Vec3{0, -0.45f, 0}), "🌱", {0.7f, 0.7f}, 1);
      SceneObject& veg = MakeRoot(crop->name + std::string(" ") + std::to_string(i + 1), spot);
      AddSprite(veg, crop->emoji, kVegetableSize, 3);
      veg.transform.localScale = {kUnripe, kUnripe, 1};
      auto* col = veg.Add<BoxCollider>();
      col->size = {1.4f, 1.4f};
      col->enabled = false;
      auto* anim = veg.Add<AnimationController>();
      anim->motions["HarvestGrowing"] = {Motion::Kind::Pulse, 0.6f, 0.2f};
      anim->motions["HarvestJump"] = {Motion::Kind::Hop, 0.5f, 0.6f};
      anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
      auto* trail = veg.Add<Trail>();
      trail->color = {1, 1, 0.9f, 0.5f};
      veg.Add<StageClips>()->On("HarvestGrowing", StageClips::Move::Scale({1, 1, 1}, 0.8f, Ease::Bounce));
      auto* piece = veg.Add<TractorSystem>();
      piece->correctForm = places[static_cast<size_t>(i)];
      piece->PoofExplosionStars = &poof;
      win->Vege[static_cast<size_t>(i)] = &veg;
      drive->On("MoveTractorOut", driveOff.On(veg));
      AddDragHint(
          veg, *places[static_cast<size_t>(i)], TractorSystem::kTolerance,
          [p = Ref<TractorSystem>(piece)] { return !p || p->finish; },
          [c = Ref<BoxCollider>(col)] { return c && c->enabled; });
    }
  }
  AddStagedParts(handlerObject, *win, {kBatches, kFirst, kLast, /*confetti=*/false});
}

}  // namespace

void BuildTractor(int buildIndex) {
  for (const Farm& f : kFarms)
    if (f.buildIndex == buildIndex) return BuildFarm(f);
  Log::Error("BuildTractor: no tractor scene at build index " + std::to_string(buildIndex) + ".");
}

}  // namespace Kinnoli::Scenes
