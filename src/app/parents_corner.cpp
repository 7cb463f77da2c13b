#include "app/parents_corner.h"

#include <algorithm>
#include <cstdint>

#include "app/play_time.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "voice/second_language.h"

namespace Kinnoli {

void FitText(Text& label, const std::string& words, float fontSize, float width) {
  // Widths per letter of the label font, in line heights: wide for Chinese and Japanese, narrow for
  // joined scripts. An estimate is enough: it only has to keep a long word inside its tile.
  float em = 0;
  for (size_t i = 0; i < words.size();) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < words.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(words[i + k]) & 0x3F);
    i += n;
    if ((cp >= 0x2E80 && cp < 0xA000) || (cp >= 0xFF00 && cp < 0xFF61)) em += 1.0f;
    else if (cp >= 0x0600 && cp < 0x0700) em += 0.5f;
    else if (cp >= 0x0900 && cp < 0x0980) em += 0.5f;
    else if (cp == ' ') em += 0.35f;
    else em += 0.64f;
  }
  label.text = words;
  label.fontSize = em * fontSize > width && em > 0 ? width / em : fontSize;
  label.size = {std::min(width, em * fontSize), label.fontSize};
}

namespace {
void Show(const CornerLabel& label, const std::string& words) {
  if (label.text) FitText(*label.text, words, label.fontSize, label.width);
}
}  // namespace

void ParentsCorner::ApplyStoredKiosk() {
  if (App::kioskModeHeld()) return;  // --kiosk or --no-kiosk decides for this run
  if (Prefs::GetInt(KioskModeKey, 0) == 1) App::SetKioskMode(true);
}

const CornerTexts& ParentsCorner::Words() const { return CornerTextsFor(Localization::Selected().code); }

void ParentsCorner::AskToOpen(std::function<void()> onPass) {
  if (!gate) {
    Log::Warning("ParentsCorner: no gate; the corner stays closed.");
    return;
  }
  Ref<ParentsCorner> self = this;
  gate->AskFor(Words().gateTitle, [self, onPass = std::move(onPass)] {
    if (onPass) onPass();
    if (self) self->Open();
  });
}

void ParentsCorner::Open() {
  const CornerTexts& words = Words();
  for (const CornerLabel& label : labels)
    if (label.words) Show(label, words.*label.words);
  owner().SetActive(true);
  Refresh();
}

void ParentsCorner::Close() {
  owner().SetActive(false);
  if (closeGoesToMenu) SceneLoader::Load(PlayTime::kMenuScene);
}

void ParentsCorner::SetKiosk(bool on) {
  Prefs::SetInt(KioskModeKey, on ? 1 : 0);
  Prefs::Save();
  App::SetKioskMode(on);
  Refresh();
}

void ParentsCorner::SetLimit(int minutes) {
  PlayTime::SetLimitMinutes(minutes);
  Refresh();
}

void ParentsCorner::StepSecondLanguage(int step) {
  // Choices in a ring: none, then every locale in menu order.
  const int count = static_cast<int>(Localization::AvailableLocales().size()) + 1;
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

void ParentsCorner::Refresh() {
  const CornerTexts& words = Words();
  const bool kiosk = App::kioskMode();
  if (kioskOnTile) kioskOnTile->color = kiosk ? chosenColor : otherColor;
  if (kioskOffTile) kioskOffTile->color = kiosk ? otherColor : chosenColor;
  const int limit = PlayTime::LimitMinutes();
  for (size_t i = 0; i < limitTiles.size() && i < PlayTime::kLimits.size(); ++i)
    if (limitTiles[i]) limitTiles[i]->color = PlayTime::kLimits[i] == limit ? chosenColor : otherColor;
  for (const CornerLabel& unit : limitUnits) Show(unit, words.minutes);
  const int second = SecondLanguage::Index();
  Show(secondLanguageName, second == SecondLanguage::kNone
                               ? std::string(words.none)
                               : Localization::AvailableLocales()[static_cast<size_t>(second)].name);
  OnFrame();
}

void ParentsCorner::OnFrame() {
  if (!playedToday.text) return;
  const CornerTexts& words = Words();
  const PlayTime* time = PlayTime::Find();
  const int minutes = time ? time->usedSeconds() / 60 : 0;
  const std::string want = std::string(words.playedToday) + ": " + std::to_string(minutes) + " " + words.minutes;
  if (playedToday.text->text != want) Show(playedToday, want);
}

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
  transform().SetPosition({world.x, world.y, 0});
}

}  // namespace Kinnoli
