// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/web/sound_out.h"

#include <SDL.h>
#include <emscripten.h>

#include <atomic>
#include <cstdint>
#include <algorithm>
#include <vector>

// The mixer opens its device through SDL and hands it its mixing callback. The link wraps these calls
// (-Wl,--wrap, cmake/web-page.cmake), so the callback is run by PumpSound, paced by how much the worklet
// has played, while the device SDL opened stays paused and silent. It runs on the main thread: a thread
// of its own would wait on the main thread for the mixer's lock while the main thread waits on it for
// the files it reads.
extern "C" {
SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                             SDL_AudioSpec* obtained, int allowed_changes);
void __real_SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on);
void __real_SDL_CloseAudioDevice(SDL_AudioDeviceID dev);
}

namespace Kinnoli::Web {
namespace {

// A power of two, in frames (186 ms at 44.1 kHz); the mixer keeps about 70 ms in it, a device buffer
// (23 ms) at a time, so a frame of the game may take that long before the sound runs dry.
constexpr std::uint32_t kRingFrames = 8192;
constexpr std::uint32_t kAheadFrames = 3072;
constexpr int kMaxChannels = 2;

// Shared with the worklet, which reads `samples` (two channels) between `read` and `write` (both count
// frames for ever, wrapping at 2^32) and moves `read` on.
struct Ring {
  alignas(8) std::atomic<std::uint32_t> write{0};
  std::atomic<std::uint32_t> read{0};
  std::int16_t samples[kRingFrames * kMaxChannels] = {};
};
Ring g_ring;

struct Device {
  SDL_AudioDeviceID id = 0;
  SDL_AudioCallback callback = nullptr;
  void* userdata = nullptr;
  int channels = 2;
  int frames = 0;  // per callback
  int rate = 44100;
  bool playing = false;  // what the mixer asked for with pause
};
Device g_device;
bool g_wanted = false;

// Starts the worklet on the page's audio context; the page resumes the context on the first touch.
EM_JS(int, StartWorklet, (int rate, int frames, std::uint32_t* indices, std::int16_t* samples), {
  if (typeof AudioWorkletNode === "undefined" || !window.crossOriginIsolated) return 0;
  const context = new AudioContext({ sampleRate: rate, latencyHint: "interactive" });
  const url = Module.locateFile ? Module.locateFile("sound-worklet.js", "") : "sound-worklet.js";
  context.audioWorklet.addModule(url).then(function () {
    const node = new AudioWorkletNode(context, "kinnoli-sound", {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: { buffer: HEAP16.buffer, indices: indices, samples: samples, frames: frames },
    });
    node.connect(context.destination);
  }).catch(function (e) { console.warn("kinnoli: no sound (" + e + "); the game goes on silent"); });
  const wake = function () { if (context.state !== "running") context.resume(); };
  ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (type) {
    document.addEventListener(type, wake, { capture: true, passive: true });
  });
  Module.kinnoliSound = context;
  // For the browser test: frames the worklet has played, and the loudest sample now in the ring.
  Module.kinnoliSoundState = function () {
    const played = new Int32Array(HEAP16.buffer, indices, 2)[1] >>> 0;
    const ring = new Int16Array(HEAP16.buffer, samples, frames * 2);
    let peak = 0;
    for (let i = 0; i < ring.length; i++) peak = Math.max(peak, Math.abs(ring[i]));
    return { state: context.state, played: played, peak: peak };
  };
  return 1;
});

}  // namespace

void PumpSound() {
  Device& d = g_device;
  if (!d.id || !d.playing) return;
  const int bytes = d.frames * d.channels * static_cast<int>(sizeof(std::int16_t));
  static std::vector<std::int16_t> chunk;
  chunk.resize(static_cast<std::size_t>(d.frames * d.channels));
  for (;;) {
    const std::uint32_t write = g_ring.write.load(std::memory_order_relaxed);
    const std::uint32_t read = g_ring.read.load(std::memory_order_acquire);
    const std::uint32_t queued = write - read;
    if (queued >= kAheadFrames || kRingFrames - queued < static_cast<std::uint32_t>(d.frames)) return;
    SDL_LockAudioDevice(d.id);
    d.callback(d.userdata, reinterpret_cast<Uint8*>(chunk.data()), bytes);
    SDL_UnlockAudioDevice(d.id);
    for (int f = 0; f < d.frames; ++f) {
      const std::uint32_t at = ((write + static_cast<std::uint32_t>(f)) & (kRingFrames - 1)) * kMaxChannels;
      for (int c = 0; c < kMaxChannels; ++c)
        g_ring.samples[at + static_cast<std::uint32_t>(c)] = chunk[static_cast<std::size_t>(f * d.channels + std::min(c, d.channels - 1))];
    }
    g_ring.write.store(write + static_cast<std::uint32_t>(d.frames), std::memory_order_release);
  }
}

void PrepareSoundOut() {
  g_wanted = true;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

bool SoundOutRunning() { return g_device.id != 0; }

}  // namespace Kinnoli::Web

using Kinnoli::Web::g_device;

extern "C" {

SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                             SDL_AudioSpec* obtained, int allowed_changes) {
  if (!Kinnoli::Web::g_wanted || iscapture || g_device.id || !desired || !desired->callback)
    return __real_SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
  // Signed 16-bit samples in the machine's order, one or two channels: what the worklet reads.
  SDL_AudioSpec want = *desired;
  want.format = AUDIO_S16SYS;
  if (want.channels < 1 || want.channels > Kinnoli::Web::kMaxChannels) want.channels = 2;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID id = __real_SDL_OpenAudioDevice(device, 0, &want, &got, 0);
  if (!id) return 0;
  if (!Kinnoli::Web::StartWorklet(got.freq, static_cast<int>(Kinnoli::Web::kRingFrames),
                                  reinterpret_cast<std::uint32_t*>(&Kinnoli::Web::g_ring.write),
                                  Kinnoli::Web::g_ring.samples)) {
    __real_SDL_CloseAudioDevice(id);
    SDL_SetError("this browser has no audio worklet");
    return 0;
  }
  g_device.id = id;
  g_device.callback = desired->callback;
  g_device.userdata = desired->userdata;
  g_device.channels = got.channels;
  g_device.frames = got.samples;
  g_device.rate = got.freq;
  if (obtained) *obtained = got;
  return id;
}

// SDL's own device stays paused: nothing but the pump calls the mixer.
void __wrap_SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  if (dev && dev == g_device.id) {
    g_device.playing = pause_on == 0;
    return;
  }
  __real_SDL_PauseAudioDevice(dev, pause_on);
}

void __wrap_SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  if (dev && dev == g_device.id) g_device.id = 0;
  __real_SDL_CloseAudioDevice(dev);
}

}  // extern "C"
