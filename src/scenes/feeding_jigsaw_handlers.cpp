// SPDX-License-Identifier: GPL-3.0-or-later
// The feeding and jigsaw win handler templates: the handler on the root, with the parts every persistent
// handler carries (confetti, the egg with its sticker card, the way on after it).
#include "minigames/handlers/win_feeding.h"
#include "minigames/handlers/win_jigsaw.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

Template WinFeedingTemplate() {
  return {"WinFeeding", [](SceneObject& root) { AddTaggedWinHandler<WinFeeding>(root); }};
}

// No tag: the jigsaw pieces find their handler through its single instance.
Template WinJigsawHandlerTemplate() {
  return {"WinJigsawHandler", [](SceneObject& root) {
            auto* win = root.Add<WinJigsaw>();
            auto [confetti, egg] = AddWinHandlerParts(root);
            win->Win = confetti;
            win->PecahTelur = egg;
          }};
}

}  // namespace Kinnoli::Scenes
