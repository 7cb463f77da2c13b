// SPDX-License-Identifier: GPL-3.0-or-later
// Scene 0: the brand face that says "Kin-no-li", and the objects that live for the whole run.
#include "app/analytics_init.h"
#include "app/splash.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Scenes {
namespace {

Template VoiceTemplate(const char* name, std::vector<std::string> phrases) {
  return {name, [phrases = std::move(phrases)](SceneObject& root) {
            auto* source = root.Add<AudioSource>();
            auto* voice = root.Add<LocalizedAudioChanger>();
            voice->clips = phrases;
            voice->audioSource = source;
          }};
}

Template GreatTemplate() {
  std::vector<std::string> phrases;
  for (int i = 0; i < kPraisePhrases; ++i) phrases.push_back("praise_" + std::to_string(i));
  return VoiceTemplate("Great", std::move(phrases));
}

Template AnimalNameTemplate() {
  std::vector<std::string> phrases;
  for (const Animal& a : Animals()) phrases.push_back(AnimalNamePhrase(a));
  return VoiceTemplate("AnimalName", std::move(phrases));
}

constexpr Color kSkin{1.0f, 0.82f, 0.55f, 1};
constexpr Color kInk{0.25f, 0.16f, 0.12f, 1};
constexpr float kMouthY = -0.9f;

}  // namespace

void BuildSplash() {
  AddMainCamera({1.0f, 0.97f, 0.9f, 1});
  MakeRoot("Analytics").Add<AnalyticsInit>();

  SceneObject& voices = MakeRoot("VoiceAssets");
  voices.tag = "AddressableAssetsInitiator";
  auto* initiator = voices.Add<AddressableInitiator>();
  initiator->TemplateGreat = GreatTemplate();
  initiator->TemplateAnimalName = AnimalNameTemplate();

  SceneObject& splashObject = MakeRoot("Splash");
  auto* say = splashObject.Add<AudioSource>();
  auto* splash = splashObject.Add<Splash>();
  splash->Say = say;
  for (int i = 0; i < kJingleSyllables; ++i)
    splash->audioClipArray.push_back(AudioClips::Get("voice/en/jingle_" + std::to_string(i)));

  SceneObject& head = MakeRoot("Head", {0, 0.3f, 0});
  AddSprite(head, "shape:head", {4.4f, 4.4f}, 0, kSkin);
  head.Add<AnimationController>()->motions["HeadWink"] = {Motion::Kind::Wink, 0.5f, 0.15f};

  SceneObject& smile = MakeChild(head, "Smile", {0, kMouthY, 0});
  AddSprite(smile, "shape:smile", {1.6f, 0.8f}, 2, kInk);
  SceneObject& rightEye = MakeChild(head, "RightEye", {0.8f, 0.6f, 0});
  AddSprite(rightEye, "shape:eye", {0.6f, 0.8f}, 2, kInk);
  SceneObject& rightWink = MakeChild(head, "RightEyeWink", {0.8f, 0.6f, 0});
  AddSprite(rightWink, "shape:eye_wink", {0.7f, 0.35f}, 2, kInk);
  rightWink.SetActive(false);
  SceneObject& leftEye = MakeChild(head, "LeftEye", {-0.8f, 0.6f, 0});
  AddSprite(leftEye, "shape:eye", {0.6f, 0.8f}, 2, kInk);

  // The mouth says each syllable in turn where the smile was.
  const char* const syllableNames[kJingleSyllables] = {"SyllableOne", "SyllableTwo", "SyllableThree"};
  const char* const syllables[kJingleSyllables] = {"Kin", "no", "li"};
  Ref<SceneObject>* fields[kJingleSyllables] = {&splash->SyllableOne, &splash->SyllableTwo, &splash->SyllableThree};
  for (int i = 0; i < kJingleSyllables; ++i) {
    SceneObject& s = MakeChild(head, syllableNames[i], {0, kMouthY, 0});
    AddText(s, syllables[i], 1.1f, 3, {0.9f, 0.3f, 0.35f, 1});
    s.SetActive(false);
    *fields[i] = &s;
  }

  splash->Smile = &smile;
  splash->Head = &head;
  splash->RightEye = &rightEye;
  splash->RightEyeWink = &rightWink;
}

}  // namespace Kinnoli::Scenes
