// SPDX-License-Identifier: GPL-3.0-or-later
// Who plays: the switch from one child to another, the chooser of pictures at the start, and the
// parents' corner's pages of the children and of the chosen child's week.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/parents_corner.h"
#include "app/play_record.h"
#include "platform/core/object.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli {

/// Plays as child `id` from now on: stores the count of the one playing, reads the other's preferences
/// and records, applies its tap mode and loudness, traces who plays, and opens the menu for it (its
/// language and games). False (logged) without profiles or for an unknown child.
bool SwitchChild(int id);

/// Over the menu at the start with two or more children and none chosen for the run: their pictures,
/// large, and nothing to read. A tap chooses.
class ChildChooser : public Component {
 public:
  std::vector<Ref<SceneObject>> tiles;  ///< one per child, in the list's order
  std::vector<int> ids;                 ///< the child of each tile
  void Choose(size_t tile);
};

/// The corner's page of children: a tile per child (a tap plays as that child), a remove button under
/// every child but the one playing (after asking once more), and the pictures a new child can have.
class ChildrenPage : public Component {
 public:
  struct Slot {
    Ref<SceneObject> tile;
    Ref<Image> back, picture;
    Ref<SceneObject> remove;
    Ref<Text> name;  ///< under the picture, for the grown-ups
  };
  std::vector<Slot> slots;                 ///< Profiles::kMaxChildren of them
  Ref<SceneObject> addRow;                 ///< the pictures of a new child; hidden when the list is full
  Ref<SceneObject> removeQuestion;
  Ref<Image> questionPicture;
  Ref<InputField> nameField;  ///< the new child's name, typed on a keyboard while the page is open
  static constexpr size_t kNameLetters = 20;
  Color chosenColor{0.55f, 0.85f, 0.6f, 1};
  float pitch = 2.5f;  ///< between the children's tiles, which stand centred in a row

  void Open();
  void Close();
  void Refresh();
  void Play(size_t slot);
  void AskToRemove(size_t slot);
  void Remove();
  void KeepChild();
  /// Adds a child with `picture` and the typed name (which then empties).
  void Add(int picture);
  /// Takes this frame's typing into the name field.
  void OnFrame() override;

 private:
  int asked_ = 0;
};

/// The corner's week page for the chosen child: a bar a day (or a week), the daily limit's line, the
/// games played most as tiles with their minutes, and the stickers earned. Mirrored for right to left.
class WeekPage : public Component {
 public:
  struct Bar {
    Ref<SceneObject> column;  ///< at the bar's foot
    Ref<Image> bar;
    Ref<Text> minutes, day;
  };
  struct GameTile {
    Ref<SceneObject> tile;
    Ref<Image> picture;
    Ref<Text> minutes;
  };
  std::vector<Bar> bars;          ///< 7, the first four also serve the four weeks
  Ref<SceneObject> limitLine;
  Ref<Text> limitLabel;
  std::vector<GameTile> games;    ///< WeekSummary::kTopGames
  /// The picture of a menu entry (the scene builder knows them).
  std::function<std::string(const std::string& entry)> pictureOf;
  Ref<Text> stickers;
  Ref<Image> sevenTile, fourTile;
  std::vector<Ref<Text>> wordLabels;  ///< the page's fixed words, with their fields below
  std::vector<const char* UiTexts::*> wordFields;
  float chartHeight = 3.0f;       ///< world units of the tallest bar
  float barWidth = 1.0f;
  float barPitch = 1.35f;
  float chartX = -3.2f;           ///< the chart's centre, left-to-right reading
  float numberSize = 0.36f;       ///< line height of a bar's number
  float lineThickness = 0.07f;    ///< of the limit's line
  Color chosenColor{0.55f, 0.85f, 0.6f, 1};

  void Open();
  void Close();
  /// Shows the last 7 days, or with `fourWeeks` the last 4 weeks, from the chosen child's records.
  void Show(bool fourWeeks);
  bool fourWeeks() const { return fourWeeks_; }
  /// Where a bar `height` high has its number (its centre, above the bar's foot) with the limit's line at
  /// `line` (below 0: none): over the bar, or where the line would cross it, inside the bar's top, or
  /// above the line when the bar is too short to hold it.
  float NumberY(float height, float line) const;
  /// Clear space kept between the limit's line and any number.
  static constexpr float kLineClearance = 0.06f;

 private:
  bool fourWeeks_ = false;
};

}  // namespace Kinnoli
