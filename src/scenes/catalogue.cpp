#include "scenes/catalogue.h"

#include <string>

#include "platform/engine.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

// The games still waiting for their builders, by build index range (inclusive).
struct Family {
  int first, last;
  const char* prefix;  ///< scene name is "<prefix> <index - numberBase>"
  int numberBase;
  const char* title;
  const char* emoji;
  Color tint;
};

constexpr Family kFamilies[] = {
    {115, 117, "Card Match", 114, "Animal Cards", "🐶", {0.87f, 0.96f, 0.9f, 1}},
    {118, 120, "Card Match", 114, "Vehicle Cards", "🚗", {0.9f, 0.9f, 1, 1}},
    {121, 123, "Card Match", 114, "Fruit Cards", "🍎", {1, 0.92f, 0.92f, 1}},
};

struct NamedGame {
  const char* name;
  const char* title;
  const char* emoji;
  Color tint;
};

constexpr NamedGame kNamedPlaceholders[] = {
    {"WatermelonGame", "Watermelon", "🍉", {0.9f, 1, 0.9f, 1}},
    {"Puzzle", "Puzzle", "🌅", {0.96f, 0.9f, 1, 1}},
};

constexpr int kLastBuildIndex = 150;
constexpr int kFirstDuckBoat = 2, kLastDuckBoat = 11;
constexpr Color kUnusedTint{0.93f, 0.93f, 0.96f, 1};

const Family* FamilyOf(int index) {
  for (const Family& f : kFamilies)
    if (index >= f.first && index <= f.last) return &f;
  return nullptr;
}

SceneInfo PlaceholderScene(int index) {
  std::string name, title, emoji;
  Color tint = kUnusedTint;
  if (const Family* f = FamilyOf(index)) {
    name = std::string(f->prefix) + " " + std::to_string(index - f->numberBase);
    title = f->title;
    emoji = f->emoji;
    tint = f->tint;
  } else {
    name = "Unused " + std::to_string(index);
    title = "Coming soon";
    emoji = "🌱";
  }
  return {index, name, [=] { BuildPlaceholder(index, name, title, emoji, tint); }};
}

}  // namespace

void RegisterAll(Engine& engine) {
  RegisterContent();
  engine.RegisterScene({0, "Splash", BuildSplash});
  engine.RegisterScene({1, "MainMenu", BuildMainMenu});
  for (int i = kFirstDuckBoat; i <= kLastDuckBoat; ++i)
    engine.RegisterScene({i, "DuckBoat " + std::to_string(i), [i] { BuildDuckBoat(i); }});
  RegisterShapeAndDragAndDrop(engine);
  RegisterStagedGames(engine);
  RegisterSortingCookingGames(engine);
  RegisterFeedingAndJigsaw(engine);
  // Indices no game has claimed yet show a placeholder.
  for (int i = kLastDuckBoat + 1; i <= kLastBuildIndex; ++i)
    if (!engine.SceneExists(i)) engine.RegisterScene(PlaceholderScene(i));

  engine.RegisterScene({-1, "Card Galeri", BuildCardGallery});
  engine.RegisterScene({-1, "SoundGallery", BuildSoundGallery});
  engine.RegisterScene({-1, "AnimalName", BuildAnimalName});
  for (const NamedGame& g : kNamedPlaceholders) {
    std::string name = g.name, title = g.title, emoji = g.emoji;
    Color tint = g.tint;
    engine.RegisterScene({-1, name, [=] { BuildPlaceholder(-1, name, title, emoji, tint); }});
  }
}

}  // namespace Kinnoli::Scenes
