// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/headless/runner.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

#include "run/session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kinnoli::Headless {

int Run(const Options& options, const std::function<void(Engine&)>& registerScenes) {
  constexpr double kFrame = 1.0 / 60.0;
  int status = 0;
  std::unique_ptr<Session> session = Session::Start(options, registerScenes, status);
  // Without a session, status holds the exit code that Start chose.
  if (!session) return status;

  Engine& engine = session->engine();
  try {
    // Boot is inside the try as well, so a scene that throws while starting ends the run the same
    // way as a failing frame.
    engine.Boot(0);
    while (!session->Finished()) engine.Step(kFrame);
  } catch (const std::exception& ex) {
    Log::Error(std::string("kinnoli: the run stopped: ") + ex.what());
    // Close still runs after this, and the larger status wins, so its 0 cannot hide the failure.
    status = 1;
  }
  // Saves the preferences, waits for the writes and closes the trace.
  return std::max(status, session->Close());
}

int ListEntries(const std::function<void(Engine&)>& registerScenes) {
  Log::SetConsoleLevel(LogLevel::Warning);
  const auto entries = MenuEntries(registerScenes);
  // A menu with no entries passes this test: nothing is printed and the status is 0.
  if (!entries) {
    std::cerr << "kinnoli: no scene \"MainMenu\"\n";
    return 1;
  }
  for (const std::string& entry : *entries) std::cout << entry << "\n";
  return 0;
}

}  // namespace Kinnoli::Headless
