// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/review.h"

#include "platform/core/log.h"

namespace Kinnoli {

void Review::ShowInAppReview() { StartRoutine(RequestReview()); }

Routine Review::RequestReview() {
  _reviewManager = std::make_unique<ReviewService>();
  std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
  // The operations stay alive in this frame's locals; the waits only look at them. (GCC 12 destroys
  // non-trivial captures of a temporary inside co_await twice, so nothing owning is captured.)
  ReviewOperation* pending = request.get();
  co_await Until([pending] { return pending->isDone(); });
  if (request->error() != ReviewErrorCode::NoError || !request->result()) co_return;
  _playReviewInfo = request->result();
  std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  pending = launch.get();
  co_await Until([pending] { return pending->isDone(); });
  // A ticket is good for one sheet, whatever came of it.
  _playReviewInfo.reset();
}

void RatingPopup::OnBegin() {
  Button* close = CloseButton ? CloseButton.Get() : nullptr;
  if (!close && Popup) close = Popup->FindInChildren<Button>(true);
  Ref<RatingPopup> self(this);
  RatePopup::Show(Popup.Get(), close, [self] {
    if (self) self->PopupClosedMethod();
  });
}

void RatingPopup::PopupClosedMethod() { Log::Info("Popup Closed -> Resume Game"); }

}  // namespace Kinnoli
