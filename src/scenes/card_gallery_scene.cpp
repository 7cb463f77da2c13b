// "Card Galeri": the sticker album, one slot per sticker, each hidden under a cover until collected.
#include "platform/audio.h"
#include "platform/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

// 12 x 7 grid centred a little low, clear of the close button.
constexpr int kColumns = 12;
constexpr float kPitch = 1.25f;
constexpr float kSlotSize = 1.1f;
constexpr float kCentreY = -0.35f;

Vec3 SlotPosition(int n) {
  constexpr int kRows = (EggButton::kStickerCount + kColumns - 1) / kColumns;
  int column = n % kColumns, row = n / kColumns;
  return {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPitch,
          kCentreY + ((kRows - 1) / 2.0f - static_cast<float>(row)) * kPitch, 0};
}

}  // namespace

void BuildCardGallery() {
  AddMainCamera({1, 0.95f, 0.85f, 1});
  AddBackdrop("Background", "shape:sky", {1, 0.93f, 0.8f, 1});
  Ref<AudioSource> pop = MakeRoot("Pop").Add<AudioSource>();
  pop->clip = AudioClips::Get(Clip::Pop);

  auto* gallery = MakeRoot("Gallery").Add<GalleryManager>();
  for (int n = 0; n < EggButton::kStickerCount; ++n) {
    SceneObject& slot = MakeRoot("Slot " + std::to_string(n), SlotPosition(n));
    auto* button = slot.Add<Button>();
    button->size = {kSlotSize, kSlotSize};
    button->AddListener([pop] {
      if (pop) pop->Play();
    });
    // The album is seen once every collected sticker was; a slot still covered takes no tap.
    PlayHint& hint = HintUntilTapped(slot, *button);
    hint.finale = true;
    hint.done = [tapped = hint.done, b = Ref<Button>(button)] { return tapped() || !b || !b->clickable(); };

    // Child order matters: the album hides child 3, the cover.
    AddImage(MakeChild(slot, "Frame"), "shape:card", {kSlotSize, kSlotSize}, 1);
    SceneObject& picture = MakeChild(slot, "Picture");
    picture.transform.localScale = {0.55f, 0.55f, 1};
    auto* art = picture.Add<Sprite>();
    art->sortingOrder = 2;
    if (SpriteRef s = SpriteResources::LoadSprite(EggButton::StickerPath(n))) art->SetSprite(s);
    else Log::Warning("Card Galeri: no sprite at " + EggButton::StickerPath(n) + ".");
    AddText(MakeChild(slot, "Number", {0.36f, -0.4f, 0}), std::to_string(n + 1), 0.22f, 3, {0.3f, 0.3f, 0.4f, 1});
    AddImage(MakeChild(slot, "Cover"), "shape:cover", {kSlotSize, kSlotSize}, 4);

    gallery->StickerSlots.push_back(&slot);
  }
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
