// SPDX-License-Identifier: GPL-3.0-or-later
// The language choice, the speaking objects, and the start-up object that fetches voice templates and packs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/asset_groups.h"
#include "platform/media/assets.h"
#include "test_world.h"
#include "voice/locale_selector.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;
namespace fs = std::filesystem;

namespace {

// Position of Hindi in the locale list, which is the number ChangeLocale takes and LocaleIDKey
// stores. Valid ids run from 0 to 12, so this is also the last one.
constexpr int kHindi = 12;

// Returns a template whose function dresses the new object with a source, a speaker and its event.
// The lambda owns the phrases and copies them into each instance, so one template can be
// instantiated more than once.
Template VoiceTemplate(const char* name, std::vector<std::string> phrases) {
  return {name, [phrases = std::move(phrases)](SceneObject& root) {
            auto* source = root.Add<AudioSource>();
            auto* voice = root.Add<LocalizedAudioChanger>();
            voice->localizeAudioClipEvent = root.Add<LocalizeAudioClipEvent>();
            voice->clips = phrases;
            voice->audioSource = source;
          }};
}

/// The start-up object as the first scene holds it.
AddressableInitiator* AddInitiator() {
  // Built in whichever engine is current, so it has to be called while one is running, as the
  // scene functions in Boot do. Both scenes use it, which gives the second scene an initiator of
  // its own.
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject("VoiceAssets");
  o.tag = "AddressableAssetsInitiator";
  auto* init = o.Add<AddressableInitiator>();
  init->TemplateGreat = VoiceTemplate("Great", {"praise_0", "praise_1", "praise_2", "praise_3"});
  init->TemplateAnimalName = VoiceTemplate("AnimalName", {"animal_duck"});
  return init;
}

/// A selector without its start-up routine, to drive the change routine alone.
struct BareSelector : LocaleSelector {
  void OnBegin() override {}
};

// Base of the tests here: a world driven frame by frame, and a small set of registered clips.
// Tests call Boot, let time pass with Frames or Run, then read what happened from the recorded
// sounds, logs and events.
class VoiceTest : public ::testing::Test {
 protected:
  // The member w is constructed before this body runs, so the clips are registered after whatever
  // the world sets up. Each of the three locales gets the same five phrases, and the load tests
  // rely on that count.
  VoiceTest() {
    AssetGroups::Reset();
    savedRoot_ = Assets::Root();
    Assets::SetRoot("");
    for (const char* code : {"en", "hi", "id"})
      for (const char* phrase : {"praise_0", "praise_1", "praise_2", "praise_3", "animal_duck"})
        AudioClips::Register(std::string("voice/") + code + "/" + phrase, 1);
  }
  // Runs before w is destroyed, so the asset groups are reset while the world still exists. The
  // asset root is shared by the process and goes back to what it was.
  ~VoiceTest() override {
    AssetGroups::Reset();
    Assets::SetRoot(savedRoot_);
  }

  /// Boots a scene with analytics, the start-up object and (unless told otherwise) a menu selector.
  template <class Selector = LocaleSelector>
  void Boot(std::optional<int> storedLocale = std::nullopt) {
    // Stored before the scene exists, because the selector reads it when it starts. Without a
    // value the key stays unset, as on a first launch.
    if (storedLocale) Prefs::SetInt("LocaleIDKey", *storedLocale);
    // Boot(0) runs this function, so initiator and selector can be used as soon as Boot returns.
    w.AddScene(0, "Start", [this] {
      RunContext::Current().RunningEngine().CreateObject("Analytics").Add<AnalyticsInit>();
      initiator = AddInitiator();
      selector = RunContext::Current().RunningEngine().CreateObject("Menu").Add<Selector>();
    });
    // The second scene's initiator is deliberately not stored: `initiator` must keep pointing at
    // the first one for the test that loads this scene.
    w.AddScene(1, "Next", [] { AddInitiator(); });
    w.engine.Boot(0);
  }

  // Picks the active_locale events out of the trace and returns their parameters as raw text, in
  // the order they were reported.
  std::vector<std::string> ActiveLocaleParams() const {
    std::vector<std::string> out;
    for (auto& e : w.Events("event"))
      if (e.Text("name") == "active_locale") out.push_back(e.fields.at("params"));
    return out;
  }
  // Clip names an object has sounded, oldest first, since the trace was last cleared. Repeats stay
  // in the list, so a clip spoken twice shows up twice.
  std::vector<std::string> Sounds(const std::string& object) const {
    std::vector<std::string> out;
    for (auto& e : w.Events("sound"))
      if (e.Text("object") == object) out.push_back(e.Text("clip"));
    return out;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (auto& e : w.Events("log")) out.push_back(e.Text("text"));
    return out;
  }
  // Looks the object up afresh at each call. It is null until the template has loaded, so tests
  // assert on it or wait long enough first.
  LocalizedAudioChanger* Great() const {
    SceneObject* g = SceneObject::FindByName("Great(Clone)");
    return g ? g->Get<LocalizedAudioChanger>() : nullptr;
  }

  World w;
  // Neither pointer owns anything: both are null until Boot, and each dangles once its object is
  // destroyed. The initiator survives a scene change.
  AddressableInitiator* initiator = nullptr;
  LocaleSelector* selector = nullptr;

 private:
  std::string savedRoot_;
};

// The events are compared as text, so key order and the lack of spaces matter: Params(5,
// "Portuguese") gives {"locale_index":5,"locale_name":"Portuguese"}.
std::string Params(int index, const char* name) {
  return "{\"locale_index\":" + std::to_string(index) + ",\"locale_name\":\"" + name + "\"}";
}

// ---------------------------------------------------------------- start-up and changes

struct LaunchCase {
  // Becomes part of the test's name, where GoogleTest accepts just letters, digits and
  // underscores.
  const char* label;
  // Empty means nothing was stored, so the device's languages decide.
  std::optional<int> stored;
  int expected;
  const char* name;
  // In order of preference. The default lets a case leave it out.
  std::vector<std::string> systemLanguages = {};
};

// GoogleTest finds this by argument type and prints the label where it would otherwise dump the
// bytes of the struct.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.label; }
class LaunchTest : public VoiceTest, public ::testing::WithParamInterface<LaunchCase> {};

// Follows a launch through its waits. After two frames localization is still starting, by about
// 0.23 s the locale is applied and stored but not reported, and by about 0.53 s analytics is ready
// and the selector has found the initiator and its voice.
TEST_P(LaunchTest, AppliesTheStoredLocaleAndReportsItOnceAnalyticsIsReady) {
  const LaunchCase& c = GetParam();
  // Has to precede Boot, because the choice for a first launch is made during start-up.
  Localization::SetSystemLanguages(c.systemLanguages);
  Boot(c.stored);
  w.Frames(2);
  EXPECT_TRUE(selector->active);  // waiting for the localization start-up
  w.Run(0.2);
  EXPECT_EQ(Localization::SelectedIndex(), c.expected);
  // A first launch stores its pick too, whether it came from the device or from the English
  // default.
  EXPECT_EQ(Prefs::GetInt("LocaleIDKey", -1), c.expected);
  EXPECT_TRUE(ActiveLocaleParams().empty());  // analytics is not ready yet
  EXPECT_FALSE(selector->AddressableInitiatorContainer);
  w.Run(0.3);
  // Once from the change, once from the start-up itself.
  EXPECT_EQ(ActiveLocaleParams(), std::vector<std::string>(2, Params(c.expected, c.name)));
  EXPECT_EQ(selector->AddressableInitiatorContainer.Get(), &initiator->owner());
  EXPECT_EQ(selector->GreatAudioComponent.Get(), SceneObject::FindByName("Great(Clone)")->Get<AudioSource>());
  EXPECT_FALSE(selector->active);
  EXPECT_EQ(selector->localeKeyValue, c.expected);
}

// On the German device gsw_CH matches nothing, de_DE gives 8, and fr_FR is not considered although
// French is available. With C and nl_NL neither matches, so the result is 0, English.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchTest,
                         ::testing::Values(LaunchCase{"first_launch", std::nullopt, 0, "English"},
                                           LaunchCase{"stored_hindi", kHindi, kHindi, "Hindi"},
                                           // The first of the device's languages that is one of ours.
                                           LaunchCase{"first_launch_on_a_german_device", std::nullopt, 8, "German",
                                                      {"gsw_CH", "de_DE", "fr_FR"}},
                                           LaunchCase{"first_launch_on_an_unknown_language", std::nullopt, 0,
                                                      "English", {"C", "nl_NL"}},
                                           // A choice once made outlives the device's language.
                                           LaunchCase{"stored_hindi_on_a_german_device", kHindi, kHindi, "Hindi",
                                                      {"de_DE"}}),
                         [](const auto& i) { return std::string(i.param.label); });

// Just the language part of a tag counts, in either case and with either separator, so "DE-at" and
// "de_DE" both give 8. No match gives -1, which tells it apart from English at 0.
TEST(SystemLanguage, DeviceTagsMatchTheLocaleOfTheirLanguage) {
  // Two languages are known by more than one code: zh and cmn give 2, in and id give 1.
  // "esperanto" must not pass for Spanish because it begins with es.
  const std::pair<const char*, int> cases[] = {
      {"de_DE", 8},  {"de", 8},     {"DE-at", 8},  {"pt_PT", 5},   {"pt-BR", 5}, {"es_ES", 3}, {"es_MX", 3},
      {"zh_TW", 2},  {"zh-Hans", 2}, {"cmn", 2},   {"in_ID", 1},   {"id", 1},    {"ar_EG", 4}, {"hi_IN", 12},
      {"ja_JP", 10}, {"fr_CA", 7},  {"en_GB", 0},  {"C", -1},      {"POSIX", -1}, {"", -1},    {"nl_NL", -1},
      {"esperanto", -1}};
  for (const auto& [tag, index] : cases) EXPECT_EQ(Localization::MatchLanguage(tag), index) << tag;
}

// The first request waits for localization and holds `active`, so 7 in the same frame and 8 a
// little later are dropped, not queued. Once start-up ends, 5 is the one applied, stored and
// reported.
TEST_F(VoiceTest, ChangesWhileLocalizationStartsAreIgnoredAfterTheFirst) {
  Localization::SetInitializationSeconds(0.5);
  Boot<BareSelector>();
  w.Frames(1);
  selector->ChangeLocale(5);
  selector->ChangeLocale(7);
  // One frame and 0.3 s make about 0.32 s, still short of the 0.5 s start-up set above.
  w.Run(0.3);
  selector->ChangeLocale(8);  // still starting up
  EXPECT_EQ(Localization::SelectedIndex(), 0);
  w.Run(0.5);
  EXPECT_EQ(Localization::SelectedIndex(), 5);
  EXPECT_EQ(Prefs::GetInt("LocaleIDKey"), 5);
  EXPECT_EQ(ActiveLocaleParams(), std::vector<std::string>{Params(5, "Portuguese")});
}

// Applying a locale waits for localization alone, while reporting it waits for analytics. A
// start-up of 0.05 s opens a gap between the two, in which a second change must be accepted and
// the first report must not be lost.
TEST_F(VoiceTest, ASecondChangeBeforeAnalyticsIsReadyAppliesAndBothAreReportedInOrder) {
  Localization::SetInitializationSeconds(0.05);
  Boot<BareSelector>();
  w.Frames(1);
  selector->ChangeLocale(1);
  w.Run(0.1);
  ASSERT_EQ(Localization::SelectedIndex(), 1);
  selector->ChangeLocale(6);
  // With localization up, a single frame is enough for a change to apply.
  w.Frames(1);
  EXPECT_EQ(Localization::SelectedIndex(), 6);
  EXPECT_EQ(Prefs::GetInt("LocaleIDKey"), 6);
  EXPECT_TRUE(ActiveLocaleParams().empty());
  w.Run(0.3);
  EXPECT_EQ(ActiveLocaleParams(), (std::vector<std::string>{Params(1, "Indonesia"), Params(6, "Russian")}));
}

TEST_F(VoiceTest, AnOutOfRangeIdChangesNothingAndLeavesThePanelUsable) {
  Boot<BareSelector>();
  // Waits until both localization and analytics are ready, so each change below settles within two
  // frames.
  w.Run(0.5);
  // The nearest invalid ids on either side of the range 0 to 12.
  for (int bad : {-1, 13}) {
    selector->ChangeLocale(bad);
    w.Frames(2);
  }
  EXPECT_EQ(w.CountLogs("Locale ID out of range."), 2);  // the second was not swallowed by a stuck `active`
  EXPECT_EQ(Localization::SelectedIndex(), 0);
  EXPECT_EQ(selector->localeKeyValue, 0);
  EXPECT_FALSE(selector->active);
  selector->ChangeLocale(3);
  w.Frames(2);
  EXPECT_EQ(Localization::SelectedIndex(), 3);
  // Holding just the Spanish entry also shows that the two refused ids were not reported.
  EXPECT_EQ(ActiveLocaleParams(), std::vector<std::string>{Params(3, "Spanish")});
  // Called directly, since ChangeLocale would have refused the id first. This method has a range
  // check and an error message of its own.
  selector->LogActiveLocale(13);
  EXPECT_TRUE(w.Logged("Locale key value out of range.", "error"));
}

// ---------------------------------------------------------------- speaking objects

TEST_F(VoiceTest, MutedVoicesChangeLanguageSilentlyAndSpeakItWhenAskedAfterUnmuting) {
  Boot();
  // Long enough for the templates to arrive and for the selector to find the voices, which it
  // needs in order to mute them.
  w.Run(0.6);
  ASSERT_NE(Great(), nullptr);
  // Makes praise_1 the voice's last entry, the one that a later change of language delivers again.
  Great()->PlayThisClip(1);
  EXPECT_EQ(Sounds("Great(Clone)"), std::vector<std::string>{"voice/en/praise_1"});

  selector->MuteAudioOnPanel();
  selector->ChangeLocale(kHindi);
  w.Frames(2);
  ASSERT_EQ(Localization::SelectedIndex(), kHindi);
  // Still just the English clip: the change reached the muted voice without a sound.
  EXPECT_EQ(Sounds("Great(Clone)").size(), 1u);
  EXPECT_EQ(Great()->audioSource->clip->name, "voice/hi/praise_1");  // re-delivered, silently

  // Unmuting by itself plays nothing. The single Hindi clip in the final list comes from the
  // PlayThisClip call after it.
  selector->UnMuteAudioOnPanel();
  Great()->PlayThisClip(1);
  selector->ChangeLocale(1);  // an audible voice speaks its last entry again in the new language
  w.Frames(2);
  EXPECT_EQ(Sounds("Great(Clone)"),
            (std::vector<std::string>{"voice/en/praise_1", "voice/hi/praise_1", "voice/id/praise_1"}));
}

// A change the panel asks for unmutes once applied: also after waiting on the start-up, or when the menu
// (and its selector) goes first, since the voices outlive it.
class MutedChangeTest : public VoiceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MutedChangeTest, VoicesSpeakAgainOnceTheChangeIsAppliedOrTheSelectorIsGone) {
  // True destroys the selector while its change is still waiting, false lets the change go
  // through.
  const bool selectorGone = GetParam();
  Localization::SetInitializationSeconds(0.5);
  Boot<BareSelector>();
  auto* voice = w.engine.CreateObject("Voice").Add<AudioSource>();
  // The templates have not arrived yet, so one plain source serves as both voices.
  selector->AnimalNameAudioComponent = selector->GreatAudioComponent = voice;
  w.Frames(1);
  selector->MuteAudioOnPanel();
  selector->ChangeLocaleThenUnMute(5);
  w.Run(0.3);
  EXPECT_FALSE(voice->enabled) << "still starting up";
  // From here on `selector` dangles, so the checks below use just the voice and the global locale.
  if (selectorGone) Destroy(&selector->owner());
  w.Run(0.5);
  EXPECT_TRUE(voice->enabled);
  // The waiting change goes with its selector, so the locale stays at 0, yet the voice has been
  // enabled again.
  EXPECT_EQ(Localization::SelectedIndex(), selectorGone ? 0 : 5);
}
INSTANTIATE_TEST_SUITE_P(VoiceTest, MutedChangeTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "SelectorGone" : "Applied"; });

// Praise is drawn at random from entries 0 to 3, so the fifth clip is there to show up if the
// range were wrong. Playing by index reaches the whole list.
TEST_F(VoiceTest, PraiseDrawsFromTheFirstFourAndEveryHandOverSounds) {
  SceneObject& o = w.engine.CreateObject("Voice");
  o.Add<AudioSource>();
  auto* voice = o.Add<LocalizedAudioChanger>();  // no event wired: it brings its own
  voice->clips = {"praise_0", "praise_1", "praise_2", "praise_3", "animal_duck"};
  std::map<std::string, int> seen;
  // With an even draw, the chance that 400 tries miss one of the four is about 4 × 0.75^400, which
  // is practically zero.
  for (int i = 0; i < 400; ++i) voice->PlaySoundGreat();
  for (auto& clip : Sounds("Voice")) ++seen[clip];
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.count("voice/en/animal_duck"), 0u);

  Trace::Clear();
  voice->PlayThisClip(4);
  // The same entry again must sound again, although nothing about it has changed.
  voice->PlayThisClip(4);
  // Five clips make 0 to 4 valid, so 5 and -1 fall just outside. Each logs a warning and plays
  // nothing, and currentClip is 0 afterwards.
  voice->PlayThisClip(5);
  voice->PlayThisClip(-1);
  EXPECT_EQ(Sounds("Voice"), std::vector<std::string>(2, "voice/en/animal_duck"));
  EXPECT_EQ(w.Events("log").size(), 2u);  // one warning per bad index
  EXPECT_EQ(voice->currentClip, 0);
}

// ---------------------------------------------------------------- the start-up object

TEST_F(VoiceTest, TemplatesArriveAsynchronouslyAndASecondInitiatorLeavesNoTrace) {
  Boot();
  // One frame is too soon for a load to finish, so finding an object here would mean it was
  // created synchronously.
  w.Frames(1);
  EXPECT_EQ(SceneObject::FindByName("Great(Clone)"), nullptr);
  EXPECT_EQ(SceneObject::FindByName("AnimalName(Clone)"), nullptr);
  w.Run(0.25);
  ASSERT_NE(SceneObject::FindByName("Great(Clone)"), nullptr);
  EXPECT_EQ(initiator->instantiatedTemplateGreat.Get(), SceneObject::FindByName("Great(Clone)"));
  EXPECT_EQ(initiator->instantiatedTemplateAnimalName.Get(), SceneObject::FindByName("AnimalName(Clone)"));

  // The second scene brings another initiator. It has to disappear without starting a load, so the
  // list of started loads keeps its three entries and there is still one Great(Clone).
  SceneLoader::Load(1);
  w.Run(1);
  auto initiators = SceneObject::FindAll<AddressableInitiator>();
  ASSERT_EQ(initiators.size(), 1u);
  // Comparing pointers shows that the survivor is the first initiator and not its replacement.
  EXPECT_EQ(initiators[0], initiator);
  EXPECT_EQ(AssetGroups::StartedLoads(), (std::vector<std::string>{"AnimalName", "Great", "en"}));
  EXPECT_EQ(SceneObject::FindByNamePrefix("Great(Clone)").size(), 1u);
  EXPECT_NE(SceneObject::FindByName("AnimalName(Clone)"), nullptr);  // persistent
}

TEST_F(VoiceTest, AFailedTemplateIsLoggedAndTheOtherStillArrives) {
  // Set before Boot, because the loads begin with the scene.
  AssetGroups::FailLoadsOf("AnimalName");
  Boot();
  w.Run(0.5);
  EXPECT_EQ(w.CountLogs("Error Load Addressable"), 1);
  EXPECT_FALSE(initiator->instantiatedTemplateAnimalName);
  EXPECT_NE(SceneObject::FindByName("Great(Clone)"), nullptr);
}

// The pack is reported by two routes: a completion callback, and a check made each frame that also
// prints the list. Both log the same headline, so the exact sequence is compared to show that each
// ran once.
TEST_F(VoiceTest, EnglishPackReportsEachClipThenTheWholeListOnce) {
  Boot();
  w.Run(1);
  const std::vector<std::string> clips = {"voice/en/animal_duck", "voice/en/praise_0", "voice/en/praise_1",
                                          "voice/en/praise_2", "voice/en/praise_3"};
  std::vector<std::string> expected = {"Downloading Asset English"};
  expected.insert(expected.end(), clips.begin(), clips.end());  // as each arrives
  expected.push_back("Semua aset telah didownload:");           // the completion step
  expected.push_back("Semua aset telah didownload:");           // the frame check
  expected.insert(expected.end(), clips.begin(), clips.end());  // its list
  // Other objects log as well, so just the lines about packs are kept, in their original order.
  std::vector<std::string> packLines;
  for (auto& t : LogTexts())
    if (t.starts_with("voice/") || t.starts_with("Semua") || t.starts_with("Downloading")) packLines.push_back(t);
  EXPECT_EQ(packLines, expected);
  EXPECT_TRUE(initiator->assetsDownloaded);
  EXPECT_EQ(initiator->handle.Status(), AsyncStatus::Succeeded);

  // A pack already downloaded gets a log line and no new load: the count stays at the two
  // templates plus the English pack.
  initiator->DownloadEnglishAssets();
  EXPECT_TRUE(w.Logged("Asset Downloaded"));
  EXPECT_EQ(AssetGroups::StartedLoads().size(), 3u);
}

// The two routes differ on failure: the completion callback logs once, while the frame check
// repeats its line for as long as the handle stays failed.
TEST_F(VoiceTest, AFailingEnglishPackIsReportedEveryFrameAndTheGameGoesOn) {
  AssetGroups::FailLoadsOf("en");
  Boot();
  w.Run(0.3);
  ASSERT_EQ(initiator->handle.Status(), AsyncStatus::Failed);
  // The check has already logged during the run above, so what is measured is the increase: 30
  // frames add 30 lines.
  int before = w.CountLogs("Gagal mendownload aset.");
  w.Frames(30);
  EXPECT_EQ(w.CountLogs("Gagal mendownload aset."), before + 30);
  EXPECT_EQ(w.CountLogs("Gagal mendownload semua aset."), 1);
  EXPECT_FALSE(initiator->assetsDownloaded);
  // The templates load separately from the pack, so praise still sounds.
  ASSERT_NE(Great(), nullptr);
  Great()->PlayThisClip(0);
  EXPECT_EQ(Sounds("Great(Clone)").size(), 1u);
}

TEST_F(VoiceTest, OtherPacksLoadBesideTheEnglishOneWithoutTakingItsPlace) {
  // Registered ahead of the download, so the label es-419 has one clip to deliver.
  AudioClips::Register("voice/es-419/praise_0", 1);
  Boot();
  w.Run(0.5);
  AssetHandle english = initiator->handle;
  Trace::Clear();
  initiator->DownloadMexicanAssets();
  initiator->RussianLocale = "zz";  // a label nothing carries
  initiator->DownloadRussianAssets();  // fails, and logs no start line
  // Read before any frame passes, so the start line is written by the call itself.
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Downloading Asset Spanish Mexican"});
  w.Run(0.3);
  EXPECT_TRUE(w.Logged("voice/es-419/praise_0", "info"));
  EXPECT_EQ(w.CountLogs("Semua aset telah didownload:"), 1);
  EXPECT_EQ(w.CountLogs("Gagal mendownload semua aset."), 1);
  // The frame check follows the English handle alone. The failed Russian pack gets its one
  // completion line and does not set off the repeated one.
  EXPECT_EQ(w.CountLogs("Gagal mendownload aset."), 0);
  EXPECT_TRUE(initiator->handle.IsValid());
  EXPECT_EQ(initiator->handle.Key(), "en");
}

// ---------------------------------------------------------------- the platform underneath

TEST_F(VoiceTest, LoadsFinishOnTheMainLoopAfterTheirDelayAndSkipOwnersThatAreGone) {
  // The file does not exist, so loading the label xx has to fail and name the path in its error.
  AudioClips::RegisterFile("voice/xx/praise_0", 1, "/nonexistent/praise_0.wav");
  SceneObject& host = w.engine.CreateObject("Host");
  auto* owner = host.Add<AudioSource>();
  int arrived = 0, completed = 0;
  AssetHandle kept = AssetGroups::LoadLabelAsync("hi", [&](const ClipRef&) { ++arrived; });
  AssetHandle broken = AssetGroups::LoadLabelAsync("xx");
  // The same label once more, but tied to the life of a component. Its owner is destroyed before
  // the load ends, so neither callback may run, and `arrived` stops at 5 instead of 10.
  AssetGroups::LoadLabelAsync("hi", [&](const ClipRef&) { ++arrived; }, owner->Life())
      .Completed([&](const AssetHandle&) { ++completed; }, owner->Life());
  Destroy(&host);
  w.Frames(11);  // 0.183 s
  EXPECT_EQ(kept.Status(), AsyncStatus::Running);
  EXPECT_TRUE(kept.Result().empty());
  // The twelfth frame brings the time to 0.2 s, when the loads finish.
  w.Frames(1);
  ASSERT_EQ(kept.Status(), AsyncStatus::Succeeded);
  ASSERT_EQ(kept.Result().size(), 5u);  // every clip recorded for the locale
  EXPECT_EQ(kept.Result()[0]->name, "voice/hi/animal_duck");
  EXPECT_EQ(arrived, 5);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(broken.Status(), AsyncStatus::Failed);
  EXPECT_NE(broken.Error().find("/nonexistent/praise_0.wav"), std::string::npos);
  // Adds 10 when the handle passed in is done and 1 when it is not, so a result of 10 shows that
  // the callback ran at once and saw a finished load.
  kept.Completed([&](const AssetHandle& h) { completed += h.IsDone() ? 10 : 1; });
  EXPECT_EQ(completed, 10);  // already finished: at once
  // A handle that no load was assigned to has a status of its own, neither running nor failed.
  EXPECT_EQ(AssetHandle().Status(), AsyncStatus::None);
}

// A label load needs two things: its own delay to pass and the fetcher to say that the pack is
// here. A template load does not wait for the fetcher.
TEST_F(VoiceTest, ALabelLoadWaitsForItsPackToBeFetchedAndOtherLoadsDoNot) {
  std::vector<std::string> asked;
  bool here = false;
  AssetGroups::SetLabelFetcher([&](const std::string& label) {
    asked.push_back(label);
    // False means not fetched yet, and the load keeps running instead of failing.
    return here;
  });
  AssetHandle voices = AssetGroups::LoadLabelAsync("hi");
  EXPECT_EQ(asked, std::vector<std::string>{"hi"});  // the download starts with the load
  AssetHandle other = AssetGroups::LoadTemplateAsync(Template{});
  w.Frames(30);  // 0.5 s: well past the load's own delay
  EXPECT_EQ(voices.Status(), AsyncStatus::Running);
  EXPECT_TRUE(other.IsDone());
  here = true;
  // The delay ran out long ago, so one frame after the pack arrives is enough.
  w.Frames(1);
  ASSERT_EQ(voices.Status(), AsyncStatus::Succeeded);
  EXPECT_EQ(voices.Result().size(), 5u);
}

// Start-up reads lengths from the build's indexes and opens no sound file: none exists here at all.
TEST_F(VoiceTest, ClipsAreRegisteredFromTheBuildsIndexesWithoutReadingTheirFiles) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("kinnoli_index_" + std::to_string(::getpid()));
  fs::create_directories(root);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before they are read. Two of the four rows are good. The others have a length that is not a
  // number and a missing file field, and the CRLF on the last row must not end up in its path.
  std::ofstream(root / "voice.index") << "# clip<TAB>seconds<TAB>file\n"
                                      << "voice/xx/praise_0\t1.250000\tvoice/xx/praise_0.ogg\n"
                                      << "voice/xx/praise_1\tlong\tvoice/xx/praise_1.ogg\n"
                                      << "voice/xx/praise_2\t0.5\n"
                                      << "voice/xx/praise_3\t0.75\tvoice/xx/praise_3.ogg\r\n";
  std::ofstream(root / "sfx.index") << "sfx/zz\t0.25\tsfx/zz.ogg\n";
  std::ofstream(root / "notes.txt") << "sfx/yy\t1\tsfx/yy.ogg\n";
  // Two rows from voice.index and one from sfx.index.
  EXPECT_EQ(Assets::RegisterClips(root.string()), 3);
  ClipRef praise = AudioClips::Get("voice/xx/praise_0");
  ASSERT_NE(praise, nullptr);
  EXPECT_FLOAT_EQ(praise->length, 1.25f);
  EXPECT_EQ(praise->path, (root / "voice/xx/praise_0.ogg").string());
  EXPECT_EQ(AudioClips::Get("voice/xx/praise_3")->path, (root / "voice/xx/praise_3.ogg").string());
  EXPECT_FLOAT_EQ(AudioClips::Get("sfx/zz")->length, 0.25f);
  EXPECT_FALSE(AudioClips::Has("voice/xx/praise_1"));
  EXPECT_FALSE(AudioClips::Has("sfx/yy")) << "only *.index files are indexes";
  EXPECT_TRUE(w.Logged("clip index voice.index:3 is not name<TAB>seconds<TAB>file; skipped", "warning"));
  EXPECT_TRUE(w.Logged("clip index voice.index:4 is not name<TAB>seconds<TAB>file; skipped", "warning"));

  // A damaged or planted index names no file outside the folder and holds no length that never ends.
  struct Row {
    const char* line;
    const char* why;  // "" = taken
  };
  // The limit of 3600 is inclusive, so 3600.5 is refused. Two dots count as a step upwards just
  // when they are a whole path component, which is why sfx/..x.ogg is accepted.
  const std::vector<Row> rows = {
      {"a\t0.5\tsfx/a.ogg", ""},
      {"a\t3600\tmusic/a.ogg", ""},
      {"a\tinf\tsfx/a.ogg", "has a length outside"},
      {"a\tnan\tsfx/a.ogg", "has a length outside"},
      {"a\t-0.5\tsfx/a.ogg", "has a length outside"},
      {"a\t1e300\tsfx/a.ogg", "has a length outside"},
      {"a\t3600.5\tsfx/a.ogg", "has a length outside"},
      {"a\t0.5\t../../../../etc/passwd", "names a file outside the asset folder"},
      {"a\t0.5\tsfx/../../x.ogg", "names a file outside the asset folder"},
      {"a\t0.5\t/etc/passwd", "names a file outside the asset folder"},
      {"a\t0.5\tsfx/..x.ogg", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Starts each row with an empty trace, so the single log line expected below belongs to this
    // row.
    Trace::Clear();
    const auto clips = Assets::ParseClipIndex(std::string("# head\n") + row.line + "\n", "x.index");
    if (*row.why == '\0') {
      ASSERT_EQ(clips.size(), 1u);
      // The text after the last tab is the file field, which must come back unchanged.
      EXPECT_EQ(clips[0].file, std::string(row.line).substr(std::string(row.line).rfind('\t') + 1));
    } else {
      EXPECT_TRUE(clips.empty());
      const auto logs = w.Events("log");
      ASSERT_EQ(logs.size(), 1u);
      // rfind with position 0 matches at the start of the text or not at all, so this tests for a
      // prefix.
      EXPECT_EQ(logs[0].Text("text").rfind("clip index x.index:2 " + std::string(row.why), 0), 0u)
          << logs[0].Text("text");
    }
  }

  // A folder that exists but holds no index registers nothing and logs a warning.
  const fs::path empty = root / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(Assets::RegisterClips(empty.string()), 0);
  EXPECT_TRUE(w.Logged("no clip index in " + empty.string() + "; sounds are silent", "warning"));
  fs::remove_all(root);
}

TEST_F(VoiceTest, LocalizationStartsUpAfterItsDelayAndForgetsListenersOfDestroyedObjects) {
  EXPECT_FALSE(Localization::InitializationDone());
  // Five frames are about 0.083 s and seven about 0.117 s, so the default delay ends between the
  // two checks.
  w.Frames(5);
  EXPECT_FALSE(Localization::InitializationDone());
  w.Frames(2);  // 0.117 s
  EXPECT_TRUE(Localization::InitializationDone());

  SceneObject& o = w.engine.CreateObject("Speaker");
  auto* event = o.Add<LocalizeAudioClipEvent>();
  std::vector<std::string> delivered;
  event->AddUpdateListener([&](const ClipRef& c) { delivered.push_back(c->name); });
  // Setting the entry delivers the clip of the current language at once, which is the first of the
  // two expected deliveries.
  event->SetEntry("praise_2");
  Localization::Select(1);
  Localization::Select(1);  // no change, no delivery
  Destroy(&o);
  w.Frames(1);
  // The listener's object is gone, so this change must add nothing to `delivered`.
  Localization::Select(kHindi);
  EXPECT_EQ(delivered, (std::vector<std::string>{"voice/en/praise_2", "voice/id/praise_2"}));

  // A long run in one language: every scene's speakers come and go, and their listeners with them.
  const size_t before = Localization::SelectionListenerCount();
  // Each round creates a speaker, lets it listen and destroys it, with a frame for the destruction
  // to take effect.
  for (int scene = 0; scene < 500; ++scene) {
    SceneObject& speaker = w.engine.CreateObject("Speaker");
    speaker.Add<LocalizeAudioClipEvent>()->SetEntry("praise_1");
    Destroy(&speaker);
    w.Frames(1);
  }
  // One listener more than before is tolerated. Keeping one per round would leave 500.
  EXPECT_LE(Localization::SelectionListenerCount(), before + 1);
}

}  // namespace
