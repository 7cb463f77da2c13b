// SPDX-License-Identifier: GPL-3.0-or-later
// Text in screen order (runs of one script and direction by the bidirectional algorithm) and the fonts
// found for it through fontconfig.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/fonts.h"
#include "backends/sdl/text_runs.h"

namespace Kinnoli::Sdl {
namespace {

// Compares the runs that VisualRuns cuts from a line with hand-written lists, then checks which
// font file FontFinder picks for a family name or for a text in a given language. The run cases
// and the language cases are tables fed to parameterized tests, with each row named by its label.
// The font tests create their own FontFinder and depend on the fonts installed on the machine,
// except where one of them swaps that set for a private directory with its own configuration file.
struct RunCase {
  const char* label;
  std::string line;
  std::vector<TextRun> runs;  // left to right on the screen
};
// GoogleTest finds this by argument-dependent lookup, so a failing case prints its label instead
// of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

class VisualRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(VisualRunsTest, CutsTheLineIntoRunsInScreenOrder) {
  EXPECT_EQ(VisualRuns(GetParam().line), GetParam().runs);
}

// Each run gives its text, its script and whether it reads right to left. Runs are ordered by
// their place on the screen, but the text inside a run stays in reading order: in arabic_minutes
// the word's run starts with the space, because the space follows 12 in the line. Digits and
// punctuation take the script of their neighbours, so that 12 is Arab, while 2026 alone falls back
// to Latn. The byte FF is not valid UTF-8 and comes back as U+FFFD, which is three bytes long.
INSTANTIATE_TEST_SUITE_P(
    Lines, VisualRunsTest,
    ::testing::Values(
        RunCase{"latin", "Duck", {{"Duck", "Latn", false}}},
        // The word stands left of the number, and the number reads 12, not 21.
        RunCase{"arabic_minutes", "12 دقيقة", {{" دقيقة", "Arab", true}, {"12", "Arab", false}}},
        RunCase{"arabic_sentence_with_number",
                "تبقى 15 دقيقة",
                {{" دقيقة", "Arab", true}, {"15", "Arab", false}, {"تبقى ", "Arab", true}}},
        // A Latin name inside Arabic keeps its own direction and script; the line runs from the right.
        RunCase{"arabic_with_latin", "مرحبا Kinnoli", {{"Kinnoli", "Latn", false}, {"مرحبا ", "Arab", true}}},
        // An Arabic word in an English line stays where it is read, its letters from the right.
        RunCase{"latin_with_arabic", "Hi مرحبا!", {{"Hi ", "Latn", false}, {"مرحبا", "Arab", true}, {"!", "Arab", false}}},
        // Vowel signs (marks) stay with their consonants.
        RunCase{"hindi", "हिन्दी", {{"हिन्दी", "Deva", false}}},
        RunCase{"japanese_kana_and_han", "日本語のライオン", {{"日本語のライオン", "Hani", false}}},
        RunCase{"cyrillic", "Русский", {{"Русский", "Cyrl", false}}},
        RunCase{"hebrew", "עברית", {{"עברית", "Hebr", true}}},
        RunCase{"korean", "한국어", {{"한국어", "Hang", false}}},
        RunCase{"latin_then_hindi", "Hi: हिंदी", {{"Hi: ", "Latn", false}, {"हिंदी", "Deva", false}}},
        RunCase{"digits_only", "2026", {{"2026", "Latn", false}}},
        RunCase{"malformed_bytes", std::string("a\xFF" "b"), {{"a\xEF\xBF\xBD" "b", "Latn", false}}},
        RunCase{"empty", "", {}}),
    [](const auto& i) { return std::string(i.param.label); });

// ---------------------------------------------------------------- fonts

constexpr const char* kLabelFamily = "DejaVu Sans:bold";

// Plain fontconfig matching answers with its nearest font even when the family is unknown, so the
// empty result for the made-up name shows that the finder turns such substitutes down.
TEST(FontFinderTest, FindsAFamilyByNameAndNeverPassesAnotherFamilyOffAsIt) {
  FontFinder fonts;
  const FontFile label = fonts.ByFamily(kLabelFamily);
  ASSERT_TRUE(label) << "fonts-dejavu-core is installed by scripts/install-deps.sh";
  // Only the file name is compared, since the directory differs between systems.
  EXPECT_EQ(std::filesystem::path(label.path).filename(), "DejaVuSans-Bold.ttf");
  EXPECT_FALSE(fonts.ByFamily("No Such Family Kinnoli"));
}

struct TextCase {
  const char* label;
  const char* text;
  const char* language;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }
class FontForTextTest : public ::testing::TestWithParam<TextCase> {};

// Every language of the game finds a font with all the letters of its own name.
TEST_P(FontForTextTest, HasEveryLetterOfTheText) {
  FontFinder fonts;
  const FontFile f = fonts.ForText(kLabelFamily, GetParam().text, GetParam().language);
  ASSERT_TRUE(f) << GetParam().text;
  // Without this check a text counted as zero letters would pass the next line as 0 == 0.
  EXPECT_GT(f.letters, 0);
  EXPECT_EQ(f.covered, f.letters) << f.path;
}

INSTANTIATE_TEST_SUITE_P(Languages, FontForTextTest,
                         ::testing::Values(TextCase{"english", "Duck", "en"}, TextCase{"turkish", "Türkçe", "tr"},
                                           TextCase{"russian", "Русский", "ru"},
                                           TextCase{"arabic", "العربية 12", "ar"},
                                           TextCase{"hindi", "हिन्दी", "hi"},
                                           TextCase{"japanese", "日本語のライオン", "ja"},
                                           TextCase{"chinese", "中文 熊猫", "zh-cn"}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(FontFinderTest, TheLabelFamilyIsKeptWhereItHasTheLettersAndLeftWhereItHasNone) {
  FontFinder fonts;
  // Taken from the finder rather than written out, so the comparisons below use the family name
  // exactly as FontFile reports it.
  const std::string family = fonts.ByFamily(kLabelFamily).family;
  EXPECT_EQ(fonts.ForText(kLabelFamily, "Deutsch", "de").family, family);
  const FontFile hindi = fonts.ForText(kLabelFamily, "हिन्दी", "hi");
  EXPECT_NE(hindi.family, family);
  EXPECT_TRUE(hindi.embolden) << "a regular face standing in for a bold one is drawn thicker";
  EXPECT_FALSE(fonts.ForText(kLabelFamily, "Deutsch", "de").embolden);
  // Egyptian hieroglyphs: no installed font has them.
  const FontFile none = fonts.ForText(kLabelFamily, "\U00013000\U00013001", "");
  // A failed search still reports how many letters it looked for. The two code points take four
  // bytes each in UTF-8, yet count as 2, not 8.
  EXPECT_FALSE(none);
  EXPECT_EQ(none.letters, 2);
}

TEST(FontFinderTest, FindsFontsWhereverTheFontSetUpSaysTheyLive) {
  const FontFile system = FontFinder().ByFamily(kLabelFamily);
  ASSERT_TRUE(system);
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("kinnoli-fonts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "elsewhere");
  const auto moved = dir / "elsewhere" / "label.ttf";
  std::filesystem::copy_file(system.path, moved, std::filesystem::copy_options::overwrite_existing);
  const auto conf = dir / "fonts.conf";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a FontFinder reads it. The cache directory lies under the same root and goes away with
  // it.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "elsewhere").string()
                      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  {
    // The block ends the finder's life before its font, configuration and cache are deleted.
    FontFinder fonts(conf.string());
    EXPECT_EQ(fonts.ByFamily(kLabelFamily).path, moved.string());
    EXPECT_EQ(fonts.ForText(kLabelFamily, "Kinnoli", "en").path, moved.string());
    EXPECT_FALSE(fonts.ForText(kLabelFamily, "日本語", "ja")) << "only the one font lives there";
  }
  std::filesystem::remove_all(dir);
}

// The script decides the language where it can: Deva gives hi even for an English reader. Hani is
// shared, so there the reader's language decides, and a script that points to no language gives an
// empty string.
TEST(FontFinderTest, HanIsJapaneseForAJapaneseReaderAndChineseForOthers) {
  EXPECT_EQ(FontFinder::LanguageFor("Hani", "ja"), "ja");
  EXPECT_EQ(FontFinder::LanguageFor("Hani", "cmn"), "zh-cn");
  EXPECT_EQ(FontFinder::LanguageFor("Deva", "en"), "hi");
  EXPECT_EQ(FontFinder::LanguageFor("Zyyy", "en"), "");
}

}  // namespace
}  // namespace Kinnoli::Sdl
