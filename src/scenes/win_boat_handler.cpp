// The duck-boat win handler template: confetti, the way on, and the surprise egg with its sticker card.
#include "app/closing_script.h"
#include "minigames/handlers/win_boat.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "platform/input.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

void BuildHandler(GameObject& root) {
  root.tag = "WinPrefab";
  auto* win = root.AddComponent<WinBoat>();
  win->FloatTime = 2;

  GameObject& confetti = MakeChild(root, "Win", {0, 2, 0});
  auto* burst = confetti.AddComponent<ParticleSystem>();
  burst->style = ParticleSystem::Style::Confetti;
  burst->duration = 3;
  burst->count = 80;
  burst->sortingOrder = Layer::Confetti;
  win->Win = &confetti;

  GameObject& transitionObject = MakeChild(root, "SceneTransition");
  auto* transition = transitionObject.AddComponent<NextSceneTransition>();
  transition->WinContainer = &root;
  // Only the menu follows the egg for now; [1, 2) draws 1.
  transition->MinNextScene = 1;
  transition->MaxNextScene = 2;

  GameObject& egg = MakeChild(root, "PecahTelur");
  auto* button = egg.AddComponent<EggButton>();
  auto* collider = egg.AddComponent<BoxCollider2D>();
  collider->size = {2.4f, 3.0f};
  egg.AddComponent<Animator>()->motions["Pressed"] = {Motion::Kind::Squash, 0.2f, 0.15f};
  egg.AddComponent<AudioSource>()->clip = AudioClips::Get(Clip::Crack);
  auto* hint = egg.AddComponent<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [col = Ref<BoxCollider2D>(collider)] { return !col || !col->enabled; };

  GameObject& whole = MakeChild(egg, "Utuh");
  AddSprite(whole, "🥚", {2.6f, 3.0f}, Layer::Egg + 2);
  GameObject& cracked = MakeChild(egg, "Pecah");
  AddSprite(cracked, "shape:egg_cracked", {2.8f, 3.0f}, Layer::Egg + 4);  // in front: the card rises out of it
  cracked.SetActive(false);
  GameObject& stars = MakeChild(egg, "Stars");
  auto* sparkle = stars.AddComponent<ParticleSystem>();
  sparkle->style = ParticleSystem::Style::Stars;
  sparkle->color = {1, 0.9f, 0.3f, 1};
  sparkle->sortingOrder = Layer::Egg + 5;

  // The card waits inside the shell, behind its front, and rises clear of the lid (EggButton moves the
  // pool up to y 1.7).
  GameObject& pool = MakeChild(egg, "StickerPool", {0, -0.5f, 0});
  GameObject& sticker = MakeChild(pool, "Sticker", {0, 0.9f, 0});
  GameObject& front = MakeChild(sticker, "Front");
  AddSprite(front, "shape:card", {2.2f, 2.6f}, Layer::Egg + 2);
  GameObject& picture = MakeChild(front, "Picture");
  auto* pictureRenderer = picture.AddComponent<SpriteRenderer>();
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
  win->PecahTelur = &egg;
}

}  // namespace

Prefab WinBoatHandlerTemplate() { return {"WinBoatHandler", BuildHandler}; }

}  // namespace Kinnoli::Scenes
