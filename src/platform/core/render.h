// SPDX-License-Identifier: GPL-3.0-or-later
// What is drawn: sprites, trails, particle effects, line drawings, cameras, and the sprite resources.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Kinnoli {

/// A picture. `picture` names what the renderer draws: an emoji ("🦆"), or a procedural shape ("shape:boat").
struct SpriteImage {
  std::string name;
  std::string picture;
  Vec2 size{1, 1};  ///< world units at scale 1
};
using SpriteRef = std::shared_ptr<const SpriteImage>;

/// Axis-aligned world box.
struct Bounds {
  Vec3 center;
  Vec3 size;
  Vec3 extents() const { return size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= center.x - size.x / 2 && p.x <= center.x + size.x / 2 && p.y >= center.y - size.y / 2 &&
           p.y <= center.y + size.y / 2;
  }
};

/// Named float properties of how a renderer is drawn ("_Fade", "_Progress"); unset ones read as 0.
/// The one the renderer itself draws by, the dissolve threshold, has a slot of its own, found when it is
/// set, so drawing a frame reads a field instead of looking a name up.
class Material {
 public:
  /// Dissolves a picture: 0 whole, rising to 1 it fades and shrinks away.
  static constexpr std::string_view kThreshold = "_Threshold";

  void SetFloat(const std::string& property, float value) {
    if (property == kThreshold) {
      threshold_ = value;
      hasThreshold_ = true;
    } else {
      floats_[property] = value;
    }
  }
  float GetFloat(const std::string& property) const {
    if (property == kThreshold) return threshold_;
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
  }
  bool HasProperty(const std::string& property) const {
    return property == kThreshold ? hasThreshold_ : floats_.count(property) != 0;
  }
  float threshold() const { return threshold_; }

 private:
  std::map<std::string, float> floats_;
  float threshold_ = 0;
  bool hasThreshold_ = false;
};

/// What a drawn component is, fixed by its class when it is made: the renderer switches on it instead of
/// asking every component its type every frame.
enum class DrawKind : unsigned char { Sprite, Image, Label, Trail, Line, Particles };

/// The base of every component the renderer draws.
class DrawnComponent : public Component {
 public:
  DrawKind drawKind() const { return drawKind_; }

 protected:
  explicit DrawnComponent(DrawKind kind) : drawKind_(kind) {}

 private:
  DrawKind drawKind_;
};

/// A drawn component with a size, a sorting order and a material (everything drawn but particle bursts).
class Drawable : public DrawnComponent {
 public:
  int sortingOrder = 0;
  Material material;
  /// World bounds of what it draws.
  virtual Bounds bounds() const;
  Vec2 size{1, 1};  ///< drawn size at scale 1, world units

 protected:
  explicit Drawable(DrawKind kind) : DrawnComponent(kind) {}
};

class Sprite : public Drawable {
 public:
  Sprite() : Drawable(DrawKind::Sprite) {}
  SpriteRef sprite;
  Color color = Color::White();
  bool flipX = false;
  void SetSprite(SpriteRef s) {
    sprite = std::move(s);
    if (sprite) size = sprite->size;
  }
};

/// A fading ribbon behind a moving piece.
class Trail : public Drawable {
 public:
  Trail() : Drawable(DrawKind::Trail) {}
  Color color{1, 1, 1, 0.6f};
  float time = 0.4f;  ///< seconds a point of the ribbon lasts
  float width = 0.3f;
};

/// A polyline in local coordinates.
class LineDrawing : public Drawable {
 public:
  LineDrawing() : Drawable(DrawKind::Line) {}
  std::vector<Vec3> points;
  Color color = Color::White();
  float width = 0.1f;
};

/// A burst effect. Play() restarts it; it is visible for `duration` seconds.
class ParticleEffect : public DrawnComponent {
 public:
  ParticleEffect() : DrawnComponent(DrawKind::Particles) {}
  enum class Style { Stars, Splash, Confetti, Sparkle, Smoke };
  Style style = Style::Stars;
  Color color = Color::White();
  float duration = 1.0f;
  int count = 24;
  int sortingOrder = 50;
  void Play();
  void Stop();
  bool isPlaying() const;
  double startedAt() const { return startedAt_; }

 private:
  double startedAt_ = -1;
  bool stopped_ = true;
};

/// Orthographic 2D camera (a perspective field of view is kept for the portrait fitter).
class Camera : public Component {
 public:
  float orthographicSize = 5;  ///< half the view height, world units
  Color backgroundColor{0.5f, 0.8f, 1, 1};
  float fieldOfView = 60;  ///< degrees, vertical
  bool orthographic = true;
  /// Width / height of what the camera shows (the screen's).
  float aspect() const;
  /// Screen pixels (origin bottom-left, y up) to world; z of the result = the camera's z + screen.z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Through the main camera, or through the default view (orthographic size 5 centred on the origin)
  /// when the scene has none; input, pieces and scripted gestures all map points this way.
  static Vec3 ScreenToWorld(Vec3 screen);
  static Vec3 WorldToScreen(Vec3 world);
};

/// The first active, enabled camera whose object is tagged "MainCamera", or nullptr.
Camera* MainCamera();

/// Sprite resources by path ("Stickers/sticker_7").
class SpriteResources {
 public:
  static void RegisterSprite(const std::string& path, SpriteImage sprite);
  /// The sprite at `path`, or nullptr when there is none (callers log).
  static SpriteRef LoadSprite(const std::string& path);
  /// Drops cached resources no longer used anywhere.
  static void UnloadUnusedAssets();
  static void Clear();
  static int unloadCount();
};

/// A flat or procedural sprite without a resource path.
SpriteRef MakeSprite(std::string picture, Vec2 size = {1, 1}, std::string name = {});

}  // namespace Kinnoli
