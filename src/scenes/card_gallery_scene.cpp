// SPDX-License-Identifier: GPL-3.0-or-later
// "Card Galeri": the sticker album, one slot per sticker, each hidden under a cover until collected, on
// pages of twelve.
#include "platform/media/audio.h"
#include "platform/media/hint.h"
#include "platform/core/ui.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "stickers/album_pages.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

// Pages of 4 x 3 big cards, so every sticker reads at a toddler's size; arrows at the sides turn the
// pages and dots below tell which one this is.
constexpr int kColumns = 4, kRows = 3, kPerPage = kColumns * kRows;
constexpr int kPages = (EggButton::kStickerCount + kPerPage - 1) / kPerPage;
constexpr float kPitchX = 3.0f, kPitchY = 2.75f;
constexpr Vec2 kSlotSize{2.5f, 2.45f};
constexpr float kCentreY = -0.15f;
constexpr float kArrowX = 7.2f;

Vec3 SlotPosition(int n) {
  const int k = n % kPerPage, column = k % kColumns, row = k / kColumns;
  return {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPitchX,
          kCentreY + ((kRows - 1) / 2.0f - static_cast<float>(row)) * kPitchY, 0};
}

SceneObject& AddArrow(const std::string& name, const char* picture, float x, AlbumPages& pages, bool next) {
  SceneObject& o = MakeRoot(name, {x, kCentreY, 0});
  auto* button = o.Add<Button>();
  button->size = {2.0f, 2.0f};
  AddImage(o, "shape:button", {1.9f, 1.9f}, 5, {1, 1, 1, 1});
  AddImage(MakeChild(o, "Arrow"), picture, {1.3f, 1.3f}, 6);
  button->AddListener([p = Ref<AlbumPages>(&pages), next] {
    if (!p) return;
    if (next) p->Next();
    else p->Previous();
  });
  return o;
}

}  // namespace

void BuildCardGallery() {
  AddMainCamera({1, 0.95f, 0.85f, 1});
  AddBackdrop("Background", "shape:sky", {1, 0.93f, 0.8f, 1});
  Ref<AudioSource> pop = MakeRoot("Pop").Add<AudioSource>();
  pop->clip = AudioClips::Get(Clip::Pop);
  Ref<AudioSource> turn = MakeRoot("Page Turn").Add<AudioSource>();
  turn->clip = AudioClips::Get(Clip::Click);

  auto* gallery = MakeRoot("Gallery").Add<GalleryManager>();
  auto* pages = MakeRoot("Album").Add<AlbumPages>();
  pages->TurnSound = turn;
  std::vector<SceneObject*> pageObjects;
  for (int p = 0; p < kPages; ++p) {
    pageObjects.push_back(&MakeRoot("Page " + std::to_string(p + 1)));
    pages->Pages.push_back(pageObjects.back());
  }

  std::vector<std::vector<Ref<PlayHint>>> pageHints(kPages);
  for (int n = 0; n < EggButton::kStickerCount; ++n) {
    SceneObject& slot = MakeChild(*pageObjects[static_cast<size_t>(n / kPerPage)], "Slot " + std::to_string(n),
                                  SlotPosition(n));
    auto* button = slot.Add<Button>();
    button->size = kSlotSize;
    button->AddListener([pop] {
      if (pop) pop->Play();
    });
    // The album is seen once every collected sticker on every page was; a slot still covered takes no tap.
    PlayHint& hint = HintUntilTapped(slot, *button);
    hint.finale = true;
    hint.done = [tapped = hint.done, b = Ref<Button>(button)] { return tapped() || !b || !b->clickable(); };
    pageHints[static_cast<size_t>(n / kPerPage)].push_back(&hint);

    // Child order matters: the album hides child 3, the cover. The number sits in the card's bottom strip,
    // under the picture rather than over it.
    AddImage(MakeChild(slot, "Frame"), "shape:card", kSlotSize, 1);
    SceneObject& picture = MakeChild(slot, "Picture", {0, 0.2f, 0});
    picture.transform.localScale = {1.05f, 1.05f, 1};
    auto* art = picture.Add<Sprite>();
    art->sortingOrder = 2;
    if (SpriteRef s = SpriteResources::LoadSprite(EggButton::StickerPath(n))) art->SetSprite(s);
    else Log::Warning("Card Galeri: no sprite at " + EggButton::StickerPath(n) + ".");
    AddText(MakeChild(slot, "Number", {0, -0.93f, 0}), std::to_string(n + 1), 0.36f, 3, {0.35f, 0.33f, 0.5f, 1});
    AddImage(MakeChild(slot, "Cover"), "shape:cover", kSlotSize, 4);

    gallery->StickerSlots.push_back(&slot);
  }

  SceneObject& previous = AddArrow("Previous Page", "⬅️", -kArrowX, *pages, false);
  SceneObject& next = AddArrow("Next Page", "➡️", kArrowX, *pages, true);
  pages->PreviousArrow = &previous;
  pages->NextArrow = &next;
  // The autoplayer turns on once this page's stickers are seen; the album is seen on the last page.
  auto* turnHint = next.Add<PlayHint>();
  turnHint->kind = PlayHint::Kind::Tap;
  turnHint->finale = true;
  turnHint->done = [p = Ref<AlbumPages>(pages)] { return !p || p->onLastPage(); };
  turnHint->ready = [p = Ref<AlbumPages>(pages), pageHints] {
    if (!p) return false;
    for (const Ref<PlayHint>& h : pageHints[static_cast<size_t>(p->current())])
      if (h && h->done && !h->done()) return false;
    return true;
  };

  for (int p = 0; p < kPages; ++p) {
    const float x = (static_cast<float>(p) - (kPages - 1) / 2.0f) * 0.55f;
    SceneObject& dot = MakeRoot("Page Dot " + std::to_string(p + 1), {x, -4.55f, 0});
    pages->Dots.push_back(AddSprite(dot, "shape:circle", {0.3f, 0.3f}, 5));
  }
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
