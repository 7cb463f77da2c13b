// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw pictures: one big animal (37..61) or vehicle (134..150) cut into six pieces that wait on
// either side of the board, each with its slot on the board.
#include <array>
#include <optional>
#include <string>

#include "minigames/pieces/jigsaw_system.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/picture_cut.h"
#include "scenes/builders.h"
#include "scenes/piece_parts.h"
#include "scenes/content.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Scenes {
namespace {

// Turns a build index into a playable jigsaw scene. The index picks a row of the level table,
// whose backdrop gives the colours and whose key gives the emoji, the sound and the number of the
// spoken name. BuildJigsaw then lays the view, the board and six slot and piece pairs under one
// "Origin" object. The index also fixes how the pieces are shuffled, and registration ties each
// index to its builder.
enum class Backdrop { Meadow, Sea, Savanna, Farm, Road, Town, SkyAndSea };

// The index alone decides where the key is looked up: in Vehicles() from 134 up, in Animals()
// below that.
struct JigsawLevel {
  int buildIndex;
  Backdrop backdrop;
  const char* key;  ///< animal key, or vehicle phrase key in the vehicle pictures
};

constexpr JigsawLevel kLevels[] = {
    // animals: two to start with, then the sea, africa and farm groups
    {37, Backdrop::Meadow, "panda"},
    {38, Backdrop::Meadow, "fox"},
    {39, Backdrop::Sea, "fish"},
    {40, Backdrop::Sea, "octopus"},
    {41, Backdrop::Sea, "whale"},
    {42, Backdrop::Sea, "dolphin"},
    {43, Backdrop::Sea, "crab"},
    {44, Backdrop::Sea, "shark"},
    {45, Backdrop::Sea, "seal"},
    {46, Backdrop::Savanna, "lion"},
    {47, Backdrop::Savanna, "elephant"},
    {48, Backdrop::Savanna, "giraffe"},
    {49, Backdrop::Savanna, "zebra"},
    {50, Backdrop::Savanna, "hippo"},
    {51, Backdrop::Savanna, "crocodile"},
    {52, Backdrop::Savanna, "rhino"},
    {53, Backdrop::Savanna, "monkey"},
    {54, Backdrop::Farm, "cow"},
    {55, Backdrop::Farm, "pig"},
    {56, Backdrop::Farm, "sheep"},
    {57, Backdrop::Farm, "horse"},
    {58, Backdrop::Farm, "chicken"},
    {59, Backdrop::Farm, "goat"},
    {60, Backdrop::Farm, "duck"},
    {61, Backdrop::Farm, "rabbit"},
    // vehicles, in three groups: on the road, helpers and rails, in the sky and on the water
    {134, Backdrop::Road, "vehicle_car"},
    {135, Backdrop::Road, "vehicle_bus"},
    {136, Backdrop::Road, "vehicle_truck"},
    {137, Backdrop::Road, "vehicle_taxi"},
    {138, Backdrop::Road, "vehicle_scooter"},
    {139, Backdrop::Town, "vehicle_ambulance"},
    {140, Backdrop::Town, "vehicle_fire_truck"},
    {141, Backdrop::Town, "vehicle_police_car"},
    {142, Backdrop::Town, "vehicle_tractor"},
    {143, Backdrop::Town, "vehicle_train"},
    {144, Backdrop::Town, "vehicle_bicycle"},
    {145, Backdrop::SkyAndSea, "vehicle_airplane"},
    {146, Backdrop::SkyAndSea, "vehicle_helicopter"},
    {147, Backdrop::SkyAndSea, "vehicle_rocket"},
    {148, Backdrop::SkyAndSea, "vehicle_boat"},
    {149, Backdrop::SkyAndSea, "vehicle_ship"},
    {150, Backdrop::Road, "vehicle_motorcycle"},
};
// Registration runs over these ranges while the pictures come from kLevels, so the two have to
// agree. An index registered without a row in the table ends in BuildJigsaw's error and an empty
// scene.
constexpr int kFirstAnimal = 37, kLastAnimal = 61, kFirstVehicle = 134, kLastVehicle = 150;
constexpr int kFirstFeeding = 63, kLastFeeding = 76;

struct Look {
  Color sky;
  const char* ground;  ///< the ground in front of the sky, or the whole view
  Color groundTint;
  Color boardTop, boardBottom;  ///< the picture's own backdrop
  Color frame;
  // When set, the scene gets no separate sky sprite, and the sky colour goes only to the camera.
  bool whole = false;  ///< `ground` is a whole view with its own sky (the drag-and-drop game's habitats)
};
// Savanna and Farm return whole views; the others pair a sky colour with a tinted ground strip.
Look LookOf(Backdrop b) {
  switch (b) {
    case Backdrop::Sea:
      return {{0.6f, 0.85f, 1, 1}, "shape:water",           {0.22f, 0.58f, 0.9f, 1},
              {0.7f, 0.9f, 1, 1},  {0.2f, 0.55f, 0.85f, 1}, {0.95f, 0.85f, 0.6f, 1}};
    case Backdrop::Savanna:
      return {{1, 0.84f, 0.58f, 1}, "shape:savanna", {1, 1, 1, 1}, {1, 0.8f, 0.5f, 1}, {0.85f, 0.68f, 0.3f, 1},
              {0.75f, 0.5f, 0.3f, 1}, true};
    case Backdrop::Farm:
      return {{0.62f, 0.86f, 1, 1}, "shape:meadow", {1, 1, 1, 1}, {0.75f, 0.9f, 1, 1}, {0.5f, 0.8f, 0.35f, 1},
              {0.85f, 0.45f, 0.35f, 1}, true};
    case Backdrop::Road:
      return {{0.65f, 0.85f, 1, 1}, "shape:hills",           {0.5f, 0.75f, 0.45f, 1},
              {0.8f, 0.92f, 1, 1},  {0.55f, 0.55f, 0.6f, 1}, {1, 0.75f, 0.3f, 1}};
    case Backdrop::Town:
      return {{0.85f, 0.85f, 1, 1}, "shape:hills",          {0.55f, 0.78f, 0.5f, 1},
              {1, 0.9f, 0.8f, 1},   {0.6f, 0.62f, 0.7f, 1}, {0.4f, 0.6f, 0.95f, 1}};
    case Backdrop::SkyAndSea:
      return {{0.55f, 0.8f, 1, 1}, "shape:water",         {0.25f, 0.6f, 0.9f, 1},
              {0.7f, 0.88f, 1, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.95f, 0.95f, 1, 1}};
    // Leaves the switch for the return below it, which also serves as the result for a value
    // without a case.
    case Backdrop::Meadow: break;
  }
  return {{0.7f, 0.9f, 1, 1},       "shape:hills",         {0.5f, 0.82f, 0.4f, 1}, {0.85f, 0.95f, 1, 1},
          {0.55f, 0.85f, 0.45f, 1}, {0.6f, 0.8f, 0.95f, 1}};
}

// Three columns, two rows; the board's centre is "Origin", which every piece and slot hangs under.
constexpr int kColumns = 3, kRows = 2;
constexpr Vec2 kBoard{5.1f, 4.2f};
constexpr Vec3 kOrigin{0, -0.3f, 0};
constexpr float kFrameRim = 0.3f;
// Where the pieces wait, relative to the board: three on each side.
constexpr std::array<Vec3, 6> kWaiting = {
    {{-6.0f, 3.4f, 0}, {-6.0f, 0.3f, 0}, {-6.0f, -2.8f, 0}, {6.0f, 3.4f, 0}, {6.0f, 0.3f, 0}, {6.0f, -2.8f, 0}}};
constexpr Color kGhost{1, 1, 1, 0.35f};

struct Subject {
  const char* emoji;
  int clipNumber;  ///< its name's phrase number on the voice object
  ClipRef sound;
};

// Gives nothing when the key is not in its list, which the caller reports as a missing picture.
std::optional<Subject> SubjectOf(const JigsawLevel& level) {
  if (level.buildIndex >= kFirstVehicle) {
    const Thing* v = FindThing(Vehicles(), level.key);
    if (!v) return std::nullopt;
    // The clip number is the vehicle's position in Vehicles(), so the third one gets 2.
    // AddTransportName fills its clips in the same order; sorting or filtering either one alone
    // would make the wrong name play. All vehicles share the honk.
    return Subject{v->emoji, static_cast<int>(v - Vehicles().data()), AudioClips::Get(Clip::Honk)};
  }
  const Animal* a = FindAnimal(level.key);
  if (!a) return std::nullopt;
  return Subject{a->emoji, IndexOf(Animals(), a->key), AnimalCall(*a)};
}

// The vehicles' names come from a voice object of the scene's own.
void AddTransportName() {
  SceneObject& o = MakeRoot("TransportName");
  auto* source = o.Add<AudioSource>();
  auto* voice = o.Add<LocalizedAudioChanger>();
  for (const Thing& v : Vehicles()) voice->clips.push_back(v.phrase);
  voice->audioSource = source;
}

// Makes one piece at its waiting place. Sprite and slot outline take their size from the same cut,
// so they match once the piece is in place.
void AddPiece(SceneObject& origin, const PictureCut& cut, const std::string& picture, const Subject& subject,
              SceneObject& slot, Vec3 waiting) {
  // The name counts from 1 along the rows, as the slots' names do: row 1, column 0 gives piece "4"
  // for slot "s4".
  const std::string name = std::to_string(cut.row * kColumns + cut.column + 1);
  SceneObject& piece = MakeChild(origin, name, waiting);
  AddSprite(piece, CutPictureName(cut, picture), CutPieceSize(cut, kBoard), 5);
  // The touch area is the grid cell, not the sprite's own piece size.
  piece.Add<BoxCollider>()->size = CutCellSize(cut, kBoard);
  AddPieceMotions(piece, nullptr);
  piece.Add<AudioSource>();
  auto* jigsaw = piece.Add<JigsawSystem>();
  jigsaw->animalSound = subject.sound;
  jigsaw->animalNameClipNumber = subject.clipNumber;
  AddPlacingHint(piece, slot, *jigsaw);
}

}  // namespace

void BuildJigsaw(int buildIndex) {
  const JigsawLevel* level = LevelAt(kLevels, buildIndex);
  std::optional<Subject> subject = level ? SubjectOf(*level) : std::nullopt;
  // There is a subject only if the level was found, so this check covers both. It comes before
  // anything is created, and a failed call leaves no half-built scene.
  if (!subject) {
    Log::Error("BuildJigsaw: no jigsaw picture at build index " + std::to_string(buildIndex) + ".");
    return;
  }
  Look look = LookOf(level->backdrop);
  AddMainCamera(look.sky);
  if (look.whole) {
    AddBackdrop("Background", look.ground, look.groundTint);
  } else {
    AddBackdrop("Sky", "shape:sky", look.sky);
    AddBackdrop("Ground", look.ground, look.groundTint, {0, -3.2f, 0}, {20, 3.8f}, Layer::Ground);
  }

  // A root of its own rather than a child of Origin, so the "Jump" hop does not lift the shadow
  // with the board.
  SceneObject& shadow = MakeRoot("ShadowAnimal", kOrigin + Vec3{0, -kBoard.y / 2 - 0.45f, 0});
  AddSprite(shadow, "shape:ground_shadow", {kBoard.x + 0.8f, 0.7f}, -4, {0.1f, 0.12f, 0.2f, 0.4f});
  shadow.Add<AnimationController>()->motions["Shadow"] = {Motion::Kind::Squash, 0.7f, 0.3f};

  SceneObject& origin = MakeRoot("Origin", kOrigin);
  origin.Add<AnimationController>()->motions["Jump"] = {Motion::Kind::Hop, 0.7f, 0.8f};
  SceneObject& frame = MakeChild(origin, "Board");
  // The rim is added on both sides: 5.1 by 4.2 becomes 5.7 by 4.8, drawn behind the ghost picture.
  AddSprite(frame, "shape:frame", {kBoard.x + 2 * kFrameRim, kBoard.y + 2 * kFrameRim}, -3, look.frame);
  // The ghost, the outlines and the pieces all use this one name, which keeps them cut from the
  // same picture.
  const std::string picture = BoardPictureName({subject->emoji, look.boardTop, look.boardBottom});
  SceneObject& ghost = MakeChild(origin, "Shadow");
  AddSprite(ghost, picture, kBoard, -2, kGhost);

  // A fixed shuffle per picture, so every scene has its own order and a replay its same one.
  std::array<int, 6> spots = {0, 1, 2, 3, 4, 5};
  // The remainder is never above i, and swapping keeps every number once, so no two pieces share a
  // place. For index 37 the result is 2, 3, 5, 0, 1, 4: piece "1" waits at place 2, the bottom
  // left.
  for (int i = 5; i > 0; --i)
    std::swap(spots[static_cast<size_t>(i)], spots[static_cast<size_t>((buildIndex * 7 + i * 3) % (i + 1))]);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      PictureCut cut = GridCut(kColumns, kRows, column, row, static_cast<unsigned>(buildIndex));
      const int k = row * kColumns + column;
      Vec2 centre = CutCellCentre(cut, kBoard);
      // The slot comes before its piece because AddPiece needs it for the placing hint.
      SceneObject& slot = MakeChild(origin, "s" + std::to_string(k + 1), {centre.x, centre.y, 0});
      // A copy, so that the piece made from cut below is not turned into an outline too.
      PictureCut outline = cut;
      outline.outline = true;
      AddSprite(slot, CutPictureName(outline, picture), CutPieceSize(cut, kBoard), -1);
      AddPiece(origin, cut, picture, *subject, slot, kWaiting[static_cast<size_t>(spots[static_cast<size_t>(k)])]);
    }

  // Vehicle names are spoken through this object, so animal pictures do without it.
  if (buildIndex >= kFirstVehicle) AddTransportName();
  AddStarBurst(20);
  AddDropSounds();
  AddCloseButton();
}

// Only registers the builders; no scene is built here. Each lambda holds its own copy of i, since
// the loop variable is gone by the time a scene is opened.
void RegisterFeedingAndJigsaw(Engine& engine) {
  for (int i = kFirstAnimal; i <= kLastAnimal; ++i)
    engine.RegisterScene({i, "Jigsaw " + std::to_string(i), [i] { BuildJigsaw(i); }});
  for (int i = kFirstFeeding; i <= kLastFeeding; ++i)
    engine.RegisterScene({i, "Feeding " + std::to_string(i), [i] { BuildFeeding(i); }});
  for (int i = kFirstVehicle; i <= kLastVehicle; ++i)
    engine.RegisterScene({i, "JigT " + std::to_string(i), [i] { BuildJigsaw(i); }});
}

}  // namespace Kinnoli::Scenes
