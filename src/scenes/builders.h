// SPDX-License-Identifier: GPL-3.0-or-later
// Scene builders and the small helpers they share: camera, close button, pictures, labels.
#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/media/hint.h"
#include "platform/core/object.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli {
class Engine;
class AnimationController;
class ParentsCorner;
}

namespace Kinnoli::Scenes {

/// Sorting orders shared by the scenes (higher draws on top and is hit first).
namespace Layer {
inline constexpr int Sky = -10;
inline constexpr int Ground = -5;
inline constexpr int Egg = 40;
inline constexpr int Confetti = 60;
inline constexpr int CloseButton = 100;
inline constexpr int Panel = 200;
}  // namespace Layer

/// A root object at `position` of the scene being built.
SceneObject& MakeRoot(const std::string& name, Vec3 position = {});
/// "Pop" and "Oo": the sounds of a right and a wrong drop that every dragging game plays by name.
void AddDropSounds();
/// "Stars": the burst a right drop plays on its target, drawn at `order`.
void AddStarBurst(int order, Color color = {1, 0.92f, 0.3f, 1}, Vec3 at = {});
/// A child of `parent` at local `position`.
SceneObject& MakeChild(SceneObject& parent, const std::string& name, Vec3 position = {});
/// Gives `o` a sprite of `picture` (emoji or "shape:NAME") drawn at `size` world units.
Sprite* AddSprite(SceneObject& o, const std::string& picture, Vec2 size, int order,
                          Color color = Color::White());
/// Gives `o` a widget picture.
Image* AddImage(SceneObject& o, const std::string& picture, Vec2 size, int order, Color color = Color::White());
/// Gives `o` a text label; `fontSize` is the line height in world units.
Text* AddText(SceneObject& o, const std::string& text, float fontSize, int order, Color color = Color::Black());

/// The level of a game's table `levels` built at `buildIndex`; none when no level has it.
template <class Level, std::size_t N>
const Level* LevelAt(const Level (&levels)[N], int buildIndex) {
  for (const Level& l : levels)
    if (l.buildIndex == buildIndex) return &l;
  return nullptr;
}

/// Logs "<builder>: no <game> level at build index <buildIndex>.": a build index the game has no level for.
void ReportNoLevel(const char* builder, const char* game, int buildIndex);
/// LevelAt, reporting a missing level in the words of `builder` ("BuildShape") and `game` ("shapes").
template <class Level, std::size_t N>
const Level* LevelAt(const Level (&levels)[N], int buildIndex, const char* builder, const char* game) {
  const Level* level = LevelAt(levels, buildIndex);
  if (!level) ReportNoLevel(builder, game, buildIndex);
  return level;
}

/// "Main Camera", tagged "MainCamera", orthographic size 5 at the origin.
SceneObject& AddMainCamera(Color background);
/// A full-view backdrop picture behind everything.
SceneObject& AddBackdrop(const std::string& name, const std::string& picture, Color tint, Vec3 position = {},
                        Vec2 size = {20, 10}, int order = Layer::Sky);
/// "CloseButton" at the top-left: back to the menu through ClosingScript; its hint is the way out (Leave).
SceneObject& AddCloseButton();

// --- the scenes
void BuildSplash();
void BuildMainMenu();
/// Duck-boat level at build index 2..11; other indices log an error and build nothing.
void BuildDuckBoat(int buildIndex);
void BuildCardGallery();
/// The games staged inside one scene: mom and baby 78..80, tractor 94..97, fruit basket 98..101,
/// toys pick 102..106. Other indices log an error and build nothing.
void BuildMomAndBaby(int buildIndex);
void BuildTractor(int buildIndex);
void BuildFruitBasket(int buildIndex);
void BuildToysPick(int buildIndex);
/// Registers the scenes above; called before the placeholders, so they take these indices.
void RegisterStagedGames(Engine& engine);
/// Every animal in rows: a tap plays its call, its speaker button says its name.
void BuildSoundGallery();
/// A grid of animal cards that say their names.
void BuildAnimalName();
/// A game not built yet: its name in big friendly letters, a picture, and the close button.
void BuildPlaceholder(int buildIndex, const std::string& sceneName, const std::string& title,
                      const std::string& emoji, Color tint);

/// A picture button of the menu: its MainMenu operation (also the button's name), picture and tile colour.
struct MenuEntryLook {
  const char* entry;
  const char* emoji;
  Color tile;
};
/// Every entry of the menu, in menu order, shown or not.
std::span<const MenuEntryLook> MenuEntryLooks();

/// The grown-ups' birth-year check, the hidden panel "PrivacyPanel" with its keypad.
SceneObject& BuildPrivacyGate();
/// The parents' corner: the gear "ParentsCornerButton" at `gearAt` and the hidden "ParentsCornerPanel",
/// both behind the check on `gatePanel`. At bedtime a pass also lets play go on, and closing the panel
/// leads to the menu. Returns the panel's corner component.
ParentsCorner& AddParentsCorner(SceneObject& gatePanel, Vec3 gearAt, bool bedtime = false);
/// The calm scene after the day's play time: a sleeping bear under the moon, a lullaby, only the gear.
void BuildGoodNight();
/// Registers "GoodNight" and makes the run-long "ParentsCorner" object (play time, kiosk pointer) at the
/// first scene load.
void RegisterParentsCorner(Engine& engine);

/// What a persistent win handler's template holds under its root: the confetti "Win" and the egg
/// "PecahTelur" with its sticker card and the scene transition that, after the sticker, goes on and
/// destroys `root` with the handler. The caller adds the handler and hands it both objects.
struct HandlerParts {
  SceneObject* Win;
  SceneObject* PecahTelur;
};
HandlerParts AddWinHandlerParts(SceneObject& root);
/// The same parts for a handler inside its scene: after the sticker, a scene drawn from firstNext..lastNext.
HandlerParts AddSceneWinParts(SceneObject& root, int firstNext, int lastNext);
/// A persistent handler found by the tag: `root` tagged "WinPrefab", carrying `Handler` wired to its parts.
template <class Handler>
Handler* AddTaggedWinHandler(SceneObject& root) {
  root.tag = "WinPrefab";
  auto* handler = root.Add<Handler>();
  HandlerParts parts = AddWinHandlerParts(root);
  handler->Win = parts.Win;
  handler->PecahTelur = parts.PecahTelur;
  return handler;
}

// --- coloured toys, numbers, cooking and pick-up
/// "PoofExplosionStars": the burst of a correct drop, shared by the scene's pieces.
SceneObject& AddPoof();
/// A piece's animation controller with "FalseShake" and its jump (none when `jump` is null).
AnimationController& AddPieceMotions(SceneObject& piece, const char* jump);
/// Coloured toys 111..114, numbers 107..110, cooking 124..126, pick-up 127..129.
void BuildColoredToys(int buildIndex);
void BuildNumbers(int buildIndex);
void BuildCooking(int buildIndex);
void BuildPickUp(int buildIndex);
/// Registers the scenes of those four games.
void RegisterSortingCookingGames(Engine& engine);

/// "WatermelonGame", the fruit-merge game in its bowl.
void BuildWatermelonGame();
/// Registers the fruit-merge scene.
void RegisterFruitMerge(Engine& engine);

/// The duck-boat game's win handler template; its copy "WinBoatHandler(Clone)" carries the egg.
Template WinBoatHandlerTemplate();

/// Feeding scenes 63..76 and the jigsaw pictures: animals 37..61, vehicles 134..150 (named "JigT ...").
void RegisterFeedingAndJigsaw(Engine& engine);
/// Feeding scene at 63..76 / jigsaw picture at 37..61 or 134..150; other indices log an error.
void BuildFeeding(int buildIndex);
void BuildJigsaw(int buildIndex);
/// The feeding handler template "WinFeeding" (tagged "WinPrefab") and the jigsaw's "WinJigsawHandler".
Template WinFeedingTemplate();
Template WinJigsawHandlerTemplate();
/// Shapes level at build index 81..91; other indices log an error and build nothing.
void BuildShape(int buildIndex);
/// Drag-and-drop level at build index 13..34; other indices log an error and build nothing.
void BuildDragAndDrop(int buildIndex);
/// The shapes and drag-and-drop games' handler templates, "WinShape" and "WinScriptHandler".
Template WinShapeTemplate();
Template WinScriptHandlerTemplate();
/// Registers the shapes (81..91) and drag-and-drop (13..34) scenes over the placeholders.
void RegisterShapeAndDragAndDrop(Engine& engine);
/// Card match 115..123 and the picture puzzle "Puzzle".
void RegisterCardMatchAndPuzzle(Engine& engine);
/// "Puzzle": four pictures side by side, each cut into four pieces to put back.
void BuildPuzzle();

/// A tap hint for the autoplayer that counts as done once `button` has been clicked.
PlayHint& HintUntilTapped(SceneObject& object, Button& button);

}  // namespace Kinnoli::Scenes
