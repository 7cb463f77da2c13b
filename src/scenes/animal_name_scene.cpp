// SPDX-License-Identifier: GPL-3.0-or-later
// "AnimalName": a grid of animal cards, each with the animal's name written in the chosen language; tapping a
// card says the name and hops it.
#include <memory>

#include "minigames/sound_gallery.h"
#include "platform/core/animation.h"
#include "platform/media/hint.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "voice/phrase_texts.h"

namespace Kinnoli::Scenes {
namespace {

constexpr Color kSky{0.9f, 0.96f, 1, 1};
constexpr Color kBackdrop{0.85f, 0.93f, 1, 1};
// 5 columns, centred a little low, clear of the close button.
constexpr int kColumns = 5;
constexpr Vec2 kPitch{2.8f, 2.2f};
constexpr float kCentreY = -0.3f;
constexpr Vec2 kCard{2.4f, 2.0f};
constexpr Vec2 kPicture{1.2f, 1.2f};
constexpr Vec3 kPictureAt{0, 0.25f, 0};
constexpr Vec3 kLabelAt{0, -0.7f, 0};
constexpr float kLabelSize = 0.35f;
constexpr float kLabelWidth = 2.2f;  // long names (German, Russian) shrink to stay on the card
constexpr Color kInk{0.25f, 0.25f, 0.45f, 1};
constexpr Motion kJump{Motion::Kind::Hop, 0.5f, 0.5f};

Vec3 CardPosition(int n, int count) {
  const int rows = (count + kColumns - 1) / kColumns;
  int column = n % kColumns, row = n / kColumns;
  return {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPitch.x,
          kCentreY + ((rows - 1) / 2.0f - static_cast<float>(row)) * kPitch.y, 0};
}

void AddCard(const Animal& animal, int nameClip, Vec3 position) {
  SceneObject& card = MakeRoot(std::string(animal.name) + " Card", position);
  AddImage(card, "shape:card", kCard, 1);
  AddImage(MakeChild(card, "Picture", kPictureAt), animal.emoji, kPicture, 2);
  // The name as the voice says it: the card and the voice read from one table per language.
  Text* label = AddText(MakeChild(card, "Label", kLabelAt), PhraseTexts::Text(AnimalNamePhrase(animal)),
                        kLabelSize, 3, kInk);
  label->maxWidth = kLabelWidth;
  Ref<AnimationController> hop = card.Add<AnimationController>();
  hop->motions["Jump"] = kJump;
  Ref<SoundGallery> voice = card.Add<SoundGallery>();
  voice->NameClipNumber = nameClip;

  auto* button = card.Add<Button>();
  button->size = kCard;
  button->AddListener([voice] {
    if (voice) voice->PlayAnimalName();
  });
  button->AddListener([hop] {
    if (hop) hop->SetTrigger("Jump");
  });
  HintUntilTapped(card, *button).finale = true;  // the gallery is seen once every picture was
}

}  // namespace

void BuildAnimalName() {
  AddMainCamera(kSky);
  AddBackdrop("Background", "shape:sky", kBackdrop);
  auto animals = GalleryAnimals();
  const int count = static_cast<int>(animals.size());
  // The name clips are listed in content-table order, so an animal's index is its name's number.
  for (int i = 0; i < count; ++i) AddCard(animals[static_cast<size_t>(i)], i, CardPosition(i, count));
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
