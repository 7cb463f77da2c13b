// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 78..80: nine mothers come to the meadow one at a time; the child brings each her baby from the
// three that wait in the grass.
#include <array>

#include "minigames/handlers/win_baby.h"
#include "minigames/pieces/baby_system.h"
#include "minigames/stage_clips.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

constexpr int kFirst = 78, kLast = 80;

struct Meadow {
  int buildIndex;
  std::array<const char*, WinBaby::kPairs> mothers;  ///< animal keys in order of appearance
  Color sky, grass;
};

constexpr Meadow kMeadows[] = {
    {78,
     {"cow", "chicken", "sheep", "pig", "duck", "horse", "cat", "dog", "rabbit"},
     {0.72f, 0.9f, 1, 1},
     {0.55f, 0.82f, 0.42f, 1}},
    {79,
     {"elephant", "monkey", "lion", "giraffe", "zebra", "hippo", "tiger", "bear", "panda"},
     {1, 0.9f, 0.75f, 1},
     {0.78f, 0.8f, 0.4f, 1}},
    {80,
     {"penguin", "goat", "fox", "koala", "mouse", "owl", "turtle", "frog", "seal"},
     {0.8f, 0.88f, 1, 1},
     {0.5f, 0.78f, 0.55f, 1}},
};

// Where the mother stands, where her baby settles beside her, and the three waiting spots in the grass.
constexpr Vec3 kMotherSpot{1.2f, 0.2f, 1};
constexpr Vec3 kMotherOff{12.5f, 0.2f, 1};
constexpr Vec3 kRestSpot{3.7f, -1.0f, 0};
constexpr float kWaitX[3] = {-6.6f, -4.0f, -1.4f};
constexpr float kWaitY = -3.0f;
constexpr Vec2 kMotherSize{3.2f, 3.2f};
constexpr Vec2 kBabySize{1.5f, 1.5f};
constexpr float kExit = 11;  // mother and baby trot off to the right

/// The baby's picture: its own emoji where one exists (the hen's chick), else the mother's drawn small.
const char* BabyPicture(const Animal& mother) {
  return std::string_view(mother.key) == "chicken" ? "🐤" : mother.emoji;
}

void AddMotions(AnimationController& anim) {
  anim.motions["Jump"] = {Motion::Kind::Hop, 0.6f, 0.7f};
  anim.motions["JumpIn"] = {Motion::Kind::Hop, 0.5f, 0.6f};
  anim.motions["JumpOut"] = {Motion::Kind::Hop, 0.5f, 0.5f};
  anim.motions["BabyJumpIn"] = {Motion::Kind::Hop, 0.5f, 0.8f};
  anim.motions["JumpDown"] = {Motion::Kind::Squash, 0.3f, 0.15f};
  anim.motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
}

SceneObject& AddMother(const Animal& a, int k) {
  SceneObject& mom = MakeRoot("Mom" + std::to_string(k) + " " + a.name, kMotherOff);
  AddSprite(mom, a.emoji, kMotherSize, 2);
  AddMotions(*mom.Add<AnimationController>());
  auto* clips = mom.Add<StageClips>();
  clips->On("JumpIn", StageClips::Move::To(kMotherSpot, 1.0f, Ease::Smooth));
  clips->On("JumpOut", StageClips::Move::By({kExit, 0, 0}, 1.2f, Ease::Accelerate));
  return mom;
}

SceneObject& AddBaby(const Animal& a, int k, SceneObject& mom, SceneObject& rest) {
  const Vec3 spot{kWaitX[(k - 1) % 3], kWaitY, 0};
  SceneObject& baby = MakeRoot(std::string("Baby ") + a.name, spot);
  // Small and young: a soft blush over the mother's picture.
  const bool ownEmoji = std::string_view(BabyPicture(a)) != a.emoji;
  AddSprite(baby, BabyPicture(a), kBabySize, 4, ownEmoji ? Color::White() : Color{1, 0.93f, 0.93f, 1});
  baby.transform.localScale = {0, 0, 1};  // out of sight until it jumps in
  auto* col = baby.Add<BoxCollider>();
  col->size = {1.7f, 1.7f};
  col->enabled = false;
  AddMotions(*baby.Add<AnimationController>());
  AddPieceTrail(baby, 3, {1, 1, 1, 0.5f});
  auto* clips = baby.Add<StageClips>();
  clips->On("BabyJumpIn", StageClips::Move::Scale({1, 1, 1}, 0.5f, Ease::Bounce, Vec3{0, 0, 1}));
  clips->On("JumpOut", StageClips::Move::By({kExit, 0, 0}, 1.2f, Ease::Accelerate));

  auto* piece = baby.Add<BabySystem>();
  piece->correctForm = &mom;
  piece->CorrectBaby = &rest;
  piece->AnimalNameClipNumber = IndexOf(Animals(), a.key);
  piece->AnimalSound = AnimalCall(a);
  AddDragHint(
      baby, mom, BabySystem::kTolerance, [p = Ref<BabySystem>(piece)] { return !p || p->finish; },
      [c = Ref<BoxCollider>(col), m = Ref<SceneObject>(&mom)] {
        // Its turn: it has jumped in and its mother stands at her place.
        return c && c->enabled && m && AtPlace(m->transform.localPosition, kMotherSpot);
      });
  return baby;
}

void BuildMeadow(const Meadow& m) {
  AddMainCamera(m.sky);
  AddBackdrop("Sky", "shape:sky", m.sky);
  AddBackdrop("Grass", "shape:rounded_rect", m.grass, {0, -3.2f, 0}, {19, 4.4f}, Layer::Ground);
  SceneObject& rest = MakeRoot("BabyPlace", kRestSpot);

  SceneObject& handlerObject = MakeRoot("WinBaby");
  auto* win = handlerObject.Add<WinBaby>();
  for (int k = 1; k <= WinBaby::kPairs; ++k) {
    const Animal* a = FindAnimal(m.mothers[static_cast<size_t>(k - 1)]);
    if (!a) {
      Log::Error(std::string("BuildMomAndBaby: unknown animal '") + m.mothers[static_cast<size_t>(k - 1)] + "'.");
      continue;
    }
    SceneObject& mom = AddMother(*a, k);
    win->Mom[static_cast<size_t>(k - 1)] = &mom;
    win->Baby[static_cast<size_t>(k - 1)] = &AddBaby(*a, k, mom, rest);
  }
  SceneObject& stars = MakeRoot("Stars");
  auto* burst = stars.Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Stars;
  burst->color = {1, 0.85f, 0.3f, 1};
  burst->sortingOrder = 20;
  AddStagedParts(handlerObject, *win, {WinBaby::kPairs, kFirst, kLast});
}

}  // namespace

void BuildMomAndBaby(int buildIndex) {
  for (const Meadow& m : kMeadows)
    if (m.buildIndex == buildIndex) return BuildMeadow(m);
  Log::Error("BuildMomAndBaby: no mom-and-baby scene at build index " + std::to_string(buildIndex) + ".");
}

}  // namespace Kinnoli::Scenes
