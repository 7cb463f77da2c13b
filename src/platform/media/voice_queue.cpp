// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/voice_queue.h"

#include <algorithm>

namespace Kinnoli {

bool VoiceQueue::Offer(long long id, double length, double now) {
  // A negative length counts as 0, so the line still takes up the gap.
  const Line line{id, std::max(0.0, length)};
  if (!Busy(now)) {
    Speak(line, now);
    return true;
  }
  waiting_.push_back(line);
  auto waitingSeconds = [this] {
    double sum = 0;
    for (const Line& l : waiting_) sum += l.length + kGapSeconds;
    return sum;
  };
  // The newest line stays even if it is too long by itself. With lines of 1.5 s, two waiting make
  // 3.16 s; a third makes 4.74 s, so the oldest goes and its id is kept for TakeDropped.
  while (waiting_.size() > 1 && waitingSeconds() > kMaxWaitingSeconds) {
    dropped_.push_back(waiting_.front().id);
    waiting_.pop_front();
  }
  return false;
}

std::optional<long long> VoiceQueue::Next(double now) {
  if (Speaking(now) || waiting_.empty()) return std::nullopt;
  const Line line = waiting_.front();
  waiting_.pop_front();
  Speak(line, now);
  return line.id;
}

// Taking the minimum means a late call cannot prolong speech; an early one also skips the gap.
void VoiceQueue::EndSpeaking(double now) { speakingUntil_ = std::min(speakingUntil_, now); }

void VoiceQueue::Drop(long long id) {
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [id](const Line& l) { return l.id == id; }),
                 waiting_.end());
}

std::vector<long long> VoiceQueue::TakeDropped() {
  std::vector<long long> out;
  out.swap(dropped_);
  return out;
}

}  // namespace Kinnoli
