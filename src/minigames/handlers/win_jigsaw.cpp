// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_jigsaw.h"

#include "minigames/pieces/jigsaw_system.h"
#include "platform/core/animation.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"

namespace Kinnoli {
namespace {

constexpr const char* kPieces[] = {"1", "2", "3", "4", "5", "6"};
constexpr const char* kSlots[] = {"s1", "s2", "s3", "s4", "s5", "s6"};

void Trigger(const char* objectName, const char* trigger) {
  if (SceneObject* o = SceneObject::FindByName(objectName))
    if (auto* anim = o->FindInChildren<AnimationController>()) anim->SetTrigger(trigger);
}

}  // namespace

bool WinJigsaw::IsTransportScene(const std::string& sceneName) { return sceneName.starts_with(kTransportPrefix); }

void WinJigsaw::OnCreate() {
  // A handler on its way out (the egg's transition has just made the next game's) makes way.
  if (instance_ && instance_.Get() != this && !instance_->owner().destroyPending()) {
    Destroy(&owner());
    return;
  }
  instance_ = this;
  KeepAcrossScenes(&owner());
  StartRoutine(CheckCurrentScene());
  // The listener goes with the handler (its handle is a member); a disabled handler hears nothing.
  loadListener_ = SceneLoader::AddLoadListener([this](const ActiveScene&) {
    if (enabledInTree()) OnSceneLoaded();
  });
}

void WinJigsaw::OnSceneLoaded() { StartRoutine(CheckCurrentScene()); }

// One frame later, when the new scene is the active one.
Routine WinJigsaw::CheckCurrentScene() {
  co_await NextFrame();
  currentScene = SceneLoader::Active().name;
  Log::Info("🎯 Current scene: " + currentScene);
}

void WinJigsaw::UpdatePoint() {
  ScheduleSteps(!currentScene.empty() && IsTransportScene(currentScene) ? kTransportGroups : kAnimalGroups);
}

// 6, 12, 18: outline gone at 1 s, the figure jumps and speaks at 2 s, the group's next picture at 6 s.
// 24: the same at 1 s and 2 s, the celebration at 5 s and the egg at 6 s.
void WinJigsaw::ScheduleSteps(const std::array<Group, 3>& groups) {
  const bool last = currentPoints == kLastPoint;
  if (!last && !EndsScene(currentPoints, kPointsPerPicture, kLastPoint)) return;
  After(1, [this] { HideShadow(); });
  After(2, [this] { Jump(); });
  if (last) {
    ScheduleFinale(5, 6);
    return;
  }
  const Group next = groups[static_cast<size_t>(currentPoints / kPointsPerPicture - 1)];
  After(6, [this, next] { LoadRandomScene(next.first, next.last); });
}

// The finished picture loses its outline and slots, and its pieces sink under whatever stands on it.
void WinJigsaw::HideShadow() {
  if (SceneObject* shadow = SceneObject::FindByName("Shadow"))
    if (auto* sprite = shadow->Get<Sprite>()) sprite->enabled = false;
  for (const char* name : kSlots)
    if (SceneObject* slot = SceneObject::FindByName(name)) slot->SetActive(false);
  for (const char* name : kPieces)
    if (SceneObject* piece = SceneObject::FindByName(name))
      if (auto* sprite = piece->FindInChildren<Sprite>()) sprite->sortingOrder = -1;
}

void WinJigsaw::Jump() {
  Trigger("Origin", "Jump");
  if (SceneObject* first = SceneObject::FindByName(kPieces[0]))
    if (auto* piece = first->Get<JigsawSystem>()) piece->PlayAnimalNameAndSound();
  Trigger("ShadowAnimal", "Shadow");
}

}  // namespace Kinnoli
