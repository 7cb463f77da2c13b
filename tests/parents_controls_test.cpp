// SPDX-License-Identifier: GPL-3.0-or-later
// The family's controls around the games: leaving the menu takes two Backs, the menu shows only what the
// corner lets it, loudness per kind of sound, erasing the album, the corner read right to left, the quiet
// end of the good-night scene, and the words of every panel in the selected language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "app/main_menu.h"
#include "app/parents_corner.h"
#include "app/play_time.h"
#include "app/review.h"
#include "app/ui_texts.h"
#include "run/autoplay.h"
#include "run/cli.h"
#include "backends/headless/runner.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/services/review_service.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/builders.h"
#include "scenes/catalogue.h"
#include "corner_world.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;
using namespace Kinnoli::Testing::Corner;

namespace {

// Works the menu and the parents' corner as a family would, with taps and the Back key, and checks
// what is shown, what is stored in Prefs and what the app's services report. Tests store a setting
// before Start, because the menu reads it while starting; Start then waits until the language is
// applied. Choices made in the corner are stored at once, and the open menu takes up hidden
// entries when the corner closes. Loading the menu scene again stands for the next start. One test
// leaves the fixture aside and runs whole headless sessions. The two constants are the locale
// indices kept under "LocaleIDKey".
constexpr int kGerman = 8, kArabic = 4;

SceneObject* Find(const std::string& name) { return SceneObject::FindByName(name); }
std::string TextOf(SceneObject* o, const std::string& path) {
  SceneObject* child = o ? o->FindChild(path) : nullptr;
  Text* text = child ? child->Get<Text>() : nullptr;
  return text ? text->text : "<none>";
}

class ControlsTest : public CornerTest {
 protected:
  /// The menu, and the stored language applied (once the localization has started).
  void Start(int scene = PlayTime::kMenuScene) {
    // Preferences that the start should see must be set before this call.
    Boot(scene);
    w.Run(0.5);
  }
  // The qualified name is needed: inside the class a plain Click would find this method itself.
  void Click(const std::string& name) { Testing::Corner::Click(w, name); }
  void Back() {
    // The key is only queued here; the frame that follows handles it.
    w.engine.QueueKey(Key::Back);
    w.Frames(1);
  }
};

// ---------------------------------------------------------------- leaving the menu

TEST_F(ControlsTest, AFirstBackShowsTheHintInTheChildsLanguageForTwoSecondsAndASecondOneLeaves) {
  Prefs::SetInt("LocaleIDKey", kGerman);
  Start();
  EXPECT_FALSE(IsActive("LeaveHint"));
  Back();
  EXPECT_FALSE(App::quitRequested());
  ASSERT_TRUE(IsActive("LeaveHint"));
  EXPECT_EQ(TextOf(Find("LeaveHint"), "Text"), UiTextsFor("de").pressAgain);
  // Just past the hint's time, so that the next Back counts as a first one again.
  w.Run(MainMenu::LeaveHintSeconds + 0.05);
  EXPECT_FALSE(IsActive("LeaveHint")) << "the hint stayed after its time";
  Back();
  EXPECT_TRUE(IsActive("LeaveHint"));
  // One second is still within the hint's time, so this Back is the second of a pair and quits.
  w.Run(1);
  Back();
  EXPECT_TRUE(App::quitRequested());
}

TEST_F(ControlsTest, InKioskModeBackNeitherQuitsNorShowsTheHint) {
  Start();
  App::SetKioskMode(true);
  Back();
  Back();
  EXPECT_FALSE(App::quitRequested());
  EXPECT_FALSE(IsActive("LeaveHint"));
  // Kiosk mode belongs to the app and not to this world, so it is switched off again for the tests
  // that follow.
  App::SetKioskMode(false);
}

// ---------------------------------------------------------------- the rate button

TEST_F(ControlsTest, TheRateButtonIsShownOnlyWhereThereIsAStoreToRateIn) {
  Start();
  EXPECT_EQ(Find("RateButton"), nullptr) << "a button that does nothing on a desktop";
  ReviewService::SetTicketsAvailableForTests(true);
  // Whether the button exists is decided when the menu is built, so the change shows only after
  // loading the scene again.
  SceneLoader::Load(PlayTime::kMenuScene);
  w.Frames(2);
  ASSERT_TRUE(IsActive("RateButton"));
  Click("RateButton");
  w.Frames(3);
  EXPECT_TRUE(Find("Review")->Get<Review>() != nullptr);
}

// ---------------------------------------------------------------- choosing the games

TEST_F(ControlsTest, HiddenEntriesLeaveTheMenuAndTheRestCloseUp) {
  Start();
  const std::span<const Scenes::MenuEntryLook> all = Scenes::MenuEntryLooks();
  // Both places are noted while all entries are shown; later the fourth entry has to stand in the
  // first one's place.
  const Vec3 firstSlot = Find(all[0].entry)->transform.position();
  const Vec3 fourthSlot = Find(all[3].entry)->transform.position();
  OpenCorner();
  Click("CornerGames");
  ASSERT_TRUE(IsActive("GamesPage"));
  for (int i = 0; i < 3; ++i) Click(std::string("Show ") + all[static_cast<size_t>(i)].entry);
  // An entry hidden from the menu keeps its button on this page, with a mark, so that it can be
  // brought back.
  EXPECT_TRUE(Find(std::string("Show ") + all[0].entry)->FindChild("Hidden")->activeInTree());
  Click(std::string("Show ") + all[1].entry);  // a second tap shows it again
  Click(std::string("Show ") + all[1].entry);
  // The list keeps the order of hiding. After three taps it holds 0, 1, 2; showing entry 1 leaves
  // 0, 2; hiding it again puts it at the end: 0, 2, 1.
  EXPECT_EQ(Prefs::GetString(MainMenu::HiddenEntriesKey),
            std::string(all[0].entry) + "," + all[2].entry + "," + all[1].entry);

  // The open menu closes up as soon as the corner closes, and the next start shows the same.
  auto expectClosedUp = [&](const char* when) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Find(all[static_cast<size_t>(i)].entry), nullptr) << all[i].entry << when;
    ASSERT_NE(Find(all[3].entry), nullptr) << when;
    EXPECT_EQ(Find(all[3].entry)->transform.position().y, firstSlot.y) << "the gaps were not closed up" << when;
    EXPECT_EQ(Find(all[3].entry)->transform.position().x, firstSlot.x) << when;
    // The headless runner finds its entries in the built menu, so it must miss the same three.
    EXPECT_EQ(Headless::BuiltEntries().size(), all.size() - 3) << when;
  };
  Click("GamesClose");
  Click("CornerClose");
  expectClosedUp(", when the corner closed");
  SceneLoader::Load(PlayTime::kMenuScene);
  w.Frames(2);
  expectClosedUp(", at the next start");
  // Moving up three places has also taken the entry left of where it began.
  EXPECT_LT(Find(all[3].entry)->transform.position().x, fourthSlot.x);

  // However many are hidden, the menu keeps one game.
  OpenCorner();
  Click("CornerGames");
  // A tap on a hidden entry would show it again, hence the check first. The taps go in table
  // order, so the last entry is the one left over, and its tap is refused.
  for (const Scenes::MenuEntryLook& e : all)
    if (MainMenu::IsShown(e.entry)) Click(std::string("Show ") + e.entry);
  EXPECT_EQ(MainMenu::HiddenEntries().size(), all.size() - 1);
  EXPECT_TRUE(MainMenu::IsShown(all.back().entry));
}

TEST_F(ControlsTest, TheCollectionsAutoplayPlaysOnlyTheShownEntries) {
  // Stored before the start, so the menu is built without these three from the beginning.
  Prefs::SetString(MainMenu::HiddenEntriesKey, "PlayDuckBoat,CardCollection,PlaySoundGallery");
  Start();
  // The empty entry name lets the player go through the whole collection instead of one game.
  Headless::Autoplayer player(w.engine, "");
  // 14,400 frames, time enough for several games. The player acts before each frame, which then
  // handles its input.
  for (int i = 0; i < 60 * 240; ++i) {
    player.Step();
    w.Frames(1);
  }
  std::set<std::string> played;
  // The prefix "autoplay: menu " is 15 characters long; the entry's name runs from there to the
  // next space.
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "log" && e.Text("text").starts_with("autoplay: menu "))
      played.insert(e.Text("text").substr(15, e.Text("text").find(' ', 15) - 15));
  // At least three different games must have been played; otherwise the missing hidden ones would
  // prove nothing.
  EXPECT_GE(played.size(), 3u);
  for (const char* hidden : {"PlayDuckBoat", "CardCollection", "PlaySoundGallery"}) EXPECT_EQ(played.count(hidden), 0u);
}

// ---------------------------------------------------------------- loudness

TEST_F(ControlsTest, EachKindOfSoundHasItsStoredLoudnessAndOffIsNotHeard) {
  Start();
  OpenCorner();
  // The number in a button's name is the stored level: 0 is off and 1 is low. Music is left
  // untouched to show that the kinds do not affect each other.
  Click("VoicesVolume 1");
  Click("EffectsVolume 0");
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::VoicesVolumeKey), 1);
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::EffectsVolumeKey), 0);
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Voices), SoundLevels::Level::Low);
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Music), SoundLevels::Level::High);
  // Low must be quieter than high and yet audible, so its gain lies strictly between zero and the
  // music's.
  EXPECT_GT(SoundLevels::Gain(SoundLevels::Group::Voices), 0);
  EXPECT_LT(SoundLevels::Gain(SoundLevels::Group::Voices), SoundLevels::Gain(SoundLevels::Group::Music));

  // One source plays both clips, so the difference in what is heard comes from the kind of clip
  // and not from the speaker.
  SceneObject& o = w.engine.CreateObject("Speaker");
  auto* source = o.Add<AudioSource>();
  AudioClips::Register("sfx/pop", 0.2f);
  AudioClips::Register("voice/en/praise_0", 0.8f);
  source->PlayOneShot(AudioClips::Get("sfx/pop"));
  source->PlayOneShot(AudioClips::Get("voice/en/praise_0"));
  EXPECT_TRUE(w.Times("sound", "clip", "sfx/pop").empty()) << "a sound effect was heard with effects off";
  EXPECT_EQ(w.Times("sound", "clip", "voice/en/praise_0").size(), 1u);

  // The next start takes the stored loudness; a bad stored value is reported and left high.
  SoundLevels::Reset();
  // No level has the number 9. The bad value affects music alone: the effects still come back as
  // off.
  Prefs::SetInt(ParentsCorner::MusicVolumeKey, 9);
  ParentsCorner::ApplyStored();
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Effects), SoundLevels::Level::Off);
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Music), SoundLevels::Level::High);
  EXPECT_TRUE(w.Logged("ParentsCorner: MusicVolume 9 is no loudness; it stays high.", "warning"));
}

TEST(MuteRunTest, TheFlagSilencesOneRunAndKeepsTheStoredLoudness) {
  auto parsed = Headless::ParseCommandLine({"--headless", "--mute", "--tap-mode"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->mute);
  EXPECT_TRUE(parsed.options->tapMode);
  EXPECT_EQ(Headless::ParseCommandLine({"--mute=1"}).error, "--mute takes no value");

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kinnoli-mute-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Files of an earlier run would let old preferences or traces into the checks.
  std::filesystem::remove_all(dir);
  // Runs one session of 6 s in its own subfolder and tells whether its trace has any sound. It
  // also checks that no loudness was written to the preferences.
  auto soundsOf = [&](bool mute) {
    Headless::Options o;
    o.until = 6;
    o.mute = mute;
    const std::string label = mute ? "muted" : "heard";
    const std::string trace = RunToTrace(o, dir, label);
    std::ifstream prefs(dir / label / "prefs.txt");
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.find("Volume"), std::string::npos) << "a run's mute was stored";
    return trace.find("\"kind\":\"sound\"") != std::string::npos;
  };
  // The run with sound comes first to show that 6 s are enough to hear something; without it the
  // silent run would prove little.
  EXPECT_TRUE(soundsOf(false));
  EXPECT_FALSE(soundsOf(true));
  EXPECT_FALSE(SoundLevels::muted()) << "the mute outlived its run";
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- the album

TEST_F(ControlsTest, TheAlbumIsErasedOnlyAfterTheGrownUpSaysYes) {
  Prefs::SetString(EggButton::UnlockedStickersKey, "12,3,40");
  Start();
  OpenCorner();
  Click("CornerEraseAlbum");
  ASSERT_TRUE(IsActive("EraseQuestion"));
  Click("EraseNo");
  EXPECT_FALSE(IsActive("EraseQuestion"));
  // Answering no closes the question and leaves all three stickers in place.
  EXPECT_EQ(EggButton::GetUnlockedStickers().size(), 3u);
  Click("CornerEraseAlbum");
  Click("EraseYes");
  EXPECT_FALSE(IsActive("EraseQuestion"));
  EXPECT_TRUE(EggButton::GetUnlockedStickers().empty());
  // The key itself is removed, not merely set to an empty list.
  EXPECT_FALSE(Prefs::HasKey(EggButton::UnlockedStickersKey));
  EXPECT_TRUE(IsActive("ParentsCornerPanel")) << "the corner stays open after the answer";
}

// ---------------------------------------------------------------- right to left

TEST_F(ControlsTest, TheCornerIsMirroredForArabicAndBackForEnglish) {
  Prefs::SetInt("LocaleIDKey", kArabic);
  Start();
  OpenCorner();
  // The middle of the screen is x = 0, so the sign tells on which side a control stands.
  auto x = [](const std::string& name) { return Find(name)->transform.position().x; };
  EXPECT_GT(x("KioskLabel"), 0) << "Arabic reads from the right: the labels belong there";
  EXPECT_LT(x("KioskOn"), x("KioskOff"));
  EXPECT_LT(x("Limit 60"), x("Limit 0"));
  EXPECT_LT(x("CornerClose"), 0);
  // The arrow's sign is turned as well as its place, since the previous language now lies to the
  // right.
  EXPECT_EQ(TextOf(Find("SecondLanguagePrevious"), "Label"), "▶");
  EXPECT_EQ(TextOf(Find("CornerQuit"), "Label"), UiTextsFor("ar").quit);
  Click("CornerClose");

  // Index 0 is English. The corner is opened again after the switch, and the mirrored layout must
  // not linger.
  Localization::Select(0);
  OpenCorner();
  EXPECT_LT(x("KioskLabel"), 0);
  EXPECT_GT(x("KioskOn"), x("KioskOff"));
  EXPECT_EQ(TextOf(Find("SecondLanguagePrevious"), "Label"), "◀");
}

// ---------------------------------------------------------------- the words of the menu's panels

TEST_F(ControlsTest, TheMenusPanelsSpeakTheSelectedLanguage) {
  Testing::WithAds withAds;  // the gate's link to the advertising policy speaks it too
  Prefs::SetInt("LocaleIDKey", kGerman);
  Start();
  const UiTexts& de = UiTextsFor("de");
  Click("LanguageButton");
  ASSERT_TRUE(IsActive("LocaleSelectorPanel"));
  EXPECT_EQ(TextOf(Find("LocaleSelectorPanel"), "Title"), de.language);
  Click("LocaleDone");

  Click("PrivacyButton");
  SceneObject* gate = Find("PrivacyPanel");
  EXPECT_EQ(TextOf(gate, "Title"), de.grownUpsGate);
  EXPECT_EQ(TextOf(gate, "AdsPolicy"), de.ads);
  Click("AdsPolicy");
  // Asking for the advertising policy keeps the same gate but changes its question.
  EXPECT_EQ(TextOf(gate, "Title"), de.adsGate);
  // A year only four before the current one is a child's answer, so the gate asks for a grown-up
  // instead of opening.
  TypeYear(w, std::to_string(kDay.year - 4));
  ASSERT_TRUE(IsActive("CallParent"));
  EXPECT_EQ(TextOf(gate, "CallParent/Text"), de.askGrownUp);
}

// ---------------------------------------------------------------- good night

TEST_F(ControlsTest, TheLullabyPlaysTwiceFadesToQuietAndTheScreenMaySleepOnlyThere) {
  Start();
  EXPECT_FALSE(App::screenSaverAllowed());
  SceneLoader::Load(std::string(PlayTime::GoodNightScene));
  w.Frames(2);
  EXPECT_TRUE(App::screenSaverAllowed());
  auto* lullaby = Find("GoodNight")->Get<AudioSource>();
  const double length = lullaby->clip->length;
  const float volume = lullaby->volume;
  const double start = w.engine.time();
  // Four seconds before the end of the second playing: the fade has begun, but the lullaby can
  // still be heard.
  w.Run(2 * length - 4);
  EXPECT_LT(lullaby->volume, volume) << "no fade before the end";
  EXPECT_GT(lullaby->volume, 0);
  // Now 6 s past the end of the second playing, so a third one would have begun and been counted.
  w.Run(10);
  const std::vector<double> plays = w.Times("sound", "clip", "music/lullaby");
  ASSERT_EQ(plays.size(), 2u);
  // The second playing starts when the first ends, one clip length later, with no gap.
  EXPECT_NEAR(plays[1] - plays[0], length, 0.05);
  // The start was noted two frames after the load, so the first playing may lie slightly before
  // it; a negative difference passes too.
  EXPECT_LT(plays[0] - start, 0.1);
  EXPECT_FALSE(lullaby->isPlaying());
  EXPECT_TRUE(w.Logged("GoodNight: the lullaby has ended"));

  SceneLoader::Load(PlayTime::kMenuScene);
  w.Frames(2);
  EXPECT_FALSE(App::screenSaverAllowed()) << "the games keep the screen awake again";
}

}  // namespace
