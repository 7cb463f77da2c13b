// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/staged_scene.h"

#include "app/closing_script.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

// Staged scenes get their common parts here: the win effects, egg, onward transition and star row
// around a handler, the drag hint for a piece, and the registration that ties scene numbers to
// builders. A builder runs when its registered callback is called with the scene number.
constexpr Color kStarGrey{0.55f, 0.55f, 0.6f, 0.9f};
constexpr float kStarSize = 0.75f;
constexpr float kStarPitch = 0.85f;
constexpr float kStarRowY = 4.35f;

// With 3 stars x0 is -0.85 and they stand at -0.85, 0 and 0.85; with 0 the loop adds none. Names
// count from 1, "Star1" onwards.
void AddStarRow(int stars) {
  // Centred at the top, clear of the close button in the top-left corner.
  const float x0 = -kStarPitch * static_cast<float>(stars - 1) / 2;
  for (int i = 0; i < stars; ++i) {
    SceneObject& star =
        MakeRoot("Star" + std::to_string(i + 1), {x0 + kStarPitch * static_cast<float>(i), kStarRowY, 0});
    AddImage(star, "shape:star", {kStarSize, kStarSize}, Layer::CloseButton - 1, kStarGrey);
  }
}

}  // namespace

void AddStagedParts(SceneObject& handlerObject, StagedHandler& handler, const StagedSceneLayout& layout) {
  // The confetti is made in either case; a layout without it has it destroyed, and handler.Win
  // keeps the value it had.
  auto [confetti, egg] = AddWinHandlerParts(handlerObject);
  if (layout.confetti)
    handler.Win = confetti;
  else
    Destroy(confetti);
  handler.PecahTelur = egg;
  egg->transform.localPosition = layout.eggAt;
  // After the sticker the game goes on with another of its scenes.
  if (SceneObject* t = handlerObject.FindChild("SceneTransition"))
    if (auto* transition = t->Get<NextSceneTransition>()) {
      transition->MinNextScene = layout.nextFirst;
      // The upper bound is stored one past the last scene, so a layout of 94 to 97 becomes 94 and
      // 98.
      transition->MaxNextScene = layout.nextLast + 1;
    }
  AddStarRow(layout.stars);
  AddDropSounds();
  AddCloseButton();
}

// Both callbacks are moved into the hint and outlive this call, so whatever they capture must stay
// valid or be checked by them.
PlayHint& AddDragHint(SceneObject& piece, SceneObject& target, float reach, std::function<bool()> placed,
                      std::function<bool()> ready) {
  auto* hint = piece.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = &target;
  hint->done = std::move(placed);
  hint->ready = std::move(ready);
  hint->reach = reach;
  return *hint;
}

}  // namespace Kinnoli::Scenes

namespace Kinnoli::Scenes {

void RegisterStagedGames(Engine& engine) {
  struct Game {
    int first, last;
    const char* prefix;
    void (*build)(int);
  };
  constexpr Game kGames[] = {{78, 80, "MomAndBaby", BuildMomAndBaby},
                             {94, 97, "Tractor", BuildTractor},
                             {98, 101, "FruitBasket", BuildFruitBasket},
                             {102, 106, "ToysPick", BuildToysPick}};
  // Both ends of a range are included, giving "Tractor 94" to "Tractor 97". The callback holds its
  // own copies of the builder and number, as the loop variables are gone when it runs.
  for (const Game& g : kGames)
    for (int i = g.first; i <= g.last; ++i)
      engine.RegisterScene({i, std::string(g.prefix) + " " + std::to_string(i), [build = g.build, i] { build(i); }});
}

}  // namespace Kinnoli::Scenes
