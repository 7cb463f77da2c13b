// Scene objects: named, tagged, nested, with a transform and the components that give them behaviour.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace Kinnoli {

class GameObject;
class Engine;
class Routine;

/// Base of every behaviour. Callbacks run on the main loop in the order written down in engine.h.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// Called once when the object is first active after being created (templates: after the whole copy is built).
  virtual void Awake() {}
  /// Called once before the first Update the component takes part in.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  /// Called once per fixed physics step (0.02 s).
  virtual void FixedUpdate() {}
  /// The primary pointer went down on this object's box collider.
  virtual void OnMouseDown() {}
  /// The pointer that went down on this object was released, wherever it is now.
  virtual void OnMouseUp() {}
  /// Called when the object (or this component) is destroyed, children before parents.
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *owner_; }
  class Transform& transform() const;
  bool enabled = true;
  /// True when enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// A component of type T on the same object, or nullptr.
  template <class T>
  T* GetComponent() const;

  /// Starts a timed routine owned by this component's object; it ends with the object (destroy or deactivate).
  void StartRoutine(Routine routine);

  LifeToken Life() const { return life_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  LifeToken life_ = std::make_shared<const bool>(true);
  bool awoken_ = false;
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
  Vec3 lossyScale() const;
  float rotation() const;  ///< world rotation in degrees
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
};

/// A named node of the scene tree. Owns its components and children.
class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  /// Activating wakes components not yet awake; deactivating ends the routines hosted in the subtree.
  void SetActive(bool on);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// First component of type T on this object or its descendants (depth first, this object first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf())
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Finds a descendant by a "/"-separated path of child names ("Front/Picture"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  /// Moves this object under `parent` (nullptr = root of its scene), keeping its local transform.
  void SetParent(GameObject* parent);
  GameObject& root();

  /// Creates a child object in the same scene.
  GameObject& CreateChild(std::string childName);

  LifeToken Life() const { return life_; }
  bool destroyPending() const { return destroyPending_; }
  int scene() const { return scene_; }
  bool persistent() const { return scene_ == kPersistentScene; }
  static constexpr int kPersistentScene = -1;

  // Scene-wide look-ups (active objects only, persistent ones included).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static std::vector<GameObject*> FindByNamePrefix(std::string_view prefix);
  template <class T>
  static T* FindObjectOfType();
  template <class T>
  static std::vector<T*> FindObjectsOfType();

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
      if (includeInactive || ch->activeSelf()) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  LifeToken life_ = std::make_shared<const bool>(true);
  bool active_ = true;
  bool destroyPending_ = false;
  int scene_ = 0;
  std::uint64_t serial_ = 0;  // creation order, breaks ties in hit tests and dumps
};

/// Destroys an object (with its children) at the end of the frame, or after `delay` game seconds.
void Destroy(GameObject* object, float delay = 0);
/// Destroys one component at the end of the frame.
void Destroy(Component* component);
/// Marks a root object to survive scene loads (a child marks its root).
void DontDestroyOnLoad(GameObject* object);

/// A template: a name and a builder that fills a fresh object. Instantiate names the copy "Name(Clone)".
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};
/// Builds a copy of the template in the active scene, then wakes it. Returns nullptr for an empty template.
GameObject* Instantiate(const Prefab& prefab, Vec3 position = {}, GameObject* parent = nullptr);

}  // namespace Kinnoli

namespace Kinnoli {
template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

/// Visits every active object of every loaded scene (persistent ones included) in creation order.
void VisitActiveObjects(const std::function<void(GameObject&)>& visit);

template <class T>
T* GameObject::FindObjectOfType() {
  T* found = nullptr;
  VisitActiveObjects([&](GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType() {
  std::vector<T*> out;
  VisitActiveObjects([&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  });
  return out;
}
}  // namespace Kinnoli
