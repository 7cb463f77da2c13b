// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game as the window draws it, at three moments: a half-full bowl, the warning countdown, the
// game-over panel, the fade of a retry. Set KINNOLI_SHOT_DIR to keep the pictures for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/renderer.h"
#include "fruitmerge/fruit.h"
#include "fruitmerge/game_controller.h"
#include "platform/core/physics.h"
#include "scenes/builders.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

constexpr int kW = 640, kH = 360;  // 36 pixels per world unit

class FruitLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    world.engine.SetScreenSize(kW, kH);
    world.AddScene(-1, "WatermelonGame", Scenes::BuildWatermelonGame);
    world.engine.BootNamed("WatermelonGame");
    scene_ = std::make_unique<Sdl::SceneRenderer>(sdl_);
  }
  void TearDown() override {
    scene_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  void Shot(const std::string& name) {
    scene_->Draw(world.engine);
    if (const char* dir = std::getenv("KINNOLI_SHOT_DIR")) scene_->SavePng(std::string(dir) + "/" + name + ".png");
  }
  std::vector<Uint32> Pixels() {
    std::vector<Uint32> frame(static_cast<size_t>(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), kW * 4), 0);
    return frame;
  }
  /// Pixels in the rows around world height `y` that are a strong red.
  int RedAround(float y) {
    auto px = Pixels();
    int row = static_cast<int>(kH / 2.0f - y * 36), n = 0;
    for (int r = std::max(0, row - 3); r <= std::min(kH - 1, row + 3); ++r)
      for (int x = 0; x < kW; ++x) {
        Uint32 v = px[static_cast<size_t>(r * kW + x)];
        if (((v >> 16) & 255) > 200 && ((v >> 8) & 255) < 90 && (v & 255) < 90) ++n;
      }
    return n;
  }
  int Brightness() {
    long long sum = 0;
    for (Uint32 v : Pixels()) sum += ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255);
    return static_cast<int>(sum / (kW * kH * 3));
  }

  World world;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Sdl::SceneRenderer> scene_;
};

TEST_F(FruitLookTest, BowlWarningAndPanel) {
  auto* generator = SceneObject::FindFirst<FruitGenerator>();
  const int sizes[] = {0, 5, 2, 7, 1, 4, 6, 3, 0, 8, 2, 5};
  for (int i = 0; i < 12; ++i) {
    Fruit* f = generator->Generate(sizes[i]);
    f->transform().SetPosition({-1.8f + 0.65f * static_cast<float>(i % 6), -3.5f + 1.1f * static_cast<float>(i / 6), 0});
    f->isDropped = true;
    world.Run(0.15);
  }
  world.Run(3);
  Shot("fruit_bowl");
  const int bright = Brightness();

  // A fruit held above the rim (no gravity for it to fall back): the countdown runs.
  Physics::SetGravity({0, 0});
  Fruit* high = generator->Generate(3);
  high->transform().SetPosition({1.2f, 3, 0});
  high->isDropped = true;
  world.Run(0.6);
  Shot("fruit_warning");
  EXPECT_GT(RedAround(3.52f), 60);  // the warning line at the fruit's top

  world.Run(0.6);
  ASSERT_TRUE(SceneObject::FindFirst<GameController>()->gameOver());
  world.Run(2);
  Shot("fruit_game_over");
  EXPECT_LT(Brightness(), bright);  // dimmed behind the panel

  // Retry fades through black and back into a fresh bowl.
  SceneObject::FindByName("RetryButton")->Get<Button>()->Click();
  world.Run(0.24);
  Shot("fruit_fade");
  EXPECT_LT(Brightness(), 40);
  world.Run(0.6);
  Shot("fruit_fresh");
  EXPECT_GT(Brightness(), 150);
}

}  // namespace
