// SPDX-License-Identifier: GPL-3.0-or-later
// User-interface widgets in world space: buttons, images, text labels, input fields, sliders, the selection.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/render.h"

namespace Kinnoli {

/// A clickable area. A press and a release on it click it; widgets are hit before scene colliders.
class Button : public Component {
 public:
  Vec2 size{1, 1};  ///< world units at scale 1, centred on the object
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  /// Runs the click listeners if the button can be clicked now; returns whether it did.
  /// A click first makes the button's object the selected one (UiSelection).
  bool Click();
  bool OverlapPoint(Vec2 world) const;
  bool clickable() const;
};

/// A picture widget. Like every widget it takes the touches on it: a press there reaches no button drawn
/// below it and no collider below it, and the finger counts as on a widget, unless it lets touches through
/// (a flash over the whole screen). A button's own pictures are part of the button.
class Image : public Drawable {
 public:
  Image() : Drawable(DrawKind::Image) {}
  SpriteRef sprite;
  Color color = Color::White();
  bool letsTouchesThrough = false;
  void SetSprite(SpriteRef s) {
    sprite = std::move(s);
    if (sprite) size = sprite->size;
  }
};

class Text : public Drawable {
 public:
  Text() : Drawable(DrawKind::Label) {}
  std::string text;
  Color color = Color::Black();
  float fontSize = 0.6f;  ///< line height, world units
  float maxWidth = 0;     ///< the box's width, world units (0: any width): the words fit it, see maxLines
  /// Lines the words may take in their box, each fontSize high: longer words break between words (or the
  /// letters of Chinese and Japanese) onto the next line, and what still does not fit is drawn smaller.
  int maxLines = 1;
};

/// A text box the player fills (here by a keypad: there is no on-screen keyboard); drawn like a Text.
class InputField : public Text {};

/// One opacity for a whole widget tree: what is drawn under it is multiplied by its alpha (and by that of any
/// group above it).
class GroupAlpha : public Component {
 public:
  float alpha = 1;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
};

/// The UI object the player last selected. A clicked Button selects its object before its listeners run,
/// so a listener shared by several buttons can tell which one was pressed.
class UiSelection {
 public:
  /// The selected object, or nullptr when nothing is selected or it has been destroyed.
  static SceneObject* selected();
  /// nullptr clears the selection.
  static void Select(SceneObject* object);
};

}  // namespace Kinnoli
