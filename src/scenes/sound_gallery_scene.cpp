// SPDX-License-Identifier: GPL-3.0-or-later
// "SoundGallery": every animal in rows; a tap on a picture plays its call and hops it, the speaker beside it
// says its name in the chosen language.
#include <algorithm>
#include <memory>

#include "minigames/sound_gallery.h"
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/media/hint.h"
#include "scenes/builders.h"
#include "scenes/content.h"

namespace Kinnoli::Scenes {
namespace {

constexpr Color kSky{1, 0.97f, 0.8f, 1};
constexpr Color kBackdrop{1, 0.95f, 0.75f, 1};
// Rows of five, centred a little low, clear of the close button; the rows centre their pictures themselves.
constexpr int kPerRow = 5;
constexpr float kRowPitch = 2.1f;
constexpr float kCentreY = -0.2f;
constexpr float kRowSpacing = 1.4f;
constexpr Vec2 kPicture{1.5f, 1.5f};
constexpr Motion kJump{Motion::Kind::Hop, 0.5f, 0.6f};
constexpr const char* kSpeakerIcon = "🗣";
constexpr Vec3 kSpeakerAt{0.75f, -0.7f, 0};  // the picture's lower right corner
constexpr Vec2 kSpeaker{0.65f, 0.65f};
constexpr int kPictureOrder = 2;
constexpr int kSpeakerOrder = 4;

/// A tap hint that is done once its button has been clicked.
void AddAnimal(SceneObject& row, const Animal& animal, int nameClip) {
  SceneObject& o = MakeChild(row, animal.name);
  AddSprite(o, animal.emoji, kPicture, kPictureOrder);
  o.Add<AnimationController>()->motions["Jump"] = kJump;
  o.Add<AudioSource>();
  Ref<SoundGallery> piece = o.Add<SoundGallery>();
  piece->NameClipNumber = nameClip;
  piece->AnimalSound = AnimalCall(animal);

  auto* button = o.Add<Button>();
  button->size = kPicture;
  button->AddListener([piece] {
    if (piece) piece->PlaySound();
  });
  HintUntilTapped(o, *button).finale = true;  // the gallery is seen once every picture was

  SceneObject& speaker = MakeChild(o, std::string(animal.name) + " Name", kSpeakerAt);
  AddImage(speaker, "shape:circle", kSpeaker, kSpeakerOrder);
  AddImage(MakeChild(speaker, "Icon"), kSpeakerIcon, kSpeaker * 0.7f, kSpeakerOrder + 1);
  auto* say = speaker.Add<Button>();
  say->size = kSpeaker;
  say->AddListener([piece] {
    if (piece) piece->PlayAnimalName();
  });
  HintUntilTapped(speaker, *say);
}

}  // namespace

void BuildSoundGallery() {
  AddMainCamera(kSky);
  AddBackdrop("Background", "shape:sky", kBackdrop);

  auto animals = GalleryAnimals();
  const int count = static_cast<int>(animals.size());
  const int rows = (count + kPerRow - 1) / kPerRow;
  for (int r = 0; r < rows; ++r) {
    float y = kCentreY + ((rows - 1) / 2.0f - static_cast<float>(r)) * kRowPitch;
    SceneObject& row = MakeRoot("Row " + std::to_string(r + 1), {0, y, 0});
    row.Add<SusunBarisBuah>()->spacing = kRowSpacing;
    // The name clips are listed in content-table order, so an animal's index is its name's number.
    for (int i = r * kPerRow; i < std::min(count, (r + 1) * kPerRow); ++i)
      AddAnimal(row, animals[static_cast<size_t>(i)], i);
  }
  AddCloseButton();
}

}  // namespace Kinnoli::Scenes
