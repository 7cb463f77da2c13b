// SPDX-License-Identifier: GPL-3.0-or-later
// A world for the games whose win handler stands in the scene: the built scene at one index, the
// content clips, and the persistent praise voice the celebration speaks through.
#pragma once
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/render.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Testing {

class StagedGameTest : public ::testing::Test {
 protected:
  /// Boots the scene `build` makes at `index` and lets its objects start; the clock then stands at one frame.
  void Start(int index, std::function<void()> build) {
    Scenes::RegisterContent();
    w.AddScene(1, "Menu", [] {});
    w.AddScene(index, "Game " + std::to_string(index), std::move(build));
    w.engine.Boot(index);
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
    KeepAcrossScenes(&great);
    w.Frames(1);
  }
  static SceneObject& Named(const std::string& name) {
    SceneObject* o = SceneObject::FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  static bool StarEarned(int n) {
    return SceneObject::FindByName("Star" + std::to_string(n))->Get<Image>()->color == Color{1, 0.92156863f, 0.015686275f, 1};
  }
  static bool EggShown() {
    SceneObject* egg = nullptr;
    RunContext::Current().RunningEngine().Visit([&](SceneObject& o) { if (o.name == "PecahTelur") egg = &o; }, true);
    return egg && egg->activeInTree();
  }
  /// Game times of tweens on `object` of `property`.
  std::vector<double> Tweens(const std::string& object, const std::string& property) const {
    std::vector<double> out;
    for (auto& e : Trace::Events())
      if (e.kind == "tween" && e.Text("object") == object && e.Text("property") == property) out.push_back(e.t);
    return out;
  }
  /// Distance in the picture plane.
  static float Apart(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  /// Drags from `from` to `to` (world points) and lets go there.
  void DropAt(Vec3 from, Vec3 to) { w.Drag(from, to); }

  World w;
};

}  // namespace Kinnoli::Testing
