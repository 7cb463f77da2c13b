// Leaving a game scene: the close button, and the move on to the next scene after the egg.
#pragma once
#include "platform/object.h"

namespace Kinnoli {

/// The close button of every game scene: tears down the games' persistent objects and returns to the menu.
class ClosingScript : public Component {
 public:
  void OnBegin() override;
  void CloseButton();
  /// Destroys the games' persistent objects (win handlers by name prefix, and the music object "BGM").
  static void EndGames();
};

/// Draws the next build index from [MinNextScene, MaxNextScene) at scene start; LoadNextScene goes there.
class NextSceneTransition : public Component {
 public:
  Ref<SceneObject> WinContainer;
  int MinNextScene = 0;
  int MaxNextScene = 0;
  int RandomScene = 0;

  void OnBegin() override;
  void LoadNextScene();
};

}  // namespace Kinnoli
