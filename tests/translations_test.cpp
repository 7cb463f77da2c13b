// SPDX-License-Identifier: GPL-3.0-or-later
// The words on screen come from the compiled catalogues: the reader, the file of each language, and what a
// scene shows from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui_texts.h"
#include "platform/core/log.h"
#include "platform/services/locale.h"
#include "platform/services/trace.h"
#include "platform/services/translations.h"
#include "scenes/fruit_merge_scene_words.h"

namespace Kinnoli {
namespace {

// Every test reads the catalogues the build compiled into its asset folder.
class BuiltCatalogues : public ::testing::Environment {
 public:
  // GoogleTest calls this once before the first test, not before each one, so a test that changes
  // the folder has to set it back.
  void SetUp() override { Translations::SetFolder(KINNOLI_ASSET_DIR "/locale"); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest owns the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kBuiltCatalogues =
    ::testing::AddGlobalTestEnvironment(new BuiltCatalogues);

// A compiled catalogue of `pairs` (source, translation) as msgfmt lays it out, in either byte order.
std::string MakeMo(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian = false) {
  std::string out;
  // Appends four bytes; the cast keeps the lowest eight bits of each shift. 28 becomes 1c 00 00 00
  // in little-endian order and 00 00 00 1c in big-endian.
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
  };
  const auto n = static_cast<std::uint32_t>(pairs.size());
  // The header is seven words of four bytes, and each table entry takes eight: a length and an
  // offset. With one pair the tables start at 28 and 36 and the texts at 44.
  const std::uint32_t originals = 28, translations = originals + 8 * n, texts = translations + 8 * n;
  // The magic number comes first, and its byte order tells a reader how to read the other words.
  put(0x950412de);
  put(0);
  put(n);
  put(originals);
  put(translations);
  // The last two header words describe the optional hash table, which is left out here.
  put(0);
  put(0);
  std::string blob;
  std::vector<std::uint32_t> at;
  for (int side = 0; side < 2; ++side)
    for (const auto& p : pairs) {
      const std::string& s = side == 0 ? p.first : p.second;
      // Taken before the text is appended, so it is where the text starts, counted from the
      // beginning of the file. For Quit and Beenden the offsets are 44 and 49.
      at.push_back(texts + static_cast<std::uint32_t>(blob.size()));
      blob += s;
      blob.push_back('\0');
    }
  for (int side = 0; side < 2; ++side)
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto& p = pairs[i];
      // The length leaves out the closing zero byte, as the format requires.
      put(static_cast<std::uint32_t>((side == 0 ? p.first : p.second).size()));
      // The offsets were collected with all sources first and all translations after them, so
      // translation i sits at n + i. Both loops must keep that order.
      put(at[side * n + i]);
    }
  return out + blob;
}

TEST(MessageCatalogueTest, ReadsEitherByteOrderAndLeavesTheHeaderOut) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Quit", "Beenden"}, {"Keep", "Behalten"}};
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    MessageCatalogue c;
    ASSERT_TRUE(c.Parse(MakeMo(pairs, big)));
    // Three pairs go in and two come out, because the entry with the empty source is the
    // catalogue's header.
    EXPECT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages.at("Quit"), "Beenden");
    EXPECT_EQ(c.messages.at("Keep"), "Behalten");
  }
}

TEST(MessageCatalogueTest, RefusesWhatIsNoWholeCatalogue) {
  const std::string good = MakeMo({{"Quit", "Beenden"}});
  std::string badOffset = good;
  // In this 57-byte little-endian file the byte at 40 is the low byte of the offset, so 49 becomes
  // 127.
  badOffset[28 + 8 + 4] = '\x7f';  // the first translation's offset, far past the end
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a catalogue", std::string(40, 'x')},
      {"cut inside the tables", good.substr(0, 32)},
      {"cut inside a text", good.substr(0, good.size() - 3)},
      {"an offset past the end", badOffset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageCatalogue catalogue;
    // A failed parse must also clear what the catalogue held before, so it starts with an entry
    // that has to vanish.
    catalogue.messages["stale"] = "left over";
    std::string error;
    EXPECT_FALSE(catalogue.Parse(c.bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(catalogue.messages.empty());
  }
}

TEST(TranslationsTest, EveryLanguageReadsItsOwnCatalogue) {
  // Catalogues are looked up by the English text, so the English words serve as keys for every
  // language.
  const UiTexts& english = UiTextsFor("en");
  for (const Locale& locale : Localization::AvailableLocales()) {
    SCOPED_TRACE(locale.code);
    EXPECT_TRUE(std::filesystem::exists(Translations::CataloguePath(locale.code)));
    EXPECT_TRUE(Translations::Has(locale.code, english.gateTitle));
    EXPECT_TRUE(Translations::Has(locale.code, Scenes::FruitWordsFor("en").gameOver));
  }
  EXPECT_EQ(UiTextLocales().size(), Localization::AvailableLocales().size());
  // Fixed words show that a language gets its own translation and not the English fallback.
  EXPECT_STREQ(UiTextsFor("de").quit, "Beenden");
  EXPECT_STREQ(UiTextsFor("pt-br").gateTitle, "Cantinho dos pais: digite seu ano de nascimento");
  EXPECT_STREQ(Scenes::FruitWordsFor("fr-fr").ranks[0], "1<size=30>ER</size>");
}

// The game's own formats survive translation: the change button's counts and the ranking's small part.
TEST(TranslationsTest, EveryLanguageKeepsTheFormatsItsWordsCarry) {
  for (const Locale& locale : Localization::AvailableLocales()) {
    SCOPED_TRACE(locale.code);
    const Scenes::FruitWords& words = Scenes::FruitWordsFor(locale.code);
    const std::string change = words.change;
    EXPECT_NE(change.find("{0}"), std::string::npos);
    EXPECT_NE(change.find("{1}"), std::string::npos);
    for (const char* rank : words.ranks) {
      const std::string r = rank;
      const size_t open = r.find("<size="), close = r.find("</size>");
      // The tags must come as a pair or not at all. In "1<size=30>ER</size>" the opening one is at
      // 1 and the closing one at 12.
      EXPECT_EQ(open == std::string::npos, close == std::string::npos) << r;
      if (open != std::string::npos) {
        EXPECT_LT(open, close) << r;
      }
    }
  }
}

TEST(TranslationsTest, AMissingCatalogueShowsEnglishAndSaysSoOnce) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "kinnoli-no-catalogues";
  std::filesystem::create_directories(empty);
  // Earlier tests may have loaded German already, so changing the folder must also drop loaded
  // catalogues, or the lookups below would still find it.
  Translations::SetFolder(empty.string());
  Log::SetConsoleEnabled(false);
  Trace::SetRecording(true);
  Trace::Clear();
  EXPECT_STREQ(Translations::Get("de", "Quit"), "Quit");
  // A second miss in the same language must add no further warning; the count of one below covers
  // all three lookups.
  EXPECT_STREQ(Translations::Get("de", "Keep"), "Keep");
  EXPECT_STREQ(Translations::Get("xx", "Keep"), "Keep");  // none of ours: no catalogue is looked for
  std::vector<std::string> warnings;
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "log") warnings.push_back(e.Text("text"));
  // The shared state is put back before the assertion, which would leave the test early on
  // failure. The messages were copied out first because clearing the trace removes them.
  Trace::SetRecording(false);
  Trace::Clear();
  Log::SetConsoleEnabled(true);
  Translations::SetFolder(KINNOLI_ASSET_DIR "/locale");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("de/LC_MESSAGES/kinnoli.mo"), std::string::npos) << warnings[0];
  // The earlier miss must not stick: once the folder is back, German is read again.
  EXPECT_STREQ(Translations::Get("de", "Quit"), "Beenden");
}

}  // namespace
}  // namespace Kinnoli
