// SPDX-License-Identifier: GPL-3.0-or-later
// Asking for a store review: the in-app review flow, and the rate-us panel that resumes the game when closed.
#pragma once
#include <memory>
#include <optional>

#include "platform/services/review_service.h"
#include "platform/core/routine.h"
#include "platform/core/ui.h"

namespace Kinnoli {

class Review : public Component {
 public:
  std::unique_ptr<ReviewService> _reviewManager;
  std::optional<ReviewTicket> _playReviewInfo;

  /// Starts the review routine: get a ticket, show the sheet with it. Any store error ends it silently.
  void ShowInAppReview();

 private:
  Routine RequestReview();
};

class RatingPopup : public Component {
 public:
  Ref<SceneObject> Popup;    ///< the rate-us panel
  Ref<Button> CloseButton;  ///< empty = the first button under Popup

  /// Shows the panel; closing it calls PopupClosedMethod.
  void OnBegin() override;
  /// Logs "Popup Closed -> Resume Game".
  void PopupClosedMethod();
};

}  // namespace Kinnoli
