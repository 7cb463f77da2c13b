#include "minigames/handlers/win_boat.h"

#include "app/wait_system.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void PlayCelebration(const Ref<GameObject>& confetti, const char* handlerName) {
  GameObject* great = GameObject::Find("Great(Clone)");
  auto* voice = great ? great->GetComponent<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    Debug::LogError(std::string(handlerName) + ": 'Great(Clone)' with its voice not found; no celebration.");
    return;
  }
  voice->PlaySoundGreat();
  if (!confetti) {
    Debug::LogError(std::string(handlerName) + ": the confetti object Win is not set.");
    return;
  }
  if (auto* ps = confetti->GetComponent<ParticleSystem>()) ps->Play();
  Debug::Log("WIN");
}

void WinBoat::Start() { WinPrefab = GameObject::FindWithTag("WinPrefab"); }

void WinBoat::AddPoints() {
  ++currentPoints;
  UpadatePoint();
  Debug::Log("Poin = " + std::to_string(currentPoints));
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
  GameObject* boat = GameObject::Find("Boat Group");
  if (!boat) {
    Debug::LogError("WinBoat: 'Boat Group' not found; the boat cannot sail off.");
    return;
  }
  Tween::MoveAxis(boat, Axis::X, -20, FloatTime, Ease::Smooth);
}

void WinBoat::LoadRandomScene() {
  SceneManager::LoadScene(Random::Range(2, 11));
  if (WinPrefab) DontDestroyOnLoad(WinPrefab.Get());
}

void WinBoat::WinConfetti() { PlayCelebration(Win, "WinBoat"); }

void WinBoat::ShowEgg() {
  if (!PecahTelur) {
    Debug::LogError("WinBoat: the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

Routine WinBoat::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

}  // namespace Kinnoli
