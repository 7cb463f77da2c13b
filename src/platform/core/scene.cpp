// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace Kinnoli {

void SceneLoader::Load(int buildIndex) { Engine::Current().RequestLoad(buildIndex); }
void SceneLoader::Load(const std::string& name) { Engine::Current().RequestLoad(name); }
std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(int buildIndex) {
  return Engine::Current().RequestLoadAsync(buildIndex);
}
ActiveScene SceneLoader::Active() { return Engine::Current().activeScene(); }
ListenerHandle SceneLoader::AddLoadListener(std::function<void(const ActiveScene&)> listener) {
  return Engine::Current().AddSceneLoaded(std::move(listener));
}
bool SceneLoader::Exists(int buildIndex) { return Engine::Current().SceneExists(buildIndex); }
bool SceneLoader::Exists(const std::string& name) { return Engine::Current().SceneExists(name); }

double Clock::gameTime() { return Engine::Current().time(); }
float Clock::frameDelta() { return Engine::Current().deltaTime(); }
double Clock::realTime() { return Engine::Current().realtime(); }
float Clock::physicsStep() { return 0.02f; }
double Clock::stepTime() { return Engine::Current().stepTime(); }
float Clock::stepDelta() { return Physics::kFixedStep; }
long long Clock::frame() { return Engine::Current().frame(); }

}  // namespace Kinnoli
