// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/backsound.h"

#include "app/play_time.h"
#include "platform/core/format.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"

namespace Kinnoli {

// Plays background music, remembers whether it is on, and sizes the main camera from one stored
// screen ratio. OnCreate settles aspectRatio before OnBegin first uses it in FitCamera, and
// OnFrame repeats the fit because a scene change can bring another camera. PlayMusic is a routine
// that holds playing_ for the length of its track; OnFrame reads that flag to decide whether the
// menu needs a new one.
void Backsound::OnCreate() {
  if (Prefs::HasKey("AspectRatio")) {
    aspectRatio = Prefs::GetFloat("AspectRatio");
    Log::Info("AspectRatio tersimpan: " + FormatFloat(aspectRatio));
    return;
  }
  // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would give
  // 1.
  aspectRatio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  Log::Info("aspectRatio : " + FormatFloat(aspectRatio));
  Prefs::SetFloat("AspectRatio", aspectRatio);
  Prefs::Save();
  Log::Info("Aspect Ratio dihitung: " + FormatFloat(aspectRatio));
}

void Backsound::OnBegin() {
  StartRoutine(PlayMusic());
  MusicActive = Prefs::GetInt("MusicStatus", 1) != 0;
  FitCamera();
}

Routine Backsound::PlayMusic() {
  BGM = owner().Get<AudioSource>();
  if (audioClipArray.empty()) {
    Log::Error("Backsound: audioClipArray is empty, no music to play.");
    co_return;
  }
  // Set before the wait, or OnFrame in the menu would start a second track over this one on the
  // next frame.
  playing_ = true;
  ClipRef track = audioClipArray[static_cast<size_t>(Random::Range(0, static_cast<int>(audioClipArray.size())))];
  if (BGM) {
    BGM->clip = track;
    BGM->PlayOneShot(track);
  }
  // A null clip waits zero seconds, so it does not hold playing_ for long.
  co_await Wait(track ? track->length : 0.0);
  playing_ = false;
}

void Backsound::FitCamera() {
  Camera* cam = MainCamera();
  cameraObj = cam ? &cam->owner() : nullptr;
  if (!cam) {
    Log::Warning("Main Camera tidak ditemukan! Pastikan ada kamera dengan tag 'MainCamera'.");
    return;
  }
  if (SceneLoader::Active().name == "WatermelonGame") return;
  // Compared in double: a stored 1.7f is 1.70000005, so exactly "1.7" counts as wide.
  cam->orthographicSize = static_cast<double>(aspectRatio) <= 1.7 ? 7.0f : 5.0f;
  cam->backgroundColor = Color::Black();
}

void Backsound::OnFrame() {
  FitCamera();
  // The kept object outlives its first track; back in the menu after a game it would have gone quiet.
  if (!playing_ && MusicActive && !audioClipArray.empty() && SceneLoader::Active().buildIndex == PlayTime::kMenuScene)
    StartRoutine(PlayMusic());
  if (!MusicOff || !MusicOn) return;
  MusicOff->SetActive(MusicActive);
  MusicOn->SetActive(!MusicActive);
  if (BGM) BGM->volume = MusicActive ? 0.2f : 0.0f;
}

void Backsound::TurnOffMusic() {
  // The next OnFrame turns the volume to 0 when both buttons are set; the track itself is not
  // stopped and runs on unheard.
  MusicActive = false;
  Prefs::SetInt("MusicStatus", 0);
}

void Backsound::TurnOnMusic() {
  MusicActive = true;
  Prefs::SetInt("MusicStatus", 1);
}

}  // namespace Kinnoli
