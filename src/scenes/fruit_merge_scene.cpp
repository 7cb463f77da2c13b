// SPDX-License-Identifier: GPL-3.0-or-later
// "WatermelonGame": a glass bowl in a portrait column at the centre, scores and the queue on the left, the
// aids and sound switches on the right. Fruits are colour emoji, from a cherry up to a watermelon.
#include <algorithm>
#include <memory>

#include "app/camera_fitters.h"
#include "fruitmerge/aids.h"
#include "fruitmerge/fruit.h"
#include "fruitmerge/fruit_dropper.h"
#include "fruitmerge/game_controller.h"
#include "fruitmerge/score_manager.h"
#include "fruitmerge/sound_manager.h"
#include "fruitmerge/ui/buttons.h"
#include "fruitmerge/ui/game_over_ui.h"
#include "fruitmerge/ui/next_fruit.h"
#include "fruitmerge/ui/score_text.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/physics.h"
#include "platform/services/locale.h"
#include "scenes/builders.h"
#include "scenes/fruit_merge_scene_words.h"

namespace Kinnoli::Scenes {
namespace {

// The designers' table: one row per size, smallest first. Radii in world units; the bowl is 5 wide.
struct FruitRow {
  const char* emoji;
  float radius;
  int score;
  Color sparkle;  ///< colour of the merge burst
};
constexpr FruitRow kFruits[] = {
    {"🍒", 0.26f, 1, {0.9f, 0.1f, 0.2f, 1}},  {"🍓", 0.34f, 3, {1, 0.25f, 0.3f, 1}},
    {"🍇", 0.43f, 6, {0.6f, 0.3f, 0.8f, 1}},  {"🍊", 0.52f, 10, {1, 0.6f, 0.1f, 1}},
    {"🍋", 0.61f, 15, {1, 0.9f, 0.2f, 1}},    {"🍎", 0.71f, 21, {0.95f, 0.2f, 0.15f, 1}},
    {"🍐", 0.81f, 28, {0.7f, 0.85f, 0.2f, 1}}, {"🍑", 0.91f, 36, {1, 0.65f, 0.5f, 1}},
    {"🍍", 1.01f, 45, {1, 0.8f, 0.2f, 1}},    {"🍈", 1.11f, 55, {0.6f, 0.9f, 0.4f, 1}},
    {"🍉", 1.23f, 66, {0.3f, 0.8f, 0.3f, 1}},
};

// Layout, world units. The bowl's inner floor is at kFloorY, its rim at kRimY, inner walls at +-kHalfWidth.
constexpr float kHalfWidth = 2.5f;
constexpr float kFloorY = -4.25f;
constexpr float kRimY = 1.95f;
// The glass goes on above the rim line, so a shake or a late bounce does not throw fruits out of it.
constexpr float kGlassTopY = 2.85f;
// Above the glass the walls go on unseen past the top of the view: a shake swings the bowl fast enough to
// throw small fruits over any glass a child could still see over, and an aid must never spill the bowl.
constexpr float kWallColliderTopY = 7;
constexpr float kWall = 0.3f;
constexpr float kDropY = 3.7f;
// Orthographic half height of both cameras: the close button sets the active one to 5 in any case.
constexpr float kViewSize = 5;
// The farthest a merge shakes the camera (strength 0.1 per size, the largest fruit's size being 10).
constexpr float kShakeRoom = 1.2f;
// The panels stay within a 4:3 view (half width 6.67) as well as a 16:9 one.
constexpr float kLeftX = -5.05f, kRightX = 5.05f;
constexpr float kPanelY = -0.4f, kPanelH = 8.6f, kPanelW = 3.1f;
constexpr float kEmojiFill = 1.05f;  // an emoji's fruit is a little smaller than its square

namespace Order {
constexpr int Sky = -300;  // below the vanishing fruits' -100
constexpr int BowlBack = -200;
constexpr int Fruit = 5;
constexpr int Bowl = 20;
constexpr int Line = 4;
constexpr int Widget = 30;
constexpr int Warning = 150;
constexpr int Panel = 300;
}  // namespace Order

constexpr Color kInk{0.3f, 0.22f, 0.4f, 1};
constexpr Color kWarn{0.95f, 0.15f, 0.2f, 1};

ClipRef ClipAs(const std::string& name, const std::string& source, float fallbackSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = fallbackSeconds;
  if (AudioClips::Has(source))
    if (ClipRef src = AudioClips::Get(source)) {
      clip->length = src->length;
      clip->path = src->path;
    }
  return clip;
}

Template MergeBurst(Color color) {
  return {"CombineEffect", [color](SceneObject& o) {
            auto* fx = o.Add<ParticleEffect>();
            fx->style = ParticleEffect::Style::Sparkle;
            fx->color = color;
            fx->duration = 0.8f;
            fx->count = 18;
            fx->sortingOrder = Order::Bowl + 1;
            Destroy(&o, 1.0f);  // the burst clears itself away
          }};
}

/// Template k of the table: the fruit and the two values the widgets read without making one.
FruitTemplate FruitPrefab(int size) {
  const FruitRow row = kFruits[size];
  // The widgets' picture is measured like a texture: bigger fruits have bigger pictures.
  SpriteRef ui = MakeSprite(row.emoji, {2 * row.radius, 2 * row.radius});
  Template prefab{"Fruit" + std::to_string(size), [row, ui](SceneObject& o) {
                    o.transform.localPosition = {0, kDropY, 0};
                    o.Add<RigidBody>()->angularDamping = 0.3f;
                    auto* circle = o.Add<CircleCollider>();
                    circle->radius = row.radius;
                    circle->friction = 0.35f;
                    circle->bounce = 0.08f;
                    const float side = 2 * row.radius * kEmojiFill;
                    AddSprite(o, row.emoji, {side, side}, Order::Fruit);
                    auto* fruit = o.Add<Fruit>();
                    fruit->_score = row.score;
                    fruit->_uiSprite = ui;
                    fruit->_combineParticleTemplate = MergeBurst(row.sparkle);
                  }};
  return {prefab, ui, row.score};
}

std::shared_ptr<GameData> MakeGameData() {
  auto data = std::make_shared<GameData>();
  for (int i = 0; i < static_cast<int>(std::size(kFruits)); ++i) data->_fruitTemplates.push_back(FruitPrefab(i));
  return data;
}

SceneObject& AddCamera(const std::string& name, float size) {
  SceneObject& o = MakeRoot(name, {0, 0, -10});
  o.tag = "MainCamera";
  auto* cam = o.Add<Camera>();
  cam->orthographicSize = size;
  cam->backgroundColor = {0.98f, 0.9f, 0.78f, 1};
  o.Add<CameraShaker>();
  return o;
}

SceneObject& AddBowl() {
  SceneObject& bowl = MakeRoot("Bowl");
  bowl.Add<RigidBody>()->type = BodyType::Kinematic;
  bowl.Add<BowlShaker>();
  // The glass is drawn thin; its colliders reach a unit further out and down, so no squeezed fruit is
  // ever pushed through to the other side.
  constexpr float kSolid = 1.0f;
  const float wallH = kGlassTopY - kFloorY + kWall;
  const float wallY = (kGlassTopY + kFloorY - kWall) / 2;
  const float solidBottom = kFloorY - kWall - kSolid;
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    SceneObject& wall = MakeChild(bowl, side < 0 ? "WallLeft" : "WallRight", {s * (kHalfWidth + kWall / 2), wallY, 0});
    auto* box = wall.Add<BoxCollider>();
    box->size = {kSolid, kWallColliderTopY - solidBottom};
    box->offset = {s * (kSolid - kWall) / 2, (kWallColliderTopY + solidBottom) / 2 - wallY};
    box->friction = 0.2f;
    AddSprite(wall, "shape:rounded_rect", {kWall, wallH}, Order::Bowl, {0.55f, 0.8f, 0.95f, 0.9f});
  }
  SceneObject& floor = MakeChild(bowl, "Floor", {0, kFloorY - kWall / 2, 0});
  auto* box = floor.Add<BoxCollider>();
  box->size = {2 * kHalfWidth + 2 * kWall, kSolid};
  box->offset = {0, -(kSolid - kWall) / 2};
  box->friction = 0.5f;
  AddSprite(floor, "shape:rounded_rect", {2 * kHalfWidth + 2 * kWall, kWall}, Order::Bowl, {0.55f, 0.8f, 0.95f, 0.9f});
  return bowl;
}

/// A label of at most `room` world units across: longer words (some languages') get a smaller font.
Text* Label(SceneObject& parent, const std::string& name, const std::string& text, Vec3 at, float size, int order,
            Color color = kInk, float room = kPanelW - 0.3f) {
  Text* label = AddText(MakeChild(parent, name, at), text, size, order, color);
  label->maxWidth = room;
  return label;
}

const FruitWords& Words() { return FruitWordsFor(Localization::Selected().code); }

/// A round picture button; its count badge is a child "Balon" with a label "Count", its refill badge "Infinity".
SceneObject& AidButton(const std::string& name, Vec3 at, const std::string& emoji, const std::string& caption,
                       Color face) {
  SceneObject& o = MakeRoot(name, at);
  o.Add<Button>()->size = {1.4f, 1.4f};
  AddImage(o, "shape:circle", {1.4f, 1.4f}, Order::Widget, face);
  AddImage(MakeChild(o, "Icon"), emoji, {0.85f, 0.85f}, Order::Widget + 1);
  if (!caption.empty()) Label(o, "Caption", caption, {0, -0.95f, 0}, 0.34f, Order::Widget + 1);
  return o;
}

void AddBadges(SceneObject& button, Ref<SceneObject>& balon, Ref<SceneObject>& infinity) {
  SceneObject& b = MakeChild(button, "Balon", {0.55f, 0.55f, 0});
  AddImage(b, "shape:circle", {0.6f, 0.6f}, Order::Widget + 2, {0.95f, 0.25f, 0.3f, 1});
  Label(b, "Count", "1", {0, 0, 0}, 0.36f, Order::Widget + 3, Color::White());
  SceneObject& inf = MakeChild(button, "Infinity", {0.55f, 0.55f, 0});
  AddImage(inf, "shape:circle", {0.6f, 0.6f}, Order::Widget + 2, {0.3f, 0.75f, 0.35f, 1});
  AddImage(MakeChild(inf, "Plus"), "➕", {0.34f, 0.34f}, Order::Widget + 3);
  inf.SetActive(false);
  balon = &b;
  infinity = &inf;
}

/// A tap hint for an aid: once a game, and only when the bowl has something to help with.
void AidHint(SceneObject& o, Button& button, int minFruits) {
  HintUntilTapped(o, button);
  o.Get<PlayHint>()->ready = [minFruits] {
    int n = 0;
    for (Fruit* f : SceneObject::FindAll<Fruit>()) n += f->isDropped ? 1 : 0;
    return n >= minFruits;
  };
}

Template RankingItemTemplate() {
  return {"MyRankingItem", [](SceneObject& o) {
            auto* item = o.Add<UI::MyRankingItem>();
            for (const char* rank : Words().ranks) item->rankLabels.emplace_back(rank);
            // The place comes first in reading order: on the right in a right-to-left language.
            const float first = Localization::SelectedIsRightToLeft() ? 1.0f : -1.0f;
            item->_rankText = Label(o, "Rank", "", {1.3f * first, 0, 0}, 0.5f, Order::Panel + 2);
            SceneObject& score = MakeChild(o, "Score", {-1.2f * first, 0, 0});
            AddText(score, "-", 0.55f, Order::Panel + 2, kInk);
            item->_scoreText = score.Add<UI::ScoreText>();
          }};
}

Template GameOverScreenTemplate() {
  return {"GameOverScreen", [](SceneObject& o) {
            Ref<GroupAlpha> fade = o.Add<GroupAlpha>();
            fade->alpha = 0;  // faded in from its first frame
            // The game ends when this screen has faded in: a child looks at the score before anything else.
            auto* end = o.Add<PlayHint>();
            end->kind = PlayHint::Kind::Watch;
            end->finale = true;
            end->done = [fade] { return !fade || fade->alpha >= 1; };
            auto* screen = o.Add<UI::GameOverScreen>();
            AddImage(MakeChild(o, "Dim"), "", {40, 30}, Order::Panel, {0.1f, 0.05f, 0.15f, 0.55f});
            AddImage(MakeChild(o, "Card", {0, 0, 0}), "shape:rounded_rect", {6, 9.2f}, Order::Panel + 1,
                     {1, 0.97f, 0.9f, 1});
            Label(o, "Title", Words().gameOver, {0, 3.75f, 0}, 0.8f, Order::Panel + 2, kWarn, 5.4f);
            Label(o, "ScoreCaption", Words().score, {0, 2.9f, 0}, 0.4f, Order::Panel + 2);
            SceneObject& score = MakeChild(o, "Score", {0, 2.2f, 0});
            AddText(score, "-", 0.95f, Order::Panel + 2, kInk);
            screen->_scoreText = score.Add<UI::ScoreText>();
            SceneObject& ranking = MakeChild(o, "MyRanking", {0, 1.15f, 0});
            auto* list = ranking.Add<UI::MyRanking>();
            list->_itemTemplate = RankingItemTemplate();
            list->itemSpacing = 0.68f;
            SceneObject& retry = MakeChild(o, "RetryButton", {0, -3.25f, 0});
            auto* button = retry.Add<Button>();
            button->size = {3.4f, 1.3f};
            AddImage(retry, "shape:button", {3.4f, 1.3f}, Order::Panel + 2, {0.4f, 0.8f, 0.4f, 1});
            AddImage(MakeChild(retry, "Icon", {-1.0f, 0, 0}), "🔁", {0.8f, 0.8f}, Order::Panel + 3);
            // Between the icon's right edge and the button's: longer words shrink instead of covering the icon.
            Label(retry, "Caption", Words().retry, {0.55f, 0, 0}, 0.6f, Order::Panel + 3, Color::White(), 2.1f);
            retry.Add<UI::RetryButton>();
            HintUntilTapped(retry, *button);
          }};
}

}  // namespace

void BuildWatermelonGame() {
  std::shared_ptr<GameData> data = MakeGameData();

  // Single instances that outlive a retry; the copies in a reloaded scene remove themselves.
  SceneObject& soundObject = MakeRoot("SoundManager");
  auto* sound = soundObject.Add<SoundManager>();
  sound->_nameAudioClipPairs = {{"CombineFruits", ClipAs("CombineFruits", "sfx/merge", 0.4f)},
                                {"DropFruit", ClipAs("DropFruit", "sfx/drop", 0.3f)},
                                {"ClickButton", ClipAs("ClickButton", "sfx/click", 0.15f)},
                                {"BGM", ClipAs("BGM", "music/track_2", 30)}};
  MakeRoot("SceneChanger").Add<SceneChanger>();

  // Cameras: the wide one frames the bowl column with the panels beside it; the fitter picks one.
  SceneObject& wide = AddCamera("Main Camera", kViewSize);
  SceneObject& narrow = AddCamera("Second Camera", kViewSize);
  SceneObject& back = MakeRoot("BowlBack", {0, (kGlassTopY + kFloorY) / 2, 0});
  AddSprite(back, "shape:panel", {2 * kHalfWidth, kGlassTopY - kFloorY}, Order::BowlBack, {1, 1, 1, 0.45f});
  // The rim line: fruits resting wholly above it for too long end the game.
  auto* rim = MakeRoot("RimLine", {0, kRimY, 0}).Add<LineDrawing>();
  rim->points = {{-kHalfWidth, 0, 0}, {kHalfWidth, 0, 0}};
  rim->color = {0.95f, 0.45f, 0.45f, 0.45f};
  rim->width = 0.05f;
  rim->sortingOrder = Order::Line;
  auto* fitter = MakeRoot("CameraFitter").Add<CameraFitter>();
  fitter->mainCamera = wide.Get<Camera>();
  fitter->secondCamera = narrow.Get<Camera>();
  fitter->targetBox = &back;
  // The backdrop covers the view and the camera's widest merge shake, no more: drawn at the size it shows,
  // it is copied pixel for pixel instead of stretched from a capped picture far bigger than the screen.
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  const Vec2 backdrop{2 * (kViewSize * aspect + kShakeRoom), 2 * (kViewSize + kShakeRoom)};
  AddBackdrop("Background", "shape:sky", {1, 0.88f, 0.75f, 1}, {0, 0, 0}, backdrop, Order::Sky);

  SceneObject& bowl = AddBowl();
  auto* shaker = bowl.Get<BowlShaker>();

  SceneObject& game = MakeRoot("Game");
  auto* generator = game.Add<FruitGenerator>();
  generator->_gameData = data;
  auto* queue = game.Add<NextFruitManager>();
  queue->_gameData = data;

  SceneObject& lineObject = MakeRoot("TrajectoryLine", {0, -0.8f, 0});
  auto* line = lineObject.Add<LineDrawing>();
  line->points = {{0, kDropY - 0.2f + 0.8f, 0}, {0, kFloorY + 0.8f, 0}};
  line->color = {1, 1, 1, 0.7f};
  line->width = 0.07f;
  line->sortingOrder = Order::Line;

  auto* dropper = game.Add<FruitDropper>();
  dropper->_nextFruitManager = queue;
  dropper->_fruitGenerator = generator;
  dropper->_trajectoryLine = line;
  dropper->_dropY = kDropY;
  dropper->_moveRange = 2 * kHalfWidth;
  auto* slide = game.Add<PlayHint>();
  slide->kind = PlayHint::Kind::Slide;
  slide->slideFrom = {-kHalfWidth - 0.5f, 0};
  slide->slideTo = {kHalfWidth + 0.5f, 0};
  Ref<FruitDropper> dropperRef(dropper);
  slide->done = [dropperRef] { return !dropperRef || !dropperRef->enabledInTree() || !dropperRef->fruit(); };

  // The zones: the top one from the rim up, the bottom one well below the bowl.
  SceneObject& top = MakeRoot("GameOverColliderTop", {0, kRimY + 2.5f, 0});
  top.transform.localScale = {2 * kHalfWidth, 5, 1};
  auto* topZone = top.Add<GameOverColliderTop>();
  topZone->_gameData = data;
  topZone->_bowlShaker = shaker;
  SceneObject& bottom = MakeRoot("GameOverColliderBottom", {0, kFloorY - 4, 0});
  bottom.transform.localScale = {40, 2, 1};
  auto* bottomZone = bottom.Add<GameOverColliderBottom>();

  // The warning: a red line at the lowest offending fruit, the seconds left beside it, a red blink.
  SceneObject& warning = MakeRoot("GameOverGraceTimeEffect");
  auto* effect = warning.Add<UI::GameOverGraceTimeEffect>();
  effect->_gameOverColliderTop = topZone;
  effect->_bowlWidth = 2 * kHalfWidth;
  effect->labelOffset = {0.75f, 0.05f};  // just right of the line's end
  auto* warnLine = MakeChild(warning, "GameOverLine").Add<LineDrawing>();
  warnLine->color = kWarn;
  warnLine->width = 0.08f;
  warnLine->sortingOrder = Order::Warning;
  effect->_gameOverLineRenderer = warnLine;
  effect->_timeText = AddText(MakeChild(warning, "TimeText"), "1.00", 0.6f, Order::Warning, kWarn);
  effect->_blinkImage = AddImage(MakeChild(warning, "Blink"), "", {40, 30}, Order::Warning - 1, {1, 0.2f, 0.2f, 0});

  // Left: score, best, the queue and the ring of all sizes.
  SceneObject& left = MakeRoot("LeftPanel", {kLeftX, 0, 0});
  AddImage(MakeChild(left, "Back", {0, kPanelY, 0}), "shape:rounded_rect", {kPanelW, kPanelH}, Order::Widget - 2,
           {1, 1, 1, 0.55f});
  const FruitWords& words = Words();
  Label(left, "ScoreCaption", words.score, {0, 3.35f, 0}, 0.38f, Order::Widget);
  SceneObject& scoreObject = MakeChild(left, "Score", {0, 2.7f, 0});
  AddText(scoreObject, "-", 0.75f, Order::Widget, kInk);
  auto* scoreText = scoreObject.Add<UI::ScoreText>();
  Label(left, "BestCaption", words.best, {0, 1.95f, 0}, 0.34f, Order::Widget);
  SceneObject& bestObject = MakeChild(left, "BestScore", {0, 1.45f, 0});
  AddText(bestObject, "-", 0.55f, Order::Widget, {0.85f, 0.55f, 0.1f, 1});
  auto* bestText = bestObject.Add<UI::ScoreText>();
  Label(left, "NextCaption", words.next, {0, 0.75f, 0}, 0.34f, Order::Widget);
  SceneObject& next = MakeChild(left, "NextFruit", {0, 0.1f, 0});
  auto* row = next.Add<UI::NextFruit>();
  row->_gameData = data;
  row->_nextFruitManager = queue;
  row->_imageTemplate = UI::FruitImageTemplate(Order::Widget + 1);
  row->_minImageSize = 0.42f;
  row->_maxImageSize = 0.8f;
  row->_spacing = 0.2f;
  row->_width = 2.7f;
  SceneObject& circle = MakeChild(left, "EvolutionCircle", {0, -2.85f, 0});
  auto* ring = circle.Add<UI::EvolutionCircle>();
  ring->_gameData = data;
  ring->_imageTemplate = UI::FruitImageTemplate(Order::Widget + 1);
  ring->_radius = 1.15f;
  ring->_imageSize = 0.46f;
  AddImage(MakeChild(circle, "Arrow"), "🔄", {0.55f, 0.55f}, Order::Widget);

  // Right: the three aids and the two sound switches.
  SceneObject& right = MakeRoot("RightPanel", {kRightX, 0, 0});
  AddImage(MakeChild(right, "Back", {0, kPanelY, 0}), "shape:rounded_rect", {kPanelW, kPanelH}, Order::Widget - 2,
           {1, 1, 1, 0.55f});
  SceneObject& shakeButton = AidButton("ShakeBowlButton", {kRightX, 2.9f, 0}, "🥣", words.shake, {0.55f, 0.75f, 1, 1});
  auto* shakeWidget = shakeButton.Add<UI::ShakeBowlButton>();
  shakeWidget->_bowlShaker = shaker;
  AddBadges(shakeButton, shakeWidget->_balon, shakeWidget->_infinity);
  Ref<BowlShaker> shakerRef(shaker);
  shakeButton.Get<Button>()->AddListener([shakerRef] {
    if (shakerRef) shakerRef->Shake();
  });
  AidHint(shakeButton, *shakeButton.Get<Button>(), 14);

  auto* changer = game.Add<FruitChanger>();
  changer->_gameData = data;
  changer->_fruitDropper = dropper;
  SceneObject& changeButton = AidButton("ChangeFruitButton", {kRightX, 0.7f, 0}, "🎲", "", {1, 0.75f, 0.4f, 1});
  auto* changeWidget = changeButton.Add<UI::ChangeFruitButton>();
  changeWidget->_fruitChanger = changer;
  changeWidget->_format = words.change;
  Label(changeButton, "Label", Common::FormatCounts(words.change, data->NumChanges(), data->NumChanges()),
        {0, -0.95f, 0}, 0.34f, Order::Widget + 1);
  Ref<FruitChanger> changerRef(changer);
  changeButton.Get<Button>()->AddListener([changerRef] {
    if (changerRef) changerRef->ChangeFruits();
  });
  AidHint(changeButton, *changeButton.Get<Button>(), 6);

  SceneObject& clearButton = AidButton("FruitDestroyer", {kRightX, -1.5f, 0}, "🧹", words.clear, {0.75f, 0.6f, 0.95f, 1});
  clearButton.Add<UI::ButtonBase>();
  auto* destroyer = clearButton.Add<UI::FruitDestroyer>();
  AddBadges(clearButton, destroyer->_balon, destroyer->_infinity);
  Ref<UI::FruitDestroyer> destroyerRef(destroyer);
  clearButton.Get<Button>()->AddListener([destroyerRef] {
    if (destroyerRef) destroyerRef->DestroyFruits();
  });
  AidHint(clearButton, *clearButton.Get<Button>(), 22);

  SceneObject& bgm = AidButton("BGMButton", {kRightX - 0.7f, -3.85f, 0}, "", "", {0.45f, 0.8f, 0.6f, 1});
  bgm.transform.localScale = {0.75f, 0.75f, 1};
  auto* bgmButton = bgm.Add<UI::BGMButton>();
  bgmButton->_unmuteSprite = MakeSprite("🎵", {1, 1});
  bgmButton->_muteSprite = MakeSprite("🔇", {1, 1});
  SceneObject& se = AidButton("SEButton", {kRightX + 0.7f, -3.85f, 0}, "", "", {0.45f, 0.8f, 0.6f, 1});
  se.transform.localScale = {0.75f, 0.75f, 1};
  auto* seButton = se.Add<UI::SEButton>();
  seButton->_unmuteSprite = MakeSprite("🔔", {1, 1});
  seButton->_muteSprite = MakeSprite("🔕", {1, 1});

  SceneObject& canvas = MakeRoot("Canvas");
  auto* controller = game.Add<GameController>();
  controller->_gameOverColliderTop = topZone;
  controller->_gameOverColliderBottom = bottomZone;
  controller->_scoreText = scoreText;
  controller->_bestScoreText = bestText;
  controller->_gameOverScreenTemplate = GameOverScreenTemplate();
  controller->_canvas = &canvas;
  controller->_dropper = dropper;

  // The game-over panel takes every touch under it; the way out stays above it.
  SceneObject& close = AddCloseButton();
  for (Drawable* d : close.FindAllInChildren<Drawable>(true)) d->sortingOrder = Order::Panel + 10;
}

void RegisterFruitMerge(Engine& engine) { engine.RegisterScene({-1, "WatermelonGame", BuildWatermelonGame}); }

}  // namespace Kinnoli::Scenes
