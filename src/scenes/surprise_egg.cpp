// The surprise egg of an in-scene win handler: the egg, its sticker card and the way on after it.
#include "app/closing_script.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "platform/input.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {

SceneObject& AddSurpriseEgg(SceneObject& parent, Vec3 position, int firstNext, int lastNext) {
  SceneObject& transitionObject = MakeChild(parent, "SceneTransition");
  auto* transition = transitionObject.Add<NextSceneTransition>();
  transition->MinNextScene = firstNext;
  transition->MaxNextScene = lastNext + 1;

  SceneObject& egg = MakeChild(parent, "PecahTelur", position);
  auto* button = egg.Add<EggButton>();
  egg.Add<BoxCollider>()->size = {2.4f, 3.0f};
  egg.Add<AnimationController>()->motions["Pressed"] = {Motion::Kind::Squash, 0.2f, 0.15f};
  egg.Add<AudioSource>()->clip = AudioClips::Get(Clip::Crack);
  auto* hint = egg.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [col = Ref<BoxCollider>(egg.Get<BoxCollider>())] { return !col || !col->enabled; };

  SceneObject& whole = MakeChild(egg, "Utuh");
  AddSprite(whole, "🥚", {2.6f, 3.0f}, Layer::Egg + 2);
  SceneObject& cracked = MakeChild(egg, "Pecah");
  AddSprite(cracked, "shape:egg_cracked", {2.8f, 3.0f}, Layer::Egg + 4);
  cracked.SetActive(false);
  SceneObject& stars = MakeChild(egg, "Stars");
  auto* sparkle = stars.Add<ParticleEffect>();
  sparkle->style = ParticleEffect::Style::Stars;
  sparkle->color = {1, 0.9f, 0.3f, 1};
  sparkle->sortingOrder = Layer::Egg + 5;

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
  return egg;
}

SceneObject& AddConfetti(SceneObject& parent, Vec3 position) {
  SceneObject& confetti = MakeChild(parent, "Win", position);
  auto* burst = confetti.Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Confetti;
  burst->duration = 3;
  burst->count = 80;
  burst->sortingOrder = Layer::Confetti;
  return confetti;
}

}  // namespace Kinnoli::Scenes
