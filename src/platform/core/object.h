// SPDX-License-Identifier: GPL-3.0-or-later
// Scene objects: named, tagged, nested, with a transform and the components that give them behaviour.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace Kinnoli {

class SceneObject;
class Engine;
class Routine;
class Collider;
struct Contact;

/// A pointer press as the input phase found it.
struct PointerPress {
  Vec2 screen;  ///< pixels, origin bottom-left
  Vec3 world;   ///< the same point in the world, through the main camera (the default view without one)
};

/// Base of every behaviour. Callbacks run on the main loop in the order written down in engine.h.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// Called once when the object is first active after being created (templates: after the whole copy is built).
  virtual void OnCreate() {}
  /// Called once before the first frame the component takes part in (before its first OnFrame).
  virtual void OnBegin() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  /// Called once per fixed physics step (0.02 s).
  virtual void OnPhysicsStep() {}
  /// The primary pointer went down on this object's box collider.
  virtual void OnPress() {}
  /// The same press with where it went down, for what needs the point (a dragged piece's grip); by
  /// default OnPress.
  virtual void OnPointerPress(const PointerPress& /*press*/) { OnPress(); }
  /// The pointer that went down on this object was released, wherever it is now.
  virtual void OnRelease() {}
  /// True for what a child would drag (the games' pieces). In tap mode (Input::tapMode) a tap on such an
  /// object delivers its press and holds back the release; the next tap anywhere (a button too) moves the
  /// pointer there and, a frame later, delivers that release. A real drag still drags.
  virtual bool CarriedByTaps() const { return false; }
  /// Called when the object (or this component) is destroyed, children before parents.
  virtual void OnEnd() {}

  // Physics notifications. Collected during a physics step and delivered after it (so a callback may create,
  // destroy, enable or disable bodies and colliders), to the components of the collider's object and, when
  // the collider sits below its body, of the body's object too.
  /// Two solid colliders began touching.
  virtual void OnContactBegin(const Contact&) {}
  /// Two solid colliders still touch after a physics step (not reported while all bodies involved sleep).
  virtual void OnContactStay(const Contact&) {}
  /// Two solid colliders stopped touching (also when one is disabled or destroyed: a destroyed one is
  /// reported after the next step, with the contact's `other` none).
  virtual void OnContactEnd(const Contact&) {}
  /// A collider began overlapping a trigger area; both sides hear it, each with the other's collider.
  virtual void OnAreaEnter(Collider& /*other*/) {}
  /// The overlap ended (also when one side is disabled or destroyed). `other` is none when it was destroyed:
  /// the survivor hears of it after the next step.
  virtual void OnAreaExit(Collider* /*other*/) {}

  SceneObject& owner() const { return *owner_; }
  class Transform& transform() const;
  bool enabled = true;
  /// True when enabled and its object is active in the tree (it and all its parents).
  bool enabledInTree() const;

  /// A component of type T on the same object, or nullptr.
  template <class T>
  T* Get() const;

  /// Starts a timed routine owned by this component's object; it ends with the object (destroy or deactivate).
  void StartRoutine(Routine routine);
  /// The engine of this component's object: its clock, input, scenes and the run's context.
  Engine& engine() const;

  LifeToken Life() const { return life_; }
  bool created() const { return created_; }
  bool started() const { return started_; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  LifeToken life_ = std::make_shared<const bool>(true);
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

/// Position, scale and rotation relative to the parent. Rotation is about z, in degrees.
class Transform {
 public:
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;

  Vec3 position() const;  ///< world position
  void SetPosition(Vec3 world);
  Vec3 worldScale() const;
  float rotation() const;  ///< world rotation in degrees
  Vec3 LocalToWorld(Vec3 local) const;
  Vec3 WorldToLocal(Vec3 world) const;

  SceneObject& owner() const { return *owner_; }
  Transform* parent() const;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
};

/// A named node of the scene tree. Owns its components and children.
class SceneObject {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag;  ///< empty when untagged
  int layer = 0;    ///< physics layer index (PhysicsLayers); 0 is "Default"
  Transform transform;
  /// Whether the window paints this object's pictures ahead while it is hidden, so that it shows at once.
  /// A panel only a grown-up opens says no: a child's screen does not hold pictures nobody may see.
  bool drawnAhead = true;
  /// With drawnAhead false: painted ahead after all while this object shows (the gate in front of the
  /// panel, which takes a grown-up some seconds to pass).
  Ref<SceneObject> drawnAheadWhile;

  bool active() const { return active_; }
  bool activeInTree() const;
  /// Activating runs OnCreate for components not yet created; deactivating ends the routines hosted in the subtree.
  void SetActive(bool on);

  template <class T, class... Args>
  T* Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// First component of type T on this object or its descendants (depth first, this object first).
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (auto* t = Get<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->active())
        if (auto* t = ch->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Finds a descendant by a "/"-separated path of child names ("Front/Picture"), inactive ones included.
  SceneObject* FindChild(std::string_view path) const;
  /// Moves this object under `parent` (nullptr = root of its scene), keeping its local transform.
  void SetParent(SceneObject* parent);
  SceneObject& root();

  /// Creates a child object in the same scene.
  SceneObject& CreateChild(std::string childName);

  LifeToken Life() const { return life_; }
  /// The engine that made this object (and drives its scene).
  Engine& engine() const { return *engine_; }
  bool destroyPending() const { return destroyPending_; }
  int scene() const { return scene_; }
  bool persistent() const { return scene_ == kPersistentScene; }
  static constexpr int kPersistentScene = -1;

  // Scene-wide look-ups (active objects only, persistent ones included).
  static SceneObject* FindByName(std::string_view name);
  static SceneObject* FindByTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllByTag(std::string_view tag);
  static std::vector<SceneObject*> FindByNamePrefix(std::string_view prefix);
  template <class T>
  static T* FindFirst();
  template <class T>
  static std::vector<T*> FindAll();

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->active()) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  SceneObject* parent_ = nullptr;
  Engine* engine_ = nullptr;
  LifeToken life_ = std::make_shared<const bool>(true);
  bool active_ = true;
  bool destroyPending_ = false;
  int scene_ = 0;
  std::uint64_t serial_ = 0;  // creation order, breaks ties in hit tests and dumps
};

/// Destroys an object (with its children) at the end of the frame, or after `delay` game seconds.
void Destroy(SceneObject* object, float delay = 0);
/// Destroys one component at the end of the frame.
void Destroy(Component* component);
/// Marks a root object to survive scene loads (a child marks its root).
void KeepAcrossScenes(SceneObject* object);

/// A template: a name and a builder that fills a fresh object. Instantiate names the copy "Name(Clone)".
struct Template {
  std::string name;
  std::function<void(SceneObject&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};
/// Builds a copy of the template in the active scene, then runs its OnCreate calls. Returns nullptr for an empty
/// template.
SceneObject* Instantiate(const Template& source, Vec3 position = {}, SceneObject* parent = nullptr);

}  // namespace Kinnoli

namespace Kinnoli {
template <class T>
T* Component::Get() const {
  return owner_ ? owner_->Get<T>() : nullptr;
}

/// Visits every active object of every loaded scene (persistent ones included) in creation order.
void VisitActiveObjects(const std::function<void(SceneObject&)>& visit);

template <class T>
T* SceneObject::FindFirst() {
  T* found = nullptr;
  VisitActiveObjects([&](SceneObject& o) {
    if (!found) found = o.Get<T>();
  });
  return found;
}
template <class T>
std::vector<T*> SceneObject::FindAll() {
  std::vector<T*> out;
  VisitActiveObjects([&](SceneObject& o) {
    for (auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  });
  return out;
}
}  // namespace Kinnoli
