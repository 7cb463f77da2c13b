// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "app/closing_script.h"
#include "platform/core/context.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/log.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {

// The object is made in the engine of the current RunContext, so these builders need a running
// engine before they are called. The reference it returns is to the engine's object; the caller
// does not free it.
SceneObject& MakeRoot(const std::string& name, Vec3 position) {
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject(name);
  o.transform.localPosition = position;
  return o;
}

// Each sound gets a root and an AudioSource of its own. RegisterContent is what enters both clip
// names in AudioClips.
void AddDropSounds() {
  MakeRoot("Pop").Add<AudioSource>()->clip = AudioClips::Get(Clip::Pop);
  MakeRoot("Oo").Add<AudioSource>()->clip = AudioClips::Get(Clip::Oo);
}

void AddStarBurst(int order, Color color, Vec3 at) {
  auto* burst = MakeRoot("Stars", at).Add<ParticleEffect>();
  burst->style = ParticleEffect::Style::Stars;
  burst->color = color;
  burst->sortingOrder = order;
}

SceneObject& MakeChild(SceneObject& parent, const std::string& name, Vec3 position) {
  SceneObject& o = parent.CreateChild(name);
  o.transform.localPosition = position;
  return o;
}

Sprite* AddSprite(SceneObject& o, const std::string& picture, Vec2 size, int order, Color color) {
  auto* r = o.Add<Sprite>();
  r->SetSprite(MakeSprite(picture, size));
  r->sortingOrder = order;
  r->color = color;
  return r;
}

Image* AddImage(SceneObject& o, const std::string& picture, Vec2 size, int order, Color color) {
  auto* r = o.Add<Image>();
  r->SetSprite(MakeSprite(picture, size));
  r->sortingOrder = order;
  r->color = color;
  return r;
}

Text* AddText(SceneObject& o, const std::string& text, float fontSize, int order, Color color) {
  auto* t = o.Add<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->sortingOrder = order;
  t->color = color;
  // A rough box for layout: about half a line height per character (UTF-8 lead bytes counted).
  int glyphs = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them.
  // "é" is 0xC3 0xA9: the first byte counts, the second does not, giving one glyph.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++glyphs;
  // "Car" at font size 2 gets a box 3.3 wide and 2 high; an empty text gets width 0. The box is
  // worked out once here, so code that changes the text later must also set the size.
  t->size = {fontSize * 0.55f * static_cast<float>(glyphs), fontSize};
  return t;
}

SceneObject& AddMainCamera(Color background) {
  SceneObject& o = MakeRoot("Main Camera", {0, 0, -10});
  o.tag = "MainCamera";
  auto* cam = o.Add<Camera>();
  // Half the view height: 5 * 16 / 9 gives the half width of 8.9 that AddCloseButton counts on, so
  // the two change together.
  cam->orthographicSize = 5;
  cam->backgroundColor = background;
  return o;
}

SceneObject& AddBackdrop(const std::string& name, const std::string& picture, Color tint, Vec3 position, Vec2 size,
                        int order) {
  SceneObject& o = MakeRoot(name, position);
  AddSprite(o, picture, size, order, tint);
  return o;
}

SceneObject& AddCloseButton() {
  // Top-left corner of a 16:9 view (half width 8.9), clear of the edge for small fingers.
  SceneObject& o = MakeRoot("CloseButton", {-8.1f, 4.2f, 0});
  auto* button = o.Add<Button>();
  button->size = {1.2f, 1.2f};
  AddImage(o, "shape:close", {1.2f, 1.2f}, Layer::CloseButton);
  Ref<ClosingScript> closing = o.Add<ClosingScript>();
  button->AddListener([closing] {
    if (closing) closing->CloseButton();
  });
  o.Add<PlayHint>()->kind = PlayHint::Kind::Leave;
  return o;
}

PlayHint& HintUntilTapped(SceneObject& object, Button& button) {
  // The listener and the hint both outlive this call, so they share the flag through a shared_ptr;
  // a plain local would be gone by the first tap. Nothing sets it back to false, so one tap ends
  // the hint for good.
  auto tapped = std::make_shared<bool>(false);
  button.AddListener([tapped] { *tapped = true; });
  auto* hint = object.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [tapped] { return *tapped; };
  return *hint;
}

// Only logs, so the caller must still stop building. For ("BuildCooking", "cooking", 130) the line
// reads "BuildCooking: no cooking level at build index 130."
void ReportNoLevel(const char* builder, const char* game, int buildIndex) {
  Log::Error(std::string(builder) + ": no " + game + " level at build index " + std::to_string(buildIndex) + ".");
}

}  // namespace Kinnoli::Scenes
