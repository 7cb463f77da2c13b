// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parental_gate.h"

#include <charconv>
#include <cstdint>

#include "app/ui_texts.h"
#include "platform/services/device.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace {
int EmptyFlag(const Ref<InputField>& field) { return !field || field->text.empty() ? 1 : 0; }
std::string TextOf(const Ref<InputField>& field) { return field ? field->text : std::string(); }

/// The whole text as a 32-bit number, or 0 when it is not one (empty, partial, too large).
int ParseInt32(const std::string& text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}
}  // namespace

void ParentalKeypadPrivacy::OnFrame() {
  A = EmptyFlag(AgeInputFieldA);
  B = EmptyFlag(AgeInputFieldB);
  C = EmptyFlag(AgeInputFieldC);
  D = EmptyFlag(AgeInputFieldD);
  ABCDValue = ParseInt32(TextOf(AgeInputFieldA) + TextOf(AgeInputFieldB) + TextOf(AgeInputFieldC) +
                         TextOf(AgeInputFieldD));
  // The grown-up's own calendar: near New Year the local year is the one they count their age in.
  StringYear = LocalDate::Now().Format("yyyy");
  ThisYear = ParseInt32(StringYear);
  SpaceCount = A + B + C + D;
  Log::Info(std::to_string(SpaceCount));
}

void ParentalKeypadPrivacy::ButtonNumberPressed() {
  SceneObject* key = UiSelection::selected();
  if (!key) {
    Log::Warning("ButtonNumberPressed: no button is selected.");
    return;
  }
  inputString = key->name;
  Ref<InputField>* field = nullptr;
  switch (SpaceCount) {
    case 4: field = &AgeInputFieldA; break;
    case 3: field = &AgeInputFieldB; break;
    case 2: field = &AgeInputFieldC; break;
    case 1: field = &AgeInputFieldD; break;
    default: return;  // all four filled
  }
  if (*field) (*field)->text = inputString;
}

void ParentalKeypadPrivacy::ClearFields() {
  for (Ref<InputField>* f : {&AgeInputFieldA, &AgeInputFieldB, &AgeInputFieldC, &AgeInputFieldD})
    if (*f) (*f)->text.clear();
}

void ParentalKeypadPrivacy::ValidateAge() {
  long long age = static_cast<long long>(ThisYear) - ABCDValue;
  if (age >= 18 && age <= 100) {
    YouAreParent = true;
    ClearFields();
    const std::string url = requestedUrl();
    std::function<void()> own = askedFor_ == Page::Own ? onPass_ : nullptr;
    CloseParentalLock();
    if (own) own();
    else App::OpenURL(url);
  } else {
    ClearFields();
    if (CallParent) CallParent->SetActive(true);
    else Log::Warning("ParentalKeypadPrivacy: CallParent is not set.");
  }
  Log::Info("Year Now is " + StringYear);
  Log::Info("Your birth year is " + std::to_string(ABCDValue));
  Log::Info("Your Age is " + std::to_string(age));
  Log::Info(std::string("You are ") + (YouAreParent ? "True" : "False") + " parent.");
}

void ParentalKeypadPrivacy::AskFor(std::string title, std::function<void()> onPass) {
  ClearFields();
  ownTitle_ = std::move(title);
  onPass_ = std::move(onPass);
  Ask(Page::Own);
  owner().SetActive(true);
}

void ParentalKeypadPrivacy::Ask(Page page) {
  askedFor_ = page;
  if (page != Page::Own) onPass_ = nullptr;
  if (titlesInSelectedLanguage) {
    privacyTitle = SelectedUiTexts().grownUpsGate;
    adsTitle = SelectedUiTexts().adsGate;
  }
  if (Title) Title->text = page == Page::Own ? ownTitle_ : page == Page::Ads ? adsTitle : privacyTitle;
}

void ParentalKeypadPrivacy::ShowParentalLock() {
  Ask(Page::Privacy);
  owner().SetActive(true);
}

// Closed without a pass: the next showing, from whichever button, asks for the privacy page.
void ParentalKeypadPrivacy::CloseParentalLock() {
  Ask(Page::Privacy);
  owner().SetActive(false);
}

void ParentalKeypadPrivacy::CloseCallParent() {
  if (CallParent) CallParent->SetActive(false);
}

void ParentalKeypadPrivacy::ClosePrivacyPanel() {
  if (PrivacyPanel) PrivacyPanel->SetActive(false);
  if (PrivacyPanel.Get() == &owner()) Ask(Page::Privacy);
}

// A child's taps on a link must not reach the browser: asking for a page only changes what a pass opens.
void ParentalKeypadPrivacy::OpenPrivacyPolicy() {
  ClearFields();
  Ask(Page::Privacy);
  owner().SetActive(true);
}

void ParentalKeypadPrivacy::OpenAdsPolicy() {
  ClearFields();
  Ask(Page::Ads);
  owner().SetActive(true);
}

}  // namespace Kinnoli
