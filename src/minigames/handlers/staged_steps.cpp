/*
 * Free functions for handler steps that find or receive a scene object at the moment the step
 * runs, change it, and log under the handler's name when that object is absent. ColourStar and
 * SuctionPlay share FindForStep for the look-up, while Grow and ShowEgg take a reference that may
 * be unset.
 */
#include "minigames/handlers/staged_steps.h"

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace Kinnoli::Staged {

SceneObject* FindForStep(const std::string& name, const char* handler) {
  SceneObject* o = SceneObject::FindByName(name);
  if (!o) Log::Error(std::string(handler) + ": '" + name + "' not found.");
  return o;
}

bool ColourStar(const std::string& name, const char* handler) {
  SceneObject* star = FindForStep(name, handler);
  auto* image = star ? star->Get<Image>() : nullptr;
  if (!image) {
    // FindForStep has already logged a star that does not exist, so this line is kept for one that
    // exists without an image.
    if (star) Log::Error(std::string(handler) + ": '" + name + "' has no image.");
    return false;
  }
  image->color = kStarYellow;
  return true;
}

void Grow(const Ref<SceneObject>& piece, bool activate, const char* handler) {
  if (!piece) {
    Log::Error(std::string(handler) + ": a piece to grow is not set.");
    return;
  }
  if (activate) piece->SetActive(true);
  Tween::Scale(piece.Get(), {1, 1, 0}, 0.2f, Ease::Smooth);
  // Enabled while the scale tween is still running; a piece without a box collider just grows.
  if (auto* col = piece->FindInChildren<BoxCollider>(true)) col->enabled = true;
}

bool SuctionPlay(const char* handler) {
  SceneObject* suction = FindForStep("Suction", handler);
  auto* source = suction ? suction->Get<AudioSource>() : nullptr;
  if (!source) return false;
  source->Play();
  return true;
}

void ShowEgg(const Ref<SceneObject>& egg, const char* handler) {
  if (!egg) {
    Log::Error(std::string(handler) + ": the egg PecahTelur is not set.");
    return;
  }
  egg->SetActive(true);
}

}  // namespace Kinnoli::Staged
