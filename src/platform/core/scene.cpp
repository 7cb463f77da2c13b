// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/scene.h"

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace Kinnoli {

// Static front for scene loading and for the clock: calls look up the running engine through
// RunContext and pass straight on to it. No state is kept here, so answers follow whichever engine
// is current at the call. The two fixed-step lengths are constants and need no engine.
void SceneLoader::Load(int buildIndex) { RunContext::Current().RunningEngine().RequestLoad(buildIndex); }
void SceneLoader::Load(const std::string& name) { RunContext::Current().RunningEngine().RequestLoad(name); }
std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(int buildIndex) {
  return RunContext::Current().RunningEngine().RequestLoadAsync(buildIndex);
}
ActiveScene SceneLoader::Active() { return RunContext::Current().RunningEngine().activeScene(); }
ListenerHandle SceneLoader::AddLoadListener(std::function<void(const ActiveScene&)> listener) {
  return RunContext::Current().RunningEngine().AddSceneLoaded(std::move(listener));
}
bool SceneLoader::Exists(int buildIndex) { return RunContext::Current().RunningEngine().SceneExists(buildIndex); }
bool SceneLoader::Exists(const std::string& name) { return RunContext::Current().RunningEngine().SceneExists(name); }

double Clock::gameTime() { return RunContext::Current().RunningEngine().time(); }
float Clock::frameDelta() { return RunContext::Current().RunningEngine().deltaTime(); }
double Clock::realTime() { return RunContext::Current().RunningEngine().realtime(); }
// Must stay equal to Physics::kFixedStep, which stepDelta() returns: stepTime() advances by this
// length per step, so 50 steps make one game second.
float Clock::physicsStep() { return 0.02f; }
double Clock::stepTime() { return RunContext::Current().RunningEngine().stepTime(); }
float Clock::stepDelta() { return Physics::kFixedStep; }
long long Clock::frame() { return RunContext::Current().RunningEngine().frame(); }

}  // namespace Kinnoli
