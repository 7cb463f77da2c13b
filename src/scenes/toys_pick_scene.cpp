// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 102..106: six children come into the playroom one at a time; each asks, in a speech bubble,
// for the toy whose black silhouette it shows, and the child playing brings it.
#include <array>

#include "minigames/handlers/win_toy.h"
#include "minigames/pieces/toy_system.h"
#include "minigames/stage_clips.h"
#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

// Turns one row of a scene table into a playable playroom. BuildToysPick finds the row by build
// index, and BuildPlayroom makes the backdrop, the handler and its speech bubble, then for each
// turn a child, a place on the floor and a toy. These three belong together only through their
// shared index in the handler's Kid, Hole, HoleImage and Toy arrays, so the arrays must be filled
// in step. Children, places and bubble start out of view, and their moves are registered as named
// clips here rather than started.
constexpr int kFirst = 102, kLast = 106;

// Entry k of kids and entry k of toys form one turn. The same k also picks the toy's spot on the
// rug, so reordering toys changes both who asks for what and where it lies.
struct Playroom {
  int buildIndex;
  std::array<const char*, WinToy::kKids> kids;  ///< children in order of appearance
  std::array<const char*, WinToy::kKids> toys;  ///< the toy each one wants (phrase keys)
  Color wall, rug;
};

// Rows are searched by buildIndex, so their order is free. Each toy key must be known to
// FindThing(Toys(), ...), or that turn is dropped with an error in the log.
constexpr Playroom kPlayrooms[] = {
    {102,
     {"👧", "👦", "🧒", "👶", "🧑", "👱"},
     {"toy_teddy_bear", "toy_ball", "toy_kite", "toy_drum", "toy_robot", "toy_balloon"},
     {1, 0.93f, 0.82f, 1},
     {0.55f, 0.7f, 0.95f, 1}},
    {103,
     {"👦", "👶", "👧", "👱", "🧒", "🧑"},
     {"toy_yo_yo", "toy_trumpet", "toy_basketball", "toy_nesting_doll", "toy_puzzle", "toy_guitar"},
     {0.9f, 0.95f, 1, 1},
     {0.95f, 0.6f, 0.6f, 1}},
    {104,
     {"🧒", "👧", "🧑", "👦", "👱", "👶"},
     {"toy_dice", "toy_rocking_horse", "toy_teddy_bear", "toy_trumpet", "toy_kite", "toy_basketball"},
     {0.95f, 1, 0.88f, 1},
     {0.7f, 0.55f, 0.9f, 1}},
    {105,
     {"👶", "👱", "👦", "🧑", "👧", "🧒"},
     {"toy_robot", "toy_guitar", "toy_ball", "toy_dice", "toy_yo_yo", "toy_nesting_doll"},
     {1, 0.9f, 0.92f, 1},
     {0.5f, 0.8f, 0.65f, 1}},
    {106,
     {"🧑", "🧒", "👶", "👧", "👦", "👱"},
     {"toy_balloon", "toy_puzzle", "toy_rocking_horse", "toy_drum", "toy_teddy_bear", "toy_ball"},
     {0.92f, 0.9f, 1, 1},
     {0.98f, 0.78f, 0.45f, 1}},
};

// Toys wait on the rug at the left, two rows of three; a child walks in to the right and its toy's
// place opens on the floor in front of it.
constexpr float kToyX[3] = {-7.2f, -5.4f, -3.6f};
// Index k takes column k % 3 and row k / 3: k = 4 gives column 1, row 1, which is (-5.4, -3.2).
constexpr float kToyY[2] = {-0.9f, -3.2f};
constexpr Vec3 kKidSpot{5.2f, -1.0f, 0};
constexpr Vec3 kKidOff{13, -1.0f, 0};
constexpr Vec3 kPlaceAt{2.2f, -2.6f, 1};  // shown; waits 7 lower
constexpr Vec3 kBubbleAt{2.6f, 2.0f, 0};
// A distance, not a position, shared by child and toy: the child goes from x 5.2 to 16.2, and a
// toy lying at the place from 2.2 to 13.2. Both clips last 1.2 with the same easing, so they can
// leave side by side.
constexpr float kLeave = 11;
constexpr Vec2 kToySize{1.4f, 1.4f};

// The lambda holds its own copy of the picture string and so doesn't depend on `toy` later.
// Sorting order 31 puts the picture just over the bubble's cloud at 30.
Template SilhouetteTemplate(const Thing& toy) {
  std::string picture = toy.emoji;
  return {"image", [picture](SceneObject& o) { AddSprite(o, picture, {1.6f, 1.6f}, 31); }};
}

SceneObject& AddBubble() {
  SceneObject& bubble = MakeRoot("BubbleSpeech", kBubbleAt);
  // Zero width and height hide the bubble until "BubblePopIn" scales it up; z stays 1 throughout.
  bubble.transform.localScale = {0, 0, 1};
  AddSprite(MakeChild(bubble, "Cloud"), "shape:rounded_rect", {3.2f, 2.4f}, 30, {1, 1, 1, 0.96f});
  SceneObject& tail = MakeChild(bubble, "Tail", {1.1f, -1.4f, 0});
  tail.transform.localRotation = 180;  // points down at the child
  AddSprite(tail, "shape:triangle", {0.8f, 0.8f}, 30, {1, 1, 1, 0.96f});
  bubble.Add<AnimationController>();
  bubble.Add<StageClips>()
      ->On("BubblePopIn", StageClips::Move::Scale({1, 1, 1}, 0.5f, Ease::Bounce, Vec3{0, 0, 1}))
      .On("BubblePopOut", StageClips::Move::Scale({0, 0, 1}, 0.25f, Ease::Accelerate));
  return bubble;
}

// The handler has to exist before the loop, which writes every turn's objects into it.
void BuildPlayroom(const Playroom& p) {
  AddMainCamera(p.wall);
  AddBackdrop("Wall", "shape:sky", p.wall);
  AddBackdrop("Floor", "shape:rounded_rect", {0.85f, 0.7f, 0.52f, 1}, {0, -3.4f, 0}, {19, 3.6f}, Layer::Ground - 1);
  AddBackdrop("Rug", "shape:rounded_rect", p.rug, {-5.4f, -2.1f, 0}, {6.4f, 4.4f}, Layer::Ground);

  SceneObject& handlerObject = MakeRoot("WinToy");
  auto* win = handlerObject.Add<WinToy>();
  win->BubbleSpeech = &AddBubble();

  // One burst serves all the toys. Order 20 draws it over toys (5) and children (4) but under the
  // bubble (30).
  SceneObject& poof = MakeRoot("PoofExplosionStars");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->sortingOrder = 20;

  for (int k = 0; k < WinToy::kKids; ++k) {
    const size_t i = static_cast<size_t>(k);
    const Thing* toy = FindThing(Toys(), p.toys[i]);
    if (!toy) {
      Log::Error(std::string("BuildToysPick: unknown toy '") + p.toys[i] + "'.");
      // Skipping leaves this index unset in all four handler arrays, while later turns keep their
      // own index.
      continue;
    }
    SceneObject& kid = MakeRoot("Kid" + std::to_string(k + 1), kKidOff);
    AddSprite(kid, p.kids[i], {3.4f, 3.4f}, 4);
    auto* kidAnim = kid.Add<AnimationController>();
    kidAnim->motions["KidsJump"] = {Motion::Kind::Hop, 0.6f, 0.8f};
    // Moving in goes to a fixed spot, whereas moving out is relative to wherever the child then
    // stands.
    kid.Add<StageClips>()
        ->On("KidsMoveIn", StageClips::Move::To(kKidSpot, 1.4f, Ease::Smooth))
        .On("KidsMoveOut", StageClips::Move::By({kLeave, 0, 0}, 1.2f, Ease::Accelerate));
    win->Kid[i] = &kid;

    // Starts kHoleRise below kPlaceAt with the same x and z, so only a vertical move is needed to
    // show it.
    SceneObject& place = MakeRoot(std::string(toy->name) + " Place", kPlaceAt - Vec3{0, WinToy::kHoleRise, 0});
    AddSprite(place, "shape:circle", {1.9f, 1.9f}, 2, {1, 1, 1, 0.55f});
    win->Hole[i] = &place;
    win->HoleImage[i] = SilhouetteTemplate(*toy);

    SceneObject& piece = MakeRoot(toy->name, {kToyX[k % 3], kToyY[k / 3], 0});
    AddSprite(piece, toy->emoji, kToySize, 5);
    // Slightly larger than the 1.4 picture, so a touch just past its edge still catches the toy.
    piece.Add<BoxCollider>()->size = {1.5f, 1.5f};
    auto* anim = piece.Add<AnimationController>();
    anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
    AddPieceTrail(piece, 4, {1, 1, 1, 0.5f});
    piece.Add<StageClips>()->On("ToysMoveOut", StageClips::Move::By({kLeave, 0, 0}, 1.2f, Ease::Accelerate));
    auto* toyPiece = piece.Add<ToySystem>();
    toyPiece->correctForm = &place;
    toyPiece->PoofExplosionStars = &poof;
    win->Toy[i] = &piece;
    // The hint is offered only once the place has risen to kPlaceAt; before that a drop would have
    // no visible target. Both checks hold a Ref and test it first: a toy that is gone counts as
    // done, and a place that is gone is never ready.
    AddDragHint(
        piece, place, ToySystem::kTolerance, [t = Ref<ToySystem>(toyPiece)] { return !t || t->finish; },
        [h = Ref<SceneObject>(&place)] { return h && AtPlace(h->transform.localPosition, kPlaceAt); });
  }
  // One star per child; the egg leads on to a scene from this same group, 102 to 106.
  AddStagedParts(handlerObject, *win, {WinToy::kKids, kFirst, kLast});
}

}  // namespace

// An index without a row builds nothing, not even a camera, and only logs an error.
void BuildToysPick(int buildIndex) {
  for (const Playroom& p : kPlayrooms)
    if (p.buildIndex == buildIndex) return BuildPlayroom(p);
  Log::Error("BuildToysPick: no toys scene at build index " + std::to_string(buildIndex) + ".");
}

}  // namespace Kinnoli::Scenes
