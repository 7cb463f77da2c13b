#include "app/closing_script.h"

#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace Kinnoli {

void ClosingScript::Start() {
  GameObject* camObj = GameObject::Find("Main Camera");
  if (!camObj) camObj = GameObject::Find("Second Camera");
  Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
  if (cam) {
    Debug::Log("The Screen Ratio is " + FormatFloat(cam->aspect()));
    cam->orthographicSize = 5;
  } else {
    Debug::LogError("Neither 'Main Camera' nor 'Second Camera' were found!");
  }
  Debug::Log("atas");
}

void ClosingScript::CloseButton() {
  SceneManager::LoadScene(1);
  static const char* const kPrefixes[] = {"BGM",        "WinBoatHandler",   "WinShape", "Win Card Match Handler",
                                          "WinColoredToys", "WinScriptHandler", "WinFeeding", "WinFruit",
                                          "WinJigsawHandler", "WinBaby",   "WinNumber", "WinToy", "WinTractor"};
  for (const char* prefix : kPrefixes)
    for (GameObject* o : GameObject::FindByNamePrefix(prefix)) Destroy(o);
  Screen::SetOrientation(Screen::Orientation::LandscapeLeft);
}

void NextSceneTransition::Start() { RandomScene = Random::Range(MinNextScene, MaxNextScene); }

void NextSceneTransition::LoadNextScene() {
  SceneManager::LoadScene(RandomScene);
  if (WinContainer) Destroy(WinContainer.Get());
}

}  // namespace Kinnoli
