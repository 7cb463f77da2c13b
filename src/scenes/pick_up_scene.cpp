// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 127..129: three little pick-up trucks, one above the other on three roads, and nine parcels
// floating in bubbles beside them. Each parcel goes onto its own truck, which then drives off to the
// right; fresh trucks come for the next three.
#include <array>

#include "minigames/handlers/win_pick_up.h"
#include "minigames/pieces/pick_up_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"

namespace Kinnoli::Scenes {
namespace {

struct PickUpLevel {
  int buildIndex;
  /// Pictures, three per round for trucks 1, 2, 3; each in its truck's colour, so that none of them
  /// suggests another truck.
  std::array<const char*, 9> parcels;
  std::array<int, 9> spots;            ///< resting row of each parcel (0..2), per round a shuffle
  std::array<Color, 3> trucks;
  Color sky;
};

const PickUpLevel kLevels[] = {
    {127, {"🍎", "🫐", "🍌", "🍓", "🧢", "🐤", "🎈", "🐳", "🍋"}, {1, 2, 0, 2, 0, 1, 0, 2, 1},
     {{{0.95f, 0.35f, 0.3f, 1}, {0.25f, 0.55f, 0.95f, 1}, {1, 0.75f, 0.2f, 1}}}, {0.65f, 0.86f, 1, 1}},
    {128, {"🥦", "🌸", "🍇", "🍏", "🐷", "🍆", "🐸", "🦩", "🔮"}, {2, 0, 1, 1, 2, 0, 2, 1, 0},
     {{{0.35f, 0.75f, 0.4f, 1}, {0.95f, 0.5f, 0.75f, 1}, {0.6f, 0.45f, 0.9f, 1}}}, {0.75f, 0.9f, 1, 1}},
    {129, {"🐬", "🍊", "🌷", "🦋", "🥕", "🌺", "🧊", "🏀", "🍭"}, {2, 1, 0, 0, 2, 1, 1, 0, 2},
     {{{0.2f, 0.7f, 0.75f, 1}, {0.98f, 0.55f, 0.25f, 1}, {0.85f, 0.3f, 0.55f, 1}}}, {0.8f, 0.92f, 0.98f, 1}},
};

// Trucks stand at one x on three roads, so a loaded one leaves the screen by the time it stops.
constexpr float kTruckX = -3.6f;
constexpr float kRoadY[3] = {2.0f, -0.8f, -3.6f};
constexpr float kRestX = 5.6f;  ///< where the waiting parcels float, in the rows of the roads
constexpr float kRestRowY[3] = {2.5f, -0.2f, -2.9f};
constexpr Vec3 kBedPlace{-0.6f, 0.55f, 1};
constexpr Vec2 kParcelSize{1.3f, 1.3f};

struct Part {
  const char* name;
  const char* picture;
  Vec3 at;
  Vec2 size;
  int tint;  ///< 0 truck colour, 1 dark, 2 glass, 3 light, 4 white, 5 shadow
};

// The eleven parts of a truck in their layering order (the handler layers them by position), then the
// eight parts of its trim.
constexpr Part kParts[11] = {
    {"Shadow", "shape:rounded_rect", {0, -1.1f, 0}, {4.6f, 0.35f}, 5},
    {"Bed", "shape:rounded_rect", {-0.6f, -0.05f, 0}, {2.9f, 1.3f}, 0},
    {"Cab", "shape:rounded_rect", {1.35f, 0.25f, 0}, {1.5f, 1.9f}, 0},
    {"Window", "shape:rounded_rect", {1.45f, 0.55f, 0}, {1.0f, 0.75f}, 2},
    {"Side", "shape:rounded_rect", {-0.6f, -0.35f, 0}, {3.0f, 0.8f}, 0},
    {"Bumper", "shape:rounded_rect", {2.05f, -0.55f, 0}, {0.35f, 0.35f}, 4},
    {"Back Wheel", "shape:circle", {-1.2f, -0.8f, 0}, {0.95f, 0.95f}, 1},
    {"Front Wheel", "shape:circle", {1.3f, -0.8f, 0}, {0.95f, 0.95f}, 1},
    {"Back Hub", "shape:circle", {-1.2f, -0.8f, 0}, {0.38f, 0.38f}, 4},
    {"Front Hub", "shape:circle", {1.3f, -0.8f, 0}, {0.38f, 0.38f}, 4},
    {"Trim", nullptr, {0, 0, 0}, {0, 0}, 0},
};
constexpr Part kTrim[8] = {
    {"Headlight", "shape:circle", {2.0f, -0.2f, 0}, {0.3f, 0.3f}, 3},
    {"Door Line", "shape:rounded_rect", {1.0f, -0.05f, 0}, {0.06f, 0.8f}, 1},
    {"Handle", "shape:rounded_rect", {1.2f, -0.1f, 0}, {0.25f, 0.08f}, 1},
    {"Stripe", "shape:rounded_rect", {-0.6f, -0.45f, 0}, {2.8f, 0.12f}, 4},
    {"Mirror", "shape:rounded_rect", {2.15f, 0.55f, 0}, {0.15f, 0.3f}, 1},
    {"Grille", "shape:rounded_rect", {2.1f, -0.3f, 0}, {0.12f, 0.35f}, 1},
    {"Roof Light", "shape:rounded_rect", {1.35f, 1.25f, 0}, {0.5f, 0.15f}, 3},
    {"Exhaust", "shape:circle", {-2.2f, -0.75f, 0}, {0.3f, 0.2f}, 1},
};

Color PartColour(int tint, Color truck) {
  switch (tint) {
    case 1: return {0.2f, 0.2f, 0.25f, 0.9f};
    case 2: return {0.7f, 0.88f, 1, 1};
    case 3: return {1, 0.93f, 0.5f, 1};
    case 4: return {0.95f, 0.95f, 0.97f, 1};
    case 5: return {0.1f, 0.1f, 0.15f, 0.25f};
    default: return truck;
  }
}

void AddPart(SceneObject& parent, const Part& part, Color truck) {
  SceneObject& o = MakeChild(parent, part.name, part.at);
  if (part.picture) AddSprite(o, part.picture, part.size, 0, PartColour(part.tint, truck));
}

// The lane holds the truck's parent at local x 4.89, where the handler puts renewed trucks back.
SceneObject& AddTruck(int n, Color colour) {
  SceneObject& lane = MakeRoot("Lane" + std::to_string(n + 1), {kTruckX - WinPickUp::kRenewX, kRoadY[n], 0});
  SceneObject& drive = MakeChild(lane, "PickUp" + std::to_string(n + 1) + " Drive", {WinPickUp::kRenewX, 0, 0});
  drive.Add<AnimationController>()->motions["Drive"] = {Motion::Kind::Shake, 1.5f, 0.05f};
  SceneObject& truck = MakeChild(drive, "PickUp" + std::to_string(n + 1));
  for (const Part& p : kParts) AddPart(truck, p, colour);
  SceneObject* trim = truck.FindChild("Trim");
  for (const Part& p : kTrim) AddPart(*trim, p, colour);
  return truck;
}

}  // namespace

void BuildPickUp(int buildIndex) {
  const PickUpLevel* level = LevelAt(kLevels, buildIndex, "BuildPickUp", "pick-up");
  if (!level) return;
  AddMainCamera(level->sky);
  AddBackdrop("Sky", "shape:sky", level->sky);
  for (int r = 0; r < 3; ++r)
    AddBackdrop("Road" + std::to_string(r + 1), "shape:rounded_rect", {0.62f, 0.62f, 0.68f, 1},
                {0, kRoadY[r] - 1.0f, 0}, {22, 0.7f}, Layer::Ground);
  SceneObject& poof = AddPoof();

  SceneObject& handler = MakeRoot("WinPickUp");
  auto* win = handler.Add<WinPickUp>();
  AddStagedParts(handler, *win, {.stars = 3, .nextFirst = 127, .nextLast = 129});
  MakeRoot("Suction").Add<AudioSource>()->clip = AudioClips::Get(Clip::Suction);

  SceneObject* trucks[3];
  for (int t = 0; t < 3; ++t) {
    trucks[t] = &AddTruck(t, level->trucks[static_cast<size_t>(t)]);
    win->PickUp[static_cast<size_t>(t)] = trucks[t];
  }

  // The hand shows the way for the first parcel; it lives with that parcel's truck.
  SceneObject& hand = MakeChild(*trucks[0], "Hand", {0, -8, 0});
  hand.transform.localScale = {0, 0, 0};
  AddSprite(hand, "👆", {1.4f, 1.4f}, Layer::Egg - 2);

  // One place in each bed, for the truck's parcel of every round; the parcels' bubbles wear its colour.
  SceneObject* places[3];
  for (int t = 0; t < 3; ++t) {
    places[t] = &MakeChild(*trucks[t], "Place" + std::to_string(t + 1), kBedPlace);
    AddSprite(*places[t], "shape:hole", {1.5f, 1.2f}, 10 * t + 4, level->trucks[static_cast<size_t>(t)]);
  }

  for (int i = 0; i < 9; ++i) {
    const int t = i % 3;
    SceneObject& truck = *trucks[t];
    SceneObject& place = *places[t];
    const int band = 10 * t;

    const float restY = kRestRowY[level->spots[static_cast<size_t>(i)]] - kRoadY[t];
    SceneObject& parcel = MakeChild(truck, "Paket" + std::to_string(i + 1), {kRestX - kTruckX, restY, 0});
    parcel.transform.localScale = {0, 0, 0};
    AddSprite(MakeChild(parcel, "Picture"), level->parcels[static_cast<size_t>(i)], kParcelSize, 8);
    SceneObject& bubble = MakeChild(parcel, "Bubble");
    AddSprite(bubble, "shape:bubble", {2.1f, 2.1f}, 7, level->trucks[static_cast<size_t>(t)]);
    auto* collider = parcel.Add<BoxCollider>();
    collider->size = {1.7f, 1.7f};
    collider->enabled = false;
    AddPieceMotions(parcel, "HarvestJump");
    parcel.Add<Trail>()->sortingOrder = 7;
    auto* piece = parcel.Add<PickUpSystem>();
    piece->Bubble = &bubble;
    piece->correctForm = &place;
    piece->PoofExplosionStars = &poof;
    piece->PickUp = truck.parent();
    // In the bed: above its floor, behind its side.
    piece->AddOrderOfPaket = band + 3;
    if (i == 0) piece->Hand = &hand;
    AddDragHint(parcel, place, PickUpSystem::kTolerance, [p = Ref<PickUpSystem>(piece)] { return !p || p->finish; });
    parcel.SetActive(false);
    win->Paket[static_cast<size_t>(i)] = &parcel;
  }
}

}  // namespace Kinnoli::Scenes
