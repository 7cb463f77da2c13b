// SPDX-License-Identifier: GPL-3.0-or-later
// The kinnoli executable: parses the command line, finds the assets and runs the game headless or in a window.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_init.h"
#include "run/cli.h"
#include "backends/headless/runner.h"
#include "run/stop_signals.h"
#ifdef __EMSCRIPTEN__
#include "backends/web/page.h"
#else
#include "backends/sdl/app.h"
#endif
#include "backends/sdl/executable.h"
#include "backends/sdl/system_languages.h"
#include "platform/media/assets.h"
#include "platform/services/device.h"
#include "platform/services/locale.h"
#include "platform/services/settings.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "scenes/catalogue.h"

namespace {
// Help or a listing nobody can read (standard output on a full disk) is a failed run, not a success.
int Flushed(const char* what) {
  errno = 0;
  std::cout.flush();
  if (std::cout) return 0;
  const int err = errno;
  std::cerr << "kinnoli: cannot write " << what << " to standard output"
            << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace Kinnoli;
  // The run's context: every service's state for this run lives in it, and goes with it.
#ifdef __EMSCRIPTEN__
  // The page plays on after main returns (the browser calls its frames), and so must its context.
  static RunContext context;
#else
  RunContext context;
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Headless::CliResult parsed = Headless::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "kinnoli: " << parsed.error << "\n" << Headless::SeeHelpText();
    return 2;
  }
  const Headless::Options& options = *parsed.options;
  if (options.help) {
    std::cout << Headless::UsageText();
    return Flushed("the help");
  }
  if (options.version) {
    std::cout << Headless::VersionText();
    return Flushed("the version");
  }
  if (options.listEntries) {
    const int status = Headless::ListEntries(Scenes::RegisterAll);
    return std::max(status, Flushed("the entries"));
  }
  // Before anything that takes time: a logout during start-up still ends the run the orderly way.
  Headless::CatchStopSignals();
  // Registered before the scenes, so the files' real lengths win over the content's defaults.
  const Assets::Search assets = Assets::FindRoot(Sdl::ExecutableFolder(argv[0]));
  if (assets.root.empty()) {
    std::string tried;
    for (const std::string& place : assets.tried) tried += (tried.empty() ? "" : ", ") + place;
    Log::Warning("no asset folder found; sounds are silent (looked in " + tried + ")");
  }
  Assets::SetRoot(assets.root);
  Assets::RegisterClips(assets.root);
#ifndef __EMSCRIPTEN__
  // The privacy page is installed with the assets and opened from disk: it reads the same offline. (The
  // browser's page serves its own copy beside itself.)
  if (const std::string page = Assets::LocalPage("privacy.html"); !page.empty())
    AppSettings::Current().privacyPolicyUrl = App::FileUrl(page);
#endif
  EngineAnalyticsDisabler::OnRuntimeMethodBeforeSceneLoad();
  // A first start preselects the device's language; headless runs read it too, so they start like a window.
  Localization::SetSystemLanguages(Sdl::SystemLanguages());
  if (options.headless) return Headless::Run(options, Scenes::RegisterAll);
#ifdef __EMSCRIPTEN__
  return Web::RunPage(options, Scenes::RegisterAll);
#else
  return Sdl::RunWindow(options, Scenes::RegisterAll);
#endif
}
