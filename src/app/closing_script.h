// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a game scene: the close button, and the move on to the next scene after the egg.
#pragma once
#include "platform/core/object.h"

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
/// In a game whose handler is kept across its scenes (WinHandler set), the range is the game's opening
/// one and LoadNextScene goes on with the same game, as its menu entry starts it: a new handler made from
/// WinHandler takes the place of WinContainer.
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

/// Makes the handler of a game that keeps it across its scenes from `handler`, kept across the scene load
/// just requested, and tells its egg's transition to go on with the same game: a scene of first..last
/// (the game's opening range) and a handler from the same template. Returns the handler's object.
SceneObject* MakePersistentHandler(const Template& handler, int first, int last);

}  // namespace Kinnoli
