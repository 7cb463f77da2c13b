#include "minigames/handlers/win_feeding.h"

#include "app/wait_system.h"
#include "minigames/pieces/feeding_system.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {

constexpr const char* kName = "WinFeeding";

SceneObject* FindOrReport(const char* name, const char* step) {
  SceneObject* o = SceneObject::FindByName(name);
  if (!o) Log::Error(std::string(kName) + ": '" + name + "' not found; " + step + " skipped.");
  return o;
}

}  // namespace

void WinFeeding::OnBegin() { WinPrefab = SceneObject::FindByTag("WinPrefab"); }

void WinFeeding::AddPoints() {
  ++currentPoints;
  UpadatePoint();
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void WinFeeding::UpadatePoint() {
  if (currentPoints < 1 || currentPoints > kLastPoint) return;
  WaitSystem::Wait(this, 2, [this] {
    AnimalSoundPlay();
    Jump();
  });
  switch (currentPoints) {
    case 1: WaitSystem::Wait(this, 5, [this] { LoadRandomSceneSea(); }); break;
    case 2: WaitSystem::Wait(this, 5, [this] { LoadRandomSceneAfrica(); }); break;
    case 3: WaitSystem::Wait(this, 5, [this] { LoadRandomSceneFarm(); }); break;
    case 4: WaitSystem::Wait(this, 5, [this] { LoadRandomSceneAir(); }); break;
    default:
      WaitSystem::Wait(this, 5, [this] { WinConfetti(); });
      WaitSystem::Wait(this, 6, [this] { ShowEgg(); });
      break;
  }
}

void WinFeeding::AnimalSoundPlay() {
  SceneObject* food = FindOrReport("Banana", "the animal's sound");
  if (!food) return;
  if (auto* piece = food->Get<FeedingSystem>())
    piece->PlayAnimalNameAndSound();
  else
    Log::Error(std::string(kName) + ": 'Banana' has no FeedingSystem; the animal's sound skipped.");
}

void WinFeeding::Jump() {
  SceneObject* animal = FindOrReport("Origin", "the jump");
  if (!animal) return;
  if (auto* anim = animal->FindInChildren<AnimationController>()) anim->SetTrigger("Jump");
  SceneObject* shadow = FindOrReport("ShadowAnimal", "the shadow's jump");
  if (!shadow) return;
  if (auto* anim = shadow->FindInChildren<AnimationController>()) anim->SetTrigger("Shadow");
}

void WinFeeding::LoadRandomScene(Group group) {
  SceneLoader::Load(Random::Range(group.first, group.last + 1));
  if (WinPrefab) KeepAcrossScenes(WinPrefab.Get());
}

// The confetti comes before the voice in this game.
void WinFeeding::WinConfetti() {
  if (!Win) {
    Log::Error(std::string(kName) + ": the confetti object Win is not set.");
    return;
  }
  if (auto* ps = Win->Get<ParticleEffect>()) ps->Play();
  SceneObject* great = FindOrReport("Great(Clone)", "the praise");
  auto* voice = great ? great->Get<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    if (great) Log::Error(std::string(kName) + ": 'Great(Clone)' has no voice; the praise skipped.");
    return;
  }
  voice->PlaySoundGreat();
  Log::Info("WIN");
}

void WinFeeding::ShowEgg() {
  if (!PecahTelur) {
    Log::Error(std::string(kName) + ": the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

}  // namespace Kinnoli
