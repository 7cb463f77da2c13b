// Scene 1: the menu, one picture button per game, the music object, and the first-run panels.
#include <string_view>

#include "app/backsound.h"
#include "app/main_menu.h"
#include "platform/audio.h"
#include "platform/hint.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

struct MenuEntry {
  const char* entry;  ///< the MainMenu operation, and the button's object name
  const char* emoji;
  Color tile;
};

constexpr MenuEntry kEntries[] = {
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
    {"PlayPickUp", "🎒", {0.8f, 0.9f, 1, 1}},
    {"PlayPuzzle", "🌅", {0.9f, 0.75f, 0.9f, 1}},
    {"PlaySoundGallery", "🎵", {0.7f, 0.85f, 1, 1}},
    {"PlayAnimalName", "🐾", {1, 0.9f, 0.75f, 1}},
};

constexpr bool IsBuilt(std::string_view entry) { return entry == "PlayDuckBoat" || entry == "CardCollection"; }

// 6 x 4 grid; columns 2.4 apart, rows 2.2 apart, tiles of 2 units.
constexpr int kColumns = 6;
constexpr float kColumnPitch = 2.4f;
constexpr float kRowPitch = 2.2f;
constexpr float kTopRowY = 3.0f;
constexpr float kTile = 2.0f;

void AddEntry(const Ref<MainMenu>& menu, const MenuEntry& e, int slot) {
  float x = (static_cast<float>(slot % kColumns) - (kColumns - 1) / 2.0f) * kColumnPitch;
  float y = kTopRowY - static_cast<float>(slot / kColumns) * kRowPitch;
  GameObject& o = MakeRoot(e.entry, {x, y, 0});
  auto* button = o.AddComponent<Button>();
  button->size = {kTile, kTile};
  button->AddListener([menu, entry = std::string(e.entry)] {
    if (menu) menu->Invoke(entry);
  });
  AddImage(o, "shape:button", {kTile, kTile}, 1, e.tile);
  AddImage(MakeChild(o, "Icon"), e.emoji, {1.4f, 1.4f}, 2);
  auto* hint = o.AddComponent<PlayHint>();
  hint->kind = PlayHint::Kind::MenuEntry;
  hint->entry = e.entry;
  hint->built = IsBuilt(e.entry);
}

// A modal panel: a full-view blocker so the menu under it takes no taps, and a card in the middle.
GameObject& AddPanel(const std::string& name, Vec2 cardSize) {
  GameObject& panel = MakeRoot(name);
  panel.AddComponent<Button>()->size = {20, 10};
  AddImage(panel, "shape:panel", {20, 10}, Layer::Panel, {0, 0, 0, 0.45f});
  AddImage(MakeChild(panel, "Card"), "shape:card", cardSize, Layer::Panel + 1);
  return panel;
}

GameObject& AddPanelButton(GameObject& panel, const std::string& name, Vec3 position, const std::string& picture,
                           Vec2 size) {
  GameObject& o = MakeChild(panel, name, position);
  auto* button = o.AddComponent<Button>();
  button->size = size;
  AddImage(o, picture, size, Layer::Panel + 3);
  auto* hint = o.AddComponent<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  Ref<GameObject> hide = &panel;
  button->AddListener([hide] {
    if (hide) hide->SetActive(false);
  });
  hint->done = [hide] { return !hide || !hide->activeInHierarchy(); };
  return o;
}

}  // namespace

void BuildMainMenu() {
  AddMainCamera({0.85f, 0.95f, 1, 1});
  AddBackdrop("Background", "shape:sky", {0.8f, 0.93f, 1, 1});

  GameObject& menuObject = MakeRoot("Menu");
  Ref<MainMenu> menu = menuObject.AddComponent<MainMenu>();
  menu->WinBoatHandler = WinBoatHandlerTemplate();

  // The music outlives the menu; one kept from an earlier visit goes on playing, so it is not made twice.
  if (!GameObject::Find("BGM")) {
    GameObject& bgm = MakeRoot("BGM");
    auto* source = bgm.AddComponent<AudioSource>();
    source->volume = 0.2f;
    auto* music = bgm.AddComponent<Backsound>();
    music->BGM = source;
    for (int i = 0; i < kMusicTracks; ++i)
      music->audioClipArray.push_back(AudioClips::Get("music/track_" + std::to_string(i)));
  }

  int slot = 0;
  for (const MenuEntry& e : kEntries) AddEntry(menu, e, slot++);

  GameObject& privacy = MakeRoot("PrivacyButton", {8.2f, 4.4f, 0});
  auto* privacyButton = privacy.AddComponent<Button>();
  privacyButton->size = {0.8f, 0.8f};
  privacyButton->AddListener([menu] {
    if (menu) menu->ShowPrivacyPanel();
  });
  AddImage(privacy, "shape:info", {0.8f, 0.8f}, 5);

  GameObject& locale = AddPanel("LocaleSelectorPanel", {7, 4.5f});
  AddText(MakeChild(locale, "Language", {0, 0.8f, 0}), "English", 0.9f, Layer::Panel + 2);
  AddPanelButton(locale, "LocaleDone", {0, -1.1f, 0}, "shape:button", {2.2f, 1.2f});
  locale.SetActive(false);
  menu->LocaleSelectorPanel = &locale;

  GameObject& privacyPanel = AddPanel("PrivacyPanel", {9, 6});
  AddText(MakeChild(privacyPanel, "Title", {0, 1.5f, 0}), "For grown-ups", 0.7f, Layer::Panel + 2);
  AddText(MakeChild(privacyPanel, "Body", {0, 0.2f, 0}), "The parents' corner is coming soon.", 0.4f,
          Layer::Panel + 2);
  AddPanelButton(privacyPanel, "PrivacyClose", {3.9f, 2.4f, 0}, "shape:close", {0.9f, 0.9f});
  privacyPanel.SetActive(false);
  menu->PrivacyPanel = &privacyPanel;
}

}  // namespace Kinnoli::Scenes
