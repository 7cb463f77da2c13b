// The feeding and jigsaw win handler templates: confetti, the surprise egg with its sticker card, and the
// way on after the egg.
#include "app/closing_script.h"
#include "minigames/handlers/win_feeding.h"
#include "minigames/handlers/win_jigsaw.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "platform/input.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

struct Celebration {
  SceneObject* confetti;
  SceneObject* egg;
};

SceneObject& AddConfetti(SceneObject& root) {
  SceneObject& confetti = MakeChild(root, "Win", {0, 2, 0});
  auto* burst = confetti.Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Confetti;
  burst->duration = 3;
  burst->count = 80;
  burst->sortingOrder = Layer::Confetti;
  return confetti;
}

// After the sticker the menu follows: the game's handler goes with the transition, and a scene of the
// game without its handler could not be won.
SceneObject& AddSceneTransition(SceneObject& root) {
  SceneObject& o = MakeChild(root, "SceneTransition");
  auto* transition = o.Add<NextSceneTransition>();
  transition->WinContainer = &root;
  transition->MinNextScene = 1;
  transition->MaxNextScene = 2;  // [1, 2) draws 1
  return o;
}

// The egg, inactive until the handler shows it; a tap cracks it and the card rises out of the shell.
SceneObject& AddEgg(SceneObject& root, SceneObject& transition) {
  SceneObject& egg = MakeChild(root, "PecahTelur");
  auto* button = egg.Add<EggButton>();
  auto* collider = egg.Add<BoxCollider>();
  collider->size = {2.4f, 3.0f};
  egg.Add<AnimationController>()->motions["Pressed"] = {Motion::Kind::Squash, 0.2f, 0.15f};
  egg.Add<AudioSource>()->clip = AudioClips::Get(Clip::Crack);
  auto* hint = egg.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [col = Ref<BoxCollider>(collider)] { return !col || !col->enabled; };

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

  button->SceneTransition = &transition;
  button->Utuh = &whole;
  button->Pecah = &cracked;
  button->Stars = &stars;
  button->StickerPool = &pool;
  button->Sticker = &sticker;
  egg.SetActive(false);
  return egg;
}

Celebration AddCelebration(SceneObject& root) {
  SceneObject& confetti = AddConfetti(root);
  SceneObject& transition = AddSceneTransition(root);
  return {&confetti, &AddEgg(root, transition)};
}

void BuildFeedingHandler(SceneObject& root) {
  root.tag = "WinPrefab";
  auto* win = root.Add<WinFeeding>();
  Celebration c = AddCelebration(root);
  win->Win = c.confetti;
  win->PecahTelur = c.egg;
}

// Untagged: the jigsaw pieces find their handler through its single instance.
void BuildJigsawHandler(SceneObject& root) {
  auto* win = root.Add<WinJigsaw>();
  Celebration c = AddCelebration(root);
  win->Win = c.confetti;
  win->PecahTelur = c.egg;
}

}  // namespace

Template WinFeedingTemplate() { return {"WinFeeding", BuildFeedingHandler}; }
Template WinJigsawHandlerTemplate() { return {"WinJigsawHandler", BuildJigsawHandler}; }

}  // namespace Kinnoli::Scenes
