// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace Kinnoli::Headless {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signo) {
  if (g_signal != 0) {
    // Asked twice: the orderly way is stuck (a hung disk); the default action ends the process.
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return;
  }
  g_signal = signo;
}

}  // namespace

void CatchStopSignals() {
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(signo, nullptr, &now) == 0 && signo == SIGHUP && now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a signal must not fail a write of the save it is waiting for
    sigaction(signo, &action, nullptr);
  }
}

int StopSignal() { return g_signal; }

}  // namespace Kinnoli::Headless
