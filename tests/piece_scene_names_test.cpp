// SPDX-License-Identifier: GPL-3.0-or-later
// The objects a game's pieces share by name ("Pop", "Oo", "Stars"), looked up once per scene: what is
// found is reused only while a fresh look-up would find it too.
#include <gtest/gtest.h>

#include "minigames/pieces/draggable.h"
#include "platform/core/scene.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

TEST(PieceSceneNamesTest, AFoundObjectIsReusedOnlyWhileALookUpWouldFindItToo) {
  World w;
  w.AddScene(0, "First", [] {});
  w.AddScene(1, "Second", [] {});
  w.engine.Boot(0);
  EXPECT_EQ(Piece::InScene("Pop"), nullptr);

  SceneObject& first = w.engine.CreateObject("Pop");
  EXPECT_EQ(Piece::InScene("Pop"), &first) << "one that came after a miss is found";
  SceneObject& second = w.engine.CreateObject("Pop");
  EXPECT_EQ(Piece::InScene("Pop"), &first);

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the one found is switched off", [&] { first.SetActive(false); }},
      {"the one found is renamed", [&] {
         first.SetActive(true);
         first.name = "Popped";
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(Piece::InScene("Pop"), &second);
  }

  Destroy(&second);
  w.Frames(1);
  EXPECT_EQ(Piece::InScene("Pop"), nullptr) << "a destroyed one is none";

  SceneObject& third = w.engine.CreateObject("Pop");
  EXPECT_EQ(Piece::InScene("Pop"), &third);
  SceneLoader::Load(1);
  w.Frames(1);
  SceneObject& nextScenes = w.engine.CreateObject("Pop");
  EXPECT_EQ(Piece::InScene("Pop"), &nextScenes) << "the next scene's own";
}

}  // namespace
