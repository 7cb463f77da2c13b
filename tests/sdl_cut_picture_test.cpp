// SPDX-License-Identifier: GPL-3.0-or-later
// Jigsaw pictures in the window backend: six cut pieces laid in their cells give back the whole board, a
// tab reaches past its cell and a notch leaves a hole, a slot is an outline.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>
#include <vector>

#include "backends/sdl/renderer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/composed_picture.h"
#include "platform/media/picture_cut.h"
#include "platform/core/render.h"

using namespace Kinnoli;

namespace {

constexpr int kW = 320, kH = 180;  // ortho size 5: 18 pixels per world unit
constexpr float kPpu = kH / 10.0f;
constexpr Vec2 kBoard{6, 4};  // cells of 2 × 2 units, 36 pixels
constexpr Color kBackground{0, 0, 1, 1};

class CutPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleEnabled(false);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    engine_.SetScreenSize(kW, kH);
    SceneObject& cam = engine_.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.localPosition = {0, 0, -10};
    cam.Add<Camera>()->backgroundColor = kBackground;
    scene_ = std::make_unique<Sdl::SceneRenderer>(sdl_);
  }
  void TearDown() override {
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    Log::SetConsoleEnabled(true);
  }
  SceneObject& Picture(const std::string& name, const std::string& picture, Vec2 size, Vec3 at) {
    SceneObject& o = engine_.CreateObject(name);
    o.transform.localPosition = at;
    o.Add<Sprite>()->SetSprite(MakeSprite(picture, size));
    return o;
  }
  void Draw() {
    scene_->Draw(engine_);  // a picture seen twice is made exactly
    scene_->Draw(engine_);
  }
  // RGB at a world point.
  std::array<int, 3> At(float x, float y) {
    Uint32 v = 0;
    SDL_Rect one{static_cast<int>(kW / 2.0f + x * kPpu), static_cast<int>(kH / 2.0f - y * kPpu), 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ARGB8888, &v, 4), 0);
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
  }
  static bool IsBackground(std::array<int, 3> c) { return c[0] < 8 && c[1] < 8 && c[2] > 247; }

  const std::string board_ = BoardPictureName({"🐘", {1, 0.85f, 0.3f, 1}, {0.2f, 0.7f, 0.3f, 1}});
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  Engine engine_;
  std::unique_ptr<Sdl::SceneRenderer> scene_;
};

TEST_F(CutPictureTest, SixPiecesInTheirCellsGiveBackTheWholeBoard) {
  SceneObject& whole = Picture("Whole", board_, kBoard, {});
  Draw();
  // Points inside each cell, clear of the darker rims along the cuts and round the tabs (which sit at the
  // middles of the inner edges), where the whole picture is flat (sky, ground, the elephant's body): a
  // piece's own pixels may sit a pixel off, which shows only on the picture's edges.
  const Vec2 tabs[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {-2, 0}, {0, 0}, {2, 0}};
  auto nearATab = [&](Vec2 p) {
    return std::any_of(std::begin(tabs), std::end(tabs),
                       [&](Vec2 t) { return std::hypot(p.x - t.x, p.y - t.y) < 0.75f; });
  };
  constexpr float kPixel = 1 / kPpu;
  struct Sample {
    Vec2 at;
    std::array<int, 3> want;
  };
  std::vector<Sample> samples;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      int flat = 0;
      for (float fx : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f})
        for (float fy : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f}) {
          Vec2 p{-2 + 2.0f * static_cast<float>(column) + fx, 1 - 2.0f * static_cast<float>(row) + fy};
          if (nearATab(p)) continue;
          std::array<int, 3> centre = At(p.x, p.y);
          bool uniform = true;
          for (int dx = -2; dx <= 2 && uniform; ++dx)
            for (int dy = -2; dy <= 2 && uniform; ++dy) {
              std::array<int, 3> c = At(p.x + dx * kPixel, p.y + dy * kPixel);
              for (size_t ch = 0; ch < 3; ++ch) uniform = uniform && std::abs(c[ch] - centre[ch]) <= 10;
            }
          if (uniform) samples.push_back({p, centre}), ++flat;
        }
      ASSERT_GE(flat, 3) << "cell " << column << "," << row;
    }
  Destroy(&whole);
  engine_.Step(1.0 / 60);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      PictureCut cut = GridCut(3, 2, column, row, 7);
      Vec2 c = CutCellCentre(cut, kBoard);
      Picture("Piece", CutPictureName(cut, board_), CutPieceSize(cut, kBoard), {c.x, c.y, 0});
    }
  Draw();
  for (const Sample& sample : samples) {
    std::array<int, 3> got = At(sample.at.x, sample.at.y);
    for (size_t ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(got[ch], sample.want[ch], 12) << "at " << sample.at.x << "," << sample.at.y << " channel " << ch;
  }
}

TEST_F(CutPictureTest, ATabReachesPastItsCellAndANotchLeavesAHole) {
  PictureCut cut;
  cut.columns = 3, cut.rows = 2, cut.column = 1, cut.row = 0;
  cut.right = CutEdge::Tab;
  cut.left = CutEdge::Notch;
  Picture("Piece", CutPictureName(cut, board_), CutPieceSize(cut, kBoard), {0, 0, 0});  // its cell is x -1..1
  Draw();
  EXPECT_FALSE(IsBackground(At(1.3f, 0)));    // the tab, past the right edge
  EXPECT_TRUE(IsBackground(At(1.3f, 0.8f)));  // beside it, nothing
  EXPECT_TRUE(IsBackground(At(-0.85f, 0)));   // the notch, inside the left edge
  EXPECT_FALSE(IsBackground(At(-0.85f, 0.8f)));
  EXPECT_TRUE(IsBackground(At(0, 1.2f)));  // a straight top edge ends at the cell
}

TEST_F(CutPictureTest, ASlotIsAnOutlineOverAFaintFill) {
  PictureCut cut = GridCut(3, 2, 0, 0, 7);
  cut.outline = true;
  Picture("Slot", CutPictureName(cut, board_), CutPieceSize(cut, kBoard), {0, 0, 0});
  Draw();
  std::array<int, 3> inside = At(0, 0), rim = At(-0.97f, 0), outside = At(-1.3f, 0.7f);
  EXPECT_TRUE(IsBackground(outside));
  EXPECT_GT(inside[0], 40);  // the faint white fill over blue
  EXPECT_LT(inside[0], 140);
  EXPECT_LT(rim[2], inside[2]);  // the dark line
}

// A jigsaw's pieces and slots are drawn ahead on the worker, their board painted once for all of them:
// the frame after a scene switch makes none of them, and shows exactly what pieces made where they are
// first seen show.
TEST_F(CutPictureTest, PreparedPiecesAndSlotsAreDrawnOnTheWorkerAsTheyAreMadeAtFirstSight) {
  auto lay = [&] {
    for (int column = 0; column < 3; ++column) {
      PictureCut cut = GridCut(3, 2, column, 0, 7);
      Vec2 c = CutCellCentre(cut, kBoard);
      Picture("Piece", CutPictureName(cut, board_), CutPieceSize(cut, kBoard), {c.x, c.y, 0});
      PictureCut slot = cut;
      slot.outline = true;
      Picture("Slot", CutPictureName(slot, board_), CutPieceSize(cut, kBoard), {c.x, c.y - 2, 0});
    }
  };
  lay();
  Draw();  // made at first sight, on this thread
  std::vector<Uint32> firstSight(static_cast<size_t>(kW) * kH);
  ASSERT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, firstSight.data(), kW * 4), 0);
  ASSERT_GT(scene_->pictures().picturesMadeHere(), 0);

  scene_ = std::make_unique<Sdl::SceneRenderer>(sdl_);  // a fresh window's pictures
  scene_->PrepareNewScene(engine_);
  for (long spins = 0; !scene_->Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  scene_->ForgetOtherScenes();
  Draw();
  EXPECT_EQ(scene_->pictures().picturesMadeHere(), 0) << "a prepared piece was made on the main thread";
  EXPECT_EQ(scene_->pictures().textureCount(), 6);
  std::vector<Uint32> ahead(firstSight.size());
  ASSERT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, ahead.data(), kW * 4), 0);
  EXPECT_TRUE(ahead == firstSight) << "drawn ahead, the pieces look different";
}

}  // namespace

// A composition's parts are drawn ahead on the worker thread from what the main thread found for them: a
// prepared piece is then shown without anything made while drawing, in the colours of its layers, and its
// soft halo is painted at half its size.
TEST_F(CutPictureTest, ACompositionsPreparedPartsAreDrawnAheadAndShownAsMade) {
  ComposedPicture p;
  p.size = kBoard;
  p.background = {1, 1, 0, 1};
  p.layers = {{"shape:panel", {-2, 1}, {1.6f, 1.6f}, {1, 0, 0, 1}}};
  ComposedPictures::Register("test-sea", p);
  const Vec2 piece = ComposedPictures::PieceSize(*ComposedPictures::Find("test-sea"));
  const Vec3 cell{-2, 1, 0};  // column 0, row 0 of the 3 × 2 cut, placed where it belongs
  Picture("Piece", ComposedPictures::PictureName("test-sea", 0, 0), piece, cell);
  Picture("Halo", ComposedPictures::PictureName("test-sea", 0, 0, PartKind::Halo), piece, cell);

  scene_->PrepareNewScene(engine_);
  for (long spins = 0; !scene_->Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  const int made = scene_->pictures().textureCount();
  EXPECT_EQ(made, 2);
  Draw();
  EXPECT_EQ(scene_->pictures().textureCount(), made) << "a prepared part was made again while drawing";
  const auto red = At(-2, 1), yellow = At(-2.8f, 0.2f);
  EXPECT_TRUE(red[0] > 230 && red[1] < 25 && red[2] < 25) << red[0] << "," << red[1] << "," << red[2];
  EXPECT_TRUE(yellow[0] > 230 && yellow[1] > 230 && yellow[2] < 25) << yellow[0] << "," << yellow[1] << "," << yellow[2];

  const int w = static_cast<int>(std::lround(piece.x * kPpu)), h = static_cast<int>(std::lround(piece.y * kPpu));
  const Sdl::Picture halo =
      scene_->pictures().Get(ComposedPictures::PictureName("test-sea", 0, 0, PartKind::Halo), w, h, Color::White());
  EXPECT_NEAR(halo.width, w / 2, 1);
  ComposedPictures::Clear();
}
