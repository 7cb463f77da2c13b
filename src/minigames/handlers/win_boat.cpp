#include "minigames/handlers/win_boat.h"

#include "app/wait_system.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void PlayCelebration(const Ref<SceneObject>& confetti, const char* handlerName) {
  SceneObject* great = SceneObject::FindByName("Great(Clone)");
  auto* voice = great ? great->Get<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    Log::Error(std::string(handlerName) + ": 'Great(Clone)' with its voice not found; no celebration.");
    return;
  }
  voice->PlaySoundGreat();
  if (!confetti) {
    Log::Error(std::string(handlerName) + ": the confetti object Win is not set.");
    return;
  }
  if (auto* ps = confetti->Get<ParticleEffect>()) ps->Play();
  Log::Info("WIN");
}

void WinBoat::OnBegin() { WinPrefab = SceneObject::FindByTag("WinPrefab"); }

void WinBoat::AddPoints() {
  ++currentPoints;
  UpadatePoint();
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void WinBoat::UpadatePoint() {
  switch (currentPoints) {
    case 3:
    case 6:
    case 9:
      WaitSystem::Wait(this, 1, [this] { BoatMoveAway(); });
      WaitSystem::Wait(this, 3, [this] { LoadRandomScene(); });
      break;
    case 12:
      WaitSystem::Wait(this, 1, [this] { BoatMoveAway(); });
      WaitSystem::Wait(this, 3, [this] { WinConfetti(); });
      WaitSystem::Wait(this, 4, [this] { ShowEgg(); });
      break;
    default: break;
  }
}

void WinBoat::BoatMoveAway() {
  SceneObject* boat = SceneObject::FindByName("Boat Group");
  if (!boat) {
    Log::Error("WinBoat: 'Boat Group' not found; the boat cannot sail off.");
    return;
  }
  Tween::MoveAxis(boat, Axis::X, -20, FloatTime, Ease::Smooth);
}

void WinBoat::LoadRandomScene() {
  SceneLoader::Load(Random::Range(2, 11));
  if (WinPrefab) KeepAcrossScenes(WinPrefab.Get());
}

void WinBoat::WinConfetti() { PlayCelebration(Win, "WinBoat"); }

void WinBoat::ShowEgg() {
  if (!PecahTelur) {
    Log::Error("WinBoat: the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

Routine WinBoat::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

}  // namespace Kinnoli
