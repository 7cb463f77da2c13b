// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/score_manager.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/services/prefs.h"

namespace Kinnoli {
namespace {
// Keeps a ranked list of scores in the preference store, one integer per rank under keys such as
// "score-1". Entering a score reads the stored ranks into a list, adds the new one, sorts it best
// first and writes the ranks back from the top. The two text helpers, for ordinal suffixes and for
// filling placeholders, share no state with the list.
std::string Key(int rank) { return "score-" + std::to_string(rank); }
}  // namespace

int ScoreManager::LoadScore(int rank) { return Prefs::GetInt(Key(rank), -1); }

std::vector<int> ScoreManager::LoadScores() {
  std::vector<int> out;
  for (int rank = 1; rank <= MaxNumber; ++rank) out.push_back(LoadScore(rank));
  return out;
}

void ScoreManager::SaveScore(int rank, int score) {
  Prefs::SetInt(Key(rank), score);
  Prefs::Save();
}

void ScoreManager::SaveScores(const std::vector<int>& scores) {
  for (int rank = 1; rank <= MaxNumber && rank <= static_cast<int>(scores.size()); ++rank)
    SaveScore(rank, scores[static_cast<size_t>(rank - 1)]);
}

void ScoreManager::SaveScore(int score) {
  std::vector<int> scores = LoadScores();
  scores.push_back(score);
  // The sort must be stable: the new score was added last, so it stays below its equals. Empty
  // ranks, read as -1, sink under scores of 0 or more.
  std::stable_sort(scores.begin(), scores.end(), [](int a, int b) { return a > b; });
  SaveScores(scores);
}

std::string Common::GetOrdinalNumberAlphabeticPart(int number) {
  int hundred = number % 100;
  // Tested before the last digit: 112 gives 12 here and so "th", while 22 falls through to "nd".
  if (hundred == 11 || hundred == 12 || hundred == 13) return "th";
  switch (number % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string Common::FormatCounts(std::string format, int first, int second) {
  for (auto [key, value] : {std::pair{std::string_view{"{0}"}, first}, std::pair{std::string_view{"{1}"}, second}}) {
    const std::string text = std::to_string(value);
    for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + text.size()))
      format.replace(at, key.size(), text);
  }
  return format;
}

}  // namespace Kinnoli
