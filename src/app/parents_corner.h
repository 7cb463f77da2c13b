// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' corner: a panel behind the birth-year check with kiosk mode, the daily play-time limit,
// play by tapping, the second language for names, the loudness of music, voices and sounds, the games the
// menu shows, erasing the album, the policy pages and the one Quit of kiosk mode.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/parental_gate.h"
#include "app/ui_texts.h"
#include "platform/media/audio.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli {

/// A label of the panel: what it says and the room it has.
struct CornerLabel {
  Ref<Text> text;
  const char* UiTexts::*words = nullptr;  ///< its words, re-read at every Open; nullptr: set by the panel
  float fontSize = 0.4f;                       ///< line height, world units, when the words fit
  float width = 4;                             ///< the widest it may be, world units
};

/// One row of loudness tiles: Off, Low, Medium, High.
struct VolumeRow {
  SoundLevels::Group group = SoundLevels::Group::Music;
  std::vector<Ref<Image>> tiles;  ///< one per SoundLevels::Level, in that order
};

/// A menu entry's switch on the games page.
struct EntrySwitch {
  std::string entry;
  Ref<Image> tile;
  Ref<SceneObject> hiddenMark;  ///< shown over the picture while the entry is hidden
};

/// A setting the computer's system settings may lock (SystemSettings): a lock shows beside its controls
/// and they take no press while it is locked.
struct LockableSetting {
  const char* prefKey = nullptr;
  std::vector<Ref<SceneObject>> marks;  ///< shown while locked
  std::vector<Ref<Button>> controls;    ///< off while locked
};

/// Something the panel places by its x: mirrored for languages written right to left.
struct MirroredPlace {
  Ref<SceneObject> object;
  float x = 0;  ///< its place for left-to-right reading
};

/// On the corner panel. The scene builder wires the labels, the tiles that show a choice, and the gate.
class ParentsCorner : public Component {
 public:
  static constexpr const char* KioskModeKey = "KioskMode";  ///< int 1 on, 0 off (default)
  static constexpr const char* TapModeKey = "TapMode";      ///< int 1 on, 0 off (default)
  /// int 0..3 (SoundLevels::Level), default 3: music, voices, sound effects.
  static constexpr const char* MusicVolumeKey = "MusicVolume";
  static constexpr const char* VoicesVolumeKey = "VoicesVolume";
  static constexpr const char* EffectsVolumeKey = "EffectsVolume";

  Ref<ParentalKeypadPrivacy> gate;  ///< the birth-year check before the corner and before each page
  std::vector<CornerLabel> labels;  ///< the fixed words, in the active language
  Ref<Image> kioskOffTile, kioskOnTile;
  std::vector<Ref<Image>> limitTiles;  ///< one per PlayTime::kLimits, in that order
  std::vector<CornerLabel> limitUnits;  ///< the unit under each number of minutes
  CornerLabel secondLanguageName;
  CornerLabel playedToday;
  Ref<Image> tapOffTile, tapOnTile;
  std::vector<VolumeRow> volumeRows;
  Ref<SceneObject> gamesPage;  ///< the menu's switches, over the panel
  std::vector<EntrySwitch> entrySwitches;
  Ref<SceneObject> eraseQuestion;  ///< "erase every sticker?", over the panel
  std::vector<Ref<SceneObject>> morePages;  ///< the children's and the week's pages: closed at every Open
  std::vector<MirroredPlace> mirrored;
  Ref<Text> previousArrow, nextArrow;  ///< they swap for right-to-left reading, pointing outwards
  std::vector<LockableSetting> lockable;
  /// Where the close button leads: false = the panel just closes; true = back to the menu (bedtime).
  bool closeGoesToMenu = false;
  /// Runs when the panel closes (the menu closes up round the games just hidden); may be empty.
  std::function<void()> closed;
  Color chosenColor{0.55f, 0.85f, 0.6f, 1};
  Color otherColor{1, 1, 1, 1};

  /// Applies the stored switches: kiosk mode (only ever turned on here, and not at all in a --kiosk or
  /// --no-kiosk run: the flag holds it), tap mode (only ever turned on) and the loudness of each kind of
  /// sound.
  static void ApplyStored();
  static const char* VolumeKey(SoundLevels::Group group);

  /// Shows the gate for the corner; a pass opens the panel (and runs `onPass` first, if set).
  void AskToOpen(std::function<void()> onPass = {});
  /// Shows the panel with the active language's words and the stored choices.
  void Open();
  void Close();
  /// Stores and applies kiosk mode.
  void SetKiosk(bool on);
  /// Stores one of PlayTime::kLimits.
  void SetLimit(int minutes);
  /// Stores and applies play by tapping.
  void SetTapMode(bool on);
  /// Stores and applies the loudness of one kind of sound; a sound playing follows at once.
  void SetVolume(SoundLevels::Group group, SoundLevels::Level level);
  /// The games page: a switch per menu entry. A hidden entry leaves the open menu when the corner closes; the
  /// last one shown stays.
  void OpenGames();
  void CloseGames();
  void ToggleEntry(const std::string& entry);
  /// Asks "erase every sticker?"; only EraseAlbum erases.
  void AskToEraseAlbum();
  void EraseAlbum();
  void KeepAlbum();
  /// Steps the second language through "none" and every locale (`step` +1 or -1), and stores it.
  void StepSecondLanguage(int step);
  /// Each page asks for the birth year again before it opens.
  void OpenPrivacyPolicy();
  void OpenAdsPolicy();
  /// Ends the run: the one way out in kiosk mode.
  void Quit();
  /// True (with an information line) when the system settings lock `prefKey`: the corner leaves it be.
  static bool LockedBySystem(const char* prefKey);
  /// Shows the stored choices and today's play time.
  void Refresh();
  /// Keeps "played today" current while the panel is open.
  void OnFrame() override;

 private:
  const UiTexts& Words() const;
  /// Places every mirrored object for the selected language's reading direction.
  void Mirror();
};

/// The game's own pointer in kiosk mode (the system cursor is hidden then): a friendly hand whose
/// fingertip follows the pointer. On the persistent "ParentsCorner" object; hidden outside kiosk mode and
/// until the pointer has moved.
class FriendlyPointer : public Component {
 public:
  Ref<SceneObject> hand;  ///< the drawn picture, a child; its fingertip is at this object's position
  void OnLateFrame() override;

 private:
  bool seen_ = false;
  Vec3 first_{};
  bool firstRead_ = false;
};

}  // namespace Kinnoli
