// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/catalogue.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/services/locale.h"
#include "platform/services/translations.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

constexpr int kLastBuildIndex = 150;
constexpr int kFirstDuckBoat = 2, kLastDuckBoat = 11;
constexpr Color kUnusedTint{0.93f, 0.93f, 0.96f, 1};

// Build indices no game uses: an empty scene with a way back to the menu.
SceneInfo PlaceholderScene(int index) {
  std::string name = "Unused " + std::to_string(index);
  return {index, name, [=] {
            // TRANSLATORS: the title of an empty scene that no game uses yet.
            BuildPlaceholder(index, name, Translations::Get(Localization::Selected().code, N_("Coming soon")), "🌱",
                             kUnusedTint);
          }};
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
  RegisterFruitMerge(engine);
}

}  // namespace Kinnoli::Scenes
