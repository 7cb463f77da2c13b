// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/render.h"

#include <map>
#include <mutex>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/services/trace.h"

namespace Kinnoli {

// Sizes drawables, times particle effects, converts between screen and world points, and keeps
// sprites by path. The static camera conversions use the main camera when there is one, and
// otherwise a default camera at the origin. Registered sprites sit in the current RunContext
// behind a mutex and are handed out as shared pointers to constant images, so a replaced or
// cleared sprite lives on while someone holds it.
Bounds Drawable::bounds() const {
  Vec3 s = transform().worldScale();
  return {transform().position(), {size.x * std::fabs(s.x), size.y * std::fabs(s.y), 0}};
}

void ParticleEffect::Play() {
  startedAt_ = engine().time();
  stopped_ = false;
  Trace::Particles(owner().name);
}
void ParticleEffect::Stop() { stopped_ = true; }
bool ParticleEffect::isPlaying() const {
  // Playing ends by itself once duration has passed, with no call to Stop. A negative start time
  // counts as never played.
  return !stopped_ && startedAt_ >= 0 && engine().time() < startedAt_ + duration;
}

float Camera::aspect() const {
  const Engine& e = engine();
  return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Engine& e = engine();
  float h = static_cast<float>(e.screenHeight()), w = static_cast<float>(e.screenWidth());
  Vec3 c = transform().position();
  // World units per pixel; orthographicSize is half the view's height. With size 5 and a height of
  // 1000 it is 0.01, so 100 pixels right of the centre is 1 unit.
  float unit = 2 * orthographicSize / h;
  return {c.x + (screen.x - w / 2) * unit, c.y + (screen.y - h / 2) * unit, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Engine& e = engine();
  float h = static_cast<float>(e.screenHeight()), w = static_cast<float>(e.screenWidth());
  Vec3 c = transform().position();
  float px = h / (2 * orthographicSize);
  // The inverse of ScreenToWorldPoint; z becomes the distance from the camera along z.
  return {w / 2 + (world.x - c.x) * px, h / 2 + (world.y - c.y) * px, world.z - c.z};
}

namespace {
// The default view: the engine's screen, a camera of the default size at the origin.
float DefaultPixelsPerUnit() {
  return static_cast<float>(RunContext::Current().RunningEngine().screenHeight()) / (2 * Camera{}.orthographicSize);
}
}  // namespace

Vec3 Camera::ScreenToWorld(Vec3 screen) {
  if (Camera* cam = MainCamera()) return cam->ScreenToWorldPoint(screen);
  const Engine& e = RunContext::Current().RunningEngine();
  const float px = DefaultPixelsPerUnit();
  return {(screen.x - e.screenWidth() / 2.0f) / px, (screen.y - e.screenHeight() / 2.0f) / px, screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) {
  if (Camera* cam = MainCamera()) return cam->WorldToScreenPoint(world);
  const Engine& e = RunContext::Current().RunningEngine();
  const float px = DefaultPixelsPerUnit();
  return {e.screenWidth() / 2.0f + world.x * px, e.screenHeight() / 2.0f + world.y * px, world.z};
}

Camera* MainCamera() {
  Camera* found = nullptr;
  VisitActiveObjects([&](SceneObject& o) {
    // The visit goes on after a match, so this check makes the first one win. A tagged object
    // without an enabled Camera is passed over.
    if (found || o.tag != "MainCamera") return;
    if (auto* c = o.Get<Camera>(); c && c->enabled) found = c;
  });
  return found;
}

namespace {
struct ResourceState {
  std::mutex mutex;
  std::map<std::string, SpriteRef> sprites;
  int unloads = 0;
};
ResourceState& Res() { return RunContext::Current().Get<ResourceState>(); }
}  // namespace

void SpriteResources::RegisterSprite(const std::string& path, SpriteImage sprite) {
  auto& r = Res();
  std::lock_guard lock(r.mutex);
  if (sprite.name.empty()) sprite.name = path;
  // Registering a path again replaces the pointer, not the image that earlier callers hold.
  r.sprites[path] = std::make_shared<const SpriteImage>(std::move(sprite));
}

SpriteRef SpriteResources::LoadSprite(const std::string& path) {
  auto& r = Res();
  std::lock_guard lock(r.mutex);
  auto it = r.sprites.find(path);
  return it == r.sprites.end() ? nullptr : it->second;
}

void SpriteResources::UnloadUnusedAssets() {
  auto& r = Res();
  std::lock_guard lock(r.mutex);
  // Only counts the call; registered sprites stay loaded.
  ++r.unloads;
}
int SpriteResources::unloadCount() { return Res().unloads; }

void SpriteResources::Clear() {
  auto& r = Res();
  std::lock_guard lock(r.mutex);
  r.sprites.clear();
  r.unloads = 0;
}

SpriteRef MakeSprite(std::string picture, Vec2 size, std::string name) {
  SpriteImage s;
  // Must come before picture is moved from, since an empty name falls back to a copy of it.
  s.name = name.empty() ? picture : std::move(name);
  s.picture = std::move(picture);
  s.size = size;
  return std::make_shared<const SpriteImage>(std::move(s));
}

}  // namespace Kinnoli
