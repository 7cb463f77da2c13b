// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 13..34: three animals of one habitat (farm, africa, sea) wait at the bottom of their landscape,
// and each one belongs on its shadow. Also the drag-and-drop game's handler template and the
// registration of both of this file's games.
#include <array>

#include "minigames/handlers/win_script.h"
#include "minigames/pieces/move_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

// The values index kLooks, so the order here and there must be the same.
enum class Habitat { Farm, Africa, Sea };

struct HabitatLook {
  const char* backdrop;
  Color camera;
  Color shadow;  ///< the silhouettes' tint: dark, but readable on this ground
};

// One row per Habitat, in enum order: Sea has value 2 and so picks the underwater row. The
// compiler does not check this, so a new habitat needs its row added at the matching position.
constexpr HabitatLook kLooks[] = {
    {"shape:meadow", {0.6f, 0.82f, 1, 1}, {0.08f, 0.13f, 0.06f, 0.85f}},
    {"shape:savanna", {1, 0.8f, 0.5f, 1}, {0.12f, 0.07f, 0.03f, 0.85f}},
    {"shape:underwater", {0.15f, 0.45f, 0.75f, 1}, {0.02f, 0.06f, 0.16f, 0.85f}},
};

// The shift must not be a multiple of 3: every animal would then start almost straight below its
// own shadow, and the answer would be given away.
struct DragLevel {
  int buildIndex;
  Habitat habitat;
  std::array<const char*, 3> animals;  ///< keys, shadow order left to right
  int shift;                           ///< 1 or 2: the start spot of animal i is (i + shift) % 3
  Color ground;                        ///< tint of the backdrop
};

// kPlain is white, the neutral tint. The other two lower some channels slightly, so levels that
// share a backdrop still look a little different.
constexpr Color kPlain{1, 1, 1, 1}, kWarm{1, 0.96f, 0.88f, 1}, kCool{0.92f, 0.97f, 1, 1};

// 13..16 open a game, one habitat each; then the farm 17..22, africa 23..28 and sea 29..34 groups.
constexpr DragLevel kLevels[] = {
    {13, Habitat::Farm, {"cow", "pig", "sheep"}, 1, kPlain},
    {14, Habitat::Africa, {"lion", "giraffe", "zebra"}, 2, kPlain},
    {15, Habitat::Sea, {"fish", "octopus", "crab"}, 1, kPlain},
    {16, Habitat::Farm, {"dog", "cat", "duck"}, 2, kWarm},
    {17, Habitat::Farm, {"horse", "goat", "rooster"}, 1, kCool},
    {18, Habitat::Farm, {"chicken", "chick", "duck"}, 2, kPlain},
    {19, Habitat::Farm, {"dog", "rabbit", "cat"}, 1, kWarm},
    {20, Habitat::Farm, {"sheep", "turkey", "cow"}, 2, kCool},
    {21, Habitat::Farm, {"pig", "mouse", "horse"}, 1, kPlain},
    {22, Habitat::Farm, {"goat", "chick", "rabbit"}, 2, kWarm},
    {23, Habitat::Africa, {"elephant", "monkey", "hippo"}, 1, kPlain},
    {24, Habitat::Africa, {"crocodile", "rhino", "flamingo"}, 2, kWarm},
    {25, Habitat::Africa, {"zebra", "parrot", "lion"}, 1, kCool},
    {26, Habitat::Africa, {"giraffe", "crocodile", "elephant"}, 2, kPlain},
    {27, Habitat::Africa, {"rhino", "monkey", "hippo"}, 1, kWarm},
    {28, Habitat::Africa, {"flamingo", "lion", "giraffe"}, 2, kCool},
    {29, Habitat::Sea, {"whale", "dolphin", "shark"}, 1, kPlain},
    {30, Habitat::Sea, {"seal", "turtle", "penguin"}, 2, kCool},
    {31, Habitat::Sea, {"crab", "fish", "dolphin"}, 1, kWarm},
    {32, Habitat::Sea, {"octopus", "whale", "turtle"}, 2, kPlain},
    {33, Habitat::Sea, {"shark", "seal", "fish"}, 1, kCool},
    {34, Habitat::Sea, {"penguin", "crab", "octopus"}, 2, kWarm},
};

constexpr Vec2 kAnimalSize{2.0f, 2.0f};
constexpr float kShadowX[3] = {-5.2f, 0, 5.2f};
constexpr float kShadowY = 0.9f;
// Each start lies 0.4 left of the shadow column above it, with the same spacing of 5.2. The
// animals also start 4 units lower than the shadows.
constexpr float kStartX[3] = {-5.6f, -0.4f, 4.8f};
constexpr float kStartY = -3.1f;

// The shadow must already exist, because the piece keeps its address as the drop target. The
// picture's order of 4 puts the animal above the shadow's 1 when it is dropped there.
void AddAnimal(const Animal& animal, SceneObject& shadow, Vec3 spot) {
  SceneObject& piece = MakeRoot(animal.name, spot);
  AddSprite(piece, animal.emoji, kAnimalSize, 4);
  piece.Add<BoxCollider>()->size = {2.0f, 2.0f};
  auto* anim = piece.Add<AnimationController>();
  anim->motions["Jump"] = {Motion::Kind::Hop, 0.6f, 0.8f};
  anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};

  auto* move = piece.Add<MoveSystem>();
  move->correctForm = &shadow;
  move->AnimalShadow = &shadow;
  // The number refers to the full Animals() table, not to the gallery: giraffe gives 20, which
  // GalleryAnimals() does not reach. The animal passed in comes from that table, so the lookup
  // finds it.
  move->AnimalNameClipNumber = IndexOf(Animals(), animal.key);
  // Resolved while the scene is being built, so the piece keeps the call of the locale selected at
  // that moment. It can be nullptr when no recording is found.
  move->AnimalSound = AnimalCall(animal);

  AddPlacingHint(piece, shadow, *move);
}

}  // namespace

void BuildDragAndDrop(int buildIndex) {
  const DragLevel* level = LevelAt(kLevels, buildIndex, "BuildDragAndDrop", "drag-and-drop");
  if (!level) return;
  const HabitatLook& look = kLooks[static_cast<int>(level->habitat)];
  AddMainCamera(look.camera);
  AddBackdrop("Background", look.backdrop, level->ground);

  // Both arrays start as null, and an unknown key leaves its entries that way. The second loop
  // tests for this, so a bad key costs one animal and its shadow while the other two stay
  // playable.
  const Animal* animals[3] = {};
  SceneObject* shadows[3] = {};
  for (int i = 0; i < 3; ++i) {
    animals[i] = FindAnimal(level->animals[static_cast<size_t>(i)]);
    if (!animals[i]) {
      Log::Error(std::string("BuildDragAndDrop: unknown animal '") + level->animals[static_cast<size_t>(i)] + "'.");
      continue;
    }
    SceneObject& shadow = MakeRoot(std::string(animals[i]->name) + " Shadow", {kShadowX[i], kShadowY, 1});
    AddSprite(shadow, animals[i]->emoji, kAnimalSize, 1, look.shadow);
    shadow.Add<AnimationController>()->motions["Shadow"] = {Motion::Kind::Pulse, 0.6f, 0.15f};
    shadows[i] = &shadow;
  }
  // With shift 1 in level 13, the cow (0) starts at kStartX[1] = -0.4, the pig (1) at 4.8 and the
  // sheep (2) wraps round to -5.6. Their shadows stand at -5.2, 0 and 5.2, so no animal waits
  // below its own.
  for (int i = 0; i < 3; ++i)
    if (animals[i]) AddAnimal(*animals[i], *shadows[i], {kStartX[(i + level->shift) % 3], kStartY, 0});

  // Order 7 draws the stars over the animals, which use 4.
  AddStarBurst(7);
  AddDropSounds();
  AddCloseButton();
}

Template WinScriptHandlerTemplate() {
  return {"WinScriptHandler", [](SceneObject& root) { AddTaggedWinHandler<WinScript>(root); }};
}

void RegisterShapeAndDragAndDrop(Engine& engine) {
  // Registration follows the level table, so a new row becomes a scene without further changes, as
  // long as its build index is not taken. The lambda copies the index, since it runs later, when
  // the scene is built.
  for (const DragLevel& l : kLevels)
    engine.RegisterScene({l.buildIndex, "DragAndDrop " + std::to_string(l.buildIndex),
                          [i = l.buildIndex] { BuildDragAndDrop(i); }});
  // Both ends are included, giving eleven shape scenes. The index is captured by value because the
  // loop variable is gone by the time a scene is built.
  for (int i = 81; i <= 91; ++i) engine.RegisterScene({i, "Shape " + std::to_string(i), [i] { BuildShape(i); }});
}

}  // namespace Kinnoli::Scenes
