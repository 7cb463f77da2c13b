// SPDX-License-Identifier: GPL-3.0-or-later
// The surprise egg and the sticker album.
#include <gtest/gtest.h>

#include "app/closing_script.h"
#include "platform/core/animation.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "stickers/egg_button.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Checks the egg, the sticker store and the gallery by running them in a small simulated world.
// The egg tests build a scene around one egg, show it, tap it and step time on, then compare the
// objects, the saved preferences and the recorded trace. Preferences have to be filled before the
// scene boots, and the scene has to boot before the tap, since the button pointer is null until
// then. The store tests call the egg's static functions without a scene, and the gallery test
// reads the same saved list through its slots.
class EggTest : public ::testing::Test {
 protected:
  // An egg like the one inside a win handler: whole and cracked pictures, stars, a sticker card.
  void Build(bool withPicture = true, bool withSprites = true) {
    // The sticker is picked at random, so every possible picture needs a sprite for the check on
    // the shown picture to hold.
    if (withSprites)
      for (int i = 0; i < EggButton::kStickerCount; ++i)
        SpriteResources::RegisterSprite(EggButton::StickerPath(i), SpriteImage{"", "🐣", {1, 1}});
    AudioClips::Register("sfx/crack", 0.8f);
    w.AddScene(0, "Game", [=, this] {
      auto& e = RunContext::Current().RunningEngine();
      auto& transition = e.CreateObject("SceneTransition");
      auto* t = transition.Add<NextSceneTransition>();
      // Only scene 7 is registered as a target, and the crack test expects this range to lead
      // there.
      t->MinNextScene = 7;
      t->MaxNextScene = 8;
      auto& egg = e.CreateObject("PecahTelur");
      egg.Add<BoxCollider>()->size = {2, 3};
      egg.Add<AnimationController>();
      egg.Add<AudioSource>()->clip = AudioClips::Get("sfx/crack");
      button = egg.Add<EggButton>();
      button->SceneTransition = &transition;
      button->Utuh = &egg.CreateChild("Utuh");
      auto& cracked = egg.CreateChild("Pecah");
      cracked.SetActive(false);
      button->Pecah = &cracked;
      auto& stars = egg.CreateChild("Stars");
      stars.Add<ParticleEffect>();
      button->Stars = &stars;
      auto& pool = egg.CreateChild("StickerPool");
      button->StickerPool = &pool;
      auto& sticker = pool.CreateChild("Sticker");
      button->Sticker = &sticker;
      if (withPicture) sticker.CreateChild("Front").CreateChild("Picture").Add<Sprite>();
      // The egg starts hidden, so nothing in it can be tapped until ShowAndCrack turns it on.
      egg.SetActive(false);
    });
    w.AddScene(7, "Next", [] {});
    w.engine.Boot(0);
  }
  // Needs Build first. Press and release get a frame each so that the engine handles them one
  // after the other; the crack is done on return.
  void ShowAndCrack() {
    egg()->SetActive(true);
    w.Frames(3);
    w.Press({0, 0, 0});
    w.Frames(1);
    w.Release({0, 0, 0});
    w.Frames(1);
  }
  SceneObject* egg() { return button ? &button->owner() : nullptr; }

  World w;
  EggButton* button = nullptr;
};

TEST_F(EggTest, CrackShowsStoresAndLeadsOnAtTheRightTimes) {
  Build();
  ShowAndCrack();
  // Read a frame after the release, so the real crack may lie slightly earlier; the 0.04 s
  // tolerance below allows about two frames of 1/60 s.
  double crackedAt = w.engine.time();
  int id = button->currentStickerID;
  ASSERT_GE(id, 0);
  ASSERT_LT(id, 74);
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), std::to_string(id));
  EXPECT_TRUE(button->Sticker->active());
  EXPECT_TRUE(button->Pecah->active());
  EXPECT_FALSE(button->Utuh->active());
  EXPECT_FALSE(egg()->Get<BoxCollider>()->enabled);
  EXPECT_EQ(w.Times("trigger", "trigger", "Pressed").size(), 1u);
  EXPECT_EQ(w.Times("particles", "object", "Stars").size(), 1u);
  EXPECT_EQ(w.Times("sound", "clip", "sfx/crack").size(), 1u);
  EXPECT_EQ(w.Times("event", "name", "level_end").size(), 1u);
  auto* picture = button->Sticker->FindChild("Front/Picture")->Get<Sprite>();
  ASSERT_TRUE(picture->sprite);

  // The waits add up from the crack: at 0.9 s the pool has not moved, at 2.1 s it has risen to
  // 1.7, at 5.9 s the old scene is still active, and by 6.1 s scene 7 has loaded.
  w.Run(0.9);
  EXPECT_FLOAT_EQ(button->StickerPool->transform.localPosition.y, 0);  // still waiting
  w.Run(1.2);
  EXPECT_FLOAT_EQ(button->StickerPool->transform.localPosition.y, 1.7f);
  w.Run(3.8);  // 5.9 s after the crack
  EXPECT_EQ(SceneLoader::Active().buildIndex, 0);
  w.Run(0.2);
  auto next = w.Times("scene", "index", "7");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NEAR(next[0] - crackedAt, 6.0, 0.04);
}

TEST_F(EggTest, SecondTapAfterTheCrackDoesNothing) {
  Build();
  ShowAndCrack();
  // The crack switches the collider off, which alone would stop a second tap; switching it on
  // again puts the button's own guard to the test.
  button->Get<BoxCollider>()->enabled = true;  // even if pressed again, the sticker step is spent
  w.Run(1.1);
  w.Press({0, 0, 0});
  w.Frames(1);
  w.Release({0, 0, 0});
  w.Frames(1);
  // Ids are joined by commas, so a text without one holds no second sticker.
  EXPECT_EQ(Prefs::GetString("UnlockedStickers").find(','), std::string::npos);
}

TEST_F(EggTest, NeverRepeatsUntilTheSetIsComplete) {
  std::string all72;
  // Leaves 41 as the one id not yet collected, which makes the random pick predictable.
  for (int i = 0; i < 74; ++i)
    if (i != 41) all72 += (all72.empty() ? "" : ",") + std::to_string(i);
  Prefs::SetString("UnlockedStickers", all72);
  Build();
  ShowAndCrack();
  EXPECT_EQ(button->currentStickerID, 41);
  // The new id goes at the end of the list, not into numeric order.
  EXPECT_TRUE(Prefs::GetString("UnlockedStickers").ends_with(",41"));
}

TEST_F(EggTest, CompleteSetShowsAnyStickerAndLeavesTheStoreAlone) {
  std::string all;
  for (int i = 0; i < 74; ++i) all += (i ? "," : "") + std::to_string(i);
  Prefs::SetString("UnlockedStickers", all);
  Build();
  ShowAndCrack();
  EXPECT_GE(button->currentStickerID, 0);
  // Compares the whole text, so a repeated id or a changed order would fail too.
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), all);
}

TEST_F(EggTest, MissingPictureAndSpritesStillCrackAndStore) {
  Build(/*withPicture=*/false, /*withSprites=*/false);
  ShowAndCrack();
  EXPECT_TRUE(w.Logged("❌ Tidak ditemukan Sticker/Front/Picture — pastikan path benar.", "error"));
  // The id is random, so the expected path is built from the one the button chose.
  EXPECT_TRUE(w.Logged("⚠️ Sticker preload gagal: Stickers/sticker_" + std::to_string(button->currentStickerID),
                       "warning"));
  EXPECT_TRUE(w.Logged("⚠️ Preloaded sticker missing, fallback ke direct load", "warning"));
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), std::to_string(button->currentStickerID));
}

// One row: the saved text, the ids that should be read from it, the id then collected, and the
// text that should be saved afterwards.
struct StoreCase {
  const char* name;
  const char* stored;
  std::vector<int> read;
  int collect;
  const char* written;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name and
// stored text.
std::ostream& operator<<(std::ostream& out, const StoreCase& c) { return out << c.name << " \"" << c.stored << '"'; }

class StickerStoreTest : public ::testing::TestWithParam<StoreCase> {};

// The read is checked first because storing rewrites the text. Reading keeps doubles; only the
// rewrite drops them.
TEST_P(StickerStoreTest, ReadsSkippingJunkAndRewritesClean) {
  World w;
  Prefs::SetString("UnlockedStickers", GetParam().stored);
  EXPECT_EQ(EggButton::GetUnlockedStickers(), GetParam().read);
  EggButton::StoreSticker(GetParam().collect);
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), GetParam().written);
}

// For example, "5,,5,x,7" reads as 5, 5, 7, and collecting 9 saves "5,7,9". In the last case the
// blank and the plus sign are accepted, the overflowing number and the lone minus are dropped, and
// collecting 8 again adds nothing. The names become part of the test names, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StickerStoreTest,
                         ::testing::Values(StoreCase{"empty", "", {}, 4, "4"},
                                           StoreCase{"already_collected", "12,3,40", {12, 3, 40}, 3, "12,3,40"},
                                           StoreCase{"blanks_doubles_and_junk", "5,,5,x,7", {5, 5, 7}, 9, "5,7,9"},
                                           StoreCase{"spaces_signs_and_overflow", " 8,+2,99999999999,-", {8, 2}, 8,
                                                     "8,2"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(GalleryTest, CoversHideForCollectedStickersOnly) {
  World w;
  // Id 80 has no slot here, so the gallery must cope with an id beyond its list.
  Prefs::SetString("UnlockedStickers", "1,80");
  GalleryManager* gallery = nullptr;
  w.AddScene(0, "Card Galeri", [&] {
    auto& e = RunContext::Current().RunningEngine();
    gallery = e.CreateObject("Gallery").Add<GalleryManager>();
    for (int i = 0; i < 3; ++i) {
      auto& slot = e.CreateObject("Slot " + std::to_string(i));
      slot.Add<Button>();
      for (const char* c : {"Frame", "Picture", "Number", "Cover"}) slot.CreateChild(c);
      gallery->StickerSlots.push_back(&slot);
    }
    auto& small = e.CreateObject("Slot 3");  // three children only: left as built
    for (const char* c : {"Frame", "Picture", "Number"}) small.CreateChild(c);
    gallery->StickerSlots.push_back(&small);
  });
  w.engine.Boot(0);
  w.Frames(1);
  // The cover is the fourth child, so the order in which the slots' children are created matters.
  auto cover = [&](int i) { return gallery->StickerSlots[static_cast<size_t>(i)]->GetChild(3); };
  EXPECT_TRUE(cover(0)->active());
  EXPECT_FALSE(cover(1)->active());
  EXPECT_TRUE(cover(2)->active());
  EXPECT_FALSE(gallery->StickerSlots[0]->Get<Button>()->interactable);
  EXPECT_TRUE(gallery->StickerSlots[1]->Get<Button>()->interactable);
}

}  // namespace
