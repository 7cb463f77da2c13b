// SPDX-License-Identifier: GPL-3.0-or-later
// One voice at a time: a voice line that starts while another still speaks waits for its turn in a short
// queue, a breath after the one before it ends. Waiting speech is kept under kMaxWaitingSeconds: a new line
// that would pass it drops the oldest waiting ones, so a burst of drops speaks the latest names, not
// minutes of them. Times are the caller's clock in seconds; a line is known by an id of the caller's.
#pragma once
#include <deque>
#include <optional>
#include <vector>

namespace Kinnoli {

class VoiceQueue {
 public:
  static constexpr double kMaxWaitingSeconds = 4.0;
  static constexpr double kGapSeconds = 0.08;

  /// A line of `length` seconds offered at `now`: true when it speaks at once (nobody speaking and nobody
  /// waiting), false when it waits.
  bool Offer(long long id, double length, double now);
  /// The waiting line whose turn has come at `now`, taken off the queue: it is the one speaking from now.
  std::optional<long long> Next(double now);
  /// The line speaking ends before its time (its source stopped or went away); the next may start.
  void EndSpeaking(double now);
  /// A waiting line that is no longer wanted leaves the queue; unknown ids are ignored.
  void Drop(long long id);
  /// A line speaking (or the breath after it) at `now`.
  bool Speaking(double now) const { return now < speakingUntil_; }
  /// Speaking or lines waiting: music stays ducked.
  bool Busy(double now) const { return Speaking(now) || !waiting_.empty(); }
  std::size_t waiting() const { return waiting_.size(); }
  /// The ids dropped for want of room since the last call.
  std::vector<long long> TakeDropped();

 private:
  struct Line {
    long long id;
    double length;
  };
  void Speak(const Line& line, double now) { speakingUntil_ = now + line.length + kGapSeconds; }

  std::deque<Line> waiting_;
  double speakingUntil_ = -1;
  std::vector<long long> dropped_;
};

}  // namespace Kinnoli
