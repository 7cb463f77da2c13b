// SPDX-License-Identifier: GPL-3.0-or-later
// Who plays, as a family sees it: the chooser at the start with two or more children (and none with one),
// the corner's children page adding, switching and removing, and each child's own settings applying.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <tuple>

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

// The week chart for a made-up week, left to right and right to left: no bar's number is crossed by the
// daily limit's line, none runs into the limit's legend above the chart, and none sinks below the ground.
struct ChartCase {
  const char* name;
  int limit;                  ///< minutes a day, 0 none
  std::array<int, 7> minutes;  ///< the last 7 days, today last
  bool fourWeeks;
};
void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class WeekChartTest : public ChildrenTest, public ::testing::WithParamInterface<std::tuple<ChartCase, const char*>> {};

TEST_P(WeekChartTest, NoNumberIsCrossedByTheLimitLineOrTheLegend) {
  const auto& [c, language] = GetParam();
  const int before = Localization::SelectedIndex();
  const auto& locales = Localization::AvailableLocales();
  for (size_t i = 0; i < locales.size(); ++i)
    if (locales[i].code == std::string(language)) Localization::Select(static_cast<int>(i));
  ASSERT_EQ(Localization::Selected().code, language);
  Family(1);
  profiles_->picked = true;
  for (int i = 0; i < 7; ++i)
    if (c.minutes[i] > 0) PlayRecord::AddSeconds({kDay.year, kDay.month, kDay.day - 6 + i}, "PlayDuckBoat", c.minutes[i] * 60);
  Prefs::SetInt(PlayTime::PlayTimeLimitKey, c.limit);
  Boot();
  OpenCorner();
  Click(w, "CornerWeek");
  if (c.fourWeeks) Click(w, "FourWeeks");
  ASSERT_TRUE(IsActive("WeekPage"));

  auto overlap = [](const Bounds& a, const Bounds& b) {
    return std::fabs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
           std::fabs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
  };
  const bool withLine = c.limit > 0 && !c.fourWeeks;
  const WeekPage& page = *SceneObject::FindByName("WeekPage")->Get<WeekPage>();
  ASSERT_TRUE(page.limitLine && page.limitLabel);
  EXPECT_EQ(page.limitLine->activeInTree(), withLine);
  EXPECT_EQ(page.limitLabel->owner().activeInTree(), withLine);
  const Bounds line = page.limitLine->Get<Image>()->bounds();
  const Bounds legend = page.limitLabel->bounds();
  const float ground = SceneObject::FindByName("Chart")->transform.position().y;
  int shown = 0;
  for (const WeekPage::Bar& bar : page.bars) {
    if (!bar.column->activeInTree()) continue;
    ++shown;
    const Bounds box = bar.minutes->bounds();
    SCOPED_TRACE(bar.column->name + ", " + bar.minutes->text + " min");
    ASSERT_GT(box.size.x, 0);
    ASSERT_GT(box.size.y, 0);
    if (withLine) {
      EXPECT_FALSE(overlap(box, line)) << "the limit line crosses the number at y " << box.center.y << ", the line at "
                                       << line.center.y;
      EXPECT_FALSE(overlap(box, legend)) << "the number runs into the legend";
    }
    EXPECT_GE(box.center.y - box.size.y / 2, ground) << "below the ground";
  }
  EXPECT_EQ(shown, c.fourWeeks ? 4 : 7);
  Localization::Select(before);
}

constexpr ChartCase kChartCases[] = {
    {"JustUnder", 30, {28, 27, 29, 26, 24, 45, 22}, false},
    {"Equal", 30, {30, 30, 15, 30, 0, 30, 29}, false},
    {"JustOver", 30, {31, 32, 29, 33, 30, 28, 31}, false},
    {"FarOver", 30, {120, 29, 28, 5, 0, 31, 90}, false},
    {"NothingPlayed", 10, {0, 0, 0, 0, 0, 0, 0}, false},
    {"ShortBarsUnderASmallLimit", 10, {9, 8, 11, 60, 0, 10, 7}, false},
    {"FourWeeks", 30, {28, 27, 29, 26, 24, 45, 22}, true},
};

INSTANTIATE_TEST_SUITE_P(Charts, WeekChartTest, ::testing::Combine(::testing::ValuesIn(kChartCases), ::testing::Values("en", "ar")),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param);
                         });

}  // namespace
}  // namespace Kinnoli::Testing::Corner
