// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the engine's current scene into an SDL_Renderer: sprites, widgets, labels, trails, lines and
// particle bursts, through the main camera, in sorting order. Reads the scene; never changes it.
#pragma once
#include <SDL_render.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/motion.h"
#include "backends/sdl/pictures.h"
#include "platform/core/handle.h"
#include "platform/core/render.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Sdl {

/// How the window warms pictures (the benchmarks do the same, so they time what a child sees).
namespace PictureWarmth {
/// A new scene's pictures are drawn off the main thread while the last picture stays up; the main thread
/// spends at most this per frame turning them into textures, and shows the scene anyway after the limit.
inline constexpr double kWarmBudgetMs = 8;
inline constexpr double kWarmLimitSeconds = 2;
/// While a scene plays, pictures asked for ahead (hidden ones, new objects) are uploaded a little per frame.
inline constexpr double kIdleBudgetMs = 2;
inline constexpr long long kPrepareEveryFrames = 60;
}  // namespace PictureWarmth

class SceneRenderer {
 public:
  /// Draws into `renderer` (not owned), which must outlive this object.
  explicit SceneRenderer(SDL_Renderer* renderer, PictureFonts fonts = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Clears to the main camera's background and draws every active, enabled renderer of the loaded
  /// scenes, lowest sortingOrder first (tree order among equals), in logical pixels of the engine's
  /// screen size. Trigger motions are applied here only. Does not present.
  void Draw(Engine& engine);
  /// Asks ahead for the pictures and labels of every object of the loaded scenes, shown or hidden, at the
  /// sizes and looks Draw would ask for them now (an invisible one: its opaque look, which every step of a
  /// fade draws from). Found from the scene itself, so new games need no list. Pump makes them.
  void Prepare(Engine& engine);
  /// Prepare for a scene just loaded; once its pictures are made, ForgetOtherScenes lets the last
  /// scene's go.
  ///
  /// The last frame is kept as one picture for Repeat, and the pictures only the scenes before it drew go
  /// at once, before the new scene's are made: the two scenes' pictures are never held together.
  void PrepareNewScene(Engine& engine);
  void ForgetOtherScenes();
  /// Makes prepared work into textures for about `budgetMs`; true when none is left.
  bool Pump(double budgetMs) { return pictures_.Pump(budgetMs); }
  /// Draws the last frame again, unchanged (while the next one waits for its pictures). Does not present.
  void Repeat();
  /// Writes what the renderer holds now to a PNG file; false (logged) when it cannot.
  bool SavePng(const std::string& path);
  /// Whether the last Draw put anything new on the target. A frame equal to the one already drawn is left
  /// as it is (nothing cleared, nothing copied), so an idle screen need not be presented again.
  bool changed() const { return changed_; }
  /// The target lost what was drawn on it (exposed, resized, read back): the next Draw draws in full.
  void Invalidate() { shown_ = false; }
  /// Draw commands of the last frame, and how many of them came from the kept still layer.
  int drawnCount() const { return drawn_; }
  int layeredCount() const { return layered_; }
  Pictures& pictures() { return pictures_; }

 private:
  struct Xf {  // an object's world transform, as Transform computes it
    Vec2 pos;
    Vec2 scale{1, 1};
    float rot = 0;
  };
  struct Effect {
    MotionPose pose;
    Vec2 pivot;
  };
  struct TrailPoint {
    double t;
    Vec2 p;
  };
  struct TrailRibbon {
    Ref<const Trail> owner;
    std::array<TrailPoint, 64> points{};
    int first = 0, count = 0;
    long long seen = 0;
  };
  enum class Kind { Picture, Label, TrailRibbon, Line, Particles };
  struct Item {
    int order = 0, seq = 0;
    Kind kind = Kind::Picture;
    const DrawnComponent* source = nullptr;
    const SpriteRef* sprite = nullptr;  ///< sprites and widget images: the picture (none: a plain box)
    TrailRibbon* trail = nullptr;
    Vec2 centre, size;  ///< world units, motions applied
    float rotation = 0;
    bool flip = false;
    Color color;
    Xf xf;  ///< lines: the object's transform
  };
  // One SDL call, recorded so that a frame can be compared with the one before.
  struct Cmd {
    enum class Op : unsigned char { Copy, Triangles, Fill } op = Op::Copy;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255};
    SDL_FRect rect{};
    SDL_Rect source{};  ///< copies: part of the texture (w 0 = all of it)
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  struct Frame {
    std::vector<Cmd> cmds;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  ///< relative to their command's first vertex
    SDL_Color background{};
    int width = 0, height = 0;
    float scale = 1;
    void Clear();
  };

  static Xf Child(const Xf& parent, const Transform& t);
  /// Cuts a copy down to the part inside the view (source in texels of a `textureW`×`textureH` texture, w 0 =
  /// all of it); false when none of it is in view.
  bool ClipToView(SDL_FRect& rect, SDL_Rect& source, int textureW, int textureH) const;
  void SetView(Engine& engine);
  /// `groupAlpha`: the product of the group opacities above `o`, carried down the walk.
  void Visit(SceneObject& o, const Xf& parent, float groupAlpha);
  void PrepareTree(SceneObject& o, const Xf& parent);
  void Collect(SceneObject& o, const Xf& xf, float groupAlpha);
  void Place(Item& item) const;
  TrailRibbon* TrackTrail(const Trail& t, Vec2 at);

  Vec2 ToScreen(Vec2 world) const;
  float Pixels(float world) const { return world * ppu_; }
  int OutputPixels(float logical) const;
  bool OnScreen(Vec2 centre, Vec2 size) const;
  /// One picture: centre and size in logical pixels, rotation in degrees counter-clockwise.
  void Quad(const Picture& pic, Vec2 centre, Vec2 size, float rotation, bool flip, Color want);
  void DrawPicture(const Item& item);
  void DrawLabel(const Item& item);
  void DrawLine(const Item& item);
  /// Keeps what the view shows now as one texture, for Repeat.
  void HoldLastFrame();
  void AddTriangles(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* idx, int ni);
  void FlushFlakes();

  // Particle bursts and trail ribbons (particles_trails.cpp).
  void DrawTrail(const Item& item);
  void DrawParticles(const Item& item);
  /// A picture for a particle `worldSize` wide, from a size bucket so bursts reuse a few textures.
  void Sprinkle(const std::string& picture, Vec2 world, float worldSize, float rotation, Color color);
  void Flake(Vec2 world, Vec2 size, float rotation, Color color);

  // Runs the frame's commands (frame_commands.cpp). A run of leading commands unchanged since the frame before is drawn
  // once into a kept layer and then copied whole while it stays unchanged: still backdrops and
  // pieces cost one copy instead of a blend each.
  void Execute();
  void Run(const Frame& f, size_t from, size_t to);
  static size_t CommonPrefix(const Frame& a, const Frame& b);
  bool BuildLayer(size_t count);

  SDL_Renderer* renderer_;
  Pictures pictures_;
  std::vector<Item> items_;
  std::vector<Effect> effects_;
  std::vector<SDL_Vertex> flakes_;
  std::vector<int> flakeIndices_;
  std::unordered_map<const Trail*, TrailRibbon> trails_;
  Frame frame_, previous_, layer_;
  SDL_Texture* layerTexture_ = nullptr;
  SDL_Texture* heldFrame_ = nullptr;  // the last frame while a new scene waits for its pictures
  int heldW_ = 0, heldH_ = 0;
  int layerW_ = 0, layerH_ = 0, layered_ = 0, drawn_ = 0;
  bool shown_ = false;   // previous_ is what the target holds
  double lastRealtime_ = 0;  // the engine's real time at the last Draw
  bool changed_ = true;
  bool layerValid_ = false;
  static constexpr int kSettleFrames = 20;  // frames more must stand still before a valid layer grows
  size_t stillGrowth_ = 0;                 // the least that stood still over those frames
  int growFrames_ = 0;
  double now_ = 0;
  float stepBlend_ = 1;  // how far the frame is past the last physics step, in steps
  long long frameNo_ = 0;
  int width_ = 0, height_ = 0, seq_ = 0;
  float ppu_ = 72, outScale_ = 1;
  Vec2 cameraPos_;
};

}  // namespace Kinnoli::Sdl
