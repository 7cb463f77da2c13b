// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' corner: the gear, its panel of large labelled controls, and the run-long object that
// keeps the play time and draws the kiosk pointer.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/children.h"
#include "app/main_menu.h"
#include "app/parents_corner.h"
#include "app/play_time.h"
#include "platform/core/context.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/profiles.h"
#include "platform/services/settings.h"
#include "scenes/builders.h"
#include "voice/second_language.h"

namespace Kinnoli::Scenes {
namespace {

// Builds the gear button, the settings panel it asks to open, and the pages that lie over that
// panel. AddParentsCorner makes the panel inactive and ties the gear to it. The layout functions
// create objects and hand their labels, tiles, locks and mirrored positions to ParentsCorner,
// ChildrenPage or WeekPage, whose methods the buttons call. Locks and page links find their
// objects by name, so names and build order matter. RegisterParentsCorner separately hooks scene
// loading to create the one object that lives across scenes.
constexpr const char* kGearName = "ParentsCornerButton";
constexpr const char* kGearIcon = "⚙️";
constexpr float kGearSize = 0.8f;  // small like the lock: for grown-ups
constexpr const char* kPanelName = "ParentsCornerPanel";
constexpr const char* kKeeperName = "ParentsCorner";
constexpr const char* kLullaby = "music/lullaby";
constexpr float kLullabySeconds = 87;  // until the generated file registers its own length

// Drawn under the birth-year check (Layer::Panel), which shows over the panel for the policy pages.
constexpr int kOrder = Layer::Panel - 40;
// With Layer::Panel at P, the panel starts at P - 40 and its pages at P - 30. The question before
// removing a child starts another 10 higher, at P - 20, and ends at P - 17, still below the
// birth-year check. A new layer has to fit into these gaps.
constexpr int kPageOrder = kOrder + 10;  // the games page and the question before erasing, over the panel
constexpr Vec2 kCard{16.4f, 9.6f};
constexpr Color kInk{0.25f, 0.25f, 0.45f, 1};
constexpr Color kLink{0.2f, 0.4f, 0.85f, 1};
constexpr Color kQuitTint{1, 0.82f, 0.8f, 1};
constexpr Color kEraseTint{1, 0.7f, 0.65f, 1};

// Rows: a label on the left, its controls on the right.
constexpr float kLabelX = -4.9f;
constexpr float kLabelWidth = 5.6f;
constexpr float kLabelSize = 0.4f;
constexpr float kTitleY = 4.05f, kKioskY = 3.0f, kTapY = 1.95f, kLimitY = 0.9f, kPlayedY = 0.3f, kSecondY = -0.45f;
constexpr float kVolumeLabelY = -1.45f, kVolumeY = -2.15f, kLinksY = -3.6f;
constexpr Vec2 kToggle{2.2f, 0.9f};
constexpr float kToggleX[] = {-0.6f, 1.8f};  // off, on
constexpr Vec2 kLimitTile{1.3f, 0.9f};
constexpr float kLimitX0 = -1.0f, kLimitPitch = 1.45f;
constexpr Vec2 kArrow{0.9f, 0.9f};
constexpr float kPreviousX = -1.0f, kNameX = 2.1f, kNextX = 5.2f;
constexpr float kNameWidth = 4.4f;
// Indexed by position, both when the volume rows are built and when their locks are placed, so the
// group tables there must keep this order.
constexpr float kVolumeGroupX[] = {-5.2f, 0, 5.2f};  // music, voices, effects
constexpr Vec2 kVolumeTile{1.05f, 0.8f};
constexpr float kVolumePitch = 1.15f;
constexpr Vec2 kLinkButton{2.8f, 0.95f};
constexpr float kLinkPitch = 3.0f;  // privacy, ads, games, erase album, quit, centred
constexpr Vec3 kCloseAt{7.55f, 4.15f, 0};
// A setting the computer's system settings lock shows a lock beside its controls.
constexpr const char* kLockIcon = "🔒";
constexpr float kLockSize = 0.55f;
constexpr float kRowLockX = 3.7f;  // right of the off and on toggles

// The games page: a tile per menu entry, coloured while it is shown.
constexpr Vec2 kGamesCard = kCard;  // covers the panel, its close button over the panel's
constexpr int kGamesColumns = 8;
constexpr float kGamesPitch = 1.75f;
constexpr float kGamesTopY = 2.0f;
constexpr Vec2 kGameTile{1.5f, 1.5f};
constexpr const char* kHiddenMark = "🚫";

// The question before erasing the album.
constexpr Vec2 kQuestionCard{10, 4.6f};
constexpr Vec2 kAnswer{3.2f, 1.1f};

// The kiosk pointer: a hand whose fingertip sits on the pointer.
constexpr const char* kHandPicture = "👆";
constexpr Vec2 kHandSize{0.8f, 0.8f};
constexpr Vec3 kHandOffset{0.06f, -0.36f, 0};
constexpr int kHandOrder = 10000;

/// A button on the card; `onClick` is its one listener.
SceneObject& AddControl(SceneObject& panel, const std::string& name, Vec3 at, Vec2 size, Image** tile,
                        std::function<void()> onClick, Color tint = Color::White(), int order = kOrder + 3) {
  // `tile` is an optional out-parameter: callers that recolour the button later take its image,
  // the others pass null. The name matters beyond this function, as AddLock and AddGamesPage look
  // controls up by it.
  SceneObject& o = MakeChild(panel, name, at);
  auto* button = o.Add<Button>();
  button->size = size;
  button->AddListener(std::move(onClick));
  Image* image = AddImage(o, "shape:button", size, order, tint);
  if (tile) *tile = image;
  return o;
}

/// A lock shown at `at` on `parent` while the system settings lock `prefKey`; `controls` (children of
/// `parent` by name, "*" for every button under it but the close button) take no press meanwhile.
void AddLock(SceneObject& parent, ParentsCorner& corner, const char* prefKey, Vec3 at,
             const std::vector<std::string>& controls) {
  // The controls must exist before this runs, because they are looked up by name here and kept as
  // button pointers. A name that isn't found, or that has no Button, is skipped silently, so
  // renaming a control without its entry in the list leaves it out of the lock.
  SceneObject& mark = MakeChild(parent, std::string("Locked ") + prefKey, at);
  AddImage(mark, kLockIcon, {kLockSize, kLockSize}, kOrder + 5);
  mark.SetActive(false);
  LockableSetting setting{prefKey, {&mark}, {}};
  for (const std::string& name : controls)
    if (SceneObject* control = parent.FindChild(name))
      if (auto* button = control->Get<Button>()) setting.controls.push_back(button);
  // The new setting goes to the end of the list; AddGamesPage relies on that when it reads
  // lockable.back() straight afterwards.
  corner.lockable.push_back(std::move(setting));
}

/// A label that the panel fills in the active language.
CornerLabel AddLabel(SceneObject& parent, const std::string& name, Vec3 at, const char* UiTexts::*words,
                     float size, float width, Color color = kInk, int order = kOrder + 4) {
  // The text starts empty and is fitted with the English words if a field is given. With null
  // `words` nothing is filled in here, and the caller has to store the returned label where its
  // text will be set, as with the play-time line and the limit units.
  SceneObject& o = MakeChild(parent, name, at);
  Text* text = AddText(o, "", size, order, color);
  CornerLabel label{text, words, size, width};
  if (words) FitText(*text, UiTextsFor("en").*words, size, width);
  return label;
}

/// A modal page over the panel: a blocker, a card, and the words of the page.
SceneObject& AddPage(SceneObject& panel, const std::string& name, Vec2 card) {
  SceneObject& page = MakeChild(panel, name);
  // A button without a listener, as large as the dimming image: it takes the taps that miss the
  // page's own controls, so they don't reach the panel below.
  page.Add<Button>()->size = {20, 10};
  AddImage(page, "shape:panel", {20, 10}, kPageOrder, {0, 0, 0, 0.3f});
  AddImage(MakeChild(page, "Card"), "shape:card", card, kPageOrder + 1);
  page.SetActive(false);
  return page;
}

/// An off / on pair of toggles in a row.
void AddToggleRow(SceneObject& panel, ParentsCorner& corner, const std::string& name, float y,
                  const char* UiTexts::*label, Ref<Image>& offTile, Ref<Image>& onTile, std::function<void(bool)> set) {
  // The two tiles are named from `name` plus "Off" or "On", the names the lock lists in BuildPanel
  // use. Their images go out through the two references, so the corner can tell the off tile from
  // the on tile.
  corner.labels.push_back(AddLabel(panel, name + "Label", {kLabelX, y, 0}, label, kLabelSize, kLabelWidth));
  for (bool on : {false, true}) {
    Image* tile = nullptr;
    // Each button captures its own copy of `set` and of `on`, as both the parameter and the loop
    // variable are gone by the time of a press.
    SceneObject& o = AddControl(panel, name + (on ? "On" : "Off"), {kToggleX[on ? 1 : 0], y, 0}, kToggle, &tile,
                                [set, on] { set(on); });
    (on ? onTile : offTile) = tile;
    corner.labels.push_back(AddLabel(o, "Label", {}, on ? &UiTexts::on : &UiTexts::off, 0.4f, kToggle.x - 0.3f));
  }
}

// Builds three groups of four tiles and records each group as one VolumeRow, its tiles in rising
// level order. Tiles are named like "MusicVolume 0", and BuildPanel rebuilds the same names to
// lock them.
void AddVolumeRows(SceneObject& panel, const Ref<ParentsCorner>& corner) {
  struct Group {
    const char* name;
    SoundLevels::Group group;
    const char* UiTexts::*label;
  };
  constexpr Group kGroups[] = {{"Music", SoundLevels::Group::Music, &UiTexts::music},
                               {"Voices", SoundLevels::Group::Voices, &UiTexts::voices},
                               {"Effects", SoundLevels::Group::Effects, &UiTexts::effects}};
  // Indexed by the same 0..3 that is cast to SoundLevels::Level below, so words and levels have to
  // stay in step.
  constexpr const char* UiTexts::*kLevelWords[] = {&UiTexts::off, &UiTexts::low, &UiTexts::medium, &UiTexts::high};
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    const Group& group = kGroups[g];
    const float x = kVolumeGroupX[g];
    corner->labels.push_back(AddLabel(panel, std::string(group.name) + "VolumeLabel", {x, kVolumeLabelY, 0},
                                      group.label, kLabelSize, 4 * kVolumePitch));
    VolumeRow row{group.group, {}};
    for (int level = 0; level < 4; ++level) {
      // Subtracting 1.5 centres four tiles on the group's x. For music at -5.2 the offsets run
      // from -1.725 to 1.725, which puts the tiles from -6.925 to -3.475.
      const Vec3 at{x + (static_cast<float>(level) - 1.5f) * kVolumePitch, kVolumeY, 0};
      const auto chosen = static_cast<SoundLevels::Level>(level);
      Image* tile = nullptr;
      SceneObject& o = AddControl(panel, std::string(group.name) + "Volume " + std::to_string(level), at, kVolumeTile,
                                  &tile, [corner, which = group.group, chosen] {
                                    if (corner) corner->SetVolume(which, chosen);
                                  });
      row.tiles.push_back(tile);
      corner->labels.push_back(AddLabel(o, "Label", {}, kLevelWords[level], 0.3f, kVolumeTile.x - 0.15f));
    }
    corner->volumeRows.push_back(std::move(row));
  }
}

// Must run after the panel's link buttons are built, since it looks for "CornerGames" to put a
// lock on it. Without that button the page still works, but that second mark is not made.
void AddGamesPage(SceneObject& panel, const Ref<ParentsCorner>& corner) {
  SceneObject& page = AddPage(panel, "GamesPage", kGamesCard);
  corner->gamesPage = &page;
  corner->labels.push_back(
      AddLabel(page, "Title", {0, kTitleY, 0}, &UiTexts::gamesTitle, 0.55f, 12, kInk, kPageOrder + 4));
  const std::span<const MenuEntryLook> entries = MenuEntryLooks();
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    const MenuEntryLook& e = entries[static_cast<size_t>(i)];
    const int row = i / kGamesColumns;
    // The number of tiles in this tile's row, so a short last row is centred too. With ten entries
    // the first row spans x -6.125 to 6.125, and the last two tiles stand at -0.875 and 0.875, one
    // pitch lower.
    const int inRow = std::min(kGamesColumns, count - row * kGamesColumns);
    const Vec3 at{(static_cast<float>(i % kGamesColumns) - (inRow - 1) / 2.0f) * kGamesPitch,
                  kGamesTopY - static_cast<float>(row) * kGamesPitch, 0};
    Image* tile = nullptr;
    // The listener owns a copy of the entry's key, so a press doesn't depend on the table row or
    // the loop variable.
    SceneObject& o = AddControl(
        page, std::string("Show ") + e.entry, at, kGameTile, &tile,
        [corner, entry = std::string(e.entry)] {
          if (corner) corner->ToggleEntry(entry);
        },
        Color::White(), kPageOrder + 3);
    AddImage(MakeChild(o, "Icon"), e.emoji, {1.0f, 1.0f}, kPageOrder + 4);
    SceneObject& mark = MakeChild(o, "Hidden", {0.45f, -0.45f, 0});
    AddImage(mark, kHiddenMark, {0.6f, 0.6f}, kPageOrder + 5);
    // Ties the entry's key to its tile and its hidden mark, so that the corner can update both
    // when the entry is toggled.
    corner->entrySwitches.push_back({e.entry, tile, &mark});
  }
  std::vector<std::string> tiles;
  for (const MenuEntryLook& e : entries) tiles.push_back(std::string("Show ") + e.entry);
  // The names repeat the "Show " prefix given to the tiles above; the two must be changed together
  // or the lock finds no buttons.
  AddLock(page, *corner, MainMenu::HiddenEntriesKey, {-6.9f, kTitleY, 0}, tiles);
  // Reads back the mark that AddLock has just made. No other lockable setting may be added between
  // that call and the end of the block below, or back() would be a different one.
  corner->mirrored.push_back({corner->lockable.back().marks.front(), -6.9f});
  // The games button leads to the switches: it shows their lock too.
  if (SceneObject* games = panel.FindChild("CornerGames")) {
    // Sits near the button's upper right corner, at (1.2, 0.375) from its centre.
    SceneObject& mark = MakeChild(*games, "Locked", {kLinkButton.x / 2 - 0.2f, kLinkButton.y / 2 - 0.1f, 0});
    AddImage(mark, kLockIcon, {0.45f, 0.45f}, kOrder + 5);
    mark.SetActive(false);
    // Added as a second mark to the same setting, so one locked key governs both the page's mark
    // and the button's.
    corner->lockable.back().marks.push_back(&mark);
  }
  SceneObject& close = MakeChild(page, "GamesClose", kCloseAt);
  corner->mirrored.push_back({&close, kCloseAt.x});
  auto* closeButton = close.Add<Button>();
  closeButton->size = {1.0f, 1.0f};
  closeButton->AddListener([corner] {
    if (corner) corner->CloseGames();
  });
  AddImage(close, "shape:close", {1.0f, 1.0f}, kPageOrder + 3);
}

// The page is created inactive and handed to the corner. Keeping and erasing are separate methods
// of ParentsCorner, and nothing is erased unless the second button is pressed.
void AddEraseQuestion(SceneObject& panel, const Ref<ParentsCorner>& corner) {
  SceneObject& page = AddPage(panel, "EraseQuestion", kQuestionCard);
  corner->eraseQuestion = &page;
  AddImage(MakeChild(page, "Album", {0, 1.35f, 0}), "🎁", {0.9f, 0.9f}, kPageOrder + 4);
  corner->labels.push_back(
      AddLabel(page, "Text", {0, 0.35f, 0}, &UiTexts::eraseQuestion, 0.45f, kQuestionCard.x - 0.8f, kInk, kPageOrder + 4));
  SceneObject& keep = AddControl(
      page, "EraseNo", {-2.0f, -1.2f, 0}, kAnswer, nullptr,
      [corner] {
        if (corner) corner->KeepAlbum();
      },
      {0.75f, 0.92f, 0.78f, 1}, kPageOrder + 3);
  corner->labels.push_back(AddLabel(keep, "Label", {}, &UiTexts::eraseNo, 0.45f, kAnswer.x - 0.3f, kInk, kPageOrder + 4));
  SceneObject& erase = AddControl(
      page, "EraseYes", {2.0f, -1.2f, 0}, kAnswer, nullptr,
      [corner] {
        if (corner) corner->EraseAlbum();
      },
      kEraseTint, kPageOrder + 3);
  corner->labels.push_back(
      AddLabel(erase, "Label", {}, &UiTexts::eraseYes, 0.45f, kAnswer.x - 0.3f, kInk, kPageOrder + 4));
}

/// A close button at the page's corner, mirrored for right to left.
void AddPageClose(SceneObject& page, const Ref<ParentsCorner>& corner, const std::string& name,
                  std::function<void()> close, int order) {
  // The position goes into `mirrored` with its left-to-right x, from which the other side can be
  // worked out at each language change without the sign flipping back and forth.
  SceneObject& o = MakeChild(page, name, kCloseAt);
  corner->mirrored.push_back({&o, kCloseAt.x});
  auto* button = o.Add<Button>();
  button->size = {1.0f, 1.0f};
  button->AddListener(std::move(close));
  AddImage(o, "shape:close", {1.0f, 1.0f}, order);
}

// The children's page: a tile per child, a remove button under each but the one playing, the pictures
// of a new child, and the question before a removal.
constexpr Vec2 kChildTile{2.1f, 2.1f};
constexpr float kChildPitch = 2.5f, kChildY = 1.7f, kAddLabelY = -0.85f, kAddY = -2.75f;
constexpr Vec2 kPictureTile{1.6f, 1.6f};
constexpr float kPicturePitch = 2.0f;
constexpr Vec2 kRemoveButton{2.0f, 0.6f};

// The page's layout is made once for the largest number of children; ChildrenPage gets the slots,
// the row for adding, the name field and the removal question. Labels and mirrored positions go to
// the corner instead, so language changes reach this page along with the panel.
void AddChildrenPage(SceneObject& panel, const Ref<ParentsCorner>& corner) {
  SceneObject& page = AddPage(panel, "ChildrenPage", kCard);
  corner->morePages.push_back(&page);
  Ref<ChildrenPage> children = page.Add<ChildrenPage>();
  corner->labels.push_back(
      AddLabel(page, "Title", {0, kTitleY, 0}, &UiTexts::children, 0.55f, 12, kInk, kPageOrder + 4));
  for (int i = 0; i < Profiles::kMaxChildren; ++i) {
    // Dividing by 2.0f keeps the half step that centres an even number of tiles: four would stand
    // at -3.75, -1.25, 1.25 and 3.75.
    const float x = (static_cast<float>(i) - (Profiles::kMaxChildren - 1) / 2.0f) * kChildPitch;
    const auto slot = static_cast<size_t>(i);
    Image* back = nullptr;
    SceneObject& tile = AddControl(
        page, "Child " + std::to_string(i + 1), {x, kChildY, 0}, kChildTile, &back,
        [children, slot] {
          if (children) children->Play(slot);
        },
        Color::White(), kPageOrder + 3);
    // The first picture is a starting value; the image pointer goes into the slot record below, so
    // the page can show the child's own.
    Image* picture = AddImage(MakeChild(tile, "Picture"), Profiles::PictureEmoji(0), {1.6f, 1.6f}, kPageOrder + 4);
    // A child of the tile, so it moves, shows and hides with it. Its centre lies 1.6 below the
    // tile's, at y 0.1 on the page.
    SceneObject& remove = AddControl(
        tile, "Remove", {0, -kChildTile.y / 2 - 0.55f, 0}, kRemoveButton, nullptr,
        [children, slot] {
          if (children) children->AskToRemove(slot);
        },
        kEraseTint, kPageOrder + 3);
    corner->labels.push_back(
        AddLabel(remove, "Label", {}, &UiTexts::removeChild, 0.3f, kRemoveButton.x - 0.2f, kInk, kPageOrder + 4));
    Text* name = AddText(MakeChild(tile, "Name", {0, kChildTile.y / 2 + 0.3f, 0}), "", 0.32f, kPageOrder + 4, kInk);
    name->maxWidth = kChildTile.x + 0.2f;
    // Slots are appended in loop order, so an index in this list is the same number that the
    // tile's buttons pass to Play and AskToRemove. Skipping or reordering an entry would make a
    // button act on another child.
    children->slots.push_back({&tile, back, picture, &remove, name});
  }
  SceneObject& addRow = MakeChild(page, "AddChild");
  children->addRow = &addRow;
  corner->labels.push_back(
      AddLabel(addRow, "Label", {-3.2f, kAddLabelY, 0}, &UiTexts::addChild, 0.45f, 5, kInk, kPageOrder + 4));
  // Takes the label pushed in the statement before, so nothing may be added to `labels` in
  // between.
  corner->mirrored.push_back({&corner->labels.back().text->owner(), -3.2f});
  // The name is optional: typed on a keyboard while the page is open, it goes with the next picture tapped.
  SceneObject& nameBox = MakeChild(addRow, "NameBox", {2.6f, kAddLabelY, 0});
  corner->mirrored.push_back({&nameBox, 2.6f});
  AddImage(nameBox, "shape:rounded_rect", {6.0f, 0.75f}, kPageOrder + 3, {0.93f, 0.95f, 1, 1});
  corner->labels.push_back(AddLabel(nameBox, "Hint", {0, -0.6f, 0}, &UiTexts::nameHint, 0.26f, 6, kInk, kPageOrder + 4));
  auto* field = MakeChild(nameBox, "Name").Add<InputField>();
  field->fontSize = 0.4f;
  field->maxWidth = 5.6f;
  field->sortingOrder = kPageOrder + 4;
  field->color = kInk;
  children->nameField = field;
  for (int p = 0; p < Profiles::kPictures; ++p) {
    const float x = (static_cast<float>(p) - (Profiles::kPictures - 1) / 2.0f) * kPicturePitch;
    // The picture's index is all this button passes on; a typed name reaches ChildrenPage through
    // nameField, not through the listener.
    SceneObject& o = AddControl(
        addRow, "New " + std::to_string(p + 1), {x, kAddY, 0}, kPictureTile, nullptr,
        [children, p] {
          if (children) children->Add(p);
        },
        {0.93f, 0.95f, 1, 1}, kPageOrder + 3);
    AddImage(MakeChild(o, "Picture"), Profiles::PictureEmoji(p), {1.2f, 1.2f}, kPageOrder + 4);
    AddImage(MakeChild(o, "Plus", {0.55f, 0.55f, 0}), "➕", {0.45f, 0.45f}, kPageOrder + 5);
  }
  AddPageClose(page, corner, "ChildrenClose", [children] {
    if (children) children->Close();
  }, kPageOrder + 3);

  // Asked once more before a child's album and records go.
  constexpr int kAsk = kPageOrder + 10;
  SceneObject& question = MakeChild(page, "RemoveQuestion");
  // A second blocker, over the page itself: while the question is up, the child tiles and the
  // close button beneath it take no tap.
  question.Add<Button>()->size = {20, 10};
  AddImage(question, "shape:panel", {20, 10}, kAsk, {0, 0, 0, 0.3f});
  AddImage(MakeChild(question, "Card"), "shape:card", kQuestionCard, kAsk + 1);
  // The page keeps this image so the question can show which child is meant; picture 0 just fills
  // it until then.
  children->questionPicture = AddImage(MakeChild(question, "Picture", {0, 1.25f, 0}), Profiles::PictureEmoji(0),
                                       {1.2f, 1.2f}, kAsk + 2);
  corner->labels.push_back(AddLabel(question, "Text", {0, 0.2f, 0}, &UiTexts::removeQuestion, 0.42f,
                                    kQuestionCard.x - 0.8f, kInk, kAsk + 2));
  SceneObject& keep = AddControl(
      question, "RemoveNo", {-2.0f, -1.3f, 0}, kAnswer, nullptr,
      [children] {
        if (children) children->KeepChild();
      },
      {0.75f, 0.92f, 0.78f, 1}, kAsk + 2);
  corner->labels.push_back(AddLabel(keep, "Label", {}, &UiTexts::eraseNo, 0.45f, kAnswer.x - 0.3f, kInk, kAsk + 3));
  SceneObject& yes = AddControl(
      question, "RemoveYes", {2.0f, -1.3f, 0}, kAnswer, nullptr,
      [children] {
        if (children) children->Remove();
      },
      kEraseTint, kAsk + 2);
  corner->labels.push_back(AddLabel(yes, "Label", {}, &UiTexts::removeChild, 0.45f, kAnswer.x - 0.3f, kInk, kAsk + 3));
  // Hidden apart from its page, so that opening the page does not bring the question up with it.
  question.SetActive(false);
  children->removeQuestion = &question;
}

// The week page: the chart on the reading side's start, the games and stickers beside it.
constexpr float kChartBaseY = -2.2f, kChartHeight = 4.6f, kChartX = -3.0f;
constexpr Color kBarColor{0.45f, 0.7f, 0.95f, 1};
constexpr Color kLimitColor{0.9f, 0.35f, 0.3f, 1};
constexpr float kSideX = 5.0f;

// Lays out the chart, the most played games and the sticker count, and hands the pieces to
// WeekPage, which gets its measures first because the ground line and bars below are sized from
// them. Unlike on the other pages, word labels go to WeekPage and not to the corner's list.
void AddWeekPage(SceneObject& panel, const Ref<ParentsCorner>& corner) {
  SceneObject& page = AddPage(panel, "WeekPage", kCard);
  corner->morePages.push_back(&page);
  Ref<WeekPage> week = page.Add<WeekPage>();
  week->chartHeight = kChartHeight;
  week->chartX = kChartX;
  week->barPitch = 1.3f;
  // Turns an entry's key into its menu picture. A key that is no longer, or never was, in the menu
  // gets the dice, so the result is never empty.
  week->pictureOf = [](const std::string& entry) {
    for (const MenuEntryLook& e : MenuEntryLooks())
      if (entry == e.entry) return std::string(e.emoji);
    return std::string("🎲");
  };
  // Adds a word label and files it with WeekPage. A label off the centre line is also registered
  // for mirroring; at x 0, like the title, there is nothing to turn round.
  auto words = [&](SceneObject& parent, const std::string& name, Vec3 at, const char* UiTexts::*field, float size,
                   float width) {
    CornerLabel l = AddLabel(parent, name, at, field, size, width, kInk, kPageOrder + 4);
    // wordLabels and wordFields are parallel lists: entry i of one belongs to entry i of the
    // other, so both are pushed together, here and for the view buttons.
    week->wordLabels.push_back(l.text);
    week->wordFields.push_back(field);
    if (at.x != 0 && l.text) corner->mirrored.push_back({&l.text->owner(), at.x});
    return l;
  };
  words(page, "Title", {0, kTitleY, 0}, &UiTexts::weekTitle, 0.55f, 12);

  SceneObject& chart = MakeChild(page, "Chart", {0, kChartBaseY, 0});
  AddImage(MakeChild(chart, "Ground", {kChartX, -0.02f, 0}), "shape:rounded_rect", {7 * week->barPitch + 0.2f, 0.06f},
           kPageOrder + 3, kInk);
  // The last child of the chart is still the ground just made; this has to come before the day
  // columns are added.
  corner->mirrored.push_back({chart.children().back().get(), kChartX});
  for (int i = 0; i < 7; ++i) {
    // The column has no x here. WeekPage holds chartX and barPitch, from which the places can be
    // worked out for either reading direction.
    SceneObject& column = MakeChild(chart, "Day " + std::to_string(i + 1));
    Image* bar = AddImage(MakeChild(column, "Bar"), "shape:rounded_rect", {week->barWidth, 0.1f}, kPageOrder + 3, kBarColor);
    Text* minutes = AddText(MakeChild(column, "Minutes"), "0", week->numberSize, kPageOrder + 4, kInk);
    Text* day = AddText(MakeChild(column, "Date", {0, -0.35f, 0}), "", 0.3f, kPageOrder + 4, kInk);
    week->bars.push_back({&column, bar, minutes, day});
  }
  SceneObject& line = MakeChild(chart, "Limit", {kChartX, 0, 0});
  AddImage(line, "shape:rounded_rect", {7 * week->barPitch + 0.2f, week->lineThickness}, kPageOrder + 5, kLimitColor);
  // Named above the chart, in the line's colour, where no bar's number runs into it.
  SceneObject& legend = MakeChild(page, "LimitLegend", {kChartX, 3.15f, 0});
  corner->mirrored.push_back({&legend, kChartX});
  // A child of the legend, so its x is relative to it. It is mirrored on its own: turning the
  // legend alone would leave the sample on the same side of the text.
  SceneObject& sample = MakeChild(legend, "Line", {-3.3f, 0, 0});
  AddImage(sample, "shape:rounded_rect", {0.8f, 0.07f}, kPageOrder + 5, kLimitColor);
  corner->mirrored.push_back({&sample, -3.3f});
  week->limitLabel = AddText(legend, "", 0.32f, kPageOrder + 5, kLimitColor);
  week->limitLabel->maxWidth = 7 * week->barPitch;
  week->limitLine = &line;

  words(page, "MostPlayed", {kSideX, 2.75f, 0}, &UiTexts::mostPlayed, 0.4f, 5);
  for (int i = 0; i < WeekSummary::kTopGames; ++i) {
    // Two tiles to a row: even indexes go left, odd ones right, and i / 2 is the row. The first
    // four stand at (3.9, 1.6), (6.1, 1.6), (3.9, -0.3) and (6.1, -0.3).
    const Vec3 at{kSideX + (i % 2 == 0 ? -1.1f : 1.1f), 1.6f - static_cast<float>(i / 2) * 1.9f, 0};
    SceneObject& tile = MakeChild(page, "Game " + std::to_string(i + 1), at);
    corner->mirrored.push_back({&tile, at.x});
    AddImage(tile, "shape:button", {1.9f, 1.7f}, kPageOrder + 3);
    Image* picture = AddImage(MakeChild(tile, "Picture", {0, 0.2f, 0}), "🎲", {1.0f, 1.0f}, kPageOrder + 4);
    Text* minutes = AddText(MakeChild(tile, "Minutes", {0, -0.55f, 0}), "", 0.32f, kPageOrder + 4, kInk);
    week->games.push_back({&tile, picture, minutes});
  }
  words(page, "StickersLabel", {kSideX, -1.95f, 0}, &UiTexts::stickersEarned, 0.4f, 5);
  SceneObject& stickers = MakeChild(page, "Stickers", {kSideX, -2.85f, 0});
  corner->mirrored.push_back({&stickers, kSideX});
  AddImage(MakeChild(stickers, "Star", {-0.5f, 0, 0}), "⭐", {0.8f, 0.8f}, kPageOrder + 4);
  week->stickers = AddText(MakeChild(stickers, "Count", {0.4f, 0, 0}), "0", 0.6f, kPageOrder + 4, kInk);

  struct View {
    const char* name;
    const char* UiTexts::*field;
    // True for the four-week view, false for seven days. It is passed to Show and also picks which
    // tile pointer the button's image is stored in.
    bool four;
    float x;
  };
  for (const View& v : {View{"SevenDays", &UiTexts::sevenDays, false, -5.0f}, View{"FourWeeks", &UiTexts::fourWeeks, true, -2.0f}}) {
    Image* tile = nullptr;
    SceneObject& o = AddControl(
        page, v.name, {v.x, -3.95f, 0}, {2.6f, 0.8f}, &tile,
        [week, four = v.four] {
          if (week) week->Show(four);
        },
        Color::White(), kPageOrder + 3);
    corner->mirrored.push_back({&o, v.x});
    (v.four ? week->fourTile : week->sevenTile) = tile;
    // Centred on its button, so it needs no mirroring of its own. `words` isn't used here because
    // the button already has its mirrored entry.
    CornerLabel l = AddLabel(o, "Label", {}, v.field, 0.36f, 2.3f, kInk, kPageOrder + 4);
    week->wordLabels.push_back(l.text);
    week->wordFields.push_back(v.field);
  }
  AddPageClose(page, corner, "WeekClose", [week] {
    if (week) week->Close();
  }, kPageOrder + 3);
}

// Builds in an order the later steps depend on: controls first, then the locks that look them up
// by name, then the sweep that records positions for mirroring, then the pages. Everything is
// created once and hidden; opening the panel shows what is already there.
SceneObject& BuildPanel(const Ref<ParentalKeypadPrivacy>& gate, bool bedtime) {
  SceneObject& panel = MakeRoot(kPanelName);
  panel.Add<Button>()->size = {20, 10};  // a blocker: nothing under the panel takes a tap
  AddImage(panel, "shape:panel", {20, 10}, kOrder, {0, 0, 0, 0.45f});
  AddImage(MakeChild(panel, "Card"), "shape:card", kCard, kOrder + 1);
  Ref<ParentsCorner> corner = panel.Add<ParentsCorner>();
  corner->gate = gate;
  // At bedtime there is no scene of play underneath to go back to, so closing the corner leads to
  // the menu.
  corner->closeGoesToMenu = bedtime;
  auto& labels = corner->labels;

  SceneObject& title = MakeChild(panel, "Title", {0, kTitleY, 0});
  labels.push_back(AddLabel(title, "Text", {}, &UiTexts::title, 0.55f, 7.4f));
  SceneObject& gear = MakeChild(title, "Gear", {-7.2f, 0, 0});
  AddImage(gear, kGearIcon, {0.7f, 0.7f}, kOrder + 4);
  // The gear is a child of the title, which stands at x 0. The sweep further down looks at the
  // panel's direct children alone, so this one has to be entered by hand.
  corner->mirrored.push_back({&gear, gear.transform.localPosition.x});

  AddToggleRow(panel, *corner, "Kiosk", kKioskY, &UiTexts::kiosk, corner->kioskOffTile, corner->kioskOnTile,
               [corner](bool on) {
                 if (corner) corner->SetKiosk(on);
               });
  AddToggleRow(panel, *corner, "TapMode", kTapY, &UiTexts::tapMode, corner->tapOffTile, corner->tapOnTile,
               [corner](bool on) {
                 if (corner) corner->SetTapMode(on);
               });

  // Play time per day: off, then the minutes on offer.
  labels.push_back(AddLabel(panel, "LimitLabel", {kLabelX, kLimitY, 0}, &UiTexts::limit, kLabelSize, kLabelWidth));
  for (size_t i = 0; i < PlayTime::kLimits.size(); ++i) {
    const int minutes = PlayTime::kLimits[i];
    const Vec3 at{kLimitX0 + static_cast<float>(i) * kLimitPitch, kLimitY, 0};
    Image* tile = nullptr;
    SceneObject& o = AddControl(panel, "Limit " + std::to_string(minutes), at, kLimitTile, &tile, [corner, minutes] {
      if (corner) corner->SetLimit(minutes);
    });
    // Pushed before the check for 0, so limitTiles has one entry for each of PlayTime::kLimits, in
    // the same order. limitUnits skips the "off" tile, and its indexes therefore don't match.
    corner->limitTiles.push_back(tile);
    if (minutes == 0) {
      labels.push_back(AddLabel(o, "Label", {}, &UiTexts::off, 0.38f, kLimitTile.x - 0.2f));
      continue;
    }
    AddText(MakeChild(o, "Number", {0, 0.11f, 0}), std::to_string(minutes), 0.45f, kOrder + 4, kInk);
    corner->limitUnits.push_back(AddLabel(o, "Unit", {0, -0.26f, 0}, nullptr, 0.24f, kLimitTile.x - 0.2f));
  }
  corner->playedToday = AddLabel(panel, "PlayedToday", {kLabelX, kPlayedY, 0}, nullptr, 0.28f, kLabelWidth);

  // The second language of the names: a ring of "none" and every language.
  labels.push_back(
      AddLabel(panel, "SecondLanguageLabel", {kLabelX, kSecondY, 0}, &UiTexts::secondLanguage, kLabelSize, kLabelWidth));
  SceneObject& previous = AddControl(panel, "SecondLanguagePrevious", {kPreviousX, kSecondY, 0}, kArrow, nullptr, [corner] {
    if (corner) corner->StepSecondLanguage(-1);
  });
  corner->previousArrow = AddText(MakeChild(previous, "Label"), "◀", 0.5f, kOrder + 4, kInk);
  corner->previousArrow->maxWidth = kArrow.x;  // turned round for a language read right to left
  SceneObject& name = MakeChild(panel, "SecondLanguageName", {kNameX, kSecondY, 0});
  AddImage(name, "shape:rounded_rect", {kNameWidth + 0.3f, kArrow.y}, kOrder + 2, {0.93f, 0.95f, 1, 1});
  corner->secondLanguageName = AddLabel(name, "Label", {}, nullptr, 0.4f, kNameWidth - 0.2f);
  SceneObject& next = AddControl(panel, "SecondLanguageNext", {kNextX, kSecondY, 0}, kArrow, nullptr, [corner] {
    if (corner) corner->StepSecondLanguage(1);
  });
  corner->nextArrow = AddText(MakeChild(next, "Label"), "▶", 0.5f, kOrder + 4, kInk);
  corner->nextArrow->maxWidth = kArrow.x;

  AddVolumeRows(panel, corner);

  // The pages (each behind the check again), the games, the album, and the one way out of kiosk mode.
  struct Link {
    const char* name;
    const char* UiTexts::*words;
    // A pointer to the member function, so one listener shape serves all the links; it is called
    // on the corner once the Ref has been tested.
    void (ParentsCorner::*action)();
    Color tint;
    Color ink;
  };
  std::vector<Link> links = {
      {"CornerPrivacy", &UiTexts::privacy, &ParentsCorner::OpenPrivacyPolicy, Color::White(), kLink},
      {"CornerGames", &UiTexts::games, &ParentsCorner::OpenGames, Color::White(), kInk},
      {"CornerEraseAlbum", &UiTexts::eraseAlbum, &ParentsCorner::AskToEraseAlbum, kEraseTint, kInk},
      {"CornerQuit", &UiTexts::quit, &ParentsCorner::Quit, kQuitTint, kInk},
  };
  // A game without ads has no advertising policy to link to.
  if (AppSettings::Current().hasAds)
    links.insert(links.begin() + 1, {"CornerAds", &UiTexts::ads, &ParentsCorner::OpenAdsPolicy, Color::White(), kLink});
  // Centres however many links there are. Four start at -4.5 and end at 4.5; with the advertising
  // link there are five, from -6 to 6.
  const float first = -kLinkPitch * (static_cast<float>(std::size(links)) - 1) / 2;
  for (size_t i = 0; i < std::size(links); ++i) {
    const Link& l = links[i];
    SceneObject& o = AddControl(
        panel, l.name, {first + static_cast<float>(i) * kLinkPitch, kLinksY, 0}, kLinkButton, nullptr,
        [corner, action = l.action] {
          if (corner) (corner.Get()->*action)();
        },
        l.tint);
    labels.push_back(AddLabel(o, "Label", {}, l.words, 0.36f, kLinkButton.x - 0.3f, l.ink));
  }

  SceneObject& close = MakeChild(panel, "CornerClose", kCloseAt);
  auto* closeButton = close.Add<Button>();
  closeButton->size = {1.0f, 1.0f};
  closeButton->AddListener([corner] {
    if (corner) corner->Close();
  });
  AddImage(close, "shape:close", {1.0f, 1.0f}, kOrder + 3);

  // The settings the computer may lock, each with its lock beside its controls.
  AddLock(panel, *corner, ParentsCorner::KioskModeKey, {kRowLockX, kKioskY, 0}, {"KioskOff", "KioskOn"});
  AddLock(panel, *corner, ParentsCorner::TapModeKey, {kRowLockX, kTapY, 0}, {"TapModeOff", "TapModeOn"});
  // Rebuilds the tile names from the same list the tiles were made from, so a change to
  // PlayTime::kLimits carries over to the lock.
  std::vector<std::string> limits;
  for (int minutes : PlayTime::kLimits) limits.push_back("Limit " + std::to_string(minutes));
  // One pitch past the last tile, less 0.25, so the lock moves along when limits are added or
  // removed.
  AddLock(panel, *corner, PlayTime::PlayTimeLimitKey,
          {kLimitX0 + static_cast<float>(PlayTime::kLimits.size()) * kLimitPitch - 0.25f, kLimitY, 0}, limits);
  AddLock(panel, *corner, SecondLanguage::SecondLocaleIDKey, {kNextX + 1.05f, kSecondY, 0},
          {"SecondLanguagePrevious", "SecondLanguageNext"});
  constexpr struct {
    const char* name;
    SoundLevels::Group group;
  } kVolumeLocks[] = {{"Music", SoundLevels::Group::Music}, {"Voices", SoundLevels::Group::Voices},
                      {"Effects", SoundLevels::Group::Effects}};
  // The index also picks kVolumeGroupX, so these groups must stand in the order of that table, and
  // four levels must match the tiles made in AddVolumeRows.
  for (size_t g = 0; g < std::size(kVolumeLocks); ++g) {
    std::vector<std::string> tiles;
    for (int level = 0; level < 4; ++level)
      tiles.push_back(std::string(kVolumeLocks[g].name) + "Volume " + std::to_string(level));
    AddLock(panel, *corner, ParentsCorner::VolumeKey(kVolumeLocks[g].group),
            {kVolumeGroupX[g] + 1.5f * kVolumePitch + 0.2f, kVolumeLabelY, 0}, tiles);  // over its loudest tile
  }
  // The children's page and the week page, from the title row.
  struct TitleLink {
    const char* name;
    const char* UiTexts::*words;
    float x;
    const char* page;
  };
  for (const TitleLink& l : {TitleLink{"CornerChildren", &UiTexts::children, -5.2f, "ChildrenPage"},
                             TitleLink{"CornerWeek", &UiTexts::week, 5.2f, "WeekPage"}}) {
    // The page is looked up by name at the press, not now, because the pages are built further
    // down. Until one of that name exists the press does nothing.
    SceneObject& o = AddControl(panel, l.name, {l.x, kTitleY, 0}, {2.6f, 0.8f}, nullptr, [self = Ref<SceneObject>(&panel), page = std::string(l.page)] {
      SceneObject* p = self ? self->FindChild(page) : nullptr;
      if (!p) return;
      // Each page has one of the two components, so the other lookup comes back null and just the
      // matching Open runs.
      if (auto* children = p->Get<ChildrenPage>()) children->Open();
      if (auto* week = p->Get<WeekPage>()) week->Open();
    });
    labels.push_back(AddLabel(o, "Label", {}, l.words, 0.36f, 2.3f));
  }
  // Read right to left, the rows turn round: labels on the right, controls to their left.
  for (const auto& child : panel.children())
    if (child->transform.localPosition.x != 0) corner->mirrored.push_back({child.get(), child->transform.localPosition.x});

  // The pages come after the sweep above and stand at x 0 themselves; what lies off centre inside
  // them is registered by the functions that build them.
  AddGamesPage(panel, corner);
  AddEraseQuestion(panel, corner);
  AddChildrenPage(panel, corner);
  AddWeekPage(panel, corner);

  // Hidden last, once all parts are in place; ParentsCorner shows it when the corner opens.
  panel.SetActive(false);
  // Painted while its gate is up, not while the child plays.
  panel.drawnAhead = false;
  if (gate) panel.drawnAheadWhile = &gate->owner();
  return panel;
}

/// The run-long object: the play-time count and the kiosk pointer live across every scene.
void MakeKeeper() {
  // This runs after each scene load, and the keeper outlives scene changes, so it must stop here
  // when one exists. Otherwise every scene would add another play-time count and another hand.
  if (SceneObject::FindByName(kKeeperName)) return;
  SceneObject& keeper = RunContext::Current().RunningEngine().CreateObject(kKeeperName);
  KeepAcrossScenes(&keeper);
  // Inside the guard, so the stored settings are applied when the keeper is created and not again
  // with each scene.
  ParentsCorner::ApplyStored();
  keeper.Add<PlayTime>();
  SceneObject& hand = MakeChild(keeper, "Hand", kHandOffset);
  AddSprite(hand, kHandPicture, kHandSize, kHandOrder);
  // Starts hidden; FriendlyPointer gets the object and decides when it shows.
  hand.SetActive(false);
  keeper.Add<FriendlyPointer>()->hand = &hand;
}

}  // namespace

// Joins the corner to a gate panel that already exists. If the panel has no keypad, the gear and
// the settings are still built and a warning is logged, so callers get a valid reference either
// way.
ParentsCorner& AddParentsCorner(SceneObject& gatePanel, Vec3 gearAt, bool bedtime) {
  Ref<ParentalKeypadPrivacy> gate = gatePanel.Get<ParentalKeypadPrivacy>();
  if (!gate) Log::Warning("ParentsCorner: the gate panel has no keypad; the corner cannot open.");
  // The dereference holds because BuildPanel adds a ParentsCorner to the panel it returns.
  ParentsCorner& built = *BuildPanel(gate, bedtime).Get<ParentsCorner>();
  Ref<ParentsCorner> corner = &built;

  SceneObject& gear = MakeRoot(kGearName, gearAt);
  auto* button = gear.Add<Button>();
  button->size = {kGearSize, kGearSize};
  // Outside bedtime AskToOpen gets an empty function, meaning nothing extra to run. At bedtime the
  // function grants more play, and PlayTime is looked up when it runs, since the count belongs to
  // the keeper and may not exist yet when the gear is built.
  button->AddListener([corner, bedtime] {
    if (!corner) return;
    // At bedtime the grown-up's pass is the yes to more play.
    corner->AskToOpen(bedtime ? std::function<void()>([] {
                                  if (PlayTime* time = PlayTime::Find()) time->Grant();
                                })
                              : std::function<void()>());
  });
  AddImage(gear, "shape:circle", {kGearSize, kGearSize}, 5, {1, 1, 1, 0.9f});
  AddImage(MakeChild(gear, "Icon"), kGearIcon, {kGearSize * 0.7f, kGearSize * 0.7f}, 6);
  return built;
}

// Call once per engine, before the first scene loads, so that the keeper is made with that scene.
// A second call would add the scene and the hook again.
void RegisterParentsCorner(Engine& engine) {
  // Registers the stand-by length if the clip is unknown so far; a length registered earlier is
  // left alone.
  if (!AudioClips::Has(kLullaby)) AudioClips::Register(kLullaby, kLullabySeconds);
  engine.RegisterScene({-1, PlayTime::GoodNightScene, BuildGoodNight});
  engine.AddSceneLoaded([](const ActiveScene&) { MakeKeeper(); }).Detach();  // as long as the engine
}

}  // namespace Kinnoli::Scenes
