// SPDX-License-Identifier: GPL-3.0-or-later
// The store's in-app review (ask for a ticket, then show the review sheet with it) and our own rate-us panel.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace Kinnoli {

class Button;

enum class ReviewErrorCode {
  NoError,
  NoStoreOnThisDevice,  ///< desktop builds: there is no store to review in
};

/// Permission from the store to show its review sheet once.
struct ReviewTicket {
  std::string id;
};

/// An asynchronous store request. It is done from the frame after it was made; then error() and
/// result() hold the outcome.
class ReviewOperation {
 public:
  ReviewOperation(ReviewErrorCode error, std::optional<ReviewTicket> result);
  bool isDone() const;
  ReviewErrorCode error() const { return error_; }
  const std::optional<ReviewTicket>& result() const { return result_; }

 private:
  long long madeInFrame_;
  ReviewErrorCode error_;
  std::optional<ReviewTicket> result_;
};

/// A handle on the store's review service.
class ReviewService {
 public:
  /// Asks for a ticket. On this desktop build no ticket can be had: it completes with NoStoreOnThisDevice.
  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  /// Shows the review sheet for `ticket` (nothing to show here); completes without error a frame later.
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket);
  /// Whether this device has a store to review in. False on this desktop build, where a rate button would
  /// do nothing: it is not shown.
  static bool StoreAvailable();
  /// Tests: act as a device with a store, whose ticket requests succeed, so the launch path can run. Off by
  /// default.
  static void SetTicketsAvailableForTests(bool on);
};

/// Our rate-us panel: a scene object with a close button.
class RatePopup {
 public:
  /// Shows `panel`; a click on `close` hides it and calls `onClosed`, once per Show. Returns false (with a
  /// warning) when the panel or its close button is missing.
  static bool Show(SceneObject* panel, Button* close, std::function<void()> onClosed);
};

}  // namespace Kinnoli
