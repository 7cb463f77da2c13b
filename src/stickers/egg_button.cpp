// SPDX-License-Identifier: GPL-3.0-or-later
#include "stickers/egg_button.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/closing_script.h"
#include "app/game_end.h"
#include "app/wait_system.h"
#include "platform/core/context.h"
#include "platform/services/analytics.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/core/ui.h"

namespace Kinnoli {
namespace {

// Runs the egg from scene start to scene change and keeps the collected sticker numbers as one
// comma-separated string in Prefs. OnBegin chooses the sticker and starts Preload, so the picture
// is usually ready when OnRelease cracks the egg. ShowSticker then leads to DoShowSticker, which
// stores the number and schedules MoveUpStickers, which in turn schedules RunSceneTransition.
// GalleryManager reads the same stored list to uncover the album's slots.
std::vector<std::string> SplitKeepEmpty(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Accepts what a stored list may hold: optional spaces around, an optional sign, decimal digits, 32-bit range.
bool ParseInt(std::string piece, int& out) {
  // Taking unsigned char matters: std::isspace is undefined for negative char values, which
  // non-ASCII bytes can be.
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  piece.erase(piece.begin(), std::find_if(piece.begin(), piece.end(), notSpace));
  piece.erase(std::find_if(piece.rbegin(), piece.rend(), notSpace).base(), piece.end());
  const char* b = piece.data();
  const char* e = b + piece.size();
  // std::from_chars reads a minus sign but not a plus, so the plus is stepped over here.
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  auto [end, ec] = std::from_chars(b, e, out);
  // Requiring the end to be reached rejects "12x"; the error code rejects numbers too large for
  // int.
  return ec == std::errc() && end == e;
}

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(v[i]);
  }
  return s;
}
}  // namespace

namespace {
// The sticker pictures this run has loaded.
struct StickerPictures {
  // Filled only with pictures that loaded, so a failed load is tried again next time.
  std::map<int, SpriteRef> byNumber;
};
}  // namespace

std::map<int, SpriteRef>& EggButton::spriteCache() { return RunContext::Current().Get<StickerPictures>().byNumber; }

std::string EggButton::StickerPath(int n) { return "Stickers/sticker_" + std::to_string(n); }

// A stored "3,,x, 7" yields 3 and 7. Numbers outside 0 to kStickerCount - 1 are kept too;
// ChooseSticker never looks them up.
std::vector<int> EggButton::GetUnlockedStickers() {
  std::vector<int> out;
  std::string stored = Prefs::GetString(UnlockedStickersKey, "");
  if (stored.empty()) return out;
  for (const std::string& piece : SplitKeepEmpty(stored)) {
    int n = 0;
    if (ParseInt(piece, n)) out.push_back(n);
  }
  return out;
}

void EggButton::EraseAlbum() {
  // Counted before the key is deleted, since the log line needs the old number.
  const size_t had = GetUnlockedStickers().size();
  Prefs::DeleteKey(UnlockedStickersKey);
  Prefs::Save();
  Log::Info("EggButton: album erased (" + std::to_string(had) + " stickers)");
}

// Rebuilds the whole list in first-seen order: "3,3,x,5" plus 7 becomes "3,5,7". The cleaned list
// is written even when `n` was already there.
void EggButton::StoreSticker(int n) {
  std::vector<int> list;
  for (int v : GetUnlockedStickers())
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
  Prefs::SetString(UnlockedStickersKey, Join(list));
  Prefs::Save();
}

// Range's upper bound is exclusive, as the indexing relies on. With only 4 and 9 missing, Range(0,
// 2) gives index 0 or 1, hence sticker 4 or 9.
int EggButton::ChooseSticker() {
  std::vector<int> have = GetUnlockedStickers();
  std::vector<int> missing;
  for (int i = 0; i < kStickerCount; ++i)
    if (std::find(have.begin(), have.end(), i) == have.end()) missing.push_back(i);
  if (missing.empty()) return Random::Range(0, kStickerCount);
  return missing[static_cast<size_t>(Random::Range(0, static_cast<int>(missing.size())))];
}

void EggButton::OnBegin() {
  ShowSticker = [this] { DoShowSticker(); };
  SceneObject* picture = Sticker ? Sticker->FindChild("Front/Picture") : nullptr;
  stickerRenderer = picture ? picture->Get<Sprite>() : nullptr;
  if (!stickerRenderer) Log::Error("❌ Tidak ditemukan Sticker/Front/Picture — pastikan path benar.");
  if (Sticker) Sticker->SetActive(false);
  // The number is settled before any tap, because Preload needs to know which picture to fetch.
  nextStickerID = ChooseSticker();
  StartRoutine(Preload(nextStickerID));
}

// A cached picture is taken at once; otherwise loading waits a frame so that it doesn't add to the
// scene's first one. On failure nextStickerSprite stays empty and DoShowSticker tries again.
Routine EggButton::Preload(int n) {
  auto& cache = spriteCache();
  if (auto it = cache.find(n); it != cache.end()) {
    nextStickerSprite = it->second;
    co_return;
  }
  co_await NextFrame();
  if (SpriteRef s = SpriteResources::LoadSprite(StickerPath(n))) {
    cache[n] = s;
    nextStickerSprite = s;
  } else {
    Log::Warning("⚠️ Sticker preload gagal: " + StickerPath(n));
  }
}

// Only plays the squash; the egg cracks on release.
void EggButton::OnPress() {
  if (!Input::PointerPressed(0)) return;
  if (auto* anim = owner().FindInChildren<AnimationController>()) anim->SetTrigger("Pressed");
}

void EggButton::OnRelease() {
  if (Utuh) Utuh->SetActive(false);
  if (Pecah) Pecah->SetActive(true);
  if (ShowSticker) ShowSticker();
  if (Stars)
    if (auto* ps = Stars->Get<ParticleEffect>()) ps->Play();
  if (auto* src = owner().Get<AudioSource>()) src->Play();
  // A failure in analytics must not escape, or the collider below would stay enabled.
  try {
    Analytics::Service().LogLevelEnd();
  } catch (const std::exception& e) {
    Log::Error(std::string("EggButton: level end not sent: ") + e.what());
  }
  // The egg's tap hint reads this collider and counts as done once it is disabled.
  if (auto* col = owner().Get<BoxCollider>()) col->enabled = false;
}

// Storing happens before the waits, so the sticker is kept even if the scene ends early. It
// doesn't depend on the picture having loaded.
void EggButton::DoShowSticker() {
  currentStickerID = nextStickerID;
  // Empty when the tap came before Preload finished or when its load failed, so the cache is
  // checked before loading directly.
  if (!nextStickerSprite) {
    Log::Warning("⚠️ Preloaded sticker missing, fallback ke direct load");
    auto& cache = spriteCache();
    if (auto it = cache.find(currentStickerID); it != cache.end()) {
      nextStickerSprite = it->second;
    } else if (SpriteRef s = SpriteResources::LoadSprite(StickerPath(currentStickerID))) {
      cache[currentStickerID] = s;
      nextStickerSprite = s;
    }
  }
  if (stickerRenderer) stickerRenderer->SetSprite(nextStickerSprite);
  if (Sticker) Sticker->SetActive(true);
  StoreSticker(currentStickerID);
  WaitSystem::Wait(this, 1, [this] { MoveUpStickers(); });
  if (spriteCache().size() > 10) SpriteResources::UnloadUnusedAssets();
}

// Lifts the pool to local y 1.7, from the -0.5 it is built at. ShowSticker becomes the empty
// DontShowSticker, so a later call neither stores again nor starts a second chain of waits.
void EggButton::MoveUpStickers() {
  if (StickerPool) Tween::LocalMoveAxis(StickerPool.Get(), Axis::Y, 1.7f, 1, Ease::Smooth);
  ShowSticker = [this] { DontShowSticker(); };
  WaitSystem::Wait(this, 5, [this] { RunSceneTransition(); });
}

// The finished check sits here, after the waits, because the game may end while the card is on
// show.
void EggButton::RunSceneTransition() {
  if (GameEnd::Finished()) return;  // the game is over for today: the app leads on, not this scene
  NextSceneTransition* t = SceneTransition ? SceneTransition->Get<NextSceneTransition>() : nullptr;
  if (!t) {
    Log::Warning("EggButton: no NextSceneTransition on SceneTransition; staying in this scene.");
    return;
  }
  t->LoadNextScene();
}

// Slot i stands for sticker number i, so the slots must follow the stickers' numbering. The list
// is read once, at the start; an empty album leaves every slot covered and its button off.
void GalleryManager::OnBegin() {
  std::vector<int> have = EggButton::GetUnlockedStickers();
  for (size_t i = 0; i < StickerSlots.size(); ++i) {
    SceneObject* slot = StickerSlots[i].Get();
    if (!slot) continue;
    bool collected = std::find(have.begin(), have.end(), static_cast<int>(i)) != have.end();
    // Child 3 is the fourth child, hence more than three are needed before it is touched.
    if (slot->childCount() > 3) slot->GetChild(3)->SetActive(!collected);
    if (auto* b = slot->Get<Button>()) b->interactable = collected;
  }
}

}  // namespace Kinnoli
