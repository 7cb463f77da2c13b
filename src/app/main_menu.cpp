// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_menu.h"

#include <algorithm>
#include <map>

#include "app/closing_script.h"
#include "app/play_record.h"
#include "app/parental_gate.h"
#include "platform/services/analytics.h"
#include "platform/media/audio.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Kinnoli {

// Looks up the music object by name and keeps it alive across scene loads, so the music can run on
// into a game. BGM may be null afterwards, and later uses test it.
void MainMenu::OnBegin() {
  BGM = SceneObject::FindByName("BGM");
  if (BGM) KeepAcrossScenes(BGM.Get());
  else Log::Warning("MainMenu: no \"BGM\" object in the menu scene.");

  // The limit is inclusive: a reading of 3000 gives 30 frames per second, 3001 gives 60.
  App::SetTargetFrameRate(DeviceInfo::systemMemorySize() <= 3000 ? 30 : 60);

  // A missing key reads as 1, so a fresh install counts as the first run.
  if (Prefs::GetInt(FirstTimeKey, 1) != 1) {
    Log::Info("Selamat datang kembali!");
    return;
  }
  if (LocaleSelectorPanel) LocaleSelectorPanel->SetActive(true);
  else Log::Warning("MainMenu: LocaleSelectorPanel is not set.");
  // Stored even when the panel is not set, so the first-run branch is taken once and not at every
  // return to the menu.
  Prefs::SetInt(FirstTimeKey, 0);
  Prefs::Save();
}

// `leaveHintUntil_` is -1 while idle and otherwise the time at which the hint expires. A first
// Back at 10.0 s sets it to 12.0: a second at 11.5 quits, while one at 12.0 counts as a first
// press again.
void MainMenu::OnFrame() {
  const double now = Clock::realTime();
  // Expiry is handled before the key is read, so a late Back in the same frame cannot quit on a
  // hint that has run out.
  if (leaveHintUntil_ >= 0 && now >= leaveHintUntil_) {
    leaveHintUntil_ = -1;
    if (LeaveHint) LeaveHint->SetActive(false);
  }
  if (!Input::KeyPressed(Key::Back)) return;
  // In kiosk mode only the parents' corner ends the run.
  if (App::kioskMode()) {
    Log::Info("MainMenu: Back ignored (kiosk mode)");
    return;
  }
  // A toddler on a keyboard hits a key once; leaving takes a second, deliberate press.
  if (leaveHintUntil_ >= 0) {
    App::Quit();
    return;
  }
  Log::Info("MainMenu: press Back again to leave");
  leaveHintUntil_ = now + LeaveHintSeconds;
  if (LeaveHint) LeaveHint->SetActive(true);
}

std::vector<std::string> MainMenu::HiddenEntries() {
  std::vector<std::string> out;
  const std::string stored = Prefs::GetString(HiddenEntriesKey);
  // Splits at commas and skips empty pieces: "A,,B" gives A and B, and an empty text gives no
  // entries. The last piece has no comma, so its end is the text's length; `start` then lands past
  // the end and stops the loop.
  for (size_t start = 0; start < stored.size();) {
    size_t end = stored.find(',', start);
    if (end == std::string::npos) end = stored.size();
    if (end > start) out.push_back(stored.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Whole names are compared, so hiding "PlayJigsaw" leaves "PlayJigsawTransport" shown.
bool MainMenu::IsShown(const std::string& entry) {
  const std::vector<std::string> hidden = HiddenEntries();
  return std::find(hidden.begin(), hidden.end(), entry) == hidden.end();
}

// Removes every copy of the name before adding it back, so hiding an entry twice stores it once.
// Entry names must not contain a comma, because HiddenEntries would split them.
void MainMenu::SetShown(const std::string& entry, bool shown) {
  std::vector<std::string> hidden = HiddenEntries();
  std::erase(hidden, entry);
  if (!shown) hidden.push_back(entry);
  std::string joined;
  for (const std::string& e : hidden) joined += (joined.empty() ? "" : ",") + e;
  // With nothing hidden the key is removed rather than stored empty, in keeping with the rule that
  // an absent key shows every entry.
  if (joined.empty()) Prefs::DeleteKey(HiddenEntriesKey);
  else Prefs::SetString(HiddenEntriesKey, joined);
  Prefs::Save();
}

// Works in two passes: the first switches tiles on or off and collects the shown ones in menu
// order, the second gives those consecutive slots. Hidden tiles therefore leave no gaps.
void MenuGrid::Arrange() {
  // A menu with nothing to tap leaves a child stuck (the system settings could hide every game): all show.
  const bool any = std::any_of(tiles.begin(), tiles.end(), [](const Tile& t) { return MainMenu::IsShown(t.entry); });
  if (!any && !tiles.empty()) Log::Warning("MainMenu: every game is hidden; the menu shows them all.");
  std::vector<SceneObject*> shown;
  for (const Tile& t : tiles) {
    if (!t.object) continue;
    const bool show = !any || MainMenu::IsShown(t.entry);
    if (t.object->active() != show) t.object->SetActive(show);
    if (show) shown.push_back(t.object.Get());
  }
  const int count = static_cast<int>(shown.size());
  // With 8 tiles in 6 columns, slot 7 is in row 1, which holds 2 tiles: x = (1 - 0.5) * 2.4 = 1.2
  // and y = 3.0 - 2.2 = 0.8. Slot 6 lands at x = -1.2, so the short row is centred on 0. `columns`
  // is a divisor and must be at least 1.
  for (int slot = 0; slot < count; ++slot) {
    const int row = slot / columns;
    const int inRow = std::min(columns, count - row * columns);
    const float x = (static_cast<float>(slot % columns) - static_cast<float>(inRow - 1) / 2.0f) * columnPitch;
    const float y = topRowY - static_cast<float>(row) * rowPitch;
    shown[static_cast<size_t>(slot)]->transform.localPosition = {x, y, 0};
  }
}

// The game is noted in PlayRecord before the event is sent, so a failing analytics service neither
// loses that note nor stops the game from opening.
void MainMenu::LogPlayEvent(const std::string& eventName) {
  PlayRecord::SetGame(eventName);
  try {
    Analytics::Service().LogEvent(eventName);
  } catch (const std::exception& e) {
    Log::Error("MainMenu: event '" + eventName + "' not sent: " + e.what());
  }
}

// Opens a random scene from `first` to `last`, both included, hence the + 1. A null `handler`
// means the game uses none; a handler that points to an unset template is a setup mistake, which
// is logged while the scene still loads.
void MainMenu::PlayRange(const char* event, int first, int last, const Template* handler, const char* handlerField) {
  LogPlayEvent(event);
  SceneLoader::Load(Random::Range(first, last + 1));
  if (!handler) return;
  if (!*handler) {
    Log::Warning(std::string("MainMenu: template ") + handlerField + " is not set.");
    return;
  }
  // The handler gets the same bounds as the draw, so it knows which scenes belong to this game.
  MakePersistentHandler(*handler, first, last);
}

void MainMenu::PlayNamed(const char* event, const char* scene) {
  LogPlayEvent(event);
  SceneLoader::Load(std::string(scene));
}

// The numbers in these calls are scene numbers for SceneLoader, so a change in scene numbering has
// to be carried over here. The last argument is used only to name the template in a warning.
void MainMenu::PlayDuckBoat() { PlayRange("PlayDuckBoat", 3, 11, &WinBoatHandler, "WinBoatHandler"); }
void MainMenu::PlayDragAndDrop() { PlayRange("PlayDragAndDrop", 13, 17, &WinScriptHandler, "WinScriptHandler"); }
void MainMenu::PlayJigsaw() { PlayRange("PlayJigsaw", 37, 55, &WinJigsawHandler, "WinJigsawHandler"); }
// Shares its template with PlayJigsaw; the bounds passed along are what tell the two games apart.
void MainMenu::PlayJigsawTransport() {
  PlayRange("PlayJigsawTransport", 134, 150, &WinJigsawHandler, "WinJigsawHandler");
}
void MainMenu::PlayFeeding() { PlayRange("PlayFeeding", 63, 65, &WinFeeding, "WinFeeding"); }
// 81 is a shapes scene: it needs the shapes handler, which this entry does not make.
void MainMenu::PlayMomAndBaby() { PlayRange("PlayMomAndBaby", 78, 80, nullptr, nullptr); }
void MainMenu::PlayShape() { PlayRange("PlayShape", 83, 91, &WinShape, "WinShape"); }
void MainMenu::PlayTractor() { PlayRange("PlayTractor", 94, 97, nullptr, nullptr); }
void MainMenu::PlayFruit() { PlayRange("PlayFruit", 98, 101, nullptr, nullptr); }
void MainMenu::PlayToysPick() { PlayRange("PlayToysPick", 102, 106, nullptr, nullptr); }
void MainMenu::PlayNumber() { PlayRange("PlayNumber", 107, 110, nullptr, nullptr); }
void MainMenu::PlayColoredToys() { PlayRange("PlayColoredToys", 111, 114, nullptr, nullptr); }
void MainMenu::PlayCardMatchAnimal() { PlayRange("PlayCardMatchAnimal", 115, 117, nullptr, nullptr); }
void MainMenu::PlayCardMatchTransport() { PlayRange("PlayCardMatchTransport", 118, 120, nullptr, nullptr); }
void MainMenu::PlayCardMatchFruit() { PlayRange("PlayCardMatchFruit", 121, 123, nullptr, nullptr); }
void MainMenu::PlayCooking() { PlayRange("PlayCooking", 124, 126, nullptr, nullptr); }
void MainMenu::PlayPickUp() { PlayRange("PlayPickUp", 127, 129, nullptr, nullptr); }
void MainMenu::PlayWatermelon() { PlayNamed("PlayWatermelon", "WatermelonGame"); }
void MainMenu::CardCollection() { PlayNamed("CardCollection", "Card Galeri"); }
void MainMenu::PlayPuzzle() { PlayNamed("PlayPuzzle", "Puzzle"); }

// The music object outlives the scene change, so it has to be removed here or it would carry on
// into the gallery. It goes half a second after the call.
void MainMenu::PlaySoundGallery() {
  PlayNamed("PlaySoundGallery", "SoundGallery");
  if (BGM) Destroy(BGM.Get(), 0.5f);
}

// Only the sound stops; unlike in PlaySoundGallery, the music object itself stays.
void MainMenu::PlayAnimalName() {
  PlayNamed("PlayAnimalName", "AnimalName");
  if (BGM)
    if (auto* src = BGM->Get<AudioSource>()) src->Stop();
}

// With the gate component present, ShowParentalLock both resets the request and shows the panel.
// Without it the object is merely switched on.
void MainMenu::ShowPrivacyPanel() {
  if (!PrivacyPanel) {
    Log::Warning("MainMenu: the privacy panel is not set.");
    return;
  }
  // The privacy button asks for the privacy page, whatever the gate was last asked for.
  if (auto* gate = PrivacyPanel->Get<ParentalKeypadPrivacy>()) gate->ShowParentalLock();
  else PrivacyPanel->SetActive(true);
}

// Looks up the exact, case-sensitive name in a table built on the first call. A new operation
// needs a row here to be reachable by name. True means that the operation was called, not that its
// scene or panel was found.
bool MainMenu::Invoke(const std::string& entry) {
  using Op = void (MainMenu::*)();
  static const std::map<std::string, Op> ops = {
      {"PlayDuckBoat", &MainMenu::PlayDuckBoat},
      {"PlayDragAndDrop", &MainMenu::PlayDragAndDrop},
      {"PlayJigsaw", &MainMenu::PlayJigsaw},
      {"PlayJigsawTransport", &MainMenu::PlayJigsawTransport},
      {"PlayFeeding", &MainMenu::PlayFeeding},
      {"PlayMomAndBaby", &MainMenu::PlayMomAndBaby},
      {"PlayShape", &MainMenu::PlayShape},
      {"PlayTractor", &MainMenu::PlayTractor},
      {"PlayFruit", &MainMenu::PlayFruit},
      {"PlayToysPick", &MainMenu::PlayToysPick},
      {"PlayNumber", &MainMenu::PlayNumber},
      {"PlayColoredToys", &MainMenu::PlayColoredToys},
      {"PlayCardMatchAnimal", &MainMenu::PlayCardMatchAnimal},
      {"PlayCardMatchTransport", &MainMenu::PlayCardMatchTransport},
      {"PlayCardMatchFruit", &MainMenu::PlayCardMatchFruit},
      {"PlayWatermelon", &MainMenu::PlayWatermelon},
      {"CardCollection", &MainMenu::CardCollection},
      {"PlayCooking", &MainMenu::PlayCooking},
      {"PlayPickUp", &MainMenu::PlayPickUp},
      {"PlayPuzzle", &MainMenu::PlayPuzzle},
      {"PlaySoundGallery", &MainMenu::PlaySoundGallery},
      {"PlayAnimalName", &MainMenu::PlayAnimalName},
      {"ShowPrivacyPanel", &MainMenu::ShowPrivacyPanel},
  };
  auto it = ops.find(entry);
  if (it == ops.end()) return false;
  (this->*(it->second))();
  return true;
}

}  // namespace Kinnoli
