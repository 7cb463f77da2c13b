// SPDX-License-Identifier: GPL-3.0-or-later
// The sound gallery's pieces: calls and hops on a tap, names through the kept voice, rows centred on their
// pictures, and the breathing outline.
#include "minigames/sound_gallery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/animation.h"
#include "platform/core/ui.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

class SoundGalleryTest : public ::testing::Test {
 protected:
  /// Builds scene 0 with `build`, boots it and runs its first frame (OnBegin).
  void Boot(std::function<void()> build) {
    w.AddScene(0, "Gallery", std::move(build));
    w.engine.Boot(0);
    w.Frames(1);
  }
  std::vector<std::string> Lines(const std::string& kind, const std::string& field) const {
    std::vector<std::string> out;
    for (const auto& e : w.Events(kind)) out.push_back(e.Text("object") + " " + e.Text(field));
    return out;
  }
  std::vector<std::string> Logs(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& e : w.Events("log"))
      if (e.Text("level") == level) out.push_back(e.Text("text"));
    return out;
  }

  World w;
};

// ---------------------------------------------------------------- the row

struct RowCase {
  const char* name;
  /// Each child's sprite width; 0 = no sprite at all. A negative width puts an Image of that size (made
  /// positive) on a grandchild instead of a sprite on the child.
  std::vector<float> widths;
  std::vector<std::optional<float>> centres;  ///< world x after OnBegin; nullopt = left where it was
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowTest : public SoundGalleryTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, CentresThePicturesOnWorldXZero) {
  const RowCase& c = GetParam();
  constexpr float kStartX = 7;  // where the children begin, so an untouched one shows
  std::vector<Ref<SceneObject>> children;
  Boot([&] {
    SceneObject& row = RunContext::Current().RunningEngine().CreateObject("Row");
    row.transform.localPosition = {3, 1, 0};  // the row's own offset does not move the middle off world x 0
    row.Add<SusunBarisBuah>()->spacing = 0.5f;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      SceneObject& child = row.CreateChild("Child " + std::to_string(i));
      child.transform.localPosition = {kStartX, 0.5f, 2};
      float width = c.widths[i];
      if (width > 0) {
        // A sprite of size 1 scaled to the width: the width comes from the world bounds.
        child.transform.localScale = {width, 1, 1};
        child.Add<Sprite>();
      } else if (width < 0) {
        child.CreateChild("Art").Add<Image>()->size = {-width, 1};
      }
      children.emplace_back(&child);
    }
  });
  ASSERT_EQ(children.size(), c.centres.size());
  int skipped = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    Vec3 at = children[i]->transform.position();
    float expected = c.centres[i].value_or(3 + kStartX);
    skipped += !c.centres[i];
    EXPECT_NEAR(at.x, expected, 1e-5);
    EXPECT_NEAR(at.y, 1.5f, 1e-5);  // own world y and z kept
    EXPECT_NEAR(at.z, 2, 1e-5);
  }
  auto warnings = Logs("warning");
  EXPECT_EQ(static_cast<int>(warnings.size()), skipped);
  for (const auto& text : warnings) EXPECT_TRUE(text.ends_with(" has no sprite; left out of the row.")) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowTest,
    ::testing::Values(RowCase{"widths_1_2_1", {1, 2, 1}, {-2.0f, 0.0f, 2.0f}}, RowCase{"single_child", {1.5f}, {0.0f}},
                      RowCase{"no_children", {}, {}}, RowCase{"image_on_a_grandchild", {-2, 1}, {-0.75f, 1.25f}},
                      // The gap is skipped only after the list's last child, sprite or not: a sprite-less last
                      // child leaves a gap behind its neighbour and the row sits a quarter unit left.
                      RowCase{"spriteless_middle", {1, 0, 1}, {-0.75f, std::nullopt, 0.75f}},
                      RowCase{"spriteless_last", {1, 1, 0}, {-1.0f, 0.5f, std::nullopt}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- calls and hops

/// What reached the speakers: each play's clip, and whether it was laid over what was playing.
struct HeardBackend : AudioBackend {
  std::vector<std::pair<std::string, bool>> plays;
  void Play(AudioSource&, const AudioClip& clip, bool oneShot, float) override {
    plays.emplace_back(clip.name, oneShot);
  }
  void Stop(AudioSource&) override {}
  void SetVolume(AudioSource&, float) override {}
};

struct Picture {
  Ref<SceneObject> object;
  Ref<SoundGallery> piece;
  Ref<Button> button;
};

Picture MakePicture(bool withSource, bool withClip, bool withAnimator) {
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject("Duck");
  if (withSource) o.Add<AudioSource>();
  // The animator sits on a child: the hop may belong to the drawing under the picture.
  if (withAnimator) o.CreateChild("Drawing").Add<AnimationController>();
  auto* piece = o.Add<SoundGallery>();
  if (withClip) piece->AnimalSound = AudioClips::Get("sfx/animal/duck");
  auto* button = o.Add<Button>();
  button->AddListener([p = Ref<SoundGallery>(piece)] { p->PlaySound(); });
  return {&o, piece, button};
}

TEST_F(SoundGalleryTest, RepeatedTapsOverlapTheCallsAndHopEachTime) {
  AudioClips::Register("sfx/animal/duck", 1.1f);
  HeardBackend heard;
  w.engine.SetAudioBackend(&heard);
  Picture p;
  Boot([&] { p = MakePicture(true, true, true); });
  p.button->Click();
  w.Frames(3);  // well inside the first call
  p.button->Click();
  EXPECT_EQ(Lines("sound", "clip"), (std::vector<std::string>{"Duck sfx/animal/duck", "Duck sfx/animal/duck"}));
  using Heard = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(heard.plays, (Heard{{"sfx/animal/duck", true}, {"sfx/animal/duck", true}}));  // the first is not cut off
  EXPECT_EQ(Lines("trigger", "trigger"), (std::vector<std::string>{"Drawing Jump", "Drawing Jump"}));
  ASSERT_TRUE(p.piece->Great);
  EXPECT_EQ(p.piece->Great.Get(), p.object->Get<AudioSource>());
  EXPECT_EQ(p.piece->Great->clip, p.piece->AnimalSound);
  EXPECT_TRUE(Logs("warning").empty());
  w.engine.SetAudioBackend(nullptr);
}

TEST_F(SoundGalleryTest, AMissingPartIsReportedAndTheOtherStillHappens) {
  struct Case {
    bool source, clip, animator;
    std::vector<std::string> sounds, triggers, warnings;
  };
  const std::string noSound = "[SoundGallery] AudioSource or AnimalSound is not assigned on Duck.";
  const std::string noAnimator = "[SoundGallery] No AnimationController found in children of Duck.";
  const std::vector<Case> cases = {
      {false, true, true, {}, {"Drawing Jump"}, {noSound}},
      {true, false, true, {}, {"Drawing Jump"}, {noSound}},
      {true, true, false, {"Duck sfx/animal/duck"}, {}, {noAnimator}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + std::to_string(c.clip) + std::to_string(c.animator));
    World fresh;
    AudioClips::Register("sfx/animal/duck", 1.1f);
    Picture p;
    fresh.AddScene(0, "Gallery", [&] { p = MakePicture(c.source, c.clip, c.animator); });
    fresh.engine.Boot(0);
    fresh.Frames(1);
    Trace::Clear();
    p.button->Click();
    std::vector<std::string> sounds, triggers, warnings;
    for (const auto& e : fresh.Events("sound")) sounds.push_back(e.Text("object") + " " + e.Text("clip"));
    for (const auto& e : fresh.Events("trigger")) triggers.push_back(e.Text("object") + " " + e.Text("trigger"));
    for (const auto& e : fresh.Events("log"))
      if (e.Text("level") == "warning") warnings.push_back(e.Text("text"));
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(triggers, c.triggers);
    EXPECT_EQ(warnings, c.warnings);
  }
}

// ---------------------------------------------------------------- names

/// The kept name voice as the start-up object makes it, with the given phrases.
void MakeNameVoice(std::vector<std::string> phrases) {
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject("AnimalName(Clone)");
  auto* source = o.Add<AudioSource>();
  auto* voice = o.Add<LocalizedAudioChanger>();
  voice->clips = std::move(phrases);
  voice->audioSource = source;
}

TEST_F(SoundGalleryTest, TheNameIsSpokenInTheSelectedLanguage) {
  for (const char* clip : {"voice/en/animal_duck", "voice/en/animal_frog", "voice/id/animal_frog"})
    AudioClips::Register(clip, 0.8f);
  Ref<SoundGallery> frog;
  Boot([&] {
    MakeNameVoice({"animal_duck", "animal_frog"});
    frog = RunContext::Current().RunningEngine().CreateObject("Frog").Add<SoundGallery>();
    frog->NameClipNumber = 1;
  });
  frog->PlayAnimalName();
  Localization::Select(1);  // Bahasa Indonesia
  Trace::Clear();
  frog->PlayAnimalName();
  frog->PlayAnimalName();  // the same name again is spoken again
  EXPECT_EQ(Lines("sound", "clip"), (std::vector<std::string>{"AnimalName(Clone) voice/id/animal_frog",
                                                              "AnimalName(Clone) voice/id/animal_frog"}));
  EXPECT_TRUE(Logs("error").empty());
}

TEST_F(SoundGalleryTest, WithoutTheNameVoiceAnErrorAndNothingSpoken) {
  struct Case {
    bool voiceObject;
    std::string error;
  };
  const std::vector<Case> cases = {
      {false,
       "[SoundGallery] \"AnimalName(Clone)\" is not in the scene; it must be created before a name is asked for."},
      {true, "[SoundGallery] LocalizedAudioChanger is missing on \"AnimalName(Clone)\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    World fresh;
    Ref<SoundGallery> piece;
    fresh.AddScene(0, "Gallery", [&] {
      if (c.voiceObject) RunContext::Current().RunningEngine().CreateObject("AnimalName(Clone)").Add<AudioSource>();
      piece = RunContext::Current().RunningEngine().CreateObject("Frog").Add<SoundGallery>();
    });
    fresh.engine.Boot(0);
    fresh.Frames(1);
    piece->PlayAnimalName();
    EXPECT_TRUE(fresh.Logged(c.error, "error"));
    EXPECT_TRUE(fresh.Events("sound").empty());
  }
}

// ---------------------------------------------------------------- outline

TEST_F(SoundGalleryTest, OutlineThicknessFollowsSineOfGameTimePlusOne) {
  Ref<Sprite> sprite;
  Ref<OutlineExample> outline;
  Boot([&] {
    SceneObject& o = RunContext::Current().RunningEngine().CreateObject("Star");
    sprite = o.Add<Sprite>();
    outline = o.Add<OutlineExample>();
  });
  ASSERT_EQ(outline->material, &sprite->material);
  for (double until : {1.0, 2.5, 4.7}) {
    w.engine.RunUntil(until, Testing::kFrame);
    EXPECT_NEAR(sprite->material.GetFloat("_OutlineThickness"), std::sin(w.engine.time()) + 1, 1e-5) << until;
  }
}

TEST_F(SoundGalleryTest, OutlineWithoutARendererWarnsAndStaysIdle) {
  Boot([] { RunContext::Current().RunningEngine().CreateObject("Star").Add<OutlineExample>(); });
  w.Frames(2);
  EXPECT_TRUE(w.Logged("OutlineExample: no renderer on Star; the outline stays still.", "warning"));
}

}  // namespace
