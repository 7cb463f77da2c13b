// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: one operation per picture button, the frame rate, the Back key, the first-run panel, and
// the entries the family chose to show.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace Kinnoli {

class MainMenu : public Component {
 public:
  Ref<SceneObject> LocaleSelectorPanel;
  Template WinBoatHandler;
  Template WinScriptHandler;
  Template WinJigsawHandler;
  Template WinFeeding;
  Template WinShape;
  Ref<SceneObject> BGM;
  Ref<SceneObject> PrivacyPanel;  ///< the parental gate shown by ShowPrivacyPanel
  /// Shown for LeaveHintSeconds after a first Back: only a second Back within that time quits.
  Ref<SceneObject> LeaveHint;
  static constexpr const char* FirstTimeKey = "FirstTime";
  /// Text: the entries the parents' corner hides, joined by ",". Absent: every entry is shown.
  static constexpr const char* HiddenEntriesKey = "HiddenEntries";
  static constexpr double LeaveHintSeconds = 2;

  /// Whether the family lets the menu show `entry`.
  static bool IsShown(const std::string& entry);
  /// Shows or hides `entry` (stored at once); an open menu follows when its grid is arranged again.
  static void SetShown(const std::string& entry, bool shown);
  static std::vector<std::string> HiddenEntries();

  void OnBegin() override;
  void OnFrame() override;

  void PlayDuckBoat();
  void PlayDragAndDrop();
  void PlayJigsaw();
  void PlayJigsawTransport();
  void PlayFeeding();
  void PlayMomAndBaby();
  void PlayShape();
  void PlayTractor();
  void PlayFruit();
  void PlayToysPick();
  void PlayNumber();
  void PlayColoredToys();
  void PlayCardMatchAnimal();
  void PlayCardMatchTransport();
  void PlayCardMatchFruit();
  void PlayWatermelon();
  void CardCollection();
  void PlayCooking();
  void PlayPickUp();
  void PlayPuzzle();
  void PlaySoundGallery();
  void PlayAnimalName();
  void ShowPrivacyPanel();

  /// Calls the operation named `entry`; false when there is no such entry.
  bool Invoke(const std::string& entry);

 private:
  void LogPlayEvent(const std::string& eventName);
  void PlayRange(const char* event, int first, int last, const Template* handler, const char* handlerField);
  void PlayNamed(const char* event, const char* scene);
  double leaveHintUntil_ = -1;  ///< real time; a Back before it quits
};

/// The menu's tiles in menu order: the ones the family lets it show stand in rows, gaps closed up and a
/// short last row centred; the hidden ones are switched off.
class MenuGrid : public Component {
 public:
  struct Tile {
    std::string entry;
    Ref<SceneObject> object;
  };
  std::vector<Tile> tiles;
  int columns = 6;
  float columnPitch = 2.4f;
  float rowPitch = 2.2f;
  float topRowY = 3.0f;

  /// Places the tiles again from the stored choice (at the start, and when the parents' corner closes).
  void Arrange();
};

}  // namespace Kinnoli
