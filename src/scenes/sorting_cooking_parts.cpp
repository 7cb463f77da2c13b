// SPDX-License-Identifier: GPL-3.0-or-later
// What the coloured-toys, numbers, cooking and pick-up scenes share beyond the staged scene parts: the
// burst of a correct drop, the pieces' motions, and their place in the catalogue.
#include "platform/core/animation.h"
#include "platform/core/engine.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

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
