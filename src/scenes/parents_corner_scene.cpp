// The parents' corner: the gear, its panel of large labelled controls, and the run-long object that
// keeps the play time and draws the kiosk pointer.
#include <string>

#include "app/parents_corner.h"
#include "app/play_time.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {
namespace {

constexpr const char* kGearName = "ParentsCornerButton";
constexpr const char* kGearIcon = "⚙️";
constexpr float kGearSize = 0.8f;  // small like the lock: for grown-ups
constexpr const char* kPanelName = "ParentsCornerPanel";
constexpr const char* kKeeperName = "ParentsCorner";
constexpr const char* kLullaby = "music/lullaby";
constexpr float kLullabySeconds = 87;  // until the generated file registers its own length

// Drawn under the birth-year check (Layer::Panel), which shows over the panel for the policy pages.
constexpr int kOrder = Layer::Panel - 40;
constexpr Vec2 kCard{16.2f, 9.4f};
constexpr Color kInk{0.25f, 0.25f, 0.45f, 1};
constexpr Color kLink{0.2f, 0.4f, 0.85f, 1};
constexpr Color kQuitTint{1, 0.82f, 0.8f, 1};

// Rows: a label on the left, its controls on the right.
constexpr float kLabelX = -4.5f;
constexpr float kLabelWidth = 6.2f;
constexpr float kLabelSize = 0.46f;
constexpr float kTitleY = 3.9f, kKioskY = 2.35f, kLimitY = 0.75f, kPlayedY = 0.05f, kSecondY = -1.0f, kLinksY = -3.2f;
constexpr Vec2 kToggle{2.6f, 1.25f};
constexpr float kToggleX[] = {0.9f, 3.7f};  // off, on
constexpr Vec2 kLimitTile{1.45f, 1.25f};
constexpr float kLimitX0 = -0.3f, kLimitPitch = 1.62f;
constexpr Vec2 kArrow{1.25f, 1.25f};
constexpr float kPreviousX = -0.3f, kNameX = 2.95f, kNextX = 6.2f;
constexpr float kNameWidth = 4.6f;
constexpr Vec2 kLinkButton{4.6f, 1.25f};
constexpr float kLinkX[] = {-5.1f, 0, 5.1f};  // privacy, ads, quit
constexpr Vec3 kCloseAt{7.45f, 4.05f, 0};

// The kiosk pointer: a hand whose fingertip sits on the pointer.
constexpr const char* kHandPicture = "👆";
constexpr Vec2 kHandSize{0.8f, 0.8f};
constexpr Vec3 kHandOffset{0.06f, -0.36f, 0};
constexpr int kHandOrder = 10000;

/// A button on the card; `onClick` is its one listener.
SceneObject& AddControl(SceneObject& panel, const std::string& name, Vec3 at, Vec2 size, Image** tile,
                        std::function<void()> onClick, Color tint = Color::White()) {
  SceneObject& o = MakeChild(panel, name, at);
  auto* button = o.Add<Button>();
  button->size = size;
  button->AddListener(std::move(onClick));
  Image* image = AddImage(o, "shape:button", size, kOrder + 3, tint);
  if (tile) *tile = image;
  return o;
}

/// A label that the panel fills in the active language.
CornerLabel AddLabel(SceneObject& parent, const std::string& name, Vec3 at, const char* CornerTexts::*words,
                     float size, float width, Color color = kInk) {
  SceneObject& o = MakeChild(parent, name, at);
  Text* text = AddText(o, "", size, kOrder + 4, color);
  CornerLabel label{text, words, size, width};
  if (words) FitText(*text, CornerTextsFor("en").*words, size, width);
  return label;
}

SceneObject& BuildPanel(const Ref<ParentalKeypadPrivacy>& gate, bool bedtime) {
  SceneObject& panel = MakeRoot(kPanelName);
  panel.Add<Button>()->size = {20, 10};  // a blocker: nothing under the panel takes a tap
  AddImage(panel, "shape:panel", {20, 10}, kOrder, {0, 0, 0, 0.45f});
  AddImage(MakeChild(panel, "Card"), "shape:card", kCard, kOrder + 1);
  Ref<ParentsCorner> corner = panel.Add<ParentsCorner>();
  corner->gate = gate;
  corner->closeGoesToMenu = bedtime;
  auto& labels = corner->labels;

  SceneObject& title = MakeChild(panel, "Title", {0, kTitleY, 0});
  labels.push_back(AddLabel(title, "Text", {}, &CornerTexts::title, 0.62f, 12));
  AddImage(MakeChild(title, "Gear", {-7.0f, 0, 0}), kGearIcon, {0.8f, 0.8f}, kOrder + 4);

  // Kiosk mode: off / on.
  labels.push_back(AddLabel(panel, "KioskLabel", {kLabelX, kKioskY, 0}, &CornerTexts::kiosk, kLabelSize, kLabelWidth));
  Image* tile = nullptr;
  SceneObject& off = AddControl(panel, "KioskOff", {kToggleX[0], kKioskY, 0}, kToggle, &tile, [corner] {
    if (corner) corner->SetKiosk(false);
  });
  corner->kioskOffTile = tile;
  labels.push_back(AddLabel(off, "Label", {}, &CornerTexts::off, 0.46f, kToggle.x - 0.3f));
  SceneObject& on = AddControl(panel, "KioskOn", {kToggleX[1], kKioskY, 0}, kToggle, &tile, [corner] {
    if (corner) corner->SetKiosk(true);
  });
  corner->kioskOnTile = tile;
  labels.push_back(AddLabel(on, "Label", {}, &CornerTexts::on, 0.46f, kToggle.x - 0.3f));

  // Play time per day: off, then the minutes on offer.
  labels.push_back(AddLabel(panel, "LimitLabel", {kLabelX, kLimitY, 0}, &CornerTexts::limit, kLabelSize, kLabelWidth));
  for (size_t i = 0; i < PlayTime::kLimits.size(); ++i) {
    const int minutes = PlayTime::kLimits[i];
    const Vec3 at{kLimitX0 + static_cast<float>(i) * kLimitPitch, kLimitY, 0};
    SceneObject& o = AddControl(panel, "Limit " + std::to_string(minutes), at, kLimitTile, &tile, [corner, minutes] {
      if (corner) corner->SetLimit(minutes);
    });
    corner->limitTiles.push_back(tile);
    if (minutes == 0) {
      labels.push_back(AddLabel(o, "Label", {}, &CornerTexts::off, 0.42f, kLimitTile.x - 0.2f));
      continue;
    }
    AddText(MakeChild(o, "Number", {0, 0.14f, 0}), std::to_string(minutes), 0.55f, kOrder + 4, kInk);
    corner->limitUnits.push_back(AddLabel(o, "Unit", {0, -0.33f, 0}, nullptr, 0.28f, kLimitTile.x - 0.2f));
  }
  corner->playedToday = AddLabel(panel, "PlayedToday", {kLabelX, kPlayedY, 0}, nullptr, 0.32f, kLabelWidth);

  // The second language of the names: a ring of "none" and every language.
  labels.push_back(
      AddLabel(panel, "SecondLanguageLabel", {kLabelX, kSecondY, 0}, &CornerTexts::secondLanguage, kLabelSize, kLabelWidth));
  SceneObject& previous = AddControl(panel, "SecondLanguagePrevious", {kPreviousX, kSecondY, 0}, kArrow, nullptr, [corner] {
    if (corner) corner->StepSecondLanguage(-1);
  });
  AddText(MakeChild(previous, "Label"), "◀", 0.6f, kOrder + 4, kInk);
  SceneObject& name = MakeChild(panel, "SecondLanguageName", {kNameX, kSecondY, 0});
  AddImage(name, "shape:rounded_rect", {kNameWidth + 0.3f, kArrow.y}, kOrder + 2, {0.93f, 0.95f, 1, 1});
  corner->secondLanguageName = AddLabel(name, "Label", {}, nullptr, 0.46f, kNameWidth - 0.2f);
  SceneObject& next = AddControl(panel, "SecondLanguageNext", {kNextX, kSecondY, 0}, kArrow, nullptr, [corner] {
    if (corner) corner->StepSecondLanguage(1);
  });
  AddText(MakeChild(next, "Label"), "▶", 0.6f, kOrder + 4, kInk);

  // The pages (each behind the check again) and the one way out of kiosk mode.
  SceneObject& privacy = AddControl(panel, "CornerPrivacy", {kLinkX[0], kLinksY, 0}, kLinkButton, nullptr, [corner] {
    if (corner) corner->OpenPrivacyPolicy();
  });
  labels.push_back(AddLabel(privacy, "Label", {}, &CornerTexts::privacy, 0.42f, kLinkButton.x - 0.3f, kLink));
  SceneObject& ads = AddControl(panel, "CornerAds", {kLinkX[1], kLinksY, 0}, kLinkButton, nullptr, [corner] {
    if (corner) corner->OpenAdsPolicy();
  });
  labels.push_back(AddLabel(ads, "Label", {}, &CornerTexts::ads, 0.42f, kLinkButton.x - 0.3f, kLink));
  SceneObject& quit = AddControl(
      panel, "CornerQuit", {kLinkX[2], kLinksY, 0}, kLinkButton, nullptr,
      [corner] {
        if (corner) corner->Quit();
      },
      kQuitTint);
  labels.push_back(AddLabel(quit, "Label", {}, &CornerTexts::quit, 0.46f, kLinkButton.x - 0.3f));

  SceneObject& close = MakeChild(panel, "CornerClose", kCloseAt);
  auto* closeButton = close.Add<Button>();
  closeButton->size = {1.0f, 1.0f};
  closeButton->AddListener([corner] {
    if (corner) corner->Close();
  });
  AddImage(close, "shape:close", {1.0f, 1.0f}, kOrder + 3);

  panel.SetActive(false);
  return panel;
}

/// The run-long object: the play-time count and the kiosk pointer live across every scene.
void MakeKeeper() {
  if (SceneObject::FindByName(kKeeperName)) return;
  SceneObject& keeper = Engine::Current().CreateObject(kKeeperName);
  KeepAcrossScenes(&keeper);
  ParentsCorner::ApplyStoredKiosk();
  keeper.Add<PlayTime>();
  SceneObject& hand = MakeChild(keeper, "Hand", kHandOffset);
  AddSprite(hand, kHandPicture, kHandSize, kHandOrder);
  hand.SetActive(false);
  keeper.Add<FriendlyPointer>()->hand = &hand;
}

}  // namespace

void AddParentsCorner(SceneObject& gatePanel, Vec3 gearAt, bool bedtime) {
  Ref<ParentalKeypadPrivacy> gate = gatePanel.Get<ParentalKeypadPrivacy>();
  if (!gate) Log::Warning("ParentsCorner: the gate panel has no keypad; the corner cannot open.");
  Ref<ParentsCorner> corner = BuildPanel(gate, bedtime).Get<ParentsCorner>();

  SceneObject& gear = MakeRoot(kGearName, gearAt);
  auto* button = gear.Add<Button>();
  button->size = {kGearSize, kGearSize};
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
}

void RegisterParentsCorner(Engine& engine) {
  if (!AudioClips::Has(kLullaby)) AudioClips::Register(kLullaby, kLullabySeconds);
  engine.RegisterScene({-1, PlayTime::GoodNightScene, BuildGoodNight});
  engine.AddSceneLoaded([](const ActiveScene&) { MakeKeeper(); }).Detach();  // as long as the engine
}

}  // namespace Kinnoli::Scenes
