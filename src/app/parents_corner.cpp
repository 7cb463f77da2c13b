// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parents_corner.h"

#include <algorithm>

#include "app/main_menu.h"
#include "app/play_time.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/system_settings.h"
#include "platform/core/scene.h"
#include "stickers/egg_button.h"
#include "voice/second_language.h"

namespace Kinnoli {

namespace {
// Fits the words to the label's own size and width; a label without a text object is skipped.
void Show(const CornerLabel& label, const std::string& words) {
  if (label.text) FitText(*label.text, words, label.fontSize, label.width);
}
}  // namespace

// Effects leaves the switch and takes the final return, so a group added without its own case
// would share the effects key.
const char* ParentsCorner::VolumeKey(SoundLevels::Group group) {
  switch (group) {
    case SoundLevels::Group::Music: return MusicVolumeKey;
    case SoundLevels::Group::Voices: return VoicesVolumeKey;
    case SoundLevels::Group::Effects: break;
  }
  return EffectsVolumeKey;
}

// Brings the stored choices into effect through the platform setters, not through SetKiosk and its
// siblings, so nothing is written back. Kiosk and tap mode are only ever switched on here: a
// stored 0 or a missing key leaves them as they are.
void ParentsCorner::ApplyStored() {
  // --kiosk or --no-kiosk decides for this run.
  if (!App::kioskModeHeld() && Prefs::GetInt(KioskModeKey, 0) == 1) App::SetKioskMode(true);
  if (Prefs::GetInt(TapModeKey, 0) == 1) Input::SetTapMode(true);
  for (auto group : {SoundLevels::Group::Music, SoundLevels::Group::Voices, SoundLevels::Group::Effects}) {
    const int stored = Prefs::GetInt(VolumeKey(group), static_cast<int>(SoundLevels::Level::High));
    // Checked before the cast, because a stray number would become a Level that does not exist. A
    // bad value skips its own group and the others are still applied.
    if (stored < 0 || stored > static_cast<int>(SoundLevels::Level::High)) {
      Log::Warning(std::string("ParentsCorner: ") + VolumeKey(group) + " " + std::to_string(stored) +
                   " is no loudness; it stays high.");
      continue;
    }
    SoundLevels::Set(group, static_cast<SoundLevels::Level>(stored));
  }
}

const UiTexts& ParentsCorner::Words() const { return SelectedUiTexts(); }

void ParentsCorner::AskToOpen(std::function<void()> onPass) {
  if (!gate) {
    Log::Warning("ParentsCorner: no gate; the corner stays closed.");
    return;
  }
  // The gate may be passed much later, so the callback holds a Ref and tests it instead of relying
  // on `this`.
  Ref<ParentsCorner> self = this;
  // On a pass the caller's `onPass` runs first, then the corner opens.
  gate->AskFor(Words().gateTitle, [self, onPass = std::move(onPass)] {
    if (onPass) onPass();
    if (self) self->Open();
  });
}

// Fills in the words at every opening, so a language changed in between shows up. `label.words`
// points to a member of UiTexts; labels without one are left to other code, such as Refresh. The
// sub-pages are hidden so that the corner starts on its main page.
void ParentsCorner::Open() {
  const UiTexts& words = Words();
  for (const CornerLabel& label : labels)
    if (label.words) Show(label, words.*label.words);
  Mirror();
  if (gamesPage) gamesPage->SetActive(false);
  if (eraseQuestion) eraseQuestion->SetActive(false);
  for (const Ref<SceneObject>& page : morePages)
    if (page) page->SetActive(false);
  owner().SetActive(true);
  Refresh();
}

// Works from the stored `place.x`, never from the current position, so repeated openings do not
// flip things back and forth: x = 3 becomes -3 in a right-to-left language each time, and 3 again
// in the others.
void ParentsCorner::Mirror() {
  const bool rtl = Localization::SelectedIsRightToLeft();
  for (const MirroredPlace& place : mirrored) {
    if (!place.object) continue;
    Vec3 at = place.object->transform.localPosition;
    at.x = rtl ? -place.x : place.x;
    place.object->transform.localPosition = at;
  }
  if (previousArrow) previousArrow->text = rtl ? "▶" : "◀";
  if (nextArrow) nextArrow->text = rtl ? "◀" : "▶";
}

// The `closed` callback runs before any scene load, while the corner's scene is still the one in
// use.
void ParentsCorner::Close() {
  if (gamesPage) gamesPage->SetActive(false);
  if (eraseQuestion) eraseQuestion->SetActive(false);
  owner().SetActive(false);
  if (closed) closed();
  if (closeGoesToMenu) SceneLoader::Load(PlayTime::kMenuScene);
}

// The setters share one order: stop if the system holds the setting, store it, apply it to the
// running app, then redraw the tiles. Storing alone would take effect only when ApplyStored next
// runs.
void ParentsCorner::SetKiosk(bool on) {
  if (LockedBySystem(KioskModeKey)) return;
  Prefs::SetInt(KioskModeKey, on ? 1 : 0);
  Prefs::Save();
  App::SetKioskMode(on);
  Refresh();
}

// PlayTime is handed the new limit, so no preference is written here.
void ParentsCorner::SetLimit(int minutes) {
  if (LockedBySystem(PlayTime::PlayTimeLimitKey)) return;
  PlayTime::SetLimitMinutes(minutes);
  Refresh();
}

void ParentsCorner::SetTapMode(bool on) {
  if (LockedBySystem(TapModeKey)) return;
  Prefs::SetInt(TapModeKey, on ? 1 : 0);
  Prefs::Save();
  Input::SetTapMode(on);
  Refresh();
}

void ParentsCorner::SetVolume(SoundLevels::Group group, SoundLevels::Level level) {
  if (LockedBySystem(VolumeKey(group))) return;
  Prefs::SetInt(VolumeKey(group), static_cast<int>(level));
  Prefs::Save();
  SoundLevels::Set(group, level);
  Refresh();
}

void ParentsCorner::OpenGames() {
  if (!gamesPage) {
    Log::Warning("ParentsCorner: no games page.");
    return;
  }
  gamesPage->SetActive(true);
  Refresh();
}

void ParentsCorner::CloseGames() {
  if (gamesPage) gamesPage->SetActive(false);
}

// Flips one game between shown and hidden. With A and B shown, hiding A leaves one other and is
// allowed; hiding B then finds none and is refused. Showing a hidden game is not restricted.
void ParentsCorner::ToggleEntry(const std::string& entry) {
  if (LockedBySystem(MainMenu::HiddenEntriesKey)) return;
  const bool shown = MainMenu::IsShown(entry);
  // A menu without a single game would leave a child with nothing to tap.
  const auto others = std::count_if(entrySwitches.begin(), entrySwitches.end(), [&](const EntrySwitch& s) {
    return s.entry != entry && MainMenu::IsShown(s.entry);
  });
  // Without any switches the count is 0 whatever the menu shows, so the rule applies only when
  // there are some.
  if (shown && others == 0 && !entrySwitches.empty()) {
    Log::Info("ParentsCorner: " + entry + " is the last game shown; it stays.");
    return;
  }
  MainMenu::SetShown(entry, !shown);
  Refresh();
}

void ParentsCorner::AskToEraseAlbum() {
  if (eraseQuestion) eraseQuestion->SetActive(true);
  else Log::Warning("ParentsCorner: no question before erasing; the album stays.");
}

// Erases at once; the question belongs to AskToEraseAlbum, so only the confirming answer should
// lead here.
void ParentsCorner::EraseAlbum() {
  EggButton::EraseAlbum();
  if (eraseQuestion) eraseQuestion->SetActive(false);
}

void ParentsCorner::KeepAlbum() {
  if (eraseQuestion) eraseQuestion->SetActive(false);
}

// Only the sign of `step` counts, and 0 moves forward.
void ParentsCorner::StepSecondLanguage(int step) {
  if (LockedBySystem(SecondLanguage::SecondLocaleIDKey)) return;
  // Choices in a ring: none, then every locale in menu order.
  const int count = static_cast<int>(Localization::AvailableLocales().size()) + 1;
  // Shifting by one puts "none" (-1) at place 0. With 3 locales the ring has 4 places: a step back
  // from 0 gives -1 % 4 = -1, then + 4 = 3, which is locale 2. A step forward from there wraps to
  // 0, none again. The added `count` is needed because % keeps the minus sign in C++.
  const int at = SecondLanguage::Index() + 1;
  SecondLanguage::Set(((at + (step < 0 ? -1 : 1)) % count + count) % count - 1);
  Refresh();
}

void ParentsCorner::OpenPrivacyPolicy() {
  if (gate) gate->OpenPrivacyPolicy();
}
void ParentsCorner::OpenAdsPolicy() {
  if (gate) gate->OpenAdsPolicy();
}

void ParentsCorner::Quit() {
  Log::Info("ParentsCorner: Quit");
  App::Quit();
}

// True means the caller must drop the change. The setters ask this themselves and do not rely on
// Refresh having disabled the buttons.
bool ParentsCorner::LockedBySystem(const char* prefKey) {
  if (!SystemSettings::Current().Locked(prefKey)) return false;
  Log::Info(std::string("ParentsCorner: ") + prefKey + " is locked by " + SystemSettings::Current().source() + ".");
  return true;
}

// Redraws the corner from the live settings rather than from remembered taps, so the tiles show
// what is really in force. Setters call it last for that reason.
void ParentsCorner::Refresh() {
  const UiTexts& words = Words();
  for (const LockableSetting& setting : lockable) {
    const bool locked = SystemSettings::Current().Locked(setting.prefKey);
    for (const Ref<SceneObject>& mark : setting.marks)
      if (mark) mark->SetActive(locked);
    for (const Ref<Button>& control : setting.controls)
      if (control) control->interactable = !locked;
  }
  auto mark = [this](const Ref<Image>& tile, bool chosen) {
    if (tile) tile->color = chosen ? chosenColor : otherColor;
  };
  const bool kiosk = App::kioskMode();
  mark(kioskOnTile, kiosk);
  mark(kioskOffTile, !kiosk);
  mark(tapOnTile, Input::tapMode());
  mark(tapOffTile, !Input::tapMode());
  // A tile's position in its row is compared with the Level's number, so the tiles must stand in
  // the order of the enum.
  for (const VolumeRow& row : volumeRows)
    for (size_t i = 0; i < row.tiles.size(); ++i)
      mark(row.tiles[i], static_cast<size_t>(SoundLevels::Get(row.group)) == i);
  for (const EntrySwitch& s : entrySwitches) {
    const bool shown = MainMenu::IsShown(s.entry);
    mark(s.tile, shown);
    if (s.hiddenMark) s.hiddenMark->SetActive(!shown);
  }
  const int limit = PlayTime::LimitMinutes();
  // Tiles and kLimits are paired by position, and the shorter list ends the loop. A limit that is
  // not in kLimits leaves every tile in the other colour.
  for (size_t i = 0; i < limitTiles.size() && i < PlayTime::kLimits.size(); ++i)
    if (limitTiles[i]) limitTiles[i]->color = PlayTime::kLimits[i] == limit ? chosenColor : otherColor;
  for (const CornerLabel& unit : limitUnits) Show(unit, words.minutes);
  const int second = SecondLanguage::Index();
  Show(secondLanguageName, second == SecondLanguage::kNone
                               ? std::string(words.none)
                               : Localization::AvailableLocales()[static_cast<size_t>(second)].name);
  // Updates the played-today line at once instead of a frame later.
  OnFrame();
}

void ParentsCorner::OnFrame() {
  if (!playedToday.text) return;
  const UiTexts& words = Words();
  const PlayTime* time = PlayTime::Find();
  // Whole minutes, rounded down: 119 seconds show as 1. Without a PlayTime the line shows 0.
  const int minutes = time ? time->usedSeconds() / 60 : 0;
  const std::string want = std::string(words.playedToday) + ": " + std::to_string(minutes) + " " + words.minutes;
  // Runs every frame, so the text is fitted again only when the wording or the minute has changed.
  if (playedToday.text->text != want) Show(playedToday, want);
}

// The first reading is kept as a reference; the pointer counts as seen once it leaves that spot or
// is pressed, and stays so. This is tracked outside kiosk mode too, so the hand can appear as soon
// as kiosk mode starts.
void FriendlyPointer::OnLateFrame() {
  const Vec3 screen = Input::pointerPosition();
  if (!firstRead_) {
    firstRead_ = true;
    first_ = screen;
  }
  // A pointer that never moved is nowhere the child can see: no hand in a corner of the screen.
  if (!seen_ && (screen.x != first_.x || screen.y != first_.y || Input::PointerPressed(0))) seen_ = true;
  const bool show = App::kioskMode() && seen_;
  if (hand && hand->active() != show) hand->SetActive(show);
  if (!show) return;
  Vec3 world = Camera::ScreenToWorld(screen);
  // Only x and y follow the pointer; z is held at 0, whatever depth the camera conversion returns.
  transform().SetPosition({world.x, world.y, 0});
}

}  // namespace Kinnoli
