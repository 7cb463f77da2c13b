// SPDX-License-Identifier: GPL-3.0-or-later
// Scene 1: the menu, one picture button per game, the music and its switch, the language panel, and the
// grown-ups' gate.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/children.h"
#include "app/backsound.h"
#include "app/language_panel.h"
#include "app/main_menu.h"
#include "app/parental_gate.h"
#include "app/parents_corner.h"
#include "app/review.h"
#include "app/ui_texts.h"
#include "platform/services/profiles.h"
#include "platform/media/audio.h"
#include "platform/media/hint.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/settings.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "voice/locale_selector.h"

namespace Kinnoli::Scenes {
namespace {

constexpr MenuEntryLook kEntries[] = {
    {"PlayDuckBoat", "🦆", {0.55f, 0.8f, 1, 1}},
    {"PlayDragAndDrop", "👆", {1, 0.8f, 0.55f, 1}},
    {"PlayJigsaw", "🧩", {0.75f, 0.9f, 0.55f, 1}},
    {"PlayJigsawTransport", "🚂", {0.95f, 0.7f, 0.75f, 1}},
    {"PlayFeeding", "🍼", {1, 0.9f, 0.6f, 1}},
    {"PlayMomAndBaby", "🐣", {1, 0.85f, 0.9f, 1}},
    {"PlayShape", "🔷", {0.7f, 0.8f, 1, 1}},
    {"PlayTractor", "🚜", {0.8f, 0.95f, 0.7f, 1}},
    {"PlayFruit", "🧺", {1, 0.75f, 0.6f, 1}},
    {"PlayToysPick", "🧸", {0.9f, 0.8f, 1, 1}},
    {"PlayNumber", "🔢", {0.65f, 0.9f, 0.9f, 1}},
    {"PlayColoredToys", "🎨", {1, 0.95f, 0.6f, 1}},
    {"PlayCardMatchAnimal", "🐶", {0.6f, 0.85f, 0.75f, 1}},
    {"PlayCardMatchTransport", "🚗", {0.75f, 0.75f, 1, 1}},
    {"PlayCardMatchFruit", "🍎", {1, 0.8f, 0.8f, 1}},
    {"PlayWatermelon", "🍉", {0.7f, 0.95f, 0.7f, 1}},
    {"CardCollection", "🎁", {1, 0.85f, 0.5f, 1}},
    {"PlayCooking", "🍳", {0.95f, 0.85f, 0.7f, 1}},
    {"PlayPickUp", "🛻", {0.8f, 0.9f, 1, 1}},
    {"PlayPuzzle", "🌅", {0.9f, 0.75f, 0.9f, 1}},
    {"PlaySoundGallery", "🎵", {0.7f, 0.85f, 1, 1}},
    {"PlayAnimalName", "🐾", {1, 0.9f, 0.75f, 1}},
};

constexpr std::string_view kBuiltEntries[] = {
    "PlayDuckBoat",       "CardCollection",      "PlaySoundGallery",       "PlayAnimalName",
    "PlayDragAndDrop",    "PlayShape",           "PlayMomAndBaby",         "PlayTractor",
    "PlayFruit",          "PlayToysPick",        "PlayColoredToys",        "PlayCooking",
    "PlayPickUp",         "PlayNumber",          "PlayFeeding",            "PlayJigsaw",
    "PlayJigsawTransport", "PlayCardMatchAnimal", "PlayCardMatchTransport", "PlayCardMatchFruit",
    "PlayPuzzle",         "PlayWatermelon"};

constexpr bool IsBuilt(std::string_view entry) {
  for (std::string_view e : kBuiltEntries)
    if (e == entry) return true;
  return false;
}

// 6 x 4 grid; columns 2.4 apart, rows 2.2 apart, tiles of 2 units.
constexpr int kColumns = 6;
constexpr float kColumnPitch = 2.4f;
constexpr float kRowPitch = 2.2f;
constexpr float kTopRowY = 3.0f;
constexpr float kTile = 2.0f;

// The small round buttons beside the grid (its tiles end at x 7).
struct CornerButton {
  const char* name;
  const char* emoji;
  Vec3 position;
  float size;
};
constexpr CornerButton kMusicOff{"MusicOff", "🔊", {8.1f, 4.2f, 0}, 1.0f};  // shown while the music plays
constexpr CornerButton kMusicOn{"MusicOn", "🔇", {8.1f, 4.2f, 0}, 1.0f};
constexpr CornerButton kLanguageButton{"LanguageButton", "🌐", {8.1f, 3.0f, 0}, 1.0f};
constexpr CornerButton kRateButton{"RateButton", "⭐", {8.1f, 1.8f, 0}, 1.0f};
constexpr CornerButton kPrivacyButton{"PrivacyButton", "🔒", {8.2f, -4.4f, 0}, 0.8f};  // small: for grown-ups
constexpr Vec3 kParentsCornerAt{7.2f, -4.4f, 0};  // the gear, beside the lock
constexpr Color kCornerTint{1, 1, 1, 0.9f};

// --- the language panel: one button per locale, its own name in its own script over a friendly picture.
struct LanguageLook {
  const char* code;
  const char* icon;  ///< never a flag: a language is not one country
};
constexpr LanguageLook kLanguageLooks[] = {
    {"en", "🚌"}, {"id", "🌺"},     {"cmn", "🐼"}, {"es-419", "🌵"}, {"ar", "🐪"}, {"pt-br", "🦜"}, {"ru", "🐻"},
    {"fr-fr", "🥐"}, {"de", "🥨"}, {"it", "🍕"},  {"ja", "🗻"},     {"tr", "🌷"}, {"hi", "🐘"},
};
constexpr const char* kLanguageFallbackIcon = "💬";
constexpr const char* kLanguageTitleIcon = "🌐";
constexpr Vec2 kLanguageCard{15.6f, 8.8f};
constexpr int kLanguageColumns = 5;
constexpr Vec2 kLanguagePitch{3.0f, 1.95f};
constexpr Vec2 kLanguageTile{2.8f, 1.7f};
constexpr float kLanguageTopRowY = 1.6f;
constexpr float kLanguageNameSize = 0.3f;
constexpr int kLocaleDoneSlot = 14;  // the last slot of the 5 x 3 grid: keep the language as it is
constexpr const char* kLocaleDoneName = "LocaleDone";
constexpr const char* kLocaleDoneIcon = "✅";
constexpr const char* kLocaleButtonPrefix = "Locale ";
// The language in use wears a warm frame around its tile.
constexpr const char* kCurrentLocaleMark = "Current";
constexpr Vec2 kCurrentLocaleFrame{3.0f, 1.9f};
constexpr Color kCurrentLocaleColor{1, 0.78f, 0.2f, 1};

// --- the grown-ups' gate: a birth year typed on a keypad.
constexpr Vec2 kGateCard{9.6f, 8.4f};
constexpr const char* kYearFieldNames[] = {"AgeInputFieldA", "AgeInputFieldB", "AgeInputFieldC", "AgeInputFieldD"};
constexpr float kYearFieldY = 2.2f;
constexpr float kYearFieldPitch = 1.2f;
constexpr Vec2 kYearBox{1.0f, 1.1f};
struct KeypadKey {
  const char* digit;  ///< also the object's name: the gate reads the pressed key's name
  Vec3 position;
};
constexpr KeypadKey kKeys[] = {
    {"1", {-1.1f, 0.9f, 0}},  {"2", {0, 0.9f, 0}},  {"3", {1.1f, 0.9f, 0}},  {"4", {-1.1f, -0.2f, 0}},
    {"5", {0, -0.2f, 0}},     {"6", {1.1f, -0.2f, 0}}, {"7", {-1.1f, -1.3f, 0}}, {"8", {0, -1.3f, 0}},
    {"9", {1.1f, -1.3f, 0}},  {"0", {0, -2.4f, 0}},
};
constexpr Vec2 kKeySize{1.0f, 1.0f};
constexpr const char* kConfirmName = "Confirm";
constexpr const char* kConfirmIcon = "✅";
constexpr Vec3 kConfirmAt{1.1f, -2.4f, 0};
constexpr const char* kGateCloseName = "PrivacyClose";
constexpr Vec3 kGateCloseAt{4.3f, 3.7f, 0};
constexpr float kGateCloseSize = 0.9f;
constexpr const char* kAdsPolicyName = "AdsPolicy";
constexpr Vec3 kAdsPolicyAt{0, -3.55f, 0};
constexpr const char* kCallParentName = "CallParent";
// A picture, not part of the text: labels are drawn with a text font that has no emoji, and the family
// sequence (man, joiner, woman, joiner, girl) comes apart in renderers without shaping; U+1F46A is one glyph.
constexpr const char* kCallParentPicture = "👪";
constexpr Vec2 kCallParentCard{8, 3.6f};
constexpr const char* kCallParentCloseName = "CallParentClose";
constexpr Vec3 kCallParentCloseAt{3.5f, 1.3f, 0};
constexpr Color kInk{0.25f, 0.25f, 0.45f, 1};

// The friendly word after a first Back: low in the view, over the grid, gone after 2 s.
constexpr const char* kLeaveHintName = "LeaveHint";
constexpr Vec3 kLeaveHintAt{0, -4.3f, 0};
constexpr Vec2 kLeaveHintBox{9, 0.9f};
constexpr float kLeaveHintSize = 0.45f;

/// A label showing field `words` of the selected language, now and after each change of language.
Text* AddLocalizedText(SceneObject& o, const char* UiTexts::*words, float fontSize, int order, Color color,
                       float width = 0) {
  Text* text = AddText(o, UiTextsFor("en").*words, fontSize, order, color);
  auto* localized = o.Add<LocalizedText>();
  localized->text = text;
  localized->words = words;
  localized->fontSize = fontSize;
  localized->width = width;
  if (width > 0) FitText(*text, text->text, fontSize, width);
  return text;
}

SceneObject& AddEntry(const Ref<MainMenu>& menu, const MenuEntryLook& e) {
  SceneObject& o = MakeRoot(e.entry);
  auto* button = o.Add<Button>();
  button->size = {kTile, kTile};
  button->AddListener([menu, entry = std::string(e.entry)] {
    if (menu) menu->Invoke(entry);
  });
  AddImage(o, "shape:button", {kTile, kTile}, 1, e.tile);
  AddImage(MakeChild(o, "Icon"), e.emoji, {1.4f, 1.4f}, 2);
  auto* hint = o.Add<PlayHint>();
  hint->kind = PlayHint::Kind::MenuEntry;
  hint->entry = e.entry;
  hint->built = IsBuilt(e.entry);
  return o;
}

/// A round picture button at the menu's edge; `onClick` is its one listener.
SceneObject& AddCornerButton(const CornerButton& c, std::function<void()> onClick) {
  SceneObject& o = MakeRoot(c.name, c.position);
  auto* button = o.Add<Button>();
  button->size = {c.size, c.size};
  button->AddListener(std::move(onClick));
  AddImage(o, "shape:circle", {c.size, c.size}, 5, kCornerTint);
  AddImage(MakeChild(o, "Icon"), c.emoji, {c.size * 0.7f, c.size * 0.7f}, 6);
  return o;
}

/// A modal panel: a full-view blocker so what is under it takes no taps, and a card in the middle.
SceneObject& AddPanel(SceneObject& panel, Vec2 cardSize, int order) {
  panel.Add<Button>()->size = {20, 10};
  AddImage(panel, "shape:panel", {20, 10}, order, {0, 0, 0, 0.45f});
  AddImage(MakeChild(panel, "Card"), "shape:card", cardSize, order + 1);
  return panel;
}

/// A button on a panel card: a tile and its picture (or label) on top; `onClick` is its one listener.
Button* AddPanelButton(SceneObject& panel, const std::string& name, Vec3 position, Vec2 size, int order,
                       std::function<void()> onClick) {
  SceneObject& o = MakeChild(panel, name, position);
  auto* button = o.Add<Button>();
  button->size = size;
  button->AddListener(std::move(onClick));
  AddImage(o, "shape:button", size, order);
  return button;
}

const char* IconOf(const std::string& code) {
  for (const LanguageLook& l : kLanguageLooks)
    if (code == l.code) return l.icon;
  return kLanguageFallbackIcon;
}

Vec3 LanguageSlot(int slot) {
  float column = static_cast<float>(slot % kLanguageColumns) - (kLanguageColumns - 1) / 2.0f;
  return {column * kLanguagePitch.x, kLanguageTopRowY - static_cast<float>(slot / kLanguageColumns) * kLanguagePitch.y,
          0};
}

/// The hint of a button whose work is over once the panel is closed.
void HintUntilClosed(SceneObject& button, const Ref<SceneObject>& panel) {
  auto* hint = button.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [panel] { return !panel || !panel->activeInTree(); };
}

SceneObject& BuildLanguagePanel(const Ref<LocaleSelector>& selector) {
  constexpr int order = Layer::Panel;
  SceneObject& panelObject = MakeRoot("LocaleSelectorPanel");
  AddPanel(panelObject, kLanguageCard, order);
  Ref<LanguagePanel> panel = panelObject.Add<LanguagePanel>();
  panel->selector = selector;
  Ref<SceneObject> shown = &panelObject;

  SceneObject& title = MakeChild(panelObject, "Title", {0, 3.4f, 0});
  // The title's box ends where the globe begins, on either side.
  AddLocalizedText(title, &UiTexts::language, 0.6f, order + 2, kInk, 2 * (2.3f - 0.4f - 0.1f));
  AddImage(MakeChild(title, "Globe", {-2.3f, 0, 0}), kLanguageTitleIcon, {0.8f, 0.8f}, order + 2);

  const auto& locales = Localization::AvailableLocales();
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    const Locale& locale = locales[static_cast<size_t>(i)];
    Button* button = AddPanelButton(panelObject, kLocaleButtonPrefix + locale.code, LanguageSlot(i), kLanguageTile,
                                    order + 3, [panel, i] {
                                      if (panel) panel->ChooseLanguage(i);
                                    });
    SceneObject& o = button->owner();
    SceneObject& mark = MakeChild(o, kCurrentLocaleMark);
    AddImage(mark, "shape:button", kCurrentLocaleFrame, order + 2, kCurrentLocaleColor);
    panel->currentMarks.push_back(&mark);
    AddImage(MakeChild(o, "Icon", {0, 0.3f, 0}), IconOf(locale.code), {0.8f, 0.8f}, order + 4);
    AddText(MakeChild(o, "Name", {0, -0.5f, 0}), locale.name, kLanguageNameSize, order + 4, kInk)->maxWidth =
        kLanguageTile.x - 0.2f;
    HintUntilClosed(o, shown);
  }
  Button* done = AddPanelButton(panelObject, kLocaleDoneName, LanguageSlot(kLocaleDoneSlot), kLanguageTile, order + 3,
                                [panel] {
                                  if (panel) panel->Close();
                                });
  AddImage(MakeChild(done->owner(), "Icon"), kLocaleDoneIcon, {0.9f, 0.9f}, order + 4);
  HintUntilClosed(done->owner(), shown);

  panelObject.SetActive(false);
  return panelObject;
}

}  // namespace

// No hints anywhere on the gate: the autoplayer plays like a child, and a child must not get through.
SceneObject& BuildPrivacyGate() {
  constexpr int order = Layer::Panel;
  SceneObject& panel = MakeRoot("PrivacyPanel");
  AddPanel(panel, kGateCard, order);
  Ref<ParentalKeypadPrivacy> gate = panel.Add<ParentalKeypadPrivacy>();
  gate->PrivacyPanel = &panel;
  gate->Title = AddText(MakeChild(panel, "Title", {0, 3.3f, 0}), UiTextsFor("en").grownUpsGate, 0.4f, order + 2, kInk);
  // Clear of the close button on either side; a long title takes two lines above the year's boxes.
  gate->Title->maxWidth = 2 * (kGateCloseAt.x - kGateCloseSize / 2 - 0.15f);
  gate->Title->maxLines = 2;
  gate->titlesInSelectedLanguage = true;

  Ref<InputField>* fields[] = {&gate->AgeInputFieldA, &gate->AgeInputFieldB, &gate->AgeInputFieldC,
                               &gate->AgeInputFieldD};
  for (int i = 0; i < 4; ++i) {
    float x = (static_cast<float>(i) - 1.5f) * kYearFieldPitch;
    SceneObject& field = MakeChild(panel, kYearFieldNames[i], {x, kYearFieldY, 0});
    auto* input = field.Add<InputField>();
    input->fontSize = 0.7f;
    input->sortingOrder = order + 4;
    input->color = kInk;
    input->size = kYearBox;
    AddImage(MakeChild(field, "Box"), "shape:rounded_rect", kYearBox, order + 3);
    *fields[i] = input;
  }

  for (const KeypadKey& k : kKeys) {
    Button* key = AddPanelButton(panel, k.digit, k.position, kKeySize, order + 3, [gate] {
      if (gate) gate->ButtonNumberPressed();
    });
    AddText(MakeChild(key->owner(), "Label"), k.digit, 0.6f, order + 4, kInk);
  }
  Button* confirm = AddPanelButton(panel, kConfirmName, kConfirmAt, kKeySize, order + 3, [gate] {
    if (gate) gate->ValidateAge();
  });
  AddImage(MakeChild(confirm->owner(), "Icon"), kConfirmIcon, {0.7f, 0.7f}, order + 4);

  SceneObject& close = MakeChild(panel, kGateCloseName, kGateCloseAt);
  auto* closeButton = close.Add<Button>();
  closeButton->size = {kGateCloseSize, kGateCloseSize};
  closeButton->AddListener([gate] {
    if (gate) gate->CloseParentalLock();
  });
  AddImage(close, "shape:close", {kGateCloseSize, kGateCloseSize}, order + 3);

  // A game without ads has no advertising policy to link to.
  if (AppSettings::Current().hasAds) {
    SceneObject& ads = MakeChild(panel, kAdsPolicyName, kAdsPolicyAt);
    Text* adsLabel = AddLocalizedText(ads, &UiTexts::ads, 0.4f, order + 3, {0.2f, 0.4f, 0.85f, 1}, kGateCard.x - 1);
    auto* adsButton = ads.Add<Button>();
    adsButton->size = {std::max(adsLabel->size.x, 2.0f), 0.6f};
    adsButton->AddListener([gate] {
      if (gate) gate->OpenAdsPolicy();
    });
  }

  // Over the keypad, after a wrong year: its own blocker keeps the keys from being pressed under it.
  SceneObject& callParent = MakeChild(panel, kCallParentName);
  AddPanel(callParent, kCallParentCard, order + 10);
  AddImage(MakeChild(callParent, "Family", {0, 0.6f, 0}), kCallParentPicture, {1.3f, 1.3f}, order + 12);
  AddLocalizedText(MakeChild(callParent, "Text", {0, -0.8f, 0}), &UiTexts::askGrownUp, 0.5f, order + 12, kInk,
                   kCallParentCard.x - 0.6f);
  SceneObject& callClose = MakeChild(callParent, kCallParentCloseName, kCallParentCloseAt);
  auto* callCloseButton = callClose.Add<Button>();
  callCloseButton->size = {0.8f, 0.8f};
  callCloseButton->AddListener([gate] {
    if (gate) gate->CloseCallParent();
  });
  AddImage(callClose, "shape:close", {0.8f, 0.8f}, order + 13);
  callParent.SetActive(false);
  gate->CallParent = &callParent;

  panel.SetActive(false);
  return panel;
}

namespace {

/// The music object, or the one kept from an earlier menu visit (it goes on playing, so it is not made twice).
Backsound* MusicObject() {
  if (SceneObject* kept = SceneObject::FindByName("BGM")) {
    auto* music = kept->Get<Backsound>();
    if (!music) Log::Warning("Menu: the kept \"BGM\" has no Backsound; the music buttons do nothing.");
    return music;
  }
  SceneObject& bgm = MakeRoot("BGM");
  auto* source = bgm.Add<AudioSource>();
  source->volume = 0.2f;
  auto* music = bgm.Add<Backsound>();
  music->BGM = source;
  for (int i = 0; i < kMusicTracks; ++i)
    music->audioClipArray.push_back(AudioClips::Get("music/track_" + std::to_string(i)));
  return music;
}

}  // namespace

/// With two or more children and none chosen for the run, the menu opens under their pictures: large,
/// nothing to read, a tap chooses.
void AddChildChooser() {
  const Profiles* profiles = Profiles::Current();
  if (!profiles || profiles->picked || profiles->children().size() < 2) return;
  constexpr int kOrder = Layer::Panel + 60;  // over the menu and its panels
  SceneObject& chooser = MakeRoot("ChildChooser");
  chooser.Add<Button>()->size = {40, 20};  // nothing under it takes a tap
  AddImage(chooser, "shape:panel", {40, 20}, kOrder, {0.85f, 0.95f, 1, 1});
  Ref<ChildChooser> choose = chooser.Add<ChildChooser>();
  const auto& children = profiles->children();
  const int count = static_cast<int>(children.size());
  const float size = count <= 3 ? 3.6f : 2.5f, pitch = count <= 3 ? 4.4f : 2.9f;
  for (int i = 0; i < count; ++i) {
    const ChildProfile& c = children[static_cast<size_t>(i)];
    SceneObject& tile = MakeChild(chooser, "Child " + std::to_string(i + 1),
                                  {(static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * pitch, 0, 0});
    auto* button = tile.Add<Button>();
    button->size = {size, size};
    button->AddListener([choose, slot = static_cast<size_t>(i)] {
      if (choose) choose->Choose(slot);
    });
    AddImage(tile, "shape:button", {size, size}, kOrder + 1);
    AddImage(MakeChild(tile, "Picture"), Profiles::PictureEmoji(c.picture), {size * 0.75f, size * 0.75f}, kOrder + 2);
    HintUntilClosed(tile, &chooser);  // autoplay picks a child too
    choose->tiles.push_back(&tile);
    choose->ids.push_back(c.id);
  }
}

void BuildMainMenu() {
  AddMainCamera({0.85f, 0.95f, 1, 1});
  AddBackdrop("Background", "shape:sky", {0.8f, 0.93f, 1, 1});

  SceneObject& menuObject = MakeRoot("Menu");
  Ref<MainMenu> menu = menuObject.Add<MainMenu>();
  menu->WinBoatHandler = WinBoatHandlerTemplate();
  menu->WinFeeding = WinFeedingTemplate();
  menu->WinJigsawHandler = WinJigsawHandlerTemplate();
  menu->WinShape = WinShapeTemplate();
  menu->WinScriptHandler = WinScriptHandlerTemplate();
  // On the menu itself, never on the panel: the stored language must apply on every visit, panel or not.
  Ref<LocaleSelector> selector = menuObject.Add<LocaleSelector>();

  // Entries the family hid are switched off; the rest close up, again whenever the parents' corner closes.
  Ref<MenuGrid> grid = menuObject.Add<MenuGrid>();
  grid->columns = kColumns;
  grid->columnPitch = kColumnPitch;
  grid->rowPitch = kRowPitch;
  grid->topRowY = kTopRowY;
  for (const MenuEntryLook& e : kEntries) grid->tiles.push_back({e.entry, &AddEntry(menu, e)});
  grid->Arrange();

  SceneObject& leaveHint = MakeRoot(kLeaveHintName, kLeaveHintAt);
  AddImage(leaveHint, "shape:rounded_rect", kLeaveHintBox, Layer::Panel - 50, {1, 1, 1, 0.92f});
  AddLocalizedText(MakeChild(leaveHint, "Text"), &UiTexts::pressAgain, kLeaveHintSize, Layer::Panel - 49, kInk,
                   kLeaveHintBox.x - 0.6f);
  leaveHint.SetActive(false);
  menu->LeaveHint = &leaveHint;

  // A kept music object lost its buttons with the last menu: the new ones are wired into it.
  Ref<Backsound> music = MusicObject();
  SceneObject& musicOff = AddCornerButton(kMusicOff, [music] {
    if (music) music->TurnOffMusic();
  });
  SceneObject& musicOn = AddCornerButton(kMusicOn, [music] {
    if (music) music->TurnOnMusic();
  });
  musicOn.SetActive(false);
  if (music) {
    music->MusicOff = &musicOff;
    music->MusicOn = &musicOn;
  }

  SceneObject& languagePanel = BuildLanguagePanel(selector);
  menu->LocaleSelectorPanel = &languagePanel;
  Ref<LanguagePanel> language = languagePanel.Get<LanguagePanel>();
  AddCornerButton(kLanguageButton, [language] {
    if (language) language->Open();
  });

  // Where there is no store to rate in, a rate button would do nothing: it is left out.
  if (ReviewService::StoreAvailable()) {
    Ref<Review> review = MakeRoot("Review").Add<Review>();
    AddCornerButton(kRateButton, [review] {
      if (review) review->ShowInAppReview();
    });
  }

  menu->PrivacyPanel = &BuildPrivacyGate();
  AddCornerButton(kPrivacyButton, [menu] {
    if (menu) menu->ShowPrivacyPanel();
  });
  ParentsCorner& corner = AddParentsCorner(*menu->PrivacyPanel, kParentsCornerAt);
  corner.closed = [grid] {
    if (grid) grid->Arrange();
  };
  AddChildChooser();
}

std::span<const MenuEntryLook> MenuEntryLooks() { return kEntries; }

}  // namespace Kinnoli::Scenes
