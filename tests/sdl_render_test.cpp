// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend's drawing, read back pixel by pixel from SDL's software renderer: order, tint,
// hidden things, the camera, motions, particles, trails, the still layer, missing fonts, screenshots.
#include <unistd.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/label_markup.h"
#include "backends/sdl/pictures.h"
#include "backends/sdl/renderer.h"
#include "platform/core/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/services/trace.h"
#include "platform/core/ui.h"

using namespace Kinnoli;
using Kinnoli::Sdl::SceneRenderer;

namespace {

constexpr int kW = 320, kH = 180;  // ortho size 5: 18 pixels per world unit
constexpr float kPpu = kH / 10.0f;
const Color kBackground{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct Rgb {
  int r, g, b;
};
::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << "), wanted (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}
constexpr Rgb kBlueRgb{0, 0, 255}, kRedRgb{255, 0, 0}, kGreenRgb{0, 255, 0};

// SDL's software renderer drawing into a plain surface: the same drawing code a software window uses,
// without bringing up a video driver (whose shared libraries the leak checker would blame on us).
class SdlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // should anything here open a window, it stays off screen
    Log::SetConsoleEnabled(false);
    Trace::SetRecording(true);
    Trace::Clear();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    engine_.SetScreenSize(kW, kH);
    SceneObject& cam = engine_.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.localPosition = {0, 0, -10};
    camera_ = cam.Add<Camera>();
    camera_->backgroundColor = kBackground;
  }
  void TearDown() override {
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    Trace::SetRecording(false);
    Trace::Clear();
    Log::SetConsoleEnabled(true);
  }

  SceneRenderer& Scene(Sdl::PictureFonts fonts = {}) {
    if (!scene_) scene_ = std::make_unique<SceneRenderer>(sdl_, std::move(fonts));
    return *scene_;
  }
  void Draw() { Scene().Draw(engine_); }

  // A flat square: "shape:panel" fills its whole box with the tint.
  Sprite* Square(const std::string& name, Vec3 at, float side, Color color, int order = 0,
                         SceneObject* parent = nullptr) {
    SceneObject& o = engine_.CreateObject(name, parent);
    o.transform.localPosition = at;
    auto* r = o.Add<Sprite>();
    r->SetSprite(MakeSprite("shape:panel", {side, side}));
    r->color = color;
    r->sortingOrder = order;
    return r;
  }

  // The same square made as a picture: upright, a flat box is filled without one; a quarter turn of a
  // square is the square again, drawn from a texture of its own.
  Sprite* Tile(const std::string& name, Vec3 at, float side, Color color, int order = 0,
               SceneObject* parent = nullptr) {
    Sprite* r = Square(name, at, side, color, order, parent);
    r->owner().transform.localRotation = 90;
    return r;
  }

  Rgb Pixel(int x, int y) {
    Uint32 v = 0;
    SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_ARGB8888, &v, 4), 0) << SDL_GetError();
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
  }
  // The pixel a world point lands on through the default view (camera at the origin, ortho size 5).
  Rgb At(float x, float y) {
    return Pixel(static_cast<int>(kW / 2.0f + x * kPpu), static_cast<int>(kH / 2.0f - y * kPpu));
  }
  bool Warned(const std::string& part) const {
    for (const TraceEvent& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == "warning" && e.Text("text").find(part) != std::string::npos)
        return true;
    return false;
  }
  /// A red label of `fontSize` at the middle of the view, its text set by the caller.
  Text* RedLabel(float fontSize) {
    auto* t = engine_.CreateObject("Label").Add<Text>();
    t->fontSize = fontSize;
    t->color = kRed;
    return t;
  }
  /// Red pixels per column, from the rightmost column with any to the leftmost.
  std::vector<int> RedColumns() {
    std::vector<int> columns;
    for (int x = kW - 1; x >= 0; --x) {
      int red = 0;
      for (int y = 0; y < kH; ++y) red += Pixel(x, y).r > 128 ? 1 : 0;
      if (red > 0 || !columns.empty()) columns.push_back(red);
    }
    while (!columns.empty() && columns.back() == 0) columns.pop_back();
    return columns;
  }
  int CountNotBackground() {
    std::vector<Uint32> frame(static_cast<size_t>(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), kW * 4), 0);
    int n = 0;
    for (Uint32 v : frame)
      if ((v & 0xFFFFFFu) != 0x0000FFu) ++n;
    return n;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  Engine engine_;
  Camera* camera_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

// ------------------------------------------------------------------ order, tint, hiding

class DrawOrderTest : public SdlRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawOrderTest, HigherSortingOrderDrawsOnTopWhicheverCameFirst) {
  bool highFirst = GetParam();
  if (highFirst) Square("High", {1, 0, 0}, 4, kGreen, 5);
  Square("Low", {-1, 0, 0}, 4, kRed, 2);
  if (!highFirst) Square("High", {1, 0, 0}, 4, kGreen, 5);
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kGreenRgb)) << "overlap";
  EXPECT_TRUE(Near(At(-2.5f, 0), kRedRgb)) << "low only";
  EXPECT_TRUE(Near(At(2.5f, 0), kGreenRgb)) << "high only";
  EXPECT_TRUE(Near(At(0, 3.5f), kBlueRgb)) << "background";
}
INSTANTIATE_TEST_SUITE_P(BothCreationOrders, DrawOrderTest, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "high_first" : "low_first"); });

TEST_F(SdlRenderTest, EqualOrdersDrawInTreeOrder) {
  Square("First", {0, 0, 0}, 4, kRed, 3);
  Square("Second", {1, 0, 0}, 4, kGreen, 3);
  Draw();
  EXPECT_TRUE(Near(At(0.5f, 0), kGreenRgb));
}

TEST_F(SdlRenderTest, TintColoursShapesAndModulatedPictures) {
  Square("Baked", {-4, 0, 0}, 3, kRed);  // the tint drawn into the shape
  SceneObject& dot = engine_.CreateObject("Dot");
  dot.transform.localPosition = {4, 0, 0};
  auto* r = dot.Add<Sprite>();
  r->SetSprite(MakeSprite("shape:dot", {3, 3}));  // a white picture the renderer modulates
  r->color = kRed;
  Square("Half", {0, 0, 0}, 3, {1, 0, 0, 0.5f});
  for (int frame = 0; frame < 3; ++frame) {  // a new look is stood in for, then drawn in: same pixels
    Draw();
    EXPECT_TRUE(Near(At(-4, 0), kRedRgb)) << frame;
    EXPECT_TRUE(Near(At(4, 0), kRedRgb)) << frame;
    EXPECT_TRUE(Near(At(0, 0), {128, 0, 127}, 4)) << "half red over blue, frame " << frame;
  }
}

TEST_F(SdlRenderTest, RotationTurnsTheSpriteFirstFrameAndAfter) {
  Square("Diamond", {0, 0, 0}, 4, kRed)->owner().transform.localRotation = 45;
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    EXPECT_TRUE(Near(At(0, 2.5f), kRedRgb)) << "the top corner, frame " << frame;
    EXPECT_TRUE(Near(At(1.8f, 1.8f), kBlueRgb)) << "where the upright square's corner was, frame " << frame;
  }
}

TEST_F(SdlRenderTest, StillLayerNeverShowsAStalePicture) {
  Sprite* first = Square("A", {-3, 0, 0}, 2, kRed, 0);
  Square("B", {0, 0, 0}, 2, kRed, 1);
  Square("C", {3, 0, 0}, 2, kRed, 2);
  Sprite* top = Square("D", {0, 3, 0}, 1, kRed, 3);
  // Drawn in full each time (as after the window lost its picture): a still frame is then one copy, once
  // the small square's own picture is made (a settled look, after a few frames of a stand-in).
  for (int i = 0; i < 6; ++i) {
    Scene().Invalidate();
    Draw();
  }
  EXPECT_EQ(Scene().layeredCount(), Scene().drawnCount()) << "a still frame is one copy";
  top->owner().transform.localPosition = {2, 3, 0};  // above the layer: drawn on it
  Draw();
  EXPECT_TRUE(Near(At(2, 3), kRedRgb));
  EXPECT_TRUE(Near(At(0, 3), kBlueRgb));
  first->color = kGreen;  // inside the layer: the layer goes
  Draw();
  EXPECT_TRUE(Near(At(-3, 0), kGreenRgb));
  first->owner().SetActive(false);
  Draw();
  EXPECT_TRUE(Near(At(-3, 0), kBlueRgb));
  EXPECT_TRUE(Near(At(3, 0), kRedRgb));
}

TEST_F(SdlRenderTest, APictureBiggerThanTheViewIsCutToThePartInView) {
  // Far bigger than any picture is drawn (stretched from a capped one), and one half off the right edge.
  Square("Huge", {0, 0, 0}, 200, kGreen, 0);
  Square("Half", {6, 0, 0}, 6, kRed, 1);  // x 3 to 9; the view ends at 8.9
  Square("Gone", {30, 0, 0}, 4, kRed, 2);  // wholly out of view
  Draw();
  for (Vec2 p : {Vec2{-8.5f, 4.5f}, Vec2{-8.5f, -4.5f}, Vec2{0, 0}, Vec2{2.5f, 4.5f}})
    EXPECT_TRUE(Near(At(p.x, p.y), kGreenRgb, 24)) << p.x << "," << p.y;
  EXPECT_TRUE(Near(At(4, 0), kRedRgb, 24));
  EXPECT_TRUE(Near(At(8.8f, 0), kRedRgb, 24));
  EXPECT_TRUE(Near(At(2.5f, 0), kGreenRgb, 24));
  EXPECT_EQ(Scene().drawnCount(), 2) << "nothing is copied for a picture out of view";
}

TEST_F(SdlRenderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  Square("Hidden", {-5, 0, 0}, 2, kRed)->owner().SetActive(false);
  SceneObject& parent = engine_.CreateObject("Parent");
  parent.SetActive(false);
  Square("UnderHidden", {0, 0, 0}, 2, kRed, 0, &parent);
  Square("Disabled", {5, 0, 0}, 2, kRed)->enabled = false;
  Draw();
  EXPECT_TRUE(Near(At(-5, 0), kBlueRgb));
  EXPECT_TRUE(Near(At(0, 0), kBlueRgb));
  EXPECT_TRUE(Near(At(5, 0), kBlueRgb));
  EXPECT_EQ(Scene().drawnCount(), 0);
}

// A red square of side 2 under a chain of objects, each with a group opacity or none: how opaque, and how
// wide, it is drawn.
struct FadeCase {
  const char* name;
  std::vector<float> groups;  ///< from the root down to the square's own object; 1 = no group there
  bool lastGroupDisabled = false;
  float threshold = 0;  ///< the square's dissolve
  float alpha = 1;      ///< what is drawn
  float side = 2;
};
class FadeTest : public SdlRenderTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, GroupsMultiplyDownTheTreeAndADissolveFadesAndShrinks) {
  const FadeCase& c = GetParam();
  SceneObject* parent = nullptr;
  for (size_t i = 0; i + 1 < c.groups.size(); ++i) {
    parent = &engine_.CreateObject("Level" + std::to_string(i), parent);
    if (c.groups[i] != 1) parent->Add<GroupAlpha>()->alpha = c.groups[i];
  }
  Sprite* square = Square("Square", {0, 0, 0}, 2, kRed, 0, parent);
  if (!c.groups.empty() && c.groups.back() != 1) {
    auto* own = square->owner().Add<GroupAlpha>();
    own->alpha = c.groups.back();
    own->enabled = !c.lastGroupDisabled;
  }
  if (c.threshold > 0) square->material.SetFloat("_Threshold", c.threshold);
  Draw();
  const int red = static_cast<int>(std::lround(255 * c.alpha));
  EXPECT_TRUE(Near(At(0, 0), {red, 0, 255 - red})) << c.name;
  const float inside = c.side / 2 - 0.15f, outside = c.side / 2 + 0.15f;
  EXPECT_TRUE(Near(At(inside, 0), {red, 0, 255 - red})) << c.name;
  EXPECT_TRUE(Near(At(outside, 0), kBlueRgb)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Opacity, FadeTest,
    ::testing::Values(FadeCase{"no group", {}},
                      FadeCase{"a group on the object", {0.5f}, false, 0, 0.5f},
                      FadeCase{"a group two levels up", {0.5f, 1, 1}, false, 0, 0.5f},
                      FadeCase{"groups above each other multiply", {0.5f, 1, 0.5f}, false, 0, 0.25f},
                      FadeCase{"a disabled group counts for nothing", {0.5f, 0.2f}, true, 0, 0.5f},
                      FadeCase{"a group at 0 hides it", {0.0f, 1}, false, 0, 0},
                      FadeCase{"a dissolve halfway", {}, false, 0.5f, 0.5f, 1.5f},
                      FadeCase{"a dissolve inside a group", {0.5f, 1}, false, 0.5f, 0.25f, 1.5f}),
    [](const ::testing::TestParamInfo<FadeCase>& row) {
      std::string name = row.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// ------------------------------------------------------------------ the camera

struct CameraCase {
  const char* name;
  Vec2 camera;
  float ortho;
  Vec2 object;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
class CameraMappingTest : public SdlRenderTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraMappingTest, WorldPointLandsOnItsPixel) {
  const CameraCase& c = GetParam();
  camera_->transform().localPosition = {c.camera.x, c.camera.y, -10};
  camera_->orthographicSize = c.ortho;
  Square("Marker", {c.object.x, c.object.y, 0}, 0.5f * c.ortho / 5, kRed);
  Draw();
  float ppu = kH / (2 * c.ortho);
  int px = static_cast<int>(kW / 2.0f + (c.object.x - c.camera.x) * ppu);
  int py = static_cast<int>(kH / 2.0f - (c.object.y - c.camera.y) * ppu);  // y up in the world, down on screen
  EXPECT_TRUE(Near(Pixel(px, py), kRedRgb));
  EXPECT_TRUE(Near(Pixel(px + 10, py), kBlueRgb));
  EXPECT_TRUE(Near(Pixel(px, py - 10), kBlueRgb));
}
INSTANTIATE_TEST_SUITE_P(Views, CameraMappingTest,
                         ::testing::Values(CameraCase{"Centre", {0, 0}, 5, {0, 0}},
                                           CameraCase{"UpperLeft", {0, 0}, 5, {-6, 3}},
                                           CameraCase{"LowerRight", {0, 0}, 5, {7, -4}},
                                           CameraCase{"MovedCamera", {3, 2}, 5, {4, 3}},
                                           CameraCase{"ZoomedIn", {0, 0}, 2.5f, {2, -1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SdlRenderTest, WithoutMainCameraTheDefaultViewIsUsed) {
  camera_->owner().tag = "";
  Square("Marker", {2, 1, 0}, 0.5f, kRed);
  Draw();
  EXPECT_TRUE(Near(At(2, 1), kRedRgb));
}

TEST_F(SdlRenderTest, ScaleAndParentsSizeTheSprite) {
  SceneObject& parent = engine_.CreateObject("Parent");
  parent.transform.localPosition = {2, 0, 0};
  parent.transform.localScale = {2, 2, 1};
  Square("Child", {1, 0, 0}, 1, kRed, 0, &parent);  // world centre x 4, side 2
  Draw();
  EXPECT_TRUE(Near(At(4.8f, 0.8f), kRedRgb));
  EXPECT_TRUE(Near(At(5.3f, 0), kBlueRgb));
}

TEST_F(SdlRenderTest, LogicalSizeScalesEverythingAndTheStillLayerAlike) {
  // The window's letterboxing: a 160×90 game shown at twice the size.
  engine_.SetScreenSize(kW / 2, kH / 2);
  ASSERT_EQ(SDL_RenderSetLogicalSize(sdl_, kW / 2, kH / 2), 0) << SDL_GetError();
  Square("Left", {-3, 0, 0}, 2, kRed, 0);
  Square("Middle", {0, 0, 0}, 2, kGreen, 1);
  Square("Right", {3, 0, 0}, 2, kRed, 2);
  for (int frame = 0; frame < 4; ++frame) {  // drawn afresh, then from the kept layer
    Scene().Invalidate();  // drawn in full, not left as it is
    Draw();
    EXPECT_TRUE(Near(At(-3, 0), kRedRgb)) << frame;
    EXPECT_TRUE(Near(At(0.9f, 0.9f), kGreenRgb)) << frame;
    EXPECT_TRUE(Near(At(1.5f, 0), kBlueRgb)) << frame;
    EXPECT_TRUE(Near(At(3, -0.9f), kRedRgb)) << frame;
  }
  EXPECT_GT(Scene().layeredCount(), 0);
}

// A window of another size shows the 1280×720 game letterboxed: scaled by 0.625 at 800×600 and by 1.5625
// at 2000×1200. A picture's opaque middle is copied apart from the blended bands round it; no line of
// the background may show between them, wherever the picture lands.
class SeamTest : public SdlRenderTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SeamTest, NoLineOfTheBackgroundShowsInsideAPicture) {
  const auto [windowW, windowH] = GetParam();
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(window, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(window);
  ASSERT_NE(sdl, nullptr);
  ASSERT_EQ(SDL_RenderSetLogicalSize(sdl, 1280, 720), 0) << SDL_GetError();
  engine_.SetScreenSize(1280, 720);
  camera_->backgroundColor = {1, 0, 1, 1};  // magenta: in none of the pictures
  const char* pictures[] = {"shape:close", "shape:button", "shape:boat", "shape:card"};
  int n = 0;
  for (float y = -3.9f; y < 4; y += 2.6f)
    for (float x = -7.6f; x < 7.8f; x += 2.35f) {
      SceneObject& o = engine_.CreateObject("Picture " + std::to_string(n));
      o.transform.localPosition = {x + 0.013f * static_cast<float>(n), y + 0.029f * static_cast<float>(n), 0};
      auto* sprite = o.Add<Sprite>();
      sprite->SetSprite(MakeSprite(pictures[n % 4], {1.1f + 0.037f * static_cast<float>(n % 7), 1.3f}));
      ++n;
    }
  {
    SceneRenderer scene(sdl);
    for (int frame = 0; frame < 4; ++frame) {  // the exact pictures are made once asked for a few frames
      scene.Invalidate();
      scene.Draw(engine_);
    }
    std::vector<Uint32> px(static_cast<size_t>(windowW) * static_cast<size_t>(windowH));
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), windowW * 4), 0);
    auto background = [&](int x, int y) {
      return (px[static_cast<size_t>(y) * static_cast<size_t>(windowW) + static_cast<size_t>(x)] & 0xFFFFFFu) ==
             0xFF00FFu;
    };
    // A seam: a background pixel with picture on both sides of it, across or along.
    int seams = 0;
    for (int y = 1; y + 1 < windowH; ++y)
      for (int x = 1; x + 1 < windowW; ++x)
        if (background(x, y) && ((!background(x - 1, y) && !background(x + 1, y)) ||
                                 (!background(x, y - 1) && !background(x, y + 1))))
          ++seams;
    EXPECT_EQ(seams, 0) << windowW << "x" << windowH;

    // While a new scene waits for its pictures the window shows the last frame again, kept as one
    // picture once the last scene's weigh more than it: here with a card as big as the view behind.
    SceneObject& card = engine_.CreateObject("Card");
    card.Add<Sprite>()->SetSprite(MakeSprite("shape:card", {16, 9}));
    card.Get<Sprite>()->sortingOrder = -1;
    for (int frame = 0; frame < 4; ++frame) {
      scene.Invalidate();
      scene.Draw(engine_);
    }
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), windowW * 4), 0);
    std::vector<SceneObject*> all;
    engine_.Visit([&](SceneObject& o) { if (o.name != "Main Camera") all.push_back(&o); }, true);
    for (SceneObject* o : all) engine_.RequestDestroy(o, 0);
    engine_.Step(1.0 / 60);
    scene.PrepareNewScene(engine_);
    EXPECT_EQ(scene.pictures().textureCount(), 0) << "the last scene's pictures were kept through the wait";
    scene.Repeat();
    std::vector<Uint32> again(px.size());
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, again.data(), windowW * 4), 0);
    int moved = 0;
    for (size_t i = 0; i < px.size(); ++i) moved += (px[i] & 0xFFFFFFu) != (again[i] & 0xFFFFFFu);
    EXPECT_EQ(moved, 0) << "the held frame differs from the frame it holds";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(window);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SeamTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{2000, 1200}, std::pair{1280, 720}),
                         [](const auto& param) {
                           return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

// ------------------------------------------------------------------ motions

TEST_F(SdlRenderTest, HopLiftsTheObjectAndItsChildrenWhileTheTransformStays) {
  Sprite* piece = Square("Piece", {0, 0, 0}, 1, kRed);
  Square("Hat", {0, 1, 0}, 0.5f, kGreen, 1, &piece->owner());
  auto* anim = piece->owner().Add<AnimationController>();
  anim->motions["Jump"] = {Motion::Kind::Hop, 1.0f, 2.0f};
  anim->SetTrigger("Jump");
  engine_.Step(0.5);  // half way: the top of the hop
  Draw();
  EXPECT_TRUE(Near(At(0, 2), kRedRgb));
  EXPECT_TRUE(Near(At(0, 3), kGreenRgb));
  EXPECT_TRUE(Near(At(0, 0), kBlueRgb));
  EXPECT_EQ(piece->transform().position(), (Vec3{0, 0, 0}));
  engine_.Step(0.6);  // over: back on its spot
  Draw();
  EXPECT_TRUE(Near(At(0, 0), kRedRgb));
}

TEST(SdlMotionTest, PosesStartAndEndAtRest) {
  for (Motion::Kind kind : {Motion::Kind::Hop, Motion::Kind::Shake, Motion::Kind::Squash, Motion::Kind::Wink,
                            Motion::Kind::Pulse, Motion::Kind::Spin}) {
    Motion m{kind, 0.5f, 0.4f};
    for (float p : {0.0f, 1.0f}) {
      Sdl::MotionPose pose = Sdl::PoseAt(m, p);
      EXPECT_NEAR(pose.offset.x, 0, 1e-5f) << static_cast<int>(kind);
      EXPECT_NEAR(pose.offset.y, 0, 1e-5f) << static_cast<int>(kind);
      EXPECT_NEAR(pose.scale.x, 1, 1e-5f) << static_cast<int>(kind);
      EXPECT_NEAR(pose.scale.y, 1, 1e-5f) << static_cast<int>(kind);
      EXPECT_NEAR(std::remainder(pose.rotation, 360.0f), 0, 1e-3f) << static_cast<int>(kind);
    }
  }
  Sdl::MotionPose squash = Sdl::PoseAt({Motion::Kind::Squash, 0.2f, 0.2f}, 0.5f);
  EXPECT_NEAR(squash.scale.y, 0.8f, 1e-5f);
  EXPECT_NEAR(squash.scale.x, 1.1f, 1e-5f);
}

// ------------------------------------------------------------------ particles and trails

TEST_F(SdlRenderTest, ParticleBurstShowsWhilePlayingAndRepeatsExactly) {
  SceneObject& o = engine_.CreateObject("Burst");
  auto* ps = o.Add<ParticleEffect>();
  ps->style = ParticleEffect::Style::Confetti;
  ps->duration = 2;
  ps->count = 60;
  ps->Play();
  engine_.Step(0.5);
  Draw();
  int lit = CountNotBackground();
  EXPECT_GT(lit, 20);
  Rgb sample = At(-3, 1);
  Draw();  // same state, same picture
  EXPECT_EQ(CountNotBackground(), lit);
  EXPECT_TRUE(Near(At(-3, 1), sample, 0));
  engine_.Step(2);
  Draw();
  EXPECT_EQ(CountNotBackground(), 0);
}

TEST_F(SdlRenderTest, TrailFollowsAMovingPieceAndFadesAtRest) {
  SceneObject& o = engine_.CreateObject("Piece");
  auto* trail = o.Add<Trail>();
  trail->color = {1, 1, 1, 1};
  trail->width = 0.6f;
  trail->time = 0.5f;
  for (int i = 0; i <= 10; ++i) {  // sweep from x -4 to 0
    o.transform.localPosition = {-4 + 0.4f * static_cast<float>(i), 0, 0};
    engine_.Step(1.0 / 60);
    Draw();
  }
  Rgb behind = At(-0.8f, 0);
  EXPECT_GT(behind.r, 40) << "a pale ribbon behind the piece";
  EXPECT_TRUE(Near(At(-0.8f, 2), kBlueRgb));
  for (int i = 0; i < 40; ++i) {
    engine_.Step(1.0 / 60);
    Draw();
  }
  EXPECT_TRUE(Near(At(-0.8f, 0), kBlueRgb));
}

// ------------------------------------------------------------------ pictures, fonts, screenshots

TEST_F(SdlRenderTest, MissingEmojiFontGivesAPlainShapeAndAWarning) {
  Sdl::PictureFonts fonts;
  fonts.emoji = "/nonexistent/NoEmoji.ttf";
  Scene(fonts);
  SceneObject& o = engine_.CreateObject("Duck");
  auto* r = o.Add<Sprite>();
  r->SetSprite(MakeSprite("🦆", {4, 4}));
  Draw();
  EXPECT_FALSE(Near(At(0, 0), kBlueRgb, 20)) << "something stands in for the duck";
  EXPECT_TRUE(Warned("/nonexistent/NoEmoji.ttf"));
  Draw();  // no second warning, no crash
}

// A label font that is not installed, or letters no font has, are named once in the log; what can be drawn
// still is.
TEST_F(SdlRenderTest, MissingLabelFontsAreNamedOnceAndTheRestIsStillDrawn) {
  Sdl::PictureFonts fonts;
  fonts.label = "No Such Family Kinnoli:bold";
  Scene(fonts);
  Text* t = RedLabel(2);
  t->text = "HHHH";
  Draw();
  EXPECT_TRUE(Warned("Pictures: no label font No Such Family Kinnoli:bold (fontconfig finds none)"));
  EXPECT_GT(RedColumns().size(), 20u) << "fontconfig's font for the letters draws them";

  t->text = "HH \U00013000\U00013001";  // Egyptian hieroglyphs: no installed font has them
  Draw();
  t->text = "\U00013002";
  Draw();
  int warnings = 0;
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "log" && e.Text("text").find("(script Egyp") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  t->text = "HH \U00013000\U00013001";
  Draw();
  EXPECT_GT(RedColumns().size(), 10u) << "the letters a font has still show";
}

TEST_F(SdlRenderTest, UnknownShapeIsWarnedOnceAndStillDrawn) {
  SceneObject& o = engine_.CreateObject("Blob");
  o.Add<Sprite>()->SetSprite(MakeSprite("shape:no_such_thing", {4, 4}));
  Draw();
  Draw();
  EXPECT_FALSE(Near(At(0, 0), kBlueRgb, 20));
  int warnings = 0;
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "log" && e.Text("text").find("shape:no_such_thing") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(SdlRenderTest, EmojiComeOutInColour) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.emoji)) GTEST_SKIP() << "no emoji font installed";
  camera_->backgroundColor = {1, 1, 1, 1};
  SceneObject& o = engine_.CreateObject("Frog");
  o.Add<Sprite>()->SetSprite(MakeSprite("🐸", {6, 6}));
  Draw();
  int coloured = 0;
  for (int y = 40; y < 140; y += 4)
    for (int x = 110; x < 210; x += 4) {
      Rgb p = Pixel(x, y);
      if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80) ++coloured;  // saturated, not grey
    }
  EXPECT_GT(coloured, 40);
  EXPECT_FALSE(Warned("emoji"));
}

// The colour font's glyphs are PNGs: a scene drawn ahead has them decoded on the worker, so the frame at
// a scene switch decodes none. A picture the font turns out not to have is still drawn, with one warning.
TEST_F(SdlRenderTest, AScenesEmojiAreDecodedOnTheWorkerAndAMissingOneStandsInWithAWarning) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.emoji)) GTEST_SKIP() << "no emoji font installed";
  const char* pictures[] = {"🐸", "🦆", "🐄", "🍎", "一"};  // the last is no emoji
  float x = -6;
  for (const char* picture : pictures) {
    SceneObject& o = engine_.CreateObject(picture);
    o.transform.localPosition = {x, 0, 0};
    o.Add<Sprite>()->SetSprite(MakeSprite(picture, {2, 2}));
    x += 3;
  }
  Scene().PrepareNewScene(engine_);
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  Scene().ForgetOtherScenes();
  Draw();
  EXPECT_EQ(Scene().pictures().glyphsMadeHere(), 0);
  EXPECT_TRUE(Warned("cannot draw '一'"));
  EXPECT_FALSE(Warned("cannot draw '🐸'"));
  EXPECT_FALSE(Near(At(6, 0), kBlueRgb, 20)) << "the stand-in tile is missing";
}

TEST_F(SdlRenderTest, APieceGrowingInIsNeverItsTinyPictureStretchedUp) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.emoji)) GTEST_SKIP() << "no emoji font installed";
  camera_->backgroundColor = {1, 1, 1, 1};
  SceneObject& o = engine_.CreateObject("Frog");
  o.Add<Sprite>()->SetSprite(MakeSprite("🐸", {6, 6}));
  // Brightness spread over the frog's box: a stretched-up tiny picture is one blurred patch of its mean colour.
  auto spread = [&] {
    int lo = 255, hi = 0;
    for (int y = 50; y < 130; y += 2)
      for (int x = 120; x < 200; x += 2) {
        Rgb p = Pixel(x, y);
        int v = (p.r + p.g + p.b) / 3;
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
    return hi - lo;
  };
  for (float scale : {0.02f, 0.05f, 0.3f, 1.0f}) {
    o.transform.localScale = {scale, scale, 1};
    Draw();
  }
  EXPECT_GT(spread(), 150) << "the grown frog shows its eyes and mouth";
}

TEST_F(SdlRenderTest, EmojiEdgesBlendWithoutADarkFringe) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.emoji)) GTEST_SKIP() << "no emoji font installed";
  camera_->backgroundColor = {1, 1, 1, 1};
  SceneObject& o = engine_.CreateObject("Orange");
  o.Add<Sprite>()->SetSprite(MakeSprite("🟧", {2.5f, 2.5f}));  // flat orange: red is full throughout
  Draw();
  for (int x = 120; x < 200; ++x) EXPECT_GE(Pixel(x, kH / 2).r, 245) << "x " << x;
}

TEST(LabelMarkupTest, SizeTagsGoAndTheirTextStays) {
  const struct {
    const char* text;
    const char* drawn;
  } cases[] = {
      {"1<size=30>ST</size>", "1ST"},
      {"plain", "plain"},
      {"", ""},
      {"<size=12>a</size><size=40>b</size>", "ab"},
      {"a < b", "a < b"},                  // not a tag
      {"<b>bold</b>", "<b>bold</b>"},      // only size tags are known
      {"cut <size=30", "cut <size=30"},    // an unclosed tag is kept as it is
      {"2<SIZE=30>ND</SIZE>", "2<SIZE=30>ND</SIZE>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sdl::WithoutMarkup(c.text), c.drawn) << c.text;
}

TEST_F(SdlRenderTest, LabelsAreDrawnInTheirColour) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.label)) GTEST_SKIP() << "no label font installed";
  SceneObject& o = engine_.CreateObject("Label");
  auto* t = o.Add<Text>();
  t->text = "HHHH";
  t->fontSize = 3;
  t->color = kRed;
  Draw();
  int red = 0;
  for (int x = 100; x < 220; ++x)
    if (Near(Pixel(x, 90), kRedRgb, 30)) ++red;
  EXPECT_GT(red, 8);
}

// Shaped, a vowel sign joins its consonant and Arabic letters join each other: the word comes out much
// narrower than its letters drawn one by one. Unshaped, it is about as wide as they are.
TEST_F(SdlRenderTest, LabelsAreShapedInTheirOwnScript) {
  Sdl::PictureFonts fonts;
  if (!Sdl::FontFinder().ForText(fonts.label, "हि", "hi")) GTEST_SKIP() << "no Devanagari font installed";
  Sdl::Pictures pictures(sdl_, fonts);
  auto width = [&](const char* text) { return pictures.Label(text, 60, {0, 0, 0, 1}).width; };
  struct Case {
    const char* word;
    std::vector<const char*> letters;
  };
  const Case cases[] = {
      {"हि", {"ह", "ि"}},  // ha, then the i sign drawn before it
      {"العربية", {"ا", "ل", "ع", "ر", "ب", "ي", "ة"}},
  };
  for (const Case& c : cases) {
    int apart = 0;
    for (const char* letter : c.letters) apart += width(letter);
    EXPECT_LT(width(c.word), apart * 4 / 5) << c.word;
  }
}

// Digits inside Arabic keep their order: the number at the right-hand end of "12 دقيقة" looks like "12"
// drawn alone, not like "21".
TEST_F(SdlRenderTest, DigitsInArabicTextReadInTheirOwnOrder) {
  if (!Sdl::FontFinder().ForText(Sdl::PictureFonts{}.label, "دقيقة", "ar")) GTEST_SKIP() << "no Arabic font installed";
  Text* t = RedLabel(2.5f);
  auto profile = [&](const std::string& text) {
    t->text = text;
    Draw();
    return RedColumns();
  };
  const std::vector<int> twelve = profile("12"), twentyOne = profile("21"), label = profile("12 دقيقة");
  ASSERT_GT(twelve.size(), 10u);
  ASSERT_GT(label.size(), twelve.size());
  auto distance = [&](const std::vector<int>& number) {
    int d = 0;
    for (size_t i = 0; i < number.size(); ++i) d += std::abs(number[i] - label[i]);
    return d;
  };
  EXPECT_LT(distance(twelve) * 3, distance(twentyOne)) << "the number reads backwards";
}

// Vowel marks stacked over the letters reach above the line; the letters stay the size of unmarked ones.
TEST_F(SdlRenderTest, StackedMarksLeaveTheLettersTheirSize) {
  if (!Sdl::FontFinder().ForText(Sdl::PictureFonts{}.label, "بطة", "ar")) GTEST_SKIP() << "no Arabic font installed";
  Text* t = RedLabel(2.5f);
  t->text = "\u0628\u0637\u0629";  // duck, unvowelled
  Draw();
  const size_t plain = RedColumns().size();
  t->text = "\u0628\u064E\u0637\u0651\u064E\u0629";  // with fatha, shadda and fatha stacked on it
  Draw();
  const size_t vowelled = RedColumns().size();
  ASSERT_GT(plain, 20u);
  EXPECT_NEAR(static_cast<double>(vowelled), static_cast<double>(plain), plain * 0.05);
}

TEST_F(SdlRenderTest, ALineLongerThanItsWidestIsDrawnSmallerToFit) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.label)) GTEST_SKIP() << "no label font installed";
  Text* t = RedLabel(1.5f);
  t->text = "Schildkröte";
  Draw();
  const size_t free = RedColumns().size();
  t->maxWidth = 6;
  Draw();
  const size_t fitted = RedColumns().size();
  ASSERT_GT(free, static_cast<size_t>(6 * kPpu) + 10) << "the line should need shrinking";
  EXPECT_LE(fitted, static_cast<size_t>(6 * kPpu) + 1);
  EXPECT_GT(fitted, static_cast<size_t>(5 * kPpu)) << "shrunk only as much as needed";
  t->text = "Ente";  // a short line keeps its size
  Draw();
  const size_t shortFitted = RedColumns().size();
  t->maxWidth = 0;
  Draw();
  EXPECT_EQ(shortFitted, RedColumns().size());
}

// A scene's pictures and labels, shown or hidden, are made ahead on the worker: once pumped, drawing the
// scene makes nothing of its own and shows what it always showed, a hidden panel shown later included.
TEST_F(SdlRenderTest, APreparedSceneIsDrawnWithoutMakingPictures) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.label)) GTEST_SKIP() << "no label font installed";
  Tile("Sky", {0, 0, 0}, 8, kRed);
  SceneObject& panel = engine_.CreateObject("Panel");
  Tile("Card", {3, 1, 0}, 3, kGreen, 2, &panel);
  SceneObject& title = engine_.CreateObject("Title", &panel);
  title.transform.localPosition = {-3, 2, 0};
  auto* text = title.Add<Text>();
  text->text = "1<size=30>ST</size>";  // drawn without its size tags, and asked for ahead the same way
  text->fontSize = 1;
  text->color = kGreen;
  text->sortingOrder = 3;
  panel.SetActive(false);
  Sprite* ghost = Tile("Ghost", {-3, -2, 0}, 2, kGreen, 1);
  ghost->color.a = 0;  // fades in later: its opaque look is the one every step draws from

  Scene().Prepare(engine_);
  EXPECT_GT(Scene().pictures().pending(), 0);
  EXPECT_EQ(Scene().pictures().textureCount(), 0) << "asking ahead made a picture at once";
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  ASSERT_EQ(Scene().pictures().pending(), 0);
  const int made = Scene().pictures().textureCount();
  EXPECT_EQ(made, 4);

  Draw();
  EXPECT_TRUE(Near(At(0, 0), kRedRgb));
  panel.SetActive(true);
  ghost->color.a = 1;
  Draw();
  EXPECT_TRUE(Near(At(3, 1), kGreenRgb));
  EXPECT_TRUE(Near(At(-3, -2), kGreenRgb));
  EXPECT_EQ(Scene().pictures().textureCount(), made) << "a prepared picture was made again";
}

// A panel only a grown-up opens is not painted while the child plays; once the gate in front of it shows,
// it is painted ahead like any hidden picture, and shows without being made at first sight.
TEST_F(SdlRenderTest, APanelBehindAGateIsPaintedAheadOnlyWhileTheGateShows) {
  Tile("Sky", {0, 0, 0}, 8, kRed);
  SceneObject& gate = engine_.CreateObject("Gate");
  Tile("Keypad", {-3, 0, 0}, 2, kGreen, 1, &gate);
  SceneObject& panel = engine_.CreateObject("Panel");
  Tile("Card", {3, 1, 0}, 3, kGreen, 2, &panel);
  gate.SetActive(false);
  panel.SetActive(false);
  panel.drawnAhead = false;
  panel.drawnAheadWhile = &gate;
  auto prepared = [&] {
    Scene().Prepare(engine_);
    for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
    return Scene().pictures().textureCount();
  };
  EXPECT_EQ(prepared(), 2) << "the sky and the hidden gate, not the panel behind it";
  gate.SetActive(true);
  EXPECT_EQ(prepared(), 3);
  gate.SetActive(false);
  panel.SetActive(true);
  Draw();
  EXPECT_TRUE(Near(At(3, 1), kGreenRgb));
  EXPECT_EQ(Scene().pictures().textureCount(), 3) << "the panel's picture was made again at first sight";
}

// A decoded emoji glyph is held only while a picture of it is: a menu that has shown every game's picture
// does not keep them all decoded for the rest of the day. Shown again, it is decoded again.
TEST_F(SdlRenderTest, AnEmojiNobodyShowsAnyMoreLetsGoOfItsGlyph) {
  if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.emoji)) GTEST_SKIP() << "no emoji font installed";
  camera_->backgroundColor = {1, 1, 1, 1};
  SceneObject& frog = engine_.CreateObject("Frog");
  frog.Add<Sprite>()->SetSprite(MakeSprite("🐸", {6, 6}));
  Draw();
  const Rgb shown = At(0, 0);
  EXPECT_EQ(Scene().pictures().glyphsHeld(), 1);
  frog.SetActive(false);
  for (int i = 0; i < 150; ++i) {  // 5 s at 30 frames a second
    engine_.Step(1.0 / 30);
    Draw();
  }
  EXPECT_EQ(Scene().pictures().textureCount(), 0);
  EXPECT_EQ(Scene().pictures().glyphsHeld(), 0) << "a glyph nothing shows is still held decoded";
  frog.SetActive(true);
  Draw();
  EXPECT_TRUE(Near(At(0, 0), shown, 2)) << "shown again, the emoji is not the same";
  EXPECT_EQ(Scene().pictures().glyphsHeld(), 1);
}

TEST_F(SdlRenderTest, APictureNobodyAsksForIsReleasedAfterAFewSeconds) {
  Tile("Stays", {-2, 0, 0}, 2, kRed);
  Sprite* gone = Tile("Goes", {2, 0, 0}, 2, kGreen);
  SceneObject& hidden = engine_.CreateObject("Hidden");
  Tile("Card", {0, 2, 0}, 3, kRed, 1, &hidden);
  hidden.SetActive(false);
  Draw();
  Draw();
  ASSERT_EQ(Scene().pictures().textureCount(), 2);
  Scene().Prepare(engine_);
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  ASSERT_EQ(Scene().pictures().textureCount(), 3);

  gone->color = kRed;  // now the same picture as the one that stays: its green one is asked for no more
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      if (i % 60 == 0) Scene().Prepare(engine_);  // as the window does while a scene plays
      Draw();
    }
  };
  frames(150);
  EXPECT_EQ(Scene().pictures().textureCount(), 3) << "a picture left for a moment was not kept";
  frames(150);
  EXPECT_EQ(Scene().pictures().textureCount(), 2) << "a picture nobody asked for in 5 s is still held";
  hidden.SetActive(true);
  Draw();
  EXPECT_TRUE(Near(At(0, 2.5f), kRedRgb));
  EXPECT_EQ(Scene().pictures().textureCount(), 2) << "the prepared hidden picture was made again";
}

TEST_F(SdlRenderTest, APictureIsReleasedAfterItsSecondsHoweverSlowlyFramesCome) {
  Tile("Stays", {-2, 0, 0}, 2, kRed);
  Sprite* gone = Tile("Goes", {2, 0, 0}, 2, kGreen);
  Draw();
  Draw();
  ASSERT_EQ(Scene().pictures().textureCount(), 2);
  gone->owner().SetActive(false);
  for (int i = 0; i < 150; ++i) {  // 5 s at 30 frames a second, as an idle screen is stepped
    engine_.Step(1.0 / 30);
    Draw();
  }
  EXPECT_EQ(Scene().pictures().textureCount(), 1) << "a picture unasked for 5 s of slow frames is still held";
}

// Two scenes' pictures are never held at once: the last scene's go as soon as the new one has said what it
// shows, and the window shows the last frame, kept as one picture, until the new scene's are made. Where
// the last scene's pictures weigh less than that frame, they stay for the wait instead.
TEST_F(SdlRenderTest, ANewSceneLetsTheLastScenesPicturesGoBeforeItsOwnAreMade) {
  SceneObject& menu = engine_.CreateObject("Menu");
  Tile("Tile", {-2, 0, 0}, 14, kGreen, 0, &menu);  // bigger than the whole view: more than a frame
  Tile("Close", {3, 2, 0}, 1, kRed, 1, &menu);
  Draw();
  Draw();
  ASSERT_EQ(Scene().pictures().textureCount(), 2);

  engine_.RequestDestroy(&menu, 0);
  engine_.Step(1.0 / 60);
  SceneObject& game = engine_.CreateObject("Game");
  Tile("Close", {3, 2, 0}, 1, kRed, 1, &game);  // the same picture in both scenes
  Tile("Piece", {0, -2, 0}, 3, kGreen, 0, &game);
  Scene().PrepareNewScene(engine_);
  EXPECT_EQ(Scene().pictures().textureCount(), 1) << "the menu's tile is still held";
  Scene().Repeat();
  EXPECT_TRUE(Near(At(-2, 0.5f), kGreenRgb)) << "the last frame is not shown while the new scene waits";
  EXPECT_TRUE(Near(At(3, 2), kRedRgb));
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  Scene().ForgetOtherScenes();
  EXPECT_EQ(Scene().pictures().textureCount(), 2);

  Draw();
  EXPECT_TRUE(Near(At(0, -2), kGreenRgb));
  EXPECT_TRUE(Near(At(3, 2), kRedRgb));
  EXPECT_TRUE(Near(At(-2, 0.5f), kBlueRgb)) << "the gone tile is still on screen";
  EXPECT_EQ(Scene().pictures().textureCount(), 2) << "a picture both scenes show was made again";

  // The game's two small pictures weigh less than a frame: they stay until the next scene's are made.
  engine_.RequestDestroy(&game, 0);
  engine_.Step(1.0 / 60);
  Tile("Next", {-4, 2, 0}, 2, kGreen, 0, &engine_.CreateObject("Next scene"));
  Scene().PrepareNewScene(engine_);
  EXPECT_EQ(Scene().pictures().textureCount(), 2);
  Scene().Repeat();
  EXPECT_TRUE(Near(At(0, -2), kGreenRgb));
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  Scene().ForgetOtherScenes();
  EXPECT_EQ(Scene().pictures().textureCount(), 1);
}

TEST_F(SdlRenderTest, ASkyIsPaintedAtHalfItsSizeAndStillCoversItsBox) {
  const Color blue{0.6f, 0.8f, 1, 1};
  Sdl::Picture sky = Scene().pictures().Get("shape:sky", kW, kH, blue);
  EXPECT_EQ(sky.width, kW / 2);
  EXPECT_EQ(sky.height, kH / 2);
  // A turned picture is copied pixel for pixel: it keeps its full size.
  Sdl::Picture turned = Scene().pictures().Get("shape:sky", kW, kH, blue, 90);
  EXPECT_EQ(turned.boxW, kW);

  SceneObject& o = engine_.CreateObject("Sky");
  auto* r = o.Add<Sprite>();
  r->SetSprite(MakeSprite("shape:sky", {10 * kW / static_cast<float>(kH), 10}));
  r->color = blue;
  Draw();
  EXPECT_EQ(CountNotBackground(), kW * kH);
}

TEST_F(SdlRenderTest, APictureFadingInFromNearlyClearIsDrawnAheadInsteadOfHoldingTheFrame) {
  Tile("Backdrop", {-3, 0, 0}, 2, kGreen);
  Scene().Prepare(engine_);  // as the window does: the worker is running
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  const int before = Scene().pictures().textureCount();

  Sprite* panel = Tile("Panel", {2, 0, 0}, 3, Color{1, 0, 0, 0.02f});
  Draw();
  EXPECT_EQ(Scene().pictures().textureCount(), before) << "the faint first sight was made while drawing";
  for (long spins = 0; !Scene().Pump(50) && spins < 10'000'000; ++spins) std::this_thread::yield();
  for (int frame = 1; frame <= 20; ++frame) {
    panel->color.a = static_cast<float>(frame) / 20;
    Draw();
  }
  EXPECT_TRUE(Near(At(2, 0), kRedRgb));
  EXPECT_EQ(Scene().pictures().textureCount(), before + 1) << "the fade made more than its one picture";
}

TEST_F(SdlRenderTest, TwoSpritesFadingTogetherShareOnePictureForTheWholeFade) {
  Sprite* a = Tile("Ring", {-2, 0, 0}, 2, kRed);
  Sprite* b = Tile("Outline", {2, 0, 0}, 2, kRed);
  Draw();
  Draw();
  const int resting = Scene().pictures().textureCount();
  for (int frame = 1; frame <= 30; ++frame) {
    a->color.a = b->color.a = 1 - static_cast<float>(frame) / 31;
    Draw();
  }
  // Each frame's look is new; making every one of them would cost a picture a frame.
  EXPECT_LE(Scene().pictures().textureCount(), resting + 2);
  EXPECT_TRUE(Near(At(2, 0), {8, 0, 247}, 12));  // nearly faded out: mostly the blue background
}

TEST_F(SdlRenderTest, AnUnchangedFrameIsNotDrawnAgain) {
  Sprite* square = Square("Card", {0, 0, 0}, 4, kRed);
  Draw();
  EXPECT_TRUE(Scene().changed());
  // Paint over the target behind the renderer's back: a frame left alone keeps it, a drawn one clears it.
  auto scribble = [&] {
    SDL_SetRenderDrawColor(sdl_, 0, 255, 0, 255);
    SDL_Rect all{0, 0, kW, kH};
    SDL_RenderFillRect(sdl_, &all);
  };
  scribble();
  Draw();
  EXPECT_FALSE(Scene().changed());
  EXPECT_TRUE(Near(At(0, 0), kGreenRgb)) << "an idle frame touched the target";

  square->owner().transform.localPosition = {1, 0, 0};  // something moved
  Draw();
  EXPECT_TRUE(Scene().changed());
  EXPECT_TRUE(Near(At(0, 0), kRedRgb));
  EXPECT_TRUE(Near(At(0, 3.5f), kBlueRgb));

  scribble();
  Scene().Invalidate();  // the window lost its picture
  Draw();
  EXPECT_TRUE(Scene().changed());
  EXPECT_TRUE(Near(At(0, 3.5f), kBlueRgb));
}

TEST_F(SdlRenderTest, SavePngWritesTheFrame) {
  Square("Marker", {0, 0, 0}, 4, kRed);
  Draw();
  std::string path = (std::filesystem::temp_directory_path() / ("kinnoli_render_test_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(Scene().SavePng(path));
  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, kW);
  EXPECT_EQ(argb->h, kH);
  auto px = [&](int x, int y) { return static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFFu; };
  EXPECT_EQ(px(kW / 2, kH / 2), 0xFF0000u);
  EXPECT_EQ(px(5, 5), 0x0000FFu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(back);
  std::filesystem::remove(path);
  EXPECT_FALSE(Scene().SavePng("/nonexistent-dir/shot.png"));
}

}  // namespace
