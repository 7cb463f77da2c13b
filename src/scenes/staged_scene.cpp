#include "scenes/staged_scene.h"

#include "app/closing_script.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "platform/input.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

constexpr Color kStarGrey{0.55f, 0.55f, 0.6f, 0.9f};
constexpr float kStarSize = 0.75f;
constexpr float kStarPitch = 0.85f;
constexpr float kStarRowY = 4.35f;

void AddStarRow(int stars) {
  // Centred at the top, clear of the close button in the top-left corner.
  const float x0 = -kStarPitch * static_cast<float>(stars - 1) / 2;
  for (int i = 0; i < stars; ++i) {
    SceneObject& star = MakeRoot("Star" + std::to_string(i + 1), {x0 + kStarPitch * static_cast<float>(i), kStarRowY, 0});
    AddImage(star, "shape:star", {kStarSize, kStarSize}, Layer::CloseButton - 1, kStarGrey);
  }
}

SceneObject& AddEgg(SceneObject& root, const StagedSceneSpec& spec) {
  SceneObject& transitionObject = MakeChild(root, "SceneTransition");
  auto* transition = transitionObject.Add<NextSceneTransition>();
  // A scene handler ends with its scene; nothing persistent to take down.
  transition->MinNextScene = spec.nextFirst;
  transition->MaxNextScene = spec.nextLast + 1;

  SceneObject& egg = MakeRoot("PecahTelur", spec.eggAt);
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

  button->SceneTransition = &transitionObject;
  button->Utuh = &whole;
  button->Pecah = &cracked;
  button->Stars = &stars;
  button->StickerPool = &pool;
  button->Sticker = &sticker;
  egg.SetActive(false);
  return egg;
}

}  // namespace

void AddStagedParts(SceneObject& handlerObject, StagedHandler& handler, const StagedSceneSpec& spec) {
  if (spec.confetti) {
    SceneObject& confetti = MakeChild(handlerObject, "Win", {0, 2, 0});
    auto* burst = confetti.Add<ParticleEffect>();
    burst->style = ParticleEffect::Style::Confetti;
    burst->duration = 3;
    burst->count = 80;
    burst->sortingOrder = Layer::Confetti;
    handler.Win = &confetti;
  }
  handler.PecahTelur = &AddEgg(handlerObject, spec);
  AddStarRow(spec.stars);
  MakeRoot("Pop").Add<AudioSource>()->clip = AudioClips::Get(Clip::Pop);
  MakeRoot("Oo").Add<AudioSource>()->clip = AudioClips::Get(Clip::Oo);
  AddCloseButton();
}

void AddDragHint(SceneObject& piece, SceneObject& target, std::function<bool()> placed,
                 std::function<bool()> ready) {
  auto* hint = piece.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = &target;
  hint->done = std::move(placed);
  hint->ready = std::move(ready);
}

}  // namespace Kinnoli::Scenes
