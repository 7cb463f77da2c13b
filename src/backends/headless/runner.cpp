#include "backends/headless/runner.h"

#include <exception>
#include <iostream>
#include <string>

#include "backends/headless/autoplay.h"
#include "backends/headless/session.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Kinnoli::Headless {

int Run(const Options& options, const std::function<void(Engine&)>& registerScenes) {
  constexpr double kFrame = 1.0 / 60.0;
  int status = 0;
  std::unique_ptr<Session> session = Session::Start(options, registerScenes, status);
  if (!session) return status;
  if (!options.screenshotPath.empty()) std::cerr << "kinnoli: --screenshot needs the window; ignored with --headless\n";

  Engine& engine = session->engine();
  try {
    engine.Boot(0);
    while (!session->Finished()) engine.Step(kFrame);
  } catch (const std::exception& ex) {
    Log::Error(std::string("kinnoli: the run stopped: ") + ex.what());
    status = 1;
  }
  return status;  // the session saves the preferences and closes the trace as it goes
}

int ListEntries(const std::function<void(Engine&)>& registerScenes) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Engine engine;
  registerScenes(engine);
  if (!engine.SceneExists("MainMenu")) {
    std::cerr << "kinnoli: no scene \"MainMenu\"\n";
    return 1;
  }
  engine.BootNamed("MainMenu");  // built, not started: its first frame would write the preferences
  for (const std::string& entry : BuiltEntries()) std::cout << entry << "\n";
  return 0;
}

}  // namespace Kinnoli::Headless
