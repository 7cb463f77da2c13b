// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 111..114: nine toys in three colours; each goes into its own place in the box of its colour.
// Every box holds a ball, a block and a heart, so its places differ by shape as well as by colour.
#include <array>

#include "minigames/handlers/win_colored_toys.h"
#include "minigames/pieces/colored_toy_system.h"
#include "minigames/stage_clips.h"
#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

struct ToyColour {
  const char* name;
  std::array<const char*, 3> toys;  ///< ball, block, heart
  Color box;
};

// Colours far apart in lightness as well as hue, so they stay apart for a colour-blind child too.
constexpr ToyColour kRed{"Red", {"🔴", "🟥", "❤️"}, {0.9f, 0.25f, 0.22f, 1}};
constexpr ToyColour kBlue{"Blue", {"🔵", "🟦", "💙"}, {0.2f, 0.45f, 0.95f, 1}};
constexpr ToyColour kYellow{"Yellow", {"🟡", "🟨", "💛"}, {1, 0.82f, 0.15f, 1}};
constexpr ToyColour kOrange{"Orange", {"🟠", "🟧", "🧡"}, {1, 0.58f, 0.15f, 1}};
constexpr ToyColour kPurple{"Purple", {"🟣", "🟪", "💜"}, {0.6f, 0.35f, 0.85f, 1}};
constexpr ToyColour kBrown{"Brown", {"🟤", "🟫", "🤎"}, {0.6f, 0.4f, 0.25f, 1}};
constexpr ToyColour kBlack{"Black", {"⚫", "⬛", "🖤"}, {0.25f, 0.25f, 0.3f, 1}};

struct ToyLevel {
  int buildIndex;
  std::array<const ToyColour*, 3> boxes;
  std::array<int, 9> spots;  ///< resting spot of toy i (box-major: box 0's ball, block, heart, box 1's ...)
  Color backdrop;
};

const ToyLevel kLevels[] = {
    {111, {&kRed, &kBlue, &kYellow}, {4, 0, 7, 2, 8, 5, 1, 6, 3}, {1, 0.96f, 0.86f, 1}},
    {112, {&kBlue, &kOrange, &kPurple}, {6, 3, 1, 8, 0, 4, 7, 2, 5}, {0.9f, 0.96f, 1, 1}},
    {113, {&kYellow, &kPurple, &kBrown}, {2, 7, 4, 0, 5, 8, 3, 1, 6}, {0.93f, 1, 0.9f, 1}},
    {114, {&kBlack, &kYellow, &kRed}, {8, 1, 5, 3, 6, 0, 2, 7, 4}, {1, 0.92f, 0.95f, 1}},
};

constexpr Vec2 kToySize{1.3f, 1.3f};
constexpr Color kSilhouette{0.15f, 0.15f, 0.2f, 0.55f};
constexpr float kBoxX[3] = {-5.8f, 0, 5.8f};
constexpr float kBoxY = -2.9f;
constexpr float kPlaceDx[3] = {-1.5f, 0, 1.5f};
constexpr float kPlaceY = -2.6f;
// Where the toys wait: two rows above the boxes.
constexpr Vec2 kSpots[9] = {{-6.6f, 2.3f}, {-3.3f, 2.3f}, {0, 2.3f},    {3.3f, 2.3f}, {6.6f, 2.3f},
                            {-4.95f, 0.5f}, {-1.65f, 0.5f}, {1.65f, 0.5f}, {4.95f, 0.5f}};
constexpr const char* kShapeNames[3] = {"Ball", "Block", "Heart"};
// A box waits this far below its place until its "BoxIn" brings it up, with its places.
constexpr float kBoxDrop = 8;

void AddToy(const std::string& name, const char* picture, Vec2 spot, SceneObject& place, SceneObject& poof) {
  SceneObject& toy = MakeRoot(name, {spot.x, spot.y, 0});
  AddSprite(toy, picture, kToySize, 32);
  toy.Add<BoxCollider>()->size = {1.5f, 1.5f};
  AddPieceMotions(toy, "ColoredToys_Jump");
  auto* trail = toy.Add<Trail>();
  trail->sortingOrder = 31;
  auto* piece = toy.Add<ColoredToySystem>();
  piece->correctForm = &place;
  piece->PoofExplosionStars = &poof;
  AddDragHint(toy, place, ColoredToySystem::kTolerance, [p = Ref<ColoredToySystem>(piece)] { return !p || p->finish; });
}

}  // namespace

void BuildColoredToys(int buildIndex) {
  const ToyLevel* level = LevelAt(kLevels, buildIndex, "BuildColoredToys", "coloured-toys");
  if (!level) return;
  AddMainCamera(level->backdrop);
  AddBackdrop("Room", "shape:sky", level->backdrop);
  AddBackdrop("Floor", "shape:rounded_rect", {0.86f, 0.72f, 0.55f, 1}, {0, -4.2f, 0}, {22, 3.2f}, Layer::Ground);
  SceneObject& poof = AddPoof();

  SceneObject& handler = MakeRoot("WinColoredToys", {0, 0.5f, 0});
  auto* win = handler.Add<WinColoredToys>();
  AddStagedParts(handler, *win, {.stars = 9, .nextFirst = 111, .nextLast = 114});

  Ref<SceneObject>* boxFields[3] = {&win->Box1, &win->Box2, &win->Box3};
  for (int b = 0; b < 3; ++b) {
    const ToyColour& colour = *level->boxes[static_cast<size_t>(b)];
    SceneObject& box = MakeRoot(std::string(colour.name) + " Box", {kBoxX[b], kBoxY - kBoxDrop, 0});
    AddSprite(box, "shape:toy_box", {5.0f, 2.8f}, 24, colour.box);
    box.Add<AnimationController>();
    auto* clips = box.Add<StageClips>();
    const auto rise = StageClips::Move::By({0, kBoxDrop, 0}, 0.6f, Ease::Bounce);
    clips->On("BoxIn", rise);
    *boxFields[b] = &box;
    for (int t = 0; t < 3; ++t) {
      const std::string toyName = std::string(colour.name) + " " + kShapeNames[t];
      SceneObject& place = MakeRoot(toyName + " Place", {kBoxX[b] + kPlaceDx[t], kPlaceY - kBoxDrop, 1});
      AddSprite(place, colour.toys[static_cast<size_t>(t)], kToySize, 26, kSilhouette);
      clips->On("BoxIn", rise.On(place));
      const Vec2 spot = kSpots[level->spots[static_cast<size_t>(b * 3 + t)]];
      AddToy(toyName, colour.toys[static_cast<size_t>(t)], spot, place, poof);
    }
  }
}

}  // namespace Kinnoli::Scenes
