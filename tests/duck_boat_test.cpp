// SPDX-License-Identifier: GPL-3.0-or-later
// The duck-boat game: pieces snapping onto the boat, wrong drops bouncing back, and the handler's timeline.
#include <gtest/gtest.h>

#include "app/backsound.h"
#include "app/closing_script.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/boat_system.h"
#include "minigames/pieces/draggable.h"
#include "platform/core/animation.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Runs the boat pieces and their handler in a small stand-alone scene assembled here, with only
// the objects they look up. Start registers a menu as scene 1 and the same boat scene under 2 to
// 11, boots scene 4, then adds the praise voice and the handler as objects kept across scene
// loads. Drops go from a piece to the handler, which counts points and loads another boat scene
// after each third one. Tests about scoring alone call AddPoints directly, and the others first
// wait for the boat to arrive.
Template HandlerTemplate() {
  return {"WinBoatHandler", [](SceneObject& root) {
            root.tag = "WinPrefab";
            auto* win = root.Add<WinBoat>();
            auto& confetti = root.CreateChild("Win");
            confetti.Add<ParticleEffect>();
            win->Win = &confetti;
            auto& egg = root.CreateChild("PecahTelur");
            egg.SetActive(false);
            win->PecahTelur = &egg;
          }};
}

// A scene like the built ones: the boat group with silhouettes and pieces, the shared sound objects.
void BuildBoatScene(int pieces, bool withMusicObject, bool musicOn) {
  // Objects are made in the engine that is currently running, so this may only be called while one
  // is, as from a scene's build function.
  auto& e = RunContext::Current().RunningEngine();
  auto& cam = e.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.Add<Camera>();
  for (const char* n : {"Pop", "Oo"}) {
    AudioClips::Register(std::string("sfx/") + n, 0.3f);
    e.CreateObject(n).Add<AudioSource>()->clip = AudioClips::Get(std::string("sfx/") + n);
  }
  e.CreateObject("Splash").Add<ParticleEffect>();
  if (withMusicObject) e.CreateObject("BGM").Add<Backsound>()->MusicActive = musicOn;
  auto& group = e.CreateObject("Boat Group");
  // Starts the group 11 units left of where it stops, as the arrival test expects it at x = 1.
  group.transform.localPosition = {-10, 0, 0};
  AudioClips::Register("sfx/honk", 0.9f);
  group.CreateChild("Boat").Add<AudioSource>()->clip = AudioClips::Get("sfx/honk");
  for (int i = 0; i < pieces; ++i) {
    std::string name = "Animal" + std::to_string(i);
    auto& shadow = group.CreateChild(name + " Shadow");
    shadow.transform.localPosition = {-3.0f + 3 * i, 0, 1};
    auto& piece = group.CreateChild(name);
    // Pieces lie in the reverse order of their silhouettes: silhouettes 0, 1, 2 are at x = -3, 0,
    // 3 and pieces at 3, 0, -3. Piece 0 thus starts below silhouette 2 and has to be dragged
    // across.
    piece.transform.localPosition = {3.0f - 3 * i, -3.5f, 0};
    // Differs from the order 2 expected after arrival, as the trail's 3 differs from its 5, so
    // those checks fail if arrival changes nothing.
    piece.Add<Sprite>()->sortingOrder = 4;
    piece.Add<BoxCollider>()->size = {1.6f, 1.6f};
    piece.Add<AnimationController>();
    piece.Add<Trail>()->sortingOrder = 3;
    auto& poof = piece.CreateChild("Poof");
    poof.Add<ParticleEffect>();
    auto* boat = piece.Add<BoatSystem>();
    // Ties the piece to its own silhouette; a drop on any other one counts as wrong.
    boat->correctForm = &shadow;
    boat->PoofExplosionStars = &poof;
    AudioClips::Register("sfx/animal/" + name, 1.2f);
    boat->AnimalSound = AudioClips::Get("sfx/animal/" + name);
  }
}

class DuckBoatTest : public ::testing::Test {
 protected:
  void Start(bool withMusicObject = true, bool musicOn = true, bool withHandler = true) {
    AudioClips::Register("voice/en/praise_0", 1);
    // Keeps the saved setting in step with the music object, which is given the same value when
    // the scene is built.
    Prefs::SetInt("MusicStatus", musicOn ? 1 : 0);
    w.AddScene(1, "Menu", [] {});
    // The flags are captured by value because the build function also runs on later scene loads,
    // after Start has returned.
    for (int i = 2; i <= 11; ++i) w.AddScene(i, "DuckBoat " + std::to_string(i), [=] { BuildBoatScene(3, withMusicObject, musicOn); });
    w.engine.Boot(4);
    // The persistent praise voice, as the start-up scene leaves it.
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_0", "praise_0", "praise_0"};
    KeepAcrossScenes(&great);
    // Instantiating the template gives the object the "(Clone)" name that handler() searches for.
    // Keeping it lets the points run on from one boat scene to the next.
    if (withHandler) KeepAcrossScenes(Instantiate(HandlerTemplate()));
    w.Frames(1);
  }
  BoatSystem* PieceAt(int i) {
    return SceneObject::FindByName("Animal" + std::to_string(i))->Get<BoatSystem>();
  }
  void DropAt(BoatSystem* piece, Vec3 worldTarget) {
    w.Drag(piece->transform().position(), worldTarget);
  }
  // Searches again on every call and gives null once the handler is gone, which the close-button
  // test relies on.
  WinBoat* handler() {
    SceneObject* h = SceneObject::FindByName("WinBoatHandler(Clone)");
    return h ? h->Get<WinBoat>() : nullptr;
  }
  World w;
};

TEST_F(DuckBoatTest, BoatArrivesHonksAndEachAnimalGetsItsStars) {
  Start();
  w.Run(4.2);
  EXPECT_FLOAT_EQ(SceneObject::FindByName("Boat Group")->transform.localPosition.x, 1);
  auto honk = w.Times("sound", "object", "Boat");
  ASSERT_EQ(honk.size(), 3u);  // every piece honks the same boat
  // The honk is due 1 s after the scene starts, and one frame of 1/60 s is allowed on top.
  EXPECT_NEAR(honk[0], 1.0 + 1.0 / 60, 0.02);
  EXPECT_EQ(w.Times("particles", "object", "Poof").size(), 3u);
  EXPECT_EQ(Piece::SpriteOf(PieceAt(0)->owner())->sortingOrder, 2);
  EXPECT_EQ(PieceAt(0)->Get<Trail>()->sortingOrder, 5);
}

TEST_F(DuckBoatTest, CorrectDropSnapsPopsSplashesJumpsAndScores) {
  Start();
  w.Run(4.5);
  BoatSystem* p = PieceAt(1);
  Vec3 target = p->correctForm->transform.position();
  // Dropped 0.4 right and 0.3 below the silhouette's centre: near enough to count, yet far enough
  // off that the later position check proves the piece moved onto the exact spot.
  DropAt(p, target + Vec3{0.4f, -0.3f, 0});
  double dropped = w.engine.time();
  EXPECT_TRUE(p->finish);
  EXPECT_FALSE(p->Get<BoxCollider>()->enabled);
  EXPECT_EQ(w.Times("sound", "object", "Pop").size(), 1u);
  EXPECT_EQ(w.Times("trigger", "trigger", "JumpTrue").size(), 1u);
  EXPECT_EQ(w.Times("particles", "object", "Splash").size(), 1u);
  EXPECT_EQ(SceneObject::FindByName("Splash")->transform.position(), target);
  EXPECT_EQ(handler()->points(), 1);
  EXPECT_TRUE(w.Logged("Poin = 1", "info"));
  w.Run(0.5);
  // At 0.5 s the piece is still drawn high, at order 6, with its trail already at 2; by 0.8 s it
  // has gone down to 3.
  EXPECT_EQ(p->Get<Trail>()->sortingOrder, 2);
  EXPECT_EQ(Piece::SpriteOf(p->owner())->sortingOrder, 6);
  w.Run(0.3);
  EXPECT_EQ(Piece::SpriteOf(p->owner())->sortingOrder, 3);
  w.Run(1.0);
  Vec3 at = p->transform().position();
  EXPECT_NEAR(at.x, target.x, 1e-4);
  EXPECT_NEAR(at.y, target.y, 1e-4);
  auto animal = w.Times("sound", "clip", "sfx/animal/Animal1");
  ASSERT_EQ(animal.size(), 1u);
  EXPECT_NEAR(animal[0] - dropped, 1.5, 0.03);
  // A placed piece cannot be picked up again.
  w.Press(p->transform().position());
  w.Frames(2);
  EXPECT_FALSE(p->moving);
}

struct MusicCase {
  bool withMusic, musicOn;
  // Expected seconds from the drop to the animal sound. A scene without a music object is expected
  // to wait 1.5 s, just as with music on.
  double delay;
};
std::string NameOf(const MusicCase& c) {
  return c.withMusic ? (c.musicOn ? "music_on" : "music_off") : "no_music_object";
}
// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const MusicCase& c) { return out << NameOf(c); }
class DuckBoatMusicTest : public DuckBoatTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(DuckBoatMusicTest, AnimalSoundComesAtOnceOnlyWhenMusicIsOff) {
  Start(GetParam().withMusic, GetParam().musicOn);
  w.Run(4.5);
  BoatSystem* p = PieceAt(0);
  DropAt(p, p->correctForm->transform.position());
  double dropped = w.engine.time();
  w.Run(2);
  auto t = w.Times("sound", "clip", "sfx/animal/Animal0");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0] - dropped, GetParam().delay, 0.03);
}
INSTANTIATE_TEST_SUITE_P(Music, DuckBoatMusicTest,
                         ::testing::Values(MusicCase{true, false, 0}, MusicCase{true, true, 1.5},
                                           MusicCase{false, true, 1.5}),
                         [](const auto& i) { return NameOf(i.param); });

TEST_F(DuckBoatTest, WrongDropShakesTintsAndBouncesBackWhiteAtOrderFour) {
  Start();
  w.Run(4.5);
  BoatSystem* p = PieceAt(0);
  Vec3 home = p->resetPosition;
  Vec3 elsewhere = PieceAt(2)->correctForm->transform.position();  // another piece's silhouette
  DropAt(p, elsewhere);
  DropAt(p, elsewhere);  // again while still red
  auto* sprite = Piece::SpriteOf(p->owner());
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  EXPECT_EQ(w.Times("trigger", "trigger", "FalseShake").size(), 2u);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 2u);
  EXPECT_FALSE(p->finish);
  // After two overlapping wrong drops the piece must end up white, at home and touchable, so the
  // second drop must not take the red tint for the colour to return to.
  w.Run(2);
  EXPECT_EQ(sprite->color, Color::White());
  EXPECT_EQ(sprite->sortingOrder, 4);
  EXPECT_NEAR(p->transform().localPosition.x, home.x, 1e-4);
  EXPECT_NEAR(p->transform().localPosition.y, home.y, 1e-4);
  EXPECT_TRUE(p->Get<BoxCollider>()->enabled);
  EXPECT_EQ(handler()->points(), 0);
}

TEST_F(DuckBoatTest, PieceHeldDuringArrivalStillGoesToOrderTwoAtThreeSeconds) {
  Start();
  w.Run(2.5);
  BoatSystem* p = PieceAt(0);
  w.Press(p->transform().position());
  // Carries the clock from about 2.5 s past the 3 s mark with the piece still held, so the order
  // change has to happen during the drag.
  w.Run(1);
  EXPECT_TRUE(p->moving);
  EXPECT_EQ(Piece::SpriteOf(p->owner())->sortingOrder, 2);
}

TEST_F(DuckBoatTest, MissingTargetIsReportedAndReleaseDoesNothing) {
  Start();
  BoatSystem* p = PieceAt(0);
  p->correctForm = nullptr;
  // Called directly, without a drag, to reach the check for a missing silhouette on its own.
  p->OnRelease();
  EXPECT_TRUE(w.Logged("BoatSystem: Cannot complete action, correctForm is null.", "error"));
  EXPECT_FALSE(p->finish);
}

TEST_F(DuckBoatTest, EveryThirdPointSailsOffAndLoadsAnotherBoatSceneWithTheHandlerKept) {
  Start();
  WinBoat* h = handler();
  std::set<int> seen;
  for (int round = 0; round < 3; ++round) {
    w.Run(3.5);  // the boat has arrived
    // All three points fall at the same instant, so the one time taken next serves as the start of
    // the whole departure.
    for (int k = 0; k < 3; ++k) h->AddPoints();
    double at = w.engine.time();
    int before = static_cast<int>(w.Events("scene").size());
    // The steps add up to 3 s: at 0.95 the boat still stands, at 1.15 it has moved left, at 2.9 no
    // scene has loaded, and at 3.0 one has.
    w.Run(0.95);
    EXPECT_FLOAT_EQ(SceneObject::FindByName("Boat Group")->transform.position().x, 1);
    w.Run(0.2);
    EXPECT_LT(SceneObject::FindByName("Boat Group")->transform.position().x, 1);  // sailing off
    w.Run(1.75);
    EXPECT_EQ(static_cast<int>(w.Events("scene").size()), before);
    w.Run(0.1);
    auto scenes = w.Events("scene");
    ASSERT_EQ(static_cast<int>(scenes.size()), before + 1);
    EXPECT_NEAR(scenes.back().t - at, 3.0, 0.03);
    int index = std::stoi(scenes.back().Text("index"));
    EXPECT_GE(index, 2);
    // Scene 11 is registered too, so picking it would load normally and be caught here by the
    // bound.
    EXPECT_LE(index, 10);
    // The same pointer as before the load shows that the handler itself survived and was not made
    // anew.
    ASSERT_EQ(handler(), h);
  }
  // Lines up to 8 can appear only if the count goes on across scene loads instead of starting
  // again at zero.
  for (const char* line : {"Poin = 1", "Poin = 2", "Poin = 4", "Poin = 8"}) EXPECT_TRUE(w.Logged(line));
}

TEST_F(DuckBoatTest, MissingVoiceStopsOnlyTheCelebrationStep) {
  Start();
  Destroy(SceneObject::FindByName("Great(Clone)"));
  w.Frames(1);
  WinBoat* h = handler();
  // Twelve points at once, with no time run between them, pass the third point four times over
  // before any delayed step has had a chance to run.
  for (int k = 0; k < 12; ++k) h->AddPoints();
  w.Run(4.5);
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 0u);
  EXPECT_NE(SceneObject::FindByName("PecahTelur"), nullptr);  // the egg still comes
}

TEST_F(DuckBoatTest, CloseButtonDropsEveryPendingStep) {
  Start();
  // Three points leave a departure and a scene load pending when the button is pressed.
  for (int k = 0; k < 3; ++k) handler()->AddPoints();
  auto& close = w.engine.CreateObject("Close");
  close.Add<ClosingScript>()->CloseButton();
  // Four seconds outlast the 3 s load delay, so a step that had not been dropped would put a boat
  // scene after the menu in the trace.
  w.Run(4);
  auto scenes = w.Events("scene");
  EXPECT_EQ(scenes.back().Text("index"), "1");
  EXPECT_EQ(handler(), nullptr);
}

}  // namespace
