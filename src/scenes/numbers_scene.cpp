// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes 107..110: five little sums, each built part by part and spoken; the child drags the right answer
// card into the hole. Dots under the numbers let a toddler count instead of reading.
#include <array>

#include "minigames/handlers/win_number.h"
#include "minigames/pieces/number_system.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "scenes/staged_scene.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Scenes {
namespace {

// Builds a scene of five sums from one table row, chosen by build index. BuildNumbers first makes
// what the sums share: the voice, the poof and the far-off target for wrong cards. AddSum then
// lays out each sum inactive, and WinNumber receives the five in table order. Numbers and symbols
// carry a clip number that indexes the list filled by AddNumberVoice, so that list and the clip
// constants must change together.
struct Sum {
  int a, b;
  int wrong1, wrong2;
  int correctSlot;  ///< 0..2: where the right card waits, left to right
};

struct NumberLevel {
  int buildIndex;
  std::array<Sum, 5> sums;
  Color backdrop;
};

// Each sum reads a, b, wrong1, wrong2, correctSlot. {2, 1, 2, 4, 0} asks 2 + 1 with the 3 in the
// left slot, then 2 in the middle and 4 on the right. A wrong answer must differ from a + b.
const NumberLevel kLevels[] = {
    {107, {{{1, 1, 3, 1, 1}, {2, 1, 2, 4, 0}, {1, 3, 5, 3, 2}, {2, 2, 3, 5, 1}, {3, 2, 4, 6, 0}}}, {0.88f, 0.96f, 1, 1}},
    {108, {{{2, 3, 4, 6, 2}, {4, 1, 3, 6, 0}, {3, 3, 5, 7, 1}, {5, 2, 6, 8, 2}, {4, 4, 7, 9, 0}}}, {0.93f, 1, 0.9f, 1}},
    {109, {{{0, 2, 1, 3, 1}, {6, 1, 5, 8, 2}, {3, 5, 7, 9, 0}, {4, 5, 8, 10, 1}, {5, 5, 9, 8, 2}}}, {1, 0.95f, 0.88f, 1}},
    {110, {{{1, 2, 2, 4, 0}, {2, 4, 5, 7, 2}, {6, 2, 9, 7, 1}, {7, 2, 8, 10, 0}, {3, 7, 9, 8, 1}}}, {0.96f, 0.92f, 1, 1}},
};

constexpr int kPlusClip = kNumberPhrases;       // "word_plus" follows "number_0..20"
constexpr int kEqualsClip = kNumberPhrases + 1;  // then "word_equals"

// One bright colour per number 0..10, each with dark enough a face for the white digit.
constexpr Color kNumberColours[11] = {
    {0.55f, 0.55f, 0.62f, 1}, {0.92f, 0.3f, 0.3f, 1},  {0.98f, 0.55f, 0.15f, 1}, {0.85f, 0.65f, 0.05f, 1},
    {0.3f, 0.7f, 0.3f, 1},    {0.15f, 0.65f, 0.65f, 1}, {0.25f, 0.5f, 0.95f, 1}, {0.55f, 0.35f, 0.9f, 1},
    {0.85f, 0.35f, 0.7f, 1},  {0.6f, 0.42f, 0.28f, 1},  {0.2f, 0.3f, 0.6f, 1}};

constexpr float kRowY = 0.9f;  ///< the sum's row; answer cards wait below it
constexpr float kPartX[5] = {-6.4f, -4.2f, -2.0f, 0.2f, 2.6f};  // A, +, B, =, Hole
constexpr float kCardsY = -3.2f;
constexpr float kCardX[3] = {-3.4f, 0, 3.4f};
constexpr float kBadge = 1.8f;
constexpr float kDigit = 1.4f;

SceneObject& AddNumberFace(SceneObject& parent, const std::string& name, Vec3 at, int value, int frontOrder) {
  SceneObject& o = MakeChild(parent, name, at);
  // At zero scale the face and its children, dots included, stay invisible until the scale is
  // raised.
  o.transform.localScale = {0, 0, 0};
  AddText(MakeChild(o, "C"), std::to_string(value), kDigit, frontOrder, Color::White());
  // The value indexes kNumberColours directly, so operands, wrong answers and sums must all stay
  // within 0..10.
  AddSprite(MakeChild(o, "Shape"), "shape:circle", {kBadge, kBadge}, frontOrder - 1, kNumberColours[value]);
  o.Add<NumberSound>()->NameClipNumber = value;
  return o;
}

// As many dots as the number says, in rows of five under its badge.
void AddCountingDots(SceneObject& face, int value) {
  for (int i = 0; i < value; ++i) {
    // inRow is the length of this dot's own row, which centres a short last row. For 7, the first
    // row runs from x -0.72 to 0.72, and the two dots left over sit at -0.18 and 0.18, 0.36 lower.
    // A value of 0 gives no dots.
    const int row = i / 5, col = i % 5, inRow = std::min(5, value - row * 5);
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * 0.36f;
    SceneObject& dot = MakeChild(face, "Dot" + std::to_string(i + 1), {x, -1.25f - 0.36f * static_cast<float>(row), 0});
    AddSprite(dot, "shape:circle", {0.3f, 0.3f}, 5, kNumberColours[value]);
  }
}

SceneObject& AddSymbol(SceneObject& sum, const char* name, const char* glyph, float x, int clip) {
  SceneObject& o = MakeChild(sum, name, {x, 0, 0});
  o.transform.localScale = {0, 0, 0};
  AddText(o, glyph, 1.5f, 6, {0.25f, 0.25f, 0.35f, 1});
  o.Add<NumberSound>()->NameClipNumber = clip;
  return o;
}

void AddCard(SceneObject& sum, const char* name, int value, float x, SceneObject& target, SceneObject& poof,
             bool right) {
  // The card is a child of the sum, so the row's height is taken off: -3.2 - 0.9 = -4.1 locally,
  // which is -3.2 in the scene.
  SceneObject& card = AddNumberFace(sum, name, {x, kCardsY - kRowY, 0}, value, 7);
  card.Add<BoxCollider>()->size = {kBadge, kBadge};
  AddPieceMotions(card, nullptr);
  auto* piece = card.Add<NumberSystem>();
  piece->correctForm = &target;
  piece->PoofExplosionStars = &poof;
  // Just the right card gets a drag hint, since a hint on a wrong one would lead to the
  // unreachable target.
  if (right) AddDragHint(card, target, NumberSystem::kTolerance, [p = Ref<NumberSystem>(piece)] { return !p || p->finish; });
}

SceneObject& AddSum(int n, const Sum& s, SceneObject& nowhere, SceneObject& poof) {
  SceneObject& sum = MakeRoot("Sum" + std::to_string(n + 1), {0, kRowY, 0});
  AddCountingDots(AddNumberFace(sum, "A", {kPartX[0], 0, 0}, s.a, 7), s.a);
  AddSymbol(sum, "+", "+", kPartX[1], kPlusClip);
  AddCountingDots(AddNumberFace(sum, "B", {kPartX[2], 0, 0}, s.b, 7), s.b);
  AddSymbol(sum, "=", "=", kPartX[3], kEqualsClip);
  SceneObject& hole = MakeChild(sum, "Hole", {kPartX[4], 0, 1});
  hole.transform.localScale = {0, 0, 0};
  AddSprite(hole, "shape:hole", {2.1f, 2.1f}, 3, {0.55f, 0.6f, 0.75f, 1});
  // The wrong cards belong nowhere on screen: in the hole they only bounce back.
  int slot = 0;
  // Hands the wrong cards the slots left free by the right one. With correctSlot 1 the calls give
  // -3.4 and 3.4; with 0 they give 0 and 3.4. It may be called twice per sum: a third call would
  // read past kCardX.
  auto next = [&] {
    if (slot == s.correctSlot) ++slot;
    return kCardX[slot++];
  };
  AddCard(sum, "False1", s.wrong1, next(), nowhere, poof, false);
  AddCard(sum, "False2", s.wrong2, next(), nowhere, poof, false);
  AddCard(sum, "Correct", s.a + s.b, kCardX[s.correctSlot], hole, poof, true);
  // The five sums share one position, so each starts inactive and they don't overlap.
  sum.SetActive(false);
  return sum;
}

void AddNumberVoice() {
  SceneObject& voice = MakeRoot("NumberName");
  voice.Add<AudioSource>();
  auto* changer = voice.Add<LocalizedAudioChanger>();
  // A number's clip index equals its value, so this loop must start at 0 and come before the two
  // words.
  for (int i = 0; i < kNumberPhrases; ++i) changer->clips.push_back("number_" + std::to_string(i));
  changer->clips.push_back("word_plus");
  changer->clips.push_back("word_equals");
}

}  // namespace

void BuildNumbers(int buildIndex) {
  const NumberLevel* level = LevelAt(kLevels, buildIndex, "BuildNumbers", "numbers");
  if (!level) return;
  AddMainCamera(level->backdrop);
  AddBackdrop("Sky", "shape:sky", level->backdrop);
  SceneObject& owl = MakeRoot("Baby Owl", {6.9f, -9, 0});
  AddSprite(owl, "🦉", {2.2f, 2.2f}, 4);
  SceneObject& poof = AddPoof();
  SceneObject& nowhere = MakeRoot("Nowhere", {0, -100, 0});
  AddNumberVoice();

  SceneObject& handler = MakeRoot("WinNumber");
  auto* win = handler.Add<WinNumber>();
  AddStagedParts(handler, *win, {.stars = 5, .nextFirst = 107, .nextLast = 110});
  for (int i = 0; i < 5; ++i)
    win->Sums[static_cast<size_t>(i)] = &AddSum(i, level->sums[static_cast<size_t>(i)], nowhere, poof);

}

}  // namespace Kinnoli::Scenes
