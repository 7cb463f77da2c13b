// SPDX-License-Identifier: GPL-3.0-or-later
// Labels in their boxes: where a line breaks, when the words shrink, and every text of every language laid
// out in the real fonts inside the box its scene gives it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/parental_gate.h"
#include "app/parents_corner.h"
#include "app/ui_texts.h"
#include "backends/sdl/pictures.h"
#include "fruitmerge/fruit.h"
#include "fruitmerge/fruit_dropper.h"
#include "platform/core/physics.h"
#include "platform/core/ui.h"
#include "platform/services/locale.h"
#include "platform/services/prefs.h"
#include "scenes/catalogue.h"
#include "test_world.h"

namespace Kinnoli {
namespace {

TEST(LinePartsTest, BreaksAfterSpacesAndBetweenTheLettersOfChineseAndJapanese) {
  const struct {
    const char* label;
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {
      {"words", "Tap to move", {"Tap ", "to ", "move"}},
      {"double space stays with its word", "a  b", {"a  ", "b"}},
      {"arabic", "ركن الوالدين", {"ركن ", "الوالدين"}},
      // A long vowel mark or a colon never starts a line: it stays with the letter before it.
      {"japanese", "コーナー：生年", {"コー", "ナー：", "生", "年"}},
      {"chinese", "家长专区：请输入", {"家", "长", "专", "区：", "请", "输", "入"}},
      {"latin inside chinese keeps its letters together", "Kinnoli 开发者", {"Kinnoli ", "开", "发", "者"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Sdl::LineParts(c.text), c.parts);
  }
}

// SDL's software renderer on a plain surface: the fonts and shaping of the window without a window.
class LabelFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    if (!Sdl::FontFinder().ByFamily(Sdl::PictureFonts{}.label)) GTEST_SKIP() << "no label font installed";
    pictures_ = std::make_unique<Sdl::Pictures>(sdl_);
  }
  void TearDown() override {
    pictures_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Sdl::Pictures> pictures_;
};

TEST_F(LabelFitTest, WordsThatFitStayWholeALongTitleBreaksAfterItsPhraseAndAWideWordShrinks) {
  const std::string title = "Réservé aux adultes : tapez votre année de naissance";
  const float oneLine = pictures_->LayOutLabel(title, 30, 1, 0, 1, Color::Black()).lines.at(0).width;
  ASSERT_GT(oneLine, 300);

  // Room for it: one line at the size asked.
  Sdl::LabelFit fit = pictures_->FitLabel(title, 30, oneLine / 30 + 1, 2);
  EXPECT_EQ(fit.lines, std::vector<std::string>{title});
  EXPECT_EQ(fit.pixelHeight, 30);
  // Two thirds of the room: two lines, cut after the colon, still at the size asked.
  fit = pictures_->FitLabel(title, 30, oneLine / 30 * 2 / 3, 2);
  EXPECT_EQ(fit.lines, (std::vector<std::string>{"Réservé aux adultes :", "tapez votre année de naissance"}));
  EXPECT_EQ(fit.pixelHeight, 30);
  // One line allowed: the whole title, smaller.
  fit = pictures_->FitLabel(title, 30, oneLine / 30 * 2 / 3, 1);
  EXPECT_EQ(fit.lines, std::vector<std::string>{title});
  EXPECT_LT(fit.pixelHeight, 22);

  // One long word has no place to break: it shrinks into its box, and the drawn line is no wider.
  const Sdl::Pictures::DrawnLabel word =
      pictures_->LayOutLabel("Конфиденциальность", 30, 1, 150, 2, Color::Black());
  ASSERT_EQ(word.lines.size(), 1u);
  EXPECT_LE(word.lines[0].width, 150);
  EXPECT_LT(word.lineHeight, 30);
  EXPECT_GT(word.lineHeight, 10);
}

// What one language shows in a scene: every text with its box, by its place in the tree.
struct Shown {
  std::string text;
  float fontSize = 0, maxWidth = 0;
  int maxLines = 1;
  Vec3 scale{1, 1, 1};
};
using ShownTexts = std::map<std::string, Shown>;

void Collect(const SceneObject& o, const std::string& path, ShownTexts& out) {
  const std::string here = path + "/" + o.name;
  int k = 0;
  for (const auto& c : o.components())
    if (const auto* t = dynamic_cast<const Text*>(c.get()); t && !t->text.empty())
      out[here + "#" + std::to_string(k++)] = {t->text, t->fontSize, t->maxWidth, t->maxLines,
                                                o.transform.worldScale()};
  std::map<std::string, int> seen;  // siblings of one name ("Label") told apart by their order
  for (const auto& child : o.children()) {
    const int n = seen[child->name]++;
    Collect(*child, n == 0 ? here : here + "[" + std::to_string(n) + "]", out);
  }
}

/// The first `T` in the tree, shown or hidden.
template <class T>
T* Anywhere(Engine& engine) {
  for (const auto& root : engine.roots())
    if (auto all = root->FindAllInChildren<T>(true); !all.empty()) return all.front();
  return nullptr;
}

void ShowAll(SceneObject& o) {
  o.SetActive(true);
  for (const auto& child : o.children()) ShowAll(*child);
}

/// Shows `words` on `text` one after the other, each recorded as a place of its own.
void AlsoShowing(Text* text, const std::vector<std::string>& words, const std::string& place, ShownTexts& out) {
  if (!text) return;
  for (size_t i = 0; i < words.size(); ++i)
    out[place + " (" + std::to_string(i) + ")"] = {words[i], text->fontSize, text->maxWidth, text->maxLines,
                                                    text->owner().transform.worldScale()};
}

/// Every text the menu (its panels, the gate, the parents' corner), the fruit game (its game-over panel
/// too), the galleries and an empty scene show in the language `index`.
ShownTexts EveryTextIn(int index) {
  ShownTexts out;
  for (const char* scene : {"MainMenu", "WatermelonGame", "AnimalName", "Card Galeri", "SoundGallery", "Unused 12"}) {
    Testing::World world;
    Prefs::SetInt("LocaleIDKey", index);  // the menu applies the stored language as it starts
    Prefs::SetInt("FirstTime", 0);
    Localization::Select(index);
    Scenes::RegisterAll(world.engine);
    world.engine.BootNamed(scene);
    world.Run(0.5);
    // Panels wait hidden until they are asked for, and fill in their words as they show: show them all.
    if (auto* corner = Anywhere<ParentsCorner>(world.engine)) corner->Open();
    for (const auto& root : world.engine.roots()) ShowAll(*root);
    world.Frames(1);
    if (auto* generator = SceneObject::FindFirst<FruitGenerator>()) {
      Physics::SetGravity({0, 0});
      Fruit* f = generator->Generate(3);
      f->transform().SetPosition({1.5f, 3, 0});
      f->isDropped = true;
      world.Run(3);
    }
    for (const auto& root : world.engine.roots()) Collect(*root, scene, out);
    // Texts that take other words later: the gate's three titles, every second language's name.
    const UiTexts& words = SelectedUiTexts();
    if (auto* gate = Anywhere<ParentalKeypadPrivacy>(world.engine))
      AlsoShowing(gate->Title.Get(), {words.grownUpsGate, words.adsGate, words.gateTitle}, "gate title", out);
    if (auto* corner = Anywhere<ParentsCorner>(world.engine)) {
      std::vector<std::string> names{words.none};
      for (const Locale& l : Localization::AvailableLocales()) names.push_back(l.name);
      AlsoShowing(corner->secondLanguageName.text.Get(), names, "second language", out);
    }
  }
  return out;
}

TEST_F(LabelFitTest, EveryTextOfEveryLanguageFitsItsBox) {
  constexpr float kPixelsPerUnit = 72;  // 1280×720 at the camera's 10 units of height
  const auto& locales = Localization::AvailableLocales();
  std::map<std::string, std::map<std::string, Shown>> byPlace;  // place -> language -> what it shows
  for (size_t i = 0; i < locales.size(); ++i)
    for (auto& [place, shown] : EveryTextIn(static_cast<int>(i))) byPlace[place][locales[i].code] = shown;
  ASSERT_GT(byPlace.size(), 100u);

  for (const auto& [place, languages] : byPlace) {
    // A text whose words change with the language needs a box: the words of some language are longer.
    bool translated = false;
    for (const auto& [code, shown] : languages) translated |= shown.text != languages.begin()->second.text;
    for (const auto& [code, shown] : languages) {
      SCOPED_TRACE(place + " in " + code + ": \"" + shown.text + "\"");
      if (shown.maxWidth <= 0) {
        EXPECT_FALSE(translated) << "a translated text without a box";
        continue;
      }
      const float h = shown.fontSize * std::fabs(shown.scale.y) * kPixelsPerUnit;
      const float box = shown.maxWidth * std::fabs(shown.scale.x) * kPixelsPerUnit;
      const Sdl::Pictures::DrawnLabel drawn = pictures_->LayOutLabel(
          Sdl::WithoutMarkup(shown.text), h, std::fabs(shown.scale.x / shown.scale.y), box, shown.maxLines,
          Color::Black());
      EXPECT_LE(static_cast<int>(drawn.lines.size()), shown.maxLines);
      for (const auto& line : drawn.lines) EXPECT_LE(line.width, box + 0.5f) << "wider than its box";
      // Fitting must not make the words unreadable: no text drawn at less than half its size.
      EXPECT_GE(drawn.lineHeight, h / 2);
    }
  }
}

// A panel's close button is pressed by a grown-up's finger: no text's box runs under it, in a language read
// from the left or (the corner mirrored) from the right.
TEST(LabelBoxTest, NoTextBoxRunsUnderAPanelsCloseButton) {
  for (int language : {0, 4}) {
    SCOPED_TRACE(Localization::AvailableLocales()[static_cast<size_t>(language)].code);
    Testing::World world;
    Prefs::SetInt("LocaleIDKey", language);
    Prefs::SetInt("FirstTime", 0);
    Localization::Select(language);
    Scenes::RegisterAll(world.engine);
    world.engine.BootNamed("MainMenu");
    world.Run(0.5);
    if (auto* corner = Anywhere<ParentsCorner>(world.engine)) corner->Open();
    for (const auto& root : world.engine.roots()) ShowAll(*root);
    world.Frames(1);
    int closes = 0, boxes = 0;
    for (const auto& root : world.engine.roots()) {
      for (const Button* close : root->FindAllInChildren<Button>(true)) {
        if (!close->owner().name.ends_with("Close")) continue;
        ++closes;
        const Vec3 c = close->owner().transform.position();
        for (const Text* text : root->FindAllInChildren<Text>(true)) {
          if (text->maxWidth <= 0 || text->text.empty()) continue;
          ++boxes;
          const Vec3 t = text->owner().transform.position(), scale = text->owner().transform.worldScale();
          const float halfW = text->maxWidth * std::fabs(scale.x) / 2;
          const float halfH = text->fontSize * static_cast<float>(text->maxLines) * std::fabs(scale.y) / 2;
          const bool apart = std::fabs(t.x - c.x) >= halfW + close->size.x / 2 ||
                             std::fabs(t.y - c.y) >= halfH + close->size.y / 2;
          EXPECT_TRUE(apart) << text->owner().name << " \"" << text->text << "\" under " << close->owner().name;
        }
      }
    }
    EXPECT_GE(closes, 3);  // the gate's, the corner's and its games page's
    EXPECT_GT(boxes, 0);
  }
}

}  // namespace
}  // namespace Kinnoli
