// SPDX-License-Identifier: GPL-3.0-or-later
// The surprise egg: a tap cracks it into a sticker not collected before, stored for good; and the album.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/render.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class EggButton : public Component {
 public:
  static constexpr int kStickerCount = 74;
  static constexpr const char* UnlockedStickersKey = "UnlockedStickers";

  Ref<SceneObject> SceneTransition;
  Ref<SceneObject> Utuh;
  Ref<SceneObject> Pecah;
  Ref<SceneObject> Stars;
  Ref<SceneObject> StickerPool;
  Ref<SceneObject> Sticker;
  Ref<Sprite> stickerRenderer;
  int currentStickerID = -1;
  int nextStickerID = -1;
  SpriteRef nextStickerSprite;
  std::function<void()> ShowSticker;

  /// Collected sticker numbers in stored order (repeats kept, unparsable pieces skipped).
  static std::vector<int> GetUnlockedStickers();
  /// Appends `n` to the collected list unless present, dropping corrupt and repeated entries, and saves.
  static void StoreSticker(int n);
  /// Forgets every collected sticker, for good (the parents' corner asks first), and saves.
  static void EraseAlbum();
  /// A sticker not yet collected, or any when all are.
  static int ChooseSticker();
  static std::string StickerPath(int n);
  static std::map<int, SpriteRef>& spriteCache();

  void OnBegin() override;
  void OnPress() override;
  void OnRelease() override;
  void DoShowSticker();
  void DontShowSticker() {}
  void MoveUpStickers();

 private:
  Routine Preload(int n);
  void RunSceneTransition();
};

/// The sticker album: slot i's cover (child 3) hides once sticker i is collected.
class GalleryManager : public Component {
 public:
  std::vector<Ref<SceneObject>> StickerSlots;
  void OnBegin() override;
};

}  // namespace Kinnoli
