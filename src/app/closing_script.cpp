// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closing_script.h"

#include "platform/core/format.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"

namespace Kinnoli {

void ClosingScript::OnBegin() {
  SceneObject* camObj = SceneObject::FindByName("Main Camera");
  if (!camObj) camObj = SceneObject::FindByName("Second Camera");
  Camera* cam = camObj ? camObj->Get<Camera>() : nullptr;
  if (cam) {
    Log::Info("The Screen Ratio is " + FormatFloat(cam->aspect()));
    cam->orthographicSize = 5;
  } else {
    Log::Error("Neither 'Main Camera' nor 'Second Camera' were found!");
  }
  Log::Info("atas");
}

void ClosingScript::CloseButton() {
  SceneLoader::Load(1);
  EndGames();
  Screen::SetOrientation(Screen::Orientation::LandscapeLeft);
}

void ClosingScript::EndGames() {
  static const char* const kPrefixes[] = {"BGM",        "WinBoatHandler",   "WinShape", "Win Card Match Handler",
                                          "WinColoredToys", "WinScriptHandler", "WinFeeding", "WinFruit",
                                          "WinJigsawHandler", "WinBaby",   "WinNumber", "WinToy", "WinTractor"};
  for (const char* prefix : kPrefixes)
    for (SceneObject* o : SceneObject::FindByNamePrefix(prefix)) Destroy(o);
}

void NextSceneTransition::OnBegin() { RandomScene = Random::Range(MinNextScene, MaxNextScene); }

void NextSceneTransition::LoadNextScene() {
  SceneLoader::Load(RandomScene);
  // The old handler goes first: a game with a single handler makes way for its new one.
  if (WinContainer) Destroy(WinContainer.Get());
  if (WinHandler) MakePersistentHandler(WinHandler, MinNextScene, MaxNextScene - 1);
}

SceneObject* MakePersistentHandler(const Template& handler, int first, int last) {
  // The load waits for the end of the frame, so the handler is made here and carried into the game.
  SceneObject* h = Instantiate(handler);
  if (!h) return nullptr;
  KeepAcrossScenes(h);
  if (auto* again = h->FindInChildren<NextSceneTransition>(true)) {
    again->MinNextScene = first;
    again->MaxNextScene = last + 1;
    again->WinHandler = handler;
  }
  return h;
}

}  // namespace Kinnoli
