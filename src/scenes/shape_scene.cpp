// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 81..91: a sailing boat with an animal on board glides in; three coloured shapes float in the
// water and each belongs in its outline on the hull. Also the shapes game's handler template.
#include <array>

#include "minigames/handlers/win_boat_shape.h"
#include "minigames/pieces/shape_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

// Each scene is one row of a level table, and BuildShape turns that row into a boat group with its
// rider, three hull outlines and three loose shapes. Outlines, pieces and animal are children of
// the same group, so they travel with the boat and share its local coordinates. The outlines are
// built before the pieces, because each piece takes a reference to its own outline and to the
// animal as it is made.
struct ShapePiece {
  const char* shape;  ///< a shape the painter draws ("star")
  Color color;
};

// The row is filled by position, so the four trailing colours must stay in the order hull, sail,
// sky, water; swapping two still compiles and only shows on screen.
struct ShapeLevel {
  int buildIndex;
  const char* animal;  ///< key of the animal on board
  std::array<ShapePiece, 3> pieces;  ///< outline order on the hull, left to right
  int shift;                         ///< 1 or 2: the water spot of piece i is (i + shift) % 3
  Color hull, sail, sky, water;
};

constexpr Color kRed{0.95f, 0.3f, 0.3f, 1}, kOrange{1, 0.6f, 0.15f, 1}, kYellow{1, 0.85f, 0.15f, 1},
    kGreen{0.35f, 0.78f, 0.3f, 1}, kBlue{0.25f, 0.55f, 0.95f, 1}, kPurple{0.62f, 0.38f, 0.9f, 1},
    kPink{1, 0.45f, 0.7f, 1}, kTeal{0.15f, 0.75f, 0.72f, 1};
constexpr Color kWhiteSail{0.98f, 0.98f, 0.95f, 1};

// A shape's name is used twice: as "shape:" plus the name for the picture of both piece and
// outline, and capitalised for their object names. Names within a row differ, which keeps the
// object names in the group distinct.
constexpr ShapeLevel kLevels[] = {
    {81, "cat", {{{"circle", kRed}, {"square", kBlue}, {"triangle", kYellow}}}, 1,
     {0.35f, 0.55f, 0.9f, 1}, kWhiteSail, {0.66f, 0.86f, 1, 1}, {0.25f, 0.6f, 0.9f, 1}},
    {82, "dog", {{{"star", kYellow}, {"heart", kPink}, {"diamond", kTeal}}}, 2,
     {0.93f, 0.35f, 0.3f, 1}, {1, 0.93f, 0.7f, 1}, {0.72f, 0.9f, 1, 1}, {0.2f, 0.55f, 0.85f, 1}},
    {83, "monkey", {{{"oval", kGreen}, {"pentagon", kOrange}, {"circle", kPurple}}}, 1,
     {0.98f, 0.7f, 0.2f, 1}, kWhiteSail, {1, 0.88f, 0.8f, 1}, {0.3f, 0.62f, 0.88f, 1}},
    {84, "penguin", {{{"hexagon", kBlue}, {"star", kRed}, {"moon", kYellow}}}, 2,
     {0.3f, 0.72f, 0.45f, 1}, {0.85f, 0.95f, 1, 1}, {0.8f, 0.92f, 1, 1}, {0.18f, 0.5f, 0.8f, 1}},
    {85, "frog", {{{"heart", kRed}, {"triangle", kGreen}, {"square", kOrange}}}, 1,
     {0.55f, 0.45f, 0.9f, 1}, kWhiteSail, {0.85f, 0.82f, 1, 1}, {0.22f, 0.58f, 0.92f, 1}},
    {86, "rabbit", {{{"diamond", kPurple}, {"circle", kYellow}, {"hexagon", kPink}}}, 2,
     {0.2f, 0.7f, 0.75f, 1}, {1, 0.85f, 0.88f, 1}, {1, 0.93f, 0.78f, 1}, {0.28f, 0.6f, 0.86f, 1}},
    {87, "duck", {{{"pentagon", kTeal}, {"moon", kOrange}, {"star", kBlue}}}, 1,
     {0.95f, 0.5f, 0.7f, 1}, kWhiteSail, {0.65f, 0.88f, 0.98f, 1}, {0.2f, 0.52f, 0.88f, 1}},
    {88, "pig", {{{"square", kGreen}, {"oval", kRed}, {"heart", kPurple}}}, 2,
     {0.3f, 0.5f, 0.95f, 1}, {1, 0.95f, 0.75f, 1}, {0.9f, 0.95f, 1, 1}, {0.24f, 0.6f, 0.82f, 1}},
    {89, "lion", {{{"triangle", kBlue}, {"hexagon", kYellow}, {"diamond", kRed}}}, 1,
     {0.85f, 0.3f, 0.55f, 1}, kWhiteSail, {1, 0.9f, 0.85f, 1}, {0.26f, 0.56f, 0.9f, 1}},
    {90, "bear", {{{"moon", kPurple}, {"pentagon", kGreen}, {"oval", kOrange}}}, 2,
     {0.6f, 0.4f, 0.25f, 1}, {0.9f, 0.97f, 0.9f, 1}, {0.75f, 0.87f, 1, 1}, {0.2f, 0.58f, 0.86f, 1}},
    {91, "owl", {{{"star", kPink}, {"circle", kTeal}, {"square", kRed}}}, 1,
     {0.98f, 0.55f, 0.25f, 1}, kWhiteSail, {0.7f, 0.9f, 1, 1}, {0.22f, 0.55f, 0.9f, 1}},
};

constexpr Color kOutline{0.16f, 0.18f, 0.3f, 0.88f};
// Piece and outline share this size, so a placed shape covers its outline exactly.
constexpr Vec2 kShapeSize{1.35f, 1.35f};
// Local to "Sail Group": outlines along the hull, the floating spots in the water in front of it.
constexpr float kOutlineX[3] = {-2.3f, 0, 2.3f};
constexpr float kOutlineY = -0.05f;
constexpr float kWaterX[3] = {-3.4f, 0, 3.4f};
// The group stands at y -0.5, so the spots lie at -3.5 in the world, inside the water backdrop
// centred on -3.
constexpr float kWaterY = -3.0f;
constexpr Vec3 kAnimalSeat{2.5f, 1.55f, 0};
constexpr Vec3 kFountainAt{6.6f, -1.2f, 0};

// Only a first letter from a to z is changed, so "star" gives "Star"; an empty word or any other
// first character comes back as it was.
std::string Capitalised(const char* word) {
  std::string s = word;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

void AddShape(SceneObject& group, const ShapePiece& p, SceneObject& outline, SceneObject& animal, Vec3 spot) {
  SceneObject& piece = MakeChild(group, Capitalised(p.shape), spot);
  AddSprite(piece, std::string("shape:") + p.shape, kShapeSize, 4, p.color);
  // The touch box is 0.125 wider than the picture on each side, which makes small shapes easier to
  // grab. Spots 3.4 apart keep neighbouring boxes from overlapping.
  piece.Add<BoxCollider>()->size = {1.6f, 1.6f};
  // With no jump name the piece gets just the "FalseShake" motion; the hop belongs to the animal.
  AddPieceMotions(piece, nullptr);
  // Order 3 puts the trail right under the piece's own sprite at 4, in the piece's colour at half
  // opacity.
  AddPieceTrail(piece, 3, {p.color.r, p.color.g, p.color.b, 0.5f});

  auto* shape = piece.Add<ShapeSystem>();
  // The match is made by this reference and not by comparing shape names, so the caller must pass
  // the outline of the same index.
  shape->correctForm = &outline;
  shape->Animal = &animal;

  AddPlacingHint(piece, outline, *shape);
}

}  // namespace

void BuildShape(int buildIndex) {
  const ShapeLevel* level = LevelAt(kLevels, buildIndex, "BuildShape", "shapes");
  // Without a level row the function leaves before adding anything, camera and close button
  // included.
  if (!level) return;
  const Animal* rider = FindAnimal(level->animal);
  AddMainCamera(level->sky);
  AddBackdrop("Sky", "shape:sky", level->sky);
  // The fountain rises from behind the water with each point.
  SceneObject& fountain = MakeRoot("Fountain", kFountainAt);
  AddSprite(fountain, "shape:fountain", {2.2f, 3.2f}, Layer::Ground - 1);
  AddBackdrop("Water", "shape:water", level->water, {0, -3, 0}, {20, 4.6f}, Layer::Ground);

  // Starts off-screen left; the shapes sail it in to local x 0.
  SceneObject& group = MakeRoot("Sail Group", {-14, -0.5f, 0});
  SceneObject& rig = MakeChild(group, "Sail", {-0.7f, 2.75f, 0});
  // Orders within the boat run sail -1, hull 0, outlines and rider 1, trails 3, loose shapes 4, so
  // a dragged shape passes in front of everything on board.
  AddSprite(rig, "shape:sail", {4.2f, 3.8f}, -1, level->sail);
  SceneObject& hull = MakeChild(group, "Boat");
  AddSprite(hull, "shape:boat", {7.8f, 2.2f}, 0, level->hull);
  hull.Add<AudioSource>()->clip = AudioClips::Get(Clip::Honk);

  SceneObject& animal = MakeChild(group, "Animal", kAnimalSeat);
  if (rider) {
    AddSprite(animal, rider->emoji, {1.4f, 1.4f}, 1);
    animal.Add<AudioSource>()->clip = AnimalCall(*rider);
  } else {
    // An unknown key costs just the picture and the call: the animal object still exists, since
    // the pieces refer to it below.
    Log::Error(std::string("BuildShape: unknown animal '") + level->animal + "'.");
  }
  animal.Add<AnimationController>()->motions["Jump"] = {Motion::Kind::Hop, 0.6f, 0.7f};

  SceneObject* outlines[3] = {};
  for (int i = 0; i < 3; ++i) {
    const ShapePiece& p = level->pieces[static_cast<size_t>(i)];
    SceneObject& o = MakeChild(group, Capitalised(p.shape) + " Outline", {kOutlineX[i], kOutlineY, 1});
    AddSprite(o, std::string("shape:") + p.shape, kShapeSize, 1, kOutline);
    outlines[i] = &o;
  }
  // The shift keeps a shape from floating under its own outline. With shift 1, pieces 0, 1 and 2
  // take spots 1, 2 and 0, so in scene 81 the circle, outlined at x -2.3, floats at x 0 and the
  // triangle wraps round to -3.4. A shift of 0 or 3 would line them all up.
  for (int i = 0; i < 3; ++i)
    AddShape(group, level->pieces[static_cast<size_t>(i)], *outlines[i], animal,
             {kWaterX[(i + level->shift) % 3], kWaterY, 0});

  AddStarBurst(7, {1, 0.92f, 0.3f, 1}, {0, 0.5f, 0});
  AddDropSounds();
  AddCloseButton();
}

Template WinShapeTemplate() {
  return {"WinShape", [](SceneObject& root) { AddTaggedWinHandler<WinBoatShape>(root)->FloatTime = 2; }};
}

}  // namespace Kinnoli::Scenes
