// SPDX-License-Identifier: GPL-3.0-or-later
// The scene catalogue: every scene builds and starts cleanly, and the built scenes are wired as the games expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/analytics_init.h"
#include "app/backsound.h"
#include "app/closing_script.h"
#include "app/main_menu.h"
#include "app/splash.h"
#include "app/language_panel.h"
#include "app/parental_gate.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/boat_system.h"
#include "minigames/sound_gallery.h"
#include "platform/core/animation.h"
#include "platform/media/asset_groups.h"
#include "platform/services/device.h"
#include "platform/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/services/settings.h"
#include "platform/services/trace.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "scenes/content.h"
#include "stickers/album_pages.h"
#include "stickers/egg_button.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;

namespace {

// Game time advanced by one Step, so Frames(engine, 60) covers one second and Frames(engine, 30)
// half a second.
constexpr double kFrame = 1.0 / 60.0;
// Scenes booted by name because they have no build index; the first test expects -1 from the
// engine for each of them.
const char* const kNamedScenes[] = {"WatermelonGame", "Card Galeri", "Puzzle", "SoundGallery", "AnimalName"};

// Each test gets its own preference store and, when it asks, analytics; its engines hold the whole catalogue.
class CatalogueTest : public ::testing::Test {
 protected:
  // Prefs, Analytics, Localization, the sprite cache, Random and Trace are shared by the whole
  // process, so each is put back here; otherwise one test's language or stickers would leak into
  // the next. `store` is a member and already constructed when its address is handed over.
  CatalogueTest() {
    Log::SetConsoleEnabled(false);
    Prefs::Use(&store);
    // Analytics is off unless a test calls WithAnalytics, which swaps in the fixture's own
    // service.
    Analytics::Use(nullptr);
    AnalyticsInit::ResetClassState();
    Localization::Reset();
    EggButton::spriteCache().clear();
    // A fixed seed makes whatever draws on Random repeat from run to run.
    Random::Seed(1);
    // Logs, Lines and Traced all read the recorded events, so without recording the "no errors"
    // checks would pass on an empty list.
    Trace::SetRecording(true);
    Trace::Clear();
  }
  ~CatalogueTest() override {
    // The engine is destroyed by hand first. Left to the member destructors it would go only after
    // this body, when the preference store and analytics are already detached and recording is
    // off.
    engine_.reset();
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
    Trace::SetRecording(false);
    Trace::Clear();
  }

  /// Analytics that turns ready as game time passes (the language panel learns the voices then), and asset
  /// groups with no load started yet. Before the engine is made.
  void WithAnalytics() {
    Analytics::Use(&analytics);
    AssetGroups::Reset();
    // Only read inside Catalogue, which installs the frame hook. Calling this after the engine
    // exists would leave the analytics clock standing still.
    analyticsOn_ = true;
  }
  /// A fresh engine with the whole catalogue registered. The one before it goes first, and with
  /// `freshTrace` what it traced, its going included.
  Engine& Catalogue(bool freshTrace = false) {
    // emplace alone would also destroy the old engine, but the explicit reset leaves a point
    // between the old one's end and the new one's start where the trace can be cleared.
    engine_.reset();
    if (freshTrace) Trace::Clear();
    engine_.emplace();
    Scenes::RegisterAll(*engine_);
    // Keeps the analytics clock level with engine time at the end of each frame. The hook captures
    // the fixture, which is sound because the engine never outlives it.
    if (analyticsOn_) engine_->AddFrameEndHook([this] { analytics.AdvanceTo(engine_->time()); });
    return *engine_;
  }
  /// A fresh engine from launch through the splash to the menu, with the voices fetched as a real start has them.
  Engine& Launch() {
    Engine& e = Catalogue();
    e.Boot(0);
    e.RunUntil(8, kFrame);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void. After a failure here the caller still goes on with whatever scene is active.
    EXPECT_EQ(e.activeScene().name, "MainMenu");
    return e;
  }

  // Stands behind Prefs for the whole test, across every engine made in it. Tests that need a
  // starting state, such as FirstTimeKey at 0 or a chosen language, write it here before booting.
  PreferenceStore store;
  AnalyticsService analytics;

  // Texts of the traced log events of exactly this level, in the order they were logged. The empty
  // default prefix matches every text; a longer one picks out one family of messages.
  static std::vector<std::string> Logs(const std::string& level, const std::string& prefix = "") {
    std::vector<std::string> out;
    for (auto& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == level && e.Text("text").starts_with(prefix))
        out.push_back(e.Text("text"));
    return out;
  }
  static void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kFrame);
  }
  // Queued pointer events take screen coordinates while HitTest takes world ones, hence this
  // conversion. It uses whichever camera is main at the moment of the call, so there has to be
  // one.
  static Vec2 ToScreen(Vec3 world) { return MainCamera()->WorldToScreenPoint(world).xy(); }
  // Press and release go in separate frames, so a tap costs two frames of game time. The release
  // point is converted again after the first frame, in case the camera has changed by then.
  static void Tap(Engine& e, Vec3 world) {
    e.QueuePointer({PointerEvent::Phase::Press, ToScreen(world)});
    Frames(e, 1);
    e.QueuePointer({PointerEvent::Phase::Release, ToScreen(world)});
    Frames(e, 1);
  }
  // Joins the object's name and one field with a space, for example "AnimalName(Clone)
  // voice/en/animal_cow", so that a single comparison checks who did it, what it was and in which
  // order.
  static std::vector<std::string> Lines(const std::string& kind, const std::string& field) {
    std::vector<std::string> out;
    for (auto& e : Trace::Events())
      if (e.kind == kind) out.push_back(e.Text("object") + " " + e.Text(field));
    return out;
  }
  // Looks at the kind and one field only; which object caused the event doesn't matter here.
  static bool Traced(const std::string& kind, const std::string& field, const std::string& value) {
    for (auto& e : Trace::Events())
      if (e.kind == kind && e.Text(field) == value) return true;
    return false;
  }
  static void TapObject(Engine& e, const std::string& name) {
    SceneObject* o = SceneObject::FindByName(name);
    // A fatal assertion leaves only this helper, not the test that called it, so the test carries
    // on without the tap.
    ASSERT_NE(o, nullptr) << name;
    // Taps the spot, not the object: whatever lies on top at that position receives it. The gate
    // test relies on this when it taps Confirm beneath a card.
    Tap(e, o->transform.position());
  }
  // Finds duplicates, which FindByName would hide by returning a single object. The comparison
  // adds 1 for each match and 0 otherwise.
  static int CountNamed(const Engine& e, const std::string& name) {
    int n = 0;
    e.Visit([&](SceneObject& o) { n += o.name == name; }, true);
    return n;
  }

 private:
  bool analyticsOn_ = false;
  // Optional, so that one test can drop and rebuild it many times. References returned by
  // Catalogue or Launch are dead once Catalogue runs again.
  std::optional<Engine> engine_;
};

// Boots every scene, lets it start, then closes it: no errors, no missing clips, the close button reaches the menu.
TEST_F(CatalogueTest, EverySceneBuildsStartsAndClosesWithoutErrors) {
  // Either a build index with an empty name, or -1 with a name. The empty name is what selects
  // Boot over BootNamed below.
  struct Target {
    int index;
    std::string name;
  };
  std::vector<Target> targets;
  // Indexes 0 to 150 and the five named scenes make 156 targets, each booted in its own engine.
  for (int i = 0; i <= 150; ++i) targets.push_back({i, ""});
  for (const char* n : kNamedScenes) targets.push_back({-1, n});

  for (const Target& t : targets) {
    SCOPED_TRACE("scene " + std::to_string(t.index) + " " + t.name);
    // The trace is cleared for each target, so an error in one scene is reported for that scene
    // alone and not for all that follow.
    Engine& engine = Catalogue(true);
    if (t.name.empty()) engine.Boot(t.index);
    else engine.BootNamed(t.name);
    ActiveScene active = engine.activeScene();
    EXPECT_EQ(active.buildIndex, t.index);
    Frames(engine, 3);
    EXPECT_EQ(Logs("error"), std::vector<std::string>{});
    EXPECT_EQ(Logs("warning", "Audio clip not found"), std::vector<std::string>{});

    SceneObject* cam = SceneObject::FindByName("Main Camera");
    if (!cam) cam = SceneObject::FindByName("Second Camera");  // a portrait scene's camera for narrow screens
    ASSERT_NE(cam, nullptr);
    // The taps below are converted through MainCamera, so it has to be the camera found in this
    // scene and not one left from elsewhere.
    EXPECT_EQ(MainCamera(), cam->Get<Camera>());

    // The gaps are 12, 35, 36, 62, 77, 92, 93 and 130 to 133. When a scene in a gap gets its
    // content, its index must join these ranges, or the check below goes on expecting a warning.
    bool built = (t.index >= 0 && t.index <= 11) || (t.index >= 13 && t.index <= 34) ||
                 (t.index >= 37 && t.index <= 61) || (t.index >= 63 && t.index <= 76) ||
                 (t.index >= 78 && t.index <= 91) || (t.index >= 94 && t.index <= 129) ||
                 (t.index >= 134 && t.index <= 150) || t.name == "Card Galeri" || t.name == "SoundGallery" ||
                 t.name == "AnimalName" || t.name == "Puzzle" || t.name == "WatermelonGame";
    // The whole message is matched, number and name included. A built scene must log it zero times
    // and a gap exactly once, so a repeated warning fails as well.
    EXPECT_EQ(Logs("warning", "Scene " + std::to_string(t.index) + " \"" + active.name + "\" is not built yet").size(),
              built ? 0u : 1u);
    // The splash and the menu are not left through a close button, so the rest does not apply to
    // them.
    if (t.index == 0 || t.index == 1) continue;

    SceneObject* close = SceneObject::FindByName("CloseButton");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->Get<ClosingScript>(), nullptr);
    ASSERT_NE(close->Get<PlayHint>(), nullptr);
    EXPECT_EQ(close->Get<PlayHint>()->kind, PlayHint::Kind::Leave);
    // Looked up before the tap, since the tap replaces the scene that owns the button. The button
    // must answer without a collider, and a hit here would mean a game object lies under it.
    EXPECT_EQ(engine.HitTest(close->transform.position().xy()), nullptr);  // no collider under it
    Tap(engine, close->transform.position());
    EXPECT_EQ(engine.activeScene().name, "MainMenu");
    // The trace has not been cleared since booting, so this also covers errors from closing the
    // scene and starting the menu.
    EXPECT_EQ(Logs("error"), std::vector<std::string>{});
  }
}

// One engine serves all the lookups here, as each Boot replaces the active scene.
TEST_F(CatalogueTest, SceneNamesFollowTheirGames) {
  Engine& engine = Catalogue();
  // The deduced return type is a plain value, so the name stays valid after the next Boot.
  auto nameOf = [&](int i) {
    engine.Boot(i);
    return engine.activeScene().name;
  };
  EXPECT_EQ(nameOf(0), "Splash");
  EXPECT_EQ(nameOf(1), "MainMenu");
  for (int i = 2; i <= 11; ++i) EXPECT_EQ(nameOf(i), "DuckBoat " + std::to_string(i));
  // Card match names count from 1, not from the build index: scene 115 gives 115 - 114 = 1 and
  // scene 123 gives 9. The boat scenes above use the index itself.
  for (int i = 115; i <= 123; ++i) EXPECT_EQ(nameOf(i), "Card Match " + std::to_string(i - 114));
  for (int i = 134; i <= 150; ++i) EXPECT_TRUE(nameOf(i).starts_with("JigT")) << i;
  EXPECT_EQ(nameOf(13), "DragAndDrop 13");
  // Of the run 130 to 133 only the two ends are checked here.
  for (int i : {12, 35, 36, 62, 77, 92, 93, 130, 133}) EXPECT_EQ(nameOf(i), "Unused " + std::to_string(i));
}

TEST_F(CatalogueTest, DuckBoatScenesHoldThreeDistinctAnimalsAwayFromTheirSilhouettes) {
  // Gathers names over all ten scenes. Ten scenes of three pieces make 30 places, and the last
  // check wants at least 12 different animals among them.
  std::set<std::string> animals;
  for (int i = 2; i <= 11; ++i) {
    SCOPED_TRACE("scene " + std::to_string(i));
    Engine& engine = Catalogue();
    engine.Boot(i);
    SceneObject* group = SceneObject::FindByName("Boat Group");
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->transform.localPosition.x, -10);  // sails in from off-screen
    SceneObject* boat = SceneObject::FindByName("Boat");
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->Get<AudioSource>(), nullptr);
    EXPECT_NE(boat->Get<AudioSource>()->clip, nullptr);
    ASSERT_NE(SceneObject::FindByName("Splash"), nullptr);
    EXPECT_NE(SceneObject::FindByName("Splash")->Get<ParticleEffect>(), nullptr);
    for (const char* n : {"Pop", "Oo"}) {
      ASSERT_NE(SceneObject::FindByName(n), nullptr) << n;
      ASSERT_NE(SceneObject::FindByName(n)->Get<AudioSource>(), nullptr) << n;
      EXPECT_NE(SceneObject::FindByName(n)->Get<AudioSource>()->clip, nullptr) << n;
    }

    auto pieces = group->FindAllInChildren<BoatSystem>();
    ASSERT_EQ(pieces.size(), 3u);
    std::set<std::string> here;
    for (BoatSystem* p : pieces) {
      SceneObject& piece = p->owner();
      here.insert(piece.name);
      // Fatal, because the following lines read through correctForm.
      ASSERT_TRUE(p->correctForm) << piece.name;
      EXPECT_EQ(p->correctForm->name, piece.name + " Shadow");
      // Sharing a parent puts both local positions in the same space, which is what makes the
      // subtraction below meaningful.
      EXPECT_EQ(p->correctForm->parent(), piece.parent());
      Vec3 d = piece.transform.localPosition - p->correctForm->transform.localPosition;
      EXPECT_GT(std::max(std::fabs(d.x), std::fabs(d.y)), 1.5f) << piece.name;
      // Stricter than the check above: an offset of (0.5, 3) passes there, since the larger part
      // is 3, but fails here because the sideways part is only 0.5.
      EXPECT_GT(std::fabs(d.x), 1.5f) << piece.name << " floats right below its silhouette";
      EXPECT_NE(p->AnimalSound, nullptr);
      EXPECT_TRUE(p->PoofExplosionStars);
      auto* hint = piece.Get<PlayHint>();
      ASSERT_NE(hint, nullptr);
      EXPECT_EQ(hint->kind, PlayHint::Kind::Drag);
      // The hint must point at the very silhouette the piece fits, or it would lead the player to
      // the wrong place.
      EXPECT_EQ(hint->target.Get(), p->correctForm.Get());
      // `done` is a callable, so it is checked for being set before it is called. It must say
      // false until the piece has been placed.
      ASSERT_TRUE(hint->done);
      EXPECT_FALSE(hint->done());
    }
    // A set drops repeats, so three names here mean no animal appears twice in one scene.
    EXPECT_EQ(here.size(), 3u);
    animals.insert(here.begin(), here.end());
  }
  EXPECT_GE(animals.size(), 12u);
}

// The layout, not just the wiring: once the boat is in, a child's drag from a piece to its silhouette places it.
TEST_F(CatalogueTest, DraggingAPieceOntoItsSilhouettePlacesIt) {
  Engine& engine = Catalogue();
  engine.Boot(2);
  // The group starts beyond x = -10, so time has to pass before its pieces can be reached. The
  // world positions are read only after that.
  engine.RunUntil(3.5, kFrame);
  auto pieces = SceneObject::FindByName("Boat Group")->FindAllInChildren<BoatSystem>();
  ASSERT_EQ(pieces.size(), 3u);
  BoatSystem* p = pieces[0];
  Vec3 from = p->transform().position(), to = p->correctForm->transform.position();
  // The piece must be the topmost hit at its own position, or the press below would go to
  // something else.
  EXPECT_EQ(engine.HitTest(from.xy()), &p->owner());
  engine.QueuePointer({PointerEvent::Phase::Press, ToScreen(from)});
  Frames(engine, 1);
  // Six moves, one per frame, at 1/6, 2/6 and so on up to the silhouette itself. The 6.0f keeps
  // the division fractional; with integers each step before the last would give 0.
  for (int i = 1; i <= 6; ++i) {
    engine.QueuePointer({PointerEvent::Phase::Move, ToScreen(Vec3::Lerp(from, to, i / 6.0f))});
    Frames(engine, 1);
  }
  engine.QueuePointer({PointerEvent::Phase::Release, ToScreen(to)});
  Frames(engine, 1);
  EXPECT_TRUE(p->finish);
  // The hint must notice the placement through its own callable, not only the piece's flag.
  EXPECT_TRUE(p->Get<PlayHint>()->done());
}

TEST_F(CatalogueTest, StickerPicturesAreDistinctAndRegistered) {
  // Sprite resources are shared between tests, so entries left by an earlier one could hide a
  // picture that is no longer registered.
  SpriteResources::Clear();
  Catalogue();  // registers the sticker pictures
  auto pictures = Scenes::StickerPictures();
  ASSERT_EQ(pictures.size(), static_cast<size_t>(EggButton::kStickerCount));
  std::set<std::string> distinct;
  for (size_t i = 0; i < pictures.size(); ++i) {
    distinct.insert(pictures[i]);
    // The path is made from the sticker's index, so this also proves the order: path i must load
    // picture i, not just some registered picture.
    SpriteRef s = SpriteResources::LoadSprite(EggButton::StickerPath(static_cast<int>(i)));
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->picture, pictures[i]);
  }
  EXPECT_EQ(distinct.size(), pictures.size());
}

TEST_F(CatalogueTest, AlbumSlotsCarryTheirStickerUnderACoverAtChildThree) {
  // Written before the album is booted. The value is a comma-separated list of sticker indexes, so
  // stickers 5 and 70 count as collected here.
  Prefs::SetString(EggButton::UnlockedStickersKey, "5,70");
  Engine& engine = Catalogue();
  engine.BootNamed("Card Galeri");
  Frames(engine, 1);
  auto* gallery = SceneObject::FindFirst<GalleryManager>();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->StickerSlots.size(), static_cast<size_t>(EggButton::kStickerCount));
  for (int i = 0; i < EggButton::kStickerCount; ++i) {
    SCOPED_TRACE(i);
    SceneObject* slot = gallery->StickerSlots[static_cast<size_t>(i)].Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name, "Slot " + std::to_string(i));
    // The parts are reached by position, so adding or reordering children shifts the cover away
    // from index 3. The exact count catches an extra child.
    ASSERT_EQ(slot->childCount(), 4u);
    EXPECT_EQ(slot->GetChild(0)->name, "Frame");
    EXPECT_EQ(slot->GetChild(1)->name, "Picture");
    EXPECT_EQ(slot->GetChild(2)->name, "Number");
    EXPECT_EQ(slot->GetChild(3)->name, "Cover");
    auto* art = slot->GetChild(1)->Get<Sprite>();
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->sprite, nullptr);
    EXPECT_EQ(art->sprite->picture, Scenes::StickerPictures()[static_cast<size_t>(i)]);
    bool collected = i == 5 || i == 70;
    // The cover is active for a sticker still to be found and hidden for 5 and 70.
    EXPECT_EQ(slot->GetChild(3)->active(), !collected);
  }
}

TEST_F(CatalogueTest, AlbumShowsOnePageOfBigStickersAtATimeAndTheArrowsTurnIt) {
  Engine& engine = Catalogue();
  engine.BootNamed("Card Galeri");
  Frames(engine, 1);
  auto* gallery = SceneObject::FindFirst<GalleryManager>();
  auto* pages = SceneObject::FindFirst<AlbumPages>();
  ASSERT_NE(gallery, nullptr);
  ASSERT_NE(pages, nullptr);
  // Asks activeInTree, not active, so a slot whose page is hidden does not count even if the slot
  // itself is switched on.
  auto shownSlots = [&] {
    std::vector<int> shown;
    for (int i = 0; i < EggButton::kStickerCount; ++i)
      if (gallery->StickerSlots[static_cast<size_t>(i)]->activeInTree()) shown.push_back(i);
    return shown;
  };
  SceneObject* previous = pages->PreviousArrow.Get();
  SceneObject* next = pages->NextArrow.Get();
  ASSERT_NE(previous, nullptr);
  ASSERT_NE(next, nullptr);
  std::vector<int> seen;
  for (size_t page = 0; page < pages->Pages.size(); ++page) {
    SCOPED_TRACE(page);
    const std::vector<int> shown = shownSlots();
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 12u);
    // Collected page by page in the order shown, for the completeness check after the loop.
    seen.insert(seen.end(), shown.begin(), shown.end());
    // The first page has no way back and the last no way on; in between both arrows show.
    EXPECT_EQ(previous->activeInTree(), page > 0);
    EXPECT_EQ(next->activeInTree(), page + 1 < pages->Pages.size());
    for (int i : shown) {
      SceneObject& slot = *gallery->StickerSlots[static_cast<size_t>(i)];
      const Bounds picture = slot.GetChild(1)->Get<Sprite>()->bounds();
      // Big enough for a small child, and the number beside the picture, not over it.
      EXPECT_GE(picture.size.x, 1.5f) << i;  // over 100 px at 1280x720
      // World y grows upwards, so centre minus half the height is the picture's lower edge and the
      // number must sit below it.
      EXPECT_LT(slot.GetChild(2)->transform.position().y, picture.center.y - picture.size.y / 2) << i;
    }
    // The last page hides this arrow and is not clicked past, so the loop ends with the last page
    // still open. The step back after it depends on that.
    if (next->activeInTree()) {
      ASSERT_TRUE(next->Get<Button>()->Click());
    }
    Frames(engine, 1);
  }
  // Every sticker is on exactly one page, in order.
  ASSERT_EQ(seen.size(), static_cast<size_t>(EggButton::kStickerCount));
  // With the size already equal to the sticker count, seen[i] == i rules out gaps, repeats and a
  // wrong order all at once.
  for (int i = 0; i < EggButton::kStickerCount; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  ASSERT_TRUE(previous->Get<Button>()->Click());
  Frames(engine, 1);
  // Pages count from 0, so the last of N is N - 1 and one step back gives N - 2; with 7 pages that
  // is 5.
  EXPECT_EQ(pages->current(), static_cast<int>(pages->Pages.size()) - 2);
}

TEST_F(CatalogueTest, EveryMenuEntryIsAButtonThatLeavesForAnExistingScene) {
  // Each string is both the name of the menu object and the `entry` its hint must carry, so the
  // two have to be renamed together.
  const std::vector<std::string> entries = {
      "PlayDuckBoat",     "PlayDragAndDrop",     "PlayJigsaw",          "PlayJigsawTransport",    "PlayFeeding",
      "PlayMomAndBaby",   "PlayShape",           "PlayTractor",         "PlayFruit",              "PlayToysPick",
      "PlayNumber",       "PlayColoredToys",     "PlayCardMatchAnimal", "PlayCardMatchTransport", "PlayCardMatchFruit",
      "PlayWatermelon",   "CardCollection",      "PlayCooking",         "PlayPickUp",             "PlayPuzzle",
      "PlaySoundGallery", "PlayAnimalName"};
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    Engine& engine = Catalogue(true);
    engine.Boot(1);
    Frames(engine, 1);
    SceneObject* o = SceneObject::FindByName(entry);
    ASSERT_NE(o, nullptr);
    auto* hint = o->Get<PlayHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->kind, PlayHint::Kind::MenuEntry);
    EXPECT_EQ(hint->entry, entry);
    const bool staged = entry == "PlayMomAndBaby" || entry == "PlayTractor" || entry == "PlayFruit" ||
                        entry == "PlayToysPick" || entry == "PlayColoredToys" || entry == "PlayCooking" ||
                        entry == "PlayPickUp" || entry == "PlayNumber";
    const bool persistent = entry == "PlayDuckBoat" || entry == "PlayDragAndDrop" || entry == "PlayShape" ||
                            entry == "PlayFeeding" || entry == "PlayJigsaw" || entry == "PlayJigsawTransport";
    // All 22 listed entries fall into one of these groups, so true is expected for each. An entry
    // added to the list without a group here would be expected as not built.
    EXPECT_EQ(hint->built, staged || persistent || entry == "CardCollection" || entry == "PlaySoundGallery" ||
                               entry == "PlayAnimalName" || entry.starts_with("PlayCardMatch") || entry == "PlayPuzzle" ||
                               entry == "PlayWatermelon");
    Vec3 at = o->transform.position();
    // At a half height of 5, a 16:9 view is 5 * 16 / 9 = 8.89 units to each side. With 1 unit kept
    // for the button's own extent, its centre may lie at most 7.9 across and 4 up or down.
    EXPECT_LE(std::fabs(at.x) + 1, 8.9f);  // inside a 16:9 view
    EXPECT_LE(std::fabs(at.y) + 1, 5.0f);
    SceneObject* panel = SceneObject::FindByName("LocaleSelectorPanel");
    // The preference store is kept while the engines change, so the panel may be there for an
    // early entry and absent for a later one; hence the test for null. Left open, it could take
    // the tap meant for the entry.
    if (panel) SceneObject::FindByName("LocaleDone")->Get<Button>()->Click();  // first run: dismiss it
    Tap(engine, at);
    EXPECT_NE(engine.activeScene().name, "MainMenu");
    EXPECT_EQ(Logs("error"), std::vector<std::string>{});
  }
}

TEST_F(CatalogueTest, TheDuckBoatHandlerCarriesAWiredEggThatCracksIntoASticker) {
  Engine& engine = Catalogue();
  engine.Boot(1);
  Frames(engine, 1);
  // Calls the menu method directly, so the language panel cannot get in the way.
  SceneObject::FindByName("Menu")->Get<MainMenu>()->PlayDuckBoat();
  Frames(engine, 2);
  // The boat games occupy build indexes 2 to 11.
  ASSERT_GE(engine.activeScene().buildIndex, 2);
  ASSERT_LE(engine.activeScene().buildIndex, 11);
  SceneObject* handler = SceneObject::FindByName("WinBoatHandler(Clone)");
  ASSERT_NE(handler, nullptr);
  // The handler must outlive scene loads, and the tag lookup must lead to this same object and not
  // to a second one.
  EXPECT_TRUE(handler->persistent());
  EXPECT_EQ(SceneObject::FindByTag("WinPrefab"), handler);
  auto* win = handler->Get<WinBoat>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->Win);
  EXPECT_NE(win->Win->Get<ParticleEffect>(), nullptr);
  ASSERT_TRUE(win->PecahTelur);
  SceneObject* egg = win->PecahTelur.Get();
  EXPECT_FALSE(egg->active());
  auto* button = egg->Get<EggButton>();
  ASSERT_NE(button, nullptr);
  // All six references are needed by the crack, so one missing link fails here with the egg still
  // whole.
  EXPECT_TRUE(button->SceneTransition && button->Utuh && button->Pecah && button->Stars && button->StickerPool &&
              button->Sticker);

  // Shows the egg directly instead of playing the game to its win. The frames after it let its
  // components start before it is tapped.
  egg->SetActive(true);
  Frames(engine, 3);
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
  EXPECT_EQ(engine.HitTest(egg->transform.position().xy()), egg);  // above the pieces and the boat
  EXPECT_FALSE(egg->Get<PlayHint>()->done());
  Tap(engine, egg->transform.position());
  EXPECT_TRUE(button->Sticker->active());
  EXPECT_TRUE(button->Pecah->active());
  ASSERT_TRUE(button->stickerRenderer);
  ASSERT_NE(button->stickerRenderer->sprite, nullptr);
  EXPECT_TRUE(egg->Get<PlayHint>()->done());
  // A Ref turns false once its object is destroyed, while the raw `handler` pointer would dangle
  // after the scene change below.
  Ref<SceneObject> first(handler);
  engine.RunUntil(engine.time() + 7, kFrame);  // the card rises, then the game goes on from its start
  EXPECT_GE(engine.activeScene().buildIndex, 3);
  EXPECT_LE(engine.activeScene().buildIndex, 11);
  // The old handler has to be gone and another of the same name present: the next game brings its
  // own and does not pile a second on the first.
  EXPECT_FALSE(first);
  EXPECT_NE(SceneObject::FindByName("WinBoatHandler(Clone)"), nullptr);
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

TEST_F(CatalogueTest, MusicThatSurvivedAnEarlierMenuVisitIsNotDoubledAndTakesTheNewSwitch) {
  // Marks the first run as over, so the language panel does not cover the buttons this test taps.
  store.SetInt(MainMenu::FirstTimeKey, 0);
  Engine& engine = Catalogue();
  engine.Boot(1);
  Frames(engine, 2);
  ASSERT_EQ(CountNamed(engine, "BGM"), 1);
  ASSERT_TRUE(SceneObject::FindByName("BGM")->persistent());
  auto* music = SceneObject::FindByName("BGM")->Get<Backsound>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->MusicOff && music->MusicOn);
  EXPECT_EQ(music->MusicOff.Get(), SceneObject::FindByName("MusicOff"));
  EXPECT_EQ(music->MusicOn->name, "MusicOn");
  EXPECT_FALSE(music->MusicOn->active());

  // The button showing is the one for the opposite action: tapping MusicOff silences the music,
  // hides itself and brings up MusicOn. Silence comes from the volume, so the source itself is
  // kept.
  TapObject(engine, "MusicOff");
  EXPECT_FALSE(music->MusicActive);
  EXPECT_FALSE(music->MusicOff->active());
  EXPECT_TRUE(music->MusicOn->active());
  EXPECT_EQ(music->BGM->volume, 0.0f);

  // Loads the menu again within the same engine. A fresh Boot through Catalogue would destroy the
  // persistent music and leave nothing to test.
  SceneLoader::Load(1);
  Frames(engine, 2);
  EXPECT_EQ(CountNamed(engine, "BGM"), 1);
  EXPECT_EQ(SceneObject::FindByName("Menu")->Get<MainMenu>()->BGM.Get(), SceneObject::FindByName("BGM"));
  // The old buttons went with the old menu; the kept music now shows and hears the new ones.
  ASSERT_TRUE(music->MusicOn);
  EXPECT_EQ(music->MusicOn.Get(), SceneObject::FindByName("MusicOn"));
  // The lookup skips inactive objects: the new MusicOff exists, as the line after the next tap
  // shows, but is hidden.
  EXPECT_EQ(SceneObject::FindByName("MusicOff"), nullptr);  // music still off
  TapObject(engine, "MusicOn");
  EXPECT_TRUE(music->MusicActive);
  EXPECT_TRUE(music->MusicOff->active());
  EXPECT_EQ(music->BGM->volume, 0.2f);
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

// A flag says one country; a language is spoken in many.
bool LooksLikeAFlag(const std::string& picture) {
  return picture.starts_with("\xF0\x9F\x87") || picture.starts_with("\xF0\x9F\x8F\xB3") ||
         picture.starts_with("\xF0\x9F\x8F\xB4");
}

TEST_F(CatalogueTest, TheLanguagePanelOffersEveryLanguageByItsOwnNameAndMutesTheVoicesWhileOpen) {
  // Must come before Launch, because the hook that moves the analytics clock is installed while
  // the engine is being made.
  WithAnalytics();  // the selector learns the voices once analytics is ready
  Engine& engine = Launch();
  SceneObject* panel = SceneObject::FindByName("LocaleSelectorPanel");
  ASSERT_NE(panel, nullptr) << "the first start shows the language panel";
  // The selector sits on the menu object and not on the panel, so hiding the panel does not switch
  // it off.
  EXPECT_EQ(SceneObject::FindByName("Menu")->Get<LocaleSelector>() != nullptr, true);
  EXPECT_EQ(panel->Get<LocaleSelector>(), nullptr);

  const auto& locales = Localization::AvailableLocales();
  std::vector<SceneObject*> buttons;
  // The trailing space in the prefix matters: it takes "Locale en" but leaves out "LocaleDone".
  for (auto& child : panel->children())
    if (child->name.starts_with("Locale ")) buttons.push_back(child.get());
  ASSERT_EQ(buttons.size(), locales.size());
  ASSERT_EQ(buttons.size(), 13u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(locales[i].code);
    // The buttons must stand in the same order as the list of locales, since both are walked with
    // one index.
    EXPECT_EQ(buttons[i]->name, "Locale " + locales[i].code);
    ASSERT_NE(buttons[i]->Get<Button>(), nullptr);
    SceneObject* name = buttons[i]->FindChild("Name");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->Get<Text>(), nullptr);
    EXPECT_EQ(name->Get<Text>()->text, locales[i].name);
    SceneObject* icon = buttons[i]->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->Get<Image>(), nullptr);
    EXPECT_FALSE(LooksLikeAFlag(icon->Get<Image>()->sprite->picture));
    auto* hint = buttons[i]->Get<PlayHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->kind, PlayHint::Kind::Tap);
    EXPECT_FALSE(hint->done());
  }

  Frames(engine, 2);
  auto* great = SceneObject::FindByName("Great(Clone)")->Get<AudioSource>();
  auto* names = SceneObject::FindByName("AnimalName(Clone)")->Get<AudioSource>();
  // The voices are muted by disabling their audio sources, and are enabled again when the panel
  // closes.
  EXPECT_FALSE(great->enabled);
  EXPECT_FALSE(names->enabled);

  Tap(engine, buttons[1]->transform.position());  // Bahasa Indonesia
  Frames(engine, 2);
  EXPECT_EQ(Localization::Selected().code, "id");
  EXPECT_FALSE(panel->active());
  EXPECT_TRUE(great->enabled);
  EXPECT_TRUE(names->enabled);
  // One choice settles the hint on every language button, not just on the one tapped.
  for (SceneObject* b : buttons) EXPECT_TRUE(b->Get<PlayHint>()->done());
  auto loads = AssetGroups::StartedLoads();
  // Choosing a language must also start loading its asset group, which goes by the language code.
  EXPECT_NE(std::find(loads.begin(), loads.end(), "id"), loads.end());

  // The globe opens it again, the voices quiet again; keeping the language closes it as it was.
  TapObject(engine, "LanguageButton");
  EXPECT_TRUE(panel->active());
  EXPECT_FALSE(great->enabled);
  TapObject(engine, "LocaleDone");
  EXPECT_FALSE(panel->active());
  EXPECT_TRUE(great->enabled);
  EXPECT_EQ(Localization::Selected().code, "id");
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

// The new language re-delivers the last phrase; the voices must still be muted when it does.
TEST_F(CatalogueTest, ChoosingALanguageAfterAPhraseMakesNoSound) {
  store.SetInt(MainMenu::FirstTimeKey, 0);
  WithAnalytics();
  // Both languages need a clip for the same phrase; otherwise the silence checked below could come
  // from a missing recording.
  for (const char* clip : {"voice/en/animal_cow", "voice/de/animal_cow"}) AudioClips::Register(clip, 0.8f);
  Engine& engine = Launch();
  SceneObject* voice = SceneObject::FindByName("AnimalName(Clone)");
  ASSERT_NE(voice, nullptr);
  // Keeps what this one voice played and cuts off its name: "AnimalName(Clone) " is 18 characters
  // long, so substr(18) leaves just the clip.
  auto said = [] {
    std::vector<std::string> out;
    for (const std::string& line : Lines("sound", "clip"))
      if (line.starts_with("AnimalName(Clone) ")) out.push_back(line.substr(18));
    return out;
  };
  voice->Get<LocalizeAudioClipEvent>()->SetEntry("animal_cow");
  Frames(engine, 60);
  ASSERT_EQ(said(), std::vector<std::string>{"voice/en/animal_cow"});

  TapObject(engine, "LanguageButton");
  SceneObject* german = SceneObject::FindByName("Locale de");
  ASSERT_NE(german, nullptr);
  Tap(engine, german->transform.position());
  // Half a second in which a phrase delivered again would show up as a second line in the trace.
  Frames(engine, 30);
  EXPECT_EQ(Localization::Selected().code, "de");
  EXPECT_EQ(said(), std::vector<std::string>{"voice/en/animal_cow"});
  EXPECT_TRUE(voice->Get<AudioSource>()->enabled) << "the voices speak again after the change";
  // The same entry set once more must now speak, and in German. This shows the silence above came
  // from muting and not from a voice that had stopped working.
  voice->Get<LocalizeAudioClipEvent>()->SetEntry("animal_cow");
  EXPECT_EQ(said(), (std::vector<std::string>{"voice/en/animal_cow", "voice/de/animal_cow"}));
  AudioClips::Clear();
}

TEST_F(CatalogueTest, TheGrownUpsGateTakesABirthYearFromItsKeypadAndHasNoHints) {
  Testing::WithAds withAds;  // its link to the advertising policy is checked too
  store.SetInt(MainMenu::FirstTimeKey, 0);
  // Fixes today's date, so the ages stay the same whenever the test runs: 1980 makes 45 and 2020
  // makes 5.
  LocalDate::Override(LocalDate{2025, 6, 1});
  Engine& engine = Catalogue();
  engine.Boot(1);
  Frames(engine, 1);
  // Taken from the menu's own reference, because the panel is inactive and FindByName would not
  // return it.
  SceneObject* gate = SceneObject::FindByName("Menu")->Get<MainMenu>()->PrivacyPanel.Get();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->name, "PrivacyPanel");
  EXPECT_FALSE(gate->active());
  auto* keypad = gate->Get<ParentalKeypadPrivacy>();
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(gate->FindAllInChildren<PlayHint>(true), std::vector<PlayHint*>{});
  EXPECT_TRUE(keypad->AgeInputFieldA && keypad->AgeInputFieldB && keypad->AgeInputFieldC && keypad->AgeInputFieldD);
  // The keys are direct children named after their digit, which is how the `type` helper below
  // finds them.
  for (int d = 0; d <= 9; ++d) {
    SceneObject* key = gate->FindChild(std::to_string(d));
    ASSERT_NE(key, nullptr) << d;
    EXPECT_NE(key->Get<Button>(), nullptr) << d;
  }
  auto type = [&](const char* year) {
    for (const char* c = year; *c; ++c) Tap(engine, gate->FindChild(std::string(1, *c))->transform.position());
  };

  TapObject(engine, "PrivacyButton");
  ASSERT_TRUE(gate->active());
  type("1980");
  EXPECT_EQ(keypad->AgeInputFieldA->text + keypad->AgeInputFieldB->text + keypad->AgeInputFieldC->text +
                keypad->AgeInputFieldD->text,
            "1980");
  TapObject(engine, "Confirm");
  EXPECT_FALSE(gate->active());
  EXPECT_TRUE(Traced("url", "url", AppSettings::Current().privacyPolicyUrl));

  // The ads link asks for the birth year too, and a pass opens the ads page.
  Trace::Clear();
  TapObject(engine, "PrivacyButton");
  // Two digits are left in the privacy page on purpose, so that the switch to the ads page has
  // something to clear.
  type("19");
  TapObject(engine, "AdsPolicy");
  EXPECT_TRUE(Lines("url", "url").empty()) << "the ads link went past the gate";
  EXPECT_EQ(keypad->AgeInputFieldA->text, "") << "the ads page asks afresh";
  EXPECT_EQ(gate->FindChild("Title")->Get<Text>()->text, "Ads policy: type your birth year");
  type("1980");
  TapObject(engine, "Confirm");
  EXPECT_FALSE(gate->active());
  EXPECT_TRUE(Traced("url", "url", AppSettings::Current().adsPolicyUrl));
  // The trace was cleared before this round, so a privacy address found here would mean the gate
  // opened the wrong page.
  EXPECT_FALSE(Traced("url", "url", AppSettings::Current().privacyPolicyUrl));
  TapObject(engine, "PrivacyButton");
  // Opening through the privacy button again must bring back its own title, not the one left from
  // the ads page.
  EXPECT_EQ(gate->FindChild("Title")->Get<Text>()->text, "Grown-ups only: type your birth year");
  TapObject(engine, "PrivacyClose");

  Trace::Clear();
  TapObject(engine, "PrivacyButton");
  type("2020");  // five years old
  TapObject(engine, "Confirm");
  EXPECT_TRUE(gate->active());
  ASSERT_TRUE(keypad->CallParent);
  EXPECT_TRUE(keypad->CallParent->active());
  EXPECT_FALSE(Traced("url", "url", AppSettings::Current().privacyPolicyUrl));
  TapObject(engine, "Confirm");  // under the ask-a-grown-up card: nothing happens
  EXPECT_TRUE(keypad->CallParent->active());
  TapObject(engine, "CallParentClose");
  EXPECT_FALSE(keypad->CallParent->active());
  TapObject(engine, "PrivacyClose");
  EXPECT_FALSE(gate->active());
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
  // The override is shared by the whole process, so it is lifted to give later tests the real
  // date.
  LocalDate::Override(std::nullopt);
}

TEST_F(CatalogueTest, TheSoundGalleryRowsEveryAnimalAndEachCallsAndSaysItsName) {
  store.SetInt(MainMenu::FirstTimeKey, 0);
  Engine& engine = Launch();
  // A reference into the voice object, still read after the gallery has loaded, so that object has
  // to survive the scene change.
  const auto& clips = SceneObject::FindByName("AnimalName(Clone)")->Get<LocalizedAudioChanger>()->clips;
  SceneObject::FindByName("Menu")->Get<MainMenu>()->PlaySoundGallery();
  Frames(engine, 2);
  ASSERT_EQ(engine.activeScene().name, "SoundGallery");

  auto pieces = SceneObject::FindAll<SoundGallery>();
  ASSERT_GE(pieces.size(), 12u);
  std::set<std::string> calls;
  for (SoundGallery* p : pieces) {
    SceneObject& o = p->owner();
    SCOPED_TRACE(o.name);
    ASSERT_NE(p->AnimalSound, nullptr);
    calls.insert(p->AnimalSound->name);
    ASSERT_TRUE(p->AnimalSound->name.starts_with("voice/en/call_"));
    ASSERT_GE(p->NameClipNumber, 0);
    ASSERT_LT(p->NameClipNumber, static_cast<int>(clips.size()));
    // "voice/en/call_" is 14 characters long, so substr(14) leaves the animal's key:
    // "voice/en/call_cow" gives "cow", and the name clip must then be "animal_cow".
    EXPECT_EQ(clips[static_cast<size_t>(p->NameClipNumber)], "animal_" + p->AnimalSound->name.substr(14));
    EXPECT_NE(o.Get<AudioSource>(), nullptr);
    EXPECT_NE(o.Get<Sprite>(), nullptr);
    ASSERT_NE(o.Get<AnimationController>(), nullptr);
    EXPECT_EQ(o.Get<AnimationController>()->motions.count("Jump"), 1u);
    ASSERT_NE(o.Get<PlayHint>(), nullptr);
    EXPECT_FALSE(o.Get<PlayHint>()->done());
    SceneObject* speaker = o.FindChild(o.name + " Name");
    ASSERT_NE(speaker, nullptr);
    ASSERT_NE(speaker->Get<PlayHint>(), nullptr);
    EXPECT_FALSE(speaker->Get<PlayHint>()->done());
  }
  EXPECT_EQ(calls.size(), pieces.size()) << "an animal twice";

  // The rows have centred their pictures: in view, clear of each other and of the close button.
  auto rows = SceneObject::FindAll<SusunBarisBuah>();
  ASSERT_FALSE(rows.empty());
  Vec3 close = SceneObject::FindByName("CloseButton")->transform.position();
  for (SusunBarisBuah* row : rows) {
    const auto& kids = row->owner().children();
    ASSERT_FALSE(kids.empty());
    float first = kids.front()->transform.position().x, last = kids.back()->transform.position().x;
    // A row centred on x = 0 has its ends at opposite positions, so they add up to about zero.
    EXPECT_NEAR(first + last, 0, 1e-4) << row->owner().name;
    for (size_t i = 0; i < kids.size(); ++i) {
      Vec3 at = kids[i]->transform.position();
      // Each picture is given 1.1 units around its centre, so centres stay within 7.8 across and
      // 3.9 up or down.
      EXPECT_LE(std::fabs(at.x) + 1.1f, 8.9f) << kids[i]->name;
      EXPECT_LE(std::fabs(at.y) + 1.1f, 5.0f) << kids[i]->name;
      EXPECT_GT(std::hypot(at.x - close.x, at.y - close.y), 1.8f) << kids[i]->name;
      if (i > 0) {
        // Twice the 1.1 allowance, so neighbours do not overlap. The difference is signed, which
        // also demands that the children run from left to right.
        EXPECT_GT(at.x - kids[i - 1]->transform.position().x, 2.2f) << kids[i]->name;
      }
    }
  }

  // The check holds for whichever animal comes second in the list, as its key is read from its own
  // clip.
  SceneObject& frog = pieces[1]->owner();
  std::string key = pieces[1]->AnimalSound->name.substr(14);
  Trace::Clear();
  Tap(engine, frog.transform.position());
  Tap(engine, frog.FindChild(frog.name + " Name")->transform.position());
  // The picture plays the call through its own source, while the speaker beside it has the shared
  // voice say the name. The list also fixes that order and allows no further sound.
  EXPECT_EQ(Lines("sound", "clip"), (std::vector<std::string>{frog.name + " voice/en/call_" + key,
                                                               "AnimalName(Clone) voice/en/animal_" + key}));
  // Exactly one jump for two taps, so the speaker does not make the animal hop.
  EXPECT_EQ(Lines("trigger", "trigger"), std::vector<std::string>{frog.name + " Jump"});
  EXPECT_TRUE(frog.Get<PlayHint>()->done());
  EXPECT_TRUE(frog.FindChild(frog.name + " Name")->Get<PlayHint>()->done());

  engine.RunUntil(engine.time() + 1, kFrame);
  EXPECT_EQ(SceneObject::FindByName("BGM"), nullptr) << "the gallery plays without music";
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

// The calls are the language's own ("Muh!", not "Moo!"); a language without a recording falls back to English.
TEST_F(CatalogueTest, AnimalCallsAreSaidInTheSelectedLanguage) {
  store.SetInt(MainMenu::FirstTimeKey, 0);
  store.SetInt("LocaleIDKey", 8);  // Deutsch
  // Every animal but the frog gets a German call, which leaves the frog as the one case for the
  // fallback.
  for (const Scenes::Animal& a : Scenes::Animals())
    if (std::string(a.key) != "frog") AudioClips::Register("voice/de/" + Scenes::AnimalCallPhrase(a), 1);
  Engine& engine = Launch();
  // Guards the stored number 8: if the list of locales is reordered, the test stops here and does
  // not go on to compare the wrong language.
  ASSERT_EQ(Localization::Selected().code, "de");
  SceneObject::FindByName("Menu")->Get<MainMenu>()->PlaySoundGallery();
  Frames(engine, 2);
  auto pieces = SceneObject::FindAll<SoundGallery>();
  ASSERT_FALSE(pieces.empty());
  for (SoundGallery* p : pieces) {
    ASSERT_NE(p->AnimalSound, nullptr) << p->owner().name;
    const bool frog = p->AnimalSound->name.ends_with("_frog");
    EXPECT_TRUE(p->AnimalSound->name.starts_with(frog ? "voice/en/call_" : "voice/de/call_")) << p->AnimalSound->name;
  }
  AudioClips::Clear();
}

TEST_F(CatalogueTest, AnimalNameCardsSayTheirOwnNamesAndHop) {
  store.SetInt(MainMenu::FirstTimeKey, 0);
  Engine& engine = Launch();
  const auto& clips = SceneObject::FindByName("AnimalName(Clone)")->Get<LocalizedAudioChanger>()->clips;
  SceneObject::FindByName("Menu")->Get<MainMenu>()->PlayAnimalName();
  Frames(engine, 2);
  ASSERT_EQ(engine.activeScene().name, "AnimalName");

  // The cards use the same component as the sound gallery, so a scene is told apart by how its
  // objects are set up.
  auto cards = SceneObject::FindAll<SoundGallery>();
  ASSERT_EQ(cards.size(), Scenes::GalleryAnimals().size());
  Vec3 close = SceneObject::FindByName("CloseButton")->transform.position();
  for (SoundGallery* c : cards) {
    SceneObject& o = c->owner();
    SCOPED_TRACE(o.name);
    ASSERT_GE(c->NameClipNumber, 0);
    ASSERT_LT(c->NameClipNumber, static_cast<int>(clips.size()));
    // One number indexes both the voice's clips and the list of animals, so the two must keep the
    // same order; the name and phrase checks below would catch a shift.
    const Scenes::Animal& animal = Scenes::Animals()[static_cast<size_t>(c->NameClipNumber)];
    EXPECT_EQ(o.name, std::string(animal.name) + " Card");
    EXPECT_EQ(clips[static_cast<size_t>(c->NameClipNumber)], Scenes::AnimalNamePhrase(animal));
    Vec3 at = o.transform.position();
    EXPECT_LE(std::fabs(at.x) + 1.2f, 8.9f);
    EXPECT_LE(std::fabs(at.y) + 1.0f, 5.0f);
    EXPECT_GT(std::hypot(at.x - close.x, at.y - close.y), 1.8f);
  }

  SceneObject& card = cards[4]->owner();
  const Scenes::Animal& animal = Scenes::Animals()[static_cast<size_t>(cards[4]->NameClipNumber)];
  EXPECT_FALSE(card.Get<PlayHint>()->done());
  Trace::Clear();
  Tap(engine, card.transform.position());
  // A single line is expected: a card says the name only, without the animal's call that the
  // gallery plays.
  EXPECT_EQ(Lines("sound", "clip"),
            std::vector<std::string>{"AnimalName(Clone) voice/en/" + Scenes::AnimalNamePhrase(animal)});
  EXPECT_EQ(Lines("trigger", "trigger"), std::vector<std::string>{card.name + " Jump"});
  EXPECT_TRUE(card.Get<PlayHint>()->done());
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

TEST_F(CatalogueTest, SplashIsWiredAndHandsOverToTheMenuWithItsVoices) {
  Engine& engine = Catalogue();
  engine.Boot(0);
  auto* splash = SceneObject::FindByName("Splash")->Get<Splash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->Smile && splash->Head && splash->RightEye && splash->RightEyeWink);
  EXPECT_TRUE(splash->Smile->active());
  EXPECT_FALSE(splash->RightEyeWink->active());
  // The three syllables must be hidden at the start, while the smile already shows.
  for (auto* s : {&splash->SyllableOne, &splash->SyllableTwo, &splash->SyllableThree}) {
    ASSERT_TRUE(*s);
    EXPECT_FALSE((*s)->active());
  }
  ASSERT_EQ(splash->audioClipArray.size(), 3u);
  for (auto& c : splash->audioClipArray) EXPECT_NE(c, nullptr);

  engine.RunUntil(8, kFrame);
  EXPECT_EQ(engine.activeScene().name, "MainMenu");
  SceneObject* great = SceneObject::FindByName("Great(Clone)");
  SceneObject* names = SceneObject::FindByName("AnimalName(Clone)");
  ASSERT_NE(great, nullptr);
  ASSERT_NE(names, nullptr);
  ASSERT_NE(great->Get<LocalizedAudioChanger>(), nullptr);
  EXPECT_EQ(great->Get<LocalizedAudioChanger>()->clips.size(), 4u);
  ASSERT_NE(names->Get<LocalizedAudioChanger>(), nullptr);
  // One clip for each animal, in step with the list that NameClipNumber points into.
  EXPECT_EQ(names->Get<LocalizedAudioChanger>()->clips.size(), Scenes::Animals().size());
  // Each phrase must lead to an actual clip, so an animal added without any recording to fall back
  // on fails here by name.
  for (const auto& phrase : names->Get<LocalizedAudioChanger>()->clips)
    EXPECT_NE(Localization::ResolveClip(phrase), nullptr) << phrase;
  EXPECT_EQ(Logs("error"), std::vector<std::string>{});
}

}  // namespace
