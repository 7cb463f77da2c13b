// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash.h"

#include "app/analytics_init.h"
#include "app/wait_system.h"
#include "platform/core/animation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Kinnoli {
namespace {
void Show(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void Splash::OnBegin() {
  WaitSystem::Wait(this, 1, [this] { SpellIt(); });
  async = SceneLoader::LoadAsync(1);
  // The scene loads behind the jingle but cannot take over until SayKinnoli sets this to true at
  // its end.
  async->allowActivation = false;
}

void Splash::SpellIt() { StartRoutine(SayKinnoli()); }

Routine Splash::SayKinnoli() {
  Say = owner().Get<AudioSource>();
  const Ref<SceneObject>* pictures[] = {&SyllableOne, &SyllableTwo, &SyllableThree};
  // Each step hides the picture shown before it; the first syllable takes the place of Smile.
  const Ref<SceneObject>* before = &Smile;
  for (size_t i = 0; i < 3; ++i) {
    ClipRef clip = i < audioClipArray.size() ? audioClipArray[i] : nullptr;
    if (!clip) Log::Warning("Splash: syllable clip " + std::to_string(i) + " is missing.");
    if (Say) {
      Say->clip = clip;
      Say->PlayOneShot(clip);
    }
    Show(*before, false);
    Show(*pictures[i], true);
    before = pictures[i];
    // Holds the picture for as long as its clip lasts; a missing clip waits 0 seconds, so the
    // jingle still goes on.
    co_await Wait(clip ? clip->length : 0.0);
  }
  Show(SyllableThree, false);
  Show(Smile, true);
  co_await Wait(0.4);
  if (Head)
    if (auto* anim = Head->FindInChildren<AnimationController>()) anim->SetTrigger("HeadWink");
  co_await Wait(0.1);
  Show(RightEye, false);
  Show(RightEyeWink, true);
  co_await Wait(0.5);
  Show(RightEye, true);
  Show(RightEyeWink, false);
  co_await Wait(0.5);

  float timer = 0;
  // The count starts only after the wink. The menu then waits about analyticsTimeout seconds at
  // most, 3 by default, and opens even if analytics is not ready.
  while (!AnalyticsInit::IsReady() && timer < analyticsTimeout) {
    timer += Clock::frameDelta();
    co_await NextFrame();
  }
  if (async) async->allowActivation = true;
}

}  // namespace Kinnoli
