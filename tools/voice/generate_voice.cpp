// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time voice generator: speaks every phrase table with espeak-ng into Ogg Vorbis clips.
//
// Usage: kinnoli_voice_gen --espeak PATH --tables DIR --out ASSET_DIR --work DIR [--jobs N]
//   DIR/<locale>.tsv      key<TAB>text  -> ASSET_DIR/voice/<locale>/<key>.ogg
//   DIR/animal_calls.tsv  animal<TAB>pitch: the pitch (espeak-ng 0..99) each locale's "call_<animal>" row
//                         is said at, so a lion sounds deep and a mouse squeaky in every language
//   ASSET_DIR/voice.index the length of every clip, read by the game at start-up
// Lines that are empty or start with '#' are ignored. Clips are rendered into WORK first and moved into
// place only when every one succeeded, so a failed run leaves the old set untouched (and out of date).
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
// espeak's loudness differs a lot between voices; every clip is brought to one speech level, its peak
// kept below full scale. The voice runs below its default amplitude so it never clips internally.
constexpr int kAmplitude = 75;  // espeak-ng -a, default 100
constexpr double kTargetRms = 0.125;  // about -18 dBFS
constexpr double kPeakCeiling = 0.89;  // -1 dBFS
constexpr float kDecodedPeakCeiling = 0.98f;  // what the encoded clip may reach

struct Clip {
  std::string voice;
  int speed = 0;
  int pitch = 0;
  std::string text;
  std::string relPath;  // under the asset folder, e.g. "voice/en/praise_0.ogg"
  double seconds = 0;   // set once rendered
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
bool ReadLocaleTable(const fs::path& table, const std::string& voice, const std::string& folder,
                     const std::map<std::string, int>& pitches, std::vector<Clip>& clips) {
  std::vector<std::pair<std::string, std::string>> rows;
  bool ok = ReadRows(table, rows);
  for (const auto& [key, text] : rows) {
    Clip clip{voice + kPhraseVariant, kPhraseSpeed, kPhrasePitch, text, folder + "/" + key + Clips::kExtension};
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

// One gain for the whole clip: the one that reaches kTargetRms, lowered when the peak would pass the ceiling.
void Level(Pcm& pcm) {
  double sum = 0;
  int peak = 0;
  for (std::int16_t s : pcm.samples) {
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  if (pcm.samples.empty() || peak == 0) return;
  double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32768.0;
  double gain = std::min(kTargetRms / rms, kPeakCeiling * 32767.0 / peak);
  for (std::int16_t& s : pcm.samples) s = static_cast<std::int16_t>(std::lround(s * gain));
}

bool WriteClip(const fs::path& path, const Pcm& pcm, std::string& error) {
  std::vector<std::uint8_t> bytes = Clips::EncodeVorbis(Floats(pcm), pcm.sampleRate, kQuality, error);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) error = "cannot write " + path.string();
  return static_cast<bool>(file);
}

// Runs espeak-ng directly (no shell), the text as its own argument after "--".
bool Speak(const std::string& espeak, const Clip& clip, const fs::path& wav, std::string& error) {
  std::vector<std::string> args = {espeak, "-v", clip.voice, "-s", std::to_string(clip.speed),
                                   "-p", std::to_string(clip.pitch), "-a", std::to_string(kAmplitude),
                                   "-b", "1", "-w", wav.string(), "--", clip.text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    error = "cannot start " + espeak + ": " + std::to_string(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "lost espeak-ng";
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "espeak-ng failed";
    return false;
  }
  return true;
}

bool RenderClip(const std::string& espeak, Clip& clip, const fs::path& stage, std::size_t index,
                std::string& error) {
  fs::path raw = stage / (".raw_" + std::to_string(index) + ".wav");
  if (!Speak(espeak, clip, raw, error)) return false;
  std::optional<Pcm> pcm = ReadWav(raw, error);
  std::error_code ec;
  fs::remove(raw, ec);
  if (!pcm) return false;
  if (!TrimSilence(*pcm)) {
    error = "espeak-ng produced silence";
    return false;
  }
  Level(*pcm);
  EndInSilence(*pcm);
  Level(*pcm);  // the fade took a little of the average
  clip.seconds = static_cast<double>(pcm->samples.size()) / pcm->sampleRate;
  fs::path out = stage / clip.relPath;
  fs::create_directories(out.parent_path(), ec);
  // The encoder's ringing can lift a peak near the ceiling past full scale; such a clip is made a little
  // quieter and encoded again. The ringing does not follow the gain exactly, so each step is a fixed one.
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (!WriteClip(out, *pcm, error)) return false;
    std::optional<Clips::Decoded> heard = Clips::DecodeVorbis(out.string());
    if (!heard) {
      error = "cannot read back " + out.string();
      return false;
    }
    const float peak = Clips::Measure(heard->samples, heard->sampleRate).peak;
    if (peak <= kDecodedPeakCeiling) return true;
    const double gain = std::min(0.92, static_cast<double>(kDecodedPeakCeiling / peak));  // at least -0.7 dB a step
    for (std::int16_t& v : pcm->samples) v = static_cast<std::int16_t>(std::lround(v * gain));
  }
  error = "stays above full scale after encoding";
  return false;
}

// Moves the staged clips over the asset folder, drops files no table names any more (WAV clips of older
// builds and the English-only calls in sfx/animal too), then writes the index.
bool Publish(const fs::path& stage, const fs::path& out, const std::vector<Clip>& clips,
             const std::set<std::string>& locales) {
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
  // Beside, then renamed: a game starting meanwhile reads the old index or the new one, never half of one.
  const std::string text = Clips::IndexText(std::move(index));
  const fs::path partial = out / (std::string(kIndexFile) + ".partial");
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
      std::cerr << "voice: cannot write " << partial << "\n";
      return false;
    }
  }
  fs::rename(partial, out / kIndexFile, ec);
  if (ec) std::cerr << "voice: cannot write " << (out / kIndexFile) << ": " << ec.message() << "\n";
  return !ec;
}

int Run(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* need : {"--espeak", "--tables", "--out", "--work"})
    if (!opt.count(need)) {
      std::cerr << "usage: kinnoli_voice_gen --espeak PATH --tables DIR --out ASSET_DIR --work DIR"
                   " [--jobs N]\n";
      return 2;
    }
  const std::string espeak = opt["--espeak"];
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
    ok = ReadLocaleTable(file, voice->voice, "voice/" + name, pitches, clips) && ok;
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
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  auto worker = [&] {
    for (std::size_t i = next++; i < clips.size(); i = next++) {
      std::string error;
      if (RenderClip(espeak, clips[i], stage, i, error)) continue;
      failed = true;
      std::lock_guard<std::mutex> lock(printing);
      std::cerr << "voice: " << clips[i].relPath << " (\"" << clips[i].text << "\"): " << error << "\n";
    }
  };
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < std::min<std::size_t>(jobs, clips.size()); ++j) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  ok = !failed && Publish(stage, out, clips, locales);
  fs::remove_all(stage, ec);
  if (!ok) return 1;
  std::cout << "voice: " << clips.size() << " clips in " << locales.size() << " locales\n";
  return 0;
}

}  // namespace
}  // namespace Kinnoli::Voice

int main(int argc, char** argv) { return Kinnoli::Voice::Run(argc, argv); }
