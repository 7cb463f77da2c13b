// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/fruit_merge_scene_words.h"

#include <string>

#include "platform/services/translations.h"

namespace Kinnoli::Scenes {
namespace {

// The source words, in English; each language's come from its catalogue (po/LANG.po).
constexpr FruitWords kEnglish = {
    // TRANSLATORS: the fruit game's captions and buttons are written in capitals where the script has them.
    N_("SCORE"),
    // TRANSLATORS: the fruit game: the best score so far.
    N_("BEST"),
    // TRANSLATORS: the fruit game: the fruit that comes after the one being dropped.
    N_("NEXT"),
    // TRANSLATORS: the fruit game: a button that shakes the bowl.
    N_("SHAKE"),
    // TRANSLATORS: the fruit game's button that changes the next fruit: {0} changes left, {1} per game.
    N_("CHANGE({0}/{1})"),
    // TRANSLATORS: the fruit game: a button that clears the small fruits away.
    N_("CLEAR"),
    N_("GAME OVER"),
    // TRANSLATORS: the fruit game: play again after a game over.
    N_("RETRY"),
    // TRANSLATORS: the fruit game's ranking, first to fifth place. "<size=30>...</size>" draws its part
    // smaller (an ordinal ending); keep the tags whole or leave them out.
    {N_("1<size=30>ST</size>"), N_("2<size=30>ND</size>"), N_("3<size=30>RD</size>"), N_("4<size=30>TH</size>"),
     N_("5<size=30>TH</size>")},
};

FruitWords MakeFruitWords(std::string_view localeCode) {
  auto tr = [&](const char* text) { return Translations::Get(localeCode, text); };
  FruitWords words = kEnglish;
  for (const char* FruitWords::*field : {&FruitWords::score, &FruitWords::best, &FruitWords::next, &FruitWords::shake,
                                         &FruitWords::change, &FruitWords::clear, &FruitWords::gameOver,
                                         &FruitWords::retry})
    words.*field = tr(kEnglish.*field);
  for (size_t i = 0; i < words.ranks.size(); ++i) words.ranks[i] = tr(kEnglish.ranks[i]);
  return words;
}

}  // namespace

const FruitWords& FruitWordsFor(std::string_view localeCode) {
  return WordsIn<FruitWords, MakeFruitWords>(localeCode);
}

}  // namespace Kinnoli::Scenes
