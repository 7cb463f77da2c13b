// SPDX-License-Identifier: GPL-3.0-or-later
// Children's profiles on disk: the move of an old data folder (whole, and cut short at each step), the
// list of children, and that each child's album and settings stay that child's.
#include "platform/services/profiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "file_bytes.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"
#include "stickers/egg_button.h"

namespace Kinnoli {
namespace {
namespace fs = std::filesystem;

// Runs Profiles on a real temporary folder and reads the results back through Prefs, through newly
// opened Profiles objects and as raw file bytes. WriteOldFolder lays down a single prefs.txt;
// OpenAsARun opens the folder, chooses the last child and hands Prefs the shared store; a test
// then changes values and opens the folder again to see what lasted. Killed plays the part of a
// process kill: a moveStep hook throws it to leave Open halfway. Prefs is static and is handed the
// address of a store, so TearDown sets both of its stores back to null.
struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kinnoli-profiles-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    Prefs::UseShared(nullptr);
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    // One test takes write permission off the folder, and without it remove_all could not delete
    // what is inside. The error code keeps both calls from throwing during cleanup.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  /// A data folder as the version before profiles left it: its one store, written by that store's code.
  void WriteOldFolder() {
    PreferenceStore old(dir_ / "prefs.txt");
    old.Load();
    // The keys are of both kinds, because the move has to split them: KioskMode ends in the shared
    // store, UnlockedStickers with the child.
    old.SetString("UnlockedStickers", "12,3,40");
    old.SetInt("LocaleIDKey", 4);
    old.SetInt("KioskMode", 1);
    old.SetFloat("AspectRatio", 1.7777778f);
    old.SetInt("PlayTimeLimit", 20);
    old.SetInt("FirstTime", 0);
    ASSERT_TRUE(old.Save());
  }

  /// Opens the folder as a run does and chooses its last child.
  std::unique_ptr<Profiles> OpenAsARun() {
    auto p = std::make_unique<Profiles>(dir_, nullptr);
    std::string why;
    EXPECT_TRUE(p->Open(why)) << why;
    p->Choose(p->last());
    // Choose switches Prefs to the child's own values; keys that belong to everyone, such as
    // KioskMode, need the shared store as well.
    Prefs::UseShared(&p->sharedStore());
    return p;
  }

  // Reads through Prefs alone, so a child must be chosen and the shared store set first, as
  // OpenAsARun does. The numbers repeat those in WriteOldFolder and have to change with them.
  void ExpectOldValuesAreChildOnes() {
    EXPECT_EQ(Prefs::GetString("UnlockedStickers"), "12,3,40");
    EXPECT_EQ(Prefs::GetInt("LocaleIDKey"), 4);
    EXPECT_EQ(Prefs::GetInt("PlayTimeLimit"), 20);
    EXPECT_EQ(Prefs::GetInt("KioskMode"), 1);  // from the shared store
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AspectRatio"), 1.7777778f);
  }

  // Built before SetUp and destroyed after TearDown, so the static Prefs calls of a test work on
  // state of its own.
  RunContext context_;
  fs::path dir_;
};

TEST_F(ProfilesTest, AnOldDataFolderBecomesTheFirstChildsWithNothingLost) {
  WriteOldFolder();
  // Read before the first open, since the move later trims this file down to the shared keys.
  const std::string oldBytes = ReadBytes(dir_ / "prefs.txt");
  {
    auto p = OpenAsARun();
    ASSERT_EQ(p->children().size(), 1u);
    EXPECT_EQ(p->chosen(), 1);
    EXPECT_EQ(ReadBytes(dir_ / "children" / "1" / "prefs.txt"), oldBytes) << "moved byte for byte";
    EXPECT_FALSE(fs::exists(dir_ / "children.new"));
    ExpectOldValuesAreChildOnes();
    Prefs::SetInt("TapMode", 1);
    Prefs::SetInt("KioskMode", 0);
    p->Save();
  }
  // The shared file keeps only what is everyone's; the child's keeps the rest and what was set since.
  const std::string shared = ReadBytes(dir_ / "prefs.txt");
  // A stored line is a type letter, the key and the value, parted by tabs. The closing newline
  // makes sure the value is 0 and not just a number that starts with 0.
  EXPECT_NE(shared.find("i\tKioskMode\t0\n"), std::string::npos) << shared;
  EXPECT_EQ(shared.find("UnlockedStickers"), std::string::npos) << shared;
  const std::string child = ReadBytes(dir_ / "children" / "1" / "prefs.txt");
  EXPECT_NE(child.find("i\tTapMode\t1\n"), std::string::npos) << child;
  // A second start does not move anything again.
  auto again = OpenAsARun();
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), "12,3,40");
  EXPECT_EQ(Prefs::GetInt("KioskMode"), 0);
}

// A kill at any step of the move: the next start finds the old file untouched (and moves it again) or
// the new layout whole; either way child 1 has everything.
TEST_F(ProfilesTest, AMoveCutShortAtAnyStepIsFinishedByTheNextStart) {
  for (int step = 0; step <= 4; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteOldFolder();
    const std::string oldBytes = ReadBytes(dir_ / "prefs.txt");
    {
      Profiles cut(dir_, nullptr);
      // Open reports each step to this hook; the exception leaves Open at once, with the files as
      // they stand at that moment.
      cut.moveStep = [step](int at) {
        if (at == step) throw Killed();
      };
      std::string why;
      EXPECT_THROW(cut.Open(why), Killed);
    }
    // Steps 0 to 3 stop before the children folder exists. Step 4 stops once it is there but
    // before the old file is trimmed, so the bytes compared next are unchanged in all five cases.
    EXPECT_EQ(fs::exists(dir_ / "children"), step == 4) << "switched before its time";
    EXPECT_EQ(ReadBytes(dir_ / "prefs.txt"), oldBytes) << "the old file is only trimmed once the new one is in place";
    auto p = OpenAsARun();
    EXPECT_EQ(p->children().size(), 1u);
    ExpectOldValuesAreChildOnes();
    EXPECT_FALSE(fs::exists(dir_ / "children.new"));
  }
}

TEST_F(ProfilesTest, AHalfWrittenStagingFolderIsRedoneNotTrusted) {
  WriteOldFolder();
  fs::create_directories(dir_ / "children.new" / "1");
  // If this leftover were kept, child 1 would own sticker 1 alone instead of 12,3,40.
  std::ofstream(dir_ / "children.new" / "1" / "prefs.txt") << "kinnoli-prefs 1\ns\tUnlockedStickers\t1";  // cut mid-line
  std::ofstream(dir_ / "children.new" / "1" / "prefs.txt.tmp") << "kinn";
  auto p = OpenAsARun();
  ExpectOldValuesAreChildOnes();
}

TEST_F(ProfilesTest, AFreshFolderHasOneChildAndNoOldFileToMove) {
  auto p = OpenAsARun();
  ASSERT_EQ(p->children().size(), 1u);
  EXPECT_EQ(p->children()[0].name, "");
  EXPECT_FALSE(fs::exists(dir_ / "prefs.txt"));
  EXPECT_TRUE(fs::is_directory(dir_ / "children" / "1"));
}

TEST_F(ProfilesTest, ChildrenAreAddedNamedChosenAndRemoved) {
  auto p = OpenAsARun();
  Prefs::SetInt("LocaleIDKey", 7);
  const int ana = p->Add(2, "Ana");
  const int two = p->Add(9, "");  // picture out of range: clamped
  ASSERT_GT(ana, 0);
  ASSERT_GT(two, ana);
  EXPECT_EQ(p->Find(two)->picture, Profiles::kPictures - 1);

  struct Case {
    const char* given;
    std::optional<int> child;
  };
  // Names match whatever their case. The empty text finds nobody, although child 1 of a fresh
  // folder has an empty name.
  for (const Case& c : {Case{"Ana", ana}, Case{"aNA", ana}, Case{"1", 1}, Case{"3", two}, Case{"4", std::nullopt},
                        Case{"0", std::nullopt}, Case{"Bob", std::nullopt}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(p->Match(c.given), c.child);
  }

  ASSERT_TRUE(p->Choose(ana));
  EXPECT_EQ(Prefs::GetInt("LocaleIDKey"), 7) << "a new child starts in the language of the one who was playing";
  EXPECT_EQ(Prefs::GetInt("FirstTime", 1), 0) << "and is not asked for it again";
  EXPECT_FALSE(p->Remove(ana)) << "the child playing is not removed";
  EXPECT_TRUE(p->Remove(two));
  EXPECT_FALSE(fs::exists(p->ChildFolder(two)));
  p.reset();

  auto reopened = OpenAsARun();
  ASSERT_EQ(reopened->children().size(), 2u);
  EXPECT_EQ(reopened->chosen(), ana) << "the last chosen child plays next";
  EXPECT_EQ(reopened->Find(ana)->name, "Ana");
  // The highest number given so far belonged to the removed child, so counting on from the
  // children left would hand it out again. The record of it has to survive both the removal and
  // the reopening.
  EXPECT_GT(reopened->Add(0, "Cleo"), two) << "a removed child's number is not given again";
  // The child playing cannot be removed, so child 1 must take over before Ana can go.
  ASSERT_TRUE(reopened->Choose(1));
  EXPECT_FALSE(reopened->Remove(1));
  EXPECT_TRUE(reopened->Remove(ana));
}

TEST_F(ProfilesTest, AStickerEarnedByOneChildIsNotInAnothersAlbum) {
  auto p = OpenAsARun();
  const int second = p->Add(1, "Bo");
  // Goes to child 1, who is playing. The only Save comes after the switch to the second child, yet
  // sticker 5 must still be there when the folder is opened again.
  EggButton::StoreSticker(5);
  ASSERT_TRUE(p->Choose(second));
  EXPECT_TRUE(EggButton::GetUnlockedStickers().empty());
  EggButton::StoreSticker(9);
  p->Save();
  p.reset();

  auto again = OpenAsARun();
  EXPECT_EQ(EggButton::GetUnlockedStickers(), std::vector<int>{9});
  ASSERT_TRUE(again->Choose(1));
  EXPECT_EQ(EggButton::GetUnlockedStickers(), std::vector<int>{5});
}

TEST_F(ProfilesTest, ARemovalCutShortLeavesNoStrayFolderAndALostListIsRebuilt) {
  {
    auto p = OpenAsARun();
    p->Add(1, "Bo");
  }
  fs::create_directories(dir_ / "children" / "9");  // a folder whose child the list no longer names
  {
    auto p = OpenAsARun();
    EXPECT_EQ(p->children().size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "children" / "9"));
  }
  // With the list unreadable, the folders decide who exists. They must not be cleared as strays
  // here, as folder 9 was when a readable list left it out.
  std::ofstream(dir_ / "children" / "list.txt") << "garbage";
  auto p = OpenAsARun();
  EXPECT_EQ(p->children().size(), 2u) << "the folders are still the children";
}

TEST_F(ProfilesTest, AFolderThatCannotTakeTheLayoutKeepsOneStore) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  WriteOldFolder();
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // OpenAsARun is not used, because it expects Open to succeed. Read and execute permission still
  // let the old prefs.txt be read, but no new file or folder can be made beside it.
  Profiles p(dir_, nullptr);
  std::string why;
  EXPECT_FALSE(p.Open(why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(p.SingleStore());
  ASSERT_TRUE(p.Choose(1));
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), "12,3,40");
  // 0 means that no child was added; real numbers start at 1.
  EXPECT_EQ(p.Add(0, "X"), 0);
}

}  // namespace
}  // namespace Kinnoli
