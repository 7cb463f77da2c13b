// SPDX-License-Identifier: GPL-3.0-or-later
// The animal-name cards write each name in the chosen language, as the voice says it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ui.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/phrase_texts.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Checks that animal names appear in the selected language, both on the cards of a booted scene
// and straight from the phrase tables. The parameterized test selects a locale by its code before
// the scene boots, then compares two card labels with the expected names. The plain tests need no
// scene: one walks every pairing of locale and gallery animal, the other asks for phrases and
// locales that do not exist.
struct CardCase {
  const char* code;
  const char* duck;  // the duck card's name
  const char* elephant;
};
// GoogleTest finds this overload by argument type and prints the locale code for a failing case
// instead of raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.code; }
class AnimalNameCardsTest : public ::testing::TestWithParam<CardCase> {};

// A missing card, label or text yields a marker string, so the comparison fails readably instead
// of following a null pointer.
std::string CardName(const char* animal) {
  SceneObject* card = SceneObject::FindByName(std::string(animal) + " Card");
  SceneObject* label = card ? card->FindChild("Label") : nullptr;
  return label && label->Get<Text>() ? label->Get<Text>()->text : "<no label>";
}

TEST_P(AnimalNameCardsTest, ShowTheNameInTheSelectedLanguage) {
  World w;
  const auto& locales = Localization::AvailableLocales();
  for (size_t i = 0; i < locales.size(); ++i)
    if (locales[i].code == GetParam().code) Localization::Select(static_cast<int>(i));
  // The loop selects nothing when no locale has the code; stopping here keeps that from looking
  // like a wrong label.
  ASSERT_EQ(Localization::Selected().code, GetParam().code);
  w.AddScene(0, "AnimalName", Scenes::BuildAnimalName);
  w.engine.Boot(0);
  EXPECT_EQ(CardName("Duck"), GetParam().duck);
  EXPECT_EQ(CardName("Elephant"), GetParam().elephant);
  // A right-looking name is not enough: this also rules out that the duck's text was borrowed from
  // English.
  EXPECT_FALSE(w.Logged("PhraseTexts: no text for 'animal_duck' in " + std::string(GetParam().code) +
                        "; the English one stands in."));
}

INSTANTIATE_TEST_SUITE_P(Locales, AnimalNameCardsTest,
                         ::testing::Values(CardCase{"en", "Duck", "Elephant"}, CardCase{"hi", "बत्तख", "हाथी"},
                                           // Vowelled as the voice reads them: ba, fatha, ta, shadda, fatha, ta marbuta.
                                           CardCase{"ar", "\u0628\u064E\u0637\u0651\u064E\u0629", "\u0641\u0650\u064A\u0644"},
                                           CardCase{"ja", "あひる", "ぞう"},
                                           CardCase{"cmn", "鸭子", "大象"}, CardCase{"de", "Ente", "Elefant"},
                                           CardCase{"ru", "Уточка", "Слон"}),
                         [](const auto& i) {
                           std::string name = i.param.code;
                           // GoogleTest allows only letters, digits and underscores in test names,
                           // so a code such as "pt-br" becomes "pt_br".
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// Every card of the gallery has its name written in every language.
TEST(AnimalNameTexts, EveryGalleryAnimalIsNamedInEveryLanguage) {
  for (const Locale& locale : Localization::AvailableLocales())
    for (const Scenes::Animal& animal : Scenes::GalleryAnimals())
      EXPECT_FALSE(PhraseTexts::In(locale.code, Scenes::AnimalNamePhrase(animal)).empty())
          << locale.code << " " << animal.key;
}

TEST(AnimalNameTexts, AMissingPhraseFallsBackToEnglishAndSaysSo) {
  World w;
  Localization::Select(8);  // de
  EXPECT_EQ(PhraseTexts::Text("no_such_phrase"), "");
  EXPECT_TRUE(w.Logged("PhraseTexts: no text for 'no_such_phrase' in de nor in en.", "warning"));
  // An unknown locale has no table, and In answers with an empty string, without the English
  // fallback that Text has.
  EXPECT_EQ(PhraseTexts::In("xx", "animal_duck"), "");
}

}  // namespace
