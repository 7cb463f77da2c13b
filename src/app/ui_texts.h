// SPDX-License-Identifier: GPL-3.0-or-later
// Every word a person reads on screen, per language (po/LANG.po): the menu's panels, the grown-ups' gate
// and the parents' corner. Scenes name a field; the words follow the selected language.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ui.h"

namespace Kinnoli {

/// The words in one language.
struct UiTexts {
  // The parents' corner.
  const char* title;           ///< "Parents' corner"
  const char* kiosk;           ///< "Kiosk mode"
  const char* on;
  const char* off;
  const char* limit;           ///< "Play time per day"
  const char* minutes;         ///< the short unit after a number of minutes
  const char* playedToday;     ///< "Played today"
  const char* secondLanguage;  ///< "Names also in"
  const char* none;            ///< no second language
  const char* privacy;         ///< "Privacy policy"
  const char* ads;             ///< "Ads policy", also the link on the gate
  const char* quit;
  const char* gateTitle;       ///< the check's title before the corner
  // The menu and the gate.
  const char* language;        ///< the language panel's title
  const char* grownUpsGate;    ///< the check's title before the privacy page
  const char* adsGate;         ///< the check's title before the advertising page
  const char* askGrownUp;      ///< after a wrong birth year
  const char* pressAgain;      ///< the first Back in the menu
  // Sound, play and the album, in the corner.
  const char* music;
  const char* voices;
  const char* effects;
  const char* low;
  const char* medium;
  const char* high;
  const char* tapMode;         ///< tap a piece, then its place, instead of dragging
  const char* games;           ///< the button to the menu's switches
  const char* gamesTitle;      ///< "Games in the menu"
  const char* eraseAlbum;
  const char* eraseQuestion;   ///< the confirmation's question
  const char* eraseYes;
  const char* eraseNo;
};

/// The words for a locale code ("de"), from its catalogue; English for a code without one.
const UiTexts& UiTextsFor(std::string_view localeCode);
/// The words of the selected language.
const UiTexts& SelectedUiTexts();
/// Every locale code whose catalogue was read and has its words.
std::vector<std::string> UiTextLocales();

/// Keeps `text` showing field `words` of the selected language: from its start and after every change
/// of language. `width` > 0 shrinks the letters where the words would be wider.
class LocalizedText : public Component {
 public:
  Ref<Text> text;
  const char* UiTexts::*words = nullptr;
  float fontSize = 0.4f;  ///< line height, world units, when the words fit
  float width = 0;        ///< the widest the words may be, world units; 0 = no limit

  /// Shows the words and follows later changes of language.
  void OnCreate() override;
  void Apply();
};

/// Shows `words` on `label` at `fontSize`, smaller where the words would be wider than `width` (by an
/// estimate of the letters' widths), in a box `width` wide that the drawing keeps them in.
void FitText(Text& label, const std::string& words, float fontSize, float width);

}  // namespace Kinnoli
