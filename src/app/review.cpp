#include "app/review.h"

#include "platform/log.h"

namespace Kinnoli {

void Review::ShowInAppReview() { StartRoutine(RequestReview()); }

Routine Review::RequestReview() {
  _reviewManager = std::make_unique<ReviewService>();
  std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
  co_await Until([request] { return request->isDone(); });
  if (request->error() != ReviewErrorCode::NoError || !request->result()) co_return;
  _playReviewInfo = request->result();
  std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  co_await Until([launch] { return launch->isDone(); });
  // A ticket is good for one sheet, whatever came of it.
  _playReviewInfo.reset();
}

void RatingPopup::Start() {
  Button* close = CloseButton ? CloseButton.Get() : nullptr;
  if (!close && Popup) close = Popup->GetComponentInChildren<Button>(true);
  Ref<RatingPopup> self(this);
  RatePopup::Show(Popup.Get(), close, [self] {
    if (self) self->PopupClosedMethod();
  });
}

void RatingPopup::PopupClosedMethod() { Debug::Log("Popup Closed -> Resume Game"); }

}  // namespace Kinnoli
