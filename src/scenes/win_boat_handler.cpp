// SPDX-License-Identifier: GPL-3.0-or-later
// The parts every persistent win handler's template carries (confetti, the way on, the surprise egg with
// its sticker card), and the duck-boat handler's template.
#include "app/closing_script.h"
#include "minigames/handlers/win_boat.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {

HandlerParts AddWinHandlerParts(SceneObject& root) {
  SceneObject& confetti = MakeChild(root, "Win", {0, 2, 0});
  auto* burst = confetti.Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Confetti;
  burst->duration = 3;
  burst->count = 80;
  burst->sortingOrder = Layer::Confetti;

  SceneObject& transitionObject = MakeChild(root, "SceneTransition");
  auto* transition = transitionObject.Add<NextSceneTransition>();
  transition->WinContainer = &root;
  // The menu follows the egg unless the game's start (MakePersistentHandler) tells it the game's own way on.
  transition->MinNextScene = 1;
  transition->MaxNextScene = 2;

  SceneObject& egg = MakeChild(root, "PecahTelur");
  auto* button = egg.Add<EggButton>();
  auto* collider = egg.Add<BoxCollider>();
  collider->size = {2.4f, 3.0f};
  egg.Add<AnimationController>()->motions["Pressed"] = {Motion::Kind::Squash, 0.2f, 0.15f};
  egg.Add<AudioSource>()->clip = AudioClips::Get(Clip::Crack);
  auto* hint = egg.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->finale = true;
  hint->done = [col = Ref<BoxCollider>(collider)] { return !col || !col->enabled; };

  SceneObject& whole = MakeChild(egg, "Utuh");
  AddSprite(whole, "🥚", {2.6f, 3.0f}, Layer::Egg + 2);
  SceneObject& cracked = MakeChild(egg, "Pecah");
  AddSprite(cracked, "shape:egg_cracked", {2.8f, 3.0f}, Layer::Egg + 4);  // in front: the card rises out of it
  cracked.SetActive(false);
  SceneObject& stars = MakeChild(egg, "Stars");
  auto* sparkle = stars.Add<ParticleEffect>();
  sparkle->style = ParticleEffect::Style::Stars;
  sparkle->color = {1, 0.9f, 0.3f, 1};
  sparkle->sortingOrder = Layer::Egg + 5;

  // The card waits inside the shell, behind its front, and rises clear of the lid (EggButton moves the
  // pool up to y 1.7).
  SceneObject& pool = MakeChild(egg, "StickerPool", {0, -0.5f, 0});
  SceneObject& sticker = MakeChild(pool, "Sticker", {0, 0.9f, 0});
  SceneObject& front = MakeChild(sticker, "Front");
  AddSprite(front, "shape:card", {2.2f, 2.6f}, Layer::Egg + 2);
  SceneObject& picture = MakeChild(front, "Picture");
  auto* pictureRenderer = picture.Add<Sprite>();
  pictureRenderer->sortingOrder = Layer::Egg + 3;
  pictureRenderer->size = kStickerSize;
  sticker.SetActive(false);

  button->SceneTransition = &transitionObject;
  button->Utuh = &whole;
  button->Pecah = &cracked;
  button->Stars = &stars;
  button->StickerPool = &pool;
  button->Sticker = &sticker;

  egg.SetActive(false);
  return {&confetti, &egg};
}

Template WinBoatHandlerTemplate() {
  return {"WinBoatHandler", [](SceneObject& root) { AddTaggedWinHandler<WinBoat>(root)->FloatTime = 2; }};
}

}  // namespace Kinnoli::Scenes
