// SPDX-License-Identifier: GPL-3.0-or-later
// The words on screen, in the thirteen languages of the voice lines.
#include "app/ui_texts.h"

#include <algorithm>
#include <cstdint>

#include "platform/services/locale.h"
#include "platform/services/translations.h"

namespace Kinnoli {
namespace {

// The source words, in English; each language's come from its catalogue (po/LANG.po). A comment that
// starts with "TRANSLATORS:" goes into the message template beside its words.
constexpr UiTexts kEnglish = {
    // TRANSLATORS: the title of the grown-ups' settings panel.
    N_("Parents' corner"),
    // TRANSLATORS: a switch: the game fills the screen and cannot be left by Escape or closing it.
    N_("Kiosk mode"),
    // TRANSLATORS: a switch's two states, on small buttons; "Off" is also the lowest loudness and no play-time limit.
    N_("On"),
    N_("Off"),
    N_("Play time per day"),
    // TRANSLATORS: the short unit written after a number of minutes ("10 min").
    N_("min"),
    // TRANSLATORS: followed by ": " and the minutes played today.
    N_("Played today"),
    // TRANSLATORS: a second language in which every name is spoken again.
    N_("Second language"),
    // TRANSLATORS: no second language.
    N_("None"),
    N_("Privacy policy"),
    N_("Ads policy"),
    // TRANSLATORS: the button that ends the game.
    N_("Quit"),
    // TRANSLATORS: the birth-year check before the parents' corner opens.
    N_("Parents' corner: type your birth year"),
    // TRANSLATORS: the title of the panel that chooses the game's language.
    N_("Language"),
    // TRANSLATORS: the birth-year check before the privacy page opens.
    N_("Grown-ups only: type your birth year"),
    // TRANSLATORS: the birth-year check before the advertising page opens.
    N_("Ads policy: type your birth year"),
    // TRANSLATORS: shown to a child after a wrong birth year.
    N_("Please ask a grown-up"),
    // TRANSLATORS: after the first Back key in the menu; a second one quits.
    N_("Press again to leave"),
    N_("Music"),
    // TRANSLATORS: the loudness of the spoken names and praise.
    N_("Voices"),
    // TRANSLATORS: the loudness of the sound effects.
    N_("Sounds"),
    // TRANSLATORS: loudness levels.
    N_("Low"),
    N_("Medium"),
    N_("High"),
    // TRANSLATORS: a switch: a tap picks a piece up, a second tap puts it down, for children who cannot drag.
    N_("Tap to move"),
    // TRANSLATORS: the button to the switches that show or hide each game in the menu.
    N_("Games"),
    N_("Games in the menu"),
    // TRANSLATORS: the button that empties the sticker album.
    N_("Erase album"),
    N_("Erase every sticker in the album?"),
    // TRANSLATORS: the two answers to the question above.
    N_("Erase"),
    N_("Keep"),
    // TRANSLATORS: the button to the page of the children who play, one picture each.
    N_("Children"),
    N_("Add a child"),
    // TRANSLATORS: takes a child away from the list; also the yes to the question below.
    N_("Remove"),
    N_("Remove this child with their album and play records?"),
    // TRANSLATORS: the button to the page that shows how much the child played this week.
    N_("Week"),
    N_("The week at a glance"),
    // TRANSLATORS: the two views of the week page.
    N_("7 days"),
    N_("4 weeks"),
    // TRANSLATORS: the games the child played the most minutes.
    N_("Most played"),
    N_("Stickers earned"),
    // TRANSLATORS: beside the line that marks the play-time limit per day on the chart.
    N_("Daily limit"),
    // TRANSLATORS: over a box where a grown-up may type a new child's name before tapping a picture.
    N_("Name (optional): type it, then tap a picture"),
};

using Field = const char* UiTexts::*;
constexpr Field kFields[] = {
    &UiTexts::title,   &UiTexts::kiosk,      &UiTexts::on,         &UiTexts::off,        &UiTexts::limit,
    &UiTexts::minutes, &UiTexts::playedToday, &UiTexts::secondLanguage, &UiTexts::none, &UiTexts::privacy,
    &UiTexts::ads,     &UiTexts::quit,       &UiTexts::gateTitle,  &UiTexts::language,   &UiTexts::grownUpsGate,
    &UiTexts::adsGate, &UiTexts::askGrownUp, &UiTexts::pressAgain, &UiTexts::music,      &UiTexts::voices,
    &UiTexts::effects, &UiTexts::low,        &UiTexts::medium,     &UiTexts::high,       &UiTexts::tapMode,
    &UiTexts::games,   &UiTexts::gamesTitle, &UiTexts::eraseAlbum, &UiTexts::eraseQuestion, &UiTexts::eraseYes,
    &UiTexts::eraseNo, &UiTexts::children, &UiTexts::addChild, &UiTexts::removeChild, &UiTexts::removeQuestion,
    &UiTexts::week, &UiTexts::weekTitle, &UiTexts::sevenDays, &UiTexts::fourWeeks, &UiTexts::mostPlayed,
    &UiTexts::stickersEarned, &UiTexts::dailyLimit, &UiTexts::nameHint};
static_assert(sizeof(kFields) / sizeof(Field) == sizeof(UiTexts) / sizeof(const char*), "a text without its field");

UiTexts MakeUiTexts(std::string_view localeCode) {
  UiTexts words = kEnglish;
  for (Field field : kFields) words.*field = Translations::Get(localeCode, kEnglish.*field);
  return words;
}

}  // namespace

const UiTexts& UiTextsFor(std::string_view localeCode) { return WordsIn<UiTexts, MakeUiTexts>(localeCode); }

// Looks up the selected language at each call. A reference kept across a change of language still
// shows the old words, so callers ask again whenever they fill a label.
const UiTexts& SelectedUiTexts() { return UiTextsFor(Localization::Selected().code); }

std::vector<std::string> UiTextLocales() {
  std::vector<std::string> out;
  for (const Locale& locale : Localization::AvailableLocales())
    if (Translations::Has(locale.code, kEnglish.title)) out.push_back(locale.code);
  return out;
}

void FitText(Text& label, const std::string& words, float fontSize, float width) {
  // Widths per letter of the label font, in line heights: wide for Chinese and Japanese, narrow for
  // joined scripts. An estimate is enough: it only has to keep a long word inside its tile.
  float em = 0;
  for (size_t i = 0; i < words.size();) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < words.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(words[i + k]) & 0x3F);
    i += n;
    if ((cp >= 0x2E80 && cp < 0xA000) || (cp >= 0xFF00 && cp < 0xFF61)) em += 1.0f;
    else if (cp >= 0x0600 && cp < 0x0700) em += 0.5f;
    else if (cp >= 0x0900 && cp < 0x0980) em += 0.5f;
    else if (cp == ' ') em += 0.35f;
    else em += 0.64f;
  }
  label.text = words;
  label.maxWidth = width;  // the window measures the real letters and keeps them inside
  label.fontSize = em * fontSize > width && em > 0 ? width / em : fontSize;
  label.size = {std::min(width, em * fontSize), label.fontSize};
}

// Fills the label at once, so it has its words before any change of language, then registers to be
// filled again at each change.
void LocalizedText::OnCreate() {
  Apply();
  Ref<LocalizedText> self(this);
  Localization::AddSelectionListener(
      [self] {
        // The callback may outlive this component, so it checks the reference before using it.
        if (self) self->Apply();
      },
      Life());
}

// Safe to call again at any time, since it starts from the table's words and the configured font
// size and not from what the label shows now; a long word in one language therefore does not leave
// the next one small. Without a label or a chosen entry it does nothing.
void LocalizedText::Apply() {
  if (!text || !words) return;
  // The member pointer says which entry of UiTexts this label shows, so the same component serves
  // every label and only the language's row changes.
  const std::string shown = SelectedUiTexts().*words;
  // A width of zero or less means no limit: only the text is replaced, and the label keeps the
  // font size and box it already has.
  if (width > 0) FitText(*text, shown, fontSize, width);
  else text->text = shown;
}

}  // namespace Kinnoli
