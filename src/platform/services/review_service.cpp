// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/review_service.h"

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/ui.h"

namespace Kinnoli {
namespace {
// Whether this run's store hands out review tickets (tests).
struct ReviewTickets {
  bool ticketsForTests = false;
};
ReviewTickets& Tickets() { return RunContext::Current().Get<ReviewTickets>(); }

long long CurrentFrame() {
  const Engine* engine = RunContext::Current().engine();
  return engine ? engine->frame() : -1;
}
}  // namespace

ReviewOperation::ReviewOperation(ReviewErrorCode error, std::optional<ReviewTicket> result)
    : madeInFrame_(CurrentFrame()), error_(error), result_(std::move(result)) {}

// Without an engine there are no frames to wait for, so the answer is there at once.
bool ReviewOperation::isDone() const { return !RunContext::Current().engine() || CurrentFrame() > madeInFrame_; }

std::shared_ptr<ReviewOperation> ReviewService::RequestReviewFlow() {
  if (Tickets().ticketsForTests) return std::make_shared<ReviewOperation>(ReviewErrorCode::NoError, ReviewTicket{"test"});
  return std::make_shared<ReviewOperation>(ReviewErrorCode::NoStoreOnThisDevice, std::nullopt);
}

std::shared_ptr<ReviewOperation> ReviewService::LaunchReviewFlow(const ReviewTicket&) {
  return std::make_shared<ReviewOperation>(ReviewErrorCode::NoError, std::nullopt);
}

bool ReviewService::StoreAvailable() { return Tickets().ticketsForTests; }

void ReviewService::SetTicketsAvailableForTests(bool on) { Tickets().ticketsForTests = on; }

bool RatePopup::Show(SceneObject* panel, Button* close, std::function<void()> onClosed) {
  if (!panel || !close) {
    Log::Warning(panel ? "RatePopup: the panel has no close button." : "RatePopup: no panel to show.");
    return false;
  }
  panel->SetActive(true);
  // Each Show arms one listener; a spent one stays in the list but does nothing.
  auto armed = std::make_shared<bool>(true);
  Ref<SceneObject> shown(panel);
  close->AddListener([armed, shown, onClosed = std::move(onClosed)] {
    if (!*armed) return;
    *armed = false;
    if (shown) shown->SetActive(false);
    if (onClosed) onClosed();
  });
  return true;
}

}  // namespace Kinnoli
