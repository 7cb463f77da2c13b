// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw game: pieces that trail the finger and snap into their slots, the one handler of the animal
// and vehicle pictures that tells them apart by the scene's name, and the pictures cut into pieces.
#include <gtest/gtest.h>

#include "app/closing_script.h"
#include "app/main_menu.h"
#include "minigames/handlers/win_jigsaw.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/jigsaw_system.h"
#include "platform/core/animation.h"
#include "platform/core/listeners.h"
#include "platform/media/picture_cut.h"
#include "platform/core/scene.h"
#include "scenes/builders.h"
#include "scenes/catalogue.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Plays the jigsaw in a simulated world and checks the trace events, the log lines and the state
// of the objects after a known stretch of game time. Start boots a catalogue scene and adds the
// voices and the handler; pieces then move either through finger input or by being put on their
// slots and released directly. Points collect in the one WinJigsaw instance, and each sixth point
// starts a timed sequence, so tests note the engine time first and measure from it. The later
// tests cover how pictures are named and cut, and how scene listeners are removed.
class JigsawTest : public ::testing::Test {
 protected:
  // A picture of the real catalogue, the handler from the menu's template, the persistent voices.
  void Start(int scene = 39, bool withHandler = true) {
    // The scenes must be registered before Boot, which picks one of them by its index.
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(scene);
    for (const char* name : {"Great(Clone)", "AnimalName(Clone)"}) {
      SceneObject& voice = w.engine.CreateObject(name);
      voice.Add<AudioSource>();
      auto* changer = voice.Add<LocalizedAudioChanger>();
      // The praise object holds four clips. The other gets one phrase per animal in the order of
      // Scenes::Animals(), so a clip's position in the list is the animal's index in that table.
      if (std::string(name) == "Great(Clone)")
        changer->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
      else
        for (const Scenes::Animal& a : Scenes::Animals()) changer->clips.push_back(Scenes::AnimalNamePhrase(a));
      KeepAcrossScenes(&voice);
    }
    // Passing false leaves the scene without a WinJigsaw, the state in which a placed piece can
    // only warn.
    if (withHandler) Instantiate(Scenes::WinJigsawHandlerTemplate());
    w.Frames(2);  // the handler has read the scene's name
  }
  // The pieces are named "1" to "6". The result of the search is dereferenced at once, so a piece
  // of that number must exist in the scene.
  JigsawSystem* PieceNamed(int k) { return SceneObject::FindByName(std::to_string(k))->Get<JigsawSystem>(); }
  // Gives null once a slot has been switched off, which is how the finale test sees that the
  // outlines are gone.
  SceneObject* SlotOf(int k) { return SceneObject::FindByName("s" + std::to_string(k)); }
  // Press the piece and carry the finger onto its slot over ten frames: the piece is close behind.
  void CarryToSlot(int k) { w.Drag(PieceNamed(k)->transform().position(), SlotOf(k)->transform.position(), 10); }
  // Puts the six pieces on their slots without a finger and without running a frame, so all six
  // points fall at the same engine time and the finale can be timed from the moment after this
  // call.
  void PlaceAll() {
    for (int k = 1; k <= 6; ++k) {
      JigsawSystem* p = PieceNamed(k);
      // Copying the local position is enough because a piece and its slot hang under the same
      // parent.
      p->transform().localPosition = p->correctForm->transform.localPosition;
      p->OnRelease();
    }
  }
  // Counts each scene event so far, so callers take the number beforehand and compare it with a
  // later one.
  int Loads() { return static_cast<int>(w.Events("scene").size()); }
  // Compares x and y only; a difference in depth passes unnoticed.
  void ExpectNear(Vec3 got, Vec3 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
  }

  World w;
};

TEST_F(JigsawTest, APieceClosesHalfTheGapToTheFingerEveryFrame) {
  Start();
  JigsawSystem* p = PieceNamed(1);
  Vec3 start = p->transform().localPosition;
  w.Press(p->transform().position());
  // The press takes effect in a frame: only after it is the piece lifted and drawn at the lifted
  // order.
  w.Frames(1);
  EXPECT_TRUE(p->moving);
  EXPECT_EQ(Piece::SpriteOf(p->owner())->sortingOrder, JigsawSystem::kLiftedOrder);
  // The finger jumps 4 units to the right and stays there. Each frame halves what is left: the gap
  // goes 4, 2, 1, 0.5, so the piece has travelled 2, then 3, then 3.5.
  w.Move(p->transform().position() + Vec3{4, 0, 0});
  w.Frames(1);
  EXPECT_NEAR(p->transform().localPosition.x - start.x, 2, 1e-3);
  w.Frames(1);
  EXPECT_NEAR(p->transform().localPosition.x - start.x, 3, 1e-3);
  w.Frames(1);
  EXPECT_NEAR(p->transform().localPosition.x - start.x, 3.5, 1e-3);
}

TEST_F(JigsawTest, AFlickLetGoAtOnceLandsShortAndCountsAsWrong) {
  Start();
  JigsawSystem* p = PieceNamed(2);
  w.Press(p->transform().position());
  w.Frames(1);
  // CarryToSlot spends ten frames on the same way; here no frame runs between the move and the
  // release, so the drop is judged with the piece still at its start.
  w.Move(SlotOf(2)->transform.position());
  w.Release(SlotOf(2)->transform.position());  // in the same frame: the piece has not followed yet
  w.Frames(1);
  EXPECT_FALSE(p->finish);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
}

TEST_F(JigsawTest, CorrectDropSnapsWithABouncePopsStarsAndScores) {
  Start();
  JigsawSystem* p = PieceNamed(3);
  // With ten equal finger steps and half the gap closed per frame, the lag settles near one step.
  // The piece is then about a tenth of the way behind at the release, near enough to count as
  // placed.
  CarryToSlot(3);
  EXPECT_TRUE(p->finish);
  EXPECT_EQ(WinJigsaw::Instance()->points(), 1);
  EXPECT_TRUE(w.Logged("Poin = 1", "info"));
  EXPECT_EQ(w.Times("sound", "object", "Pop").size(), 1u);
  EXPECT_EQ(w.Times("particles", "object", "Stars").size(), 1u);
  // The stars burst at the slot, not at the spot where the lagging piece was let go.
  ExpectNear(SceneObject::FindByName("Stars")->transform.position(), SlotOf(3)->transform.position());
  EXPECT_EQ(Piece::SpriteOf(p->owner())->sortingOrder, JigsawSystem::kPlacedOrder);
  // With its collider off a placed piece can no longer be picked up, so it cannot score twice.
  EXPECT_FALSE(Piece::ColliderOf(p->owner())->enabled);
  // The snap is animated, so the exact position is checked only after 0.55 s.
  w.Run(0.55);
  ExpectNear(p->transform().position(), SlotOf(3)->transform.position());
  EXPECT_FLOAT_EQ(p->transform().localScale.z, 1);
}

TEST_F(JigsawTest, WrongDropShakesTintsAndBouncesBackWhite) {
  Start();
  JigsawSystem* p = PieceNamed(4);
  // Noted before the drag, because the piece must come back to this local position after the wrong
  // drop.
  const Vec3 home = p->resetPosition;
  w.Drag(p->transform().position(), SlotOf(1)->transform.position(), 10);  // another piece's slot
  auto* sprite = Piece::SpriteOf(p->owner());
  EXPECT_FALSE(p->finish);
  EXPECT_EQ(w.Times("trigger", "trigger", "FalseShake").size(), 1u);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  EXPECT_EQ(sprite->sortingOrder, JigsawSystem::kDroppedOrder);
  // The two waits bracket the end of the tint: still tinted 0.45 s after the drop, white again by
  // 0.55 s.
  w.Run(0.45);
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  w.Run(0.1);
  EXPECT_EQ(sprite->color, Color::White());
  // About 1.05 s after the drop the piece is home, and its collider is on so that the child can
  // try again.
  w.Run(0.5);
  ExpectNear(p->transform().localPosition, home);
  EXPECT_TRUE(Piece::ColliderOf(p->owner())->enabled);
  EXPECT_EQ(WinJigsaw::Instance()->points(), 0);
}

TEST_F(JigsawTest, APieceWithoutItsSlotCanNeverBePlaced) {
  Scenes::RegisterAll(w.engine);
  // The slot is renamed inside the builder, before a frame has run, so piece 5 finds nothing
  // called "s5". The scene has its own index, 200, to stay clear of the catalogue's pictures.
  w.AddScene(200, "Jigsaw without slot 5", [] {
    Scenes::BuildJigsaw(40);
    SceneObject::FindByName("s5")->name = "slot";
  });
  w.engine.Boot(200);
  w.Frames(1);
  JigsawSystem* p = PieceNamed(5);
  // The piece lies exactly where its slot is drawn, so the refusal can only come from the missing
  // link and not from the distance.
  p->transform().localPosition = SceneObject::FindByName("slot")->transform.localPosition;
  p->OnRelease();
  EXPECT_FALSE(p->finish);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
}

TEST_F(JigsawTest, WithoutAHandlerAPlacedPieceWarnsAndCountsNothing) {
  Start(39, false);
  PieceNamed(1)->transform().localPosition = SlotOf(1)->transform.localPosition;
  PieceNamed(1)->OnRelease();
  // The piece itself still finishes; what is lost without a handler is the point, and the warning
  // says so.
  EXPECT_TRUE(PieceNamed(1)->finish);
  EXPECT_TRUE(w.Logged("JigsawSystem: the handler 'WinJigsaw' is missing; this piece is not counted.", "warning"));
}

TEST_F(JigsawTest, SixthPointClearsTheOutlineJumpsSpeaksAndLoadsTheNextGroup) {
  Start(37);
  PlaceAll();
  // No frame has run since the sixth point, so this is the zero of the timeline: outlines gone by
  // 1.05 s, the name at 2 s, the animal's sound at 3 s, the next scene at 6 s.
  const double at = w.engine.time();
  const int before = Loads();
  w.Run(1.05);
  EXPECT_FALSE(SceneObject::FindByName("Shadow")->Get<Sprite>()->enabled);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(SlotOf(k), nullptr) << "slot s" << k << " still shown";  // inactive objects are not found
    // Unlike the slots, the pieces stay active; they only drop to drawing order -1.
    EXPECT_EQ(Piece::SpriteOf(PieceNamed(k)->owner())->sortingOrder, -1);
  }
  w.Run(1);
  EXPECT_EQ(w.Times("trigger", "object", "Origin").size(), 1u);
  EXPECT_EQ(w.Times("trigger", "object", "ShadowAnimal").size(), 1u);
  auto name = w.Times("sound", "object", "AnimalName(Clone)");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_NEAR(name[0] - at, 2.0, 0.03);
  w.Run(1);
  // The animal's own sound is played by the object of piece 1, one second after its name.
  auto sound = w.Times("sound", "object", "1");
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_NEAR(sound[0] - at, 3.0, 0.03);
  // The waits add up to 5.95 s here, when nothing may have loaded yet; the next 0.1 s crosses the
  // 6 s mark.
  w.Run(2.9);
  EXPECT_EQ(Loads(), before);
  w.Run(0.1);
  ASSERT_EQ(Loads(), before + 1);
  auto scene = w.Events("scene").back();
  EXPECT_NEAR(scene.t - at, 6.0, 0.03);
  int index = std::stoi(scene.Text("index"));
  // The pick within the group is left open, so any index from 39 to 45 passes.
  EXPECT_GE(index, 39);
  EXPECT_LE(index, 45);
}

TEST_F(JigsawTest, VehiclePicturesSpeakThroughTheirOwnVoiceObject) {
  Start(140);
  PlaceAll();
  // Just past the 2 s at which the name is spoken. The animals' voice object is present too, so
  // its silence shows that the picture chose the other one.
  w.Run(2.05);
  EXPECT_EQ(w.Times("sound", "object", "TransportName").size(), 1u);
  EXPECT_EQ(w.Times("sound", "object", "AnimalName(Clone)").size(), 0u);
  const auto& vehicles = Scenes::Vehicles();
  auto fire = std::find_if(vehicles.begin(), vehicles.end(),
                           [](auto& v) { return std::string(v.phrase) == "vehicle_fire_truck"; });
  // The clip number is an index into Scenes::Vehicles(). Searching for the phrase keeps this check
  // valid when the table is reordered.
  EXPECT_EQ(PieceNamed(1)->animalNameClipNumber, static_cast<int>(fire - vehicles.begin()));
}

TEST_F(JigsawTest, LastPointCelebratesAtFiveShowsTheEggAtSixAndLoadsNothing) {
  Start(54);
  WinJigsaw* h = WinJigsaw::Instance();
  // Three full pictures of six points each, leaving the handler at 18 with its last picture still
  // to come.
  for (int k = 0; k < 18; ++k) h->AddPoints();
  // Longer than the 6 s before a load, so the loads started by those points are over before the
  // count below is taken. The same handler must still be there afterwards.
  w.Run(6.5);
  ASSERT_EQ(WinJigsaw::Instance(), h);
  const int before = Loads();
  // These bring the total to 24, the last point, which ends the game instead of choosing another
  // picture.
  for (int k = 0; k < 6; ++k) h->AddPoints();
  const double at = w.engine.time();
  // Nothing may burst at 4.95 s; the confetti, the praise and the log line are there by 5.05 s.
  w.Run(4.95);
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 0u);
  w.Run(0.1);
  auto confetti = w.Times("particles", "object", "Win");
  ASSERT_EQ(confetti.size(), 1u);
  EXPECT_NEAR(confetti[0] - at, 5.0, 0.03);
  EXPECT_EQ(w.Times("sound", "object", "Great(Clone)").size(), 1u);
  EXPECT_TRUE(w.Logged("🏆 WIN"));
  EXPECT_FALSE(h->PecahTelur->active());
  // Now 6.05 s after the last point: the egg appears at the time when an earlier sixth point would
  // have loaded a scene.
  w.Run(1);
  EXPECT_TRUE(h->PecahTelur->active());
  // Waits to about 13 s, well beyond the usual 6 s, to show that no load was merely late.
  w.Run(7);
  EXPECT_EQ(Loads(), before);  // a point after the egg: the handlers' table in win_handler_core_test.cpp
}

TEST_F(JigsawTest, OneHandlerAcrossBothEntriesASecondCopyRemovesItselfAndTheCountGoesOn) {
  Start(39);
  WinJigsaw* first = WinJigsaw::Instance();
  ASSERT_NE(first, nullptr);
  first->AddPoints();
  first->AddPoints();
  // The other entry pressed while this game's handler lives.
  Instantiate(Scenes::WinJigsawHandlerTemplate());
  // The second copy needs a frame to remove itself; the first stays the instance and keeps its two
  // points.
  w.Frames(1);
  EXPECT_EQ(SceneObject::FindAll<WinJigsaw>().size(), 1u);
  EXPECT_EQ(WinJigsaw::Instance(), first);
  // The count goes on from 2 to 3. A surviving second copy or a reset would log another number.
  WinJigsaw::Instance()->AddPoints();
  EXPECT_TRUE(w.Logged("Poin = 3"));
  // Once it is gone (the close button), the next game has a fresh one.
  w.engine.CreateObject("Close").Add<ClosingScript>()->CloseButton();
  // The closed handler is gone after this frame, and the instance is null until a new one is made,
  // which starts again at 0.
  w.Frames(1);
  EXPECT_EQ(WinJigsaw::Instance(), nullptr);
  Instantiate(Scenes::WinJigsawHandlerTemplate());
  ASSERT_NE(WinJigsaw::Instance(), nullptr);
  EXPECT_EQ(WinJigsaw::Instance()->points(), 0);
}

// One scene name and the group it must lead to. The label becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct NameCase {
  const char* label;
  const char* scene;
  bool transport;
};
class JigsawSceneNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(JigsawSceneNameTest, TheSceneNameChoosesWhichGroupTheSixthPointLoads) {
  World w;
  w.AddScene(1, "Menu", [] {});
  // The scene keeps index 37 in all cases and only its name differs, so the name alone can decide
  // the group. The stubs below give each possible choice a scene to load.
  w.AddScene(37, GetParam().scene, [] {});
  for (int i = 39; i <= 61; ++i) w.AddScene(i, "Animal " + std::to_string(i), [] {});
  for (int i = 134; i <= 150; ++i) w.AddScene(i, "Vehicle " + std::to_string(i), [] {});
  w.engine.Boot(37);
  Instantiate(Scenes::WinJigsawHandlerTemplate());
  // The handler reads the scene's name in these frames; points given earlier would fall to the
  // animal groups.
  w.Frames(2);
  EXPECT_TRUE(w.Logged(std::string("🎯 Current scene: ") + GetParam().scene));
  for (int k = 0; k < 6; ++k) WinJigsaw::Instance()->AddPoints();
  w.Run(6.1);
  int index = std::stoi(w.Events("scene").back().Text("index"));
  if (GetParam().transport) {
    EXPECT_GE(index, 134);
    EXPECT_LE(index, 138);
  } else {
    EXPECT_GE(index, 39);
    EXPECT_LE(index, 45);
  }
}
// The cases show that the match is sensitive to case and needs no number: "JigT" alone is a
// vehicle picture, while "Jigt 134" is not, in spite of its vehicle number.
INSTANTIATE_TEST_SUITE_P(Names, JigsawSceneNameTest,
                         ::testing::Values(NameCase{"JigTWithNumber", "JigT 134", true},
                                           NameCase{"JustJigT", "JigT", true}, NameCase{"OtherCase", "Jigt 134", false},
                                           NameCase{"AnimalPicture", "Jigsaw 40", false}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(JigsawHandlerTest, APointBeforeTheSceneNameIsKnownUsesTheAnimalGroups) {
  World w;
  w.AddScene(134, "JigT 134", [] {});
  for (int i = 39; i <= 45; ++i) w.AddScene(i, "Animal " + std::to_string(i), [] {});
  w.engine.Boot(134);
  Instantiate(Scenes::WinJigsawHandlerTemplate());
  // Instantiate alone does not read the name; it is still empty until a frame has run.
  ASSERT_EQ(WinJigsaw::Instance()->sceneName(), "");
  for (int k = 0; k < 6; ++k) WinJigsaw::Instance()->AddPoints();  // before its first frame
  w.Run(6.1);
  int index = std::stoi(w.Events("scene").back().Text("index"));
  // The scene is called "JigT 134", yet the load goes to the animals, because the group was chosen
  // while the name was empty.
  EXPECT_GE(index, 39);
  EXPECT_LE(index, 45);
}

TEST(JigsawScenesTest, EveryPictureIsOneBoardCutIntoSixPiecesWaitingAwayFromTheirSlots) {
  World w;
  Scenes::RegisterAll(w.engine);
  std::vector<int> indices;
  // The two ranges make 25 animal pictures and 17 vehicle pictures, 42 boards in all.
  for (int i = 37; i <= 61; ++i) indices.push_back(i);
  for (int i = 134; i <= 150; ++i) indices.push_back(i);
  for (int i : indices) {
    SCOPED_TRACE(i);
    w.engine.Boot(i);
    w.Frames(1);
    const bool vehicle = i >= 134;
    // The handler tells the groups apart by this prefix, so a vehicle scene named otherwise would
    // lead on to animals.
    EXPECT_EQ(w.engine.activeScene().name.starts_with("JigT"), vehicle);
    EXPECT_EQ(SceneObject::FindByName("TransportName") != nullptr, vehicle);
    for (const char* name : {"Origin", "ShadowAnimal", "Shadow", "Board", "Stars", "Pop", "Oo"})
      EXPECT_NE(SceneObject::FindByName(name), nullptr) << name;
    const std::string whole = SceneObject::FindByName("Shadow")->Get<Sprite>()->sprite->picture;
    ASSERT_TRUE(ParseBoardPicture(whole).has_value()) << whole;
    EXPECT_EQ(SceneObject::FindAll<JigsawSystem>().size(), 6u);
    for (int k = 1; k <= 6; ++k) {
      SceneObject* piece = SceneObject::FindByName(std::to_string(k));
      ASSERT_NE(piece, nullptr);
      auto* jigsaw = piece->Get<JigsawSystem>();
      ASSERT_NE(jigsaw, nullptr);
      ASSERT_EQ(jigsaw->correctForm.Get(), SceneObject::FindByName("s" + std::to_string(k)));
      // Local positions are comparable only under a shared parent; the distance below and PlaceAll
      // both depend on it.
      EXPECT_EQ(&piece->transform.parent()->owner(), &jigsaw->correctForm->transform.parent()->owner());
      auto cut = ParseCutPicture(piece->Get<Sprite>()->sprite->picture);
      ASSERT_TRUE(cut.has_value());
      EXPECT_EQ(cut->second, whole);
      // Pieces are numbered in reading order from 1. The bottom right one has row 1 and column 2:
      // 1 * 3 + 2 + 1 = 6.
      EXPECT_EQ(cut->first.row * 3 + cut->first.column + 1, k);
      Vec3 d = piece->transform.localPosition - jigsaw->correctForm->transform.localPosition;
      // More than 1.2 units away on at least one axis, so no piece starts out on its slot.
      EXPECT_TRUE(std::fabs(d.x) > 1.2f || std::fabs(d.y) > 1.2f);
      EXPECT_NE(jigsaw->animalSound, nullptr);
    }
  }
  EXPECT_FALSE(w.Logged("BuildJigsaw", "error"));
}

// ------------------------------------------------------------------ picture cuts

TEST(PictureCutTest, NeighbouringPiecesBendTheirSharedEdgeOppositeWaysAndTheRimStaysStraight) {
  for (unsigned seed : {1u, 40u, 150u}) {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        PictureCut p = GridCut(3, 2, c, r, seed);
        // Comparing two truth values checks both directions: the rim is straight, and an inner
        // edge never is.
        EXPECT_EQ(p.left == CutEdge::Straight, c == 0);
        EXPECT_EQ(p.right == CutEdge::Straight, c == 2);
        EXPECT_EQ(p.top == CutEdge::Straight, r == 0);
        EXPECT_EQ(p.bottom == CutEdge::Straight, r == 1);
        // Looking only right and down visits each inner edge once: 4 upright ones and 3 level ones
        // in a grid of 3 by 2.
        if (c < 2) {
          PictureCut right = GridCut(3, 2, c + 1, r, seed);
          // Bends are signed, so two neighbours fit when one value is the negative of the other.
          EXPECT_EQ(static_cast<int>(p.right), -static_cast<int>(right.left));
        }
        if (r == 0) {
          PictureCut below = GridCut(3, 2, c, r + 1, seed);
          EXPECT_EQ(static_cast<int>(p.bottom), -static_cast<int>(below.top));
        }
      }
  }
}

TEST(PictureCutTest, NamesReadBackAndMalformedOnesAreRefused) {
  PictureCut cut = GridCut(3, 2, 1, 1, 7);
  // The flag is set so that the round trip has to carry it too.
  cut.outline = true;
  // A board's name contains colons itself, so reading a cut back must take everything after its
  // own fields as the picture.
  const std::string board = BoardPictureName({"🐘", {1, 0.5f, 0, 1}, {0, 0, 1, 1}});
  auto back = ParseCutPicture(CutPictureName(cut, board));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->first, cut);
  EXPECT_EQ(back->second, board);
  auto b = ParseBoardPicture(board);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->emoji, "🐘");
  // The tolerance allows for a name that does not keep the exact fraction of a colour.
  EXPECT_NEAR(b->top.g, 0.5f, 0.01f);
  // Each string breaks one rule, among them a cell number 3 in a grid that counts from 0 to 2, a
  // letter among the edge digits, an empty picture, a grid with no columns and a colour that is
  // too short.
  for (const char* bad : {"cut:", "cut:3x2:3,0:0000:p:🐘", "cut:3x2:0,0:00x0:p:🐘", "cut:3x2:0,0:0000:p:",
                          "cut:0x2:0,0:0000:p:a", "board:ff00,0000ff:🐘", "board:gg0000,0000ff:🐘", "🐘"}) {
    EXPECT_FALSE(ParseCutPicture(bad).has_value()) << bad;
    // The prefix test comes first, so only strings that claim to be boards reach the board reader.
    EXPECT_FALSE(std::string(bad).starts_with("board:") && ParseBoardPicture(bad).has_value()) << bad;
  }
}

TEST(PictureCutTest, CellsTileTheWholePicture) {
  const Vec2 whole{5.1f, 4.2f};
  // Column 2 and row 1 of a 3 by 2 grid. Each cell is 5.1 / 3 = 1.7 wide and 4.2 / 2 = 2.1 high.
  PictureCut cut = GridCut(3, 2, 2, 1, 1);
  Vec2 cell = CutCellSize(cut, whole);
  EXPECT_NEAR(cell.x, 1.7f, 1e-5);
  EXPECT_NEAR(cell.y, 2.1f, 1e-5);
  // Measured from the middle of the picture with y upwards: x = 2.5 * 1.7 - 2.55 = 1.7 and y = 2.1
  // - 1.5 * 2.1 = -1.05.
  Vec2 centre = CutCellCentre(cut, whole);  // bottom right
  EXPECT_NEAR(centre.x, 1.7f, 1e-5);
  EXPECT_NEAR(centre.y, -1.05f, 1e-5);
  Vec2 piece = CutPieceSize(cut, whole);
  // A piece is larger than its cell by a margin on both sides, room for the bends. Here the margin
  // is a share of 1.7 on both axes, so it is equally wide all round.
  EXPECT_NEAR(piece.x, 1.7f + 2 * kCutMargin * 1.7f, 1e-5);
  EXPECT_NEAR(piece.y, 2.1f + 2 * kCutMargin * 1.7f, 1e-5);
}

}  // namespace

namespace {

// Every jigsaw game makes a handler that listens to scene loads; it stops listening when it ends, so a
// long run calls no more listeners at its hundredth game than at its first. Each game here ends as a
// played one does, through its egg's transition, which makes the next game's handler.
TEST(JigsawListenerTest, AHundredGamesLeaveTheSceneLoadedListenersAsTheyWere) {
  World w;
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(1);
  w.Frames(1);
  SceneObject::FindAll<MainMenu>().front()->PlayJigsaw();
  w.Frames(2);
  std::vector<size_t> listeners;
  Ref<SceneObject> previous;
  for (int game = 0; game < 100; ++game) {
    ASSERT_EQ(SceneObject::FindByNamePrefix("WinJigsawHandler").size(), 1u) << "game " << game;
    SceneObject* handler = SceneObject::FindByNamePrefix("WinJigsawHandler").front();
    // If the old handler simply lived on, the listener count would stay level for the wrong
    // reason; each round must have a new one.
    ASSERT_NE(handler, previous.Get()) << "game " << game << " has no handler of its own";
    ASSERT_EQ(WinJigsaw::Instance(), handler->Get<WinJigsaw>());
    listeners.push_back(w.engine.sceneLoadedListeners());
    previous = handler;
    handler->FindInChildren<NextSceneTransition>(true)->LoadNextScene();  // the egg's way on
    // The load and the end of the old handler need these frames before the next round counts.
    w.Frames(2);
  }
  // All 100 counts must equal the first, so even a single listener left behind shows.
  EXPECT_EQ(std::count(listeners.begin(), listeners.end(), listeners.front()), 100);
}

TEST(ListenerListTest, DroppingAHandleRemovesItsListenerAtOnceEvenDuringACall) {
  // Held by pointer so that the list can be destroyed below while a handle to it still exists.
  auto list = std::make_unique<ListenerList<int>>();
  std::vector<int> heard;
  // Declared before the first listener, which captures it by reference, and filled only
  // afterwards.
  ListenerHandle second;
  ListenerHandle first = list->Add([&](int v) {
    heard.push_back(v);
    second.Reset();  // removed by an earlier listener of the same call: not called
  });
  second = list->Add([&](int v) { heard.push_back(-v); });
  {
    ListenerHandle scoped = list->Add([&](int v) { heard.push_back(100 + v); });
    // The scoped handle removes its listener at the closing brace, which takes the list from 3
    // back to 2.
    EXPECT_EQ(list->size(), 3u);
  }
  EXPECT_EQ(list->size(), 2u);
  list->Call(7);
  // The second listener would have added -7. It is missing because the first one dropped its
  // handle during the same call.
  EXPECT_EQ(heard, std::vector<int>{7});
  EXPECT_EQ(list->size(), 1u);
  list.reset();
  first.Reset();  // outliving its list is harmless
  EXPECT_FALSE(first);
}

}  // namespace
