#include "minigames/sound_gallery.h"

#include <cmath>
#include <vector>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {

constexpr const char* kAnimalNameObject = "AnimalName(Clone)";

/// The first SpriteRenderer or Image of `o` or its active descendants, depth first, `o` itself first.
Renderer* FirstSprite(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && (dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<Image*>(r)))
      return r;
  for (const auto& child : o.children())
    if (child->activeSelf())
      if (Renderer* r = FirstSprite(*child)) return r;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- SoundGallery

void SoundGallery::PlaySound() {
  Great = gameObject().GetComponent<AudioSource>();
  if (Great && AnimalSound) {
    Great->clip = AnimalSound;
    Great->PlayOneShot(AnimalSound);
  } else {
    Debug::LogWarning("[SoundGallery] AudioSource or AnimalSound is not assigned on " + gameObject().name + ".");
  }
  if (auto* animator = gameObject().GetComponentInChildren<Animator>()) animator->SetTrigger("Jump");
  else Debug::LogWarning("[SoundGallery] No Animator found in children of " + gameObject().name + ".");
}

void SoundGallery::PlayAnimalName() {
  GameObject* names = GameObject::Find(kAnimalNameObject);
  if (!names) {
    Debug::LogError(std::string("[SoundGallery] \"") + kAnimalNameObject +
                    "\" is not in the scene; it must be created before a name is asked for.");
    return;
  }
  auto* voice = names->GetComponent<LocalizedAudioChanger>();
  if (!voice) {
    Debug::LogError(std::string("[SoundGallery] LocalizedAudioChanger is missing on \"") + kAnimalNameObject + "\".");
    return;
  }
  voice->PlayThisClip(NameClipNumber);
}

// ---------------------------------------------------------------- SusunBarisBuah

void SusunBarisBuah::Start() { ArrangeChildrenSymmetrically(); }

void SusunBarisBuah::ArrangeChildrenSymmetrically() {
  const auto& children = gameObject().children();
  if (children.empty()) return;
  const GameObject* last = children.back().get();

  struct Slot {
    GameObject* child;
    float width;
  };
  std::vector<Slot> row;
  float total = 0;
  for (const auto& child : children) {
    Renderer* sprite = FirstSprite(*child);
    if (!sprite) {
      Debug::LogWarning("Child " + child->name + " has no sprite; left out of the row.");
      continue;
    }
    float width = sprite->bounds().extents().x * 2;
    row.push_back({child.get(), width});
    total += width;
    // Only the list's very last child goes without a gap; a sprite-less last child leaves one behind.
    if (child.get() != last) total += spacing;
  }

  float x = -total / 2;
  for (const Slot& s : row) {
    Vec3 at = s.child->transform.position();
    s.child->transform.SetPosition({x + s.width / 2, at.y, at.z});
    x += s.width + spacing;
  }
}

// ---------------------------------------------------------------- OutlineExample

void OutlineExample::Awake() {
  renderer_ = gameObject().GetComponent<Renderer>();
  material = renderer_ ? &renderer_->material : nullptr;
  if (!material)
    Debug::LogWarning("OutlineExample: no renderer on " + gameObject().name + "; the outline stays still.");
}

void OutlineExample::Update() {
  if (!renderer_ || !material) return;
  material->SetFloat("_OutlineThickness", static_cast<float>(std::sin(Time::time()) + 1));
}

}  // namespace Kinnoli
