// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 98..101: fifteen fruits grow on the tree; a basket comes with a bubble of the five fruits it
// wants, one above each of its holes; three baskets, one after the other.
#include <array>

#include "minigames/handlers/win_fruit.h"
#include "minigames/pieces/fruit_system.h"
#include "minigames/stage_clips.h"
#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

// Builds an orchard scene from a table row: the tree, one basket, and for each round a bubble,
// five holes and five fruits, all registered with the WinFruit handler by index. BuildFruitBasket
// finds the row and BuildOrchard assembles it. The parts start hidden, either below the view or at
// zero scale, and carry named clips that bring them in and take them away. A single index i links
// a fruit's key, hole, picture and place on the tree, so the arrays must keep the same order.
constexpr int kFirst = 98, kLast = 101;
constexpr int kFruits = WinFruit::kBaskets * WinFruit::kPerBasket;

struct Orchard {
  int buildIndex;
  // The position decides the role: entry i belongs to basket i / 5 and hole i % 5, and the first
  // entry of each five also supplies that basket's corner marker.
  std::array<const char*, kFruits> fruits;  ///< basket 1's five, basket 2's, basket 3's (phrase keys)
  Color sky;
};

constexpr Orchard kOrchards[] = {
    {98,
     {"fruit_apple", "fruit_banana", "fruit_orange", "fruit_grapes", "fruit_strawberry",  //
      "fruit_pear", "fruit_cherry", "fruit_lemon", "fruit_peach", "fruit_kiwi",           //
      "fruit_watermelon", "fruit_pineapple", "fruit_mango", "fruit_coconut", "fruit_blueberries"},
     {0.72f, 0.9f, 1, 1}},
    {99,
     {"fruit_cherry", "fruit_pineapple", "fruit_melon", "fruit_apple", "fruit_lemon",    //
      "fruit_strawberry", "fruit_mango", "fruit_grapes", "fruit_coconut", "fruit_pear",  //
      "fruit_banana", "fruit_kiwi", "fruit_peach", "fruit_blueberries", "fruit_orange"},
     {1, 0.9f, 0.78f, 1}},
    {100,
     {"fruit_watermelon", "fruit_peach", "fruit_blueberries", "fruit_banana", "fruit_melon",  //
      "fruit_orange", "fruit_apple", "fruit_coconut", "fruit_kiwi", "fruit_lemon",            //
      "fruit_grapes", "fruit_cherry", "fruit_pear", "fruit_strawberry", "fruit_mango"},
     {0.82f, 0.93f, 0.95f, 1}},
    {101,
     {"fruit_kiwi", "fruit_strawberry", "fruit_pear", "fruit_pineapple", "fruit_orange",  //
      "fruit_melon", "fruit_banana", "fruit_peach", "fruit_mango", "fruit_watermelon",    //
      "fruit_lemon", "fruit_blueberries", "fruit_apple", "fruit_cherry", "fruit_grapes"},
     {0.95f, 0.88f, 1, 1}},
};

// The tree on the left holds the fruits in a five-by-three crown; the basket stands on the right.
constexpr float kCrownX0 = -7.6f, kCrownPitchX = 1.4f;
constexpr float kCrownY[3] = {2.5f, 1.0f, -0.5f};
constexpr Vec3 kBasketAt{4.2f, -3.2f, 0};
// Holes stand at x 1.8, 3.0, 4.2, 5.4 and 6.6, so the middle one shares the basket's x of 4.2.
// Moving the basket means moving these too.
constexpr float kHoleX0 = 1.8f, kHolePitch = 1.2f;
constexpr float kHoleY = -3.0f;
constexpr float kBubbleY = -0.95f;  // hidden 5 lower, below the view
constexpr float kBasketAway = 11;
constexpr Vec2 kFruitSize{1.15f, 1.15f};

/// Where fruit i (0-based) hangs: the crown shuffled so a basket's five are spread over the tree.
Vec3 CrownSpot(int i, int scene) {
  // In scene 98 (scene = 0) the first basket's fruits get cells 0, 7, 14, 6 and 13, five different
  // columns over three rows. Fruit 1, in cell 7, hangs in column 2, row 1: x = -7.6 + 2 * 1.4 =
  // -4.8, y = 1.0. The scene term only rotates the cells, so no two fruits share one. The grid of
  // 5 by 3 must match kFruits, or cell / 5 runs past kCrownY.
  const int cell = (i * 7 + scene * 3) % kFruits;  // 7 is coprime with 15: a full permutation
  return {kCrownX0 + kCrownPitchX * static_cast<float>(cell % 5), kCrownY[cell / 5], 0};
}

void AddTree() {
  AddSprite(MakeRoot("Trunk", {-4.8f, -2.6f, 0}), "shape:rounded_rect", {1.3f, 4.4f}, -4, {0.55f, 0.36f, 0.2f, 1});
  constexpr Vec3 kCrown[] = {{-6.6f, 1.6f, 0}, {-3.0f, 1.6f, 0}, {-4.8f, 2.4f, 0},
                             {-4.8f, 0.2f, 0}, {-7.4f, 0.0f, 0}, {-2.2f, 0.0f, 0}};
  for (Vec3 c : kCrown) AddSprite(MakeRoot("Leaves", c), "shape:circle", {4.2f, 3.6f}, -3, {0.35f, 0.68f, 0.3f, 1});
}

SceneObject& AddBasket() {
  SceneObject& basket = MakeRoot("Basket", kBasketAt);
  AddSprite(basket, "shape:rounded_rect", {6.8f, 2.0f}, 0, {0.82f, 0.58f, 0.3f, 1});
  AddSprite(MakeChild(basket, "Rim", {0, 1.0f, 0}), "shape:rounded_rect", {7.0f, 0.35f}, 0, {0.66f, 0.44f, 0.22f, 1});
  // Woven bands, so it reads as a basket rather than a box.
  for (float y : {-0.55f, 0.55f})
    AddSprite(MakeChild(basket, "Weave", {0, y, 0}), "shape:rounded_rect", {6.5f, 0.16f}, 0, {0.66f, 0.44f, 0.22f, 1});
  basket.Add<AnimationController>()->motions["ShowingBasket"] = {Motion::Kind::Squash, 0.4f, 0.1f};
  // To names a fixed place and By adds to the present one: leaving takes the basket from x 4.2 to
  // 15.2, and showing it ends at 4.2 wherever it was. That lets one object serve round after
  // round.
  basket.Add<StageClips>()
      ->On("ShowingBasket", StageClips::Move::To(kBasketAt, 0.8f, Ease::Smooth))
      .On("GoneBasket", StageClips::Move::By({kBasketAway, 0, 0}, 0.8f, Ease::Accelerate));
  return basket;
}

void BuildOrchard(const Orchard& o) {
  AddMainCamera(o.sky);
  AddBackdrop("Sky", "shape:sky", o.sky);
  AddBackdrop("Grass", "shape:rounded_rect", {0.55f, 0.8f, 0.42f, 1}, {0, -3.6f, 0}, {19, 3.6f}, Layer::Ground);
  AddTree();

  SceneObject& handlerObject = MakeRoot("WinFruit");
  auto* win = handlerObject.Add<WinFruit>();
  win->Basket = &AddBasket();

  // One burst is shared by the fruits and stands at the root, so its place is not tied to any of
  // them.
  SceneObject& poof = MakeRoot("PoofExplosionStars");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->sortingOrder = 20;

  // Counts the scenes from 0 to 3, which gives CrownSpot a different rotation for each.
  const int scene = o.buildIndex - kFirst;
  for (int b = 0; b < WinFruit::kBaskets; ++b) {
    // The bubble and holes wait 5 below their shown place until their basket comes.
    SceneObject& bubble = MakeRoot("FruitInBubble" + std::to_string(b + 1),
                                   {kHoleX0 + 2 * kHolePitch, kBubbleY - WinFruit::kHoleRise, 0});
    AddSprite(bubble, "shape:rounded_rect", {6.6f, 1.3f}, 0, {1, 1, 1, 0.92f});
    win->FruitInBubble[static_cast<size_t>(b)] = &bubble;

    const Thing* first = FindThing(Fruits(), o.fruits[static_cast<size_t>(b * WinFruit::kPerBasket)]);
    SceneObject& marker = MakeRoot("BFruit" + std::to_string(b + 1), {7.7f, 4.3f, 0});
    // The three markers and the thumb share one corner, so they start disabled and would cover
    // each other if shown together. An unknown first fruit falls back to the basket picture.
    AddImage(marker, first ? first->emoji : "🧺", {0.9f, 0.9f}, Layer::CloseButton - 1)->enabled = false;
    win->BFruit[static_cast<size_t>(b)] = &marker;

    for (int j = 0; j < WinFruit::kPerBasket; ++j) {
      // Basket b = 1, place j = 3 gives i = 8, whose hole is named "Hole9".
      const int i = b * WinFruit::kPerBasket + j;
      const Thing* t = FindThing(Fruits(), o.fruits[static_cast<size_t>(i)]);
      // Checked before anything is made for this index, so an unknown key leaves no hole without a
      // fruit; the handler's Hole and Fruit entries at i stay unset.
      if (!t) {
        Log::Error(std::string("BuildFruitBasket: unknown fruit '") + o.fruits[static_cast<size_t>(i)] + "'.");
        continue;
      }
      const float x = kHoleX0 + kHolePitch * static_cast<float>(j);
      SceneObject& hole = MakeRoot("Hole" + std::to_string(i + 1), {x, kHoleY - WinFruit::kHoleRise, 1});
      AddSprite(hole, "shape:circle", {1.0f, 0.8f}, 1, {0.4f, 0.24f, 0.12f, 1});
      win->Hole[static_cast<size_t>(i)] = &hole;
      // The bubble's picture right above its hole; it rises and sinks with its bubble.
      SceneObject& picture =
          MakeChild(bubble, std::string(t->name) + " Picture", {x - bubble.transform.localPosition.x, 0, 0});
      AddSprite(picture, t->emoji, {0.95f, 0.95f}, 1);

      SceneObject& fruit = MakeRoot(t->name, CrownSpot(i, scene));
      AddSprite(fruit, t->emoji, kFruitSize, 2);
      // The fruit starts at zero scale with its collider off. FruitGrow restores the scale only;
      // the collider has to be enabled separately before the fruit can be picked.
      fruit.transform.localScale = {0, 0, 1};
      auto* col = fruit.Add<BoxCollider>();
      col->size = {1.25f, 1.25f};
      col->enabled = false;
      auto* anim = fruit.Add<AnimationController>();
      anim->motions["FruitJump"] = {Motion::Kind::Hop, 0.5f, 0.6f};
      anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
      fruit.Add<Trail>()->color = {1, 1, 1, 0.5f};
      // GoneFruit uses the same distance, time and easing as GoneBasket, so fruits started
      // together with the basket keep their places in it on the way out.
      fruit.Add<StageClips>()
          ->On("FruitGrow", StageClips::Move::Scale({1, 1, 1}, 0.7f, Ease::Bounce))
          .On("GoneFruit", StageClips::Move::By({kBasketAway, 0, 0}, 0.8f, Ease::Accelerate));
      auto* piece = fruit.Add<FruitSystem>();
      piece->correctForm = &hole;
      piece->FruitBubble = &picture;
      piece->PoofExplosionStars = &poof;
      win->Fruit[static_cast<size_t>(i)] = &fruit;
      // The hint is over once the piece is finished or gone. It is ready only when the collider is
      // on and the hole has risen: the hole must be above -3.01, the 0.01 allowing for rounding at
      // the end of its move to -3.0. The Refs are tested first because the scene's objects may be
      // gone when these run.
      PlayHint& hint = AddDragHint(
          fruit, hole, FruitSystem::kTolerance, [p = Ref<FruitSystem>(piece)] { return !p || p->finish; },
          [c = Ref<BoxCollider>(col), h = Ref<SceneObject>(&hole)] {
            return c && c->enabled && h && h->transform.localPosition.y > kHoleY - 0.01f;
          });
      hint.alsoAccepts.emplace_back(&picture);
    }
  }
  SceneObject& thumb = MakeRoot("ThumbUp", {7.7f, 4.3f, 0});
  AddImage(thumb, "👍", {1.0f, 1.0f}, Layer::CloseButton - 1)->enabled = false;
  win->ThumbUp = &thumb;
  // The egg comes where the basket stood, clear of the tree.
  AddStagedParts(handlerObject, *win, {WinFruit::kBaskets, kFirst, kLast, true, {4.2f, 0.2f, 0}});
}

}  // namespace

void BuildFruitBasket(int buildIndex) {
  // Build indices are unique in the table, so the first match builds the scene and returns;
  // without one, only the error below is logged.
  for (const Orchard& o : kOrchards)
    if (o.buildIndex == buildIndex) return BuildOrchard(o);
  Log::Error("BuildFruitBasket: no fruit-basket scene at build index " + std::to_string(buildIndex) + ".");
}

}  // namespace Kinnoli::Scenes
