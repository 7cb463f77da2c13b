// The kinnoli executable: parses the command line and starts the headless run (the window build comes later).
#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_init.h"
#include "backends/headless/cli.h"
#include "backends/headless/runner.h"
#include "scenes/catalogue.h"

int main(int argc, char** argv) {
  using namespace Kinnoli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Headless::CliResult parsed = Headless::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "kinnoli: " << parsed.error << "\n" << Headless::UsageText();
    return 2;
  }
  const Headless::Options& options = *parsed.options;
  if (options.help) {
    std::cout << Headless::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "kinnoli 0.1.0\n";
    return 0;
  }
  if (!options.headless) {
    std::cerr << "kinnoli: no window backend in this build yet; run with --headless\n";
    return 1;
  }
  EngineAnalyticsDisabler::OnRuntimeMethodBeforeSceneLoad();
  return Headless::Run(options, Scenes::RegisterAll);
}
