// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time voice generator: speaks every phrase table with a Piper voice where one is at hand for its
// locale, else with espeak-ng, into Ogg Vorbis clips of one loudness.
//
// Usage: kinnoli_voice_gen --espeak PATH --tables DIR --out ASSET_DIR --work DIR [--jobs N]
//          [--engine auto|piper|espeak --piper-voices TSV --python PATH --piper-script PATH --cache DIR
//           --rubberband PATH [--models DIR]]
//   DIR/<locale>.tsv      key<TAB>text  -> ASSET_DIR/voice/<locale>/<key>.ogg
//   DIR/animal_calls.tsv  animal<TAB>pitch: the pitch (espeak-ng 0..99) each locale's "call_<animal>" row
//                         is said at, so a lion sounds deep and a mouse squeaky in every language (a Piper
//                         voice has no pitch of its own: its calls are shifted by rubberband)
//   TSV                   locale<TAB>Piper voice<TAB>length scale; the Python script speaks them (see it)
//   ASSET_DIR/voice.index    the length of every clip, read by the game at start-up
//   ASSET_DIR/voice.manifest per locale the engine, voice, model checksum and tool version that spoke it
// auto: Piper where its model is at hand, espeak-ng for the rest, each locale's engine said in one line;
// piper: a locale whose Piper voice cannot be had fails the run; espeak: Piper is never asked.
// Lines that are empty or start with '#' are ignored. Clips are rendered into WORK first and moved into
// place only when every one succeeded, so a failed run leaves the old set untouched (and out of date).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "clip_files.h"
#include "loudness.h"

extern char** environ;

namespace Kinnoli::Voice {
namespace {

namespace fs = std::filesystem;

// espeak-ng 1.51 voice per locale folder. Plain "cmn" reads its own pinyin back with English letter names,
// so Mandarin uses the pinyin voice, which speaks Chinese characters properly too.
struct VoiceName {
  const char* locale;
  const char* voice;
};
constexpr VoiceName kVoices[] = {
    {"en", "en-us"}, {"id", "id"}, {"cmn", "cmn-latn-pinyin"}, {"es-419", "es-419"}, {"ar", "ar"},
    {"pt-br", "pt-br"}, {"ru", "ru"}, {"fr-fr", "fr-fr"}, {"de", "de"}, {"it", "it"}, {"ja", "ja"},
    {"tr", "tr"}, {"hi", "hi"},
};
// A softer, higher voice than the default male one: the listeners are toddlers.
constexpr const char* kPhraseVariant = "+f3";
constexpr int kPhraseSpeed = 130;  // words per minute; espeak's default 175 is quick for small children
constexpr int kPhrasePitch = 58;
// Calls use the locale's plain voice so their own pitch spans a deep lion to a squeaky mouse.
constexpr int kCallSpeed = 140;
constexpr const char* kCallTable = "animal_calls";
constexpr const char* kCallPrefix = "call_";
constexpr const char* kIndexFile = "voice.index";
constexpr const char* kManifestFile = "voice.manifest";
// A Piper call is shifted by this many semitones per espeak pitch step away from its middle (50): a whale
// (10) about five semitones down, a mouse (99) about seven up.
constexpr double kSemitonesPerPitchStep = 7.0 / 50.0;

// Edge trimming: espeak ends every phrase with a clause pause, which would drag out the jingle syllables.
constexpr int kSilenceThreshold = 330;  // about 1% of full scale
constexpr double kLeadPadSeconds = 0.01;
constexpr double kTailPadSeconds = 0.05;  // keeps the decay of final consonants
constexpr double kFadeSeconds = 0.005;

// A clip must end in silence: its end window (Clips::Measure) sits kEndDropDb under the clip's average.
// espeak stops some voices (French most of all) in the middle of a loud vowel; those get a fade of the
// shortest length in kEndFades that does it.
constexpr double kEndDropDb = 12;  // the checks ask for 10; the margin covers the encoder
constexpr double kEndFades[] = {0.04, 0.06, 0.08, 0.12, 0.16, 0.24, 0.32};

constexpr float kQuality = 0.3f;  // Vorbis VBR scale: about 40 kbit/s for a 22 kHz voice
// Voices and languages differ a lot in loudness; every clip is brought to one integrated loudness
// (Clips::kTargetLufs) with its true peak under Clips::kTruePeakCeilingDb once encoded. Before encoding
// it is kept a little lower, since the encoder's ringing lifts peaks. espeak runs below its default
// amplitude so it never clips internally.
constexpr int kAmplitude = 75;  // espeak-ng -a, default 100
constexpr double kStageCeilingDb = Clips::kTruePeakCeilingDb - 0.6;
constexpr double kDecodedCeilingDb = Clips::kTruePeakCeilingDb - 0.05;
constexpr double kLoudnessToleranceDb = 0.5;  // of the clip as decoded; the checks allow 1

enum class Engine { Espeak, Piper };

struct Clip {
  std::string locale;
  std::string voice;
  int speed = 0;
  int pitch = 0;
  bool call = false;
  std::string text;
  std::string relPath;  // under the asset folder, e.g. "voice/en/praise_0.ogg"
  double seconds = 0;   // set once rendered
  Engine engine = Engine::Espeak;
  std::string spoken;   // Piper: the WAV it wrote
};

// What spoke a locale, for the manifest.
struct LocaleVoice {
  Engine engine = Engine::Espeak;
  std::string voice;
  std::string modelSha = "-";
  std::string tool;
};

struct Pcm {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;  // mono
};

bool ValidKey(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Reads "key<TAB>field" rows into `rows` in file order; false (with a message) on any malformed row.
bool ReadRows(const fs::path& table, std::vector<std::pair<std::string, std::string>>& rows) {
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    std::cerr << "voice: cannot read " << table << "\n";
    return false;
  }
  std::set<std::string> seen;
  std::string line;
  int number = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto where = [&] { return table.string() + ":" + std::to_string(number) + ": "; };
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() != 2u || !ValidKey(f[0]) || f[1].empty()) {
      std::cerr << "voice: " << where() << "expected key<TAB>text\n";
      ok = false;
      continue;
    }
    if (!seen.insert(f[0]).second) {
      std::cerr << "voice: " << where() << "duplicate key " << f[0] << "\n";
      ok = false;
      continue;
    }
    rows.emplace_back(f[0], f[1]);
  }
  if (seen.empty()) {
    std::cerr << "voice: " << table << " has no rows\n";
    ok = false;
  }
  return ok;
}

// The animal pitches of animal_calls.tsv.
bool ReadPitches(const fs::path& table, std::map<std::string, int>& pitches) {
  std::vector<std::pair<std::string, std::string>> rows;
  bool ok = ReadRows(table, rows);
  for (const auto& [key, value] : rows) {
    char* end = nullptr;
    long pitch = std::strtol(value.c_str(), &end, 10);
    if (*end != '\0' || pitch < 0 || pitch > 99) {
      std::cerr << "voice: " << table.string() << ": " << key << ": pitch must be 0..99\n";
      ok = false;
      continue;
    }
    pitches[key] = static_cast<int>(pitch);
  }
  return ok;
}

// Appends one clip per row of a locale's table; its "call_" rows take their animal's pitch.
bool ReadLocaleTable(const fs::path& table, const std::string& locale, const std::string& voice,
                     const std::map<std::string, int>& pitches, std::vector<Clip>& clips) {
  std::vector<std::pair<std::string, std::string>> rows;
  bool ok = ReadRows(table, rows);
  for (const auto& [key, text] : rows) {
    Clip clip;
    clip.locale = locale;
    clip.voice = voice + kPhraseVariant;
    clip.speed = kPhraseSpeed;
    clip.pitch = kPhrasePitch;
    clip.text = text;
    clip.relPath = "voice/" + locale + "/" + key + Clips::kExtension;
    if (key.starts_with(kCallPrefix)) {
      auto pitch = pitches.find(key.substr(std::string_view(kCallPrefix).size()));
      if (pitch == pitches.end()) {
        std::cerr << "voice: " << table.string() << ": " << key << " has no pitch in " << kCallTable << ".tsv\n";
        ok = false;
        continue;
      }
      clip.voice = voice;
      clip.speed = kCallSpeed;
      clip.pitch = pitch->second;
      clip.call = true;
    }
    clips.push_back(std::move(clip));
  }
  return ok;
}

std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::optional<Pcm> ReadWav(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    error = "not a WAV file";
    return std::nullopt;
  }
  Pcm pcm;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string id(reinterpret_cast<const char*>(&bytes[pos]), 4);
    std::size_t size = U32(&bytes[pos + 4]);
    pos += 8;
    if (id == "fmt ") {
      if (size < 16 || pos + 16 > bytes.size()) break;
      if (U16(&bytes[pos]) != 1 || U16(&bytes[pos + 2]) != 1 || U16(&bytes[pos + 14]) != 16) {
        error = "expected 16-bit mono PCM";
        return std::nullopt;
      }
      pcm.sampleRate = static_cast<int>(U32(&bytes[pos + 4]));
    } else if (id == "data") {
      if (pcm.sampleRate <= 0) break;
      // A streamed header leaves the size unknown: take the rest of the file.
      if (size == 0 || size == 0xFFFFFFFFu || pos + size > bytes.size()) size = bytes.size() - pos;
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(U16(&bytes[pos + 2 * i]));
      return pcm;
    }
    pos += size + (size & 1);
  }
  error = "no PCM data";
  return std::nullopt;
}

// Cuts the silence at both ends, leaving a short pad and a few milliseconds of fade so nothing clicks.
bool TrimSilence(Pcm& pcm) {
  auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > kSilenceThreshold; };
  auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
  if (first == pcm.samples.end()) return false;
  auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
  auto lead = static_cast<std::ptrdiff_t>(kLeadPadSeconds * pcm.sampleRate);
  auto tail = static_cast<std::ptrdiff_t>(kTailPadSeconds * pcm.sampleRate);
  auto begin = std::max(first - pcm.samples.begin() - lead, std::ptrdiff_t{0});
  auto end = std::min(last - pcm.samples.begin() + tail, static_cast<std::ptrdiff_t>(pcm.samples.size()));
  std::vector<std::int16_t> kept(pcm.samples.begin() + begin, pcm.samples.begin() + end);
  auto fade = std::min(static_cast<std::size_t>(kFadeSeconds * pcm.sampleRate), kept.size() / 2);
  for (std::size_t i = 0; i < fade; ++i) {
    double gain = static_cast<double>(i) / static_cast<double>(fade);
    kept[i] = static_cast<std::int16_t>(kept[i] * gain);
    kept[kept.size() - 1 - i] = static_cast<std::int16_t>(kept[kept.size() - 1 - i] * gain);
  }
  pcm.samples = std::move(kept);
  return true;
}

std::vector<float> Floats(const Pcm& pcm) {
  std::vector<float> samples(pcm.samples.size());
  std::transform(pcm.samples.begin(), pcm.samples.end(), samples.begin(),
                 [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
  return samples;
}

double EndDropDb(const Pcm& pcm) { return Clips::Measure(Floats(pcm), pcm.sampleRate).endDropDb; }

// Ends a clip that stops while still loud with a fade over its last stretch of sound, the shortest of
// kEndFades that brings the end down; a clip that already falls away keeps its samples.
void EndInSilence(Pcm& pcm) {
  if (EndDropDb(pcm) >= kEndDropDb) return;
  const double floor = Clips::kHearingFloor * 32768;
  auto audible = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), [&](std::int16_t v) { return std::abs(v) > floor; });
  const auto end = static_cast<std::size_t>(pcm.samples.rend() - audible);
  Pcm faded;
  for (double seconds : kEndFades) {
    faded = pcm;
    const auto length = std::min(end, static_cast<std::size_t>(seconds * pcm.sampleRate));
    for (std::size_t i = 0; i < length; ++i) {
      // A raised-cosine fall from 1 at the fade's start to 0 at the end of the sound.
      const double x = static_cast<double>(i + 1) / static_cast<double>(length);
      const double gain = 0.5 * (1 + std::cos(std::numbers::pi * x));
      auto& v = faded.samples[end - length + i];
      v = static_cast<std::int16_t>(std::lround(v * gain));
    }
    if (EndDropDb(faded) >= kEndDropDb) break;
  }
  pcm = std::move(faded);
}

// One loudness for every clip, its true peak kept under the ceiling before encoding.
void Level(Pcm& pcm, double ceilingDb = kStageCeilingDb, double lufs = Clips::kTargetLufs) {
  std::vector<float> samples = Floats(pcm);
  Clips::NormalizeLoudness(samples, pcm.sampleRate, lufs, ceilingDb);
  std::transform(samples.begin(), samples.end(), pcm.samples.begin(), [](float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
  });
}

bool WriteClip(const fs::path& path, const Pcm& pcm, float quality, std::string& error) {
  std::vector<std::uint8_t> bytes = Clips::EncodeVorbis(Floats(pcm), pcm.sampleRate, quality, error);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) error = "cannot write " + path.string();
  return static_cast<bool>(file);
}

// Runs a tool directly (no shell), each argument its own; with `output`, its standard output is kept.
// A tool's own chatter on standard error (rubberband's ratios) is dropped unless `output` takes it.
bool Run(std::vector<std::string> args, std::string& error, std::string* output = nullptr, bool quiet = false) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    if (pipe(pipeFds) != 0) {
      error = "cannot make a pipe";
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(pipeFds[1]);
    if (rc == 0) {
      char buffer[4096];
      for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output->append(buffer, static_cast<std::size_t>(n));
      }
    }
    close(pipeFds[0]);
  }
  if (rc != 0) {
    error = "cannot start " + args[0] + ": " + std::to_string(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "lost " + args[0];
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = fs::path(args[0]).filename().string() + " failed";
    return false;
  }
  return true;
}

// espeak-ng speaks the text, given as its own argument after "--".
bool Speak(const std::string& espeak, const Clip& clip, const fs::path& wav, std::string& error) {
  return Run({espeak, "-v", clip.voice, "-s", std::to_string(clip.speed), "-p", std::to_string(clip.pitch), "-a",
              std::to_string(kAmplitude), "-b", "1", "-w", wav.string(), "--", clip.text},
             error);
}

// The first line a tool prints for its version ("eSpeak NG text-to-speech: 1.51 ...").
std::string VersionOf(const std::string& tool, const std::string& flag) {
  std::string out, error;
  if (tool.empty() || !Run({tool, flag}, error, &out)) return "-";
  out = out.substr(0, out.find('\n'));
  return out.empty() ? "-" : out;
}

struct Tools {
  std::string espeak;
  std::string rubberband;
};

bool RenderClip(const Tools& tools, Clip& clip, const fs::path& stage, std::size_t index, std::string& error) {
  fs::path raw = stage / (".raw_" + std::to_string(index) + ".wav");
  std::error_code ec;
  if (clip.engine == Engine::Espeak) {
    if (!Speak(tools.espeak, clip, raw, error)) return false;
  } else if (clip.call) {
    // Piper has no pitch: the call is shifted, formants and all, so a lion sounds big and a mouse small.
    const double semitones = (clip.pitch - 50) * kSemitonesPerPitchStep;
    char shift[32];
    std::snprintf(shift, sizeof shift, "%.2f", semitones);
    if (!Run({tools.rubberband, "--quiet", "-p", shift, clip.spoken, raw.string()}, error, nullptr, true)) return false;
  } else {
    fs::copy_file(clip.spoken, raw, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot read " + clip.spoken + ": " + ec.message();
      return false;
    }
  }
  std::optional<Pcm> pcm = ReadWav(raw, error);
  fs::remove(raw, ec);
  if (!pcm) return false;
  if (!TrimSilence(*pcm)) {
    error = clip.engine == Engine::Espeak ? "espeak-ng produced silence" : "Piper produced silence";
    return false;
  }
  Level(*pcm);
  EndInSilence(*pcm);
  Level(*pcm);  // the fade took a little of the average
  clip.seconds = static_cast<double>(pcm->samples.size()) / pcm->sampleRate;
  fs::path out = stage / clip.relPath;
  fs::create_directories(out.parent_path(), ec);
  // The encoder's ringing (and its noise on a hissed "s") can lift a peak past the ceiling, and that noise
  // adds loudness of its own. The clip as heard back is what counts: one that is off target is levelled
  // again aiming as far the other way; one over the ceiling is limited a little harder, and where that
  // does not do it, encoded at a higher quality (less noise), and last made a little quieter as a whole.
  double ceilingDb = kStageCeilingDb, aim = Clips::kTargetLufs;
  float quality = kQuality;
  int peakMisses = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (!WriteClip(out, *pcm, quality, error)) return false;
    std::optional<Clips::Decoded> heard = Clips::DecodeVorbis(out.string());
    if (!heard) {
      error = "cannot read back " + out.string();
      return false;
    }
    const double peakDb = Clips::TruePeakDb(heard->samples);
    const double offDb = Clips::IntegratedLoudness(heard->samples, heard->sampleRate) - Clips::kTargetLufs;
    if (peakDb <= kDecodedCeilingDb && std::abs(offDb) <= kLoudnessToleranceDb) return true;
    if (std::abs(offDb) > kLoudnessToleranceDb) {
      aim -= offDb;
      Level(*pcm, ceilingDb, aim);
      continue;
    }
    const double over = peakDb - kDecodedCeilingDb;
    if (peakMisses < 2) {
      ceilingDb -= std::max(0.3, over);
      Level(*pcm, ceilingDb, aim);
    } else if (peakMisses < 5) {
      quality += 0.15f;
    } else {
      const double gain = std::pow(10.0, -std::max(0.1, over) / 20);
      for (std::int16_t& v : pcm->samples) v = static_cast<std::int16_t>(std::lround(v * gain));
    }
    ++peakMisses;
  }
  error = "stays off the loudness target or above the true-peak ceiling after encoding";
  return false;
}

// Moves the staged clips over the asset folder, drops files no table names any more (WAV clips of older
// builds and the English-only calls in sfx/animal too), then writes the index.
// Beside, then renamed: a game starting meanwhile reads the old file or the new one, never half of one.
bool WriteWhole(const fs::path& path, const std::string& text) {
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
      std::cerr << "voice: cannot write " << partial << "\n";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) std::cerr << "voice: cannot write " << path << ": " << ec.message() << "\n";
  return !ec;
}

std::string ManifestText(const std::map<std::string, LocaleVoice>& voices) {
  std::string text = "# locale<TAB>engine<TAB>voice<TAB>model sha256<TAB>tool version; written at build time\n";
  for (const auto& [locale, v] : voices)
    text += locale + "\t" + (v.engine == Engine::Piper ? "piper" : "espeak-ng") + "\t" + v.voice + "\t" +
            v.modelSha + "\t" + v.tool + "\n";
  return text;
}

bool Publish(const fs::path& stage, const fs::path& out, const std::vector<Clip>& clips,
             const std::set<std::string>& locales, const std::map<std::string, LocaleVoice>& voices) {
  std::error_code ec;
  std::set<fs::path> wanted;
  for (const Clip& clip : clips) {
    fs::path target = out / clip.relPath;
    fs::create_directories(target.parent_path(), ec);
    fs::rename(stage / clip.relPath, target, ec);
    if (ec) {
      std::cerr << "voice: cannot move clip to " << target << ": " << ec.message() << "\n";
      return false;
    }
    wanted.insert(target);
  }
  fs::remove_all(out / "sfx" / "animal", ec);
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(out / "voice", ec)) {
    if (!entry.is_directory()) continue;
    if (locales.count(entry.path().filename().string()))
      folders.push_back(entry.path());
    else
      fs::remove_all(entry.path(), ec);  // a locale whose table is gone
  }
  for (const fs::path& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file() && !wanted.count(entry.path())) fs::remove(entry.path(), ec);

  std::vector<Clips::IndexEntry> index;
  for (const Clip& clip : clips) {
    std::string name = fs::path(clip.relPath).replace_extension().generic_string();
    index.push_back({std::move(name), clip.seconds, clip.relPath});
  }
  return WriteWhole(out / kIndexFile, Clips::IndexText(std::move(index))) &&
         WriteWhole(out / kManifestFile, ManifestText(voices));
}

struct PiperVoiceRow {
  std::string voice;
  std::string lengthScale;
};

// locale<TAB>voice<TAB>length scale rows.
bool ReadPiperVoices(const fs::path& table, std::map<std::string, PiperVoiceRow>& voices) {
  std::ifstream in(table, std::ios::binary);
  if (!in) {
    std::cerr << "voice: cannot read " << table << "\n";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    char* end = nullptr;
    const double scale = f.size() == 3u ? std::strtod(f[2].c_str(), &end) : 0;
    if (f.size() != 3u || f[0].empty() || f[1].empty() || *end != '\0' || scale < 0.5 || scale > 2) {
      std::cerr << "voice: " << table.string() << ":" << number << ": expected locale<TAB>voice<TAB>length scale\n";
      return false;
    }
    voices[f[0]] = {f[1], f[2]};
  }
  return true;
}

struct PiperRun {
  std::string python, script, cache, models;
  unsigned workers = 1;
  bool required = false;  // --engine piper
};

// Hands the Piper locales' phrases to the Python side and takes back which locales it spoke. Every
// locale it could not speak stays with espeak-ng, said in one line (or fails the run when Piper is
// required). False only for a failure that must stop the build.
bool SpeakWithPiper(const PiperRun& run, const std::map<std::string, PiperVoiceRow>& table, const fs::path& stage,
                    std::vector<Clip>& clips, std::map<std::string, LocaleVoice>& voices) {
  std::error_code ec;
  const fs::path dir = stage / ".piper";
  fs::create_directories(dir, ec);
  std::string jobs;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    Clip& clip = clips[i];
    auto row = table.find(clip.locale);
    if (row == table.end()) continue;
    clip.spoken = (dir / (std::to_string(i) + ".wav")).string();
    jobs += clip.locale + "\t" + row->second.voice + "\t" + row->second.lengthScale + "\t" + clip.text + "\t" +
            clip.spoken + "\n";
  }
  if (jobs.empty()) return true;
  const fs::path jobFile = dir / "jobs.tsv", results = dir / "results.tsv";
  if (!WriteWhole(jobFile, jobs)) return false;
  std::vector<std::string> args = {run.python, run.script, "--jobs", jobFile.string(), "--results", results.string(),
                                   "--cache", run.cache, "--workers", std::to_string(run.workers)};
  if (!run.models.empty()) args.insert(args.end(), {"--models", run.models});
  std::string error;
  const bool ran = Run(args, error);
  std::map<std::string, std::vector<std::string>> spoke;  // locale -> its result row
  std::ifstream in(results, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() == 6u) spoke[f[0]] = f;
  }
  bool ok = true;
  for (const auto& [locale, row] : table) {
    if (!voices.count(locale)) continue;  // no phrase table for it
    auto result = spoke.find(locale);
    if (result != spoke.end() && result->second[1] == "ok") {
      voices[locale] = {Engine::Piper, row.voice, result->second[3], result->second[4]};
      continue;
    }
    const std::string why = result != spoke.end() ? result->second[5] : ran ? "no answer" : error;
    if (run.required) {
      std::cerr << "voice: " << locale << ": Piper voice " << row.voice << " not at hand: " << why << "\n";
      ok = false;
    } else {
      std::cout << "voice: " << locale << " speaks with espeak-ng: Piper voice " << row.voice << " not at hand: " << why
                << "\n";
    }
  }
  for (Clip& clip : clips) {
    if (voices[clip.locale].engine == Engine::Piper && !clip.spoken.empty())
      clip.engine = Engine::Piper;
    else
      clip.spoken.clear();
  }
  return ok;
}

int Main(int argc, char** argv) {  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* need : {"--espeak", "--tables", "--out", "--work"})
    if (!opt.count(need)) {
      std::cerr << "usage: kinnoli_voice_gen --espeak PATH --tables DIR --out ASSET_DIR --work DIR [--jobs N]"
                   " [--engine auto|piper|espeak --piper-voices TSV --python PATH --piper-script PATH --cache DIR"
                   " --rubberband PATH [--models DIR]]\n";
      return 2;
    }
  Tools tools{opt["--espeak"], opt["--rubberband"]};
  const std::string engine = opt.count("--engine") ? opt["--engine"] : "espeak";
  if (engine != "auto" && engine != "piper" && engine != "espeak") {
    std::cerr << "voice: --engine must be auto, piper or espeak, not '" << engine << "'\n";
    return 2;
  }
  if (engine != "espeak")
    for (const char* need : {"--piper-voices", "--python", "--piper-script", "--cache", "--rubberband"})
      if (!opt.count(need) || opt[need].empty()) {
        std::cerr << "voice: --engine " << engine << " needs " << need << "\n";
        return 2;
      }
  const fs::path tables = opt["--tables"], out = opt["--out"];
  // One stage per run: two builds sharing a build tree may run the generator at the same time.
  const fs::path stage = fs::path(opt["--work"]) / ("voice_stage." + std::to_string(getpid()));

  std::vector<Clip> clips;
  std::set<std::string> locales;
  bool ok = true;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(tables, ec))
    if (entry.path().extension() == ".tsv") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::map<std::string, int> pitches;
  const fs::path pitchTable = tables / (std::string(kCallTable) + ".tsv");
  const bool haveCalls = fs::exists(pitchTable, ec);
  if (haveCalls) ok = ReadPitches(pitchTable, pitches) && ok;
  for (const fs::path& file : files) {
    std::string name = file.stem().string();
    if (name == kCallTable) continue;
    auto voice = std::find_if(std::begin(kVoices), std::end(kVoices),
                              [&](const VoiceName& v) { return name == v.locale; });
    if (voice == std::end(kVoices)) {
      std::cerr << "voice: no espeak-ng voice is set for locale '" << name << "' (" << file << ")\n";
      ok = false;
      continue;
    }
    locales.insert(name);
    ok = ReadLocaleTable(file, name, voice->voice, pitches, clips) && ok;
  }
  if (!haveCalls || locales.empty()) {
    std::cerr << "voice: " << tables << " needs " << kCallTable << ".tsv and at least one <locale>.tsv\n";
    ok = false;
  }
  if (!ok) return 1;

  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);

  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  if (opt.count("--jobs")) jobs = static_cast<unsigned>(std::max(1, std::atoi(opt["--jobs"].c_str())));
  std::map<std::string, LocaleVoice> voices;
  // "eSpeak NG text-to-speech: 1.51  Data at: ..." -> "espeak-ng 1.51"
  std::string espeakVersion = VersionOf(tools.espeak, "--version");
  espeakVersion = espeakVersion.substr(0, espeakVersion.find("  "));
  espeakVersion = "espeak-ng " + espeakVersion.substr(espeakVersion.rfind(' ') + 1);
  for (const std::string& locale : locales) {
    auto voice = std::find_if(std::begin(kVoices), std::end(kVoices), [&](const VoiceName& v) { return locale == v.locale; });
    voices[locale] = {Engine::Espeak, std::string(voice->voice) + kPhraseVariant, "-", espeakVersion};
  }
  if (engine != "espeak") {
    std::map<std::string, PiperVoiceRow> table;
    if (!ReadPiperVoices(opt["--piper-voices"], table)) return 1;
    PiperRun run{opt["--python"], opt["--piper-script"], opt["--cache"], opt["--models"], jobs, engine == "piper"};
    if (!SpeakWithPiper(run, table, stage, clips, voices)) {
      fs::remove_all(stage, ec);
      return 1;
    }
    const std::string rubberband = VersionOf(tools.rubberband, "--version");
    for (auto& [locale, v] : voices)
      if (v.engine == Engine::Piper) v.tool += ", rubberband " + rubberband;
  }
  std::string piper, espeakNames;
  for (const auto& [locale, v] : voices) (v.engine == Engine::Piper ? piper : espeakNames) += " " + locale;
  if (!piper.empty()) std::cout << "voice: Piper speaks" << piper << "\n";
  std::cout << "voice: espeak-ng speaks" << (espeakNames.empty() ? " none" : espeakNames) << "\n";

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  auto worker = [&] {
    for (std::size_t i = next++; i < clips.size(); i = next++) {
      std::string error;
      if (RenderClip(tools, clips[i], stage, i, error)) continue;
      failed = true;
      std::lock_guard<std::mutex> lock(printing);
      std::cerr << "voice: " << clips[i].relPath << " (\"" << clips[i].text << "\"): " << error << "\n";
    }
  };
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < std::min<std::size_t>(jobs, clips.size()); ++j) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  ok = !failed && Publish(stage, out, clips, locales, voices);
  fs::remove_all(stage, ec);
  if (!ok) return 1;
  std::cout << "voice: " << clips.size() << " clips in " << locales.size() << " locales\n";
  return 0;
}

}  // namespace
}  // namespace Kinnoli::Voice

int main(int argc, char** argv) { return Kinnoli::Voice::Main(argc, argv); }
