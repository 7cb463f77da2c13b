// SPDX-License-Identifier: GPL-3.0-or-later
// Who plays, as a family sees it: the chooser at the start with two or more children (and none with one),
// the corner's children page adding, switching and removing, and each child's own settings applying.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/children.h"
#include "corner_world.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/services/profiles.h"
#include "platform/services/trace.h"

namespace Kinnoli::Testing::Corner {
namespace {
namespace fs = std::filesystem;

class ChildrenTest : public CornerTest {
 protected:
  ChildrenTest() {
    char tmpl[] = "/tmp/kinnoli-children-XXXXXX";
    EXPECT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  ~ChildrenTest() override {
    Profiles::Use(nullptr);
    Prefs::Use(&w.prefs);
    Input::SetTapMode(false);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  /// The data folder with `count` children, the first one playing, as a run opens it.
  void Family(int count) {
    profiles_ = std::make_unique<Profiles>(dir_, nullptr);
    std::string why;
    ASSERT_TRUE(profiles_->Open(why)) << why;
    ASSERT_TRUE(profiles_->Choose(1));
    Prefs::SetInt("FirstTime", 0);
    for (int i = 1; i < count; ++i) ASSERT_GT(profiles_->Add(i, ""), 0);
    Profiles::Use(profiles_.get());
  }
  /// The corner again: a pass a moment ago still holds, or the birth year is asked again.
  void Reopen() {
    Click(w, "ParentsCornerButton");
    if (!IsActive("ParentsCornerPanel")) TypeYear(w, kGrownUp);
    ASSERT_TRUE(IsActive("ParentsCornerPanel"));
  }
  std::vector<std::string> ChildLines() const {
    std::vector<std::string> out;
    for (const auto& e : Trace::Events())
      if (e.kind == "child") out.push_back(e.Text("id"));
    return out;
  }

  fs::path dir_;
  std::unique_ptr<Profiles> profiles_;
};

TEST_F(ChildrenTest, OneChildStartsStraightInTheMenuAndSeveralChooseByPicture) {
  Family(1);
  Boot();
  EXPECT_EQ(SceneObject::FindByName("ChildChooser"), nullptr);
  EXPECT_TRUE(ChildLines().empty()) << "one child: the trace is as it was";
}

TEST_F(ChildrenTest, AChildsTapOnItsPicturePlaysAsThatChild) {
  Family(3);
  const int third = profiles_->children()[2].id;
  Prefs::Store().SetString("UnlockedStickers", "4");
  ASSERT_TRUE(profiles_->Choose(third));
  Prefs::SetInt(ParentsCorner::TapModeKey, 1);
  ASSERT_TRUE(profiles_->Choose(1));
  Boot();
  ASSERT_TRUE(IsActive("ChildChooser"));
  for (const char* tile : {"Child 1", "Child 2", "Child 3"}) EXPECT_TRUE(IsActive(tile)) << tile;
  EXPECT_FALSE(Input::tapMode());
  Click(w, "Child 3");
  w.Frames(3);
  EXPECT_EQ(profiles_->chosen(), third);
  EXPECT_EQ(ChildLines(), std::vector<std::string>{std::to_string(third)});
  EXPECT_EQ(SceneObject::FindByName("ChildChooser"), nullptr) << "the menu came back without the chooser";
  EXPECT_TRUE(Input::tapMode()) << "the child's own tap mode applies";
  EXPECT_TRUE(EggButton::GetUnlockedStickers().empty()) << "another child's album";
}

TEST_F(ChildrenTest, TheCornerAddsSwitchesAndRemovesAfterAskingOnceMore) {
  Family(1);
  Boot();
  OpenCorner();
  Click(w, "CornerChildren");
  ASSERT_TRUE(IsActive("ChildrenPage"));
  EXPECT_FALSE(IsActive("Child 2"));
  Click(w, "New 3");
  ASSERT_EQ(profiles_->children().size(), 2u);
  EXPECT_EQ(profiles_->children()[1].picture, 2);
  ASSERT_TRUE(IsActive("Child 2"));
  EXPECT_FALSE(SceneObject::FindByName("Child 1")->FindChild("Remove")->activeInTree()) << "the child playing stays";

  const fs::path folder = profiles_->ChildFolder(profiles_->children()[1].id);
  SceneObject* remove = SceneObject::FindByName("Child 2")->FindChild("Remove");
  ASSERT_NE(remove, nullptr);
  auto press = [&](SceneObject& o) {
    w.Press(o.transform.position());
    w.Release(o.transform.position());
    w.Frames(1);
  };
  press(*remove);
  ASSERT_TRUE(IsActive("RemoveQuestion"));
  Click(w, "RemoveNo");
  EXPECT_EQ(profiles_->children().size(), 2u);
  EXPECT_TRUE(fs::exists(folder));

  // Playing as the new child leaves the corner for the menu; the first child can then go.
  Click(w, "CornerClose");
  Reopen();
  Click(w, "CornerChildren");
  Click(w, "Child 2");
  w.Frames(3);
  EXPECT_EQ(profiles_->chosen(), profiles_->children()[1].id);
  EXPECT_EQ(SceneLoader::Active().name, "MainMenu");
  Reopen();
  Click(w, "CornerChildren");
  press(*SceneObject::FindByName("Child 1")->FindChild("Remove"));
  Click(w, "RemoveYes");
  ASSERT_EQ(profiles_->children().size(), 1u);
  EXPECT_FALSE(fs::exists(dir_ / "children" / "1"));
}

// The optional name is typed on a keyboard: erases work on whole letters, control characters are left
// out, and it goes with the picture tapped next.
TEST_F(ChildrenTest, ANameTypedOnTheChildrensPageGoesWithTheNextPicture) {
  Family(1);
  Boot();
  OpenCorner();
  Click(w, "CornerChildren");
  w.engine.QueueText("Ana\bn\x01\xc3\xa9");  // "Ana", erase, "n", a control character, "é"
  w.Frames(1);
  w.engine.QueueText("\b\bna");
  w.Frames(1);
  auto* field = SceneObject::FindByName("NameBox")->FindChild("Name")->Get<InputField>();
  EXPECT_EQ(field->text, "Anna");
  Click(w, "New 2");
  ASSERT_EQ(profiles_->children().size(), 2u);
  EXPECT_EQ(profiles_->children()[1].name, "Anna");
  EXPECT_EQ(field->text, "") << "the next child starts without a name";
  EXPECT_EQ(SceneObject::FindByName("Child 2")->FindChild("Name")->Get<Text>()->text, "Anna");
  EXPECT_EQ(profiles_->Match("anna"), profiles_->children()[1].id);
  w.engine.QueueText(std::string(30, 'x'));
  w.Frames(1);
  EXPECT_EQ(field->text.size(), ChildrenPage::kNameLetters);
}

TEST_F(ChildrenTest, TheWeekPageShowsTheChosenChildsRecords) {
  Family(2);
  profiles_->picked = true;  // chosen for the run: no chooser over the menu
  PlayRecord::AddSeconds(kDay, "PlayDuckBoat", 14 * 60);
  Prefs::SetInt(PlayTime::PlayTimeLimitKey, 20);
  Boot();
  OpenCorner();
  Click(w, "CornerWeek");
  ASSERT_TRUE(IsActive("WeekPage"));
  auto minutesOn = [](const std::string& day) {
    return SceneObject::FindByName(day)->FindChild("Minutes")->Get<Text>()->text;
  };
  EXPECT_EQ(minutesOn("Day 7"), "14");
  EXPECT_EQ(minutesOn("Day 6"), "0");
  EXPECT_TRUE(IsActive("Limit"));
  EXPECT_TRUE(IsActive("Game 1"));
  EXPECT_FALSE(IsActive("Game 2"));
  Click(w, "FourWeeks");
  EXPECT_FALSE(IsActive("Limit"));
  EXPECT_FALSE(IsActive("Day 5"));
  EXPECT_EQ(minutesOn("Day 4"), "14");
}

}  // namespace
}  // namespace Kinnoli::Testing::Corner
