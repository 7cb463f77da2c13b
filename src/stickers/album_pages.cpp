// SPDX-License-Identifier: GPL-3.0-or-later
#include "stickers/album_pages.h"

#include <algorithm>

#include "platform/media/audio.h"

namespace Kinnoli {

// Keeps pages, arrows and dots in step with one page number. Each change goes through Show, which
// clamps the number, stores it in current_ and redraws everything from it.
void AlbumPages::OnBegin() {
  const int page = current_;
  current_ = -1;  // shows the page without the turning sound
  Show(page);
}

void AlbumPages::Show(int page) {
  const int last = static_cast<int>(Pages.size()) - 1;
  // Without pages `last` is -1; the max keeps clamp's upper bound from falling below its lower
  // one.
  page = std::clamp(page, 0, std::max(0, last));
  // Compared after clamping, so Next on the last page stays silent.
  const bool turned = current_ >= 0 && page != current_;
  current_ = page;
  for (int i = 0; i <= last; ++i)
    if (SceneObject* p = Pages[static_cast<size_t>(i)].Get()) p->SetActive(i == page);
  if (PreviousArrow) PreviousArrow->SetActive(page > 0);
  if (NextArrow) NextArrow->SetActive(page < last);
  for (size_t i = 0; i < Dots.size(); ++i)
    if (Sprite* dot = Dots[i].Get()) {
      dot->color = DotColor;
      dot->color.a = static_cast<int>(i) == page ? 1.0f : 0.3f;
    }
  if (turned && TurnSound) TurnSound->Play();
}

}  // namespace Kinnoli
