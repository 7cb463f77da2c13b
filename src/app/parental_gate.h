// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' gate before the privacy pages: type a birth year on a keypad, 18 to 100 years old passes.
// Every way out to the web goes through it: a pass opens the page that was asked for, never one at once.
#pragma once
#include <functional>
#include <string>

#include "platform/services/settings.h"
#include "platform/core/ui.h"

namespace Kinnoli {

/// On the gate panel. The ten keypad buttons are named "0".."9" and call ButtonNumberPressed.
class ParentalKeypadPrivacy : public Component {
 public:
  Ref<InputField> AgeInputFieldA;
  Ref<InputField> AgeInputFieldB;
  Ref<InputField> AgeInputFieldC;
  Ref<InputField> AgeInputFieldD;
  Ref<SceneObject> CallParent;  ///< "ask a grown-up" panel, shown after a failed try
  std::string inputString;     ///< the last key pressed
  Ref<SceneObject> PrivacyPanel;
  int A = 1, B = 1, C = 1, D = 1;  ///< 1 while the field is missing or empty
  int ABCDValue = 0;               ///< the four digits as a number (0 when they do not parse)
  bool YouAreParent = false;
  int ThisYear = 0;
  std::string StringYear;
  int SpaceCount = 0;  ///< empty fields left
  std::string privacyPolicyUrl = AppSettings::Current().privacyPolicyUrl;
  std::string adsPolicyUrl = AppSettings::Current().adsPolicyUrl;
  Ref<Text> Title;               ///< optional: says which page a pass opens
  std::string privacyTitle;      ///< the title while the privacy page is asked for
  std::string adsTitle;          ///< the title while the advertising page is asked for
  /// Take the two titles from the words of the selected language each time a page is asked for.
  bool titlesInSelectedLanguage = false;

  /// Refreshes the empty-field flags, the typed year, this year (local date) and the empty count.
  void OnFrame() override;
  /// Puts the selected key's digit into the first empty field (as counted at the last frame).
  void ButtonNumberPressed();
  /// Passes an age of 18..100 (hides the gate, opens the page asked for), else shows CallParent; clears the
  /// fields. Either way the next showing asks for the privacy page again.
  void ValidateAge();
  /// Shows the gate, asking for the privacy page.
  void ShowParentalLock();
  void CloseParentalLock();
  void CloseCallParent();
  void ClosePrivacyPanel();
  /// Ask for a page: the gate shows with empty fields, and a passing birth year opens that page.
  void OpenPrivacyPolicy();
  void OpenAdsPolicy();
  /// Ask for something of the app's own (the parents' corner): the gate shows with empty fields and
  /// `title`, and a pass closes it and runs `onPass` instead of opening a page.
  void AskFor(std::string title, std::function<void()> onPass);
  /// The page a pass opens now (empty while something of the app's own is asked for).
  const std::string& requestedUrl() const {
    return askedFor_ == Page::Own ? ownUrl_ : askedFor_ == Page::Ads ? adsPolicyUrl : privacyPolicyUrl;
  }

 private:
  enum class Page { Privacy, Ads, Own };
  std::function<void()> onPass_;
  std::string ownTitle_, ownUrl_;
  void ClearFields();
  void Ask(Page page);
  Page askedFor_ = Page::Privacy;
};

}  // namespace Kinnoli
