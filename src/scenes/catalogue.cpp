#include "scenes/catalogue.h"

#include <string>

#include "platform/engine.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

struct NamedGame {
  const char* name;
  const char* title;
  const char* emoji;
  Color tint;
};

constexpr NamedGame kNamedPlaceholders[] = {
    {"WatermelonGame", "Watermelon", "🍉", {0.9f, 1, 0.9f, 1}},
};

constexpr int kLastBuildIndex = 150;
constexpr int kFirstDuckBoat = 2, kLastDuckBoat = 11;
constexpr Color kUnusedTint{0.93f, 0.93f, 0.96f, 1};

// Build indices no game uses: an empty scene with a way back to the menu.
SceneInfo PlaceholderScene(int index) {
  std::string name = "Unused " + std::to_string(index);
  return {index, name, [=] { BuildPlaceholder(index, name, "Coming soon", "🌱", kUnusedTint); }};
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
  RegisterCardMatchAndPuzzle(engine);
  // Indices no game has claimed yet show a placeholder.
  for (int i = kLastDuckBoat + 1; i <= kLastBuildIndex; ++i)
    if (!engine.SceneExists(i)) engine.RegisterScene(PlaceholderScene(i));

  engine.RegisterScene({-1, "Card Galeri", BuildCardGallery});
  engine.RegisterScene({-1, "SoundGallery", BuildSoundGallery});
  engine.RegisterScene({-1, "AnimalName", BuildAnimalName});
  RegisterParentsCorner(engine);
  for (const NamedGame& g : kNamedPlaceholders) {
    std::string name = g.name, title = g.title, emoji = g.emoji;
    Color tint = g.tint;
    engine.RegisterScene({-1, name, [=] { BuildPlaceholder(-1, name, title, emoji, tint); }});
  }
}

}  // namespace Kinnoli::Scenes
