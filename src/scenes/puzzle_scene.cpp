// SPDX-License-Identifier: GPL-3.0-or-later
// "Puzzle": four pictures side by side, 25 units apart (a farm, the sea, a street, a garden), each cut into
// four jigsaw pieces that fly out to slots at the right and go back onto their outlines.
#include <array>
#include <string>

#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/media/composed_picture.h"
#include "puzzle/puzzle.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

// The designs below are laid out on a 7 × 5 frame and drawn at kDesignScale of it.
constexpr float kDesignScale = 0.92f;
constexpr Vec2 kPictureSize{7 * kDesignScale, 5 * kDesignScale};
constexpr Vec3 kPictureAt{-4.3f, -0.3f, 0};  // in its section
// Slots far enough apart that two loose pieces never overlap, tabs included.
constexpr std::array<Vec3, 4> kSlots = {Vec3{2.0f, 2.0f, 0}, Vec3{6.4f, 2.0f, 0}, Vec3{2.0f, -2.0f, 0},
                                        Vec3{6.4f, -2.0f, 0}};
constexpr float kOutlineZ = 1;
constexpr const char* kSwish = "sfx/swish";
constexpr Color kBorder{1, 1, 1, 1};
constexpr Color kGhost{0.55f, 0.6f, 0.75f, 0.35f};

struct PictureDesign {
  const char* name;  ///< composition name, and the section's "Puzzle NAME"
  Color sky, backdrop, board;
  std::array<int, 4> slotOf;  ///< piece k flies to kSlots[slotOf[k]]
  std::vector<PictureLayer> layers;
};

const std::array<PictureDesign, 4>& Designs() {
  static const std::array<PictureDesign, 4> designs = {{
      {"farm", {0.62f, 0.85f, 1, 1}, {0.85f, 0.95f, 0.8f, 1}, {0.98f, 0.93f, 0.78f, 1}, {2, 0, 3, 1},
       {{"shape:sky", {0, 0}, {7, 5}, {0.62f, 0.85f, 1, 1}},
        {"🌞", {2.6f, 1.65f}, {1.2f, 1.2f}},
        {"shape:hill", {0, -1.25f}, {7.2f, 2.6f}, {0.45f, 0.78f, 0.35f, 1}},
        {"🌳", {-2.8f, 0.45f}, {1.6f, 1.6f}},
        {"🏡", {-1.3f, 0.45f}, {1.8f, 1.8f}},
        {"🚜", {1.25f, 0.3f}, {1.3f, 1.3f}},
        {"🌾", {2.95f, -0.2f}, {0.9f, 0.9f}},
        {"🐄", {0.7f, -1.0f}, {1.5f, 1.5f}},
        {"🐖", {-0.9f, -1.6f}, {1.1f, 1.1f}},
        {"🐑", {2.4f, -1.5f}, {1.2f, 1.2f}},
        {"🐔", {-2.6f, -1.5f}, {0.95f, 0.95f}}}},
      {"sea", {0.7f, 0.9f, 1, 1}, {0.8f, 0.92f, 1, 1}, {0.9f, 0.96f, 1, 1}, {1, 3, 0, 2},
       {{"shape:sky", {0, 0}, {7, 5}, {0.7f, 0.9f, 1, 1}},
        {"🌞", {-2.6f, 1.7f}, {1.1f, 1.1f}},
        {"🐦", {-0.6f, 1.85f}, {0.6f, 0.6f}},
        {"shape:water", {0, -0.9f}, {7.2f, 3.4f}, {0.25f, 0.6f, 0.9f, 1}},
        {"⛵", {1.7f, 1.2f}, {1.4f, 1.4f}},
        {"🐳", {-1.7f, -0.45f}, {1.6f, 1.6f}},
        {"🐠", {1.3f, -0.6f}, {0.9f, 0.9f}},
        {"🐬", {0.1f, -1.3f}, {1.0f, 1.0f}},
        {"shape:hill", {0, -2.2f}, {7.2f, 1.1f}, {0.97f, 0.86f, 0.6f, 1}},
        {"🐙", {2.6f, -1.4f}, {1.1f, 1.1f}},
        {"🦀", {-0.9f, -2.05f}, {0.8f, 0.8f}},
        {"🐚", {1.3f, -2.15f}, {0.6f, 0.6f}}}},
      {"street", {0.75f, 0.88f, 1, 1}, {0.9f, 0.9f, 0.98f, 1}, {0.95f, 0.95f, 1, 1}, {3, 2, 1, 0},
       {{"shape:sky", {0, 0}, {7, 5}, {0.75f, 0.88f, 1, 1}},
        {"🌞", {2.9f, 1.9f}, {0.9f, 0.9f}},
        {"🏢", {-2.6f, 0.75f}, {2.0f, 2.0f}},
        {"🏠", {-0.75f, 0.55f}, {1.6f, 1.6f}},
        {"🏫", {1.3f, 0.7f}, {1.9f, 1.9f}},
        {"🌳", {3.0f, 0.45f}, {1.4f, 1.4f}},
        {"shape:road", {0, -1.45f}, {7.2f, 2.1f}, {0.45f, 0.47f, 0.52f, 1}},
        {"🚗", {-2.3f, -1.0f}, {1.1f, 1.1f}},
        {"🚌", {0.4f, -1.0f}, {1.5f, 1.5f}},
        {"🚲", {-1.0f, -1.9f}, {0.9f, 0.9f}},
        {"🚓", {2.5f, -1.85f}, {1.1f, 1.1f}}}},
      {"garden", {0.7f, 0.9f, 1, 1}, {1, 0.92f, 0.95f, 1}, {1, 0.95f, 0.85f, 1}, {1, 2, 3, 0},
       {{"shape:sky", {0, 0}, {7, 5}, {0.7f, 0.9f, 1, 1}},
        {"🐦", {-0.4f, 1.75f}, {0.75f, 0.75f}},
        {"🪁", {1.7f, 1.55f}, {1.1f, 1.1f}},
        {"shape:hill", {0, -1.3f}, {7.2f, 2.5f}, {0.5f, 0.82f, 0.4f, 1}},
        {"🌳", {-2.8f, 0.5f}, {1.7f, 1.7f}},
        {"🦋", {1.0f, 0.55f}, {0.8f, 0.8f}},
        {"🐝", {2.4f, 0.5f}, {0.7f, 0.7f}},
        {"🌻", {-1.6f, -0.55f}, {1.3f, 1.3f}},
        {"🌷", {-0.4f, -1.25f}, {1.0f, 1.0f}},
        {"🌹", {0.7f, -0.95f}, {1.0f, 1.0f}},
        {"🌼", {2.8f, -0.8f}, {1.0f, 1.0f}},
        {"🌸", {1.8f, -1.6f}, {0.9f, 0.9f}},
        {"🐞", {-1.3f, -2.0f}, {0.6f, 0.6f}},
        {"🐌", {0.2f, -2.0f}, {0.8f, 0.8f}},
        {"🍄", {2.95f, -1.95f}, {0.8f, 0.8f}}}},
  }};
  return designs;
}

// Piece k of the 2 × 2 cut: columns left to right, rows top to bottom.
int Column(int k) { return k % 2; }
int Row(int k) { return k / 2; }

void RegisterPicture(const PictureDesign& d, std::uint32_t seed) {
  ComposedPicture p;
  p.size = kPictureSize;
  p.background = d.sky;
  p.layers = d.layers;
  for (PictureLayer& layer : p.layers) {
    layer.centre = layer.centre * kDesignScale;
    layer.size = layer.size * kDesignScale;
  }
  p.cut.seed = seed;
  ComposedPictures::Register(d.name, std::move(p));
}

// An outline is where its piece belongs; the board shows the whole picture faintly under the four of them,
// with the seams in the white of the pieces' own borders (the same pictures, drawn once).
SceneObject& AddOutline(SceneObject& board, const std::string& picture, int k, Vec3 at, Vec2 size) {
  SceneObject& outline = MakeChild(board, "Outline " + std::to_string(k + 1), {at.x, at.y, kOutlineZ});
  AddSprite(outline, ComposedPictures::PictureName(picture, Column(k), Row(k), PartKind::Border), size, 3, kBorder);
  return outline;
}

// Piece layout: the border ring is the first child's own sprite and the picture sits under it; the second
// child is the soft halo of a loose piece.
SceneObject& AddPiece(SceneObject& section, const std::string& picture, int k, Vec3 at, Vec2 size, Vec2 cell) {
  SceneObject& piece = MakeChild(section, "Piece " + std::to_string(k + 1), at);
  auto* collider = piece.Add<BoxCollider>();
  collider->size = cell;
  collider->enabled = false;
  auto* trail = piece.Add<Trail>();
  trail->sortingOrder = 17;
  trail->width = 0.6f;
  trail->color = {1, 1, 1, 0.45f};
  const Motion shake{Motion::Kind::Shake, 0.5f, 0.25f};

  SceneObject& border = MakeChild(piece, "Border");
  AddSprite(border, ComposedPictures::PictureName(picture, Column(k), Row(k), PartKind::Border), size, 20, kBorder);
  border.Add<AnimationController>()->motions["FalseShake"] = shake;
  AddSprite(MakeChild(border, "Picture"), ComposedPictures::PictureName(picture, Column(k), Row(k)), size,
            20 - PuzzleSystem::kPictureBelowBorder);
  SceneObject& halo = MakeChild(piece, "Halo");
  AddSprite(halo, ComposedPictures::PictureName(picture, Column(k), Row(k), PartKind::Halo), size, 10);
  halo.Add<AnimationController>()->motions["FalseShake"] = shake;
  return piece;
}

SceneObject& AddSection(const PictureDesign& d, int index, Ref<SceneObject>& hand) {
  const float x = WinPuzzle::kPictureSpacing * static_cast<float>(index);
  // As wide as the step to the next picture, a little over, so the skies meet while the camera slides
  // (narrower, the view showed a bare band between two of them).
  AddBackdrop(std::string("Backdrop ") + d.name, "shape:sky", d.backdrop, {x, 0, 0},
              {WinPuzzle::kPictureSpacing + 0.2f, 10});

  SceneObject& root = MakeRoot(std::string("Puzzle ") + d.name, {x, 0, 0});
  auto* section = root.Add<PuzzleWinSection>();
  auto* swish = root.Add<AudioSource>();
  swish->clip = AudioClips::Get(kSwish);
  section->Swish = swish;

  const ComposedPicture& p = *ComposedPictures::Find(d.name);
  const Vec2 size = ComposedPictures::PieceSize(p), cell = ComposedPictures::CellSize(p);
  // The first child, hidden once the picture is whole: the frame, the faint picture and the outlines. It
  // sits at the section's origin, so an outline's local position compares with its piece's.
  SceneObject& board = MakeChild(root, "Board");
  AddSprite(MakeChild(board, "Frame", kPictureAt), "shape:card", {kPictureSize.x + 0.7f, kPictureSize.y + 0.7f}, 0,
            d.board);
  AddSprite(MakeChild(board, "Ghost", kPictureAt), ComposedPictures::WholeName(d.name), kPictureSize, 1, kGhost);

  Ref<SceneObject>* pieces[4] = {&section->Piece1, &section->Piece2, &section->Piece3, &section->Piece4};
  Ref<SceneObject>* slots[4] = {&section->ShufflePos1, &section->ShufflePos2, &section->ShufflePos3,
                                &section->ShufflePos4};
  SceneObject& poof = MakeChild(root, "Poof");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->sortingOrder = 35;

  SceneObject* handObject = nullptr;
  if (index == 0) {  // the first picture shows what to do
    handObject = &MakeChild(root, "Hand");
    AddSprite(MakeChild(*handObject, "Finger"), "👆", {1.3f, 1.3f}, 45);
    hand = handObject;
  }
  for (int k = 0; k < 4; ++k) {
    const Vec2 c = ComposedPictures::CellCentre(p, Column(k), Row(k));
    const Vec3 home{kPictureAt.x + c.x, kPictureAt.y + c.y, 0};
    SceneObject& outline = AddOutline(board, d.name, k, home, size);
    SceneObject& slot = MakeChild(root, "Slot " + std::to_string(k + 1), kSlots[static_cast<size_t>(d.slotOf[static_cast<size_t>(k)])]);
    SceneObject& piece = AddPiece(root, d.name, k, home, size, cell);
    auto* ps = piece.Add<PuzzleSystem>();
    ps->PuzzleWinSection = &root;
    ps->correctForm = &outline;
    ps->PoofExplosionStars = &poof;
    ps->ShufflePos = &slot;
    ps->Hand = handObject;
    *pieces[k] = &piece;
    *slots[k] = &slot;

    auto* hint = piece.Add<PlayHint>();
    hint->kind = PlayHint::Kind::Drag;
    hint->target = &outline;
    hint->done = [placed = Ref<PuzzleSystem>(ps), col = Ref<BoxCollider>(piece.Get<BoxCollider>())] {
      return !placed || placed->finish || !col || !col->enabled;
    };
    if (handObject && k == 0) {
      auto* guide = handObject->Add<HandGuide>();
      guide->From = &slot;
      guide->To = &outline;
    }
  }
  return root;
}

}  // namespace

void BuildPuzzle() {
  if (!AudioClips::Has(kSwish)) AudioClips::Register(kSwish, 0.35f);
  const auto& designs = Designs();
  for (size_t i = 0; i < designs.size(); ++i) RegisterPicture(designs[i], static_cast<std::uint32_t>(7 + i));

  SceneObject& cameraPos = MakeRoot("CameraPos");
  SceneObject& cameraObject = MakeChild(cameraPos, "Main Camera", {0, 0, -10});
  cameraObject.tag = "MainCamera";
  cameraObject.Add<Camera>()->backgroundColor = designs[0].backdrop;

  Ref<SceneObject> hand;
  SceneObject* sections[4] = {};
  for (size_t i = 0; i < designs.size(); ++i) sections[i] = &AddSection(designs[i], static_cast<int>(i), hand);
  for (size_t i = 1; i < designs.size(); ++i) sections[i]->SetActive(false);

  const float lastX = WinPuzzle::kPictureSpacing * 3;
  SceneObject& handlerObject = MakeRoot("Win Puzzle Handler", {lastX, 0, 0});
  auto* win = handlerObject.Add<WinPuzzle>();
  win->PuzzleA = sections[0];
  win->PuzzleB = sections[1];
  win->PuzzleC = sections[2];
  win->PuzzleD = sections[3];
  win->CameraPos = &cameraPos;
  // After the egg, a card-match scene: pictures again, in another game.
  HandlerParts parts = AddSceneWinParts(handlerObject, 115, 123);
  parts.Win->SetActive(false);  // shown once the last picture is whole
  win->Win = parts.Win;
  win->PecahTelur = parts.PecahTelur;
  parts.PecahTelur->transform.localPosition = {4.2f, -0.3f, 0};  // beside the finished picture

  AddDropSounds();
  // The close button rides with the camera, so it stays in its corner on every picture.
  SceneObject& close = AddCloseButton();
  close.SetParent(&cameraPos);
}

}  // namespace Kinnoli::Scenes
