// SPDX-License-Identifier: GPL-3.0-or-later
// The table of procedural shapes by name, and the stand-in colour of a picture that cannot be drawn.
#include "backends/sdl/paint/shapes.h"

#include <iterator>

namespace Kinnoli::Sdl::Paint {
namespace {

// Maps shape names to their draw functions, and gives a picture name a steady pastel colour. The
// table is a compile-time constant, so the span and the pointers handed out below stay valid for
// the whole run and are not to be freed. Rows that stop early leave their last fields to
// ShapeInfo's defaults. The fallback colour comes from the name's hash alone, whether or not the
// table lists it.
constexpr ShapeInfo kShapes[] = {
    {"sky", DrawSky, true, 0.5f},       {"water", DrawWater, true},
    {"boat", DrawBoat, true},        {"button", DrawButton, true},
    {"card", DrawCard, true},        {"cover", DrawCover, true},
    {"panel", DrawPanel, true, 1, true},      {"info", DrawInfo, true},
    {"close", DrawClose, true},      {"egg_cracked", DrawEggCracked, true},
    {"head", DrawHead, true},        {"eye", DrawEye, true},
    {"eye_wink", DrawEyeWink, true}, {"smile", DrawSmile, true},
    {"circle", DrawCircle, true},    {"star", DrawStar, true},
    {"square", DrawSquare, true},    {"triangle", DrawTriangle, true},
    {"heart", DrawHeart, true},      {"rounded_rect", DrawRoundedRect, true},
    {"night_sky", DrawNightSky, true}, {"night_hill", DrawNightHill, true}, {"glow", DrawGlow, true},
    {"sleeping_bear", DrawSleepingBear, true}, {"blanket", DrawBlanket, true},
    {"dot", DrawDot, false},         {"drop", DrawDrop, false},
    {"think_bubble", DrawThinkBubble, true}, {"plate", DrawPlate, true},
    {"hills", DrawHills, true},      {"frame", DrawFrame, true},
    {"ground_shadow", DrawGroundShadow, true},
    {"diamond", DrawDiamond, true},  {"oval", DrawOval, true},
    {"pentagon", DrawPentagon, true}, {"hexagon", DrawHexagon, true},
    {"moon", DrawMoon, true},        {"sail", DrawSail, true},
    {"fountain", DrawFountain, true}, {"meadow", DrawMeadow, true},
    {"savanna", DrawSavanna, true},  {"underwater", DrawUnderwater, true},
    {"bubble", DrawBubble, true},    {"pot", DrawPot, true},
    {"pot_inside", DrawPotInside, true}, {"pot_water", DrawPotWater, true},
    {"toy_box", DrawToyBox, true},   {"hole", DrawHole, true},
    {"hill", DrawHill, true},        {"road", DrawRoad, true},
};

}  // namespace

std::span<const ShapeInfo> AllShapes() { return kShapes; }

// Matches the whole name, case included, so "shape:star" does not find "star"; an unknown name
// gives null, which callers must check.
const ShapeInfo* FindShape(std::string_view name) {
  for (const ShapeInfo& s : kShapes)
    if (s.name == name) return &s;
  return nullptr;
}

Color FallbackColor(std::string_view picture) {
  constexpr Color palette[] = {{1, 0.6f, 0.6f, 1},   {1, 0.8f, 0.45f, 1}, {0.6f, 0.85f, 0.55f, 1},
                               {0.55f, 0.75f, 1, 1}, {0.8f, 0.65f, 1, 1}, {1, 0.65f, 0.85f, 1}};
  // The remainder keeps the index inside the palette: "a" hashes to 3826002220, which modulo 6 is
  // 4, the fifth colour. Changing the palette's length can move names to other colours.
  return palette[Hash(picture) % std::size(palette)];
}

}  // namespace Kinnoli::Sdl::Paint
