// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 124..126: a soup pot on the stove and fifteen vegetables that float in, three at a time, in
// bubbles. Each one dropped in makes the water rise; after the twelfth the pot boils.
#include <array>

#include "minigames/handlers/win_cooking.h"
#include "minigames/pieces/cooking_system.h"
#include "platform/core/animation.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

// A vegetable's position decides where it appears: each run of three fills the three spots in
// turn. The same vegetable may occur twice in a level, since each entry becomes a piece of its
// own.
struct CookingLevel {
  int buildIndex;
  std::array<const char*, 15> vegetables;  ///< phrase keys, in growing order
  Color pot, wall;
};

// The first twelve entries of each level are all different; repeats occur only among the last
// three. Each phrase has to match a row of Vegetables() exactly.
const CookingLevel kLevels[] = {
    {124,
     {"vegetable_carrot", "vegetable_tomato", "vegetable_corn", "vegetable_potato", "vegetable_broccoli",
      "vegetable_onion", "vegetable_pepper", "vegetable_mushroom", "vegetable_cucumber", "vegetable_eggplant",
      "vegetable_garlic", "vegetable_lettuce", "vegetable_carrot", "vegetable_corn", "vegetable_tomato"},
     {0.9f, 0.3f, 0.25f, 1},
     {1, 0.93f, 0.8f, 1}},
    {125,
     {"vegetable_potato", "vegetable_sweet_potato", "vegetable_onion", "vegetable_broccoli", "vegetable_carrot",
      "vegetable_mushroom", "vegetable_tomato", "vegetable_avocado", "vegetable_corn", "vegetable_pepper",
      "vegetable_garlic", "vegetable_cucumber", "vegetable_eggplant", "vegetable_lettuce", "vegetable_potato"},
     {0.25f, 0.55f, 0.85f, 1},
     {0.9f, 0.96f, 0.92f, 1}},
    {126,
     {"vegetable_corn", "vegetable_lettuce", "vegetable_eggplant", "vegetable_tomato", "vegetable_garlic",
      "vegetable_sweet_potato", "vegetable_broccoli", "vegetable_carrot", "vegetable_mushroom", "vegetable_onion",
      "vegetable_pepper", "vegetable_avocado", "vegetable_cucumber", "vegetable_potato", "vegetable_carrot"},
     {0.3f, 0.65f, 0.4f, 1},
     {1, 0.92f, 0.9f, 1}},
};

// The drop target of each vegetable: the "Pot" object stands here and becomes every piece's
// correctForm.
constexpr Vec3 kPotMouth{0, -1.75f, 0};
constexpr Vec2 kVegetableSize{1.5f, 1.5f};
// The three places where each batch floats in, around the pot.
constexpr Vec3 kSpots[3] = {{-5.8f, 1.4f, 0}, {0, 2.4f, 0}, {5.8f, 1.4f, 0}};
// Local y 6.7 is the pot's full line; the water starts well below it, hidden by the pot's front.
constexpr float kWaterParentY = -1.8f - 6.7f;
// In the world the water starts at -8.5 + 5.9 = -2.6 and is full at -8.5 + 6.7 = -1.8, so it has
// 0.8 units to climb.
constexpr float kWaterStartY = 5.9f;

// Plain pointers to objects that the engine holds. AddPot sets all three, and every vegetable is
// wired to them.
struct Pot {
  SceneObject* mouth;
  SceneObject* water;
  SceneObject* steam;
};

// The sorting orders build the pot in layers: inside 2, vegetables 7 and 8, water 22, front 25,
// stove 26, steam 27. A vegetable at the mouth is thus drawn over the pot's inside but behind the
// water and the front. Keep new parts within this order, or food will seem to lie on the pot
// instead of in it.
Pot AddPot(const CookingLevel& level) {
  SceneObject& stove = MakeRoot("Stove", {0, -4.3f, 0});
  AddSprite(stove, "shape:rounded_rect", {22, 2.0f}, 26, {0.45f, 0.42f, 0.45f, 1});

  SceneObject& mouth = MakeRoot("Pot", kPotMouth);
  AddSprite(mouth, "shape:pot_inside", {4.7f, 0.75f}, 2, level.pot);
  SceneObject& front = MakeRoot("Pot Front", {0, -2.6f, 0});
  AddSprite(front, "shape:pot", {6.2f, 3.2f}, 25, level.pot);

  SceneObject& waterLevel = MakeRoot("Water Level", {0, kWaterParentY, 0});
  // Being a child of "Water Level", the water can be raised through its local y alone, on the
  // scale where 6.7 means full.
  SceneObject& water = MakeChild(waterLevel, "Water", {0, kWaterStartY, 0});
  AddSprite(water, "shape:pot_water", {4.5f, 0.65f}, 22, {0.45f, 0.72f, 0.95f, 0.9f});

  SceneObject& steam = MakeRoot("SteamSmoke", {0, -0.6f, 0});
  auto* smoke = steam.Add<ParticleEffect>();
  smoke->style = ParticleEffect::Style::Smoke;
  smoke->color = {1, 1, 1, 0.8f};
  smoke->duration = 10;
  smoke->count = 70;
  smoke->sortingOrder = 27;
  return {&mouth, &water, &steam};
}

// n counts from 0 but the object name from 1: n = 4 in level 124 gives "Vege5 Broccoli" at
// kSpots[1], as 4 % 3 is 1.
CookingSystem* AddVegetable(const Thing& vegetable, int n, const Pot& pot, SceneObject& poof) {
  SceneObject& piece = MakeRoot("Vege" + std::to_string(n + 1) + " " + vegetable.name, kSpots[n % 3]);
  // Scale 0 keeps the piece unseen until its batch arrives. Its collider starts disabled for the
  // same wait, so both must be changed before a child can see and grab it.
  piece.transform.localScale = {0, 0, 0};
  // The picture comes first among the children: a placed piece scales its first child back to full size.
  AddSprite(MakeChild(piece, "Picture"), vegetable.emoji, kVegetableSize, 8);
  SceneObject& bubble = MakeChild(piece, "Bubble");
  AddSprite(bubble, "shape:bubble", {2.3f, 2.3f}, 7, {0.75f, 0.9f, 1, 1});
  auto* collider = piece.Add<BoxCollider>();
  collider->size = {1.8f, 1.8f};
  collider->enabled = false;
  auto& anim = AddPieceMotions(piece, "HarvestJump");
  anim.motions["Boiled"] = {Motion::Kind::Pulse, 0.8f, 0.15f};
  piece.Add<Trail>()->sortingOrder = 7;

  auto* cook = piece.Add<CookingSystem>();
  cook->Bubble = &bubble;
  cook->correctForm = pot.mouth;
  cook->PoofExplosionStars = &poof;
  cook->Water = pot.water;
  cook->SteamSmoke = pot.steam;
  // The hint works with two thirds of the distance the piece itself uses. It counts as done when
  // the piece has finished or no longer exists, which is why the Ref is tested first.
  AddDragHint(piece, *pot.mouth, CookingSystem::kTolerance / 1.5f, [p = Ref<CookingSystem>(cook)] { return !p || p->finish; });
  return cook;
}

// The hand guide, hidden until the first vegetable has waited 5 s; the autoplayer waits for it once.
SceneObject& AddHand() {
  // At y -8 the hand lies below the view, whose lower edge is at -5, and its scale of 0 hides it
  // as well.
  SceneObject& hand = MakeRoot("Hand", {0, -8, 0});
  hand.transform.localScale = {0, 0, 0};
  AddSprite(hand, "👆", {1.4f, 1.4f}, Layer::Egg - 2);
  auto* watch = hand.Add<PlayHint>();
  watch->kind = PlayHint::Kind::Watch;
  // The flag stays true once the hand has been seen at nearly full size, even after it shrinks
  // again. It sits in a shared_ptr so that copies of this function share one flag. A hand that is
  // gone also counts as seen, so nothing waits for it forever.
  watch->done = [seen = std::make_shared<bool>(false), h = Ref<SceneObject>(&hand)] {
    if (!h || h->transform.localScale.x > 0.99f) *seen = true;
    return *seen;
  };
  return hand;
}

}  // namespace

void BuildCooking(int buildIndex) {
  const CookingLevel* level = LevelAt(kLevels, buildIndex, "BuildCooking", "cooking");
  if (!level) return;
  AddMainCamera(level->wall);
  AddBackdrop("Kitchen", "shape:sky", level->wall);
  SceneObject& poof = AddPoof();
  // The pot has to exist before the loop below, as each vegetable takes pointers to its mouth,
  // water and steam.
  const Pot pot = AddPot(*level);

  SceneObject& handler = MakeRoot("WinCooking");
  auto* win = handler.Add<WinCooking>();
  AddStagedParts(handler, *win, {.stars = 5, .nextFirst = 124, .nextLast = 126});
  MakeRoot("Suction").Add<AudioSource>()->clip = AudioClips::Get(Clip::Suction);

  SceneObject& hand = AddHand();
  for (int i = 0; i < 15; ++i) {
    const Thing* vegetable = FindThing(Vegetables(), level->vegetables[static_cast<size_t>(i)]);
    // An unknown phrase costs only its own piece: the index still moves on, so the other
    // vegetables keep their spots and their places in win->Vege.
    if (!vegetable) {
      Log::Error(std::string("BuildCooking: unknown vegetable '") + level->vegetables[static_cast<size_t>(i)] + "'.");
      continue;
    }
    CookingSystem* cook = AddVegetable(*vegetable, i, pot, poof);
    if (i == 0) cook->Hand = &hand;
    win->Vege[static_cast<size_t>(i)] = &cook->owner();
  }
}

}  // namespace Kinnoli::Scenes
