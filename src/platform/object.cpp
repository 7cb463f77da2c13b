/*
 * Works out world transforms, active state and child paths by walking the object tree, and hands
 * whatever concerns the whole scene to the current Engine. World values are not cached: each read
 * climbs the parent links, so a change to a parent shows in its descendants at the next read. The
 * searches by name, tag and prefix all go through VisitActiveObjects. SetActive checks that an
 * engine exists; the other calls that reach the engine expect one to be current.
 */
#include "platform/object.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace Kinnoli {

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform; }
// The owner is tested because a component has none until Attach sets it.
bool Component::isActiveAndEnabled() const { return enabled && owner_ && owner_->activeInHierarchy(); }
void Component::StartRoutine(Routine routine) { Engine::Current().StartRoutine(this, std::move(routine)); }

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const { return owner_->parent() ? &owner_->parent()->transform : nullptr; }

// Scales first, then rotates, then moves. With scale 2, rotation 90 and position (5,0), the point
// (1,0) becomes (2,0), then (0,2), then (5,2).
Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec3 s = lossyScale();
  float r = rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 o = position();
  float x = p.x * s.x, y = p.y * s.y;
  return {o.x + c * x - sn * y, o.y + sn * x + c * y, o.z + p.z * s.z};
}

// Undoes TransformPoint in reverse order: subtract the position, rotate by the negative angle,
// then divide by the scale.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
  Vec3 s = lossyScale();
  float r = -rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), sn = std::sin(r);
  Vec3 o = position();
  float dx = w.x - o.x, dy = w.y - o.y;
  float x = c * dx - sn * dy, y = sn * dx + c * dy;
  // An axis scaled to 0 has no inverse; it gives 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(x, s.x), div(y, s.y), div(w.z - o.z, s.z)};
}

Vec3 Transform::position() const {
  // Recursive: the parent's TransformPoint asks for its own position(), and so on up to the root.
  if (Transform* p = parent()) return p->TransformPoint(localPosition);
  return localPosition;
}

void Transform::SetPosition(Vec3 world) {
  if (Transform* p = parent()) localPosition = p->InverseTransformPoint(world);
  else localPosition = world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  // Multiplies axis by axis and ignores the rotations in between, so the skew of a turned child
  // under an unevenly scaled parent is not represented.
  for (Transform* p = parent(); p; p = p->parent()) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

float Transform::rotation() const {
  float r = localRotation;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
  return r;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) { transform.owner_ = this; }
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  // Read before the flag changes; afterwards a deactivated object would look as if it had been
  // inactive already.
  bool was = activeInHierarchy();
  active_ = on;
  // Without an engine only the flag changes: nothing is traced and nobody is notified.
  if (!Engine::HasCurrent()) return;
  if (!Engine::Current().building()) Trace::Active(name, on);
  // Under an inactive ancestor the object is still not active, so the engine hears nothing when
  // the flag is switched on.
  if (on && !was && activeInHierarchy()) Engine::Current().OnActivated(*this);
  if (!on && was) Engine::Current().OnDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before Register, so the engine receives a component that already knows its
  // object.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Engine::Current().Register(raw);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Without a slash, find gives npos and substr takes the whole rest. An empty path returns this
    // object, and "Front/" finds the same child as "Front".
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == part) {
        // The first child of that name wins; a later namesake is not tried if the rest of the path
        // fails below this one.
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

void GameObject::SetParent(GameObject* p) { Engine::Current().Reparent(this, p); }

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

GameObject& GameObject::CreateChild(std::string childName) {
  return Engine::Current().CreateObject(std::move(childName), this);
}

void VisitActiveObjects(const std::function<void(GameObject&)>& visit) { Engine::Current().Visit(visit, false); }

GameObject* GameObject::Find(std::string_view n) {
  GameObject* found = nullptr;
  VisitActiveObjects([&](GameObject& o) {
    // The visit cannot be stopped early, so the test on found keeps the first match.
    if (!found && o.name == n) found = &o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  GameObject* found = nullptr;
  VisitActiveObjects([&](GameObject& o) {
    if (!found && o.tag == t) found = &o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  VisitActiveObjects([&](GameObject& o) {
    if (o.tag == t) out.push_back(&o);
  });
  return out;
}

std::vector<GameObject*> GameObject::FindByNamePrefix(std::string_view prefix) {
  std::vector<GameObject*> out;
  VisitActiveObjects([&](GameObject& o) {
    // An empty prefix matches every object visited.
    if (o.name.starts_with(prefix)) out.push_back(&o);
  });
  return out;
}

void Destroy(GameObject* object, float delay) { Engine::Current().RequestDestroy(object, delay); }
void Destroy(Component* component) { Engine::Current().RequestDestroy(component); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().MarkPersistent(object); }
GameObject* Instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
  return Engine::Current().Instantiate(prefab, position, parent);
}

}  // namespace Kinnoli
