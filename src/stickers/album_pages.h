// SPDX-License-Identifier: GPL-3.0-or-later
// The sticker album's pages: one page of stickers shows at a time, big arrows turn to the next or the
// previous one, and a row of dots tells which page this is.
#pragma once
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/object.h"
#include "platform/core/render.h"

namespace Kinnoli {

class AlbumPages : public Component {
 public:
  std::vector<Ref<SceneObject>> Pages;
  Ref<SceneObject> PreviousArrow;  ///< hidden on the first page
  Ref<SceneObject> NextArrow;      ///< hidden on the last page
  std::vector<Ref<Sprite>> Dots;   ///< one per page; the current one is drawn full
  Ref<AudioSource> TurnSound;      ///< played on every turn, may be empty
  Color DotColor{0.45f, 0.4f, 0.6f, 1};

  void OnBegin() override;
  void Next() { Show(current_ + 1); }
  void Previous() { Show(current_ - 1); }
  /// Shows page `page` (clamped to the pages there are) and hides the rest.
  void Show(int page);
  int current() const { return current_; }
  bool onLastPage() const { return current_ + 1 >= static_cast<int>(Pages.size()); }

 private:
  int current_ = 0;
};

}  // namespace Kinnoli
