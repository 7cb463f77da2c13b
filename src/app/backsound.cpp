#include "app/backsound.h"

#include "platform/prefs.h"
#include "platform/random.h"

namespace Kinnoli {

void Backsound::Start() {
  if (!audioClipArray.empty()) StartRoutine(PlayMusic());
  MusicActive = PlayerPrefs::GetInt("MusicStatus", 1) != 0;
}

Routine Backsound::PlayMusic() {
  BGM = gameObject().GetComponent<AudioSource>();
  ClipRef track = audioClipArray[static_cast<size_t>(Random::Range(0, static_cast<int>(audioClipArray.size())))];
  if (BGM) {
    BGM->clip = track;
    BGM->PlayOneShot(track);
  }
  co_await Wait(track ? track->length : 0.0);
}

void Backsound::Update() {
  if (!MusicOff || !MusicOn) return;
  MusicOff->SetActive(MusicActive);
  MusicOn->SetActive(!MusicActive);
  if (auto* src = gameObject().GetComponent<AudioSource>()) src->volume = MusicActive ? 0.2f : 0.0f;
}

void Backsound::TurnOffMusic() {
  MusicActive = false;
  PlayerPrefs::SetInt("MusicStatus", 0);
}

void Backsound::TurnOnMusic() {
  MusicActive = true;
  PlayerPrefs::SetInt("MusicStatus", 1);
}

}  // namespace Kinnoli
