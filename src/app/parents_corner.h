// The parents' corner: a panel behind the birth-year check with kiosk mode, the daily play-time limit,
// the second language for names, the policy pages and the one Quit of kiosk mode.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/parental_gate.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace Kinnoli {

/// The panel's words in one language.
struct CornerTexts {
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
  const char* ads;             ///< "Ads policy"
  const char* quit;
  const char* gateTitle;       ///< the check's title before the corner
};

/// The panel's words for a locale code ("de"); English for a code without its own.
const CornerTexts& CornerTextsFor(std::string_view localeCode);
/// Every locale code that has its own words.
std::vector<std::string> CornerTextLocales();

/// A label of the panel: what it says and the room it has.
struct CornerLabel {
  Ref<Text> text;
  const char* CornerTexts::*words = nullptr;  ///< its words, re-read at every Open; nullptr: set by the panel
  float fontSize = 0.4f;                       ///< line height, world units, when the words fit
  float width = 4;                             ///< the widest it may be, world units
};

/// Shows `words` on `label` at `fontSize`, smaller where the words would be wider than `width`.
void FitText(Text& label, const std::string& words, float fontSize, float width);

/// On the corner panel. The scene builder wires the labels, the tiles that show a choice, and the gate.
class ParentsCorner : public Component {
 public:
  static constexpr const char* KioskModeKey = "KioskMode";  ///< int 1 on, 0 off (default)

  Ref<ParentalKeypadPrivacy> gate;  ///< the birth-year check before the corner and before each page
  std::vector<CornerLabel> labels;  ///< the fixed words, in the active language
  Ref<Image> kioskOffTile, kioskOnTile;
  std::vector<Ref<Image>> limitTiles;  ///< one per PlayTime::kLimits, in that order
  std::vector<CornerLabel> limitUnits;  ///< the unit under each number of minutes
  CornerLabel secondLanguageName;
  CornerLabel playedToday;
  /// Where the close button leads: false = the panel just closes; true = back to the menu (bedtime).
  bool closeGoesToMenu = false;
  Color chosenColor{0.55f, 0.85f, 0.6f, 1};
  Color otherColor{1, 1, 1, 1};

  /// Applies the stored kiosk switch (only ever turns kiosk mode on), unless the run's flags hold it.
  static void ApplyStoredKiosk();

  /// Shows the gate for the corner; a pass opens the panel (and runs `onPass` first, if set).
  void AskToOpen(std::function<void()> onPass = {});
  /// Shows the panel with the active language's words and the stored choices.
  void Open();
  void Close();
  /// Stores and applies kiosk mode.
  void SetKiosk(bool on);
  /// Stores one of PlayTime::kLimits.
  void SetLimit(int minutes);
  /// Steps the second language through "none" and every locale (`step` +1 or -1), and stores it.
  void StepSecondLanguage(int step);
  /// Each page asks for the birth year again before it opens.
  void OpenPrivacyPolicy();
  void OpenAdsPolicy();
  /// Ends the run: the one way out in kiosk mode.
  void Quit();
  /// Shows the stored choices and today's play time.
  void Refresh();
  /// Keeps "played today" current while the panel is open.
  void OnFrame() override;

 private:
  const CornerTexts& Words() const;
};

/// The game's own pointer in kiosk mode (the system cursor is hidden then): a friendly hand whose
/// fingertip follows the pointer. On the persistent "ParentsCorner" object; hidden outside kiosk mode and
/// until the pointer has moved.
class FriendlyPointer : public Component {
 public:
  Ref<SceneObject> hand;  ///< the drawn picture, a child; its fingertip is at this object's position
  void OnLateFrame() override;

 private:
  bool seen_ = false;
  Vec3 first_{};
  bool firstRead_ = false;
};

}  // namespace Kinnoli
