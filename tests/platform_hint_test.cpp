// SPDX-License-Identifier: GPL-3.0-or-later
// The autoplayer's hints come from their own list, in the order a walk of the scene tree meets them: the
// same order the autoplayer's random choices have always been drawn from.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "test_world.h"

using namespace Kinnoli;

namespace {

std::vector<std::string> Names(const std::vector<PlayHint*>& hints) {
  std::vector<std::string> out;
  for (PlayHint* h : hints) out.push_back(h->owner().name + (h->entry.empty() ? "" : "/" + h->entry));
  return out;
}

TEST(PlayHintRegistry, ListsActiveHintsInTreeWalkOrderWithoutWalkingTheTree) {
  Testing::World w;
  Engine& e = w.engine;
  SceneObject& later = e.CreateObject("B");
  SceneObject& first = e.CreateObject("A");
  SceneObject& child = e.CreateObject("A child", &first);
  SceneObject& hidden = e.CreateObject("Hidden");
  SceneObject& under = e.CreateObject("Under hidden", &hidden);
  // Made out of tree order: a child's hint first, two on one object, a root moved under another root.
  child.Add<PlayHint>();
  later.Add<PlayHint>()->entry = "1";
  later.Add<PlayHint>()->entry = "2";
  first.Add<PlayHint>();
  under.Add<PlayHint>();
  SceneObject& moved = e.CreateObject("Moved");
  moved.Add<PlayHint>();
  moved.SetParent(&first);
  hidden.SetActive(false);

  EXPECT_EQ(Names(PlayHint::Active()), Names(SceneObject::FindAll<PlayHint>()));
  EXPECT_EQ(Names(PlayHint::Active()),
            (std::vector<std::string>{"B/1", "B/2", "A", "A child", "Moved"}));

  hidden.SetActive(true);
  Destroy(&later);
  w.Frames(1);
  EXPECT_EQ(Names(PlayHint::Active()), Names(SceneObject::FindAll<PlayHint>()));
  EXPECT_EQ(Names(PlayHint::Active()), (std::vector<std::string>{"A", "A child", "Moved", "Under hidden"}));
}

}  // namespace
