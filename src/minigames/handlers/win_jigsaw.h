// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw game's persistent win handler, one for the animal and the vehicle pictures: six points a
// picture over four pictures, the variant told by the scene's name, then the celebration and the egg.
// Built on the persistent handler core; what it adds is its single instance, which keeps itself across
// scene loads and hears every load to learn the current scene's name.
#pragma once
#include <array>
#include <string>

#include "minigames/handlers/handler_core.h"
#include "platform/core/listeners.h"

namespace Kinnoli {

class WinJigsaw : public PersistentWinHandler {
 public:
  /// Its celebration passes over a missing voice or confetti and ends with "🏆 WIN".
  WinJigsaw() : PersistentWinHandler("WinJigsaw", {.passOverMissing = true, .winLine = "🏆 WIN"}) {}

  struct Group {
    int first, last;  ///< inclusive build indices
  };
  /// Animal pictures: sea, africa, farm; vehicle pictures: three groups of their own.
  static constexpr std::array<Group, 3> kAnimalGroups{{{39, 45}, {46, 53}, {54, 61}}};
  static constexpr std::array<Group, 3> kTransportGroups{{{134, 138}, {139, 144}, {145, 150}}};
  static constexpr int kPointsPerPicture = 6;
  static constexpr int kLastPoint = 24;
  /// Scene names of the vehicle pictures begin with this (case-sensitive).
  static constexpr const char* kTransportPrefix = "JigT";

  /// The live handler, or nullptr.
  static WinJigsaw* Instance() { return instance_.Get(); }
  /// True when `sceneName` is one of the vehicle pictures.
  static bool IsTransportScene(const std::string& sceneName);

  /// Keeps the first live handler: a second copy removes itself.
  void OnCreate() override;
  const std::string& sceneName() const { return currentScene; }

 private:
  Routine CheckCurrentScene();
  void OnSceneLoaded();
  /// The vehicle pictures' groups in a "JigT" scene, the animal pictures' elsewhere.
  void UpdatePoint() override;
  /// The steps both variants share; `groups` are where counts 6, 12 and 18 lead.
  void ScheduleSteps(const std::array<Group, 3>& groups);
  void HideShadow();
  void Jump();

  static inline Ref<WinJigsaw> instance_;
  std::string currentScene;
  ListenerHandle loadListener_;
};

}  // namespace Kinnoli
