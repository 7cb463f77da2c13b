// SPDX-License-Identifier: GPL-3.0-or-later
// The ways out to the grown-ups' world: the store review and the rate-us panel, the grown-ups' gate (a birth
// year from the keypad), and opening pages (web addresses and local pages only, one argument, no shell).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/parental_gate.h"
#include "app/review.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Exercises the review request, the rating popup, the birth-year gate, the day watch and the
// opening of pages, judging them by object state and by the events a World traces. The fixtures
// build a small scene in a callback, boot it and then advance it with Frames, so the number of
// frames between two calls is part of what a test checks. The review tickets, the local date and
// the page opener are set through static calls that reach beyond one World, which is why they are
// put back after use.
int CountLevel(World& w, const std::string& level) {
  int n = 0;
  for (auto& e : w.Events("log")) n += e.Text("level") == level;
  return n;
}

// ---------------------------------------------------------------- review and rate-us panel

class ReviewTest : public ::testing::Test {
 protected:
  ~ReviewTest() override { ReviewService::SetTicketsAvailableForTests(false); }
  Review* Boot() {
    // The builder fills `review` while the scene loads, so the pointer is handed out only after
    // the boot and a first frame.
    w.AddScene(1, "Menu", [this] { review = RunContext::Current().RunningEngine().CreateObject("Review").Add<Review>(); });
    w.engine.Boot(1);
    w.Frames(1);
    return review;
  }
  World w;
  Review* review = nullptr;
};

TEST_F(ReviewTest, OnTheDesktopTheRequestFailsAfterAFrameAndTheRoutineEndsSilently) {
  Boot()->ShowInAppReview();
  // The routine is still waiting for its answer right after the call; three frames later it must
  // be gone.
  EXPECT_EQ(w.engine.routineCount(), 1);
  w.Frames(3);
  EXPECT_EQ(w.engine.routineCount(), 0);
  // The manager was created although no review info ever came.
  EXPECT_TRUE(review->_reviewManager);
  EXPECT_FALSE(review->_playReviewInfo);
  EXPECT_EQ(CountLevel(w, "warning") + CountLevel(w, "error"), 0);
}

TEST_F(ReviewTest, AGrantedTicketIsHeldWhileTheSheetShowsThenCleared) {
  ReviewService::SetTicketsAvailableForTests(true);
  Boot()->ShowInAppReview();
  EXPECT_FALSE(review->_playReviewInfo) << "the answer comes a frame later";
  w.Frames(1);
  EXPECT_TRUE(review->_playReviewInfo);
  // The steps are a frame apart: nothing held at the call, the info held after one frame, cleared
  // with the routine ended after two.
  w.Frames(1);
  EXPECT_FALSE(review->_playReviewInfo);
  EXPECT_EQ(w.engine.routineCount(), 0);
}

TEST(RatingPopupTest, ShowsThePanelAndClosingItResumesOnce) {
  World w;
  Button* close = nullptr;
  SceneObject* panel = nullptr;
  w.AddScene(1, "Game", [&] {
    auto& e = RunContext::Current().RunningEngine();
    panel = &e.CreateObject("RatePanel");
    close = panel->CreateChild("Close").Add<Button>();
    // Starting hidden makes the later check meaningful: an active panel can only have been shown
    // by the popup.
    panel->SetActive(false);
    e.CreateObject("Rating").Add<RatingPopup>()->Popup = panel;
  });
  w.engine.Boot(1);
  w.Frames(1);
  ASSERT_TRUE(panel->active());
  EXPECT_TRUE(close->Click());
  EXPECT_FALSE(panel->active());
  // Shown by hand for a second closing; the count below stays at 1, so the resume message is not
  // repeated.
  panel->SetActive(true);
  close->Click();
  EXPECT_EQ(w.CountLogs("Popup Closed -> Resume Game"), 1);
  EXPECT_TRUE(w.Logged("Popup Closed -> Resume Game", "info"));
}

// ---------------------------------------------------------------- the grown-ups' gate

class GateTest : public ::testing::Test {
 protected:
  GateTest() {
    // A fixed date makes the ages independent of the real clock: someone aged 18 here was born in
    // 2031 - 18 = 2013.
    LocalDate::Override(LocalDate{kYear, 6, 15});
    w.AddScene(1, "Menu", [this] {
      auto& e = RunContext::Current().RunningEngine();
      auto& panel = e.CreateObject("ParentalGate");
      gate = panel.Add<ParentalKeypadPrivacy>();
      // Pointers to the four members let one loop fill them, in the order in which the typed
      // digits go in.
      Ref<InputField>* fields[] = {&gate->AgeInputFieldA, &gate->AgeInputFieldB, &gate->AgeInputFieldC,
                                   &gate->AgeInputFieldD};
      for (int i = 0; i < 4; ++i) *fields[i] = panel.CreateChild("Field" + std::to_string(i)).Add<InputField>();
      // Each button is named after its digit, which is how Key finds it. All ten share one
      // listener without an argument, so the gate has to learn the digit from the selected button.
      for (char d = '0'; d <= '9'; ++d) {
        Ref<ParentalKeypadPrivacy> g = gate;
        panel.CreateChild(std::string(1, d)).Add<Button>()->AddListener([g] {
          if (g) g->ButtonNumberPressed();
        });
      }
      // A separate object, not a child of the panel, so its visibility can be checked apart from
      // the gate's.
      auto& call = e.CreateObject("CallParent");
      call.SetActive(false);
      gate->CallParent = &call;
    });
    w.engine.Boot(1);
    w.Frames(1);
  }
  ~GateTest() override { LocalDate::Override(std::nullopt); }

  Button* Key(char digit) { return gate->owner().FindChild(std::string(1, digit))->Get<Button>(); }
  /// One key per frame, as fingers do.
  void Type(const std::string& digits) {
    for (char d : digits) {
      Key(d)->Click();
      // The gate counts its empty fields once a frame; without this frame the next digit would
      // land in the same field.
      w.Frames(1);
    }
  }
  std::vector<std::string> Fields() const {
    return {gate->AgeInputFieldA->text, gate->AgeInputFieldB->text, gate->AgeInputFieldC->text,
            gate->AgeInputFieldD->text};
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (auto& e : w.Events("url")) out.push_back(e.Text("url"));
    return out;
  }

  static constexpr int kYear = 2031;
  World w;
  ParentalKeypadPrivacy* gate = nullptr;
};

TEST_F(GateTest, OnlyAgesFrom18To100Pass) {
  struct Case {
    int age;
    bool passes;
  };
  // Both limits and their neighbours: 18 is born in 2013, 101 in 1930, and -1 in 2032, a year
  // still to come.
  for (Case c : {Case{18, true}, Case{17, false}, Case{100, true}, Case{101, false}, Case{-1, false}}) {
    // Undoes the round before: a pass has hidden the panel and a refusal has shown CallParent. The
    // trace is cleared too, so an older log line cannot satisfy the checks below.
    gate->ShowParentalLock();
    gate->CallParent->SetActive(false);
    gate->YouAreParent = false;
    Trace::Clear();
    w.Frames(1);
    const std::string birth = std::to_string(kYear - c.age);
    Type(birth);
    gate->ValidateAge();
    // The expected value is four empty strings: the fields are cleared after a pass as well as
    // after a refusal.
    EXPECT_EQ(Fields(), std::vector<std::string>(4)) << c.age;
    EXPECT_EQ(gate->owner().active(), !c.passes) << c.age;
    EXPECT_EQ(gate->CallParent->active(), !c.passes) << c.age;
    EXPECT_EQ(Urls(), c.passes ? std::vector<std::string>{gate->privacyPolicyUrl} : std::vector<std::string>{})
        << c.age;
    EXPECT_TRUE(w.Logged("Year Now is " + std::to_string(kYear))) << c.age;
    EXPECT_TRUE(w.Logged("Your birth year is " + birth)) << c.age;
    EXPECT_TRUE(w.Logged("Your Age is " + std::to_string(c.age))) << c.age;
    EXPECT_TRUE(w.Logged(c.passes ? "You are True parent." : "You are False parent.")) << c.age;
  }
  EXPECT_EQ(gate->privacyPolicyUrl, AppSettings::Current().privacyPolicyUrl);
}

TEST_F(GateTest, NewYearsEveCountsInTheLocalYear) {
  const char* oldTz = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the text getenv points to; afterwards oldTz only
  // tells whether TZ was set.
  const std::string saved = oldTz ? oldTz : "";
  // 03:00 UTC on 1 January 2025 is still New Year's Eve five hours west of Greenwich.
  const std::time_t instant = 1735700400;
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(LocalDate::FromInstant(instant).year, 2025);
  // In a POSIX TZ string a positive offset lies west of Greenwich, so this zone is UTC minus 5 and
  // 03:00 becomes 22:00 of the day before. tzset makes the C library read the new value.
  setenv("TZ", "XST5", 1);
  tzset();
  LocalDate eve = LocalDate::FromInstant(instant);
  // The zone is put back as soon as the date is taken, so the rest of the test runs in the
  // machine's own.
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(eve, (LocalDate{2024, 12, 31}));

  LocalDate::Override(eve);
  w.Frames(1);
  Type("2007");  // 18 by the UTC year, 17 by the local one
  gate->ValidateAge();
  EXPECT_EQ(gate->StringYear, "2024");
  EXPECT_TRUE(w.Logged("Your Age is 17"));
  EXPECT_TRUE(gate->CallParent->active());
  EXPECT_TRUE(Urls().empty());
}

// The play-time count asks every frame whether the day can have changed, and reads it only then.
TEST(LocalDayWatchTest, IsDueOnlyOnceTheClockLeavesTheDayReadOrTheDayIsSet) {
  LocalDate::Override(std::nullopt);
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 31;  // New Year's Eve: the next day is in the next month and year
  noon.tm_hour = 12;
  // A value of -1 lets mktime work out whether summer time applies; it is set again before each
  // later call because mktime overwrites it.
  noon.tm_isdst = -1;
  const std::time_t at = std::mktime(&noon);
  std::tm midnight = noon;
  midnight.tm_hour = 0;
  midnight.tm_isdst = -1;
  const std::time_t dayStart = std::mktime(&midnight);
  // This makes the day 32 December, which mktime turns into 1 January 2027.
  midnight.tm_mday += 1;
  midnight.tm_isdst = -1;
  const std::time_t nextDay = std::mktime(&midnight);

  LocalDayWatch watch;
  EXPECT_TRUE(watch.Due(at)) << "never read";
  EXPECT_EQ(watch.Read(at), (LocalDate{2026, 12, 31}));
  // The day read runs from dayStart up to, but not including, nextDay. A clock set back to before
  // dayStart is due as well, and asking twice past the end stays due, since only Read moves the
  // day on.
  const struct {
    std::time_t now;
    bool due;
  } cases[] = {{at, false}, {at + 3600, false}, {dayStart, false}, {nextDay - 1, false},
               {nextDay, true}, {nextDay + 7200, true}, {dayStart - 1, true}};
  for (const auto& c : cases) EXPECT_EQ(watch.Due(c.now), c.due) << c.now - at << " s after noon";
  EXPECT_EQ(watch.Read(nextDay), (LocalDate{2027, 1, 1}));
  EXPECT_FALSE(watch.Due(nextDay + 60));

  LocalDate::Override(LocalDate{2027, 3, 4});  // a day set by hand (--date, a script) is read at once
  // The same instant was not due just above, so only the override can have made it so.
  EXPECT_TRUE(watch.Due(nextDay + 60));
  EXPECT_EQ(watch.Read(nextDay + 60), (LocalDate{2027, 3, 4}));
  EXPECT_FALSE(watch.Due(nextDay + 2 * 86400)) << "a day set by hand lasts until it is set again";
  LocalDate::Override(std::nullopt);
  // Lifting the override counts as a change too, though the clock has not moved.
  EXPECT_TRUE(watch.Due(nextDay + 60));
}

TEST_F(GateTest, KeysFillTheFieldsCountedAtTheLastFrame) {
  // With no button selected there is no digit to take, so the press ends in a warning.
  UiSelection::Select(nullptr);
  gate->ButtonNumberPressed();
  EXPECT_TRUE(w.Logged("ButtonNumberPressed: no button is selected.", "warning"));

  Key('1')->Click();
  Key('2')->Click();  // same frame: the empty count has not moved on
  EXPECT_EQ(Fields(), (std::vector<std::string>{"2", "", "", ""}));
  w.Frames(1);
  EXPECT_EQ(gate->SpaceCount, 3);
  EXPECT_TRUE(w.Logged("3", "info"));
  // Each digit now has its own frame and fills the next field, giving 2, 9, 8, 0 and the value
  // 2980.
  Type("980");
  Type("7");  // a fifth key finds no empty field
  EXPECT_EQ(Fields(), (std::vector<std::string>{"2", "9", "8", "0"}));
  EXPECT_EQ(gate->ABCDValue, 2980);
  // The extra key is still remembered as the last input although no field took it.
  EXPECT_EQ(gate->inputString, "7");
  EXPECT_EQ(gate->SpaceCount, 0);
}

TEST_F(GateTest, PanelsAndPolicyPages) {
  gate->CloseParentalLock();
  EXPECT_FALSE(gate->owner().active());
  gate->ShowParentalLock();
  EXPECT_TRUE(gate->owner().active());
  gate->CallParent->SetActive(true);
  gate->CloseCallParent();
  EXPECT_FALSE(gate->CallParent->active());
}

// No page opens without a passing birth year, and a pass opens the page that was asked for.
TEST_F(GateTest, EveryPolicyPageWaitsForAPassingBirthYear) {
  // Birth years 2001 and 2027, well on either side of the age limit.
  const std::string adult = std::to_string(kYear - 30), child = std::to_string(kYear - 4);
  auto pass = [&] {
    w.Frames(1);
    Type(adult);
    gate->ValidateAge();
  };
  gate->CloseParentalLock();
  Type("12");  // keys typed before the ask do not count
  // Three asks in a row: the last one decides which page is waiting, and asking also clears the
  // digits typed before.
  gate->OpenAdsPolicy();
  gate->OpenPrivacyPolicy();
  gate->OpenAdsPolicy();
  EXPECT_TRUE(gate->owner().active());
  EXPECT_EQ(Fields(), std::vector<std::string>(4));
  EXPECT_EQ(Urls(), std::vector<std::string>{}) << "a link opened a page without the check";
  EXPECT_EQ(gate->requestedUrl(), gate->adsPolicyUrl);

  w.Frames(1);
  Type(child);
  gate->ValidateAge();
  EXPECT_TRUE(gate->CallParent->active());
  EXPECT_EQ(Urls(), std::vector<std::string>{});
  gate->CloseCallParent();
  pass();  // the failed try kept the ask
  EXPECT_EQ(Urls(), std::vector<std::string>{gate->adsPolicyUrl});
  EXPECT_FALSE(gate->owner().active());
  EXPECT_EQ(gate->requestedUrl(), gate->privacyPolicyUrl) << "the next showing asks for the privacy page";

  // An ask for the ads page ends with the gate: closed and shown again, it opens the privacy page.
  Trace::Clear();
  // Closing drops the ads request, so the pass below must open the page of a plain showing.
  gate->OpenAdsPolicy();
  gate->CloseParentalLock();
  gate->ShowParentalLock();
  pass();
  EXPECT_EQ(Urls(), std::vector<std::string>{gate->privacyPolicyUrl});

  // The title says which page a pass opens.
  auto& title = gate->owner().CreateChild("Title");
  // The fixture gives the gate no title, so one is attached here before the texts are checked.
  gate->Title = title.Add<Text>();
  gate->privacyTitle = "privacy?";
  gate->adsTitle = "ads?";
  gate->OpenAdsPolicy();
  EXPECT_EQ(gate->Title->text, "ads?");
  gate->ClosePrivacyPanel();  // not this panel: the ask stays
  EXPECT_EQ(gate->Title->text, "ads?");
  gate->ShowParentalLock();
  EXPECT_EQ(gate->Title->text, "privacy?");
}

// ---------------------------------------------------------------- opening web pages

class OpenUrlTest : public ::testing::Test {
 protected:
  OpenUrlTest() {
    App::SetOpenUrlEnabled(true);
    // Stands in for starting a program: it records the arguments and returns spawnResult, where 0
    // is success and an errno value a failure to start.
    App::SetUrlSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return spawnResult;
    });
  }
  ~OpenUrlTest() override {
    App::SetOpenUrlEnabled(false);
    // The spawner captures this fixture, so it must be removed before the fixture is gone.
    App::SetUrlSpawner({});
  }
  World w;
  std::vector<std::vector<std::string>> spawned;
  int spawnResult = 0;
};

TEST_F(OpenUrlTest, OnlyWebAddressesAndLocalPagesAreTracedAndOpened) {
  // A local page: an .html file that is there, its address escaped (a folder with a space and a '%').
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kinnoli page %" + std::to_string(::getpid()));
  // The process id in the folder name keeps test runs going on at the same time apart.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "privacy.html") << "<p>nothing leaves the computer</p>\n";
  const std::string page = App::FileUrl((folder / "privacy.html").string());
  EXPECT_EQ(page.find(' '), std::string::npos) << page;
  const std::string missing = App::FileUrl((folder / "missing.html").string());
  // "%00" decodes to a NUL byte, which would cut a C string short, so the escaped form must be
  // refused too.
  const std::string escapedNul = App::FileUrl(folder.string()) + "/%00privacy.html";

  // Other schemes, no scheme, no host, a line break, a file that is not there and a file that is
  // not a page are all refused, and so is the good page with a newline added.
  for (const std::string& bad : {std::string("ftp://kinnoli.app"), std::string("file:///etc/passwd"),
                                 std::string("javascript:alert(1)"), std::string(), std::string("https://"),
                                 std::string("kinnoli.app"), std::string("https://kinnoli.app/\nrm"), missing,
                                 escapedNul, std::string("file:///"), page + "\n"}) {
    EXPECT_FALSE(App::OpenURL(bad)) << bad;
  }
  EXPECT_EQ(w.Events("url").size(), 0u);
  // One warning for each of the eleven addresses above.
  EXPECT_EQ(CountLevel(w, "warning"), 11);
  EXPECT_TRUE(spawned.empty());
  // The scheme is accepted in capitals as well.
  EXPECT_TRUE(App::OpenURL("HTTP://kinnoli.app/a"));
  EXPECT_TRUE(App::OpenURL(page)) << page;
  // An assertion, because the next line reads the second entry.
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[1], (std::vector<std::string>{"xdg-open", page}));
  std::filesystem::remove_all(folder);
}

TEST_F(OpenUrlTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
  // The address is full of characters a shell would act on; it must arrive unchanged as the single
  // argument after the program name.
  const std::string url = "https://kinnoli.app/?q=;rm -rf ~;$(touch /tmp/pwned)`id`|cat&x=\"'";
  ASSERT_TRUE(App::OpenURL(url));
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
  ASSERT_EQ(w.Events("url").size(), 1u);
  EXPECT_EQ(w.Events("url")[0].Text("url"), url);
}

TEST_F(OpenUrlTest, DisabledRunsOnlyTraceAndStartFailuresWarn) {
  App::SetOpenUrlEnabled(false);
  // With opening disabled the call still reports success: the address was accepted and traced, and
  // only the start is left out.
  EXPECT_TRUE(App::OpenURL("https://kinnoli.app/privacy"));
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(w.Events("url").size(), 1u);

  App::SetOpenUrlEnabled(true);
  // ENOENT is what a start reports when the program cannot be found.
  spawnResult = ENOENT;
  App::OpenURL("https://kinnoli.app/privacy");
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(CountLevel(w, "warning"), 1);
  // One event from the disabled call and one from the failed start: the trace records the request,
  // not its outcome.
  EXPECT_EQ(w.Events("url").size(), 2u);
}

}  // namespace
