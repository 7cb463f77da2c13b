// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken clips: every phrase table is complete and in its own script, and the build turned every row
// into a clip that exists, lasts a sensible time, is neither silent nor clipped, and resolves per locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clip_files.h"
#include "loudness.h"
#include "platform/media/assets.h"
#include "platform/media/audio.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "scenes/content.h"

#ifndef KINNOLI_VOICE_ASSET_DIR
// An empty path means the build gave no asset folder. VoiceClips::SetUp then fails its tests with
// a message, while the table tests, which need just the source tree, still run.
#define KINNOLI_VOICE_ASSET_DIR ""
#endif

using namespace Kinnoli;
namespace fs = std::filesystem;

namespace {

// The phrase tables come from the source tree and the clips from the build output, so the two
// sides are compared directly.
const fs::path kTables = fs::path(KINNOLI_SOURCE_DIR) / "assets" / "voice";
const fs::path kAssets = KINNOLI_VOICE_ASSET_DIR;

// Good rows and complaints are collected side by side, so a test can report each bad line of a
// table in one run and still check the rows that parsed.
struct Table {
  std::map<std::string, std::vector<std::string>> rows;  // key -> the fields after it
  std::vector<std::string> problems;                     // malformed or repeated rows
};

// Reads a tab-separated table in which `fields` counts the key as well: with 2, each stored row
// holds exactly one string, which is why callers may read rest[0] unchecked. A file that cannot be
// opened yields no rows and one problem.
Table ReadTable(const fs::path& path, size_t fields) {
  Table table;
  // Binary mode leaves line ends untranslated on every platform, so the carriage return of a CRLF
  // file is stripped by hand below.
  std::ifstream in(path, std::ios::binary);
  if (!in) table.problems.push_back("cannot read " + path.string());
  std::string line;
  // The number counts comments and blank lines too, so the position in a message matches what an
  // editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    // Splits on tabs and keeps empty fields: "a<TAB>" becomes {"a", ""}, which has the right count
    // of two but is then refused as blank. On the last field npos is passed as the length, which
    // takes the rest of the line.
    for (size_t start = 0;;) {
      size_t tab = line.find('\t', start);
      f.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    std::string where = path.filename().string() + ":" + std::to_string(number);
    bool blank = std::any_of(f.begin(), f.end(), [](const std::string& s) { return s.empty(); });
    if (f.size() != fields || blank) {
      table.problems.push_back(where + ": expected " + std::to_string(fields) + " non-empty fields");
      continue;
    }
    std::string key = f[0];
    f.erase(f.begin());
    // emplace does not overwrite, so the first row of a repeated key stays and each later one is
    // reported.
    if (!table.rows.emplace(key, f).second) table.problems.push_back(where + ": repeated key " + key);
  }
  return table;
}

std::set<std::string> Keys(const Table& table) {
  std::set<std::string> keys;
  for (const auto& [key, rest] : table.rows) keys.insert(key);
  return keys;
}

// A locale's code is also the name of its table (code.tsv) and of its clip folder (voice/code), so
// this list drives both kinds of test.
std::vector<std::string> LocaleCodes() {
  std::vector<std::string> codes;
  for (const Locale& l : Localization::AvailableLocales()) codes.push_back(l.code);
  return codes;
}

// Decodes UTF-8 so that the script test can compare whole characters with Unicode ranges.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3 A9,
    // extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 gives E9, the letter é.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    // The size check keeps a sequence cut short at the end of the string from being read past it.
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Parses en.tsv once for the suite and shares it read-only. Problems found in it are kept in the
// table, and the first test reports them.
class VoiceTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { english_ = new Table(ReadTable(kTables / "en.tsv", 2)); }
  static void TearDownTestSuite() {
    delete english_;
    english_ = nullptr;
  }
  static const Table& English() { return *english_; }

 private:
  // A pointer, so that the suite hooks decide its lifetime: it is valid from SetUpTestSuite to
  // TearDownTestSuite, and English() may be called just between the two.
  static inline Table* english_ = nullptr;
};

// Gathers the keys from the scene counts, the content tables and fixed lists, then looks each one
// up. A key gathered twice does no harm, since it is just looked up twice.
TEST_F(VoiceTables, EnglishNamesEveryPhraseTheGamesSpeak) {
  std::vector<std::string> needed = {"word_plus", "word_equals"};
  auto numbered = [&](const std::string& stem, int count) {
    for (int i = 0; i < count; ++i) needed.push_back(stem + std::to_string(i));
  };
  numbered("praise_", Scenes::kPraisePhrases);
  numbered("jingle_", Scenes::kJingleSyllables);
  // The count is exclusive and starts at zero, so 21 asks for number_0 to number_20.
  numbered("number_", 21);
  for (const Scenes::Animal& a : Scenes::Animals()) needed.push_back(Scenes::AnimalNamePhrase(a));
  // These names are required even when no content table lists them.
  for (const char* v : {"car", "bus", "truck", "train", "airplane", "boat", "bicycle", "motorcycle",
                        "helicopter", "rocket", "tractor", "ambulance", "fire_truck", "police_car", "taxi",
                        "ship", "submarine", "scooter"})
    needed.push_back(std::string("vehicle_") + v);
  for (const char* f : {"apple", "banana", "orange", "grapes", "strawberry", "watermelon", "pear", "cherry",
                        "pineapple", "mango", "lemon", "peach", "kiwi", "coconut"})
    needed.push_back(std::string("fruit_") + f);
  // whatever the content tables add later must be spoken too
  for (auto table : {Scenes::Vehicles(), Scenes::Fruits(), Scenes::Vegetables(), Scenes::Toys(), Scenes::Foods()})
    for (const Scenes::Thing& t : table) needed.push_back(t.phrase);

  for (const std::string& p : English().problems) ADD_FAILURE() << p;
  for (const std::string& key : needed) EXPECT_EQ(English().rows.count(key), 1u) << key;
}

TEST_F(VoiceTables, EveryLocaleSaysExactlyTheEnglishPhrases) {
  const std::set<std::string> english = Keys(English());
  for (const std::string& code : LocaleCodes()) {
    SCOPED_TRACE(code);
    Table table = ReadTable(kTables / (code + ".tsv"), 2);
    for (const std::string& p : table.problems) ADD_FAILURE() << p;
    std::set<std::string> keys = Keys(table);
    // Both directions are walked by hand, so a failure names each missing or surplus key.
    for (const std::string& k : english)
      if (!keys.count(k)) ADD_FAILURE() << "missing " << k;
    for (const std::string& k : keys)
      if (!english.count(k)) ADD_FAILURE() << "not in en.tsv: " << k;
  }
}

// A phrase pasted from another language would be read out as gibberish by the voice.
TEST_F(VoiceTables, NonLatinLocalesWriteEveryWordInTheirScript) {
  // Both ends of a range belong to it.
  struct Script {
    const char* locale;
    std::vector<std::pair<char32_t, char32_t>> ranges;
  };
  const Script scripts[] = {
      {"ar", {{0x0600, 0x06FF}}},
      {"hi", {{0x0900, 0x097F}}},
      {"ru", {{0x0400, 0x04FF}}},
      {"cmn", {{0x4E00, 0x9FFF}}},
      {"ja", {{0x3040, 0x30FF}}},  // kana: the voice does not read kanji
  };
  for (const Script& script : scripts) {
    Table table = ReadTable(kTables / (std::string(script.locale) + ".tsv"), 2);
    // An empty table would let the loop below pass without having checked anything.
    ASSERT_FALSE(table.rows.empty()) << script.locale;
    for (const auto& [key, rest] : table.rows) {
      if (key.rfind("jingle_", 0) == 0) continue;  // brand syllables may stay Latin
      std::vector<char32_t> cps = CodePoints(rest[0]);
      auto inScript = [&](char32_t c) {
        return std::any_of(script.ranges.begin(), script.ranges.end(),
                           [&](const auto& r) { return c >= r.first && c <= r.second; });
      };
      // A phrase passes with at least one character of its script and no Latin letter. Spaces,
      // digits and punctuation count for neither side.
      bool letters = std::any_of(cps.begin(), cps.end(), inScript);
      bool latin = std::any_of(cps.begin(), cps.end(),
                               [](char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
      EXPECT_TRUE(letters && !latin) << script.locale << " " << key << ": " << rest[0];
      if (std::string(script.locale) == "ja") {
        // Kanji need their own check: a phrase mixing kana and kanji already satisfies the test
        // above through its kana.
        EXPECT_FALSE(std::any_of(cps.begin(), cps.end(), [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }))
            << "kanji in " << key;
      }
    }
  }
}

TEST(AnimalCalls, EveryAnimalHasAPitchAndACallInEachLanguageOfItsOwn) {
  Table pitches = ReadTable(kTables / "animal_calls.tsv", 2);
  for (const std::string& p : pitches.problems) ADD_FAILURE() << p;
  std::set<std::string> animals;
  for (const Scenes::Animal& a : Scenes::Animals()) animals.insert(a.key);
  // Comparing whole sets catches an animal without a pitch as well as a pitch whose animal is
  // gone.
  EXPECT_EQ(Keys(pitches), animals);
  for (const auto& [key, rest] : pitches.rows) {
    char* end = nullptr;
    long pitch = std::strtol(rest[0].c_str(), &end, 10);
    // The end pointer must have reached the terminator, so "50x" fails even though strtol returns
    // 50 for it.
    EXPECT_TRUE(*end == '\0' && pitch >= 0 && pitch <= 99) << key << " pitch " << rest[0];
  }
  // Every locale has all the calls (EveryLocaleSaysExactlyTheEnglishPhrases); none may be the English word.
  const Table english = ReadTable(kTables / "en.tsv", 2);
  for (const std::string& code : LocaleCodes()) {
    if (code == "en") continue;
    const Table table = ReadTable(kTables / (code + ".tsv"), 2);
    for (const Scenes::Animal& a : Scenes::Animals()) {
      const std::string key = Scenes::AnimalCallPhrase(a);
      // at() below throws on a missing key, so both tables are checked first, and the test stops
      // here if either lacks it.
      ASSERT_TRUE(table.rows.count(key) && english.rows.count(key)) << code << " " << key;
      EXPECT_NE(table.rows.at(key)[0], english.rows.at(key)[0]) << code << " " << key << " is said in English";
    }
  }
}

// Tests of the built clips. A fatal failure in SetUp keeps the test body from running, so the
// bodies can rely on an asset folder and a non-empty set of English keys.
class VoiceClips : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kAssets.empty()) << "built without KINNOLI_VOICE_ASSET_DIR";
    english_ = Keys(ReadTable(kTables / "en.tsv", 2));
    ASSERT_FALSE(english_.empty());
  }
  // The clip registry, the chosen locale and the console switch are shared by the whole process.
  // They are put back here because TearDown also runs after an ASSERT has left a test early.
  void TearDown() override {
    AudioClips::Clear();
    Localization::Reset();
    Log::SetConsoleEnabled(true);
  }
  std::set<std::string> english_;
};

// Each clip once decoded: present, indexed with its real length, a plausible length for what it says,
// as loud as every other clip of every engine and language (within 1 LU of the target) with its true peak
// under the ceiling, and ending in silence rather than cut off while the voice is still loud.
TEST_F(VoiceClips, EveryPhraseOfEveryLocaleIsAPlayableClipThatEndsInSilence) {
  Log::SetConsoleEnabled(false);
  // Registration has to come first, because AudioClips::Get in the loop looks in the registry and
  // not on disk.
  ASSERT_GT(Assets::RegisterClips(kAssets.string()), 0);
  std::map<std::string, int> cutOff;  // per locale
  for (const std::string& code : LocaleCodes())
    for (const std::string& key : english_) {
      const std::string name = "voice/" + code + "/" + key;
      SCOPED_TRACE(name);
      const bool syllable = key.rfind("jingle_", 0) == 0;  // sung back to back in the splash jingle
      std::optional<Clips::Decoded> clip = Clips::DecodeVorbis((kAssets / (name + Clips::kExtension)).string());
      // Fatal, because everything below reads the samples. The first clip that fails here ends the
      // test for the remaining locales too.
      ASSERT_TRUE(clip && !clip->samples.empty()) << "missing or not Ogg Vorbis";
      // One sample per step of time: 88200 samples at 44100 Hz make 2.0 s.
      const double seconds = static_cast<double>(clip->samples.size()) / clip->sampleRate;
      EXPECT_GE(seconds, syllable ? 0.1 : 0.2);
      EXPECT_LE(seconds, syllable ? 1.2 : 4.0);
      ClipRef registered = AudioClips::Get(name);
      ASSERT_NE(registered, nullptr) << "not in voice.index";
      // The registered length comes from the index and the other from the decoded sound. One
      // millisecond leaves room for rounding in the index.
      EXPECT_NEAR(registered->length, seconds, 0.001);
      const Clips::Levels levels = Clips::Measure(clip->samples, clip->sampleRate);
      EXPECT_GT(levels.peak, 0.1f) << "nearly silent";
      EXPECT_NEAR(Clips::IntegratedLoudness(clip->samples, clip->sampleRate), Clips::kTargetLufs, 1.0);
      EXPECT_LE(Clips::TruePeakDb(clip->samples), Clips::kTruePeakCeilingDb);
      EXPECT_GE(levels.endDropDb, 10) << "cut off: its last 20 ms of sound are only " << levels.endDropDb
                                      << " dB under its average";
      // Adds 0 or 1, and so also creates the locale's entry when nothing is cut off. The totals
      // after the loop show whether one voice is to blame.
      cutOff[code] += levels.endDropDb < 10;
    }
  for (const auto& [code, count] : cutOff) EXPECT_EQ(count, 0) << code << ": " << count << " clips cut off";
}

// A clip left behind by a renamed key would still be registered and could be played.
TEST_F(VoiceClips, VoiceFoldersHoldOnlyTheTablesPhrases) {
  std::vector<std::string> codes = LocaleCodes();
  for (const auto& folder : fs::directory_iterator(kAssets / "voice")) {
    std::string code = folder.path().filename().string();
    // Not fatal, so the files of an unknown folder are still checked by name.
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << "unknown locale folder " << code;
    for (const auto& file : fs::directory_iterator(folder.path()))
      EXPECT_EQ(english_.count(file.path().stem().string()), 1u) << file.path();
  }
}

TEST_F(VoiceClips, EachLocaleResolvesItsOwnVoiceNotTheEnglishFallback) {
  Log::SetConsoleEnabled(false);
  ASSERT_GT(Assets::RegisterClips(kAssets.string()), 0);
  const auto& locales = Localization::AvailableLocales();
  // Select takes a position in the locale list, so the loop runs over indexes and uses the same
  // index to find the code.
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    Localization::Select(i);
    for (const char* phrase : {"praise_0", "animal_duck", "number_7", "call_duck"}) {
      ClipRef clip = Localization::ResolveClip(phrase);
      ASSERT_NE(clip, nullptr) << locales[static_cast<size_t>(i)].code << " " << phrase;
      // Finding a clip proves little, since the English one may be returned instead. The locale
      // code in the name shows whose voice it is.
      EXPECT_EQ(clip->name, "voice/" + locales[static_cast<size_t>(i)].code + "/" + phrase);
      EXPECT_FALSE(clip->path.empty());
    }
  }
}

}  // namespace
