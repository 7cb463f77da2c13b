// SPDX-License-Identifier: GPL-3.0-or-later
// A game not built yet: a soft backdrop, its name and picture, and the close button back to the menu.
#include "platform/core/log.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

void BuildPlaceholder(int buildIndex, const std::string& sceneName, const std::string& title,
                      const std::string& emoji, Color tint) {
  Log::Warning("Scene " + std::to_string(buildIndex) + " \"" + sceneName +
                    "\" is not built yet; only the close button works.");
  AddMainCamera(tint);
  AddBackdrop("Background", "shape:sky", tint);
  AddImage(MakeRoot("Picture", {0, 1.4f, 0}), emoji, {3, 3}, 1);
  AddText(MakeRoot("Title", {0, -1.6f, 0}), title, 1.2f, 2, {0.25f, 0.25f, 0.45f, 1})->maxWidth = 14;
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
