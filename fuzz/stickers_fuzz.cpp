// SPDX-License-Identifier: GPL-3.0-or-later
// The stored sticker list: any text under the key reads without a crash, and storing one more sticker keeps
// every number that was readable, once each.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "stickers/egg_button.h"

using Kinnoli::EggButton;
using Kinnoli::Prefs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Kinnoli::Log::SetConsoleEnabled(false);
  Prefs::Use(nullptr);  // the built-in in-memory store
  Prefs::SetString(EggButton::UnlockedStickersKey, std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<int> before = EggButton::GetUnlockedStickers();

  const int fresh = static_cast<int>(size % EggButton::kStickerCount);
  EggButton::StoreSticker(fresh);
  const std::vector<int> after = EggButton::GetUnlockedStickers();
  std::set<int> kept(after.begin(), after.end());
  if (!kept.count(fresh)) std::abort();
  if (kept.size() != after.size()) std::abort();
  for (int n : before)
    if (!kept.count(n)) std::abort();
  return 0;
}
