// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 63..76: an animal thinks of its food; the child carries the food to the thought or onto the plate.
#include "minigames/pieces/feeding_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

enum class Habitat { Home, Sea, Africa, Farm, Air };

struct FeedingLevel {
  int buildIndex;
  Habitat habitat;
  const char* animal;  ///< animal key
  const char* food;    ///< food phrase key
};

// 63, 64 open the game; then three scenes per group, in the order the handler leads through them.
constexpr FeedingLevel kLevels[] = {
    {63, Habitat::Home, "dog", "food_bone"},         {64, Habitat::Home, "mouse", "food_cheese"},
    {65, Habitat::Sea, "seal", "food_fish"},         {66, Habitat::Sea, "whale", "food_shrimp"},
    {67, Habitat::Sea, "penguin", "food_fish"},      {68, Habitat::Africa, "monkey", "food_banana"},
    {69, Habitat::Africa, "giraffe", "food_leaves"}, {70, Habitat::Africa, "elephant", "food_peanuts"},
    {71, Habitat::Farm, "cow", "food_grass"},        {72, Habitat::Farm, "rabbit", "food_carrot"},
    {73, Habitat::Farm, "horse", "food_apple"},      {74, Habitat::Air, "bee", "food_flower"},
    {75, Habitat::Air, "bird", "food_worm"},         {76, Habitat::Air, "parrot", "food_seeds"},
};

// The handler asks for the food by this name, whatever the food is; its silhouette is "s" + this name.
constexpr const char* kFoodObject = "Banana";

// A habitat's view: a whole picture with its own sky (the farm and savanna the drag-and-drop game shows
// too), or a sky with ground in front.
struct Look {
  Color sky;
  const char* picture;  ///< the whole view, or the ground in front of the sky
  Color tint;
  bool whole;
  Vec3 groundAt{};
  Vec2 groundSize{};
};
Look LookOf(Habitat h) {
  switch (h) {
    case Habitat::Sea: return {{0.6f, 0.85f, 1, 1}, "shape:water", {0.22f, 0.58f, 0.9f, 1}, false, {0, -2.6f, 0}, {20, 5}};
    case Habitat::Africa: return {{1, 0.8f, 0.5f, 1}, "shape:savanna", {1, 1, 1, 1}, true};
    case Habitat::Farm: return {{0.6f, 0.82f, 1, 1}, "shape:meadow", {1, 1, 1, 1}, true};
    case Habitat::Air:
      return {{0.55f, 0.8f, 1, 1}, "shape:hills", {0.55f, 0.85f, 0.45f, 1}, false, {0, -3.4f, 0}, {20, 3.4f}};
    case Habitat::Home: break;
  }
  return {{1, 0.88f, 0.8f, 1}, "shape:hills", {0.6f, 0.8f, 0.4f, 1}, false, {0, -2.4f, 0}, {20, 5.4f}};
}

constexpr Color kSilhouette{0.15f, 0.15f, 0.22f, 0.8f};
constexpr Vec3 kAnimalAt{-4.2f, -0.5f, 0};
constexpr Vec2 kAnimalSize{4.2f, 4.2f};
constexpr Vec3 kAnimalShadowAt{-4.2f, -2.7f, 0};
constexpr Vec3 kBubbleAt{-0.4f, 2.6f, 0};
constexpr Vec3 kThoughtAt{0.0f, 2.85f, 1};  // the food's silhouette inside the bubble
constexpr Vec3 kPlateAt{-0.6f, -3.3f, 0};
constexpr Vec3 kFoodAt{5.0f, -1.2f, 0};
constexpr Vec2 kFoodSize{1.7f, 1.7f};

void AddBackdrop(Habitat habitat) {
  Look look = LookOf(habitat);
  AddMainCamera(look.sky);
  if (look.whole) {
    Scenes::AddBackdrop("Background", look.picture, look.tint);
    return;
  }
  Scenes::AddBackdrop("Sky", "shape:sky", look.sky);
  Scenes::AddBackdrop("Ground", look.picture, look.tint, look.groundAt, look.groundSize, Layer::Ground);
}

void AddAnimal(const Animal& animal) {
  SceneObject& origin = MakeRoot("Origin", kAnimalAt);
  AddSprite(origin, animal.emoji, kAnimalSize, 3);
  origin.Add<AnimationController>()->motions["Jump"] = {Motion::Kind::Hop, 0.7f, 1.0f};
  SceneObject& shadow = MakeRoot("ShadowAnimal", kAnimalShadowAt);
  AddSprite(shadow, "shape:ground_shadow", {3.4f, 0.8f}, 1, {0.1f, 0.12f, 0.2f, 0.35f});
  shadow.Add<AnimationController>()->motions["Shadow"] = {Motion::Kind::Squash, 0.7f, 0.3f};
}

void AddFood(const Thing& food, const Animal& animal, SceneObject& thought, SceneObject& plate) {
  SceneObject& piece = MakeRoot(kFoodObject, kFoodAt);
  AddSprite(piece, food.emoji, kFoodSize, 8);
  piece.Add<BoxCollider>()->size = {1.9f, 1.9f};
  AddPieceMotions(piece, nullptr);
  AddPieceTrail(piece, 7, {1, 1, 1, 0.6f});
  piece.Add<AudioSource>();  // the animal's sound plays here on the handler's request

  auto* feeding = piece.Add<FeedingSystem>();
  feeding->correctForm = &thought;
  feeding->Plate = &plate;
  feeding->AnimalSound = AnimalCall(animal);

  AddPlacingHint(piece, thought, *feeding);
}

}  // namespace

void BuildFeeding(int buildIndex) {
  const FeedingLevel* level = LevelAt(kLevels, buildIndex);
  const Animal* animal = level ? FindAnimal(level->animal) : nullptr;
  const Thing* food = level ? FindThing(Foods(), level->food) : nullptr;
  if (!level || !animal || !food) {
    ReportNoLevel("BuildFeeding", "feeding", buildIndex);
    return;
  }
  AddBackdrop(level->habitat);
  AddAnimal(*animal);

  SceneObject& bubble = MakeRoot("ThinkBubble", kBubbleAt);
  AddSprite(bubble, "shape:think_bubble", {4.6f, 3.4f}, 4);
  SceneObject& thought = MakeRoot(std::string("s") + kFoodObject, kThoughtAt);
  AddSprite(thought, food->emoji, kFoodSize, 5, kSilhouette);
  SceneObject& poof = MakeRoot("PoofExplosionStars", kThoughtAt);
  auto* burst = poof.Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Sparkle;
  burst->color = {1, 1, 1, 1};
  burst->sortingOrder = 12;
  SceneObject& plate = MakeRoot("Plate", kPlateAt);
  AddSprite(plate, "shape:plate", {3.2f, 1.3f}, 6, {0.95f, 0.97f, 1, 1});

  AddFood(*food, *animal, thought, plate);

  AddStarBurst(12);
  AddDropSounds();
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
