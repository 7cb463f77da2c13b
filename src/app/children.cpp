// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/children.h"

#include <algorithm>

#include "app/play_time.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/locale.h"
#include "platform/services/profiles.h"
#include "voice/locale_selector.h"

namespace Kinnoli {

// Handles which child plays, and the pages that show the children and their play time. SwitchChild
// is the one path that changes the chosen child: the chooser and the children's page both go
// through it, and the order of its steps keeps one child's data out of another's store.
// ChildrenPage edits the profile list and redraws itself from it after a change. WeekPage reads
// the chosen child's records through a summary and lays them out as a chart and tiles.
bool SwitchChild(int id) {
  Profiles* profiles = Profiles::Current();
  if (!profiles || !profiles->Find(id)) {
    Log::Warning("Children: no child " + std::to_string(id) + " to play as.");
    return false;
  }
  PlayTime* time = PlayTime::Find();
  if (time) time->OnEnd();
  // The menu's selector stores its language every frame until the menu goes: not into the next child's store.
  if (profiles->chosen() != id)
    for (LocaleSelector* selector : SceneObject::FindAll<LocaleSelector>()) selector->enabled = false;  // today's count so far is the child's who played it
  // Read before Choose, which makes id the chosen child and would hide the difference.
  const bool changed = profiles->chosen() != id;
  if (!profiles->Choose(id)) return false;
  profiles->picked = true;
  profiles->TraceChosen();
  // Choosing the child who already plays still counts as a pick, but needs no reload and no jump
  // to the menu.
  if (!changed) return true;
  // Has to follow Choose, so that the count comes from the new child's store.
  if (time) time->ReadStored();
  ParentsCorner::ApplyStored();
  if (Prefs::GetInt(ParentsCorner::TapModeKey, 0) != 1 && !profiles->holdTapMode) Input::SetTapMode(false);
  Log::Info("Children: child " + std::to_string(id) + " plays now");
  SceneLoader::Load(PlayTime::kMenuScene);  // its language, its games
  return true;
}

// --- the chooser -------------------------------------------------------------------------------------

void ChildChooser::Choose(size_t tile) {
  if (tile >= ids.size()) return;
  // SwitchChild loads no scene when the tapped child is already the chosen one, so the chooser
  // must hide itself.
  owner().SetActive(false);
  SwitchChild(ids[tile]);
}

// --- the children's page ------------------------------------------------------------------------------

void ChildrenPage::Open() {
  owner().SetActive(true);
  if (removeQuestion) removeQuestion->SetActive(false);
  Refresh();
}

void ChildrenPage::Close() { owner().SetActive(false); }

void ChildrenPage::Refresh() {
  Profiles* profiles = Profiles::Current();
  // Stands in for the list when there are no profiles, so the loop below hides the tiles.
  const std::vector<ChildProfile> none;
  const std::vector<ChildProfile>& children = profiles ? profiles->children() : none;
  const bool rtl = Localization::SelectedIsRightToLeft();
  for (size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    if (!s.tile) continue;
    const bool used = i < children.size();
    s.tile->SetActive(used);
    if (!used) continue;
    // Centres the row on 0: with a pitch of 2.5, two children stand at -1.25 and 1.25, three at
    // -2.5, 0 and 2.5.
    const float x = (static_cast<float>(i) - (static_cast<float>(children.size()) - 1) / 2) * pitch;
    s.tile->transform.localPosition.x = rtl ? -x : x;
    const ChildProfile& c = children[i];
    // A used slot implies a non-empty list, so profiles cannot be null here.
    const bool playing = c.id == profiles->chosen();
    if (s.picture) s.picture->SetSprite(MakeSprite(Profiles::PictureEmoji(c.picture), s.picture->size));
    if (s.back) s.back->color = playing ? chosenColor : Color::White();
    if (s.remove) s.remove->SetActive(!playing);
    if (s.name) s.name->text = c.name;
  }
  if (addRow)
    addRow->SetActive(profiles && !profiles->SingleStore() &&
                      children.size() < static_cast<size_t>(Profiles::kMaxChildren));
}

void ChildrenPage::Play(size_t slot) {
  Profiles* profiles = Profiles::Current();
  if (!profiles || slot >= profiles->children().size()) return;
  const int id = profiles->children()[slot].id;
  if (id == profiles->chosen()) return;
  SwitchChild(id);
}

void ChildrenPage::AskToRemove(size_t slot) {
  Profiles* profiles = Profiles::Current();
  if (!profiles || slot >= profiles->children().size()) return;
  const ChildProfile& c = profiles->children()[slot];
  if (c.id == profiles->chosen()) return;
  // Keeps the child's id rather than the slot, since a slot is only a position in the list. 0
  // means that no question is open.
  asked_ = c.id;
  if (questionPicture) questionPicture->SetSprite(MakeSprite(Profiles::PictureEmoji(c.picture), questionPicture->size));
  if (removeQuestion) removeQuestion->SetActive(true);
}

void ChildrenPage::Remove() {
  if (removeQuestion) removeQuestion->SetActive(false);
  Profiles* profiles = Profiles::Current();
  if (profiles && asked_ != 0 && profiles->Remove(asked_)) Log::Info("Children: child " + std::to_string(asked_) + " removed");
  asked_ = 0;
  Refresh();
}

void ChildrenPage::KeepChild() {
  asked_ = 0;
  if (removeQuestion) removeQuestion->SetActive(false);
}

void ChildrenPage::Add(int picture) {
  Profiles* profiles = Profiles::Current();
  if (!profiles) return;
  const std::string name = nameField ? nameField->text : std::string();
  // An id of 0 means nothing was added; the typed name then stays in the field for another try.
  if (const int id = profiles->Add(picture, name); id != 0) {
    Log::Info("Children: child " + std::to_string(id) + " added");
    if (nameField) nameField->text.clear();
  } else {
    Log::Warning("Children: no child added");
  }
  Refresh();
}

void ChildrenPage::OnFrame() {
  if (!nameField || (removeQuestion && removeQuestion->activeInTree())) return;
  const std::string typed = Input::TypedText();
  std::string& name = nameField->text;
  for (size_t i = 0; i < typed.size(); ++i) {
    const auto c = static_cast<unsigned char>(typed[i]);
    // Backspace removes a whole UTF-8 letter: first its continuation bytes (10xxxxxx), then the
    // byte that leads it. For a two-byte letter such as C3 A9, the loop takes A9 and the line
    // after it takes C3.
    if (c == '\b') {
      while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
      if (!name.empty()) name.pop_back();
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;  // no control characters in a name
    // Whole letters only, and no more than kNameLetters of them.
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A letter cut off at the end of this frame's text is dropped, so no partial sequence enters
    // the name.
    if (i + len > typed.size()) break;
    size_t letters = 0;
    // Counts the bytes that are not continuation bytes, which gives letters: 6E C3 A9 is three
    // bytes but two letters.
    for (unsigned char b : name) letters += (b & 0xC0) != 0x80;
    // Past the limit the letter is skipped but the loop goes on, so a backspace later in the same
    // text still works.
    if (letters < kNameLetters) name += typed.substr(i, len);
    i += len - 1;
  }
}

// --- the week page ------------------------------------------------------------------------------------

void WeekPage::Open() {
  owner().SetActive(true);
  const UiTexts& words = SelectedUiTexts();
  // The two lists run in parallel: each field pointer picks its label's word from the selected
  // language's texts.
  for (size_t i = 0; i < wordLabels.size() && i < wordFields.size(); ++i)
    if (wordLabels[i]) FitText(*wordLabels[i], words.*wordFields[i], wordLabels[i]->fontSize, wordLabels[i]->maxWidth);
  Show(false);
}

void WeekPage::Close() { owner().SetActive(false); }

float WeekPage::NumberY(float height, float line) const {
  constexpr float kGap = 0.12f;  // between a bar's top and its number's box
  const float half = numberSize / 2;
  // Centre of a number standing over the bar: with numberSize 0.36 this is height + 0.12 + 0.18.
  const float above = height + kGap + half;
  if (line < 0) return above;
  const float clear = lineThickness / 2 + kLineClearance;
  // True when the number's box reaches into the band around the line. With the default sizes the
  // band is 0.095 to either side, and a box that just touches it does not count.
  auto crossed = [&](float y) { return y - half < line + clear && y + half > line - clear; };
  if (!crossed(above)) return above;
  // A bar just under the limit: the number inside its top still reads as the bar's, and under the line.
  const float inside = height - kGap - half;
  // The number must also stay 0.06 above the bar's foot. With the line at 2, a bar of 1.6 would
  // have its number at 1.9, across the line, so it goes inside at 1.3.
  if (inside - half >= kGap / 2 && !crossed(inside)) return inside;
  // With the line at 0.5, a bar of 0.3 has no room inside, so the number is centred at 0.775, its
  // lower edge just clear of the line.
  return line + clear + half;
}

void WeekPage::Show(bool fourWeeks) {
  fourWeeks_ = fourWeeks;
  const WeekSummary s = Summarize(PlayRecord::Store(), LocalDate::Now(), fourWeeks, PlayTime::LimitMinutes());
  const bool rtl = Localization::SelectedIsRightToLeft();
  // With 6 minutes as the most, the scale is 10 and that bar is 1.8 of the 3.0 units high, not
  // full height. It also keeps the divisions below from dividing by 0.
  const float top = static_cast<float>(std::max(s.mostMinutes, 10));  // a quiet week still has a scale
  const size_t count = s.minutes.size();
  // -1 tells NumberY that there is no line to avoid.
  const float line = s.limitMinutes > 0 ? chartHeight * static_cast<float>(s.limitMinutes) / top : -1;
  // Read right to left, the chart sits on the other side and its days run from the right.
  auto placeX = [&](size_t i) {
    // Centres the bars on chartX: with the default sizes, seven days run from -7.25 to 0.85, and
    // right to left the signs turn. Four weeks are spaced 1.6 times as wide.
    const float x = chartX + (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * barPitch *
                                 (fourWeeks ? 1.6f : 1.0f);
    return rtl ? -x : x;
  };
  for (size_t i = 0; i < bars.size(); ++i) {
    Bar& b = bars[i];
    if (!b.column) continue;
    const bool used = i < count;
    b.column->SetActive(used);
    if (!used) continue;
    Vec3 at = b.column->transform.localPosition;
    at.x = placeX(i);
    b.column->transform.localPosition = at;
    // The minimum leaves a thin stub for a day without play, so its place in the chart still
    // shows.
    const float h = std::max(0.06f, chartHeight * static_cast<float>(s.minutes[i]) / top);
    if (b.bar) {
      b.bar->size = {fourWeeks ? barWidth * 1.4f : barWidth, h};
      // The bar is placed by its centre, so half its height lifts it to stand on the column's
      // foot.
      b.bar->owner().transform.localPosition = {0, h / 2, 0};
    }
    if (b.minutes) {
      FitText(*b.minutes, std::to_string(s.minutes[i]), numberSize, barPitch);
      b.minutes->owner().transform.localPosition = {0, NumberY(h, line), 0};
    }
    if (b.day) b.day->text = fourWeeks ? s.starts[i].Format("dd.MM") : s.starts[i].Format("dd");
  }
  if (limitLine) {
    limitLine->SetActive(s.limitMinutes > 0);
    Vec3 at = limitLine->transform.localPosition;
    // Without a limit, line is -1; the hidden object is then parked at the chart's foot.
    at.y = std::max(0.0f, line);
    at.x = rtl ? -chartX : chartX;
    limitLine->transform.localPosition = at;
  }
  if (limitLabel) limitLabel->owner().SetActive(s.limitMinutes > 0);
  if (limitLabel && s.limitMinutes > 0) {
    FitText(*limitLabel, std::string(SelectedUiTexts().dailyLimit) + ": " + std::to_string(s.limitMinutes) + " " +
                             SelectedUiTexts().minutes,
            limitLabel->fontSize, limitLabel->maxWidth);
  }
  for (size_t i = 0; i < games.size(); ++i) {
    GameTile& g = games[i];
    if (!g.tile) continue;
    const bool used = i < s.topGames.size();
    g.tile->SetActive(used);
    if (!used) continue;
    if (g.picture && pictureOf) g.picture->SetSprite(MakeSprite(pictureOf(s.topGames[i].first), g.picture->size));
    if (g.minutes) g.minutes->text = std::to_string(s.topGames[i].second) + " " + SelectedUiTexts().minutes;
  }
  if (stickers) stickers->text = std::to_string(s.stickers);
  if (sevenTile) sevenTile->color = fourWeeks ? Color::White() : chosenColor;
  if (fourTile) fourTile->color = fourWeeks ? chosenColor : Color::White();
}

}  // namespace Kinnoli
