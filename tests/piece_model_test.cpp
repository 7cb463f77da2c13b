// The shared piece model in the shapes and drag-and-drop games: the inclusive drop test, and the wrong
// drop that shakes, flushes red, says "Oo" and bounces home to be tried again.
#include <gtest/gtest.h>

#include "minigames/handlers/handler_core.h"
#include "minigames/pieces/draggable.h"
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
  float tolerance;
  int droppedOrder;   ///< sprite order right after a wrong drop
  bool ownColour;     ///< the return restores the scene's colour, not white
};
std::ostream& operator<<(std::ostream& out, const PieceCase& c) { return out << c.name; }

const PieceCase kCases[] = {
    {"Shapes", 81, Scenes::WinShapeTemplate, 4.1, 1.2f, 8, true},
    {"DragAndDrop", 13, Scenes::WinScriptHandlerTemplate, 1.0, 1.2f, 4, false},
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

TEST_P(PieceModelTest, ToleranceIsInclusiveOnBothAxes) {
  const float t = GetParam().tolerance;
  struct Offset {
    float dx, dy;
    bool correct;
  };
  const Offset offsets[] = {{t, -t, true}, {t + 0.01f, 0, false}, {0, -(t + 0.01f), false}};
  for (size_t i = 0; i < 3; ++i) {
    DraggablePiece* p = pieces[i];
    Vec3 at = p->correctForm->transform.localPosition;
    p->transform().localPosition = {at.x + offsets[i].dx, at.y + offsets[i].dy, 0};
    p->OnRelease();
    EXPECT_EQ(p->finish, offsets[i].correct) << offsets[i].dx << ", " << offsets[i].dy;
  }
  EXPECT_EQ(points(), 1);
}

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

  w.Drag(p->transform().position(), p->correctForm->transform.position());
  EXPECT_TRUE(p->finish);
  EXPECT_EQ(points(), 1);
  w.Press(p->transform().position());  // a placed piece stays put
  w.Frames(2);
  EXPECT_FALSE(p->moving);
}

INSTANTIATE_TEST_SUITE_P(Games, PieceModelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PieceCase>& param) { return std::string(param.param.name); });

}  // namespace
