/*
 * Static front for scene loading and the clock: it keeps no state and forwards to the current
 * Engine, so nearly every call needs one to exist.
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "platform/time.h"

namespace Kinnoli {

// Only files a request; the running scene is still there when this returns, so the caller's
// objects remain usable for the rest of the frame.
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoad(buildIndex); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoad(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().RequestLoadAsync(buildIndex);
}
ActiveScene SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::AddSceneLoaded(std::function<void(const ActiveScene&)> listener) {
  Engine::Current().AddSceneLoaded(std::move(listener));
}
bool SceneManager::Exists(int buildIndex) { return Engine::Current().SceneExists(buildIndex); }
bool SceneManager::Exists(const std::string& name) { return Engine::Current().SceneExists(name); }

double Time::time() { return Engine::Current().time(); }
float Time::deltaTime() { return Engine::Current().deltaTime(); }
double Time::realtimeSinceStartup() { return Engine::Current().realtime(); }
// A constant that needs no engine: 50 fixed steps make one second.
float Time::fixedDeltaTime() { return 0.02f; }
long long Time::frameCount() { return Engine::Current().frame(); }

}  // namespace Kinnoli
