// SPDX-License-Identifier: GPL-3.0-or-later
// The picture puzzle on its real scene: the scatter and the pick-up lock, the snap and the return, the borders
// fading, the camera moving on, and the end after the fourth picture.
#include <gtest/gtest.h>

#include "minigames/pieces/draggable.h"
#include "platform/core/scene.h"
#include "puzzle/puzzle.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Drives the real Puzzle scene by game time and checks positions, draw order, colours and trace
// events. The WinPuzzle handler leads to four sections of four pieces each, and the helpers look
// these up anew at every call. Scatter times count from start; what follows a finished picture
// counts from the time Solve returns. Many waits are written as a target time less the time
// already gone, so that frames spent on earlier steps do not shift later checks.
class PuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scenes::RegisterContent();
    Scenes::RegisterCardMatchAndPuzzle(w.engine);
    w.AddScene(1, "Menu", [] {});
    w.engine.BootNamed("Puzzle");
    // Booting straight into Puzzle passes over the start-up scenes, so the fixture makes the
    // praise object itself, with a sound source and four clips, and keeps it across scene loads.
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
    KeepAcrossScenes(&great);
    w.Frames(1);
    start = w.engine.time() - Testing::kFrame;  // the section woke in the first frame
  }
  WinPuzzle* handler() { return SceneObject::FindFirst<WinPuzzle>(); }
  // The index runs from 0 to 3 for pictures A to D and is not range checked; the same holds for
  // both arguments of Piece.
  SceneObject& SectionObject(int i) {
    WinPuzzle* h = handler();
    const Ref<SceneObject>* s[4] = {&h->PuzzleA, &h->PuzzleB, &h->PuzzleC, &h->PuzzleD};
    return *s[i]->Get();
  }
  PuzzleWinSection* Section(int i) { return SectionObject(i).Get<PuzzleWinSection>(); }
  PuzzleSystem* Piece(int section, int k) {
    PuzzleWinSection* s = Section(section);
    const Ref<SceneObject>* p[4] = {&s->Piece1, &s->Piece2, &s->Piece3, &s->Piece4};
    return p[k]->Get()->Get<PuzzleSystem>();
  }
  float CameraX() { return handler()->CameraPos->transform.localPosition.x; }
  // A piece's child 0 carries the border, with the picture as a child below it; child 1 is a
  // further sprite, drawn one order lower while the piece is held.
  Sprite* Border(PuzzleSystem* p) { return p->owner().GetChild(0)->Get<Sprite>(); }
  Sprite* Picture(PuzzleSystem* p) { return p->owner().GetChild(0)->FindChild("Picture")->Get<Sprite>(); }
  /// Lets `piece` go `offset` away from its outline.
  void ReleaseAt(PuzzleSystem* piece, Vec2 offset) {
    // Piece and outline are matched by local position, as the tests do when they compare the two.
    // OnRelease is called directly, with no pointer press before it.
    Vec3 t = piece->correctForm->transform.localPosition;
    piece->transform().localPosition = {t.x + offset.x, t.y + offset.y, 0};
    piece->OnRelease();
  }
  /// Waits until the section's pieces can be taken, then puts all four back; returns the time of the fourth.
  double Solve(int section) {
    // The limit of 5 s keeps a section that never unlocks from hanging the test.
    double end = w.engine.time() + 5;
    while (!Piece(section, 3)->Get<BoxCollider>()->enabled && w.engine.time() < end) w.Frames(1);
    // All four are released without a frame between them, so the time returned holds for each. The
    // offset of 0.3 is well inside the 1.5 that the drop test accepts.
    for (int k = 0; k < 4; ++k) ReleaseAt(Piece(section, k), {0.3f, -0.3f});
    return w.engine.time();
  }
  World w;
  double start = 0;
};

TEST_F(PuzzleTest, PiecesFlyOutOneByOneWithASwishAndCanBeTakenFrom3_2s) {
  EXPECT_TRUE(SectionObject(0).active());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(SectionObject(i).active());
  // The whole picture first: every piece on its outline.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Piece(0, k)->transform().localPosition.x, Piece(0, k)->correctForm->transform.localPosition.x);
  SceneObject& finger = *Piece(0, 0)->Hand->GetChild(0);
  EXPECT_FALSE(finger.active());
  // The swishes are due at 2.0, 2.3, 2.6 and 2.9 s. At 3.15 s every piece has reached its slot,
  // but the colliders stay off until 3.2 s.
  w.Run(3.15);
  auto swish = w.Times("sound", "object", SectionObject(0).name);
  ASSERT_EQ(swish.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(swish[k] - start, 2.0 + 0.3 * static_cast<double>(k), 0.02) << k;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(Piece(0, k)->transform().localPosition.x, Piece(0, k)->resetPosition.x, 1e-4f) << "piece " << k;
    EXPECT_NEAR(Piece(0, k)->transform().localPosition.y, Piece(0, k)->resetPosition.y, 1e-4f) << "piece " << k;
    EXPECT_FALSE(Piece(0, k)->Get<BoxCollider>()->enabled);
  }
  // A press before 3.2 s does nothing.
  PuzzleSystem* p = Piece(0, 2);
  w.Press(p->transform().position());
  w.Frames(1);
  EXPECT_FALSE(p->moving);
  w.Release(p->transform().position());
  w.Frames(1);
  // Goes to one frame past 3.2 s from start, whatever time the early press above has used.
  w.Run(3.2 + Testing::kFrame - (w.engine.time() - start));
  EXPECT_TRUE(p->Get<BoxCollider>()->enabled);
  w.Frames(1);
  EXPECT_TRUE(finger.active());
  // The first press takes the piece and sends the hand away.
  w.Press(p->transform().position());
  w.Frames(1);
  EXPECT_TRUE(p->moving);
  EXPECT_EQ(Piece(0, 0)->Hand->transform.localScale, (Vec3{0, 0, 0}));
  // The border is raised to 30 while held; the drop test finds it at 20 a second after release.
  EXPECT_EQ(Border(p)->sortingOrder, 30);
  EXPECT_EQ(p->owner().GetChild(1)->Get<Sprite>()->sortingOrder, 29);
  // The held piece's picture draws over every sprite of the resting pieces, not only its border does.
  const int held = Picture(p)->sortingOrder;
  for (int k = 0; k < 4; ++k) {
    if (Piece(0, k) == p) continue;
    for (Sprite* s : Piece(0, k)->owner().FindAllInChildren<Sprite>(true)) EXPECT_GT(held, s->sortingOrder) << k;
  }
}

// Where the drop test's edges lie: the piece model's drop-tolerance table.
TEST_F(PuzzleTest, ACorrectDropSnapsInOverOneSecondAndAWrongOneGoesBackToItsSlot) {
  w.Run(3.3);
  struct Case {
    Vec2 offset;
    bool correct;
  };
  // An offset of 1.5 on both axes still counts as correct, while 3 on either axis alone does not.
  // Case k is played by piece k.
  const Case cases[] = {{{1.5f, -1.5f}, true}, {{3, 0}, false}, {{0, 3}, false}};
  for (int k = 0; k < 3; ++k) ReleaseAt(Piece(0, k), cases[k].offset);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 2u);
  // No frame has run since the drop, so the tint must be set within OnRelease itself. It is white
  // again by 1.08 s.
  EXPECT_EQ(Piece::SpriteOf(Piece(0, 1)->owner())->color, Piece::kWrongTint);
  EXPECT_EQ(PuzzleWinSection::BoardPoints, 1);
  // Just short of the one-second glide, so the correct piece must not have arrived yet; the 0.1 s
  // that follows takes it past the end.
  w.Run(0.98);
  EXPECT_FALSE(Piece(0, 0)->transform().position() == Piece(0, 0)->correctForm->transform.position());
  w.Run(0.1);
  for (int k = 0; k < 3; ++k) {
    PuzzleSystem* p = Piece(0, k);
    EXPECT_EQ(p->finish, cases[k].correct) << k;
    Vec3 want = cases[k].correct ? p->correctForm->transform.localPosition : p->resetPosition;
    EXPECT_NEAR(p->transform().localPosition.x, want.x, 1e-3f) << k;
    EXPECT_NEAR(p->transform().localPosition.y, want.y, 1e-3f) << k;
    EXPECT_EQ(Border(p)->sortingOrder, 20) << k;  // OrderBack or FalsePose, 1 s on
  }
  EXPECT_FALSE(Piece(0, 0)->owner().GetChild(1)->active());  // the placed piece's second child goes
  EXPECT_TRUE(Piece(0, 1)->owner().GetChild(1)->active());
  EXPECT_EQ(Piece::SpriteOf(Piece(0, 1)->owner())->color, Color::White());
}

TEST_F(PuzzleTest, BordersFadeFrom1sTo1_5sAfterTheFourthPieceAndTheCameraMovesAt2s) {
  const double done = Solve(0);
  w.Frames(1);
  EXPECT_TRUE(Section(0)->finish);
  w.Run(0.95);
  EXPECT_FLOAT_EQ(Border(Piece(0, 0))->color.a, 1);
  EXPECT_TRUE(SectionObject(0).GetChild(0)->active());
  w.Run(1.25 - (w.engine.time() - done));
  EXPECT_FALSE(SectionObject(0).GetChild(0)->active());  // the board
  // Halfway through the fade from 1 s to 1.5 s: (1.5 - 1.25) / 0.5 leaves an alpha of 0.5.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Border(Piece(0, k))->color.a, 0.5f, 0.05f) << k;
  w.Run(1.52 - (w.engine.time() - done));
  EXPECT_FLOAT_EQ(Border(Piece(0, 3))->color.a, 0);
  w.Run(1.97 - (w.engine.time() - done));
  EXPECT_TRUE(SectionObject(0).active());
  EXPECT_EQ(CameraX(), 0);
  w.Run(2.05 - (w.engine.time() - done));
  EXPECT_FALSE(SectionObject(0).active());
  EXPECT_GT(CameraX(), 0);
  // While the camera travels neither picture is active: the first has gone, and the second is on
  // by 2.52 s, when the camera has covered the full spacing.
  EXPECT_FALSE(SectionObject(1).active());
  w.Run(2.52 - (w.engine.time() - done));
  EXPECT_FLOAT_EQ(CameraX(), WinPuzzle::kPictureSpacing);
  EXPECT_TRUE(SectionObject(1).active());
  // The count is static and so shared by the sections; left at 4, it would spoil the count of the
  // next picture.
  EXPECT_EQ(PuzzleWinSection::BoardPoints, 0);
}

TEST_F(PuzzleTest, AfterPictureDThePraiseComesAt3sAndTheEggAt5sWithNoCameraMove) {
  for (int i = 0; i < 3; ++i) {
    Solve(i);
    // Long enough for the camera to arrive, about 2.5 s after the fourth piece, and for the next
    // section to become active.
    w.Run(2.6);
    ASSERT_TRUE(SectionObject(i + 1).active()) << i;
  }
  EXPECT_FLOAT_EQ(CameraX(), 3 * WinPuzzle::kPictureSpacing);
  const double done = Solve(3);
  SceneObject* egg = handler()->PecahTelur.Get();
  w.Run(2.9);
  EXPECT_FALSE(w.Logged("WIN"));
  // The Win object is already on before the WIN line is logged at 3 s.
  EXPECT_TRUE(handler()->Win->active());
  w.Run(0.2);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - done, 3.0, 0.03);
  // Stops 0.05 s short of the egg's time, and the next 0.1 s crosses it, which pins the egg to 5 s
  // after the last piece.
  w.Run(5 - (w.engine.time() - done) - 0.05);
  EXPECT_FALSE(egg->active());
  w.Run(0.1);
  EXPECT_TRUE(egg->active());
  EXPECT_FLOAT_EQ(CameraX(), 3 * WinPuzzle::kPictureSpacing);
  EXPECT_TRUE(SectionObject(3).active());
  for (const TraceEvent& e : w.Events("log")) EXPECT_NE(e.Text("level"), "error") << e.Text("text");
}

TEST_F(PuzzleTest, TheSkiesLeaveNoBareBandWhileTheCameraSlides) {
  // Every camera x on the way from the first picture to the last sees sky across a 16:9 view.
  const float halfView = 5.0f * 16 / 9;
  std::vector<std::pair<float, float>> skies;
  for (Sprite* s : SceneObject::FindAll<Sprite>())
    if (s->owner().name.rfind("Backdrop ", 0) == 0) {
      // A sky's position is its centre, so half its width on either side gives the stretch it
      // covers.
      const float x = s->owner().transform.position().x, half = s->size.x / 2;
      skies.emplace_back(x - half, x + half);
    }
  ASSERT_EQ(skies.size(), 4u);
  for (float cam = 0; cam <= 3 * WinPuzzle::kPictureSpacing; cam += 0.25f)
    for (float x = cam - halfView; x <= cam + halfView; x += 0.25f) {
      // The edges count as covered, so two skies that just meet leave no gap, and overlapping ones
      // do no harm.
      bool covered = false;
      for (auto [from, to] : skies) covered = covered || (x >= from && x <= to);
      ASSERT_TRUE(covered) << "camera at " << cam << ", x " << x;
    }
}

}  // namespace
