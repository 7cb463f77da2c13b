// SPDX-License-Identifier: GPL-3.0-or-later
// The card-match game on its real scenes: the stack, one card turning up at a time, wrong and right drops,
// the spoken name, and the end after the twelfth card.
#include <gtest/gtest.h>

#include "cardmatch/cards.h"
#include "cardmatch/win_card_match.h"
#include "minigames/pieces/draggable.h"
#include "platform/core/scene.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Drives one real card-match scene through simulated drags. Start boots the scene and must come
// first, because the lookups below it dereference what they find without a check. Place then
// chains the other helpers: wait for the card to turn up, drag it onto its own silhouette, confirm
// it stuck. Cards turn up one after another, so tests place them in index order from 0.
class CardMatchTest : public ::testing::Test {
 protected:
  // Scenes are registered before Boot, which loads one by its build index. The voices are made
  // only after it and kept across scenes, and one frame is run at the end so that tests begin on a
  // running scene.
  void Start(int buildIndex) {
    Scenes::RegisterContent();
    Scenes::RegisterCardMatchAndPuzzle(w.engine);
    w.AddScene(1, "Menu", [] {});
    w.engine.Boot(buildIndex);
    // The persistent voices, as the start-up scene leaves them.
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
    KeepAcrossScenes(&great);
    SceneObject& names = w.engine.CreateObject("AnimalName(Clone)");
    names.Add<AudioSource>();
    auto* voice = names.Add<LocalizedAudioChanger>();
    // The order of this list matters: a card's NameClipNumber is used as an index into a voice's
    // clips.
    for (const Scenes::Animal& a : Scenes::Animals()) voice->clips.push_back(Scenes::AnimalNamePhrase(a));
    KeepAcrossScenes(&names);
    w.Frames(1);
  }
  WinCardMatch* handler() { return SceneObject::FindByName("Win Card Match Handler")->Get<WinCardMatch>(); }
  SceneObject& CardObject(int k) { return *handler()->Card[static_cast<size_t>(k)].Get(); }
  CardMatchSystem* Card(int k) { return CardObject(k).Get<CardMatchSystem>(); }
  FlippingCard* Flip(int k) { return CardObject(k).Get<FlippingCard>(); }
  /// Runs until card k lies face up, at most `limit` seconds.
  void UntilFaceUp(int k, double limit = 3) {
    // The limit counts game time, not real time. The default of 3 s has to cover the 1 s pause
    // after the previous card and the 18 frames of turning. The helper returns void because ASSERT
    // macros need that.
    double end = w.engine.time() + limit;
    while (Flip(k)->turn() < 180 && w.engine.time() < end) w.Frames(1);
    ASSERT_GE(Flip(k)->turn(), 180) << "card " << k << " never turned up";
  }
  void DropOn(int k, Vec3 world) { w.Drag(CardObject(k).transform.position(), world); }
  void Place(int k) {
    // A card's collider is off until its turn comes, so a drag begun earlier would not pick it up.
    UntilFaceUp(k);
    DropOn(k, Card(k)->correctForm->transform.position());
    ASSERT_TRUE(Card(k)->finish) << "card " << k;
  }
  World w;
};

TEST_F(CardMatchTest, CardsTurnUpOneAtATimeAndSwapFacesEdgeOn) {
  Start(115);
  ASSERT_EQ(handler()->Card.size(), 12u);
  // Sorting orders run down the stack, from 14 for card 0 to 3 for card 11, so the card that turns
  // first has the highest.
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(CardObject(k).transform.localPosition, WinCardMatch::StackPosition(k));
    EXPECT_EQ(CardObject(k).FindChild("Back/Solid")->Get<Sprite>()->sortingOrder, 14 - k);
    EXPECT_FALSE(CardObject(k).Get<BoxCollider>()->enabled);
    EXPECT_TRUE(CardObject(k).FindChild("Back")->active());
    EXPECT_FALSE(CardObject(k).FindChild("Front")->active());
  }
  while (!CardObject(0).Get<BoxCollider>()->enabled) w.Frames(1);
  EXPECT_NEAR(w.engine.time(), 1.0, 2.5 * Testing::kFrame);
  // 0, 10, ... 180 degrees, one a frame; the faces swap exactly when the card is edge-on.
  std::vector<float> turns;
  // Samples the turn once a frame, starting on the frame the collider came on, when the turn is
  // still 0. The cap of 30 samples ends the loop if the card stops turning halfway.
  for (;;) {
    const float turn = Flip(0)->turn();
    turns.push_back(turn);
    EXPECT_EQ(CardObject(0).FindChild("Front")->active(), turn >= 90) << turn;
    EXPECT_EQ(CardObject(0).FindChild("Back")->active(), turn < 90) << turn;
    // The turn is drawn by narrowing the face: the scale is 0.5 at 60 degrees, 0 at 90 and -1 at
    // 180. The front therefore ends up mirrored, and its picture needs a negative scale of its
    // own.
    EXPECT_NEAR(CardObject(0).FindChild("Front")->transform.localScale.x, std::cos(turn * kDegToRad), 1e-5f);
    if (turn >= 180 || turns.size() > 30) break;
    w.Frames(1);
  }
  // 180 / 10 steps plus the starting 0 make 19 samples.
  ASSERT_EQ(turns.size(), 19u);
  for (size_t i = 0; i < turns.size(); ++i) EXPECT_FLOAT_EQ(turns[i], 10.0f * static_cast<float>(i));
  // The picture reads right once turned: the card mirrors it back.
  EXPECT_GT(CardObject(0).FindChild("Front")->transform.localScale.x *
                CardObject(0).FindChild("Front/Picture")->transform.localScale.x,
            0);

  // Only the turned-up card can be taken; the next one turns 1 s after the first is placed.
  EXPECT_FALSE(CardObject(1).Get<BoxCollider>()->enabled);
  Place(0);
  const double placed = w.engine.time();
  while (!CardObject(1).Get<BoxCollider>()->enabled && w.engine.time() < placed + 2) w.Frames(1);
  // The tolerance of two and a half frames allows for the timer and this loop both moving in whole
  // frames.
  EXPECT_NEAR(w.engine.time() - placed, 1.0, 2.5 * Testing::kFrame);
  EXPECT_EQ(Flip(2)->turn(), 0);
}

TEST_F(CardMatchTest, CardOnAnotherSilhouetteShakesTintsAndReturnsToTheStack) {
  Start(116);
  UntilFaceUp(0);
  // Card 5 is still in the stack, but its silhouette is already a target, so it serves as the
  // wrong spot for card 0.
  Vec3 other = Card(5)->correctForm->transform.position();
  DropOn(0, other);
  CardMatchSystem* card = Card(0);
  Sprite* face = Piece::SpriteOf(CardObject(0));
  EXPECT_FALSE(card->finish);
  EXPECT_EQ(face->color, Piece::kWrongTint);
  EXPECT_EQ(w.Times("trigger", "trigger", "FalseShake").size(), 1u);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
  EXPECT_EQ(handler()->currentPoints, 0);
  // The checks follow the drop in two steps: the tint is gone by 0.55 s, and by 1.15 s the card is
  // back at its place in the stack.
  w.Run(0.55);
  EXPECT_EQ(face->color, CardMatchSystem::kCardColour);
  w.Run(0.6);
  EXPECT_NEAR(CardObject(0).transform.localPosition.x, WinCardMatch::StackPosition(0).x, 1e-4f);
  EXPECT_NEAR(CardObject(0).transform.localPosition.y, WinCardMatch::StackPosition(0).y, 1e-4f);
  EXPECT_EQ(CardObject(0).FindChild("Front/Picture")->Get<Sprite>()->sortingOrder, 29);
  EXPECT_EQ(CardObject(0).Get<Trail>()->sortingOrder, 26);
  // It can be tried again, and then it is placed for good.
  EXPECT_TRUE(CardObject(0).Get<BoxCollider>()->enabled);
  Place(0);
  EXPECT_EQ(handler()->currentPoints, 1);
  EXPECT_FALSE(CardObject(0).Get<BoxCollider>()->enabled);
  // Placing lowers the picture from 29 to 25, below the 26 of a waiting card's trail.
  EXPECT_EQ(CardObject(0).FindChild("Front/Picture")->Get<Sprite>()->sortingOrder, 25);
  EXPECT_EQ(w.Times("particles", "object", "Stars").size(), 1u);
}

struct VoiceCase {
  int buildIndex;
  const char* voice;
};
// Test names may hold only letters, digits and underscores, so "AnimalName(Clone)" becomes
// "AnimalNameClone". The cast is needed because isalnum is undefined for negative char values.
std::string VoiceName(const ::testing::TestParamInfo<VoiceCase>& info) {
  std::string name = info.param.voice;
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
}
// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from CardMatchTest.
class CardMatchVoiceTest : public CardMatchTest, public ::testing::WithParamInterface<VoiceCase> {};

// A placed card says its own name, in the language chosen, through its scene's voice.
TEST_P(CardMatchVoiceTest, PlacedCardSpeaksItsNameInTheActiveLanguage) {
  Start(GetParam().buildIndex);
  // The language is chosen by its position in the list, so the next line stops the test if that
  // position no longer holds German.
  Localization::Select(8);  // de
  ASSERT_EQ(Localization::Selected().code, "de");
  // Start creates only the animal voice; the other two must come with their scenes.
  SceneObject* voiceObject = SceneObject::FindByName(GetParam().voice);
  ASSERT_NE(voiceObject, nullptr);
  const auto& clips = voiceObject->Get<LocalizedAudioChanger>()->clips;
  const std::string phrase = clips.at(static_cast<size_t>(Card(0)->NameClipNumber));
  // Registered before the card is placed, so that the German clip exists when the name is spoken.
  AudioClips::Register("voice/de/" + phrase, 0.8f);
  Place(0);
  w.Frames(2);
  auto said = w.Events("sound");
  // A right drop may cause other sounds too, so only those from this scene's voice are counted.
  std::erase_if(said, [&](const TraceEvent& e) { return e.Text("object") != GetParam().voice; });
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].Text("clip"), "voice/de/" + phrase);
}
INSTANTIATE_TEST_SUITE_P(Families, CardMatchVoiceTest,
                         ::testing::Values(VoiceCase{117, "AnimalName(Clone)"}, VoiceCase{119, "TransportName"},
                                           VoiceCase{122, "FruitName"}),
                         VoiceName);

TEST_F(CardMatchTest, ASceneOfAnotherNameSpeaksNothingAndSaysSo) {
  Start(118);
  CardMatchSystem* card = Card(0);
  // The name is replaced after loading and the choice made again by hand, so the scene keeps its
  // transport cards and voice and only the name differs.
  card->sceneName = "Card Match 10";
  card->ChooseNameClip();
  bool warned = false;
  for (const TraceEvent& e : w.Events("log"))
    warned |= e.Text("level") == "warning" && e.Text("text").starts_with("[CardMatchSystem] Scene Card Match 10 ");
  EXPECT_TRUE(warned);
  EXPECT_TRUE(w.Times("sound", "object", "TransportName").empty());
}

TEST_F(CardMatchTest, TwelfthCardBringsThePraiseAt2sAndTheEggAt5s) {
  Start(121);
  // From the second card on, each Place also waits out the pause before that card turns, so the
  // loop spans many seconds of game time. The times below count from the last drop.
  for (int k = 0; k < 12; ++k) Place(k);
  const double last = w.engine.time();
  EXPECT_TRUE(w.Logged("Poin = 12", "info"));
  SceneObject* egg = handler()->PecahTelur.Get();
  // The runs add up to checks at 1.9, 2.1, 4.9 and 5.1 s, just before and just after each of the
  // two moments.
  w.Run(1.9);
  EXPECT_FALSE(w.Logged("WIN"));
  w.Run(0.2);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - last, 2.0, 0.03);
  EXPECT_EQ(w.Times("sound", "object", "Great(Clone)").size(), 1u);
  w.Run(2.8);
  EXPECT_FALSE(egg->active());
  w.Run(0.2);
  EXPECT_TRUE(egg->active());
  // No thirteenth card turns, and nothing complained.
  for (const TraceEvent& e : w.Events("log")) EXPECT_NE(e.Text("level"), "error") << e.Text("text");
}

}  // namespace
