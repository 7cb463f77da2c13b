// What the scenes with an in-scene win handler share: the handler's confetti and egg, the star row,
// the pieces' sounds and burst, and the autoplayer's drag hints.
#include "app/closing_script.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "scenes/builders.h"
#include "platform/engine.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {

HandlerParts AddSceneHandlerParts(SceneObject& handler, int firstScene, int lastScene) {
  HandlerParts parts = AddWinHandlerParts(handler);
  // After the sticker another scene of the same game follows, so the child can play on.
  if (SceneObject* t = handler.FindChild("SceneTransition"))
    if (auto* transition = t->Get<NextSceneTransition>()) {
      transition->MinNextScene = firstScene;
      transition->MaxNextScene = lastScene + 1;
    }
  return parts;
}

void AddStarRow(int count, float y) {
  constexpr float kPitch = 0.9f;
  const float left = -kPitch * static_cast<float>(count - 1) / 2;
  for (int i = 0; i < count; ++i) {
    SceneObject& star = MakeRoot("Star" + std::to_string(i + 1), {left + kPitch * static_cast<float>(i), y, 0});
    AddImage(star, "shape:star", {0.8f, 0.8f}, Layer::CloseButton - 1, kStarUnearned);
  }
}

void AddPieceSounds(bool suction) {
  MakeRoot("Pop").Add<AudioSource>()->clip = AudioClips::Get(Clip::Pop);
  MakeRoot("Oo").Add<AudioSource>()->clip = AudioClips::Get(Clip::Oo);
  if (suction) MakeRoot("Suction").Add<AudioSource>()->clip = AudioClips::Get(Clip::Suction);
}

SceneObject& AddPoof() {
  SceneObject& poof = MakeRoot("PoofExplosionStars");
  auto* stars = poof.Add<ParticleEffect>();
  stars->style = ParticleEffect::Style::Stars;
  stars->color = {1, 0.92f, 0.35f, 1};
  stars->sortingOrder = Layer::Egg - 1;
  return poof;
}

AnimationController& AddPieceMotions(SceneObject& piece, const char* jump) {
  auto* anim = piece.Add<AnimationController>();
  anim->motions["FalseShake"] = {Motion::Kind::Shake, 0.5f, 0.25f};
  if (jump) anim->motions[jump] = {Motion::Kind::Hop, 0.6f, 0.7f};
  return *anim;
}

void AddDragHint(SceneObject& piece, SceneObject& target, std::function<bool()> placed) {
  auto* hint = piece.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = &target;
  hint->done = std::move(placed);
}

}  // namespace Kinnoli::Scenes

namespace Kinnoli::Scenes {

void RegisterSortingCookingGames(Engine& engine) {
  struct Game {
    const char* prefix;
    int first, last;
    void (*build)(int);
  };
  constexpr Game kGames[] = {
      {"Number", 107, 110, BuildNumbers},
      {"ColoredToys", 111, 114, BuildColoredToys},
      {"Cooking", 124, 126, BuildCooking},
      {"PickUp", 127, 129, BuildPickUp},
  };
  for (const Game& g : kGames)
    for (int i = g.first; i <= g.last; ++i)
      engine.RegisterScene({i, std::string(g.prefix) + " " + std::to_string(i), [build = g.build, i] { build(i); }});
}

}  // namespace Kinnoli::Scenes
