// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_cooking.h"

#include "minigames/handlers/grow_steps.h"
#include "platform/core/tween.h"

namespace Kinnoli {

namespace {
// Feeds the pot in batches of three pieces: the opening grows batch 0, and each third count up to
// 12 brings the next. From count 6 on, the growing starts 2 seconds after the point.
constexpr const char* kName = "WinCooking";
constexpr float kSinkDepth = 15;
}  // namespace

using Staged::After;

std::vector<Staged::Step> WinCooking::Opening() {
  return {After(1, [this] { VegeGrows(0); })};
}

Routine WinCooking::VegeGrow(int batch) {
  for (int i = 0; i < 3; ++i) {
    // No wait before the first piece, so the three start at about 0, 0.3 and 0.6 seconds.
    if (i > 0) co_await Wait(0.3);
    // Batch 4 takes entries 12 to 14.
    Staged::GrowPiece(Vege[static_cast<size_t>(batch * 3 + i)], false, kName);
    if (!Staged::PlaySuction(kName)) co_return;
  }
}

void WinCooking::VegeDrow(int batch) {
  const float bottom = transform().position().y - kSinkDepth;
  for (int i = 0; i < 3; ++i)
    if (const Ref<SceneObject>& v = Vege[static_cast<size_t>(batch * 3 + i)])
      Tween::LocalMoveAxis(v.Get(), Axis::Y, bottom, 2, Ease::Smooth);
}

// The next batch grows and the cooked one sinks, in that order.
void WinCooking::NextBatch(int grow, int sink) {
  VegeGrows(grow);
  VegeDrow(sink);
}

std::vector<Staged::Step> WinCooking::Row(int count) {
  switch (count) {
    // The delayed step stands before the star, so the next batch comes even when the star is
    // missing.
    case 3: return {After(1, [this] { NextBatch(1, 0); }), Star(1)};
    case 6: return {After(2, [this] { NextBatch(2, 1); }), Star(2)};
    case 9: return {After(2, [this] { NextBatch(3, 2); }), Star(3)};
    // The fourth batch stays in the pot when the last one comes.
    case 12: return {After(2, [this] { VegeGrows(4); }), Star(4)};
    // Here the star stands first: without it neither celebration nor egg is scheduled.
    case kLastPoint: return {Star(5), After(3, [this] { WinConfetti(); }), After(5, [this] { ShowEgg(); })};
    default: return {};
  }
}

// Count 12 still gives 5 and count 13 gives 21; counts past kLastPoint leave WinOrder unchanged.
void WinCooking::AfterRow(int count) {
  if (count < 13)
    WinOrder = 5;
  else if (count <= kLastPoint)
    WinOrder = 21;
}

void WinCooking::CloseBGM() {
  if (SceneObject* bgm = SceneObject::FindByName("BGM")) Destroy(bgm);
  if (SceneObject* self = SceneObject::FindByName("WinCooking")) Destroy(self);
}

}  // namespace Kinnoli
