// SPDX-License-Identifier: GPL-3.0-or-later
// The language panel: keeps the voices quiet while it is open, and applies the language a child picks on it.
#pragma once
#include <vector>

#include "voice/locale_selector.h"

namespace Kinnoli {

/// On the panel object. The menu may show the panel directly (its first start does), so the muting follows
/// the panel being shown rather than the button that opened it.
class LanguagePanel : public Component {
 public:
  Ref<LocaleSelector> selector;  ///< the menu's language choice; it knows the two voices' sources
  /// One mark per locale (AvailableLocales order); the selected locale's is shown, the others hidden.
  std::vector<Ref<SceneObject>> currentMarks;

  /// While the panel is shown: marks the selected language (on the first start it is applied after the panel
  /// opens) and mutes the voices once the selector knows both of them (on the first start the panel opens
  /// before it does).
  void OnFrame() override;
  /// Shows the panel; the voices are muted at once when they are known, else as soon as they are.
  void Open();
  /// Changes to locale `index` (AvailableLocales order), starts that language's voice pack download when the
  /// initiator (tagged "AddressableAssetsInitiator") has one, and hides the panel. The voices stay muted
  /// until the change has been applied: the new language re-delivers the last phrase, which must not sound.
  void ChooseLanguage(int index);
  /// Unmutes the voices it muted and hides the panel.
  void Close();

 private:
  void MuteWhenKnown();
  void MarkSelected();
  void Hide();
  bool muted_ = false;
};

}  // namespace Kinnoli
