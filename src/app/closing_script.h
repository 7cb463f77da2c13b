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
/// In a game whose handler is kept across its scenes (WinHandler set), it goes on with the same game
/// instead, as its menu entry starts it: a scene of the opening range [MinNextScene, MaxNextScene) and a
/// new handler made from WinHandler in place of WinContainer.
class NextSceneTransition : public Component {
 public:
  Ref<SceneObject> WinContainer;
  int MinNextScene = 0;
  int MaxNextScene = 0;
  int RandomScene = 0;
  Template WinHandler;  ///< the game's handler template; unset: no game to go on with

  void OnBegin() override;
  void LoadNextScene();
};

/// Starts a game whose handler is kept across its scenes, as its menu entry does: loads a scene drawn
/// from first..last and makes the handler from `handler`, kept across the load. The new handler's egg goes
/// on with the same game (its transition is told this range and template). Returns the handler's object.
SceneObject* StartPersistentGame(int first, int last, const Template& handler);

}  // namespace Kinnoli
