// SPDX-License-Identifier: GPL-3.0-or-later
// Text in screen order: runs of one script and direction by the bidirectional algorithm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/text_runs.h"

namespace Kinnoli::Sdl {
namespace {

struct RunCase {
  const char* label;
  std::string line;
  std::vector<TextRun> runs;  // left to right on the screen
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

class VisualRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(VisualRunsTest, CutsTheLineIntoRunsInScreenOrder) {
  EXPECT_EQ(VisualRuns(GetParam().line), GetParam().runs);
}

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
        RunCase{"digits_only", "2026", {{"2026", "Latn", false}}},
        RunCase{"malformed_bytes", std::string("a\xFF" "b"), {{"a\xEF\xBF\xBD" "b", "Latn", false}}},
        RunCase{"empty", "", {}}),
    [](const auto& i) { return std::string(i.param.label); });

TEST(TextDirection, TheFirstStrongLetterDecides) {
  EXPECT_TRUE(StartsRightToLeft("12 دقيقة"));
  EXPECT_TRUE(StartsRightToLeft("שלום"));
  EXPECT_FALSE(StartsRightToLeft("Kinnoli مرحبا"));
  EXPECT_FALSE(StartsRightToLeft("123"));
}

}  // namespace
}  // namespace Kinnoli::Sdl
