#include "minigames/handlers/win_jigsaw.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/pieces/jigsaw_system.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "voice/localized_audio_changer.h"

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
  if (instance_ && instance_.Get() != this) {
    Destroy(&owner());
    return;
  }
  instance_ = this;
  KeepAcrossScenes(&owner());
  StartRoutine(CheckCurrentScene());
  // The listener outlives the handler; a gone or disabled handler hears nothing.
  SceneLoader::AddLoadListener([self = Ref<WinJigsaw>(this)](const ActiveScene&) {
    if (self && self->enabledInTree()) self->OnSceneLoaded();
  });
}

void WinJigsaw::OnSceneLoaded() { StartRoutine(CheckCurrentScene()); }

// One frame later, when the new scene is the active one.
Routine WinJigsaw::CheckCurrentScene() {
  co_await NextFrame();
  currentScene = SceneLoader::Active().name;
  Log::Info("🎯 Current scene: " + currentScene);
}

void WinJigsaw::AddPoints() {
  ++currentPoints;
  Log::Info("Poin = " + std::to_string(currentPoints));
  if (!currentScene.empty() && IsTransportScene(currentScene))
    UpdatePointTransport();
  else
    UpdatePoint();
}

// 6, 12, 18: outline gone at 1 s, the figure jumps and speaks at 2 s, the group's next picture at 6 s.
// 24: the same at 1 s and 2 s, the celebration at 5 s and the egg at 6 s.
void WinJigsaw::ScheduleSteps(const std::array<Group, 3>& groups) {
  const bool last = currentPoints == kLastPoint;
  if (!last && !EndsScene(currentPoints, kPointsPerPicture, kLastPoint)) return;
  WaitSystem::Wait(this, 1, [this] { HideShadow(); });
  WaitSystem::Wait(this, 2, [this] { Jump(); });
  if (last) {
    WaitSystem::Wait(this, 5, [this] { WinConfetti(); });
    WaitSystem::Wait(this, 6, [this] { ShowEgg(); });
    return;
  }
  const Group next = groups[static_cast<size_t>(currentPoints / kPointsPerPicture - 1)];
  WaitSystem::Wait(this, 6, [this, next] { LoadRandomScene(next); });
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

void WinJigsaw::LoadRandomScene(Group group) { SceneLoader::Load(Random::Range(group.first, group.last + 1)); }

void WinJigsaw::WinConfetti() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  if (Win)
    if (auto* ps = Win->Get<ParticleEffect>()) ps->Play();
  Log::Info("🏆 WIN");
}

void WinJigsaw::ShowEgg() {
  if (PecahTelur) PecahTelur->SetActive(true);
}

}  // namespace Kinnoli
