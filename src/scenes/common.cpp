#include "app/closing_script.h"
#include "platform/engine.h"
#include "platform/hint.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

GameObject& MakeRoot(const std::string& name, Vec3 position) {
  GameObject& o = Engine::Current().CreateObject(name);
  o.transform.localPosition = position;
  return o;
}

GameObject& MakeChild(GameObject& parent, const std::string& name, Vec3 position) {
  GameObject& o = parent.CreateChild(name);
  o.transform.localPosition = position;
  return o;
}

SpriteRenderer* AddSprite(GameObject& o, const std::string& picture, Vec2 size, int order, Color color) {
  auto* r = o.AddComponent<SpriteRenderer>();
  r->SetSprite(MakeSprite(picture, size));
  r->sortingOrder = order;
  r->color = color;
  return r;
}

Image* AddImage(GameObject& o, const std::string& picture, Vec2 size, int order, Color color) {
  auto* r = o.AddComponent<Image>();
  r->SetSprite(MakeSprite(picture, size));
  r->sortingOrder = order;
  r->color = color;
  return r;
}

Text* AddText(GameObject& o, const std::string& text, float fontSize, int order, Color color) {
  auto* t = o.AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->sortingOrder = order;
  t->color = color;
  // A rough box for layout: about half a line height per character (UTF-8 lead bytes counted).
  int glyphs = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++glyphs;
  t->size = {fontSize * 0.55f * static_cast<float>(glyphs), fontSize};
  return t;
}

GameObject& AddMainCamera(Color background) {
  GameObject& o = MakeRoot("Main Camera", {0, 0, -10});
  o.tag = "MainCamera";
  auto* cam = o.AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = background;
  return o;
}

GameObject& AddBackdrop(const std::string& name, const std::string& picture, Color tint, Vec3 position, Vec2 size,
                        int order) {
  GameObject& o = MakeRoot(name, position);
  AddSprite(o, picture, size, order, tint);
  return o;
}

GameObject& AddCloseButton() {
  // Top-left corner of a 16:9 view (half width 8.9), clear of the edge for small fingers.
  GameObject& o = MakeRoot("CloseButton", {-8.1f, 4.2f, 0});
  auto* button = o.AddComponent<Button>();
  button->size = {1.2f, 1.2f};
  AddImage(o, "shape:close", {1.2f, 1.2f}, Layer::CloseButton);
  Ref<ClosingScript> closing = o.AddComponent<ClosingScript>();
  button->AddListener([closing] {
    if (closing) closing->CloseButton();
  });
  o.AddComponent<PlayHint>()->kind = PlayHint::Kind::Leave;
  return o;
}

void HintUntilTapped(GameObject& object, Button& button) {
  auto tapped = std::make_shared<bool>(false);
  button.AddListener([tapped] { *tapped = true; });
  auto* hint = object.AddComponent<PlayHint>();
  hint->kind = PlayHint::Kind::Tap;
  hint->done = [tapped] { return *tapped; };
}

}  // namespace Kinnoli::Scenes
