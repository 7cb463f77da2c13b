// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/staged_handler.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli {

namespace Staged {

// Turns tables of steps into calls that run now or later. AddPoints raises the count, asks Row for
// its steps and hands them to Stage, as OnBegin does with Opening. Stage runs steps with a
// negative delay itself and gives the others to WaitSystem; After lifts a negative delay to 0, so
// its steps are never taken for at-once ones. The helpers log a missing part and return false,
// which a NowOr step can pass on to end its row.
Step After(float seconds, std::function<void()> action) {
  return {seconds < 0 ? 0 : seconds, [a = std::move(action)] {
            a();
            return true;
          }};
}

Step Now(std::function<void()> action) {
  return {kAtOnce, [a = std::move(action)] {
            a();
            return true;
          }};
}

Step NowOr(std::function<bool()> action) { return {kAtOnce, std::move(action)}; }

}  // namespace Staged

void StagedHandler::OnBegin() { Stage(Opening()); }

void StagedHandler::AddPoints() {
  ++currentPoints;
  // A local copy, so the row, AfterRow and the log line agree on one number even if a step changes
  // currentPoints.
  const int count = currentPoints;
  if (logFirst_) Log::Info("Poin = " + std::to_string(count));
  Stage(Row(count));
  AfterRow(count);
  if (!logFirst_) Log::Info("Poin = " + std::to_string(count));
}

void StagedHandler::Stage(const std::vector<Staged::Step>& steps) {
  for (const Staged::Step& s : steps) {
    // Calling an empty std::function would throw, so a step without an action is passed over.
    if (!s.run) continue;
    if (s.delay < 0) {
      // Ends the row for later entries, delayed ones included; delayed steps listed earlier are
      // already scheduled and still run. Table order therefore decides what a failed step can
      // stop.
      if (!s.run()) return;
    } else {
      // Copies the action, because the step list is a temporary that is gone before the wait ends.
      WaitSystem::Wait(this, s.delay, [run = s.run] { run(); });
    }
  }
}

Routine StagedHandler::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

void StagedHandler::WinConfetti() { PlayCelebration(Win, name_); }

void StagedHandler::PlayPraise() { PlayPraiseVoice(name_, "no praise"); }

void StagedHandler::ShowEgg() {
  if (!PecahTelur) {
    Missing("the egg PecahTelur");
    return;
  }
  PecahTelur->SetActive(true);
}

bool StagedHandler::ColourStar(int n) {
  const std::string star = "Star" + std::to_string(n);
  SceneObject* o = SceneObject::FindByName(star);
  if (o)
    if (auto* image = o->Get<Image>()) {
      image->color = Staged::kStarYellow;
      return true;
    }
  Log::Error(std::string(name_) + ": star image '" + star + "' not found; this count stops here.");
  return false;
}

bool StagedHandler::Fire(const Ref<SceneObject>& o, const std::string& trigger, const char* what) {
  if (!o) return Missing(what);
  auto* anim = o->FindInChildren<AnimationController>(true);
  if (!anim) return Missing((std::string(what) + "'s animation controller").c_str());
  anim->SetTrigger(trigger);
  return true;
}

bool StagedHandler::EnableCollider(const Ref<SceneObject>& o, const char* what) {
  if (!o) return Missing(what);
  auto* col = o->FindInChildren<BoxCollider>(true);
  if (!col) return Missing((std::string(what) + "'s collider").c_str());
  col->enabled = true;
  return true;
}

bool StagedHandler::SetSpriteOrder(const Ref<SceneObject>& o, int order, const char* what) {
  if (!o) return Missing(what);
  auto* sprite = o->FindInChildren<Sprite>(true);
  if (!sprite) return Missing((std::string(what) + "'s sprite").c_str());
  sprite->sortingOrder = order;
  return true;
}

bool StagedHandler::BringIntoPlay(const Ref<SceneObject>& o, const std::string& trigger, int order,
                                  const char* what) {
  // Parts are done left to right and not undone: with no sprite, the trigger has already fired but
  // the collider is left as it was.
  return Fire(o, trigger, what) && SetSpriteOrder(o, order, what) && EnableCollider(o, what);
}

bool StagedHandler::ShiftY(const Ref<SceneObject>& o, float dy, const char* what) {
  if (!o) return Missing(what);
  o->transform.localPosition.y += dy;
  return true;
}

// Returns false in every case, so a helper can log and fail in one return statement.
bool StagedHandler::Missing(const char* what) {
  Log::Error(std::string(name_) + ": " + what + " not found; the step stops.");
  return false;
}

}  // namespace Kinnoli
