// SPDX-License-Identifier: GPL-3.0-or-later
// The confetti and egg of a win handler that lives inside its scene.
#include "app/closing_script.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

HandlerParts AddSceneWinParts(SceneObject& root, int firstNext, int lastNext) {
  HandlerParts parts = AddWinHandlerParts(root);
  if (SceneObject* t = root.FindChild("SceneTransition"))
    if (auto* transition = t->Get<NextSceneTransition>()) {
      transition->MinNextScene = firstNext;
      transition->MaxNextScene = lastNext + 1;
      transition->WinContainer = {};  // the handler goes with its scene
    }
  return parts;
}

}  // namespace Kinnoli::Scenes
