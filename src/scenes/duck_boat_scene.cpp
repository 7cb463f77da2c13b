// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 2..11: three animals float in the water; each one belongs on its silhouette on the boat.
#include <array>

#include "minigames/pieces/boat_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

// Builds one boat level from a table row: camera and backdrops, then a group holding the hull, the
// dark silhouettes on the deck and the animals in the water. BuildDuckBoat looks the row up, makes
// the silhouettes first and hands each one to AddPiece, which gives it to the animal's BoatSystem
// as the target. Since hull, silhouettes and animals are children of the same group, moving the
// group moves them together and keeps their spacing.
struct BoatLevel {
  int buildIndex;
  std::array<const char*, 3> animals;  ///< keys, deck order left to right
  // With three slots, a shift of 1 or 2 never leaves an animal in the slot of its own seat: shift
  // 1 sends animals 0, 1, 2 to slots 1, 2, 0, and shift 2 sends them to 2, 0, 1. A multiple of 3
  // would line each one up with its silhouette.
  int shift;                           ///< 1 or 2: the water slot of animal i is (i + shift) % 3
  Color boat, sky, water;
};

constexpr BoatLevel kLevels[] = {
    {2, {"duck", "frog", "pig"}, 1, {0.93f, 0.33f, 0.3f, 1}, {0.62f, 0.85f, 1, 1}, {0.25f, 0.6f, 0.9f, 1}},
    {3, {"cow", "chick", "cat"}, 2, {1, 0.75f, 0.2f, 1}, {0.7f, 0.9f, 1, 1}, {0.2f, 0.55f, 0.85f, 1}},
    {4, {"dog", "sheep", "horse"}, 1, {0.35f, 0.75f, 0.4f, 1}, {1, 0.86f, 0.78f, 1}, {0.3f, 0.62f, 0.88f, 1}},
    {5, {"rabbit", "lion", "elephant"}, 2, {0.55f, 0.45f, 0.9f, 1}, {0.78f, 0.92f, 1, 1}, {0.18f, 0.5f, 0.8f, 1}},
    {6, {"monkey", "bear", "penguin"}, 1, {0.95f, 0.5f, 0.7f, 1}, {0.85f, 0.82f, 1, 1}, {0.22f, 0.58f, 0.92f, 1}},
    {7, {"owl", "turtle", "goat"}, 2, {0.2f, 0.7f, 0.75f, 1}, {1, 0.93f, 0.75f, 1}, {0.28f, 0.6f, 0.86f, 1}},
    {8, {"rooster", "mouse", "duck"}, 1, {0.98f, 0.55f, 0.25f, 1}, {0.65f, 0.88f, 0.98f, 1}, {0.2f, 0.52f, 0.88f, 1}},
    {9, {"frog", "cow", "dog"}, 2, {0.3f, 0.5f, 0.95f, 1}, {0.9f, 0.95f, 1, 1}, {0.24f, 0.6f, 0.82f, 1}},
    {10, {"cat", "rabbit", "monkey"}, 1, {0.85f, 0.3f, 0.55f, 1}, {1, 0.9f, 0.85f, 1}, {0.26f, 0.56f, 0.9f, 1}},
    {11, {"elephant", "penguin", "chick"}, 2, {0.6f, 0.4f, 0.25f, 1}, {0.75f, 0.87f, 1, 1}, {0.2f, 0.58f, 0.86f, 1}},
};

constexpr Color kSilhouette{0.15f, 0.15f, 0.2f, 0.85f};
constexpr Vec2 kAnimalSize{1.5f, 1.5f};
// Local to "Boat Group": deck seats, and the floating spots in the water in front of the boat.
constexpr float kDeckX[3] = {-2.3f, 0, 2.3f};
constexpr float kDeckY = 1.5f;
constexpr float kWaterX[3] = {-3.2f, 0, 3.2f};
constexpr float kWaterY = -3.0f;

void AddPiece(SceneObject& group, const Animal& animal, SceneObject& silhouette, Vec3 spot) {
  SceneObject& piece = MakeChild(group, animal.name, spot);
  AddSprite(piece, animal.emoji, kAnimalSize, 4);
  piece.Add<BoxCollider>()->size = {1.6f, 1.6f};
  auto* anim = piece.Add<AnimationController>();
  anim->motions["JumpTrue"] = {Motion::Kind::Hop, 0.6f, 0.8f};
  anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
  AddPieceTrail(piece, 3, {1, 1, 1, 0.6f});

  // A child without an offset, so the burst goes wherever the animal is dragged; order 7 draws it
  // over the animals' 4.
  SceneObject& poof = MakeChild(piece, "Poof");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->sortingOrder = 7;

  auto* boat = piece.Add<BoatSystem>();
  boat->correctForm = &silhouette;
  boat->PoofExplosionStars = &poof;
  boat->AnimalSound = AnimalCall(animal);

  AddPlacingHint(piece, silhouette, *boat);
}

}  // namespace

void BuildDuckBoat(int buildIndex) {
  const BoatLevel* level = LevelAt(kLevels, buildIndex, "BuildDuckBoat", "duck-boat");
  // Nothing has been made yet, so an index without a row leaves no half-built scene.
  if (!level) return;
  AddMainCamera(level->sky);
  AddBackdrop("Sky", "shape:sky", level->sky);
  AddBackdrop("Water", "shape:water", level->water, {0, -3, 0}, {20, 4.6f}, Layer::Ground);

  // Starts off-screen left; the pieces sail it in to local x 1.
  SceneObject& group = MakeRoot("Boat Group", {-14, -0.5f, 0});
  SceneObject& hull = MakeChild(group, "Boat", {0, 0, 0});
  AddSprite(hull, "shape:boat", {7.8f, 2.2f}, 0, level->boat);
  hull.Add<AudioSource>()->clip = AudioClips::Get(Clip::Honk);

  const Animal* animals[3] = {};
  SceneObject* silhouettes[3] = {};
  for (int i = 0; i < 3; ++i) {
    animals[i] = FindAnimal(level->animals[static_cast<size_t>(i)]);
    // An unknown key leaves both arrays null at this index, so the second loop skips it and the
    // other animals are still built.
    if (!animals[i]) {
      Log::Error(std::string("BuildDuckBoat: unknown animal '") + level->animals[static_cast<size_t>(i)] + "'.");
      continue;
    }
    SceneObject& shadow = MakeChild(group, std::string(animals[i]->name) + " Shadow", {kDeckX[i], kDeckY, 1});
    AddSprite(shadow, animals[i]->emoji, kAnimalSize, 1, kSilhouette);
    silhouettes[i] = &shadow;
  }
  // In scene 2 (shift 1) the duck, i = 0, gets slot 1 at x 0 while its seat is at x -2.3; the pig,
  // i = 2, gets slot (2 + 1) % 3 = 0 at x -3.2. Testing animals[i] also covers silhouettes[i],
  // because the first loop fills both or neither.
  for (int i = 0; i < 3; ++i)
    if (animals[i])
      AddPiece(group, *animals[i], *silhouettes[i], {kWaterX[(i + level->shift) % 3], kWaterY, 0});

  // A root object, so it does not travel with the boat group.
  SceneObject& splash = MakeRoot("Splash");
  auto* drops = splash.Add<ParticleEffect>();
  drops->style = ParticleEffect::Style::Splash;
  drops->color = {0.8f, 0.93f, 1, 1};
  drops->duration = 0.8f;
  AddDropSounds();
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
