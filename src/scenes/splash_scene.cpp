// SPDX-License-Identifier: GPL-3.0-or-later
// Scene 0: the brand face that says "Kin-no-li", and the objects that live for the whole run.
#include <filesystem>
#include <string>

#include "app/analytics_init.h"
#include "app/splash.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/services/locale.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "voice/locale_selector.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Scenes {
namespace {

// Assembles the opening scene in one pass: BuildSplash makes the root objects, then the head with
// its face parts, and last points the Splash component at the parts it works with. The helpers
// turn lists of phrase keys into templates, which go to the AddressableInitiator. The syllables
// and the winking eye are built inactive, so the face starts with its smile and both eyes open.
Template VoiceTemplate(const char* name, std::vector<std::string> phrases) {
  return {name, [phrases = std::move(phrases)](SceneObject& root) {
            auto* source = root.Add<AudioSource>();
            auto* voice = root.Add<LocalizedAudioChanger>();
            // Copied from the captured list, which stays whole however often the template is run.
            voice->clips = phrases;
            voice->audioSource = source;
          }};
}

Template GreatTemplate() {
  std::vector<std::string> phrases;
  for (int i = 0; i < kPraisePhrases; ++i) phrases.push_back("praise_" + std::to_string(i));
  return VoiceTemplate("Great", std::move(phrases));
}

// Keys follow the order of Animals(), so a clip's index is its animal's index in that table;
// reordering the table reorders the clips too.
Template AnimalNameTemplate() {
  std::vector<std::string> phrases;
  for (const Animal& a : Animals()) phrases.push_back(AnimalNamePhrase(a));
  return VoiceTemplate("AnimalName", std::move(phrases));
}

/// The voice folder the jingle is said in: the language the run starts in, where its syllables are on this
/// machine (a web page fetches a language's voices after the start, in its pack), else English. Each
/// table spells the syllables so that its own voice says "Kin-no-li" the same way.
std::string JingleVoice() {
  const auto& locales = Localization::AvailableLocales();
  const int index = LocaleSelector::StartingLocale();
  if (index <= 0 || index >= static_cast<int>(locales.size())) return "en";
  const std::string code = locales[static_cast<size_t>(index)].code;
  for (int i = 0; i < kJingleSyllables; ++i) {
    const std::string name = "voice/" + code + "/jingle_" + std::to_string(i);
    ClipRef clip = AudioClips::Has(name) ? AudioClips::Get(name) : nullptr;
    std::error_code ec;
    if (!clip || clip->path.empty() || !std::filesystem::is_regular_file(clip->path, ec)) return "en";
  }
  return code;
}

constexpr Color kSkin{1.0f, 0.82f, 0.55f, 1};
constexpr Color kInk{0.25f, 0.16f, 0.12f, 1};
// Shared by the smile and the syllables, so each syllable appears exactly where the smile was.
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
  const std::string voice = JingleVoice();
  for (int i = 0; i < kJingleSyllables; ++i)
    splash->audioClipArray.push_back(AudioClips::Get("voice/" + voice + "/jingle_" + std::to_string(i)));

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
