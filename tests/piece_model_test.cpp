// SPDX-License-Identifier: GPL-3.0-or-later
// The shared piece model: the inclusive drop test (every game that measures a drop on both axes), the wrong
// drop (shapes and drag-and-drop games),
// a correct drop that no handler counts (every game), and the short praise routines scenes may start.
#include <gtest/gtest.h>

#include <cmath>

#include "cardmatch/cards.h"
#include "cardmatch/win_card_match.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_handler.h"
#include "minigames/pieces/colored_toy_system.h"
#include "minigames/pieces/baby_system.h"
#include "minigames/pieces/boat_system.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/feeding_system.h"
#include "minigames/pieces/move_system.h"
#include "minigames/pieces/shape_system.h"
#include "minigames/pieces/fruit_system.h"
#include "minigames/pieces/jigsaw_system.h"
#include "minigames/pieces/number_system.h"
#include "minigames/pieces/pick_up_system.h"
#include "minigames/pieces/toy_system.h"
#include "minigames/pieces/tractor_system.h"
#include "puzzle/puzzle.h"
#include "scenes/builders.h"
#include "game_scene.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct PieceCase {
  const char* name;
  int scene;
  Template (*handlerTemplate)();
  double settle;      ///< seconds until the pieces may be played (the boat has arrived)
  int droppedOrder;   ///< sprite order right after a wrong drop
  bool ownColour;     ///< the return restores the scene's colour, not white
};
std::ostream& operator<<(std::ostream& out, const PieceCase& c) { return out << c.name; }

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

/// Scene `index` of the real catalogue with the run-long voices, its objects started.
void BootScene(World& w, int index) {
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(index);
  Testing::AddVoices();
}

const PieceCase kCases[] = {
    {"Shapes", 81, Scenes::WinShapeTemplate, 4.1, 8, true},
    {"DragAndDrop", 13, Scenes::WinScriptHandlerTemplate, 1.0, 4, false},
};

class PieceModelTest : public ::testing::TestWithParam<PieceCase> {
 protected:
  void SetUp() override {
    handler = StartGameScene(w, GetParam().scene, GetParam().handlerTemplate());
    w.Run(GetParam().settle);
    pieces = SceneObject::FindAll<DraggablePiece>();
    ASSERT_EQ(pieces.size(), 3u);
  }
  int points() const { return handler->Get<PersistentWinHandler>()->points(); }
  World w;
  SceneObject* handler = nullptr;
  std::vector<DraggablePiece*> pieces;
};

TEST_P(PieceModelTest, WrongDropShakesFlushesRedAndBouncesHomeToBeTriedAgain) {
  DraggablePiece* p = pieces[0];
  Sprite* sprite = Piece::SpriteOf(p->owner());
  const Color start = sprite->color;
  const Vec3 home = p->resetPosition;
  const Vec3 elsewhere = pieces[2]->correctForm->transform.position();  // another piece's place
  w.Drag(p->transform().position(), elsewhere);
  w.Drag(p->transform().position(), elsewhere);  // again, while still red
  EXPECT_FALSE(p->finish);
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  EXPECT_EQ(sprite->sortingOrder, GetParam().droppedOrder);
  EXPECT_EQ(w.Times("trigger", "trigger", "FalseShake").size(), 2u);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 2u);
  w.Run(1.2);
  EXPECT_EQ(sprite->color, GetParam().ownColour ? start : Color::White());
  EXPECT_NEAR(p->transform().localPosition.x, home.x, 1e-4);
  EXPECT_NEAR(p->transform().localPosition.y, home.y, 1e-4);
  EXPECT_TRUE(Piece::ColliderOf(p->owner())->enabled);
  EXPECT_EQ(points(), 0);

  w.DragOntoTarget(*p);
  EXPECT_TRUE(p->finish);
  EXPECT_EQ(points(), 1);
  w.Press(p->transform().position());  // a placed piece stays put
  w.Frames(2);
  EXPECT_FALSE(p->moving);
}

INSTANTIATE_TEST_SUITE_P(Games, PieceModelTest, ::testing::ValuesIn(kCases),
                         CaseName<PieceCase>);

// The drop test of every game that measures a drop on both axes: up to exactly the tolerance counts, a
// hundredth past it on either axis does not. Wrong drops first, each piece let go again once it is home.
struct ToleranceCase {
  const char* name;
  void (*start)(World&);             ///< the game's scene, played until a piece may be dropped
  DraggablePiece* (*ready)(World&);  ///< the piece to drop now
  float tolerance;
  const char* area = nullptr;  ///< the object the drop is measured from (none: the piece's own target)
  int (*points)() = nullptr;   ///< what the game counted (none: nothing to read)
};
std::ostream& operator<<(std::ostream& out, const ToleranceCase& c) { return out << c.name; }

/// Scene `index` with its own handler, run `settleTenths` tenths of a second.
template <int index, int settleTenths>
void StartAt(World& w) {
  BootScene(w, index);
  w.Frames(1);
  w.Run(settleTenths / 10.0);
}
/// Scene `index` with the game's handler kept across scenes, made from `handler` as the menu makes it.
template <int index, Template (*handler)(), int settleTenths>
void StartKept(World& w) {
  Testing::StartGameScene(w, index, handler());
  w.Run(settleTenths / 10.0);
}
template <class Piece>
DraggablePiece* FirstUnplaced(World&) {
  for (Piece* p : SceneObject::FindAll<Piece>())
    if (p->correctForm && !p->finish) return p;
  return nullptr;
}
/// The card lying face up (the game turns up one at a time), waited for.
DraggablePiece* FaceUpCard(World& w) {
  for (double end = w.engine.time() + 3; w.engine.time() < end; w.Frames(1))
    for (CardMatchSystem* c : SceneObject::FindAll<CardMatchSystem>())
      if (auto* flip = c->owner().Get<FlippingCard>(); flip && flip->turn() >= 180 && !c->finish) return c;
  return nullptr;
}
int KeptHandlerPoints() { return SceneObject::FindFirst<PersistentWinHandler>()->points(); }
int CardMatchPoints() { return SceneObject::FindFirst<WinCardMatch>()->currentPoints; }
int StagedPoints() { return SceneObject::FindFirst<StagedHandler>()->points(); }
void StartPuzzle(World& w) {
  Scenes::RegisterAll(w.engine);
  w.engine.BootNamed("Puzzle");
  Testing::AddVoices();
  w.Frames(1);
  w.Run(3.3);  // the pieces have scattered
}

const ToleranceCase kTolerances[] = {
    {"Shapes", StartKept<81, Scenes::WinShapeTemplate, 41>, FirstUnplaced<ShapeSystem>, 1.2f, nullptr,
     KeptHandlerPoints},
    {"DragAndDrop", StartKept<13, Scenes::WinScriptHandlerTemplate, 10>, FirstUnplaced<MoveSystem>, 1.2f, nullptr,
     KeptHandlerPoints},
    {"DuckBoat", StartKept<3, Scenes::WinBoatHandlerTemplate, 45>, FirstUnplaced<BoatSystem>, 1.5f, nullptr,
     KeptHandlerPoints},
    {"FeedingThought", StartKept<63, Scenes::WinFeedingTemplate, 0>, FirstUnplaced<FeedingSystem>, 1.2f, "sBanana",
     KeptHandlerPoints},
    {"FeedingPlate", StartKept<63, Scenes::WinFeedingTemplate, 0>, FirstUnplaced<FeedingSystem>, 1.2f, "Plate",
     KeptHandlerPoints},
    {"CardMatch", StartAt<115, 0>, FaceUpCard, 1.2f, nullptr, CardMatchPoints},
    {"Puzzle", StartPuzzle, FirstUnplaced<PuzzleSystem>, 2.0f},
    {"ColoredToys", StartAt<111, 40>, FirstUnplaced<ColoredToySystem>, 2.0f, nullptr, StagedPoints},
    {"Jigsaw", StartKept<39, Scenes::WinJigsawHandlerTemplate, 10>, FirstUnplaced<JigsawSystem>, 1.2f, nullptr,
     KeptHandlerPoints},
    {"MomAndBaby", StartAt<78, 50>, FirstUnplaced<BabySystem>, 2.0f, nullptr, StagedPoints},
    {"Tractor", StartAt<94, 50>, FirstUnplaced<TractorSystem>, 1.2f, nullptr, StagedPoints},
    {"Fruit", StartAt<98, 50>, FirstUnplaced<FruitSystem>, 3.0f, nullptr, StagedPoints},
    {"ToysPick", StartAt<102, 50>, FirstUnplaced<ToySystem>, 4.0f, nullptr, StagedPoints},
    {"Numbers", StartAt<107, 60>, FirstUnplaced<NumberSystem>, 3.0f, nullptr, StagedPoints},
    {"PickUp", StartAt<127, 50>, FirstUnplaced<PickUpSystem>, 2.0f, nullptr, StagedPoints},
};

class DropToleranceTest : public ::testing::TestWithParam<ToleranceCase> {};

/// `from` moved by `d`, or the nearest float short of that: a sum can round a hair past the edge.
float Toward(float from, float d) {
  float to = from + d;
  while (std::fabs(to - from) > std::fabs(d)) to = std::nextafter(to, from);
  return to;
}

TEST_P(DropToleranceTest, UpToExactlyTheToleranceOnBothAxesCounts) {
  const ToleranceCase& c = GetParam();
  World w;
  c.start(w);
  const float t = c.tolerance;
  struct Offset {
    float dx, dy;
    bool correct;
  };
  for (Offset o : {Offset{t + 0.01f, 0, false}, Offset{0, -(t + 0.01f), false}, Offset{t, -t, true}}) {
    DraggablePiece* p = c.ready(w);
    ASSERT_NE(p, nullptr) << "no piece to drop";
    const Vec3 at = c.area ? SceneObject::FindByName(c.area)->transform.localPosition
                           : p->correctForm->transform.localPosition;
    p->transform().localPosition = {Toward(at.x, o.dx), Toward(at.y, o.dy), 0};
    p->OnRelease();
    w.Frames(1);  // some snap a frame later
    EXPECT_EQ(p->finish, o.correct) << o.dx << ", " << o.dy;
    if (!o.correct) w.Run(1.5);  // home again, ready to be tried once more
  }
  if (c.points) {
    EXPECT_EQ(c.points(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, DropToleranceTest, ::testing::ValuesIn(kTolerances), CaseName<ToleranceCase>);

// A correct drop that no handler counts: every game's piece says so in the same one warning line.
struct UncountedCase {
  const char* name;
  int scene;
  const char* handlerObject;  ///< the scene's own handler, taken away first (none: a persistent game)
  const char* line;
};
std::ostream& operator<<(std::ostream& out, const UncountedCase& c) { return out << c.name; }

const UncountedCase kUncounted[] = {
    {"DuckBoat", 3, nullptr, "BoatSystem: the handler 'WinBoat' is missing; this animal is not counted."},
    {"Shapes", 81, nullptr, "ShapeSystem: the handler 'WinBoatShape' is missing; this shape is not counted."},
    {"DragAndDrop", 13, nullptr, "MoveSystem: the handler 'WinScript' is missing; this animal is not counted."},
    {"Feeding", 70, nullptr, "FeedingSystem: the handler 'WinFeeding' is missing; this food is not counted."},
    {"Jigsaw", 39, nullptr, "JigsawSystem: the handler 'WinJigsaw' is missing; this piece is not counted."},
    {"MomAndBaby", 78, "WinBaby", "BabySystem: the handler 'WinBaby' is missing; this match is not counted."},
    {"Tractor", 94, "WinTractor", "TractorSystem: the handler 'WinTractor' is missing; this vegetable is not counted."},
    {"Fruit", 98, "WinFruit", "FruitSystem: the handler 'WinFruit' is missing; this fruit is not counted."},
    {"ToysPick", 106, "WinToy", "ToySystem: the handler 'WinToy' is missing; this toy is not counted."},
    {"Number", 107, "WinNumber", "NumberSystem: the handler 'WinNumber' is missing; this number is not counted."},
    {"ColoredToys", 111, "WinColoredToys",
     "ColoredToySystem: the handler 'WinColoredToys' is missing; this toy is not counted."},
    {"Cooking", 124, "WinCooking", "CookingSystem: the handler 'WinCooking' is missing; this vegetable is not counted."},
    {"PickUp", 127, "WinPickUp", "PickUpSystem: the handler 'WinPickUp' is missing; this parcel is not counted."},
};

class UncountedDropTest : public ::testing::TestWithParam<UncountedCase> {};

TEST_P(UncountedDropTest, ACorrectDropWithoutItsHandlerIsOneWarning) {
  World w;
  BootScene(w, GetParam().scene);
  if (GetParam().handlerObject) {
    SceneObject* handler = SceneObject::FindByName(GetParam().handlerObject);
    ASSERT_NE(handler, nullptr);
    handler->name = "gone";  // the pieces look their handler up by name, some at scene start
    Destroy(handler);
  }
  w.Frames(2);
  DraggablePiece* piece = nullptr;  // the first with a target, shown or still waiting to come in
  w.engine.Visit(
      [&](SceneObject& o) {
        if (auto* p = o.Get<DraggablePiece>(); p && p->correctForm && !piece) piece = p;
      },
      true);
  ASSERT_NE(piece, nullptr);
  piece->transform().localPosition = piece->correctForm->transform.localPosition;
  piece->OnRelease();
  w.Frames(1);  // some snap a frame later
  EXPECT_TRUE(piece->finish);
  int warnings = 0, errors = 0;
  for (auto& e : Trace::Events()) {
    if (e.kind != "log") continue;
    warnings += e.Text("text").ends_with("is not counted.") && e.Text("level") == "warning";
    errors += e.Text("level") == "error";
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(w.Logged(GetParam().line, "warning"));
}

INSTANTIATE_TEST_SUITE_P(Games, UncountedDropTest, ::testing::ValuesIn(kUncounted),
                         CaseName<UncountedCase>);

// The short praise routines a scene may start: "Great(Clone)" says a praise clip at once, and the routine
// then waits its own pause.
struct PraiseCase {
  const char* name;
  int scene;
  double pause;
  Routine (*start)(SceneObject& piece);  ///< null when `piece` is not this game's
};
std::ostream& operator<<(std::ostream& out, const PraiseCase& c) { return out << c.name; }

template <class Piece, Routine (Piece::*Praise)()>
Routine StartOn(SceneObject& o) {
  Piece* p = o.Get<Piece>();
  return p ? (p->*Praise)() : Routine();
}

const PraiseCase kPraise[] = {
    {"Tractor", 94, 0.5, StartOn<TractorSystem, &TractorSystem::PlayGreat>},
    {"Fruit", 98, 0.5, StartOn<FruitSystem, &FruitSystem::PlayGreat>},
    {"ToysPick", 106, 0.5, StartOn<ToySystem, &ToySystem::PlayGreat>},
    {"ColoredToys", 111, 0.5, StartOn<ColoredToySystem, &ColoredToySystem::PlayGreat>},
    {"Number", 107, 0.3, StartOn<NumberSystem, &NumberSystem::PlayGreat>},
    {"PickUp", 127, 1.0, StartOn<PickUpSystem, &PickUpSystem::LocalGreat>},
};

class PraiseRoutineTest : public ::testing::TestWithParam<PraiseCase> {};

TEST_P(PraiseRoutineTest, SaysAPraiseClipThenWaitsItsPause) {
  World w;
  BootScene(w, GetParam().scene);
  w.Frames(1);
  Routine::Handle h;  // the routine of the first piece of this game, shown or waiting to come in
  w.engine.Visit(
      [&](SceneObject& o) {
        if (!h) h = GetParam().start(o).Release();
      },
      true);
  ASSERT_TRUE(h) << "no piece of this game in the scene";
  const size_t before = w.Times("sound", "object", "Great(Clone)").size();
  h.resume();  // up to its wait, as StartRoutine runs it
  EXPECT_EQ(w.Times("sound", "object", "Great(Clone)").size(), before + 1);
  EXPECT_FALSE(h.done());
  EXPECT_EQ(h.promise().wait.kind, WaitCondition::Kind::GameTime);
  EXPECT_NEAR(h.promise().wait.until - w.engine.time(), GetParam().pause, 1e-9);
  h.destroy();
}

INSTANTIATE_TEST_SUITE_P(Games, PraiseRoutineTest, ::testing::ValuesIn(kPraise),
                         CaseName<PraiseCase>);

}  // namespace
