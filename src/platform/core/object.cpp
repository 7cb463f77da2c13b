// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/object.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform; }
bool Component::enabledInTree() const { return enabled && owner_ && owner_->activeInTree(); }
void Component::StartRoutine(Routine routine) { owner_->engine().StartRoutine(this, std::move(routine)); }
Engine& Component::engine() const { return owner_->engine(); }

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const { return owner_->parent() ? &owner_->parent()->transform : nullptr; }

Vec3 Transform::LocalToWorld(Vec3 p) const {
  Vec3 s = worldScale();
  float r = rotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 o = position();
  float x = p.x * s.x, y = p.y * s.y;
  return {o.x + c * x - sn * y, o.y + sn * x + c * y, o.z + p.z * s.z};
}

Vec3 Transform::WorldToLocal(Vec3 w) const {
  Vec3 s = worldScale();
  float r = -rotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 o = position();
  float dx = w.x - o.x, dy = w.y - o.y;
  float x = c * dx - sn * dy, y = sn * dx + c * dy;
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(x, s.x), div(y, s.y), div(w.z - o.z, s.z)};
}

Vec3 Transform::position() const {
  if (Transform* p = parent()) return p->LocalToWorld(localPosition);
  return localPosition;
}

void Transform::SetPosition(Vec3 world) {
  if (Transform* p = parent()) localPosition = p->WorldToLocal(world);
  else localPosition = world;
}

Vec3 Transform::worldScale() const {
  Vec3 s = localScale;
  for (Transform* p = parent(); p; p = p->parent()) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

float Transform::rotation() const {
  float r = localRotation;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
  return r;
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string n) : name(std::move(n)) { transform.owner_ = this; }
SceneObject::~SceneObject() = default;

bool SceneObject::activeInTree() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (active_ == on) return;
  bool was = activeInTree();
  active_ = on;
  if (!engine_->building()) Trace::Active(name, on);
  if (on && !was && activeInTree()) engine_->OnActivated(*this);
  if (!on && was) engine_->OnDeactivated(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  engine_->Register(raw);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

void SceneObject::SetParent(SceneObject* p) { engine_->Reparent(this, p); }

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

SceneObject& SceneObject::CreateChild(std::string childName) {
  return engine_->CreateObject(std::move(childName), this);
}

void VisitActiveObjects(const std::function<void(SceneObject&)>& visit) {
  RunContext::Current().RunningEngine().Visit(visit, false);
}

SceneObject* SceneObject::FindByName(std::string_view n) {
  SceneObject* found = nullptr;
  VisitActiveObjects([&](SceneObject& o) {
    if (!found && o.name == n) found = &o;
  });
  return found;
}

SceneObject* SceneObject::FindByTag(std::string_view t) {
  SceneObject* found = nullptr;
  VisitActiveObjects([&](SceneObject& o) {
    if (!found && o.tag == t) found = &o;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindAllByTag(std::string_view t) {
  std::vector<SceneObject*> out;
  VisitActiveObjects([&](SceneObject& o) {
    if (o.tag == t) out.push_back(&o);
  });
  return out;
}

std::vector<SceneObject*> SceneObject::FindByNamePrefix(std::string_view prefix) {
  std::vector<SceneObject*> out;
  VisitActiveObjects([&](SceneObject& o) {
    if (o.name.starts_with(prefix)) out.push_back(&o);
  });
  return out;
}

// Each reaches the engine of the object it is given; only a template copy made at the root has none to ask.
void Destroy(SceneObject* object, float delay) {
  if (object) object->engine().RequestDestroy(object, delay);
}
void Destroy(Component* component) {
  if (component) component->engine().RequestDestroy(component);
}
void KeepAcrossScenes(SceneObject* object) {
  if (object) object->engine().MarkPersistent(object);
}
SceneObject* Instantiate(const Template& source, Vec3 position, SceneObject* parent) {
  Engine& engine = parent ? parent->engine() : RunContext::Current().RunningEngine();
  return engine.Instantiate(source, position, parent);
}

}  // namespace Kinnoli
