// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/sound_gallery.h"

#include <cmath>
#include <vector>

#include "platform/core/animation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/ui.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {

// Holds three small scene components that share no state. SoundGallery plays an animal's sound
// together with a jump, or has the scene's voice object say its name. SusunBarisBuah lays its
// children out in a centred row in OnBegin, measuring each by the first sprite found on it or
// below. OutlineExample takes its renderer's material in OnCreate and pulses the outline thickness
// from OnFrame.
constexpr const char* kAnimalNameObject = "AnimalName(Clone)";

/// The first Sprite or Image of `o` or its active descendants, depth first, `o` itself first.
Drawable* FirstSprite(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<Drawable*>(c.get()); r && (dynamic_cast<Sprite*>(r) || dynamic_cast<Image*>(r)))
      return r;
  for (const auto& child : o.children())
    if (child->active())
      if (Drawable* r = FirstSprite(*child)) return r;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- SoundGallery

void SoundGallery::PlaySound() {
  Great = owner().Get<AudioSource>();
  if (Great && AnimalSound) {
    Great->clip = AnimalSound;
    Great->PlayOneShot(AnimalSound);
  } else {
    Log::Warning("[SoundGallery] AudioSource or AnimalSound is not assigned on " + owner().name + ".");
  }
  // The jump is tried even when the sound could not be played.
  if (auto* animator = owner().FindInChildren<AnimationController>()) animator->SetTrigger("Jump");
  else Log::Warning("[SoundGallery] No AnimationController found in children of " + owner().name + ".");
}

void SoundGallery::PlayAnimalName() {
  SceneObject* names = SceneObject::FindByName(kAnimalNameObject);
  if (!names) {
    Log::Error(std::string("[SoundGallery] \"") + kAnimalNameObject +
                    "\" is not in the scene; it must be created before a name is asked for.");
    return;
  }
  auto* voice = names->Get<LocalizedAudioChanger>();
  if (!voice) {
    Log::Error(std::string("[SoundGallery] LocalizedAudioChanger is missing on \"") + kAnimalNameObject + "\".");
    return;
  }
  voice->PlayThisClip(NameClipNumber);
}

// ---------------------------------------------------------------- SusunBarisBuah

void SusunBarisBuah::OnBegin() { ArrangeChildrenSymmetrically(); }

// Works in two passes, because the row's start depends on its total width: the first measures the
// children and adds up widths and gaps, the second places them. Only x changes; y and z are kept.
void SusunBarisBuah::ArrangeChildrenSymmetrically() {
  const auto& children = owner().children();
  if (children.empty()) return;
  const SceneObject* last = children.back().get();

  struct Slot {
    SceneObject* child;
    float width;
  };
  std::vector<Slot> row;
  float total = 0;
  for (const auto& child : children) {
    // The active check in FirstSprite applies to descendants only, so a child that is itself
    // inactive still gets its place in the row.
    Drawable* sprite = FirstSprite(*child);
    if (!sprite) {
      Log::Warning("Child " + child->name + " has no sprite; left out of the row.");
      continue;
    }
    // Extents are half the size, hence the doubling.
    float width = sprite->bounds().extents().x * 2;
    row.push_back({child.get(), width});
    total += width;
    // Only the list's very last child goes without a gap; a sprite-less last child leaves one behind.
    if (child.get() != last) total += spacing;
  }

  // The row is centred on world x 0, not on the parent. Widths 2, 4 and 2 with a spacing of 1
  // total 10, so x starts at -5 and the centres land at -4, 0 and 4.
  float x = -total / 2;
  for (const Slot& s : row) {
    Vec3 at = s.child->transform.position();
    s.child->transform.SetPosition({x + s.width / 2, at.y, at.z});
    x += s.width + spacing;
  }
}

// ---------------------------------------------------------------- OutlineExample

void OutlineExample::OnCreate() {
  renderer_ = owner().Get<Drawable>();
  // Points into the renderer's own material, so it is usable only as long as that renderer exists.
  material = renderer_ ? &renderer_->material : nullptr;
  if (!material)
    Log::Warning("OutlineExample: no renderer on " + owner().name + "; the outline stays still.");
}

void OutlineExample::OnFrame() {
  if (!renderer_ || !material) return;
  // Adding 1 lifts the sine's range from -1 to 1 up to 0 to 2, so the thickness never goes
  // negative.
  material->SetFloat("_OutlineThickness", static_cast<float>(std::sin(Clock::gameTime()) + 1));
}

}  // namespace Kinnoli
