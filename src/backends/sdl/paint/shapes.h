// SPDX-License-Identifier: GPL-3.0-or-later
// The procedural pictures ("shape:NAME"): the table of shapes by name and the painters, one file per
// theme (shapes_buttons, shapes_figures, shapes_scenery, shapes_vehicles, shapes_kitchen, shapes_night).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "backends/sdl/paint/canvas.h"

namespace Kinnoli::Sdl::Paint {

class Canvas;

using ShapeFn = void (*)(Canvas&, Color);
struct ShapeInfo {
  std::string_view name;
  ShapeFn draw;
  bool bakesTint;
  /// The part of its size on screen a picture is painted at, then stretched. Soft pictures as big as the
  /// screen (a sky) look the same from a quarter of the pixels, and take a quarter of the memory.
  float detail = 1;
  /// One flat box of its tint: drawn as a filled rectangle, never as a picture (a full-view dimmer was a
  /// 4 MB texture of one colour).
  bool flat = false;
};

/// The shape called `name` (without "shape:"), or null.
const ShapeInfo* FindShape(std::string_view name);
/// Every shape, in table order.
std::span<const ShapeInfo> AllShapes();
// A stand-in for a picture that cannot be drawn: a soft rounded tile in a colour of its own.
Color FallbackColor(std::string_view picture);

// The painters, by theme. Each fills the whole canvas (its centre the picture's centre), the tint baked in
// unless its table row says otherwise.

// buttons and cards
void DrawButton(Canvas& c, Color tint);
void DrawCard(Canvas& c, Color tint);
void DrawCover(Canvas& c, Color tint);
void DrawPanel(Canvas& c, Color tint);
void DrawClose(Canvas& c, Color tint);
void DrawInfo(Canvas& c, Color tint);
void DrawEggCracked(Canvas& c, Color tint);
void DrawHole(Canvas& c, Color tint);
void DrawDot(Canvas& c, Color tint);
void DrawDrop(Canvas& c, Color tint);
void DrawThinkBubble(Canvas& c, Color tint);
void DrawFrame(Canvas& c, Color tint);

// figures
void DrawHead(Canvas& c, Color tint);
void DrawEye(Canvas& c, Color tint);
void DrawEyeWink(Canvas& c, Color tint);
void DrawSmile(Canvas& c, Color tint);
void DrawCircle(Canvas& c, Color tint);
void DrawSquare(Canvas& c, Color tint);
void DrawRoundedRect(Canvas& c, Color tint);
void DrawTriangle(Canvas& c, Color tint);
void DrawStar(Canvas& c, Color tint);
void DrawHeart(Canvas& c, Color tint);
void DrawDiamond(Canvas& c, Color tint);
void DrawOval(Canvas& c, Color tint);
void DrawPentagon(Canvas& c, Color tint);
void DrawHexagon(Canvas& c, Color tint);
void DrawMoon(Canvas& c, Color tint);

// scenery
void DrawSky(Canvas& c, Color tint);
void DrawWater(Canvas& c, Color tint);
void DrawFountain(Canvas& c, Color tint);
void DrawMeadow(Canvas& c, Color tint);
void DrawSavanna(Canvas& c, Color tint);
void DrawUnderwater(Canvas& c, Color tint);
void DrawBubble(Canvas& c, Color tint);
void DrawHills(Canvas& c, Color tint);
void DrawGroundShadow(Canvas& c, Color tint);
void DrawHill(Canvas& c, Color tint);

// vehicles
void DrawBoat(Canvas& c, Color tint);
void DrawSail(Canvas& c, Color tint);
void DrawRoad(Canvas& c, Color tint);

// kitchen and toys
void DrawPot(Canvas& c, Color tint);
void DrawPotInside(Canvas& c, Color tint);
void DrawPotWater(Canvas& c, Color tint);
void DrawToyBox(Canvas& c, Color tint);
void DrawPlate(Canvas& c, Color tint);

// night
void DrawNightSky(Canvas& c, Color tint);
void DrawGlow(Canvas& c, Color tint);
void DrawNightHill(Canvas& c, Color tint);
void DrawSleepingBear(Canvas& c, Color tint);
void DrawBlanket(Canvas& c, Color tint);

}  // namespace Kinnoli::Sdl::Paint
