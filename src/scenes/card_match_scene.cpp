// SPDX-License-Identifier: GPL-3.0-or-later
// "Card Match 1".."9" (115..123): twelve cards stacked face down at the right, twelve silhouettes on the
// board; animals in 1..3, vehicles in 4..6, fruits in 7..9.
#include <array>
#include <string>
#include <vector>

#include "cardmatch/cards.h"
#include "cardmatch/win_card_match.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Scenes {
namespace {

// Scene names, the handler's scene number and the group of three a win leads on to are all worked
// out from these two bounds, so the levels' build indices must stay consecutive.
constexpr int kFirstCardMatch = 115, kLastCardMatch = 123;
constexpr int kCards = WinCardMatch::kCards;

enum class Family { Animals, Vehicles, Fruits };

// One level: which content table its keys are looked up in, its twelve pictures and its two
// background colours.
struct CardLevel {
  int buildIndex;
  Family family;
  // The order is the board's order, left to right and then down. Fill every entry: a short list
  // would be padded with null pointers, which Lookup compares as strings.
  std::array<const char*, kCards> keys;  ///< animal keys or phrase keys
  Color sky, board;
};

// Each family holds three neighbouring indices starting at 115, 118 and 121. BuildCardMatch relies
// on that grouping when it picks the next scene, so a level moved to another family's group would
// lead to the wrong kind of cards.
constexpr CardLevel kLevels[] = {
    {115, Family::Animals,
     {"duck", "frog", "pig", "cow", "chick", "cat", "dog", "sheep", "horse", "rabbit", "lion", "elephant"},
     {0.78f, 0.93f, 0.82f, 1}, {0.55f, 0.8f, 0.5f, 1}},
    {116, Family::Animals,
     {"monkey", "bear", "penguin", "owl", "turtle", "goat", "rooster", "mouse", "giraffe", "zebra", "tiger", "fox"},
     {0.85f, 0.93f, 0.78f, 1}, {0.62f, 0.78f, 0.45f, 1}},
    {117, Family::Animals,
     {"fish", "octopus", "whale", "crab", "bee", "butterfly", "ladybug", "panda", "koala", "hippo", "parrot", "seal"},
     {0.75f, 0.9f, 0.95f, 1}, {0.45f, 0.72f, 0.75f, 1}},
    {118, Family::Vehicles,
     {"vehicle_car", "vehicle_bus", "vehicle_truck", "vehicle_train", "vehicle_airplane", "vehicle_boat",
      "vehicle_bicycle", "vehicle_motorcycle", "vehicle_helicopter", "vehicle_rocket", "vehicle_tractor",
      "vehicle_ambulance"},
     {0.82f, 0.86f, 1, 1}, {0.55f, 0.6f, 0.85f, 1}},
    {119, Family::Vehicles,
     {"vehicle_fire_truck", "vehicle_police_car", "vehicle_taxi", "vehicle_ship", "vehicle_submarine",
      "vehicle_scooter", "vehicle_car", "vehicle_bus", "vehicle_train", "vehicle_airplane", "vehicle_tractor",
      "vehicle_helicopter"},
     {0.86f, 0.84f, 0.98f, 1}, {0.6f, 0.55f, 0.82f, 1}},
    {120, Family::Vehicles,
     {"vehicle_truck", "vehicle_boat", "vehicle_bicycle", "vehicle_motorcycle", "vehicle_rocket",
      "vehicle_ambulance", "vehicle_fire_truck", "vehicle_police_car", "vehicle_taxi", "vehicle_ship",
      "vehicle_submarine", "vehicle_scooter"},
     {0.8f, 0.9f, 0.98f, 1}, {0.5f, 0.65f, 0.8f, 1}},
    {121, Family::Fruits,
     {"fruit_apple", "fruit_banana", "fruit_orange", "fruit_grapes", "fruit_strawberry", "fruit_watermelon",
      "fruit_pear", "fruit_cherry", "fruit_pineapple", "fruit_mango", "fruit_lemon", "fruit_peach"},
     {1, 0.9f, 0.88f, 1}, {0.9f, 0.6f, 0.55f, 1}},
    {122, Family::Fruits,
     {"fruit_kiwi", "fruit_coconut", "fruit_blueberries", "fruit_melon", "fruit_apple", "fruit_banana",
      "fruit_grapes", "fruit_strawberry", "fruit_cherry", "fruit_pineapple", "fruit_lemon", "fruit_watermelon"},
     {1, 0.94f, 0.82f, 1}, {0.88f, 0.68f, 0.45f, 1}},
    {123, Family::Fruits,
     {"fruit_orange", "fruit_pear", "fruit_mango", "fruit_peach", "fruit_kiwi", "fruit_coconut",
      "fruit_blueberries", "fruit_melon", "fruit_strawberry", "fruit_banana", "fruit_apple", "fruit_grapes"},
     {0.98f, 0.9f, 0.95f, 1}, {0.85f, 0.55f, 0.7f, 1}},
};

// The board: four columns by three rows, clear of the close button; the stack stands at x 6.
constexpr float kColumnX[4] = {-5.9f, -3.5f, -1.1f, 1.3f};
// Three rows by four columns give exactly twelve places; the row index is not checked, so a
// thirteenth picture would read past the end.
constexpr float kRowY[3] = {2.7f, 0, -2.7f};
constexpr float kSilhouetteZ = 1;
constexpr Vec2 kCardSize{2.0f, 2.4f};
constexpr Vec2 kSquareSize{1.7f, 1.7f};
constexpr Vec3 kSquareAt{0, 0.05f, 0};
constexpr Vec2 kPictureSize{1.45f, 1.45f};
constexpr Color kSquare{1, 1, 1, 1};
constexpr Color kSilhouetteSlot{1, 1, 1, 0.55f};
constexpr Color kSilhouetteInk{0.1f, 0.1f, 0.16f, 0.85f};
constexpr Color kBack{0.95f, 0.6f, 0.4f, 1};
// Orders of a face-up card resting in the stack: over every card back (at most 14), under a held card.
constexpr int kRestingPictureOrder = 20;

// `clip` is a position in the family's own table, so the number means nothing without knowing the
// family.
struct Picture {
  std::string name, emoji;
  int clip;
};

// Searches the family's table from the start and fills `out` from the first match; on false `out`
// is left untouched. The match's index doubles as its name clip number.
bool Lookup(Family family, const char* key, Picture& out) {
  if (family == Family::Animals) {
    int i = IndexOf(Animals(), key);
    if (i < 0) return false;
    const Animal& a = Animals()[static_cast<size_t>(i)];
    out = {a.name, a.emoji, i};
    return true;
  }
  std::span<const Thing> table = family == Family::Vehicles ? Vehicles() : Fruits();
  for (size_t i = 0; i < table.size(); ++i)
    if (std::string_view(table[i].phrase) == key) {
      out = {table[i].name, table[i].emoji, static_cast<int>(i)};
      return true;
    }
  return false;
}

// "TransportName" / "FruitName": the scene's own name voice, like the persistent "AnimalName(Clone)".
void AddNameVoice(const char* name, std::span<const Thing> table) {
  SceneObject& o = MakeRoot(name);
  auto* source = o.Add<AudioSource>();
  auto* voice = o.Add<LocalizedAudioChanger>();
  // The whole table goes in, in table order, because cards carry indices into the full table: the
  // third fruit has clip 2 and must be found at clips[2].
  for (const Thing& t : table) voice->clips.push_back(t.phrase);
  voice->audioSource = source;
}

SceneObject& AddSilhouette(const Picture& p, Vec3 at) {
  SceneObject& slot = MakeRoot(p.name + " Shadow", at);
  AddSprite(slot, "shape:card", kCardSize, 1, kSilhouetteSlot);
  // The same picture as on the card, tinted nearly black, so a silhouette always has the shape of
  // its card.
  AddSprite(MakeChild(slot, "Shape", kSquareAt), p.emoji, kPictureSize, 2, kSilhouetteInk);
  return slot;
}

// `k` is the card's place in the stack, and sets both its position and the drawing order of its
// back.
SceneObject& AddCard(const Picture& p, SceneObject& silhouette, int k) {
  SceneObject& card = MakeRoot(p.name, WinCardMatch::StackPosition(k));
  auto* collider = card.Add<BoxCollider>();
  collider->size = kCardSize;
  collider->enabled = false;  // turned up by the handler
  auto* trail = card.Add<Trail>();
  // 17: over the card backs, but just under this card's own face, whose three layers take 18 to
  // 20.
  trail->sortingOrder = kRestingPictureOrder - 3;
  trail->color = {1, 1, 1, 0.5f};
  trail->width = 0.5f;
  auto* anim = card.Add<AnimationController>();
  anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};

  // The solid face comes first: it is the card's first sprite, the one a wrong drop tints.
  SceneObject& front = MakeChild(card, "Front");
  AddSprite(MakeChild(front, "Solid"), "shape:card", kCardSize, kRestingPictureOrder - 2, CardMatchSystem::kCardColour);
  AddSprite(MakeChild(front, "Square", kSquareAt), "shape:rounded_rect", kSquareSize, kRestingPictureOrder - 1, kSquare);
  AddSprite(MakeChild(front, "Picture", kSquareAt), p.emoji, kPictureSize, kRestingPictureOrder);
  SceneObject& back = MakeChild(card, "Back");
  // Later cards lie deeper: k = 0 draws at 14 and k = 11 at 3, still above the silhouettes' orders
  // 1 and 2.
  AddSprite(MakeChild(back, "Solid"), "shape:cover", kCardSize, 14 - k, kBack);

  auto* match = card.Add<CardMatchSystem>();
  match->correctForm = &silhouette;
  match->NameClipNumber = p.clip;
  auto* flip = card.Add<FlippingCard>();
  flip->cardFront = &front;
  flip->cardBack = &back;

  auto* hint = card.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = &silhouette;
  // Only the card lying face up can be taken, and only once it has finished turning.
  hint->done = [m = Ref<CardMatchSystem>(match), f = Ref<FlippingCard>(flip), c = Ref<BoxCollider>(collider)] {
    // Here "done" also covers a card that cannot be taken yet, so the value can go from true back
    // to false when the card is turned up. Each reference is tested before it is used, as the
    // lambda may outlive the components.
    return !m || m->finish || !c || !c->enabled || !f || f->turn() < 180;
  };
  return card;
}

void BuildCardMatch(int buildIndex) {
  const CardLevel* level = LevelAt(kLevels, buildIndex, "BuildCardMatch", "card-match");
  if (!level) return;
  AddMainCamera(level->sky);
  AddBackdrop("Sky", "shape:sky", level->sky);
  // Spans x from -7.6 to 3.0, enough for the outer columns' cards (-6.9 to 2.3) while leaving the
  // stack at x 6 off the board.
  AddBackdrop("Board", "shape:card", level->board, {-2.3f, 0, 0}, {10.6f, 8.9f}, Layer::Ground);

  std::vector<Picture> pictures;
  for (const char* key : level->keys) {
    Picture p;
    // An unknown key costs only its own picture: later ones move up a place, and silhouettes and
    // cards still pair up since both come from `pictures`.
    if (Lookup(level->family, key, p)) pictures.push_back(p);
    else Log::Error(std::string("BuildCardMatch: unknown picture '") + key + "'.");
  }
  // The silhouettes keep the table's order on the board; the cards are dealt in a shuffled order.
  std::vector<SceneObject*> silhouettes;
  // For example, picture 5 lands in column 1, row 1, at x -3.5, y 0.
  for (size_t i = 0; i < pictures.size(); ++i)
    silhouettes.push_back(&AddSilhouette(pictures[i], {kColumnX[i % 4], kRowY[i / 4], kSilhouetteZ}));
  std::vector<size_t> deal(pictures.size());
  for (size_t i = 0; i < deal.size(); ++i) deal[i] = i;
  // A Fisher-Yates shuffle from the back. The partner must lie in 0..i-1, so this depends on Range
  // leaving out its upper bound. With no pictures or just one, nothing is swapped.
  for (size_t i = deal.size(); i > 1; --i)
    std::swap(deal[i - 1], deal[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);

  SceneObject& handlerObject = MakeRoot("Win Card Match Handler");
  auto* win = handlerObject.Add<WinCardMatch>();
  // Counts from 1: index 115 gives 1 and 123 gives 9.
  win->SceneNumber = buildIndex - kFirstCardMatch + 1;
  // One shuffled index picks both picture and silhouette, which keeps the pair together: if
  // deal[0] is 7, the top card shows picture 7 and belongs on silhouette 7. The handler's list
  // follows stack order.
  for (size_t k = 0; k < deal.size(); ++k)
    win->Card.emplace_back(&AddCard(pictures[deal[k]], *silhouettes[deal[k]], static_cast<int>(k)));
  // After the egg, another scene of the same kind of cards.
  const int first = kFirstCardMatch + (buildIndex - kFirstCardMatch) / 3 * 3;
  // Integer division rounds down to the group's start: for 119, 4 / 3 * 3 is 3, so the range is
  // 118..120. It includes the current level.
  HandlerParts parts = AddSceneWinParts(handlerObject, first, first + 2);
  win->Confetti = parts.Win;
  win->PecahTelur = parts.PecahTelur;
  parts.PecahTelur->transform.localPosition = {6, -0.6f, 0};  // where the stack stood, clear of the board

  // This must be the table Lookup searched, or the cards' clip numbers would name other things.
  // Animal levels add no voice of their own here.
  if (level->family == Family::Vehicles) AddNameVoice("TransportName", Vehicles());
  if (level->family == Family::Fruits) AddNameVoice("FruitName", Fruits());

  // Order 35 puts the burst over resting cards (20) and under the egg (40).
  AddStarBurst(35, Color::White());
  AddDropSounds();
  AddCloseButton();
}

}  // namespace

// Must run before the catalogue fills unclaimed indices with placeholders. Each lambda copies `i`,
// so every scene keeps its own level after the loop ends.
void RegisterCardMatchAndPuzzle(Engine& engine) {
  for (int i = kFirstCardMatch; i <= kLastCardMatch; ++i)
    engine.RegisterScene({i, "Card Match " + std::to_string(i - kFirstCardMatch + 1), [i] { BuildCardMatch(i); }});
  // Registered with -1 like the catalogue's other named scenes, so it takes none of the build
  // indices 0..150.
  engine.RegisterScene({-1, "Puzzle", BuildPuzzle});
}

}  // namespace Kinnoli::Scenes
