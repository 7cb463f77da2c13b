// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/web/page.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "run/autoplay.h"
#include "run/session.h"
#include "backends/sdl/audio.h"
#include "backends/sdl/input.h"
#include "backends/sdl/renderer.h"
#include "backends/web/sound_out.h"
#include "backends/web/storage.h"
#include "platform/media/asset_groups.h"
#include "platform/media/assets.h"
#include "platform/services/device.h"
#include "platform/services/settings.h"
#include "platform/media/hint.h"
#include "platform/core/json.h"
#include "platform/services/locale.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace Kinnoli::Web {
namespace {

using Clock = std::chrono::steady_clock;

// As the window does: a new scene's pictures are made while the last picture stays up, a little per
// frame, and the scene shows anyway after the limit.
constexpr double kWarmBudgetMs = 8;
constexpr double kWarmLimitSeconds = 2;
constexpr double kIdleBudgetMs = 2;
constexpr long long kPrepareEveryFrames = 60;

// A page opens in a new tab, never replacing the game; noopener keeps it from reaching back.
EM_JS(int, OpenInNewTab, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener");
  return w === null && !window.crossOriginIsolated ? 1 : 0;
});

EM_JS(double, PageAgeMs, (), { return performance.now(); });

// The privacy page beside the game's own page, which the service worker keeps for offline visits.
EM_JS(char*, PrivacyPageAddress, (), {
  return stringToNewUTF8(new URL("privacy.html", location.href).href);
});

// 0 while the language's voice pack is on its way, 1 once it is unpacked, 2 when it could not be had.
EM_JS(int, VoicePackState, (const char* code), {
  return Module.kinnoliVoicePack ? Module.kinnoliVoicePack(UTF8ToString(code)) : 1;
});

// The page's loading picture stays until the game has drawn its first frame.
EM_JS(void, ShowFirstFrame, (), {
  if (typeof Module.kinnoliFirstFrame === "function") Module.kinnoliFirstFrame();
});

EM_JS(void, ShowEnded, (), {
  if (typeof Module.kinnoliEnded === "function") Module.kinnoliEnded();
});

/// True once `code`'s voice pack is unpacked or could not be had; asking starts its download. The files'
/// real lengths are read once they are there.
bool VoicePackHere(const std::string& code) {
  static std::set<std::string> registered;
  const int state = VoicePackState(code.c_str());
  if (state == 0) return false;
  if (state == 1 && registered.insert(code).second) Assets::RegisterClips(Assets::Root());
  return true;
}

struct Page {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Sdl::MixerAudio> audio;
  std::unique_ptr<Headless::Session> session;
  std::unique_ptr<Sdl::SceneRenderer> scene;
  std::unique_ptr<Sdl::InputMapper> input;
  Storage storage;
  ListenerHandle loaded;  // a new scene's pictures are drawn ahead; dropped, the page would never hear of one
  bool sceneLoaded = false;
  bool warming = false;
  bool firstFrame = true;
  long long frames = 0;
  Clock::time_point last{}, warmStart{};
};

Page* g_page = nullptr;

void Poll(Page& page) {
  Engine& engine = page.session->engine();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A browser tab is closed by the browser: no quit, and the Back key does nothing.
    if (event.type == SDL_QUIT) continue;
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) continue;
    page.input->Handle(event, engine);
  }
  page.input->Flush(engine);
}

void End(Page& page) {
  emscripten_cancel_main_loop();
  page.scene.reset();
  page.session.reset();  // saves the preferences
  App::SetOpenUrlEnabled(false);
  page.audio.reset();
  page.storage.SyncNow();
  ShowEnded();
}

void Frame(void* arg) {
  Page& page = *static_cast<Page*>(arg);
  if (page.session->Finished()) return End(page);
  Poll(page);
  const Clock::time_point now = Clock::now();
  if (page.warming) {
    // The game waits on the last picture (its clock too) until the new scene can be drawn at once.
    const bool ready = page.scene->Pump(kWarmBudgetMs);
    if (!ready && std::chrono::duration<double>(now - page.warmStart).count() < kWarmLimitSeconds) {
      page.scene->Repeat();
      SDL_RenderPresent(page.renderer);
      return;
    }
    page.warming = false;
    page.scene->ForgetOtherScenes();
    page.last = now;  // the wait is not game time
  }
  Engine& engine = page.session->engine();
  const double dt = std::min(0.1, std::chrono::duration<double>(now - page.last).count());
  page.last = now;
  engine.Step(dt);
  page.audio->Poll();
  PumpSound();
  if (page.sceneLoaded) {
    page.sceneLoaded = false;
    page.scene->PrepareNewScene(engine);
    page.warming = true;
    page.warmStart = Clock::now();
  } else if (page.frames % kPrepareEveryFrames == 0) {
    page.scene->Prepare(engine);
  }
  page.scene->Pump(kIdleBudgetMs);
  page.scene->Draw(engine);
  SDL_RenderPresent(page.renderer);
  ++page.frames;
  if (page.firstFrame) {
    page.firstFrame = false;
    emscripten_log(EM_LOG_CONSOLE, "kinnoli: first frame after %d ms", static_cast<int>(PageAgeMs()));
    ShowFirstFrame();
  }
  page.storage.Follow();
  // Not every language's voices are loaded as a group: the chosen one's pack is fetched whatever asked.
  if (page.frames % kPrepareEveryFrames == 1) VoicePackHere(Localization::Selected().code);
}

bool OpenCanvas(const Headless::Options& options, Page& page) {
  // A finger is the pointer already; SDL's made-up mouse click per touch would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keys stay with the page (the browser's own shortcuts, the Back gesture).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // The page's style sizes the canvas to the browser window; SDL follows it (resizable, external size),
  // and the renderer letterboxes the game's logical screen inside, as on the desktop.
  page.window = SDL_CreateWindow("Kinnoli", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                 options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!page.window) return false;
  page.renderer = SDL_CreateRenderer(page.window, -1, SDL_RENDERER_ACCELERATED);
  if (!page.renderer) {
    Log::Info(std::string("no WebGL renderer (") + SDL_GetError() + "); drawing in software");
    page.renderer = SDL_CreateRenderer(page.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!page.renderer) return false;
  SDL_RenderSetLogicalSize(page.renderer, options.width, options.height);
  return true;
}

}  // namespace

int RunPage(const Headless::Options& options, const std::function<void(Engine&)>& registerScenes) {
  auto page = std::make_unique<Page>();
  if (!OpenCanvas(options, *page)) {
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "kinnoli: cannot draw on this page: %s", SDL_GetError());
    return 1;
  }
  page->audio = std::make_unique<Sdl::MixerAudio>();
  PrepareSoundOut();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    Log::Warning(std::string("no sound device (") + SDL_GetError() + "); the game goes on silent");
  else
    page->audio->Open();

  int status = 0;
  page->session = Headless::Session::Start(options, registerScenes, status);
  if (!page->session) return status;
  Engine& engine = page->session->engine();
  if (page->audio->isOpen()) engine.SetAudioBackend(page->audio.get());
  App::SetOpenUrlEnabled(true);
  if (char* privacy = PrivacyPageAddress()) {
    AppSettings::Current().privacyPolicyUrl = privacy;
    free(privacy);
  }
  // The parental gate's page opener: argv is {opener, url}.
  App::SetUrlSpawner([](const std::vector<std::string>& argv) {
    if (argv.size() < 2) return EINVAL;
    if (OpenInNewTab(argv.back().c_str()) != 0) Log::Warning("OpenURL: the browser blocked the new tab");
    return 0;
  });
  // A language's voices arrive in their pack; its load waits for it (a failed pack lets the load report
  // the missing files). The files' real lengths are read once they are there.
  AssetGroups::SetLabelFetcher(VoicePackHere);
  page->storage.Watch(App::dataDirectory());
  page->scene = std::make_unique<Sdl::SceneRenderer>(page->renderer);
  page->input = std::make_unique<Sdl::InputMapper>(options.width, options.height);
  Page* raw = page.get();
  page->loaded = SceneLoader::AddLoadListener([raw](const ActiveScene&) { raw->sceneLoaded = true; });
  try {
    engine.Boot(0);
  } catch (const std::exception& ex) {
    Log::Error(std::string("kinnoli: the game could not start: ") + ex.what());
    return 1;
  }
  page->sceneLoaded = false;  // the first frame makes its own pictures
  page->last = Clock::now();
  g_page = page.release();  // lives as long as the page
  // 0 frames per second: the browser's own frame callback, in step with the display.
  emscripten_set_main_loop_arg(Frame, g_page, 0, 0);
  return 0;
}

}  // namespace Kinnoli::Web

namespace Kinnoli::Web {
namespace {

/// Logical pixels (origin bottom-left) to CSS pixels of the canvas from its top-left, through the
/// renderer's letterbox.
bool ToCss(Vec2 logical, double& x, double& y) {
  if (!g_page) return false;
  int outW = 0, outH = 0, logW = 0, logH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(g_page->renderer, &outW, &outH);
  SDL_RenderGetLogicalSize(g_page->renderer, &logW, &logH);
  SDL_GetWindowSize(g_page->window, &winW, &winH);
  if (outW <= 0 || outH <= 0 || logW <= 0 || logH <= 0) return false;
  const double scale = std::min(static_cast<double>(outW) / logW, static_cast<double>(outH) / logH);
  x = ((outW - logW * scale) / 2 + logical.x * scale) * winW / outW;
  y = ((outH - logH * scale) / 2 + (logH - logical.y) * scale) * winH / outH;
  return true;
}

std::string Point(const char* key, Vec3 world) {
  double x = 0, y = 0;
  ToCss(Headless::WorldToScreen(g_page->session->engine(), world), x, y);
  char buf[96];
  std::snprintf(buf, sizeof buf, "\"%s\":[%.1f,%.1f]", key, x, y);
  return buf;
}

}  // namespace
}  // namespace Kinnoli::Web

// For the browser test, which touches the canvas like a child: what can be done in the scene now, as
// the play hints tell the autoplayer (JSON: kind, object name, where to press and, for a drag, where to).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kinnoli_hints() {
  using namespace Kinnoli;
  static std::string out;
  out = "[";
  // While a new scene waits for its pictures the last frame is on show: nothing of the new one is there yet.
  if (Web::g_page && Web::g_page->session && !Web::g_page->warming) {
    for (PlayHint* h : SceneObject::FindAll<PlayHint>()) {
      if (!h->enabledInTree() || (h->done && h->done()) || (h->ready && !h->ready())) continue;
      static constexpr const char* kKinds[] = {"menu", "drag", "tap", "leave", "watch", "slide"};
      const SceneObject& o = h->owner();
      std::string item = "{\"kind\":\"" + std::string(kKinds[static_cast<int>(h->kind)]) + "\",\"name\":" +
                         Json::Quote(o.name) + ",\"entry\":" + Json::Quote(h->entry) +
                         ",\"built\":" + (h->built ? "true" : "false") + ",\"finale\":" +
                         (h->finale ? "true" : "false") + ",\"scale\":" +
                         std::to_string(o.transform.worldScale().x) + "," +
                         Web::Point("at", Headless::PressPoint(o));
      if (h->kind == PlayHint::Kind::Drag) {
        const SceneObject* target = h->target.Get();
        if (!target || !target->activeInTree()) continue;
        item += "," + Web::Point("to", target->transform.position()) + ",\"target\":" + Json::Quote(target->name);
      }
      out += (out.size() > 1 ? "," : "") + item + "}";
    }
  }
  out += "]";
  return out.c_str();
}
