// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/handler_core.h"

#include <string>

#include "app/wait_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

// Counts placed pieces and runs what follows from each count: celebration, egg, next scene or a
// boat sailing off. AddPoints raises the count and calls the game's UpdatePoint, which schedules
// its steps through After. Scene objects are looked up by name when a step runs, so a delayed step
// sees the scene of that moment, and a missing object is logged or passed over.
bool PlayPraiseVoice(const char* handlerName, const char* consequence) {
  SceneObject* great = SceneObject::FindByName("Great(Clone)");
  auto* voice = great ? great->Get<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    if (consequence)
      Log::Error(std::string(handlerName) + ": 'Great(Clone)' with its voice not found; " + consequence + ".");
    return false;
  }
  voice->PlaySoundGreat();
  return true;
}

void PlayCelebration(const Ref<SceneObject>& confetti, const char* handlerName, const Celebration& how) {
  auto praise = [&] {
    // With passOverMissing the null consequence keeps the voice's error out of the log, and the
    // result counts as true so that the confetti still follows.
    return PlayPraiseVoice(handlerName, how.passOverMissing ? nullptr : "no celebration") || how.passOverMissing;
  };
  auto particles = [&] {
    if (!confetti) {
      if (how.passOverMissing) return true;
      Log::Error(std::string(handlerName) + ": the confetti object Win is not set.");
      return false;
    }
    if (auto* ps = confetti->Get<ParticleEffect>()) ps->Play();
    return true;
  };
  // The && runs the second part only after the first succeeds, so the win line needs both.
  const bool whole = how.confettiFirst ? particles() && praise() : praise() && particles();
  if (whole) Log::Info(how.winLine);
}

// With 3 per scene and 12 as last, this holds for 3, 6 and 9; 12 is left to the finale.
bool EndsScene(int count, int perScene, int last) {
  return perScene > 0 && count > 0 && count < last && count % perScene == 0;
}

void PersistentWinHandler::OnBegin() {
  SceneObject& root = owner().root();
  WinPrefab = root.tag == "WinPrefab" ? &root : nullptr;
}

void PersistentWinHandler::AddPoints() {
  // Raised before UpdatePoint, whose tables read the new count.
  ++currentPoints;
  UpdatePoint();
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void PersistentWinHandler::After(float delay, std::function<void()> step) {
  WaitSystem::Wait(this, delay, std::move(step));
}

// Two independent waits: a celebration that stops early does not hold back the egg.
void PersistentWinHandler::ScheduleFinale(float confettiAt, float eggAt) {
  After(confettiAt, [this] { WinConfetti(); });
  After(eggAt, [this] { ShowEgg(); });
}

void PersistentWinHandler::LoadRandomScene(int first, int last) {
  // The upper bound of Range is exclusive, hence last + 1: 2 and 10 draw from 2..10.
  SceneLoader::Load(Random::Range(first, last + 1));
  if (WinPrefab) KeepAcrossScenes(WinPrefab.Get());
}

void PersistentWinHandler::WinConfetti() { PlayCelebration(Win, name_, celebration_); }

void PersistentWinHandler::ShowEgg() {
  if (!PecahTelur) {
    Log::Error(std::string(name_) + ": the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

Routine PersistentWinHandler::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

SceneObject* PersistentWinHandler::FindForStep(const char* name, const char* consequence) const {
  SceneObject* o = SceneObject::FindByName(name);
  if (!o) Log::Error(std::string(name_) + ": '" + name + "' not found; " + consequence + ".");
  return o;
}

void PersistentWinHandler::SailOff(const char* group, float seconds) const {
  if (SceneObject* boat = FindForStep(group, "the boat cannot sail off"))
    Tween::MoveAxis(boat, Axis::X, -20, seconds, Ease::Smooth);
}

}  // namespace Kinnoli
