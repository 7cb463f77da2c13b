// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/grow_steps.h"

#include <string>

#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"

namespace Kinnoli::Staged {

// Grows one piece into view and plays the suction sound, as two separate calls that a batch makes
// in turn. An unset piece is only logged, so the batch can go on, while a false from PlaySuction
// tells the caller to end it.
void GrowPiece(const Ref<SceneObject>& piece, bool activate, const char* handler) {
  if (!piece) {
    Log::Error(std::string(handler) + ": a piece to grow is not set.");
    return;
  }
  if (activate) piece->SetActive(true);
  Tween::Scale(piece.Get(), {1, 1, 0}, 0.2f, Ease::Smooth);
  // A piece without a box collider still grows.
  if (auto* col = piece->FindInChildren<BoxCollider>(true)) col->enabled = true;
}

bool PlaySuction(const char* handler) {
  SceneObject* o = SceneObject::FindByName("Suction");
  auto* source = o ? o->Get<AudioSource>() : nullptr;
  if (!source) {
    Log::Error(std::string(handler) + ": 'Suction' with its audio source not found; the batch stops growing.");
    return false;
  }
  source->Play();
  return true;
}

}  // namespace Kinnoli::Staged
